// The property registry: registration, eager and lazy positions, value resources.
#include "core/engine_fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace teste;

std::string tomar(char* s) {
    if (!s) return "<null>";
    std::string r(s);
    free(s);
    return r;
}

unsigned constante(longo v) {
    return engine_criarOperacao((unsigned)v, ENGINE_CONSTANTE, 0);
}

TEST_F(Engine, RegistrarMensagens) {
    EXPECT_EQ(tomar(engine_registrarModulo(0)), "Erro ao registrar modulo: Posicao invalida");
    EXPECT_EQ(tomar(engine_registrarModelo(MODULO, 0)),
              "Erro ao registrar modelo: Posicao invalida");
    EXPECT_EQ(tomar(engine_registrarPropriedade(MODULO, MODELO, 0, pegar<1>, mudar<1>, 'S')),
              "Erro ao registrar propriedade: Posicao invalida");
    // Unknown module or model, or a missing function: nothing is done, no message.
    EXPECT_EQ(engine_registrarModelo(5, 1), nullptr);
    EXPECT_EQ(engine_registrarPropriedade(5, 1, 1, pegar<1>, mudar<1>, 'S'), nullptr);
    EXPECT_EQ(engine_registrarPropriedade(MODULO, 9, 1, pegar<1>, mudar<1>, 'S'), nullptr);
    EXPECT_EQ(engine_registrarPropriedade(MODULO, MODELO, 7, nullptr, mudar<1>, 'S'), nullptr);
    EXPECT_EQ(engine_registrarPropriedade(MODULO, MODELO, 7, pegar<1>, nullptr, 'S'), nullptr);
    EXPECT_EQ(engine_criarReferencia(5, 1, 1, 1), 0u);
    EXPECT_EQ(engine_criarReferencia(MODULO, 9, 1, 1), 0u);
    EXPECT_EQ(engine_criarReferencia(MODULO, MODELO, 7, 1), 0u);
}

// Registering an id again replaces the record in place; later ids keep their records.
TEST_F(Engine, RegistrarDeNovoNaoDeslocaOsOutros) {
    ASSERT_EQ(engine_registrarModulo(MODULO + 1), nullptr);
    unsigned v = engine_criarVetorInteiro(MODULO + 1);
    ASSERT_NE(v, 0u);
    EXPECT_EQ(engine_registrarModulo(MODULO), nullptr);
    EXPECT_EQ(engine_vetorInteiro_adicionarNumero(MODULO + 1, v, 4), 1u);
    // The re-registered module starts empty.
    EXPECT_STREQ(engine_propriedade_mudarValor(MODULO, MODELO, 1, 1, 1), "Modelo invalido");
}

// X bound to the constant 100: pushed once at binding; later writes only change the base.
TEST_F(Engine, LigarAConstanteEmPropriedadeAnsiosa) {
    unsigned c = constante(100);
    ASSERT_NE(c, 0u);
    EXPECT_EQ(engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, 1, c), nullptr);
    EXPECT_EQ(objetos.mudar[ANSIOSA], 1);
    EXPECT_EQ(objetos.valor[ANSIOSA][1], 100);

    objetos.valor[ANSIOSA][2] = 100;
    EXPECT_EQ(engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, 2, c), nullptr);
    EXPECT_EQ(objetos.mudar[ANSIOSA], 1);

    EXPECT_EQ(escrever(ANSIOSA, 1, 50), nullptr);
    EXPECT_EQ(escrever(ANSIOSA, 1, 60), nullptr);
    EXPECT_EQ(objetos.valor[ANSIOSA][1], 100);
    EXPECT_EQ(objetos.mudar[ANSIOSA], 1);
    EXPECT_EQ(ler(ANSIOSA, 1), 100);
    EXPECT_EQ(ENGINE_pegarPosicao(ENGINE_pegarPropriedade(MODULO, MODELO, ANSIOSA, nullptr), 1)
                  ->valorBase,
              60);

    // Unbinding takes the object's current value as the base.
    EXPECT_EQ(engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, 1, 0), nullptr);
    EXPECT_EQ(ler(ANSIOSA, 1), 100);
    EXPECT_EQ(escrever(ANSIOSA, 1, 7), nullptr);
    EXPECT_EQ(objetos.valor[ANSIOSA][1], 7);
}

