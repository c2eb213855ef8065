// Mistakes in a game's calls are said once, where they happen: a function name its model never
// registered, an id that names nothing, a call before the module's start.
#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "arquivo/arquivo_fixture.h"
#include "arquivo/pasta_teste.h"
#include "audio/audio.h"
#include "audio/audio_interno.h"
#include "audio/sons.h"
#include "core/entidades.h"
#include "core/entidades_interno.h"
#include "core/tempo.h"
#include "input/entrada.h"
#include "input/entrada_interno.h"
#include "physics/fisica.h"
#include "physics/fisica_interno.h"
#include "video/video.h"
#include "video/video_interno.h"
#include "video/video_teste.h"

namespace {

int pulos;

void* pular(unsigned) {
    pulos++;
    return nullptr;
}

char* semConteudo() {
    return nullptr;
}

std::string aviso(const std::string& texto) {
    return "ENTIDADES - Aviso: " + texto + "\n";
}

// The warnings written to standard error while f runs.
std::string avisosDe(const std::function<void()>& f) {
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

class Avisos : public ::testing::Test {
  protected:
    void SetUp() override {
        pulos = 0;
        engine_iniciar(true);
        ASSERT_EQ(fisica_iniciar('N', 1000), 1);
        ASSERT_EQ(tempo_iniciar('N', 1000), 1);
        video_iniciar('N', 'N', 'S', nullptr);
        ASSERT_EQ(entrada_iniciar('N', nullptr), 1);
        ENTRADA_mudarChamador(nullptr);
        FISICA_mudarChamador(nullptr);
        entidades_mudarRegistro(semConteudo);
        ASSERT_EQ(entidades_iniciar('N'), nullptr);
        modelo = entidades_criarModelo(nullptr);
        ASSERT_NE(modelo, 0u);
        ASSERT_EQ(entidades_modelo_criarFuncao(modelo, "pular", pular), nullptr);
        entidade = entidades_criarEntidade(modelo, 0, 0);
        ASSERT_NE(entidade, 0u);
    }
    void TearDown() override {
        entidades_mudarRegistro(nullptr);
        fisica_finalizar();
    }
    unsigned modelo = 0, entidade = 0;
};

// Two bodies that meet: box falls on floor within a few physics steps.
void colidir(unsigned caixa, unsigned chao) {
    fisica_anexarFigura(caixa, fisica_criarRetangulo(200, 200), 0, 0);
    fisica_anexarFigura(chao, fisica_criarRetangulo(4000, 200), 0, 0);
    engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_PODE_RODAR,
                                  caixa, 'N');
    engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_DINAMICO, caixa,
                                  'S');
    for (int i = 0; i < 100; i++) fisica_atualizar(20);
}

// Space pressed and let go: nothing stays held for the tests after.
void pressionar() {
    sf::Event e;
    memset(&e, 0, sizeof e);
    e.key.code = sf::Keyboard::Space;
    for (auto tipo : {sf::Event::KeyPressed, sf::Event::KeyReleased}) {
        e.type = tipo;
        ENTRADA_tratarEvento(e);
    }
}

