// The audio module: lists by id, their properties through the registry, items, rules, the
// global volume, the update's placement and the configurations of lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <SFML/Audio/Listener.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include "audio/audio.h"
#include "audio/audio_interno.h"
#include "audio/sons.h"
#include "physics/fisica_tabela.h"

namespace {

// At 1000 frames per second one mono frame is one millisecond, so a window in ms maps straight to
// a sample count (300 ms gives 300 samples).
const unsigned TAXA = 1000;

// Reads a list's next block as its streaming thread would.
class LeitorDeBlocos : public Lista {
  public:
    // Derives from Lista only so it may take a pointer to the protected onGetData; calling it
    // through the pointer on a Lista runs the list's own version. The chunk starts empty so no
    // data gives an empty vector, and continua gets whether the stream goes on.
    static std::vector<sf::Int16> ler(Lista* lista, bool* continua = nullptr) {
        bool (Lista::*onGetData)(Chunk&) = &LeitorDeBlocos::onGetData;
        Chunk chunk = {nullptr, 0};
        bool c = (lista->*onGetData)(chunk);
        if (continua) *continua = c;
        return chunk.samples
                   ? std::vector<sf::Int16>(chunk.samples, chunk.samples + chunk.sampleCount)
                   : std::vector<sf::Int16>();
    }
};

// Reads a list property through the engine registry, as any module would, rather than through
// Lista's fields.
longo propriedade(unsigned p, unsigned lista) {
    return engine_propriedade_pegarValor(AUDIO_MODULO, AUDIO_MODELO_LISTA, p, lista, nullptr);
}

// Returns null on success and an error text otherwise, which is why the tests compare it with
// nullptr.
char* mudar(unsigned p, unsigned lista, longo valor) {
    return engine_propriedade_mudarValor(AUDIO_MODULO, AUDIO_MODELO_LISTA, p, lista, valor);
}

class AudioTeste : public ::testing::Test {
  protected:
    // Each test restarts the engine and the module with the log off and installs the in-memory
    // loader. It stores "a" (1500 frames whose values count from 0) and "b" (700 frames counting
    // from 20000) as mono wav files.
    void SetUp() override {
        engine_iniciar(true);
        ASSERT_EQ(audio_iniciar('N'), 1);
        AUDIO_mudarCarregador(sons::carregar);
        sons::esquecerTodos();
        guardar("a", 1500, 0);
        guardar("b", 700, 20000);
    }
    void TearDown() override {
        // Only lists made through criar are destroyed here; tests that destroy a list themselves
        // clear criadas first.
        for (unsigned id : criadas) audio_destruirLista(id);
        AUDIO_mudarCarregador(nullptr);
        AUDIO_mudarCalculo(nullptr);
        sons::esquecerTodos();
    }
    static void guardar(const char* nome, unsigned quadros, int base) {
        sons::guardar(nome, sons::codificar(sons::rampa(quadros, 1, base), TAXA, 1, "wav"));
    }
    unsigned criar() {
        // Only nonzero ids are recorded, so a refused creation is never destroyed in TearDown.
        unsigned id = audio_criarLista();
        if (id) criadas.push_back(id);
        return id;
    }
    std::vector<unsigned> criadas;
};

// Starts the module again with its log on (before any list is made).
void ligarLog() {
    // A restart, so it must run before any list the test uses is made.
    engine_iniciar(true);
    audio_iniciar('S');
}

// Captures the module's log lines written while f runs (the audio library's own complaints
// about a bad file go to the same stream and are left out).
template <class F> std::string logDe(F f) {
    testing::internal::CaptureStderr();
    f();
    std::string tudo = testing::internal::GetCapturedStderr(), linhas;
    // Keeps only lines beginning with the 8 characters "AUDIO - "; a last line without a newline
    // is taken up to the end.
    for (size_t i = 0; i < tudo.size();) {
        size_t fim = tudo.find('\n', i);
        fim = fim == std::string::npos ? tudo.size() : fim + 1;
        if (tudo.compare(i, 8, "AUDIO - ") == 0) linhas += tudo.substr(i, fim - i);
        i = fim;
    }
    return linhas;
}

// Like the other modules' starts, 1 when started (0 would mean the registry refused it).
TEST_F(AudioTeste, IniciarDevolveUmELogaOInicio) {
    engine_iniciar(true);
    int iniciado = 0;
    std::string log = logDe([&] { iniciado = audio_iniciar('S'); });
    EXPECT_EQ(iniciado, 1);
    EXPECT_EQ(log, "AUDIO - Iniciando módulo de audio\n"
                   "AUDIO - Módulo de audio iniciado com sucesso\n");
    // The first list after a start gets id 1 and full volume.
    EXPECT_EQ(criar(), 1u);
    EXPECT_EQ(propriedade(AUDIO_LISTA_VOLUME, 1), 1000);
}

TEST_F(AudioTeste, CriarListaRegistraEDaIdsReusados) {
    unsigned a = criar(), b = criar();
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    ASSERT_NE(AUDIO_pegarLista(a), nullptr);
    // Destroying returns null on success, and the freed id is handed out again by the next
    // creation.
    EXPECT_EQ(audio_destruirLista(a), nullptr);
    EXPECT_EQ(AUDIO_pegarLista(a), nullptr);
    EXPECT_EQ(criar(), a);
}

TEST_F(AudioTeste, ListasDesconhecidasSaoRecusadas) {
    unsigned destruida = criar();
    audio_destruirLista(destruida);
    criadas.clear();
    // Covers id 0, an id that was destroyed and an id never made; each call must be refused the
    // same way.
    for (unsigned id : {0u, destruida, 7u}) {
        SCOPED_TRACE(id);
        EXPECT_STREQ(audio_lista_pularPara(id, 0, -1), "Lista invalida");
        EXPECT_STREQ(audio_lista_reproduzir(id), "Lista invalida");
        EXPECT_STREQ(audio_lista_pausar(id), "Lista invalida");
        EXPECT_STREQ(audio_lista_parar(id), "Lista invalida");
        EXPECT_EQ(audio_lista_adicionarItem(id, "a", 0, 0), 0u);
        // Destroying nothing is refused like the rest (it used to report success).
        EXPECT_STREQ(audio_destruirLista(id), "Lista invalida");
        EXPECT_EQ(audio_aplicarConfigLista(audio_configurarLista(), id), 0u);

        EXPECT_STREQ(AUDIO_lista_mudarVolume(id, 1), "Lista invalida ao mudar volume");
        EXPECT_STREQ(AUDIO_lista_mudarVelocidade(id, 1), "Lista invalida ao mudar velocidade");
        EXPECT_STREQ(AUDIO_lista_mudarLocal(id, 1), "Lista invalida ao mudar local");
        EXPECT_STREQ(AUDIO_lista_mudarX(id, 1), "Lista invalida ao mudar local");
        EXPECT_STREQ(AUDIO_lista_mudarY(id, 1), "Lista invalida ao mudar local");
        EXPECT_STREQ(AUDIO_lista_mudarProfundidade(id, 1), "Lista invalida ao mudar profundidade");
        EXPECT_STREQ(AUDIO_lista_mudarDistancia(id, 1), "Lista invalida ao mudar distancia");
        EXPECT_STREQ(AUDIO_lista_mudarAcao(id, 1), "Lista invalida");
        // Every getter answers 0 for an unknown list.
        for (auto pegar : {AUDIO_lista_pegarVolume, AUDIO_lista_pegarVelocidade,
                           AUDIO_lista_pegarLocal, AUDIO_lista_pegarX, AUDIO_lista_pegarY,
                           AUDIO_lista_pegarProfundidade, AUDIO_lista_pegarDistancia})
            EXPECT_EQ(pegar(id), 0);
    }
}

TEST_F(AudioTeste, PropriedadesPeloRegistro) {
    unsigned id = criar();
    Lista* lista = AUDIO_pegarLista(id);
    // Initial values: volume and speed full, the rest 0.
    const longo iniciais[] = {0, 1000, 1000, 0, 0, 0, 0, 0, 0};
    for (unsigned p = AUDIO_LISTA_VOLUME; p <= AUDIO_LISTA_ACAO; p++)
        EXPECT_EQ(propriedade(p, id), iniciais[p]) << p;
    for (unsigned p = AUDIO_LISTA_VOLUME; p <= AUDIO_LISTA_DISTANCIA; p++) {
        // Each property gets 100 plus its own number, so a value landing in the wrong field shows;
        // x reading 104 and distancia 107 follow from that.
        EXPECT_EQ(mudar(p, id, 100 + (longo)p), nullptr) << p;
        EXPECT_EQ(propriedade(p, id), 100 + (longo)p) << p;
    }
    EXPECT_EQ(lista->x, 104);
    EXPECT_EQ(lista->distancia, 107);
    // The stream's own volume follows at once, in hundredths.
    mudar(AUDIO_LISTA_VOLUME, id, 500);
    // Volume 500 out of 1000 becomes SFML's 50 on its 0 to 100 scale.
    EXPECT_FLOAT_EQ(lista->getVolume(), 50.f);
}

TEST_F(AudioTeste, AcaoTocaPausaEPara) {
    unsigned id = criar();
    ASSERT_EQ(audio_lista_adicionarItem(id, "a", 0, 0), 0u);
    Lista* lista = AUDIO_pegarLista(id);
    EXPECT_EQ(mudar(AUDIO_LISTA_ACAO, id, AUDIO_ACAO_REPRODUZIR), nullptr);
    EXPECT_EQ(lista->getStatus(), sf::SoundSource::Playing);
    EXPECT_EQ(propriedade(AUDIO_LISTA_ACAO, id), 0); // an event, never a state
    mudar(AUDIO_LISTA_ACAO, id, AUDIO_ACAO_PAUSAR);
    EXPECT_EQ(lista->getStatus(), sf::SoundSource::Paused);
    mudar(AUDIO_LISTA_ACAO, id, AUDIO_ACAO_REPRODUZIR);
    EXPECT_EQ(lista->getStatus(), sf::SoundSource::Playing);
    // 7 matches no action, so the status stays Playing.
    mudar(AUDIO_LISTA_ACAO, id, 7); // not an action
    EXPECT_EQ(lista->getStatus(), sf::SoundSource::Playing);
    mudar(AUDIO_LISTA_ACAO, id, AUDIO_ACAO_PARAR);
    EXPECT_EQ(lista->getStatus(), sf::SoundSource::Stopped);

    EXPECT_EQ(audio_lista_reproduzir(id), nullptr);
    EXPECT_EQ(lista->getStatus(), sf::SoundSource::Playing);
    EXPECT_EQ(audio_lista_pausar(id), nullptr);
    EXPECT_EQ(lista->getStatus(), sf::SoundSource::Paused);
    EXPECT_EQ(audio_lista_parar(id), nullptr);
    EXPECT_EQ(lista->getStatus(), sf::SoundSource::Stopped);

    // The same action twice in a row acts twice.
    mudar(AUDIO_LISTA_ACAO, id, AUDIO_ACAO_REPRODUZIR);
    audio_lista_parar(id);
    // After a stop by call, the same action as before plays again: nothing skips a repeat of the
    // last action.
    EXPECT_EQ(mudar(AUDIO_LISTA_ACAO, id, AUDIO_ACAO_REPRODUZIR), nullptr);
    EXPECT_EQ(lista->getStatus(), sf::SoundSource::Playing);
}

TEST_F(AudioTeste, VolumeGlobalLimitadoA0E1000) {
    criar(); // with an audio device open, as when lists exist
    const struct {
        int dado, esperado;
    } casos[] = {{1500, 1000}, {-5, 0}, {0, 0}, {1000, 1000}, {333, 333}, {1, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dado);
        EXPECT_EQ(audio_mudarVolumeGlobal(c.dado), nullptr);
        EXPECT_EQ(audio_pegarVolumeGlobal(), c.esperado);
        EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), c.esperado / 10.f);
        EXPECT_EQ(engine_propriedade_pegarValor(AUDIO_MODULO, AUDIO_MODELO_GLOBAL,
                                                AUDIO_GLOBAL_VOLUME, 0, nullptr),
                  c.esperado);
    }
    // Full volume is restored so later tests do not inherit the last case.
    audio_mudarVolumeGlobal(1000);
}