// X = V + 5 with an eager X: a change of V reaches X's setter before mudarValor returns.
TEST_F(Engine, ExpressaoAnsiosaEmpurraNaHora) {
    unsigned r = engine_criarReferencia(MODULO, MODELO, OUTRA, 1);
    unsigned s = engine_criarOperacao(r, ENGINE_SOMA, constante(5));
    ASSERT_NE(r, 0u);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, 2, s), nullptr);
    EXPECT_EQ(objetos.valor[ANSIOSA][2], 5);
    zerarContagens();
    EXPECT_EQ(escrever(OUTRA, 1, 7), nullptr);
    EXPECT_EQ(objetos.mudar[ANSIOSA], 1);
    EXPECT_EQ(objetos.valor[ANSIOSA][2], 12);
    // The same value again triggers nothing.
    zerarContagens();
    EXPECT_EQ(escrever(OUTRA, 1, 7), nullptr);
    EXPECT_EQ(objetos.mudar[ANSIOSA], 0);
    EXPECT_EQ(objetos.pegar[ANSIOSA], 0);
    EXPECT_EQ(objetos.pegar[OUTRA], 0);
}

// The same with a lazy X: nothing moves until X is read; the second read is cached.
TEST_F(Engine, ExpressaoPreguicosaEsperaALeitura) {
    unsigned r = engine_criarReferencia(MODULO, MODELO, OUTRA, 1);
    unsigned s = engine_criarOperacao(r, ENGINE_SOMA, constante(5));
    EXPECT_EQ(engine_propriedade_mudarRecurso(MODULO, MODELO, PREGUICOSA, 2, s), nullptr);
    EXPECT_EQ(escrever(OUTRA, 1, 7), nullptr);
    EXPECT_EQ(objetos.mudar[PREGUICOSA], 0);

    zerarContagens();
    char recalculado = 'N';
    EXPECT_EQ(ler(PREGUICOSA, 2, &recalculado), 12);
    EXPECT_EQ(recalculado, 'S');
    EXPECT_EQ(objetos.mudar[PREGUICOSA], 1);
    EXPECT_EQ(objetos.valor[PREGUICOSA][2], 12);

    zerarContagens();
    recalculado = 'N';
    EXPECT_EQ(ler(PREGUICOSA, 2, &recalculado), 12);
    EXPECT_EQ(recalculado, 'N');
    EXPECT_EQ(objetos.mudar[PREGUICOSA], 0);
    EXPECT_EQ(objetos.pegar[PREGUICOSA], 0);
    EXPECT_EQ(objetos.pegar[OUTRA], 0);
}

// A position bound to a reference to itself reads its own base value.
TEST_F(Engine, AutoReferencia) {
    objetos.valor[PREGUICOSA][3] = 42;
    unsigned r = engine_criarReferencia(MODULO, MODELO, PREGUICOSA, 3);
    EXPECT_EQ(engine_propriedade_mudarRecurso(MODULO, MODELO, PREGUICOSA, 3, r), nullptr);
    EXPECT_EQ(ler(PREGUICOSA, 3), 42);
    EXPECT_EQ(escrever(PREGUICOSA, 3, 50), nullptr);
    EXPECT_EQ(ler(PREGUICOSA, 3), 50);
    EXPECT_EQ(objetos.valor[PREGUICOSA][3], 50);
}

