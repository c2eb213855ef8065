// Variables with scopes and nested elements, random numbers, configurations of variables.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/dados.h"
#include "core/dados_interno.h"

namespace {

// The refusal messages the module returns, compared as text through texto so that a null return
// fails the match instead of crashing.
const char* VARIAVEL_INVALIDA = "Variavel invalida";
const char* ELEMENTO_INVALIDO = "Elemento invalido";
const char* POSICAO_INVALIDA = "Posicao invalida";

// Replays a fixed list of 15-bit draws and counts them.
struct {
    // The draws to hand out, in order, each meant to be in 0..32767.
    std::vector<int> valores;
    // Counts every call, even past the end of valores, so a test can check exactly how many draws
    // one read took.
    size_t usados;
} sequencia;

// Hands out the next listed draw and 0 once the list runs out, while still counting the call: with
// valores {1, 0}, three calls give 1, 0, 0 and leave usados at 3.
int geradorSequencia() {
    int r = sequencia.usados < sequencia.valores.size() ? sequencia.valores[sequencia.usados] : 0;
    sequencia.usados++;
    return r;
}

// Draws 0, 3277, 6554...: every draw differs from the previous one.
int contador;
// The value after the increment is multiplied, so with contador at 1 the draws are 3277, 6554 and
// on; the tenth call gives 32770 % 32768 = 2.
int geradorContador() {
    return (contador++ * 3277) % 32768;
}

// Turns a null result into "(null)", because a null char pointer cannot build a std::string and
// success is reported as nullptr.
std::string texto(const char* c) {
    return c ? c : "(null)";
}

// Each test starts from a freshly started engine and module with logging off, so ids and positions
// begin again at 1.
class Dados : public ::testing::Test {
  protected:
    void SetUp() override {
        // The engine is restarted before the module, and a non-null result from dados_iniciar ends
        // the test at once.
        engine_iniciar(true);
        ASSERT_EQ(dados_iniciar('N'), nullptr);
    }
    // Hands the generator back with nullptr, so a fake generator installed by a test never reaches
    // the tests after it.
    void TearDown() override { DADOS_mudarGerador(nullptr); }
    // Restarts with logging on and captures what follows.
    void comLog() {
        engine_iniciar(true);
        // The first capture swallows the lines the restart itself logs; the second is left open
        // for the caller, who must end it with GetCapturedStderr.
        testing::internal::CaptureStderr();
        dados_iniciar('S');
        testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
    }
};

// Names are matched without regard to case and kept apart per scope, including a scope above 2^31;
// a missing name or scope reads 0.
TEST_F(Dados, VariaveisPorEscopoSemDiferencaDeMaiusculas) {
    struct Escrita {
        unsigned escopo;
        const char* nome;
        // The fourth argument of dados_mudarVariavel is the number of path indices that follow; 0
        // addresses the variable's own value.
        longo valor;
    } escritas[] = {
        {0, "Vidas", 3},   {7, "vidas", 9},         {5, "CHAVE", 1}, {4000000000u, "longe", 11},
        {0, "saldo", -40}, {0, "SALDO", INT32_MIN},
    };
    // Written in order, so "SALDO" replaces the -40 given to "saldo" and the read expects
    // INT32_MIN.
    for (const Escrita& e : escritas)
        ASSERT_EQ(dados_mudarVariavel(e.escopo, e.nome, e.valor, 0), nullptr) << e.nome;

    struct Leitura {
        unsigned escopo;
        const char* nome;
        longo esperado;
    } leituras[] = {
        {0, "vidas", 3}, {0, "VIDAS", 3},         {0, "Vidas", 3}, {7, "ViDaS", 9},
        {1, "vidas", 0}, {5, "chave", 1},         {0, "chave", 0}, {4000000000u, "LONGE", 11},
        {0, "longe", 0}, {0, "saldo", INT32_MIN}, {0, "vida", 0},  {0, "vidass", 0},
    };
    for (const Leitura& l : leituras)
        EXPECT_EQ(dados_pegarVariavel(l.escopo, l.nome, 0), l.esperado)
            << l.escopo << " " << l.nome;
}

TEST_F(Dados, ElementoTresDeBlocos) {
    // Writing only element 3 makes the size 3 while elements 1 and 2 stay at 0 and the variable's
    // own value is untouched.
    EXPECT_EQ(dados_mudarVariavel(5, "blocos", 42, 1, 3), nullptr);
    EXPECT_EQ(dados_pegarVariavel(5, "blocos", 0), 0);
    EXPECT_EQ(dados_variavel_pegarTamanho(5, "blocos", 0), 3);
    EXPECT_EQ(dados_pegarVariavel(5, "blocos", 1, 3), 42);
    EXPECT_EQ(dados_pegarVariavel(5, "BLOCOS", 1, 3), 42);
    EXPECT_EQ(dados_pegarVariavel(5, "blocos", 1, 2), 0);
    EXPECT_EQ(dados_pegarVariavel(5, "blocos", 1, 1), 0);
    EXPECT_EQ(dados_variavel_pegarTamanho(5, "blocos", 1, 3), 0);

    // The variable's own value and its elements are independent.
    EXPECT_EQ(dados_mudarVariavel(5, "blocos", 8, 0), nullptr);
    EXPECT_EQ(dados_pegarVariavel(5, "blocos", 0), 8);
    EXPECT_EQ(dados_pegarVariavel(5, "blocos", 1, 3), 42);
}

// Each write creates every missing level on its path; after the three writes the root has size 1,
// element 1 holds 6 with size 5 (elements 2 and 5), and 1,2 has size 3.
TEST_F(Dados, CaminhosAninhadosCriamOQueFalta) {
    ASSERT_EQ(dados_mudarVariavel(0, "arvore", 9, 3, 1, 2, 3), nullptr);
    ASSERT_EQ(dados_mudarVariavel(0, "arvore", 7, 2, 1, 5), nullptr);
    ASSERT_EQ(dados_mudarVariavel(0, "arvore", 6, 1, 1), nullptr);

    // A path with the value and size expected there; a path that was never written must give 0 for
    // both.
    struct Caso {
        std::vector<unsigned> caminho;
        longo valor, tamanho;
    } casos[] = {
        {{}, 0, 1},     {{1}, 6, 5},       {{1, 2}, 0, 3}, {{1, 2, 3}, 9, 0},    {{1, 5}, 7, 0},
        {{1, 4}, 0, 0}, {{1, 2, 1}, 0, 0}, {{2}, 0, 0},    {{1, 2, 3, 1}, 0, 0},
    };
    for (const Caso& c : casos) {
        longo valor = 0, tamanho = 0;
        const auto& p = c.caminho;
        // The index count and the indices are variadic arguments, fixed at compile time, so each
        // path length needs its own call.
        switch (p.size()) {
        case 0:
            valor = dados_pegarVariavel(0, "arvore", 0);
            tamanho = dados_variavel_pegarTamanho(0, "arvore", 0);
            break;
        case 1:
            valor = dados_pegarVariavel(0, "arvore", 1, p[0]);
            tamanho = dados_variavel_pegarTamanho(0, "arvore", 1, p[0]);
            break;
        case 2:
            valor = dados_pegarVariavel(0, "arvore", 2, p[0], p[1]);
            tamanho = dados_variavel_pegarTamanho(0, "arvore", 2, p[0], p[1]);
            break;
        case 3:
            valor = dados_pegarVariavel(0, "arvore", 3, p[0], p[1], p[2]);
            tamanho = dados_variavel_pegarTamanho(0, "arvore", 3, p[0], p[1], p[2]);
            break;
        case 4:
            valor = dados_pegarVariavel(0, "arvore", 4, p[0], p[1], p[2], p[3]);
            tamanho = dados_variavel_pegarTamanho(0, "arvore", 4, p[0], p[1], p[2], p[3]);
            break;
        }
        EXPECT_EQ(valor, c.valor) << testing::PrintToString(p);
        EXPECT_EQ(tamanho, c.tamanho) << testing::PrintToString(p);
    }
}

TEST_F(Dados, LeituraDeAusentesDaZeroENaoCriaNada) {
    EXPECT_EQ(dados_pegarVariavel(0, "nada", 0), 0);
    EXPECT_EQ(dados_pegarVariavel(0, "nada", 2, 1, 1), 0);
    EXPECT_EQ(dados_variavel_pegarTamanho(0, "nada", 0), 0);
    EXPECT_EQ(dados_destruirVariavel(0, "nada", 0), 0);
    EXPECT_EQ(dados_destruirVariavel(0, "nada", 1, 4), 0);
    // Nothing took a position: the first variable created gets 1.
    EXPECT_EQ(dados_variavel_pegarPosicao(0, "primeira"), 1u);

    // Out of range, element 0, and paths deeper than x has all read 0 instead of being refused;
    // only writes are checked for range, as the next test shows.
    ASSERT_EQ(dados_mudarVariavel(0, "x", 1, 1, 1), nullptr);
    EXPECT_EQ(dados_pegarVariavel(0, "x", 1, 9), 0);
    EXPECT_EQ(dados_pegarVariavel(0, "x", 1, 0), 0);
    EXPECT_EQ(dados_pegarVariavel(0, "x", 1, 4000000000u), 0);
    EXPECT_EQ(dados_pegarVariavel(0, "x", 2, 1, 1), 0);
    EXPECT_EQ(dados_variavel_pegarTamanho(0, "x", 2, 1, 7), 0);
    EXPECT_EQ(dados_variavel_pegarTamanho(0, "x", 0), 1);
    EXPECT_EQ(dados_variavel_pegarTamanho(0, "x", 1, 1), 0);
}

// Valid indices run from 1 to DADOS_MAXIMO_ELEMENTO at each level; 0 or anything above the maximum
// refuses the whole write.
TEST_F(Dados, ElementosForaDoLimiteSaoRecusados) {
    struct Caso {
        unsigned n, a, b;
        const char* mensagem;
    } casos[] = {
        {1, 0, 0, ELEMENTO_INVALIDO},
        {1, DADOS_MAXIMO_ELEMENTO + 1, 0, ELEMENTO_INVALIDO},
        {1, 4000000000u, 0, ELEMENTO_INVALIDO},
        {2, 1, 0, ELEMENTO_INVALIDO},
        {2, 3, UINT_MAX, ELEMENTO_INVALIDO},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(texto(dados_mudarVariavel(0, "y", 1, c.n, c.a, c.b)), c.mensagem) << c.a;
    // Refused writes create nothing, not even the variable.
    EXPECT_EQ(dados_variavel_pegarPosicao(0, "outra"), 1u);

    // The maximum itself is accepted, and the size becomes that index.
    EXPECT_EQ(dados_mudarVariavel(0, "y", 5, 1, DADOS_MAXIMO_ELEMENTO), nullptr);
    EXPECT_EQ(dados_variavel_pegarTamanho(0, "y", 0), DADOS_MAXIMO_ELEMENTO);
    EXPECT_EQ(dados_pegarVariavel(0, "y", 1, DADOS_MAXIMO_ELEMENTO), 5);

    // A null name is refused on writes, reads 0, and has position 0, a value no real variable
    // gets.
    EXPECT_EQ(texto(dados_mudarVariavel(0, nullptr, 1, 0)), VARIAVEL_INVALIDA);
    EXPECT_EQ(dados_pegarVariavel(0, nullptr, 0), 0);
    EXPECT_EQ(dados_variavel_pegarPosicao(0, nullptr), 0u);
}

TEST_F(Dados, PosicaoDaVariavelNoRegistro) {
    // Asking for a position creates the variable if it is missing; the position is the id under
    // which the engine's property calls reach it.
    unsigned posicao = dados_variavel_pegarPosicao(3, "vel");
    ASSERT_NE(posicao, 0u);
    EXPECT_EQ(dados_variavel_pegarPosicao(3, "VEL"), posicao);
    EXPECT_NE(dados_variavel_pegarPosicao(4, "vel"), posicao);
    EXPECT_EQ(dados_pegarVariavel(3, "vel", 0), 0);

    // A write by name and a write through the engine property reach the same stored value, in
    // either direction.
    EXPECT_EQ(dados_mudarVariavel(3, "Vel", 12, 0), nullptr);
    EXPECT_EQ(engine_propriedade_pegarValor(DADOS_MODULO, DADOS_MODELO_VARIAVEL,
                                            DADOS_VARIAVEL_VALOR, posicao, nullptr),
              12);
    EXPECT_EQ(engine_propriedade_mudarValor(DADOS_MODULO, DADOS_MODELO_VARIAVEL,
                                            DADOS_VARIAVEL_VALOR, posicao, 20),
              nullptr);
    EXPECT_EQ(dados_pegarVariavel(3, "vel", 0), 20);

    // 0 and a position that holds no variable are refused on writes and read 0.
    for (unsigned ruim : {0u, 99u}) {
        EXPECT_EQ(texto(engine_propriedade_mudarValor(DADOS_MODULO, DADOS_MODELO_VARIAVEL,
                                                      DADOS_VARIAVEL_VALOR, ruim, 5)),
                  VARIAVEL_INVALIDA)
            << ruim;
        EXPECT_EQ(engine_propriedade_pegarValor(DADOS_MODULO, DADOS_MODELO_VARIAVEL,
                                                DADOS_VARIAVEL_VALOR, ruim, nullptr),
                  0)
            << ruim;
    }
}

TEST_F(Dados, VariavelVinculadaMostraORecurso) {
    unsigned fixa = dados_variavel_pegarPosicao(0, "fixa");
    // A constant operation of 77; once bound, the variable reads the resource and not its stored
    // value.
    unsigned constante = engine_criarOperacao(77, ENGINE_CONSTANTE, 0);
    ASSERT_EQ(engine_propriedade_mudarRecurso(DADOS_MODULO, DADOS_MODELO_VARIAVEL,
                                              DADOS_VARIAVEL_VALOR, fixa, constante),
              nullptr);
    EXPECT_EQ(dados_pegarVariavel(0, "fixa", 0), 77);
    // A write to a bound variable is still accepted but does not change what it reads.
    EXPECT_EQ(dados_mudarVariavel(0, "fixa", 5, 0), nullptr);
    EXPECT_EQ(dados_pegarVariavel(0, "fixa", 0), 77);

    // soma = base + 5 follows every change of base.
    unsigned base = dados_variavel_pegarPosicao(0, "base");
    unsigned soma = dados_variavel_pegarPosicao(0, "soma");
    // The reference reads base's value afresh on every read of soma: base 10 gives 15, 20 gives
    // 25, and -5 gives 0.
    unsigned expressao = engine_criarOperacao(
        engine_criarReferencia(DADOS_MODULO, DADOS_MODELO_VARIAVEL, DADOS_VARIAVEL_VALOR, base),
        ENGINE_SOMA, engine_criarOperacao(5, ENGINE_CONSTANTE, 0));
    ASSERT_EQ(engine_propriedade_mudarRecurso(DADOS_MODULO, DADOS_MODELO_VARIAVEL,
                                              DADOS_VARIAVEL_VALOR, soma, expressao),
              nullptr);
    for (longo valor : {10, 20, -5}) {
        dados_mudarVariavel(0, "base", valor, 0);
        EXPECT_EQ(dados_pegarVariavel(0, "soma", 0), valor + 5) << valor;
    }
}

TEST_F(Dados, DestruirVariavelLiberaAPosicao) {
    dados_mudarVariavel(0, "a", 1, 0);
    dados_mudarVariavel(0, "a", 2, 2, 1, 1);
    dados_mudarVariavel(0, "b", 3, 0);
    unsigned posicaoA = dados_variavel_pegarPosicao(0, "a");

    // The name is matched without regard to case here too, and every element goes with the
    // variable while b is untouched.
    EXPECT_EQ(dados_destruirVariavel(0, "A", 0), 0);
    EXPECT_EQ(dados_pegarVariavel(0, "a", 0), 0);
    EXPECT_EQ(dados_pegarVariavel(0, "a", 2, 1, 1), 0);
    EXPECT_EQ(dados_variavel_pegarTamanho(0, "a", 0), 0);
    EXPECT_EQ(dados_pegarVariavel(0, "b", 0), 3);
    // The freed position goes to the next new variable, which starts clean.
    EXPECT_EQ(dados_variavel_pegarPosicao(0, "c"), posicaoA);
    EXPECT_EQ(dados_pegarVariavel(0, "c", 0), 0);
    EXPECT_EQ(dados_variavel_pegarTamanho(0, "c", 0), 0);
}

TEST_F(Dados, VariavelNovaNaPosicaoDeUmaVinculadaNaoHerdaOVinculo) {
    unsigned posicao = dados_variavel_pegarPosicao(0, "velha");
    // Binds the slot before destroying it, so the checks below show whether the binding outlives
    // the variable.
    engine_propriedade_mudarRecurso(DADOS_MODULO, DADOS_MODELO_VARIAVEL, DADOS_VARIAVEL_VALOR,
                                    posicao, engine_criarOperacao(77, ENGINE_CONSTANTE, 0));
    ASSERT_EQ(dados_pegarVariavel(0, "velha", 0), 77);
    dados_destruirVariavel(0, "velha", 0);
    // Read through the engine by position: a destroyed variable's slot reads 0 even though it was
    // bound.
    EXPECT_EQ(engine_propriedade_pegarValor(DADOS_MODULO, DADOS_MODELO_VARIAVEL,
                                            DADOS_VARIAVEL_VALOR, posicao, nullptr),
              0);

    ASSERT_EQ(dados_variavel_pegarPosicao(0, "nova"), posicao);
    EXPECT_EQ(dados_pegarVariavel(0, "nova", 0), 0);
    // The reused slot takes plain writes again, so the old binding was dropped with the variable.
    EXPECT_EQ(dados_mudarVariavel(0, "nova", 3, 0), nullptr);
    EXPECT_EQ(dados_pegarVariavel(0, "nova", 0), 3);
}

TEST_F(Dados, DestruirComCaminhoRemoveSoOElementoEOQueEstaAbaixo) {
    // Builds b = 4 with elements 1 = 1, 2 = 5, 2,1 = 6 and 3 = 8; destroying element 2 must take
    // 2,1 with it.
    dados_mudarVariavel(0, "b", 4, 0);
    dados_mudarVariavel(0, "b", 1, 1, 1);
    dados_mudarVariavel(0, "b", 5, 1, 2);
    dados_mudarVariavel(0, "b", 6, 2, 2, 1);
    dados_mudarVariavel(0, "b", 8, 1, 3);

    EXPECT_EQ(dados_destruirVariavel(0, "b", 1, 2), 0);
    EXPECT_EQ(dados_pegarVariavel(0, "b", 1, 2), 0);
    EXPECT_EQ(dados_pegarVariavel(0, "b", 2, 2, 1), 0);
    EXPECT_EQ(dados_variavel_pegarTamanho(0, "b", 1, 2), 0);
    // The slot is emptied, not removed: element 3 keeps its number.
    EXPECT_EQ(dados_variavel_pegarTamanho(0, "b", 0), 3);
    EXPECT_EQ(dados_pegarVariavel(0, "b", 1, 3), 8);
    EXPECT_EQ(dados_pegarVariavel(0, "b", 1, 1), 1);
    EXPECT_EQ(dados_pegarVariavel(0, "b", 0), 4);

    // Missing paths change nothing; the element can be written again.
    EXPECT_EQ(dados_destruirVariavel(0, "b", 2, 2, 1), 0);
    EXPECT_EQ(dados_destruirVariavel(0, "b", 1, 9), 0);
    EXPECT_EQ(dados_mudarVariavel(0, "b", 7, 2, 2, 1), nullptr);
    EXPECT_EQ(dados_pegarVariavel(0, "b", 2, 2, 1), 7);
}

// The exact mapping of 15-bit draws: for 1..6 a draw of 5461 still gives 1 and 5462 gives 2;
// ranges of 6 or 21 values take one draw, 32768 or 100000 values take two, the whole 32-bit range
// takes three, and a single value takes none.
TEST_F(Dados, RegraExataDoSorteio) {
    struct Caso {
        longo minimo, maximo;
        std::vector<int> sorteios;
        longo esperado;
    } casos[] = {
        {1, 6, {0}, 1},
        {1, 6, {32767}, 6},
        {1, 6, {5461}, 1},
        {1, 6, {5462}, 2},
        {-10, 10, {16384}, 0},
        {0, 99999, {1, 0}, 3},
        {0, 99999, {32767, 32767}, 99999},
        {0, 32767, {16384, 0}, 16383},
        {0, 32767, {0, 32767}, 0},
        {INT32_MIN, INT32_MAX, {16384, 0, 0}, -3},
        {INT32_MIN, INT32_MAX, {0, 0, 1}, INT32_MIN},
        {INT32_MIN, INT32_MAX, {32767, 32767, 32767}, INT32_MAX},
        {100, 100, {}, 100},
    };
    DADOS_mudarGerador(geradorSequencia);
    for (const Caso& c : casos) {
        unsigned id = dados_criarNumeroAleatorio(c.minimo, c.maximo);
        ASSERT_NE(id, 0u);
        // Reset after the id is made, so only the draws of the read itself are counted and
        // compared with the list's length.
        sequencia = {c.sorteios, 0};
        EXPECT_EQ(dados_numeroAleatorio_pegarValor(id), c.esperado) << c.minimo << " " << c.maximo;
        EXPECT_EQ(sequencia.usados, c.sorteios.size()) << c.minimo << " " << c.maximo;
    }
}

TEST_F(Dados, AleatoriosFicamNosLimites) {
    // Fixes the C library's seed so that a failing run can be repeated.
    srand(12345);
    struct Caso {
        longo minimo, maximo;
    } casos[] = {
        {5, 5},
        {1, 6},
        {-3, 3},
        {0, 32767},
        {0, 32768},
        {-100000, 100000},
        {0, 16777216},
        {0, 100000000},
        {INT32_MIN, INT32_MAX},
        {INT32_MAX - 1, INT32_MAX},
        {-2000000000, 2000000000},
    };
    for (const Caso& c : casos) {
        unsigned id = dados_criarNumeroAleatorio(c.minimo, c.maximo);
        ASSERT_NE(id, 0u);
        std::set<longo> vistos;
        bool negativo = false, positivo = false;
        // 3000 reads each; for spans under 100 every value must appear, so 1..6 must show all 6
        // faces and -3..3 all 7 values.
        for (int i = 0; i < 3000; i++) {
            longo v = dados_numeroAleatorio_pegarValor(id);
            ASSERT_GE(v, c.minimo);
            ASSERT_LE(v, c.maximo);
            // Computed in 64 bits so that INT32_MIN..INT32_MAX gives 4294967295 instead of
            // wrapping.
            if ((int64_t)c.maximo - c.minimo < 100) vistos.insert(v);
            negativo |= v < 0;
            positivo |= v > 0;
        }
        if ((int64_t)c.maximo - c.minimo < 100) {
            EXPECT_EQ((int64_t)vistos.size(), (int64_t)c.maximo - c.minimo + 1)
                << c.minimo << " " << c.maximo;
        }
        if (c.minimo < 0 && c.maximo > 0) {
            EXPECT_TRUE(negativo) << c.minimo << " " << c.maximo;
            EXPECT_TRUE(positivo) << c.minimo << " " << c.maximo;
        }
    }

    // The generator's extremes give exactly the bounds.
    for (int extremo : {0, 32767}) {
        // Eight draws are more than the three a read takes in the previous test, and usados is
        // reset before each read so the list never runs out.
        sequencia = {std::vector<int>(8, extremo), 0};
        DADOS_mudarGerador(geradorSequencia);
        for (const Caso& c : casos) {
            unsigned id = dados_criarNumeroAleatorio(c.minimo, c.maximo);
            sequencia.usados = 0;
            // All-0 draws must give the minimum and all-32767 draws the maximum, for every span
            // including the single value 5..5.
            EXPECT_EQ(dados_numeroAleatorio_pegarValor(id), extremo ? c.maximo : c.minimo)
                << c.minimo << " " << c.maximo;
        }
    }
}

TEST_F(Dados, LimitesInvertidosEIdsRuinsLogamEDaoZero) {
    comLog();
    // Inverted limits are refused with 0 and one log line; comLog restarted the module, so the ids
    // made below start over.
    EXPECT_EQ(dados_criarNumeroAleatorio(6, 1), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "DADOS - Limites inválidos na criação de número aleatório\n");

    unsigned destruido = dados_criarNumeroAleatorio(1, 6);
    dados_criarNumeroAleatorio(1, 6);
    ASSERT_EQ(dados_destruirNumeroAleatorio(destruido), nullptr);
    // Besides 0 and the destroyed id, 3 and 99 were never handed out; each must read 0 with one
    // line logged, be refused on destroy, and read 0 through the engine.
    for (unsigned ruim : {0u, 3u, 99u, destruido}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(dados_numeroAleatorio_pegarValor(ruim), 0) << ruim;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "DADOS - Número aleatório inválido ao pegar valor\n")
            << ruim;
        EXPECT_EQ(texto(dados_destruirNumeroAleatorio(ruim)), POSICAO_INVALIDA) << ruim;
        EXPECT_EQ(engine_propriedade_pegarValor(DADOS_MODULO, DADOS_MODELO_ALEATORIO,
                                                DADOS_ALEATORIO_VALOR, ruim, nullptr),
                  0)
            << ruim;
    }
    // Setting a random number is accepted and ignored.
    EXPECT_EQ(engine_propriedade_mudarValor(DADOS_MODULO, DADOS_MODELO_ALEATORIO,
                                            DADOS_ALEATORIO_VALOR, 2, 1000),
              nullptr);
    for (int i = 0; i < 50; i++) EXPECT_LE(dados_numeroAleatorio_pegarValor(2), 6);
}

TEST_F(Dados, AleatorioReferenciadoSorteiaUmaVezPorQuadro) {
    contador = 1;
    DADOS_mudarGerador(geradorContador);
    // With contador at 1 each draw differs from the last, so two reads that both draw cannot be
    // equal.
    unsigned id = dados_criarNumeroAleatorio(0, 9999);

    // Unreferenced: every read draws.
    longo a = dados_numeroAleatorio_pegarValor(id);
    EXPECT_NE(dados_numeroAleatorio_pegarValor(id), a);

    // Referenced by a variable's binding: one value per frame.
    unsigned dado = dados_variavel_pegarPosicao(0, "dado");
    ASSERT_EQ(engine_propriedade_mudarRecurso(
                  DADOS_MODULO, DADOS_MODELO_VARIAVEL, DADOS_VARIAVEL_VALOR, dado,
                  engine_criarReferencia(DADOS_MODULO, DADOS_MODELO_ALEATORIO,
                                         DADOS_ALEATORIO_VALOR, id)),
              nullptr);
    // Once a binding refers to it, the number is drawn once and then kept: the variable and the
    // number itself read the same value.
    longo primeiro = dados_pegarVariavel(0, "dado", 0);
    EXPECT_EQ(dados_pegarVariavel(0, "dado", 0), primeiro);
    EXPECT_EQ(dados_numeroAleatorio_pegarValor(id), primeiro);
    // A step of 0 does not start a new frame; the 16 after it does, and a new value is drawn.
    dados_atualizar(0);
    EXPECT_EQ(dados_pegarVariavel(0, "dado", 0), primeiro);
    dados_atualizar(16);
    longo segundo = dados_pegarVariavel(0, "dado", 0);
    EXPECT_NE(segundo, primeiro);
    EXPECT_EQ(dados_pegarVariavel(0, "dado", 0), segundo);
    EXPECT_EQ(dados_numeroAleatorio_pegarValor(id), segundo);
}

TEST_F(Dados, ConfiguracoesDeVariavelLogamComoOModulo) {
    comLog();
    // Configuration ids start at 1 after the restart in comLog.
    unsigned config = dados_configurarVariavel();
    EXPECT_EQ(config, 1u);
    EXPECT_EQ(dados_config_passarTempo(config, 250), nullptr);
    EXPECT_EQ(dados_config_mudarValor(config, 10), nullptr);
    EXPECT_EQ(dados_config_criarPonto(config, 0, -1), 2);
    unsigned aplicada = dados_aplicarConfigVariavel(config, 0, "alvo");
    EXPECT_NE(aplicada, 0u);
    EXPECT_EQ(dados_cancelarConfigVariavel(aplicada), nullptr);
    // Each of the four calls before aplicar logs one line; applying and cancelling add none.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "DADOS - Configurando variavel\n"
              "DADOS - Passando; Valor: 250\n"
              "DADOS - ...na configuração; Valor: 1\n"
              "DADOS - Criando ponto para a configuração de variavel; Valor: 1\n");