TEST_F(AudioTeste, AdicionarItemEscreveOLogEDevolveOIndice) {
    ligarLog();
    unsigned id = criar();
    std::string log = logDe([&] {
        // "a" is added with a window from 200 to 500 ms and becomes item 0.
        EXPECT_EQ(audio_lista_adicionarItem(id, "a", 200, 500), 0u);
        EXPECT_EQ(audio_lista_adicionarItem(id, "b", 0, 0), 1u);
    });
    EXPECT_EQ(log, "AUDIO - Adicionando som na lista; Valor: 1\n"
                   "AUDIO - a; Valor: 200\n"
                   "AUDIO - ...até; Valor: 500\n"
                   "AUDIO - Som adicionado com sucesso como item numero; Valor: 0\n"
                   "AUDIO - Adicionando som na lista; Valor: 1\n"
                   "AUDIO - b; Valor: 0\n"
                   "AUDIO - ...até; Valor: 0\n"
                   "AUDIO - Som adicionado com sucesso como item numero; Valor: 1\n");
    // "a" from 200 to 500 ms: a 300 ms window.
    Lista* lista = AUDIO_pegarLista(id);
    // The first block is the window: 300 samples, and since a rampa frame holds its own index, the
    // first holds 200.
    std::vector<sf::Int16> bloco = LeitorDeBlocos::ler(lista);
    ASSERT_EQ(bloco.size(), 300u);
    EXPECT_EQ(bloco.front(), 200);
}