// A reference to a random number is never cached: every read of what depends on it
// recomputes, and an invalidated random number is drawn again.
TEST_F(Engine, ReferenciaVolatil) {
    registrarAleatorios();
    unsigned a = engine_criarReferencia(DADOS_MODULO, ALEATORIO, DADOS_ALEATORIO_VALOR, 1);
    ASSERT_NE(a, 0u);
    EXPECT_EQ(engine_propriedade_mudarRecurso(MODULO, MODELO, PREGUICOSA, 4, a), nullptr);
    char recalculado = 'N';
    longo primeiro = ler(PREGUICOSA, 4, &recalculado);
    EXPECT_EQ(recalculado, 'S');
    EXPECT_EQ(ENGINE_pegarRecurso(a)->valido, 'N');
    for (int i = 0; i < 3; i++) {
        recalculado = 'N';
        EXPECT_EQ(ler(PREGUICOSA, 4, &recalculado), primeiro);
        EXPECT_EQ(recalculado, 'S');
    }
    // A new frame: the data module invalidates the random number, which is drawn again.
    EXPECT_EQ(engine_propriedade_invalidar(DADOS_MODULO, ALEATORIO, DADOS_ALEATORIO_VALOR, 1),
              nullptr);
    longo segundo = ler(PREGUICOSA, 4);
    EXPECT_NE(segundo, primeiro);
    EXPECT_EQ(segundo, objetos.proximoAleatorio - 1);
    EXPECT_EQ(objetos.valor[PREGUICOSA][4], segundo);

    // A plain reference is cached after its first read.
    unsigned b = engine_criarReferencia(MODULO, MODELO, OUTRA, 5);
    EXPECT_EQ(engine_propriedade_mudarRecurso(MODULO, MODELO, PREGUICOSA, 5, b), nullptr);
    ler(PREGUICOSA, 5);
    recalculado = 'N';
    ler(PREGUICOSA, 5, &recalculado);
    EXPECT_EQ(recalculado, 'N');
    EXPECT_EQ(ENGINE_pegarRecurso(b)->valido, 'S');
}

TEST_F(Engine, Operadores) {
    struct {
        longo a;
        int op;
        longo b;
        longo resultado;
    } casos[] = {
        {7, ENGINE_SOMA, 5, 12},
        {INT32_MAX, ENGINE_SOMA, 1, INT32_MIN},
        {7, ENGINE_SUBTRACAO, 10, -3},
        {INT32_MIN, ENGINE_SUBTRACAO, 1, INT32_MAX},
        {-6, ENGINE_MULTIPLICACAO, 7, -42},
        {65536, ENGINE_MULTIPLICACAO, 65536, 0},
        {-7, ENGINE_DIVISAO, 2, -3},
        {7, ENGINE_DIVISAO, 0, 0},
        {INT32_MIN, ENGINE_DIVISAO, -1, INT32_MIN},
        {-7, ENGINE_RESTO, 2, -1},
        {7, ENGINE_RESTO, -2, 1},
        {7, ENGINE_RESTO, 0, 7},
        {INT32_MIN, ENGINE_RESTO, -1, 0},
        {2, ENGINE_POTENCIA, 10, 1024},
        {-2, ENGINE_POTENCIA, 3, -8},
        {2, ENGINE_POTENCIA, -1, 0},
        {10, ENGINE_POTENCIA, 20, INT32_MAX},
        {-10, ENGINE_POTENCIA, 21, INT32_MIN},
        {0, ENGINE_POTENCIA, -1, INT32_MAX},
        {81, ENGINE_RAIZ, 2, 9},
        {1000, ENGINE_RAIZ, 2, 31},
        {-8, ENGINE_RAIZ, 2, 0},
        {5, ENGINE_RAIZ, 0, INT32_MAX},
        {-5, ENGINE_ABSOLUTO, 99, 5},
        {INT32_MIN, ENGINE_ABSOLUTO, 0, INT32_MIN},
        {3, ENGINE_MINIMO, -4, -4},
        {3, ENGINE_MAXIMO, -4, 3},
        {3, 11, 4, 0},
        {3, -1, 4, 0},
    };
    for (auto& c : casos) {
        unsigned op = engine_criarOperacao(constante(c.a), c.op, constante(c.b));
        ASSERT_NE(op, 0u);
        EXPECT_EQ(ENGINE_pegarValor(op, nullptr), c.resultado)
            << c.a << " op" << c.op << " " << c.b;
    }
    EXPECT_EQ(ENGINE_pegarValor(constante(-77), nullptr), -77);
}

TEST_F(Engine, CriarOperacaoEDestruirRecurso) {
    EXPECT_EQ(engine_criarOperacao(3, ENGINE_SOMA, 4), 0u);
    unsigned c = engine_criarOperacao(7, ENGINE_CONSTANTE, 0);
    EXPECT_NE(c, 0u);
    EXPECT_EQ(engine_criarOperacao(c, ENGINE_SOMA, 99), 0u);
    EXPECT_EQ(engine_criarOperacao(0, ENGINE_SOMA, c), 0u);
    EXPECT_NE(engine_criarOperacao(c, 99, c), 0u); // the operator is not checked
    EXPECT_STREQ(engine_destruirRecurso(0), "Recurso invalido");
    EXPECT_STREQ(engine_destruirRecurso(1000), "Recurso invalido");
    EXPECT_EQ(engine_destruirRecurso(c), nullptr);
    EXPECT_STREQ(engine_destruirRecurso(c), "Recurso invalido");
    EXPECT_STREQ(engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, 1, c),
                 "Recurso invalido");
}