// Each way the engine keeps a function name to call later: a misspelt name is said when it is
// handed over and again (once, however often) when it would have been called; the right name
// says nothing and is called.
TEST_F(Avisos, FuncaoQueOModeloNaoTemEDitaAoGuardarEAoChamar) {
    struct Caso {
        const char* chamada;
        std::function<void(unsigned entidade, const char* funcao)> guardar;
        std::function<void(unsigned entidade)> disparar;
    };
    const Caso casos[] = {
        {"tempo_criarEvento",
         [](unsigned e, const char* f) { EXPECT_NE(tempo_criarEvento(e, f, 0), 0u); },
         [](unsigned) {
             for (int i = 0; i < 3; i++) tempo_aguardar();
         }},
        {"entrada_criarEventoPressionar",
         [](unsigned e, const char* f) { EXPECT_NE(entrada_criarEventoPressionar(e, f), 0u); },
         [](unsigned) {
             for (int i = 0; i < 3; i++) pressionar();
         }},
        {"fisica_tratarColisoes",
         [](unsigned e, const char* f) { EXPECT_EQ(fisica_tratarColisoes(e, e, f), nullptr); },
         [this](unsigned e) { colidir(e, entidades_criarEntidade(modelo, 0, 1000)); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.chamada);
        // Each case a name of its own: a line already said this second would not come again.
        std::string errado = std::string("pulr_") + c.chamada;
        unsigned e = entidades_criarEntidade(modelo, 1000, 0);
        ASSERT_NE(e, 0u);
        std::string dito = avisosDe([&] { c.guardar(e, errado.c_str()); });
        std::string qual = "a entidade " + std::to_string(e) + " (modelo " +
                           std::to_string(modelo) + ") não tem a função \"" + errado + "\"";
        EXPECT_EQ(dito, aviso(std::string(c.chamada) + ": " + qual));
        dito = avisosDe([&] { c.disparar(e); });
        EXPECT_EQ(dito, aviso("entidades_entidade_chamarFuncao: " + qual));
        EXPECT_EQ(pulos, 0);

        unsigned certa = entidades_criarEntidade(modelo, 1000, 0);
        EXPECT_EQ(avisosDe([&] {
                      c.guardar(certa, "Pular");
                      c.disparar(certa);
                  }),
                  "");
        EXPECT_GT(pulos, 0);
        pulos = 0;
        // Gone before the next case's bodies fall.
        entidades_destruirEntidade(e);
        entidades_destruirEntidade(certa);
    }
}

// Ids that name nothing, each said with its number.
TEST_F(Avisos, IdsQueNaoExistemSaoDitos) {
    struct Caso {
        std::function<void()> chamar;
        std::string aviso;
    };
    const Caso casos[] = {
        {[] { EXPECT_EQ(entidades_criarEntidade(991, 0, 0), 0u); },
         aviso("entidades_criarEntidade: o modelo 991 não existe")},
        {[] { EXPECT_STREQ(entidades_modelo_criarFuncao(992, "a", pular), "Modelo invalido"); },
         aviso("entidades_modelo_criarFuncao: o modelo 992 não existe")},
        {[] { EXPECT_EQ(entidades_destruirEntidade(993), 0); },
         aviso("entidades_destruirEntidade: a entidade 993 não existe")},
        {[] { EXPECT_STREQ(entidades_entidade_chamarFuncao(994, "pular"), "Entidade invalida"); },
         aviso("entidades_entidade_chamarFuncao: a entidade 994 não existe (função \"pular\")")},
        {[] { EXPECT_NE(tempo_criarEvento(995, "pular", 0), 0u); },
         aviso("tempo_criarEvento: a entidade 995 não existe (função \"pular\")")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.aviso);
        EXPECT_EQ(avisosDe(c.chamar), c.aviso);
    }
    EXPECT_EQ(pulos, 0);
}

// The drawables' creation calls, given an id that names nothing.
TEST_F(Avisos, DesenhosDeIdsQueNaoExistemSaoDitos) {
    struct Caso {
        std::function<unsigned()> criar;
        std::string aviso;
    };
    const Caso casos[] = {
        {[] { return video_criarAnimacao(981); }, "video_criarAnimacao: a textura 981 não existe"},
        {[] { return video_criarEscritura(982, "a", 10); },
         "video_criarEscritura: a fonte 982 não existe"},
        {[] { return video_criarParticulas(983); },
         "video_criarParticulas: a impressão 983 não existe"},
        {[this] { return video_criarLigacao(entidade, entidade, 984); },
         "video_criarLigacao: a impressão 984 não existe"},
        {[this] {
             // A drawable of no picture is enough to be a base.
             unsigned base =
                 VIDEO_criarImpressao(VIDEO_ANIMACAO, calloc(1, sizeof(_video_animacao)));
             return video_criarLigacao(entidade, 985, base);
         },
         "video_criarLigacao: a entidade 985 não tem corpo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.aviso);
        unsigned id = 1;
        EXPECT_EQ(avisosDe([&] { id = c.criar(); }), "VIDEO - Aviso: " + c.aviso + "\n");
        EXPECT_EQ(id, 0u);
    }
}

// A mistake made every frame comes once to the terminal; with the log on, every time.
TEST_F(Avisos, SemLogUmaVezComLogTodas) {
    std::string dito = avisosDe([] {
        for (int i = 0; i < 100; i++) entidades_entidade_chamarFuncao(996, "x");
    });
    EXPECT_EQ(dito, aviso("entidades_entidade_chamarFuncao: a entidade 996 não existe (função "
                          "\"x\")"));
    entidades_mudarRegistro(semConteudo);
    ASSERT_EQ(entidades_iniciar('S'), nullptr);
    dito = avisosDe([] {
        for (int i = 0; i < 100; i++) entidades_entidade_chamarFuncao(997, "x");
    });
    std::string linha =
        aviso("entidades_entidade_chamarFuncao: a entidade 997 não existe (função \"x\")");
    std::string todas;
    for (int i = 0; i < 100; i++) todas += linha;
    EXPECT_EQ(dito, todas);
    entidades_iniciar('N');
}

// Before the module starts (or after it stops), its calls say so.
TEST_F(Avisos, ChamadaAntesDoInicio) {
    entidades_finalizar();
    EXPECT_EQ(avisosDe([] { EXPECT_EQ(entidades_criarEntidade(1, 0, 0), 0u); }),
              aviso("entidades_criarEntidade antes de entidades_iniciar"));
    EXPECT_EQ(avisosDe([] { EXPECT_EQ(entidades_criarModelo(nullptr), 0u); }),
              aviso("entidades_criarModelo antes de entidades_iniciar"));
    EXPECT_EQ(avisosDe([this] { entidades_entidade_chamarFuncao(entidade, "pular"); }),
              aviso("entidades_entidade_chamarFuncao antes de entidades_iniciar"));
    EXPECT_EQ(pulos, 0);

    // A start that fails leaves the module unstarted.
    ASSERT_EQ(tempo_iniciar('N', 0), 0);
    EXPECT_EQ(avisosDe([this] { EXPECT_EQ(tempo_criarEvento(entidade, "pular", 0), 0u); }),
              "TEMPO - Aviso: tempo_criarEvento antes de tempo_iniciar\n");
}

// Destroying a list that is not there is refused like every other call on it, and said.
TEST(AvisosAudio, DestruirListaQueNaoExiste) {
    engine_iniciar(true);
    ASSERT_EQ(audio_iniciar('N'), 1);
    testing::internal::CaptureStderr();
    EXPECT_STREQ(audio_destruirLista(42), "Lista invalida");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "AUDIO - Aviso: audio_destruirLista: a lista 42 não existe\n");
    audio_finalizar();
}

// Members asked for by a game: a picture, a font, a sound and an icon, each of a name that is
// there and of the same name misspelt.
class AvisosMembros : public ::testing::Test {
  protected:
    struct Chamada {
        const char* nome; // of the call
        const char* tag;  // of its module's lines
        const char *certo, *errado;
        std::function<bool(const char* membro)> abrir; // whether it opened
    };
    const std::vector<Chamada> chamadas = {
        {"video_abrirImagem", "VIDEO", "bola.png", "bola.pngg",
         [](const char* m) { return video_abrirImagem(m, 1, 1) != 0; }},
        {"video_abrirFonte", "VIDEO", "letra.ttf", "letra.tff",
         [](const char* m) { return video_abrirFonte(m) != 0; }},
        {"audio_lista_adicionarItem", "AUDIO", "sons/pulo.wav", "sons/plo.wav",
         [](const char* m) {
             // The first item's number is 0, as is a failure's: the list tells.
             unsigned lista = audio_criarLista();
             audio_lista_adicionarItem(lista, m, 0, 0);
             bool aberto = AUDIO_pegarLista(lista)->pegarQuantidadeItens() == 1;
             audio_destruirLista(lista);
             return aberto;
         }},
        {"video_mudarIcone", "VIDEO", "icone.png", "icon.png",
         [](const char* m) { return video_mudarIcone(m) == nullptr; }},
    };

    void SetUp() override {
        engine_iniciar(true);
        arquivo_iniciar('N');
        video_iniciar('N', 'N', 'S', nullptr);
        ASSERT_EQ(audio_iniciar('N'), 1);
        // The platform's own loaders, whatever a test before served.
        video.carregar = nullptr;
        AUDIO_mudarCarregador(nullptr);
        std::string imagem = teste_video::png(teste_video::lisa(8, 4, sf::Color::Red));
        std::string letra =
            teste_video::lerArquivo("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        std::vector<char> som = sons::codificar(sons::rampa(300, 1), 1000, 1, "wav");
        membros = {{"bola.png", teste::bytes(imagem)},
                   {"icone.png", teste::bytes(imagem)},
                   {"letra.ttf", teste::bytes(letra)},
                   {"sons/pulo.wav", teste::bytes(som)}};
        ASSERT_FALSE(letra.empty());
    }
    void TearDown() override {
        video_finalizar();
        audio_finalizar();
    }

    // Each call, given the misspelt name, fails with its one warning (the rest of the line after
    // the name in onde), and given the right name, opens and says nothing.
    void conferir(const std::string& onde) {
        for (const Chamada& c : chamadas) {
            SCOPED_TRACE(c.nome);
            bool aberto = true;
            EXPECT_EQ(avisosDe([&] { aberto = c.abrir(c.errado); }),
                      std::string(c.tag) + " - Aviso: " + c.nome + ": \"" + c.errado +
                          "\" não existe " + onde + "\n");
            EXPECT_FALSE(aberto);
            EXPECT_EQ(avisosDe([&] { aberto = c.abrir(c.certo); }), "");
            EXPECT_TRUE(aberto);
        }
    }

    teste::Membros membros;
};

// A misspelt member name used to cost its picture with nothing said but in the log, or its sound
// with nothing said at all: now the call says it once, with the name and where it was looked for.
TEST_F(AvisosMembros, MembroQueNaoExisteNoArquivo) {
    teste::PastaDeRecursos recursos;
    ASSERT_NO_FATAL_FAILURE(recursos.abrir(membros));
    conferir("no arquivo de recursos");
}

TEST_F(AvisosMembros, MembroQueNaoExisteNaPasta) {
    teste::PastaDeMembros pasta;
    for (const auto& [nome, bytes] : membros)
        pasta.gravar(nome, std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(pasta.iniciar(), nullptr);
    conferir("na pasta " + pasta.caminho);
    // A name the folder cannot hold says why.
    EXPECT_EQ(avisosDe([] { EXPECT_EQ(video_abrirImagem("../membros/bola.png", 1, 1), 0u); }),
              "VIDEO - Aviso: video_abrirImagem: \"../membros/bola.png\" não existe na pasta " +
                  pasta.caminho + " (nome recusado: componente '..' no caminho)\n");
}

// The 0 a failed open gave is not said again where it is used: the open named the member. A 0
// that no open explains still is. With the log on, so that a line said a moment ago comes again.
TEST_F(AvisosMembros, OZeroDeUmMembroQueFaltaNaoEDitoDeNovo) {
    teste::PastaDeRecursos recursos;
    ASSERT_NO_FATAL_FAILURE(recursos.abrir(membros));
    video_iniciar('S', 'N', 'S', nullptr);
    auto avisosComLog = [](const std::function<void()>& f) {
        std::istringstream linhas(avisosDe(f));
        std::string avisos;
        for (std::string l; std::getline(linhas, l);)
            if (l.find(" - Aviso: ") != std::string::npos) avisos += l + "\n";
        return avisos;
    };
    const std::string semTextura = "VIDEO - Aviso: video_criarAnimacao: a textura 0 não existe\n",
                      semFonte = "VIDEO - Aviso: video_criarEscritura: a fonte 0 não existe\n";
    EXPECT_EQ(avisosComLog([] { EXPECT_EQ(video_criarAnimacao(0), 0u); }), semTextura);
    EXPECT_EQ(avisosComLog([] { EXPECT_EQ(video_criarEscritura(0, "a", 10), 0u); }), semFonte);
    EXPECT_EQ(avisosComLog([] {
                  EXPECT_EQ(video_criarAnimacao(video_abrirImagem("bol.png", 1, 1)), 0u);
                  EXPECT_EQ(video_criarEscritura(0, "a", 10), 0u);
              }),
              "VIDEO - Aviso: video_abrirImagem: \"bol.png\" não existe no arquivo de recursos\n" +
                  semFonte);
    EXPECT_EQ(avisosComLog([] {
                  EXPECT_EQ(video_criarEscritura(video_abrirFonte("letr.ttf"), "a", 10), 0u);
              }),
              "VIDEO - Aviso: video_abrirFonte: \"letr.ttf\" não existe no arquivo de recursos\n");
    // Ids that name nothing other than 0 are said as ever.
    EXPECT_EQ(avisosComLog([] { video_criarAnimacao(986); }),
              "VIDEO - Aviso: video_criarAnimacao: a textura 986 não existe\n");
}

// Without a sound device the module says so in one line that names the running game.
TEST(AvisosNome, SemDispositivoDeSomComONomeDoJogo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a process of its own: the device is tried once a run.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "nenhum", 1);
            engine_iniciar(true);
            engine_mudarNome("caixas");
            audio_iniciar('N');
            exit(audio_pegarSom() == 'N' ? 0 : 1);
        },
        testing::ExitedWithCode(0),
        "^caixas: nenhum dispositivo de som: o jogo segue em silêncio\n$");
}