TEST_F(AudioTeste, ItensRecusadosDeixamAListaComoEra) {
    ligarLog();
    unsigned id = criar();
    ASSERT_EQ(audio_lista_adicionarItem(id, "a", 0, 0), 0u);
    // 2000 bytes of 'z' are stored under a name but are no sound file, so decoding fails.
    sons::guardar("ruim", std::vector<char>(2000, 'z'));
    const struct {
        unsigned lista;
        const char* nome;
        const char* erro;
    } casos[] = {
        {id, "inexistente", "AUDIO - Erro: Som inexistente\n"},
        {id, "ruim", "AUDIO - Erro ao adicionar som\n"},
        {id + 1, "a", "AUDIO - Erro: Lista inválida\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        unsigned indice = 99;
        // indice starts at 99 so that a returned 0 is seen as written.
        std::string log = logDe([&] { indice = audio_lista_adicionarItem(c.lista, c.nome, 0, 9); });
        EXPECT_EQ(indice, 0u);
        std::string esperado =
            "AUDIO - Adicionando som na lista; Valor: " + std::to_string(c.lista) + "\nAUDIO - " +
            c.nome + "; Valor: 0\nAUDIO - ...até; Valor: 9\n" + c.erro;
        EXPECT_EQ(log, esperado);
        // After each refusal the list still holds only its first item.
        EXPECT_EQ(AUDIO_pegarLista(id)->pegarQuantidadeItens(), 1u);
    }
    std::vector<sf::Int16> bloco = LeitorDeBlocos::ler(AUDIO_pegarLista(id));
    // The kept item is intact: the first block holds 1000 of a's 1500 frames, starting at frame 0.
    ASSERT_EQ(bloco.size(), 1000u);
    EXPECT_EQ(bloco.front(), 0);
}

TEST_F(AudioTeste, PularPara) {
    unsigned id = criar();
    EXPECT_STREQ(audio_lista_pularPara(id, 0, -1), "Adicione um item antes de pular");
    audio_lista_adicionarItem(id, "b", 0, 0);
    // -3 is refused, while -1 (making the item loop) is accepted below.
    EXPECT_STREQ(audio_lista_pularPara(id, 0, -3), "Numero de pulos invalido");
    EXPECT_EQ(audio_lista_pularPara(id, 0, -1), nullptr);
    // "b" now loops: 700 samples, then 700 again instead of stopping.
    Lista* lista = AUDIO_pegarLista(id);
    // Three reads, each a full 700 samples from b's first frame (20000) with continua true, show
    // the item starting over.
    for (int volta = 0; volta < 3; volta++) {
        bool continua = false;
        std::vector<sf::Int16> bloco = LeitorDeBlocos::ler(lista, &continua);
        EXPECT_TRUE(continua);
        ASSERT_EQ(bloco.size(), 700u);
        EXPECT_EQ(bloco.front(), 20000);
    }
}

// A stand-in for the video module's placement that remembers its arguments.
struct Chamada {
    longo x, y;
    int z, alcance;
    char relativo;
};
std::vector<Chamada> chamadas;
// The loudness calculoFalso returns; tests set it before updating.
longo respostaVolume = 1000;

// Records each call and places the list at a tenth of x and y, passing z through, with
// respostaVolume as loudness.
_video_audio* calculoFalso(longo x, longo y, int z, int alcance, char relativo) {
    chamadas.push_back({x, y, z, alcance, relativo});
    _video_audio* r = (_video_audio*)malloc(sizeof(_video_audio));
    *r = {x / 10, y / 10, z, respostaVolume};
    return r;
}

// Stands for a placement that gives nothing back.
_video_audio* calculoNulo(longo, longo, int, int, char) {
    return nullptr;
}

// A physics body, as the registry shows it to the audio module.
longo corpoX(unsigned corpo) {
    // Body 3 is at (5000, 2500); every other body is at the origin.
    return corpo == 3 ? 5000 : 0;
}
longo corpoY(unsigned corpo) {
    return corpo == 3 ? 2500 : 0;
}
char* corpoMudar(unsigned, longo) {
    return nullptr;
}

TEST_F(AudioTeste, AtualizarPosicionaListasLivresEPresas) {
    // The physics module, model and the body's X and Y are registered so the audio module can read
    // body 3's position through the registry.
    engine_registrarModulo(FISICA_MODULO);
    engine_registrarModelo(FISICA_MODULO, FISICA_MODELO_CORPO);
    engine_registrarPropriedade(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_X, corpoX,
                                corpoMudar, 'S');
    engine_registrarPropriedade(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_Y, corpoY,
                                corpoMudar, 'S');
    AUDIO_mudarCalculo(calculoFalso);
    chamadas.clear();

    unsigned livre = criar(), presa = criar();
    mudar(AUDIO_LISTA_X, livre, 100);
    mudar(AUDIO_LISTA_Y, livre, -200);
    mudar(AUDIO_LISTA_PROFUNDIDADE, livre, 30);
    mudar(AUDIO_LISTA_DISTANCIA, livre, 900);
    mudar(AUDIO_LISTA_VOLUME, livre, 500);
    // presa is attached to body 3 with an offset of (10, 20).
    mudar(AUDIO_LISTA_CORPO, presa, 3);
    mudar(AUDIO_LISTA_X, presa, 10);
    mudar(AUDIO_LISTA_Y, presa, 20);
    respostaVolume = 1000;
    // A successful update returns 1.
    EXPECT_EQ(audio_atualizar(16), 1);

    // Highest id first; the attached one at its body plus its offset, relative to the views.
    ASSERT_EQ(chamadas.size(), 2u);
    // 5000 + 10 = 5010 and 2500 + 20 = 2520, passed as relative ('S').
    EXPECT_EQ(chamadas[0].x, 5010);
    EXPECT_EQ(chamadas[0].y, 2520);
    EXPECT_EQ(chamadas[0].relativo, 'S');
    EXPECT_EQ(chamadas[1].x, 100);
    EXPECT_EQ(chamadas[1].y, -200);
    EXPECT_EQ(chamadas[1].z, 30);
    EXPECT_EQ(chamadas[1].alcance, 900);
    EXPECT_EQ(chamadas[1].relativo, 'N');

    Lista* l = AUDIO_pegarLista(livre);
    // From the fake: 100 / 10 = 10, -200 / 10 = -20, and z 30 unchanged.
    EXPECT_EQ(l->getPosition(), sf::Vector3f(10.f, -20.f, 30.f));
    // Loudness 1000 × volume 500 × 0.0001.
    EXPECT_FLOAT_EQ(l->getVolume(), 50.f);
    // 5010 / 10 = 501 and 2520 / 10 = 252; the attached list's depth was left at 0.
    EXPECT_EQ(AUDIO_pegarLista(presa)->getPosition(), sf::Vector3f(501.f, 252.f, 0.f));

    respostaVolume = 250;
    audio_atualizar(16);
    // 250 × 500 × 0.0001 = 12.5.
    EXPECT_FLOAT_EQ(l->getVolume(), 12.5f);
    // No placement: the list keeps what it had.
    AUDIO_mudarCalculo(calculoNulo);
    audio_atualizar(16);
    EXPECT_FLOAT_EQ(l->getVolume(), 12.5f);
}

// Channels: music and effects turned down apart. A list's loudness is its volume times its
// channel's, set at once and at every update; lists start on channel 0, and bad ids and
// channels are refused without changing anything.
TEST_F(AudioTeste, CanaisMudamOVolumeDeSuasListas) {
    AUDIO_mudarCalculo(calculoFalso);
    respostaVolume = 1000;
    unsigned efeito = criar(), musica = criar();
    // musica moves to channel 1; efeito stays on channel 0, where lists start.
    ASSERT_EQ(audio_lista_mudarCanal(musica, 1), nullptr);
    mudar(AUDIO_LISTA_VOLUME, efeito, 500);
    mudar(AUDIO_LISTA_VOLUME, musica, 500);
    const struct {
        int efeitos, musica;
        float somEfeito, somMusica;
    } casos[] = {{1000, 1000, 50.f, 50.f},
                 {400, 1000, 20.f, 50.f},
                 {1000, 0, 50.f, 0.f},
                 {1500, -3, 50.f, 0.f},
                 {250, 700, 12.5f, 35.f}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.efeitos) + " " + std::to_string(c.musica));
        EXPECT_EQ(audio_mudarVolumeCanal(0, c.efeitos), nullptr);
        EXPECT_EQ(audio_mudarVolumeCanal(1, c.musica), nullptr);
        audio_atualizar(16);
        EXPECT_FLOAT_EQ(AUDIO_pegarLista(efeito)->getVolume(), c.somEfeito);
        EXPECT_FLOAT_EQ(AUDIO_pegarLista(musica)->getVolume(), c.somMusica);
        // The channel reads back clamped: -3 gives 0 and 700 gives 700.
        EXPECT_EQ(audio_pegarVolumeCanal(1), std::max(0, std::min(1000, c.musica)));
    }
    // A list's own volume change is scaled at once.
    mudar(AUDIO_LISTA_VOLUME, musica, 1000);
    // 1000 × channel 700 gives 70 at once, without an update.
    EXPECT_FLOAT_EQ(AUDIO_pegarLista(musica)->getVolume(), 70.f);
    // AUDIO_CANAIS is one past the last channel: refused, and it reads 0.
    EXPECT_NE(audio_mudarVolumeCanal(AUDIO_CANAIS, 500), nullptr);
    EXPECT_EQ(audio_pegarVolumeCanal(AUDIO_CANAIS), 0);
    EXPECT_NE(audio_lista_mudarCanal(efeito, AUDIO_CANAIS), nullptr);
    EXPECT_NE(audio_lista_mudarCanal(0, 1), nullptr);
    EXPECT_NE(audio_lista_mudarCanal(99, 1), nullptr);
    audio_atualizar(16);
    // Still 12.5, channel 0 at 250 from the last case, so none of the refused calls changed
    // anything.
    EXPECT_FLOAT_EQ(AUDIO_pegarLista(efeito)->getVolume(), 12.5f);
    // A new start sets every channel back to full.
    for (unsigned id : criadas) audio_destruirLista(id);
    criadas.clear();
    // The restart sets every channel back to 1000.
    engine_iniciar(true);
    ASSERT_EQ(audio_iniciar('N'), 1);
    for (unsigned canal = 0; canal < AUDIO_CANAIS; canal++)
        EXPECT_EQ(audio_pegarVolumeCanal(canal), 1000) << canal;
}