// Dependents are invalidated last one first: the eager object bound to the most recent
// reference is pushed first.
TEST_F(Engine, OrdemDeInvalidacaoDosDependentes) {
    unsigned r1 = engine_criarReferencia(MODULO, MODELO, OUTRA, 1);
    unsigned r2 = engine_criarReferencia(MODULO, MODELO, OUTRA, 1);
    engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, 1, r1);
    engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, 2, r2);
    ordem.clear();
    escrever(OUTRA, 1, 9);
    EXPECT_EQ(ordem, std::vector<int>({ANSIOSA * 100 + 2, ANSIOSA * 100 + 1}));
}

// A resource's bound positions are refreshed from the last binding to the first, then its
// dependent operations, last one first.
TEST_F(Engine, OrdemDeInvalidacaoDosVinculos) {
    unsigned r = engine_criarReferencia(MODULO, MODELO, OUTRA, 1);
    unsigned dobro = engine_criarOperacao(r, ENGINE_MULTIPLICACAO, constante(2));
    unsigned triplo = engine_criarOperacao(r, ENGINE_MULTIPLICACAO, constante(3));
    for (unsigned n : {1u, 2u, 3u}) engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, n, r);
    engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, 4, dobro);
    engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, 5, triplo);
    ordem.clear();
    escrever(OUTRA, 1, 5);
    EXPECT_EQ(ordem, std::vector<int>({103, 102, 101, 105, 104}));
    EXPECT_EQ(objetos.valor[ANSIOSA][4], 10);
    EXPECT_EQ(objetos.valor[ANSIOSA][5], 15);
}

// An eager setter that destroys the resource being invalidated: the rest of the pass must
// not touch the freed record (the sanitizer build catches it).
static unsigned recursoADestruir;
static char* mudarDestruindo(unsigned, longo) {
    if (recursoADestruir) engine_destruirRecurso(recursoADestruir);
    return nullptr;
}

TEST_F(Engine, SetterQueDestroiORecursoInvalidado) {
    const unsigned QUARTA = 4;
    ASSERT_EQ(engine_registrarPropriedade(MODULO, MODELO, QUARTA, pegar<3>, mudarDestruindo, 'S'),
              nullptr);
    for (bool comDependente : {false, true}) {
        recursoADestruir = 0;
        unsigned r = engine_criarReferencia(MODULO, MODELO, OUTRA, 1);
        if (comDependente) engine_criarOperacao(r, ENGINE_SOMA, constante(1));
        ASSERT_EQ(engine_propriedade_mudarRecurso(MODULO, MODELO, QUARTA, 1, r), nullptr);
        recursoADestruir = r;
        EXPECT_EQ(escrever(OUTRA, 1, 5), nullptr);
        EXPECT_EQ(ENGINE_pegarRecurso(r), nullptr);
        // A second write finds nothing bound any more.
        EXPECT_EQ(escrever(OUTRA, 1, 6), nullptr);
    }
}

// invalidar re-reads the object through the getter and passes the change on.
TEST_F(Engine, InvalidarRelendoOObjeto) {
    unsigned r = engine_criarReferencia(MODULO, MODELO, OUTRA, 1);
    engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, 1, r);
    objetos.valor[OUTRA][1] = 33;
    EXPECT_EQ(objetos.valor[ANSIOSA][1], 0);
    EXPECT_EQ(engine_propriedade_invalidar(MODULO, MODELO, OUTRA, 1), nullptr);
    EXPECT_EQ(objetos.valor[ANSIOSA][1], 33);
    EXPECT_STREQ(engine_propriedade_invalidar(MODULO, MODELO, OUTRA, 2), "Posicao invalida");
}