// Log lines come out UTF-8 whatever the message was written in: the engine's Latin-1 texts
// are converted, UTF-8 ones (the input module's, file names) are kept, even mixed in one line.
TEST(LogUtf8Linha, LatinUmConvertidoUtf8Mantido) {
    struct Caso {
        const char *formato, *mensagem;
        int valor;
        std::string linha;
    };
    const Caso casos[] = {
        {"F\xcdSICA - %s",
         "M\xf3"
         "dulo de f\xedsica finalizado",
         -1, "FÍSICA - Módulo de física finalizado\n"},
        {"ENTRADA - %s", "Módulo de entrada iniciado com sucesso", 0,
         "ENTRADA - Módulo de entrada iniciado com sucesso; Valor: 0\n"},
        {"PLATAFORMA - %s", "Recurso n\xe3o encontrado no arquivo: m\xc3\xbasica.ogg", 3,
         "PLATAFORMA - Recurso não encontrado no arquivo: música.ogg; Valor: 3\n"},
        {"VIDEO - %s", "\xff\xc3 \xe2\x82\xac", -1, "VIDEO - ÿÃ €\n"},
    };
    for (const Caso& c : casos) {
        testing::internal::CaptureStderr();
        engine_logar('S', c.formato, c.mensagem, c.valor);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.linha);
    }
}

} // namespace