// With the video module's own placement and no camera.
TEST_F(AudioTeste, AtualizarComOPosicionamentoDoVideo) {
    sf::RenderWindow janela; // never opened
    // The video module starts with the window never opened, and video_iniciar returns null on
    // success.
    ASSERT_EQ(video_iniciar('N', 'N', 'S', &janela), nullptr);
    unsigned id = criar();
    Lista* l = AUDIO_pegarLista(id);
    // No hearing distance: full loudness, so volume 500 gives the stream 50.
    mudar(AUDIO_LISTA_VOLUME, id, 500);
    mudar(AUDIO_LISTA_X, id, 500);
    audio_atualizar(16);
    EXPECT_FLOAT_EQ(l->getVolume(), 50.f);
    // The video placement does not scale x, unlike the fake's tenth.
    EXPECT_EQ(l->getPosition(), sf::Vector3f(500.f, 0.f, 0.f));
    // 50 units away within a reach of 100: half loudness.
    mudar(AUDIO_LISTA_VOLUME, id, 1000);
    mudar(AUDIO_LISTA_DISTANCIA, id, 100);
    audio_atualizar(16);
    EXPECT_FLOAT_EQ(l->getVolume(), 50.f);
    // Beyond the reach: silent.
    mudar(AUDIO_LISTA_X, id, 5000);
    audio_atualizar(16);
    // x = 5000 is beyond the reach of 100, so the list is silent.
    EXPECT_FLOAT_EQ(l->getVolume(), 0.f);
}