// The range form does the same for every property of the range that has a record of the
// object, passes over the others, and stops only at a missing module or model.
TEST_F(Engine, InvalidarVariasPropriedadesDeUmObjeto) {
    engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, 2,
                                    engine_criarReferencia(MODULO, MODELO, PREGUICOSA, 1));
    engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, 3,
                                    engine_criarReferencia(MODULO, MODELO, OUTRA, 1));
    engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, 4,
                                    engine_criarReferencia(MODULO, MODELO, OUTRA, 5));
    objetos.valor[PREGUICOSA][1] = 44;
    objetos.valor[OUTRA][1] = 33;
    objetos.valor[OUTRA][5] = 55;
    // Property numbers 4 to 9 are not registered; object 1 has records of 2 and 3 only.
    EXPECT_EQ(engine_propriedades_invalidar(MODULO, MODELO, PREGUICOSA, 9, 1), nullptr);
    EXPECT_EQ(objetos.valor[ANSIOSA][2], 44);
    EXPECT_EQ(objetos.valor[ANSIOSA][3], 33);
    EXPECT_EQ(objetos.valor[ANSIOSA][4], 0); // object 5 is outside the call
    EXPECT_EQ(engine_propriedades_invalidar(MODULO, MODELO, ANSIOSA, OUTRA, 7), nullptr);
    EXPECT_STREQ(engine_propriedades_invalidar(99, MODELO, 1, 3, 5), "Modulo invalido");
    EXPECT_STREQ(engine_propriedades_invalidar(MODULO, 99, 1, 3, 5), "Modelo invalido");
    EXPECT_EQ(objetos.valor[ANSIOSA][4], 0);
    EXPECT_EQ(engine_propriedades_invalidar(MODULO, MODELO, OUTRA, OUTRA, 5), nullptr);
    EXPECT_EQ(objetos.valor[ANSIOSA][4], 55);
}

// The last object with a record: a binding, a reference or a value makes one; removing the
// last record brings the answer down to the record before it.
TEST_F(Engine, UltimaPosicaoComRegistro) {
    EXPECT_EQ(engine_propriedade_pegarUltimaPosicao(MODULO, MODELO, PREGUICOSA), 0u);
    engine_criarReferencia(MODULO, MODELO, PREGUICOSA, 3);
    EXPECT_EQ(engine_propriedade_pegarUltimaPosicao(MODULO, MODELO, PREGUICOSA), 3u);
    engine_propriedade_mudarRecurso(MODULO, MODELO, PREGUICOSA, 9, constante(4));
    EXPECT_EQ(engine_propriedade_pegarUltimaPosicao(MODULO, MODELO, PREGUICOSA), 9u);
    EXPECT_EQ(engine_propriedade_pegarUltimaPosicao(MODULO, MODELO, ANSIOSA), 0u);
    EXPECT_EQ(engine_propriedade_removerPosicao(MODULO, MODELO, PREGUICOSA, 9), nullptr);
    EXPECT_EQ(engine_propriedade_pegarUltimaPosicao(MODULO, MODELO, PREGUICOSA), 3u);
    EXPECT_EQ(engine_propriedade_pegarUltimaPosicao(MODULO, MODELO, 9), 0u);
    EXPECT_EQ(engine_propriedade_pegarUltimaPosicao(99, MODELO, PREGUICOSA), 0u);
}

// A lazy position written directly is pushed only when read.
TEST_F(Engine, PreguicosaSoEmpurraAoLer) {
    engine_criarReferencia(MODULO, MODELO, PREGUICOSA, 1);
    escrever(PREGUICOSA, 1, 8);
    EXPECT_EQ(objetos.mudar[PREGUICOSA], 0);
    EXPECT_EQ(ler(PREGUICOSA, 1), 8);
    EXPECT_EQ(historico[PREGUICOSA], std::vector<longo>({8}));
    // Without a position record a write goes straight to the setter, every time.
    escrever(PREGUICOSA, 2, 8);
    escrever(PREGUICOSA, 2, 8);
    EXPECT_EQ(historico[PREGUICOSA], std::vector<longo>({8, 8, 8}));
    EXPECT_EQ(ler(PREGUICOSA, 2), 8);
}

