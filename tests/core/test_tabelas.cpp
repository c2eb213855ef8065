// The property tables against what the modules register and enforce: every row is registered,
// nothing past the last row is, and the bounds a row enforces are those its setter keeps.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <string>
#include <type_traits>
#include <vector>

#include "audio/audio.h"
#include "core/dados.h"
#include "core/tempo.h"
#include "input/entrada.h"
#include "physics/fisica.h"
#include "video/video.h"

namespace {

struct Tabela {
    unsigned modulo, modelo;
    std::vector<engine_linha> linhas;
};

const std::vector<Tabela>& tabelas() {
    static const std::vector<Tabela> todas = {
        {FISICA_MODULO, FISICA_MODELO_CORPO, {FISICA_TABELA_CORPO(FISICA_LINHA)}},
        {FISICA_MODULO, FISICA_MODELO_FIGURA, {FISICA_TABELA_FIGURA(FISICA_LINHA)}},
        {VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, {VIDEO_TABELA_IMPRESSAO(VIDEO_LINHA)}},
        {VIDEO_MODULO, VIDEO_MODELO_REFERENCIA, {VIDEO_TABELA_REFERENCIA(VIDEO_LINHA)}},
        {VIDEO_MODULO, VIDEO_MODELO_CAMERA, {VIDEO_TABELA_CAMERA(VIDEO_LINHA)}},
        {AUDIO_MODULO, AUDIO_MODELO_GLOBAL, {AUDIO_TABELA_GLOBAL(AUDIO_LINHA)}},
        {AUDIO_MODULO, AUDIO_MODELO_LISTA, {AUDIO_TABELA_LISTA(AUDIO_LINHA)}},
        {DADOS_MODULO, DADOS_MODELO_VARIAVEL, {DADOS_TABELA_VARIAVEL(DADOS_LINHA)}},
        {DADOS_MODULO, DADOS_MODELO_ALEATORIO, {DADOS_TABELA_ALEATORIO(DADOS_LINHA)}},
        {TEMPO_MODULO, TEMPO_MODELO_CRONOMETRO, {TEMPO_TABELA_CRONOMETRO(TEMPO_LINHA)}},
    };
    return todas;
}

std::string texto(const char* s) {
    return s ? s : "<null>";
}

class Tabelas : public ::testing::Test {
  protected:
    sf::RenderWindow janela; // never opened: registering needs none