TEST_F(AudioTeste, AtualizarEscreveORelogio) {
    ligarLog();
    AUDIO_mudarCalculo(calculoNulo);
    // The clock adds each elapsed time: 10 then 16 logs 26.
    audio_atualizar(10);
    std::string log = logDe([] { audio_atualizar(16); });
    EXPECT_EQ(log, "AUDIO - Atualizando módulo de audio com tempo atual; Valor: 26\n"
                   "AUDIO - Modulo de audio atualizado com sucesso\n");
}

TEST_F(AudioTeste, ConfiguracaoTocaEMudaOVolume) {
    AUDIO_mudarCalculo(calculoNulo);
    unsigned id = criar();
    audio_lista_adicionarItem(id, "a", 0, 0);
    // -1 makes "a" loop, so the list is still playing when the fade ends.
    audio_lista_pularPara(id, 0, -1);
    unsigned config = audio_configurarLista();
    ASSERT_NE(config, 0u);
    // The configuration spends 100 ms taking the volume to 0, then plays; applying it returns a
    // nonzero handle.
    EXPECT_EQ(audio_config_passarTempo(config, 100), nullptr);
    EXPECT_EQ(audio_config_mudarVolume(config, 0), nullptr);
    EXPECT_EQ(audio_config_reproduzir(config), nullptr);
    EXPECT_NE(audio_aplicarConfigLista(config, id), 0u);
    Lista* lista = AUDIO_pegarLista(id);
    // 50 of 100 ms gives about 500 (within 20); 60 more passes the end, giving 0.
    audio_atualizar(50);
    EXPECT_NEAR(propriedade(AUDIO_LISTA_VOLUME, id), 500, 20); // half-way down
    audio_atualizar(60);
    EXPECT_EQ(propriedade(AUDIO_LISTA_VOLUME, id), 0);
    EXPECT_EQ(lista->getStatus(), sf::SoundSource::Playing);
}