// Rebinding forgets the old resource: its changes no longer reach the position.
TEST_F(Engine, TrocarDeRecursoEsqueceOAntigo) {
    unsigned r1 = engine_criarReferencia(MODULO, MODELO, OUTRA, 1);
    unsigned r2 = engine_criarReferencia(MODULO, MODELO, OUTRA, 2);
    engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, 1, r1);
    engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, 1, r2);
    escrever(OUTRA, 2, 20);
    EXPECT_EQ(objetos.valor[ANSIOSA][1], 20);
    zerarContagens();
    escrever(OUTRA, 1, 10);
    EXPECT_EQ(objetos.pegar[ANSIOSA], 0);
    EXPECT_EQ(objetos.mudar[ANSIOSA], 0);
    EXPECT_EQ(ENGINE_pegarRecurso(r1)->vinculoPosicoes.quantidade, 0u);
    EXPECT_EQ(ENGINE_pegarRecurso(r2)->vinculoPosicoes.quantidade, 1u);
}

// removerPosicao destroys the references that read the position; what was bound to them
// keeps its value and is never evaluated through the freed ids, even once reused.
TEST_F(Engine, RemoverPosicaoDestroiAsReferencias) {
    unsigned r = engine_criarReferencia(MODULO, MODELO, OUTRA, 1);
    unsigned soma = engine_criarOperacao(r, ENGINE_SOMA, constante(1));
    engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, 1, r);
    engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, 2, soma);
    escrever(OUTRA, 1, 40);
    EXPECT_EQ(objetos.valor[ANSIOSA][1], 40);
    EXPECT_EQ(objetos.valor[ANSIOSA][2], 41);

    EXPECT_EQ(engine_propriedade_removerPosicao(MODULO, MODELO, OUTRA, 1), nullptr);
    EXPECT_EQ(ENGINE_pegarRecurso(r), nullptr);
    EXPECT_STREQ(engine_propriedade_removerPosicao(MODULO, MODELO, OUTRA, 1), "Posicao invalida");
    EXPECT_STREQ(engine_destruirRecurso(r), "Recurso invalido");
    EXPECT_EQ(ler(ANSIOSA, 1), 40);

    // The freed id goes to a new constant; nothing bound before may see it.
    unsigned novo = constante(999);
    EXPECT_EQ(novo, r);
    escrever(ANSIOSA, 1, 3);
    EXPECT_EQ(objetos.valor[ANSIOSA][1], 3);
    // An operation that lost an operand keeps its last value; recomputed, the missing
    // operand reads as 0, never as the constant that took its id.
    EXPECT_EQ(engine_propriedade_invalidar(MODULO, MODELO, ANSIOSA, 2), nullptr);
    EXPECT_EQ(ler(ANSIOSA, 2), 41);
    ENGINE_invalidarRecurso(soma);
    EXPECT_EQ(ENGINE_pegarValor(soma, nullptr), 1);
    EXPECT_EQ(objetos.valor[ANSIOSA][2], 1);
}

// Destroying a reference by hand unlinks it too: removing its position later must not
// destroy whatever took the id.
TEST_F(Engine, DestruirReferenciaDesligaDaPosicao) {
    unsigned r = engine_criarReferencia(MODULO, MODELO, OUTRA, 1);
    EXPECT_EQ(engine_destruirRecurso(r), nullptr);
    unsigned outro = constante(5);
    EXPECT_EQ(outro, r);
    EXPECT_EQ(engine_propriedade_removerPosicao(MODULO, MODELO, OUTRA, 1), nullptr);
    EXPECT_EQ(ENGINE_pegarValor(outro, nullptr), 5);
}

// engine_iniciar starts from an empty registry with only the engine module.
TEST_F(Engine, IniciarEsvaziaORegistro) {
    unsigned r = constante(4);
    EXPECT_NE(r, 0u);
    engine_iniciar(true);
    EXPECT_STREQ(escrever(ANSIOSA, 1, 1), "Modulo invalido");
    EXPECT_STREQ(engine_destruirRecurso(r), "Recurso invalido");
    EXPECT_NE(engine_criarVetorPonteiro(ENGINE_MODULO), 0u);
    EXPECT_EQ(constante(4), 1u);
}