    void SetUp() override {
        engine_iniciar(true);
        ASSERT_EQ(dados_iniciar('N'), nullptr);
        ASSERT_EQ(tempo_iniciar('N', 1000), 1);
        ASSERT_EQ(fisica_iniciar('N', 0), 1);
        ASSERT_EQ(video_iniciar('N', 'N', 'N', &janela), nullptr);
        ASSERT_EQ(audio_iniciar('N'), 1);
    }
    void TearDown() override {
        audio_finalizar();
        fisica_finalizar();
    }
};

// A property the registry does not know gives its property-level message; a known one, read at
// position 0, does not get that far.
TEST_F(Tabelas, EveryRowIsRegisteredAndNothingBeyond) {
    const std::string desconhecida = "Propriedade invalida";
    for (const Tabela& t : tabelas()) {
        unsigned ultima = 0;
        for (const engine_linha& l : t.linhas) {
            SCOPED_TRACE(l.nome);
            EXPECT_NE(texto(engine_propriedade_mudarValor(t.modulo, t.modelo, l.numero, 0, 0)),
                      desconhecida);
            EXPECT_EQ(l.numero, ultima + 1) << "rows in order, with no gap";
            ultima = l.numero;
        }
        SCOPED_TRACE(t.linhas.front().nome);
        EXPECT_EQ(texto(engine_propriedade_mudarValor(t.modulo, t.modelo, ultima + 1, 0, 0)),
                  desconhecida);
    }
}

// Each bound a row enforces, on a real object: a bound itself is kept, one past it is refused
// (the value stays) or brought to the bound.
TEST_F(Tabelas, EnforcedBoundsAreTheTables) {
    ASSERT_NE(fisica_criarCorpo(2, 0, 0), 0u);
    unsigned figura = fisica_criarRetangulo(100, 100);
    struct Objeto {
        unsigned modulo, modelo, posicao;
    };
    const Objeto objetos[] = {{FISICA_MODULO, FISICA_MODELO_CORPO, 2},
                              {FISICA_MODULO, FISICA_MODELO_FIGURA, figura},
                              {AUDIO_MODULO, AUDIO_MODELO_GLOBAL, 1}};
    unsigned verificadas = 0;
    for (const Objeto& o : objetos)
        for (const Tabela& t : tabelas()) {
            if (t.modulo != o.modulo || t.modelo != o.modelo) continue;
            for (const engine_linha& l : t.linhas) {
                if (l.faixa != ENGINE_FAIXA_RECUSADA && l.faixa != ENGINE_FAIXA_LIMITADA) continue;
                SCOPED_TRACE(l.nome);
                auto mudar = [&](longo v) {
                    return engine_propriedade_mudarValor(o.modulo, o.modelo, l.numero, o.posicao,
                                                         v);
                };
                auto pegar = [&] {
                    return engine_propriedade_pegarValor(o.modulo, o.modelo, l.numero, o.posicao,
                                                         nullptr);
                };
                std::vector<std::pair<longo, longo>> fora; // value written, bound next to it
                if (l.minimo > INT32_MIN) fora.push_back({l.minimo - 1, l.minimo});
                if (l.maximo < INT32_MAX) fora.push_back({l.maximo + 1, l.maximo});
                for (auto [valor, limite] : fora) {
                    EXPECT_EQ(mudar(limite), nullptr);
                    EXPECT_EQ(pegar(), limite);
                    char* erro = mudar(valor);
                    if (l.faixa == ENGINE_FAIXA_RECUSADA) {
                        EXPECT_NE(erro, nullptr) << valor;
                        EXPECT_EQ(pegar(), limite) << valor;
                    } else {
                        EXPECT_EQ(pegar(), limite) << valor;
                    }
                }
                verificadas++;
            }
        }
    EXPECT_EQ(verificadas, 6u); // body damping x2, the figure's three, the global volume
}

// What a row says of access, on real objects: a row read and written takes a new value, a
// read-only row keeps its value whatever is written, a write-only row reads 0.
TEST_F(Tabelas, AccessIsTheTables) {
    unsigned figura = fisica_criarRetangulo(100, 100);
    unsigned cronometro = tempo_criarCronometro();
    ASSERT_NE(cronometro, 0u);
    struct Objeto {
        unsigned modulo, modelo, posicao;
    };
    const Objeto objetos[] = {{FISICA_MODULO, FISICA_MODELO_FIGURA, figura},
                              {AUDIO_MODULO, AUDIO_MODELO_GLOBAL, 1},
                              {TEMPO_MODULO, TEMPO_MODELO_CRONOMETRO, cronometro}};
    unsigned verificadas = 0;
    for (const Objeto& o : objetos)
        for (const Tabela& t : tabelas()) {
            if (t.modulo != o.modulo || t.modelo != o.modelo) continue;
            for (const engine_linha& l : t.linhas) {
                SCOPED_TRACE(l.nome);
                longo antes =
                    engine_propriedade_pegarValor(o.modulo, o.modelo, l.numero, o.posicao, nullptr);
                longo novo = antes + 1;
                if (l.faixa != ENGINE_SEM_FAIXA) novo = antes == l.minimo ? l.minimo + 1 : l.minimo;
                engine_propriedade_mudarValor(o.modulo, o.modelo, l.numero, o.posicao, novo);
                longo depois =
                    engine_propriedade_pegarValor(o.modulo, o.modelo, l.numero, o.posicao, nullptr);
                std::string acesso = l.acesso;
                if (acesso == "le") {
                    EXPECT_EQ(depois, novo);
                } else if (acesso == "l") {
                    EXPECT_EQ(depois, antes);
                } else {
                    EXPECT_EQ(depois, 0);
                }
                verificadas++;
            }
        }
    EXPECT_EQ(verificadas, 5u); // the figure's three, the global volume, the chronometer
}

// The by-name calls reach the same property as the registry, and a name of another model is not
// even accepted by the compiler.
static_assert(!std::is_invocable_v<decltype(fisica_figura_mudar), unsigned, FisicaCorpo, longo>,
              "a body's name is not a figure's");
static_assert(!std::is_invocable_v<decltype(video_impressao_pegar), unsigned, VideoCamera>,
              "a camera's name is not a drawable's");
static_assert(std::is_invocable_v<decltype(video_impressao_pegar), unsigned, VideoImpressao>);

TEST_F(Tabelas, PorNomeEOMesmoQuePeloRegistro) {
    unsigned figura = fisica_criarRetangulo(100, 100);
    EXPECT_EQ(fisica_figura_mudar(figura, FISICA_FIGURA_ATRITO, 321), nullptr);
    EXPECT_EQ(engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_FIGURA,
                                            FISICA_FIGURA_ATRITO, figura, nullptr),
              321);
    engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_FIGURA,
                                  FISICA_FIGURA_AMORTECIMENTO_QUIQUE, figura, 1000);
    EXPECT_EQ(fisica_figura_pegar(figura, FISICA_FIGURA_AMORTECIMENTO_QUIQUE), 1000);
    // The registry's refusal comes back as it is.
    EXPECT_NE(fisica_figura_mudar(0, FISICA_FIGURA_ATRITO, 1), nullptr);
    unsigned cronometro = tempo_criarCronometro();
    EXPECT_EQ(tempo_cronometro_pegar(cronometro, TEMPO_CRONOMETRO_TEMPO),
              engine_propriedade_pegarValor(TEMPO_MODULO, TEMPO_MODELO_CRONOMETRO,
                                            TEMPO_CRONOMETRO_TEMPO, cronometro, nullptr));
}

// The keys are the window library's codes, every one of them, in its order.
TEST(TabelasEntrada, KeysAreTheWindowLibrarysCodes) {
    const entrada_linha teclas[] = {ENTRADA_TABELA_TECLADO(ENTRADA_LINHA)};
    int esperado = 0;
    for (const entrada_linha& t : teclas) EXPECT_EQ(t.numero, esperado++) << t.nome;
    EXPECT_EQ(esperado, (int)sf::Keyboard::KeyCount);
    EXPECT_EQ(ENTRADA_TECLA_ESC, sf::Keyboard::Escape);
    EXPECT_EQ(ENTRADA_TECLA_ALT_DIREITO, sf::Keyboard::RAlt);
    EXPECT_EQ(ENTRADA_TECLA_ESPACO, sf::Keyboard::Space);
    EXPECT_EQ(ENTRADA_TECLA_ENTER, sf::Keyboard::Enter);
    EXPECT_EQ(ENTRADA_TECLA_ESQUERDA, sf::Keyboard::Left);
    EXPECT_EQ(ENTRADA_TECLA_NUMERICO_0, sf::Keyboard::Numpad0);
    EXPECT_EQ(ENTRADA_TECLA_F11, sf::Keyboard::F11);
    EXPECT_EQ(ENTRADA_TECLA_PAUSA, sf::Keyboard::Pause);
    EXPECT_EQ(ENTRADA_JOYSTICK_EIXO_POV_Y, sf::Joystick::PovY);
    EXPECT_EQ(ENTRADA_MOUSE_EXTRA_2, sf::Mouse::XButton2);
}

} // namespace