TEST_F(AudioTeste, ConfiguracaoSobreListaDestruidaNaoAlcancaNada) {
    AUDIO_mudarCalculo(calculoNulo);
    unsigned id = criar();
    unsigned config = audio_configurarLista();
    audio_config_passarTempo(config, 100);
    audio_config_mudarVolume(config, 0);
    audio_config_reproduzir(config);
    ASSERT_NE(audio_aplicarConfigLista(config, id), 0u);
    audio_atualizar(20);
    // The list is destroyed while its configuration is still running.
    EXPECT_EQ(audio_destruirLista(id), nullptr);
    criadas.clear();
    // The application runs on; the setters refuse the missing list.
    for (int i = 0; i < 8; i++) EXPECT_EQ(audio_atualizar(20), 1);
    EXPECT_EQ(AUDIO_pegarLista(id), nullptr);
}

TEST_F(AudioTeste, ConfiguracaoLogaSeusPassos) {
    ligarLog();
    unsigned config = 0;
    std::string log = logDe([&] {
        config = audio_configurarLista();
        audio_config_passarTempo(config, 250);
        audio_config_criarPonto(config, 0, -1);
    });
    std::string c = std::to_string(config);
    EXPECT_EQ(log, "AUDIO - Configurando lista\n"
                   "AUDIO - Passando; Valor: 250\n"
                   "AUDIO - ...na configuração; Valor: " +
                       c +
                       "\n"
                       "AUDIO - Criando ponto para a configuração de lista; Valor: " +
                       c + "\n");
}