    // An id that names no configuration is refused by each call, with the value 0 for those that
    // return numbers.
    EXPECT_EQ(texto(dados_config_passarTempo(99, 10)), "Configuracao invalida");
    EXPECT_EQ(texto(dados_config_mudarValor(99, 10)), "Configuracao invalida");
    EXPECT_EQ(dados_config_criarPonto(99, 0, 0), 0);
    EXPECT_EQ(dados_aplicarConfigVariavel(99, 0, "alvo"), 0u);
    EXPECT_EQ(dados_aplicarConfigVariavel(config, 0, nullptr), 0u);
    // An application is no longer valid once cancelled, and is refused like 0 and 99.
    for (unsigned ruim : {0u, aplicada, 99u})
        EXPECT_EQ(texto(dados_cancelarConfigVariavel(ruim)), "Configuracao aplicada invalida");
}

TEST_F(Dados, ConfiguracaoCorrePeloRelogioDoModulo) {
    unsigned config = dados_configurarVariavel();
    dados_config_passarTempo(config, 100);
    dados_config_mudarValor(config, 50);

    // The clock is already at 500 when applied: the change spans 500..600.
    dados_atualizar(500);
    // The application starts at the module's clock, here 500, and lasts the 100 passed to the
    // configuration.
    unsigned aplicada = dados_aplicarConfigVariavel(config, 2, "alvo");
    ASSERT_NE(aplicada, 0u);
    dados_atualizar(0);
    // For meio to be above 0 after 60 more, the -100 must not have moved the clock back before the
    // start.
    dados_atualizar(-100);
    EXPECT_EQ(dados_pegarVariavel(2, "alvo", 0), 0);
    dados_atualizar(60);
    longo meio = dados_pegarVariavel(2, "alvo", 0);
    EXPECT_GT(meio, 0);
    EXPECT_LT(meio, 50);
    // 60 + 40 reaches the full 100, so the target value 50 is read exactly.
    dados_atualizar(40);
    EXPECT_EQ(dados_pegarVariavel(2, "alvo", 0), 50);

    // A cancelled application leaves the value where it is.
    dados_mudarVariavel(2, "alvo", 0, 0);
    unsigned outra = dados_aplicarConfigVariavel(config, 2, "alvo");
    dados_atualizar(50);
    longo parado = dados_pegarVariavel(2, "alvo", 0);
    EXPECT_EQ(dados_cancelarConfigVariavel(outra), nullptr);
    dados_atualizar(100);
    EXPECT_EQ(dados_pegarVariavel(2, "alvo", 0), parado);
}

} // namespace
