// Configurations: keyframes, sequence modes, repetitions, holds, speed, start and cancel.
#include "core/engine_fixture.h"

#include <cmath>
#include <tuple>
#include <vector>

namespace {

using namespace teste;

const unsigned VOLUME = PREGUICOSA; // no position record: the setter is called directly
const ulongo T = 10000;

class Config : public Engine {
  protected:
    char* configurar(ulongo agora, int delta) {
        return engine_config_configurar(MODULO, MODELO, agora, delta);
    }
    // Frames of `passo` ticks from `de` (exclusive) to `ate` (inclusive); calls cada(agora)
    // after each frame.
    template <typename F> void rodar(ulongo de, ulongo ate, int passo, F cada) {
        for (ulongo agora = de + passo; agora <= ate; agora += passo) {
            EXPECT_EQ(configurar(agora, passo), nullptr);
            cada(agora);
        }
    }
    void rodar(ulongo de, ulongo ate, int passo) {
        rodar(de, ate, passo, [](ulongo) {});
    }

    // 0 (start), 250 (volume 200), 250 (volume 1000), then back to the start for ever.
    unsigned configVolume() {
        unsigned c = engine_criarConfig(MODULO, MODELO);
        EXPECT_NE(c, 0u);
        EXPECT_EQ(engine_config_passarTempo(MODULO, MODELO, c, 250), nullptr);
        EXPECT_EQ(engine_config_mudarPropriedadeContinua(MODULO, MODELO, c, VOLUME, 200), nullptr);
        EXPECT_EQ(engine_config_passarTempo(MODULO, MODELO, c, 250), nullptr);
        EXPECT_EQ(engine_config_mudarPropriedadeContinua(MODULO, MODELO, c, VOLUME, 1000), nullptr);
        EXPECT_EQ(engine_config_criarPonto(MODULO, MODELO, c, 0, -1), 2u);
        return c;
    }
};

// Reaches exactly 200 at T+250 and 1000 at T+500, linearly in between, and loops.
TEST_F(Config, VolumeEmDoisTrechosRepetindo) {
    unsigned c = configVolume();
    ASSERT_NE(engine_config_aplicar(MODULO, MODELO, c, 1, T), 0u);
    longo inicioTrecho = 0, alvo = 200;
    ulongo comecoTrecho = T;
    rodar(T, T + 2000, 10, [&](ulongo agora) {
        longo v = objetos.valor[VOLUME][1];
        ulongo decorrido = agora - comecoTrecho;
        if (decorrido == 250) {
            EXPECT_EQ(v, alvo) << agora - T;
            inicioTrecho = alvo;
            alvo = alvo == 200 ? 1000 : 200;
            comecoTrecho = agora;
        } else {
            // Linear: the covered share of the span is the share of time, to within a unit.
            double esperado = inicioTrecho + (alvo - inicioTrecho) * (double)decorrido / 251.0;
            EXPECT_NEAR(v, esperado, 1.0) << agora - T;
        }
    });
    EXPECT_EQ(objetos.valor[VOLUME][1], 1000);
}

// One 600-tick frame passes both points in order, then approaches the point ahead.
TEST_F(Config, QuadroLongoPassaVariosPontos) {
    unsigned c = configVolume();
    objetos.valor[VOLUME][1] = 0;
    engine_config_aplicar(MODULO, MODELO, c, 1, T);
    EXPECT_EQ(configurar(T + 600, 600), nullptr);
    // Back at the start at T+500; 100 of the 251 ticks toward 200 have passed.
    longo gradual = 1000 + (longo)std::trunc(-800.0 * 100.0 / 251.0);
    EXPECT_EQ(historico[VOLUME], std::vector<longo>({200, 1000, gradual}));
}

// Mode N = 2 runs sequence 0 three times, then sequence 1, which goes back to sequence 0:
// three more times. The same whether in small frames or one large one.
TEST_F(Config, RepetirTresVezesACadaEntrada) {
    unsigned c = engine_criarConfig(MODULO, MODELO);
    engine_config_passarTempo(MODULO, MODELO, c, 100);
    engine_config_mudarPropriedadeDiscreta(MODULO, MODELO, c, OUTRA, 1);
    EXPECT_EQ(engine_config_criarPonto(MODULO, MODELO, c, 0, 2), 2u);
    engine_config_passarTempo(MODULO, MODELO, c, 100);
    engine_config_mudarPropriedadeDiscreta(MODULO, MODELO, c, OUTRA, 2);
    EXPECT_EQ(engine_config_criarPonto(MODULO, MODELO, c, 0, -1), 3u);
    std::vector<longo> esperado = {1, 1, 1, 2, 1, 1, 1, 2};

    unsigned a = engine_config_aplicar(MODULO, MODELO, c, 1, T);
    rodar(T, T + 800, 10);
    EXPECT_EQ(historico[OUTRA], esperado);

    // The same in one large frame, for a fresh application.
    engine_config_cancelar(MODULO, MODELO, a);
    historico[OUTRA].clear();
    engine_config_aplicar(MODULO, MODELO, c, 2, T + 800);
    EXPECT_EQ(configurar(T + 1600, 800), nullptr);
    EXPECT_EQ(historico[OUTRA], esperado);
}

// Mode -2 goes on to the next sequence, and from the last one to its destino.
TEST_F(Config, SeguirParaAProximaSequencia) {
    unsigned c = engine_criarConfig(MODULO, MODELO);
    for (longo v : {1, 2, 3}) {
        engine_config_passarTempo(MODULO, MODELO, c, 100);
        engine_config_mudarPropriedadeDiscreta(MODULO, MODELO, c, OUTRA, v);
        engine_config_criarPonto(MODULO, MODELO, c, 0, -2);
    }
    engine_config_passarTempo(MODULO, MODELO, c, 100);
    engine_config_mudarPropriedadeDiscreta(MODULO, MODELO, c, OUTRA, 4);
    engine_config_aplicar(MODULO, MODELO, c, 1, T);
    rodar(T, T + 700, 50);
    // The last sequence is still open (mode 0): after it the application is finished.
    EXPECT_EQ(historico[OUTRA], std::vector<longo>({1, 2, 3, 4}));

    // Closed with mode -2 and destino 1, the last sequence continues with sequence 1.
    auto* config = (_engine_config*)ENGINE_pegarPersistente(
        &ENGINE_pegarModelo(MODULO, MODELO, nullptr)->configuracoes, c);
    auto* ultima = (_engine_sequencia*)config->sequencias.itens[3];
    ultima->modo = -2;
    ultima->destino = 1;
    historico[OUTRA].clear();
    engine_config_aplicar(MODULO, MODELO, c, 2, T);
    rodar(T, T + 700, 50);
    EXPECT_EQ(historico[OUTRA], std::vector<longo>({1, 2, 3, 4, 2, 3, 4}));
}

// Mode 0 (and negative modes other than -1, -2, -3) continues with the next sequence;
// passing the last sequence finishes the application.
TEST_F(Config, TerminaAoPassarAUltimaSequencia) {
    for (longo modo : {0, -7}) {
        historico[OUTRA].clear();
        unsigned c = engine_criarConfig(MODULO, MODELO);
        engine_config_passarTempo(MODULO, MODELO, c, 100);
        engine_config_mudarPropriedadeDiscreta(MODULO, MODELO, c, OUTRA, 5);
        engine_config_criarPonto(MODULO, MODELO, c, 0, modo);
        engine_config_mudarPropriedadeDiscreta(MODULO, MODELO, c, OUTRA, 6);
        unsigned a = engine_config_aplicar(MODULO, MODELO, c, 1, T);
        rodar(T, T + 1000, 100);
        EXPECT_EQ(historico[OUTRA], std::vector<longo>({5, 6})) << modo;
        EXPECT_EQ(engine_configAplicada_pegarPosicao(MODULO, MODELO, a), 1u);
        EXPECT_EQ(engine_destruirConfig(MODULO, MODELO, c), nullptr);
    }
}

// Mode -3 holds the last point: a direct change is pulled back to the held value.
TEST_F(Config, SegurarPuxaDeVolta) {
    unsigned c = engine_criarConfig(MODULO, MODELO);
    engine_config_passarTempo(MODULO, MODELO, c, 100);
    engine_config_mudarPropriedadeContinua(MODULO, MODELO, c, VOLUME, 500);
    engine_config_criarPonto(MODULO, MODELO, c, 0, -3);
    engine_config_aplicar(MODULO, MODELO, c, 1, T);
    rodar(T, T + 150, 10);
    EXPECT_EQ(objetos.valor[VOLUME][1], 500);
    objetos.valor[VOLUME][1] = 0;
    longo anterior = 0;
    rodar(T + 150, T + 190, 10, [&](ulongo) {
        EXPECT_GT(objetos.valor[VOLUME][1], anterior);
        EXPECT_LT(objetos.valor[VOLUME][1], 500);
        anterior = objetos.valor[VOLUME][1];
    });
    rodar(T + 190, T + 200, 10);
    EXPECT_EQ(objetos.valor[VOLUME][1], 500);
    // Still held later on.
    objetos.valor[VOLUME][1] = 3;
    rodar(T + 200, T + 300, 10);
    EXPECT_EQ(objetos.valor[VOLUME][1], 500);
}

// A held point of duration 0 is applied again every frame.
TEST_F(Config, SegurarSemDuracaoAplicaCadaQuadro) {
    unsigned c = engine_criarConfig(MODULO, MODELO);
    engine_config_mudarPropriedadeDiscreta(MODULO, MODELO, c, OUTRA, 9);
    engine_config_criarPonto(MODULO, MODELO, c, 0, -3);
    engine_config_aplicar(MODULO, MODELO, c, 1, T);
    rodar(T - 10, T + 40, 10);
    EXPECT_EQ(historico[OUTRA], std::vector<longo>(5, 9));
}

class Velocidade : public Config,
                   public ::testing::WithParamInterface<std::tuple<longo, ulongo>> {};

// Speed 2000 runs a 500-tick span in 250 ticks, 500 in 1000; 1000 is normal; 0 freezes.
// Also from clock 0, where moving the start back wraps below 0.
TEST_P(Velocidade, RecursoDeVelocidade) {
    auto [s, inicio] = GetParam();
    unsigned c = engine_criarConfig(MODULO, MODELO);
    engine_config_passarTempo(MODULO, MODELO, c, 500);
    engine_config_mudarPropriedadeContinua(MODULO, MODELO, c, VOLUME, 1000);
    EXPECT_EQ(engine_config_vincularVelocidade(MODULO, MODELO, c,
                                               engine_criarOperacao((unsigned)s, 10, 0)),
              nullptr);
    engine_config_aplicar(MODULO, MODELO, c, 1, inicio);
    ulongo chegada = s ? inicio + 500 * 1000 / (ulongo)s : 0;
    rodar(inicio, inicio + 1000, 10, [&](ulongo agora) {
        longo v = objetos.valor[VOLUME][1];
        if (s == 0)
            EXPECT_EQ(v, 0);
        else if (agora < chegada)
            EXPECT_LT(v, 1000) << agora - inicio;
        else
            EXPECT_EQ(v, 1000) << agora - inicio;
    });
    if (s == 0) {
        EXPECT_TRUE(historico[VOLUME].empty());
    } else {
        // Every frame moved it, so it never stalled.
        EXPECT_GE(historico[VOLUME].size(), 20u);
    }
}

INSTANTIATE_TEST_SUITE_P(Config, Velocidade,
                         ::testing::Combine(::testing::Values(0, 500, 1000, 2000),
                                            ::testing::Values(T, 0)));

// A negative speed moves the script back, but reached points are not undone.
TEST_F(Config, VelocidadeNegativaNaoDesfaz) {
    unsigned c = engine_criarConfig(MODULO, MODELO);
    engine_config_passarTempo(MODULO, MODELO, c, 100);
    engine_config_mudarPropriedadeDiscreta(MODULO, MODELO, c, OUTRA, 4);
    engine_config_passarTempo(MODULO, MODELO, c, 100);
    engine_config_mudarPropriedadeDiscreta(MODULO, MODELO, c, OUTRA, 8);
    unsigned rapido = engine_criarOperacao(1000, 10, 0);
    engine_config_vincularVelocidade(MODULO, MODELO, c, rapido);
    engine_config_aplicar(MODULO, MODELO, c, 1, T);
    rodar(T, T + 150, 10);
    EXPECT_EQ(historico[OUTRA], std::vector<longo>({4}));
    engine_config_vincularVelocidade(MODULO, MODELO, c,
                                     engine_criarOperacao((unsigned)-1000, 10, 0));
    rodar(T + 150, T + 400, 10);
    EXPECT_EQ(historico[OUTRA], std::vector<longo>({4}));
}

// An application starting 100 ticks ahead does nothing until then.
TEST_F(Config, InicioAtrasado) {
    unsigned c = engine_criarConfig(MODULO, MODELO);
    engine_config_mudarPropriedadeDiscreta(MODULO, MODELO, c, OUTRA, 7);
    engine_config_passarTempo(MODULO, MODELO, c, 50);
    engine_config_mudarPropriedadeContinua(MODULO, MODELO, c, VOLUME, 500);
    engine_config_aplicar(MODULO, MODELO, c, 1, T + 100);
    rodar(T, T + 90, 10);
    EXPECT_TRUE(historico[OUTRA].empty());
    EXPECT_TRUE(historico[VOLUME].empty());
    rodar(T + 90, T + 100, 10);
    EXPECT_EQ(historico[OUTRA], std::vector<longo>({7}));
    rodar(T + 100, T + 150, 10);
    EXPECT_EQ(objetos.valor[VOLUME][1], 500);
}

// Cancelling leaves the values where they are; destroying cancels every application.
TEST_F(Config, CancelarEDestruir) {
    unsigned c = configVolume();
    unsigned a1 = engine_config_aplicar(MODULO, MODELO, c, 1, T);
    unsigned a2 = engine_config_aplicar(MODULO, MODELO, c, 2, T);
    unsigned a3 = engine_config_aplicar(MODULO, MODELO, c, 3, T);
    EXPECT_EQ(engine_configAplicada_pegarPosicao(MODULO, MODELO, a2), 2u);
    rodar(T, T + 100, 10);
    longo meio = objetos.valor[VOLUME][1];
    EXPECT_GT(meio, 0);
    EXPECT_EQ(engine_config_cancelar(MODULO, MODELO, a1), nullptr);
    EXPECT_STREQ(engine_config_cancelar(MODULO, MODELO, a1), "Configuracao aplicada invalida");
    EXPECT_EQ(engine_configAplicada_pegarPosicao(MODULO, MODELO, a1), 0u);
    rodar(T + 100, T + 300, 10);
    EXPECT_EQ(objetos.valor[VOLUME][1], meio);
    EXPECT_NEAR(objetos.valor[VOLUME][2], 200 + (1000 - 200) * 50 / 251.0, 1.0);

    EXPECT_EQ(engine_destruirConfig(MODULO, MODELO, c), nullptr);
    EXPECT_EQ(engine_configAplicada_pegarPosicao(MODULO, MODELO, a2), 0u);
    EXPECT_EQ(engine_configAplicada_pegarPosicao(MODULO, MODELO, a3), 0u);
    EXPECT_STREQ(engine_config_cancelar(MODULO, MODELO, a3), "Configuracao aplicada invalida");
    EXPECT_STREQ(engine_destruirConfig(MODULO, MODELO, c), "Configuracao invalida");
    longo v2 = objetos.valor[VOLUME][2];
    rodar(T + 300, T + 600, 10);
    EXPECT_EQ(objetos.valor[VOLUME][2], v2);
    // The ids are reused, the oldest freed first.
    EXPECT_EQ(engine_criarConfig(MODULO, MODELO), c);
}

// Values go through the registry: an eager property with a position is pushed through its
// position; a bound one only changes its base.
TEST_F(Config, ValoresPassamPeloRegistro) {
    unsigned r = engine_criarReferencia(MODULO, MODELO, ANSIOSA, 1);
    ASSERT_NE(r, 0u);
    unsigned k = engine_criarOperacao(77, 10, 0);
    engine_propriedade_mudarRecurso(MODULO, MODELO, ANSIOSA, 2, k);
    zerarContagens();
    unsigned c = engine_criarConfig(MODULO, MODELO);
    engine_config_passarTempo(MODULO, MODELO, c, 100);
    engine_config_mudarPropriedadeContinua(MODULO, MODELO, c, ANSIOSA, 300);
    engine_config_aplicar(MODULO, MODELO, c, 1, T);
    engine_config_aplicar(MODULO, MODELO, c, 2, T);
    rodar(T, T + 100, 10);
    EXPECT_EQ(objetos.valor[ANSIOSA][1], 300);
    EXPECT_EQ(ENGINE_pegarValor(r, nullptr), 300);
    EXPECT_EQ(objetos.valor[ANSIOSA][2], 77);
    auto* pos = ENGINE_pegarPosicao(ENGINE_pegarPropriedade(MODULO, MODELO, ANSIOSA, nullptr), 2);
    EXPECT_EQ(pos->valorBase, 300);
}

// A second value for a property in one point replaces the first, of either kind.
TEST_F(Config, SegundoValorSubstitui) {
    unsigned c = engine_criarConfig(MODULO, MODELO);
    engine_config_passarTempo(MODULO, MODELO, c, 100);
    engine_config_mudarPropriedadeContinua(MODULO, MODELO, c, OUTRA, 300);
    engine_config_mudarPropriedadeDiscreta(MODULO, MODELO, c, OUTRA, 40);
    engine_config_aplicar(MODULO, MODELO, c, 1, T);
    rodar(T, T + 100, 10);
    EXPECT_EQ(historico[OUTRA], std::vector<longo>({40}));
}

// Sequences added after applying: counters for them start at 0, nothing is read past the end.
TEST_F(Config, SequenciasNovasDepoisDeAplicar) {
    unsigned c = engine_criarConfig(MODULO, MODELO);
    engine_config_passarTempo(MODULO, MODELO, c, 10);
    engine_config_mudarPropriedadeDiscreta(MODULO, MODELO, c, OUTRA, 1);
    engine_config_aplicar(MODULO, MODELO, c, 1, T);
    for (int i = 0; i < 5; i++) {
        engine_config_criarPonto(MODULO, MODELO, c, (unsigned)i, 1);
        engine_config_passarTempo(MODULO, MODELO, c, 10);
        engine_config_mudarPropriedadeDiscreta(MODULO, MODELO, c, OUTRA, i + 2);
    }
    rodar(T, T + 1000, 10);
    // Sequences 0 to 4 repeat once each (mode 1, destino itself); the last one finishes.
    EXPECT_EQ(historico[OUTRA], std::vector<longo>({1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6}));
}

// A loop that takes no time ends the frame instead of spinning.
TEST_F(Config, LacoSemTempoNaoTrava) {
    unsigned c = engine_criarConfig(MODULO, MODELO);
    engine_config_mudarPropriedadeDiscreta(MODULO, MODELO, c, OUTRA, 3);
    engine_config_criarPonto(MODULO, MODELO, c, 0, -1);
    engine_config_aplicar(MODULO, MODELO, c, 1, T);
    EXPECT_EQ(configurar(T, 10), nullptr);
    EXPECT_GT(historico[OUTRA].size(), 0u);
    EXPECT_LT(historico[OUTRA].size(), 100000u);
}

// Every function refuses bad module, model, configuration and application ids.
TEST_F(Config, IdsInvalidos) {
    unsigned c = engine_criarConfig(MODULO, MODELO);
    unsigned morta = engine_criarConfig(MODULO, MODELO);
    engine_destruirConfig(MODULO, MODELO, morta);
    unsigned a = engine_config_aplicar(MODULO, MODELO, c, 1, T);
    unsigned cancelada = engine_config_aplicar(MODULO, MODELO, c, 2, T);
    engine_config_cancelar(MODULO, MODELO, cancelada);

    struct {
        unsigned modulo, modelo;
        const char* mensagem;
    } niveis[] = {
        {0, MODELO, "Modulo invalido"},    {5, MODELO, "Modulo invalido"},
        {1000, MODELO, "Modulo invalido"}, {MODULO, 0, "Modelo invalido"},
        {MODULO, 9, "Modelo invalido"},    {ENGINE_MODULO, 1, "Modelo invalido"},
    };
    for (auto& n : niveis) {
        SCOPED_TRACE(n.mensagem);
        EXPECT_EQ(engine_criarConfig(n.modulo, n.modelo), 0u);
        EXPECT_STREQ(engine_config_passarTempo(n.modulo, n.modelo, c, 1), n.mensagem);
        EXPECT_STREQ(engine_config_mudarPropriedadeContinua(n.modulo, n.modelo, c, 1, 1),
                     n.mensagem);
        EXPECT_STREQ(engine_config_mudarPropriedadeDiscreta(n.modulo, n.modelo, c, 1, 1),
                     n.mensagem);
        EXPECT_EQ(engine_config_criarPonto(n.modulo, n.modelo, c, 0, 0), 0u);
        EXPECT_STREQ(engine_config_vincularVelocidade(n.modulo, n.modelo, c, 0), n.mensagem);
        EXPECT_EQ(engine_config_aplicar(n.modulo, n.modelo, c, 1, 0), 0u);
        EXPECT_STREQ(engine_config_cancelar(n.modulo, n.modelo, a), n.mensagem);
        EXPECT_STREQ(engine_destruirConfig(n.modulo, n.modelo, c), n.mensagem);
        EXPECT_EQ(engine_configAplicada_pegarPosicao(n.modulo, n.modelo, a), 0u);
        EXPECT_STREQ(engine_config_configurar(n.modulo, n.modelo, 0, 0), n.mensagem);
    }
    for (unsigned id : {0u, morta, 1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(id);
        const char* m = "Configuracao invalida";
        EXPECT_STREQ(engine_config_passarTempo(MODULO, MODELO, id, 1), m);
        EXPECT_STREQ(engine_config_mudarPropriedadeContinua(MODULO, MODELO, id, 1, 1), m);
        EXPECT_STREQ(engine_config_mudarPropriedadeDiscreta(MODULO, MODELO, id, 1, 1), m);
        EXPECT_EQ(engine_config_criarPonto(MODULO, MODELO, id, 0, 0), 0u);
        EXPECT_STREQ(engine_config_vincularVelocidade(MODULO, MODELO, id, 0), m);
        EXPECT_EQ(engine_config_aplicar(MODULO, MODELO, id, 1, 0), 0u);
        EXPECT_STREQ(engine_destruirConfig(MODULO, MODELO, id), m);
    }
    for (unsigned id : {0u, cancelada, 1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(id);
        EXPECT_STREQ(engine_config_cancelar(MODULO, MODELO, id), "Configuracao aplicada invalida");
        EXPECT_EQ(engine_configAplicada_pegarPosicao(MODULO, MODELO, id), 0u);
    }
    for (unsigned p : {0u, 4u, 1000u, 0xFFFFFFFFu}) {
        EXPECT_STREQ(engine_config_mudarPropriedadeContinua(MODULO, MODELO, c, p, 1),
                     "Propriedade invalida");
        EXPECT_STREQ(engine_config_mudarPropriedadeDiscreta(MODULO, MODELO, c, p, 1),
                     "Propriedade invalida");
    }
    // Nothing changed: the configuration still has one sequence of one point, no values.
    EXPECT_EQ(engine_config_criarPonto(MODULO, MODELO, c, 0, 0), 2u);
    EXPECT_EQ(engine_configAplicada_pegarPosicao(MODULO, MODELO, a), 1u);
    EXPECT_EQ(engine_config_configurar(MODULO, MODELO, T + 10, 10), nullptr);
    for (auto& h : historico) EXPECT_TRUE(h.empty());
}

} // namespace