// Every property function reports the first level that fails and changes nothing.
TEST_F(Engine, IdsInvalidosNoRegistro) {
    unsigned r = constante(5);
    engine_criarReferencia(MODULO, MODELO, OUTRA, 1);
    unsigned morto = constante(6);
    engine_destruirRecurso(morto);
    // A position removed before: its record is gone.
    engine_criarReferencia(MODULO, MODELO, OUTRA, 2);
    engine_propriedade_removerPosicao(MODULO, MODELO, OUTRA, 2);
    zerarContagens();

    struct {
        unsigned m, o, p;
        const char* mensagem;
    } niveis[] = {
        {0, MODELO, 1, "Modulo invalido"},
        {5, MODELO, 1, "Modulo invalido"},
        {12, MODELO, 1, "Modulo invalido"},
        {0xFFFFFFFFu, 1, 1, "Modulo invalido"},
        {MODULO, 0, 1, "Modelo invalido"},
        {MODULO, 2, 1, "Modelo invalido"},
        {MODULO, 0xFFFFFFFFu, 1, "Modelo invalido"},
        {MODULO, MODELO, 0, "Propriedade invalida"},
        {MODULO, MODELO, 4, "Propriedade invalida"},
        {MODULO, MODELO, 0xFFFFFFFFu, "Propriedade invalida"},
    };
    for (auto& n : niveis) {
        SCOPED_TRACE(n.mensagem);
        EXPECT_EQ(engine_propriedade_pegarValor(n.m, n.o, n.p, 1, nullptr), 0);
        EXPECT_STREQ(engine_propriedade_mudarValor(n.m, n.o, n.p, 1, 3), n.mensagem);
        EXPECT_STREQ(engine_propriedade_invalidar(n.m, n.o, n.p, 1), n.mensagem);
        EXPECT_STREQ(engine_propriedade_mudarRecurso(n.m, n.o, n.p, 1, r), n.mensagem);
        EXPECT_STREQ(engine_propriedade_mudarRecurso(n.m, n.o, n.p, 1, 0), n.mensagem);
        EXPECT_STREQ(engine_propriedade_removerPosicao(n.m, n.o, n.p, 1), n.mensagem);
        EXPECT_EQ(engine_criarReferencia(n.m, n.o, n.p, 1), 0u);
    }
    // The resource is checked before the levels.
    for (unsigned id : {morto, 1000u, 0xFFFFFFFFu}) {
        EXPECT_STREQ(engine_propriedade_mudarRecurso(0, 0, 0, 1, id), "Recurso invalido");
        EXPECT_STREQ(engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, 1, id),
                     "Recurso invalido");
        EXPECT_STREQ(engine_destruirRecurso(id), "Recurso invalido");
        EXPECT_EQ(engine_criarOperacao(id, ENGINE_SOMA, r), 0u);
        EXPECT_EQ(engine_criarOperacao(r, ENGINE_MINIMO, id), 0u);
        EXPECT_EQ(ENGINE_pegarValor(id, nullptr), 0);
    }
    // Positions: 0, beyond, removed.
    for (unsigned n : {0u, 2u, 100u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(n);
        EXPECT_STREQ(engine_propriedade_invalidar(MODULO, MODELO, OUTRA, n), "Posicao invalida");
        EXPECT_STREQ(engine_propriedade_removerPosicao(MODULO, MODELO, OUTRA, n),
                     "Posicao invalida");
    }
    EXPECT_EQ(engine_criarReferencia(MODULO, MODELO, OUTRA, 0), 0u);
    EXPECT_EQ(engine_criarReferencia(MODULO, MODELO, OUTRA, 0xFFFFFFFFu), 0u);
    EXPECT_STREQ(engine_propriedade_mudarRecurso(MODULO, MODELO, OUTRA, 0, r),
                 "Erro ao inserir posicao");
    EXPECT_STREQ(engine_propriedade_mudarRecurso(MODULO, MODELO, OUTRA, 0xFFFFFFFFu, r),
                 "Erro ao inserir posicao");
    // Without a record, reads and writes go to the getter and setter as they are.
    EXPECT_EQ(engine_propriedade_pegarValor(MODULO, MODELO, OUTRA, 0, nullptr), 0);
    EXPECT_EQ(engine_propriedade_mudarValor(MODULO, MODELO, OUTRA, 0, 3), nullptr);
    EXPECT_EQ(historico[OUTRA], std::vector<longo>({3}));
    EXPECT_EQ(historico[ANSIOSA], std::vector<longo>());
}

} // namespace
