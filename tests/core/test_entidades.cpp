// Entity models, entities and calls by name, observed through small test models.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/entidades.h"
#include "core/entidades_interno.h"
#include "physics/fisica.h"

namespace {

// The exact texts that entidades_entidade_chamarFuncao and entidades_modelo_criarFuncao return on
// failure; success returns null, which texto() turns into "(null)" so every case can be compared
// as a string.
const char* ENTIDADE_INVALIDA = "Entidade invalida";
const char* MODELO_INVALIDO = "Modelo invalido";
const char* FUNCAO_INVALIDA = "Funcao invalida";

// Every call made by the test models, as "function:id".
std::vector<std::string> chamadas;
// Body existence seen by the constructor.
std::vector<char> corpoNoConstrutor;

// Logs a call as "function:id"; for example, anotar("i", 2) adds "i:2".
void anotar(const char* funcao, unsigned id) {
    chamadas.push_back(std::string(funcao) + ":" + std::to_string(id));
}

// Each character F gives a distinct callback with a one-character name, so the log shows which
// registered function ran; funcao<'a'> called with id 3 logs "a:3".
template <char F> void* funcao(unsigned id) {
    const char nome[] = {F, 0};
    anotar(nome, id);
    return nullptr;
}

// Records whether the physics body already exists when the constructor runs, before logging the
// call.
void* construtor(unsigned id) {
    corpoNoConstrutor.push_back(fisica_existeCorpo(id));
    anotar("construtor", id);
    return nullptr;
}

// Destroys the entity that is running this very call, so the test can check a call made after
// that.
void* morrer(unsigned id) {
    anotar("morrer", id);
    entidades_destruirEntidade(id);
    return nullptr;
}

// A registration that creates nothing and returns no text, so the start logs only its opening
// line.
char* registroVazio() {
    return nullptr;
}

// Maps null to "(null)" so null results compare against the messages and print readably when a
// check fails.
std::string texto(const char* c) {
    return c ? c : "(null)";
}

class Entidades : public ::testing::Test {
  protected:
    // Engine, physics, registration hook, then entities, in that order; starting from this state,
    // the first entity of every test gets id 2, as the tests assert.
    void SetUp() override {
        chamadas.clear();
        corpoNoConstrutor.clear();
        engine_iniciar(true);
        fisica_iniciar('N', 1000);
        entidades_mudarRegistro(registroVazio);
        ASSERT_EQ(entidades_iniciar('N'), nullptr);
    }
    // Clears the hook so a later start outside this fixture does not run this file's registration.
    void TearDown() override { entidades_mudarRegistro(nullptr); }
};

// The content's registration runs inside entidades_iniciar and its text is logged.
char* registroComEntidade() {
    // Runs inside entidades_iniciar: the entity it creates is the first, so its constructor logs
    // "construtor:2", and the returned text is what the start logs.
    unsigned modelo = entidades_criarModelo(construtor);
    entidades_criarEntidade(modelo, 0, 0);
    static char mensagem[] = "N\xedvel constru\xed"
                             "do";
    return mensagem;
}

// With 'S' the start writes its lines to stderr, which each case compares whole, along with the
// calls the registration caused.
TEST_F(Entidades, IniciarRodaORegistroELogaSeuTexto) {
    struct Caso {
        entidades_registro registro;
        std::string log;
        std::vector<std::string> chamadas;
    } casos[] = {
        {registroComEntidade,
         "ENTIDADES - Iniciando módulo de entidades\n"
         "ENTIDADES - Nível construído\n",
         {"construtor:2"}},
        {registroVazio, "ENTIDADES - Iniciando módulo de entidades\n", {}},
    };
    // Each case clears the log and restarts engine and physics, so its entity is again id 2.
    for (const Caso& c : casos) {
        chamadas.clear();
        engine_iniciar(true);
        fisica_iniciar('N', 1000);
        entidades_mudarRegistro(c.registro);
        testing::internal::CaptureStderr();
        EXPECT_EQ(entidades_iniciar('S'), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.log);
        EXPECT_EQ(chamadas, c.chamadas);
    }
}

// Names are registered in one spelling and called in others; every case spelling must reach the
// same function exactly once.
TEST_F(Entidades, NomesDeFuncaoIgnoramMaiusculas) {
    unsigned modelo = entidades_criarModelo(nullptr);
    ASSERT_NE(modelo, 0u);
    EXPECT_EQ(entidades_modelo_criarFuncao(modelo, "inicio", funcao<'i'>), nullptr);
    EXPECT_EQ(entidades_modelo_criarFuncao(modelo, "Colisao", funcao<'c'>), nullptr);
    unsigned id = entidades_criarEntidade(modelo, 10, 20);
    // The first entity after SetUp is 2.
    ASSERT_EQ(id, 2u);

    struct Caso {
        const char* nome;
        const char* chamada;
    } casos[] = {
        {"inicio", "i:2"},  {"Inicio", "i:2"},  {"INICIO", "i:2"},  {"iNiCiO", "i:2"},
        {"colisao", "c:2"}, {"Colisao", "c:2"}, {"COLISAO", "c:2"},
    };
    for (const Caso& c : casos) {
        chamadas.clear();
        EXPECT_EQ(entidades_entidade_chamarFuncao(id, c.nome), nullptr) << c.nome;
        EXPECT_EQ(chamadas, std::vector<std::string>{c.chamada}) << c.nome;
    }
}

// "PULAR" differs from "pular" only in case, so it replaces the first function: only funcao<'2'>
// runs, logging "2:2".
TEST_F(Entidades, RegistrarDeNovoOMesmoNomeTrocaAFuncao) {
    unsigned modelo = entidades_criarModelo(nullptr);
    EXPECT_EQ(entidades_modelo_criarFuncao(modelo, "pular", funcao<'1'>), nullptr);
    EXPECT_EQ(entidades_modelo_criarFuncao(modelo, "PULAR", funcao<'2'>), nullptr);
    unsigned id = entidades_criarEntidade(modelo, 0, 0);
    EXPECT_EQ(entidades_entidade_chamarFuncao(id, "pular"), nullptr);
    EXPECT_EQ(chamadas, std::vector<std::string>{"2:2"});
}

// Both models use the name "agir"; each entity reaches its own model's function, and the log keeps
// call order: eb (3) first, then ea (2).
TEST_F(Entidades, FuncoesSaoDoModeloDaEntidade) {
    unsigned a = entidades_criarModelo(nullptr), b = entidades_criarModelo(nullptr);
    entidades_modelo_criarFuncao(a, "agir", funcao<'a'>);
    entidades_modelo_criarFuncao(b, "agir", funcao<'b'>);
    unsigned ea = entidades_criarEntidade(a, 0, 0), eb = entidades_criarEntidade(b, 0, 0);
    entidades_entidade_chamarFuncao(eb, "agir");
    entidades_entidade_chamarFuncao(ea, "agir");
    EXPECT_EQ(chamadas, (std::vector<std::string>{"b:3", "a:2"}));
}

// Ids 0, 1, 99 and a destroyed one are rejected; names must match whole, so "agi" and "agirr"
// fail, and empty or null names fail too. No case may run anything.
TEST_F(Entidades, IdsRuinsNaoChamamNada) {
    unsigned modelo = entidades_criarModelo(nullptr);
    entidades_modelo_criarFuncao(modelo, "agir", funcao<'a'>);
    unsigned id = entidades_criarEntidade(modelo, 0, 0);
    unsigned destruida = entidades_criarEntidade(modelo, 0, 0);
    entidades_criarEntidade(modelo, 0, 0);
    // Destroying a live entity returns 0, the same as destroying a bad id below, so the return
    // value does not tell them apart.
    EXPECT_EQ(entidades_destruirEntidade(destruida), 0);

    struct Caso {
        unsigned id;
        const char* nome;
        const char* mensagem;
    } casos[] = {
        {0, "agir", ENTIDADE_INVALIDA},  {1, "agir", ENTIDADE_INVALIDA},
        {99, "agir", ENTIDADE_INVALIDA}, {destruida, "agir", ENTIDADE_INVALIDA},
        {id, "pular", FUNCAO_INVALIDA},  {id, "agi", FUNCAO_INVALIDA},
        {id, "agirr", FUNCAO_INVALIDA},  {id, "", FUNCAO_INVALIDA},
        {id, nullptr, FUNCAO_INVALIDA},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(texto(entidades_entidade_chamarFuncao(c.id, c.nome)), c.mensagem)
            << c.id << " " << texto(c.nome);
    }
    EXPECT_TRUE(chamadas.empty());
    // Destroying bad ids changes nothing.
    for (unsigned ruim : {0u, 1u, 99u, destruida}) EXPECT_EQ(entidades_destruirEntidade(ruim), 0);
    // The valid entity still answers after all the rejected calls.
    EXPECT_EQ(entidades_entidade_chamarFuncao(id, "agir"), nullptr);
}

// Unknown models (0, one past the last, 1000) neither create entities nor take functions, and run
// no constructor.
TEST_F(Entidades, ModeloDesconhecidoNaoCriaNada) {
    unsigned modelo = entidades_criarModelo(construtor);
    for (unsigned ruim : {0u, modelo + 1, 1000u}) {
        EXPECT_EQ(entidades_criarEntidade(ruim, 0, 0), 0u) << ruim;
        EXPECT_EQ(texto(entidades_modelo_criarFuncao(ruim, "agir", funcao<'a'>)), MODELO_INVALIDO)
            << ruim;
    }
    EXPECT_TRUE(chamadas.empty());
    // Nothing took a slot: the first real entity is still 2.
    EXPECT_EQ(entidades_criarEntidade(modelo, 0, 0), 2u);
    // A null name or null function is refused even on a valid model.
    EXPECT_EQ(texto(entidades_modelo_criarFuncao(modelo, nullptr, funcao<'a'>)), FUNCAO_INVALIDA);
    EXPECT_EQ(texto(entidades_modelo_criarFuncao(modelo, "agir", nullptr)), FUNCAO_INVALIDA);
}

// The constructor runs once per entity, after its body exists (both records are 'S'); negative
// coordinates are accepted.
TEST_F(Entidades, ConstrutorRodaUmaVezComOCorpoJaCriado) {
    unsigned modelo = entidades_criarModelo(construtor);
    unsigned a = entidades_criarEntidade(modelo, 100, 200);
    unsigned b = entidades_criarEntidade(modelo, -50, 0);
    EXPECT_EQ(a, 2u);
    EXPECT_EQ(b, 3u);
    EXPECT_EQ(chamadas, (std::vector<std::string>{"construtor:2", "construtor:3"}));
    EXPECT_EQ(corpoNoConstrutor, (std::vector<char>{'S', 'S'}));
}

// A null constructor still lets entities be created, with consecutive ids.
TEST_F(Entidades, ConstrutorNuloNaoChamaNada) {
    unsigned modelo = entidades_criarModelo(nullptr);
    entidades_modelo_criarFuncao(modelo, "agir", funcao<'a'>);
    EXPECT_EQ(entidades_criarEntidade(modelo, 0, 0), 2u);
    EXPECT_EQ(entidades_criarEntidade(modelo, 0, 0), 3u);
    EXPECT_TRUE(chamadas.empty());
}

// Freed ids come back oldest-freed first: destroying 5 then 3 makes the next creations 5, then 3,
// then the fresh 7.
TEST_F(Entidades, IdsSaoReusadosDoMaisAntigoLiberado) {
    unsigned modelo = entidades_criarModelo(nullptr);
    entidades_modelo_criarFuncao(modelo, "agir", funcao<'a'>);
    for (unsigned esperado = 2; esperado <= 6; esperado++)
        ASSERT_EQ(entidades_criarEntidade(modelo, 0, 0), esperado);
    entidades_destruirEntidade(5);
    entidades_destruirEntidade(3);
    EXPECT_EQ(texto(entidades_entidade_chamarFuncao(5, "agir")), ENTIDADE_INVALIDA);
    EXPECT_EQ(entidades_criarEntidade(modelo, 0, 0), 5u);
    EXPECT_EQ(entidades_criarEntidade(modelo, 0, 0), 3u);
    EXPECT_EQ(entidades_criarEntidade(modelo, 0, 0), 7u);
    // A reused id reaches the new entity.
    EXPECT_EQ(entidades_entidade_chamarFuncao(5, "agir"), nullptr);
    EXPECT_EQ(chamadas, std::vector<std::string>{"a:5"});
}

// Destroying removes only that entity's body; body 1 survives entidades_destruirEntidade(1); the
// reused id gets a new body at the new coordinates 3000, 4000.
TEST_F(Entidades, DestruirLevaOCorpoEOIdReusadoGanhaCorpoNovo) {
    unsigned modelo = entidades_criarModelo(nullptr);
    unsigned id = entidades_criarEntidade(modelo, 100, 200);
    unsigned outra = entidades_criarEntidade(modelo, 0, 0);
    ASSERT_EQ(fisica_existeCorpo(id), 'S');
    entidades_destruirEntidade(id);
    EXPECT_EQ(fisica_existeCorpo(id), 'N');
    EXPECT_EQ(fisica_existeCorpo(outra), 'S');
    // Body 1 (the pointer's) is never an entity's to destroy.
    fisica_criarCorpo(1, 0, 0);
    entidades_destruirEntidade(1);
    EXPECT_EQ(fisica_existeCorpo(1), 'S');

    ASSERT_EQ(entidades_criarEntidade(modelo, 3000, 4000), id);
    EXPECT_EQ(fisica_existeCorpo(id), 'S');
    EXPECT_EQ(engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_X, id,
                                            nullptr),
              3000);
    EXPECT_EQ(engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_Y, id,
                                            nullptr),
              4000);
}

// The first call destroys the entity and still returns null; the second finds it invalid, so only
// one call is logged.
TEST_F(Entidades, FuncaoPodeDestruirAPropriaEntidade) {
    unsigned modelo = entidades_criarModelo(nullptr);
    entidades_modelo_criarFuncao(modelo, "morrer", morrer);
    unsigned id = entidades_criarEntidade(modelo, 0, 0);
    EXPECT_EQ(entidades_entidade_chamarFuncao(id, "morrer"), nullptr);
    EXPECT_EQ(texto(entidades_entidade_chamarFuncao(id, "morrer")), ENTIDADE_INVALIDA);
    EXPECT_EQ(chamadas, std::vector<std::string>{"morrer:2"});
}

} // namespace