TEST_F(AudioTeste, CriarListaLoga) {
    ligarLog();
    std::string log = logDe([&] { criar(); });
    EXPECT_EQ(log, "AUDIO - Criando lista\n"
                   "AUDIO - Lista criada com sucesso com código; Valor: 1\n");
}

// Without a sound device no stream is ever made, and the lists keep their bookkeeping: items,
// durations, rules, play state, volume and place. The module says so once.
TEST_F(AudioTeste, SemDispositivoAsListasGuardamTudoSemFluxo) {
    // No device is forced only for this restart, and the flag is cleared so later starts find one.
    AUDIO_mudarSemSom(true);
    std::string log = logDe(ligarLog);
    AUDIO_mudarSemSom(false);
    EXPECT_NE(log.find("AUDIO - Nenhum dispositivo de som: o jogo segue em silêncio\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(audio_pegarSom(), 'N');
    // The loader and placement are set again after the restart ligarLog made.
    AUDIO_mudarCarregador(sons::carregar);
    AUDIO_mudarCalculo(calculoFalso);
    unsigned id = criar();
    ASSERT_NE(id, 0u);
    Lista* lista = AUDIO_pegarLista(id);
    EXPECT_FALSE(lista->temFluxo());
    EXPECT_EQ(audio_lista_adicionarItem(id, "a", 0, 0), 0u);
    EXPECT_EQ(audio_lista_adicionarItem(id, "b", 100, 400), 1u);
    EXPECT_EQ(audio_lista_adicionarItem(id, "nada", 0, 0), 0u); // missing: refused as ever
    EXPECT_EQ(lista->pegarQuantidadeItens(), 2u);
    // 2200 ms equals the 1500 and 700 frames of "a" and "b" at 1000 per second.
    EXPECT_EQ(lista->getDuration(), sf::milliseconds(2200));
    EXPECT_EQ(audio_lista_pularPara(id, 0, -1), nullptr);
    EXPECT_EQ(audio_lista_pularPara(id, 0, -3), std::string("Numero de pulos invalido"));
    const struct {
        longo acao;
        sf::SoundSource::Status estado;
    } passos[] = {{1, sf::SoundSource::Playing}, {2, sf::SoundSource::Paused},
                  {1, sf::SoundSource::Playing}, {3, sf::SoundSource::Stopped},
                  {2, sf::SoundSource::Stopped}, {1, sf::SoundSource::Playing}};
    for (const auto& p : passos) {
        EXPECT_EQ(mudar(AUDIO_LISTA_ACAO, id, p.acao), nullptr);
        EXPECT_EQ(lista->getStatus(), p.estado) << "action " << p.acao;
    }
    mudar(AUDIO_LISTA_VOLUME, id, 500);
    mudar(AUDIO_LISTA_X, id, 100);
    mudar(AUDIO_LISTA_Y, id, -200);
    respostaVolume = 1000;
    audio_atualizar(16);
    // Placement and loudness are kept with no stream: 100 / 10, -200 / 10, and 1000 × 500 × 0.0001
    // = 50.
    EXPECT_EQ(lista->getPosition(), sf::Vector3f(10.f, -20.f, 0.f));
    EXPECT_FLOAT_EQ(lista->getVolume(), 50.f);
    audio_pausarTudo('S');
    EXPECT_EQ(lista->getStatus(), sf::SoundSource::Paused);
    audio_pausarTudo('N');
    EXPECT_EQ(lista->getStatus(), sf::SoundSource::Playing);
    EXPECT_FALSE(lista->temFluxo());
}

// The pause stops what plays and, on resuming, starts again only what it stopped.
TEST_F(AudioTeste, PausarTudoRetomaSoOQueTocava) {
    // A device is present here, so each list gets a stream once it has an item.
    ASSERT_EQ(audio_pegarSom(), 'S');
    unsigned tocando = criar(), pausada = criar(), parada = criar();
    for (unsigned id : {tocando, pausada, parada}) {
        ASSERT_EQ(audio_lista_adicionarItem(id, "a", 0, 0), 0u);
        EXPECT_TRUE(AUDIO_pegarLista(id)->temFluxo());
    }
    audio_lista_reproduzir(tocando);
    audio_lista_reproduzir(pausada);
    audio_lista_pausar(pausada);
    audio_pausarTudo('S');
    for (unsigned id : {tocando, pausada})
        EXPECT_EQ(AUDIO_pegarLista(id)->getStatus(), sf::SoundSource::Paused) << id;
    EXPECT_EQ(AUDIO_pegarLista(parada)->getStatus(), sf::SoundSource::Stopped);
    audio_pausarTudo('N');
    EXPECT_EQ(AUDIO_pegarLista(tocando)->getStatus(), sf::SoundSource::Playing);
    // pausada was paused before the global pause, so resuming leaves it paused.
    EXPECT_EQ(AUDIO_pegarLista(pausada)->getStatus(), sf::SoundSource::Paused);
    EXPECT_EQ(AUDIO_pegarLista(parada)->getStatus(), sf::SoundSource::Stopped);
    // A second resume starts nothing more.
    audio_lista_parar(tocando);
    // tocando was stopped by call after the resume, so a second resume does not start it.
    audio_pausarTudo('N');
    EXPECT_EQ(AUDIO_pegarLista(tocando)->getStatus(), sf::SoundSource::Stopped);
}

} // namespace
