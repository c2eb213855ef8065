// Video core: textures, drawables, their properties, colours, layers, copies and destruction.
#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>

#include "video/video_teste.h"

using namespace teste_video;

namespace {

// Returns the drawable ids listed in layer `numero`, in stored order. Layer n sits at slot n + 1
// of `video.camadas`, because the engine vectors here count from 1, as the loop below does; layer
// 0 is therefore slot 1.
std::vector<longo> listaDaCamada(longo numero) {
    std::vector<longo> ids;
    _video_camada* camada = (_video_camada*)engine_vetorPonteiro_pegarPonteiro(
        VIDEO_MODULO, video.camadas, (unsigned)numero + 1);
    // A layer with no slot gives the same empty list as an empty layer, so tests that must tell
    // them apart use `camadaExiste`.
    if (!camada) return ids;
    for (unsigned i = 1; i <= engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, camada->impressoes);
         i++)
        ids.push_back(engine_vetorInteiro_pegarNumero(VIDEO_MODULO, camada->impressoes, i));
    return ids;
}

// True only when the slot for layer `numero` holds a pointer. A dropped layer leaves its slot
// empty, which is how the tests see that the last drawable out removed it.
bool camadaExiste(longo numero) {
    return engine_vetorPonteiro_pegarPonteiro(VIDEO_MODULO, video.camadas, (unsigned)numero + 1);
}

} // namespace

// Starting and stopping the module each log their lines to stderr. `video_iniciar` returns null
// for success and leaves the window closed.
TEST_F(VideoTeste, IniciarEFinalizarEscrevemSuasLinhas) {
    engine_iniciar(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(nullptr, video_iniciar('S', 'N', 'S', &janela));
    EXPECT_EQ(0, video_finalizar());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "VIDEO - Iniciando módulo de vídeo\n"
              "VIDEO - Módulo de vídeo iniciado com sucesso\n"
              "VIDEO - Finalizando módulo de vídeo\n");
    // The internal drawing size is 1280 by 720 whatever the window turns out to be.
    EXPECT_EQ(1280, video_pegarLarguraInterna());
    EXPECT_EQ(720, video_pegarAlturaInterna());
    // The window will open in the internal screen's shape, as large as the desktop takes
    // (the virtual one has no window manager to leave room for).
    sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    longo largura = video_pegarLargura(), altura = video_pegarAltura();
    // Fitted to the desktop means one side reaches the desktop's side and neither passes it.
    EXPECT_TRUE(largura == (longo)desktop.width || altura == (longo)desktop.height);
    EXPECT_LE(largura, (longo)desktop.width);
    EXPECT_LE(altura, (longo)desktop.height);
    // The 16:9 shape is allowed a rounding slack: on a 1366 by 768 desktop, |1366 * 9 - 768 * 16|
    // = |12294 - 12288| = 6, which is within 16.
    EXPECT_LE(std::abs(largura * 9 - altura * 16), 16);
    EXPECT_EQ('N', video_pegarTelaCheia());
    EXPECT_FALSE(janela.isOpen());
}

// The player's size (from a settings file, say) given before the window opens does not open
// it, and wins over the fitted default; one larger than the desktop is scaled down to fit it,
// keeping its shape. Once open, the size read back is the window's.
TEST_F(VideoTeste, TamanhoDoJogadorAntesDeAbrir) {
    sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    // The requested 1000 by 600 must fit the desktop, or it would be scaled down and the exact
    // checks below would fail.
    ASSERT_GE(desktop.width, 1000u);
    ASSERT_GE(desktop.height, 600u);
    // With the window closed the setters only store the size; `janela` stays closed until
    // `video_criarJanela`.
    EXPECT_EQ(0, video_mudarLargura(1000));
    EXPECT_EQ(0, video_mudarAltura(600));
    EXPECT_EQ(0, video_mudarTelaCheia('N'));
    EXPECT_FALSE(janela.isOpen());
    EXPECT_EQ(1000, video_pegarLargura());
    EXPECT_EQ(600, video_pegarAltura());
    EXPECT_EQ(0, video_criarJanela());
    ASSERT_TRUE(janela.isOpen());
    EXPECT_EQ(sf::Vector2u(1000, 600), janela.getSize());
    // Asking for twice the desktop width and then four times its height scales by the smaller
    // ratio, 1/4, giving W/2 by H. Getting W/2 rather than W/4 shows the stored request stays 2W
    // after the first fit; only the window and the values read back are fitted.
    EXPECT_EQ(0, video_mudarLargura((longo)desktop.width * 2));
    EXPECT_EQ(0, video_mudarAltura((longo)desktop.height * 4));
    EXPECT_EQ(sf::Vector2u(desktop.width / 2, desktop.height), janela.getSize());
    EXPECT_EQ((longo)desktop.width / 2, video_pegarLargura());
    EXPECT_EQ((longo)desktop.height, video_pegarAltura());
}

TEST_F(VideoTeste, CriarJanelaAbreComOTamanhoEAVistaInterna) {
    // Logging is turned on and the size is written straight into the module state, so the window
    // opens at 640 by 360 with no setter involved.
    video.log = 'S';
    video.largura = 640;
    video.altura = 360;
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, video_criarJanela());
    // The graphics library may add its own complaints about vertical sync after our lines.
    EXPECT_EQ(0u, testing::internal::GetCapturedStderr().find(
                      "VIDEO - Criando janela com largura; Valor: 640\n"
                      "VIDEO - ... e altura; Valor: 360\n"));
    ASSERT_TRUE(janela.isOpen());
    EXPECT_EQ(640u, janela.getSize().x);
    EXPECT_EQ(360u, janela.getSize().y);
    // Whatever the window size, the view spans the 1280 by 720 internal area centred on its
    // middle, so drawables are placed in internal coordinates.
    EXPECT_EQ(sf::Vector2f(1280, 720), janela.getView().getSize());
    EXPECT_EQ(sf::Vector2f(640, 360), janela.getView().getCenter());
    // The size setters re-create the window at once.
    video.log = 'N';
    // Logging is off again, so these re-creations print nothing. Each setter changes only its own
    // side: width first, then height.
    EXPECT_EQ(0, video_mudarLargura(800));
    EXPECT_EQ(800u, janela.getSize().x);
    EXPECT_EQ(0, video_mudarAltura(500));
    EXPECT_EQ(500u, janela.getSize().y);
}

// Opening the same path twice returns the same texture id and raises a use count. Each destroy
// lowers the count, and only the last one frees the texture.
TEST_F(VideoTeste, ImagemAbertaDuasVezesECompartilhadaEContada) {
    servir("a.png", lisa(20, 10, sf::Color::Red));
    unsigned t = video_abrirImagem("a.png", 2, 1);
    ASSERT_NE(0u, t);
    // The second open counts, and its grid is ignored.
    EXPECT_EQ(t, video_abrirImagem("a.png", 5, 5));
    // The grid of 2 by 1 from the first open stays; the second open's 5 by 5 is not applied.
    EXPECT_EQ(2u, VIDEO_pegarTextura(t)->quadrosX);
    // The first destroy only lowers the count, so the texture is still found right after.
    EXPECT_EQ(nullptr, video_destruirTextura(t));
    EXPECT_NE(nullptr, VIDEO_pegarTextura(t));
    EXPECT_EQ(nullptr, video_destruirTextura(t));
    EXPECT_EQ(nullptr, VIDEO_pegarTextura(t));
    // Once freed, the id is refused, as are 0 and an id that was never handed out.
    EXPECT_STREQ("Textura invalida", video_destruirTextura(t));
    EXPECT_STREQ("Textura invalida", video_destruirTextura(0));
    EXPECT_STREQ("Textura invalida", video_destruirTextura(999));
}

// A PNG is measured when opened and its pixels read when wanted: a frame decodes what it
// draws, one picture at a time, and what is about to come into sight goes to another thread
// once the first frame is on the screen. Once uploaded only the upload stays; a picture neither
// drawn nor near for a second gives its memory back, and is decoded again when it returns.
TEST_F(VideoTeste, ImagensDecodificadasQuandoPedidas) {
    // A window is needed here because the checks read drawn pixels back through `quadro()`.
    abrirJanela();
    servir("a.png", lisa(20, 10, sf::Color::Red));
    servir("b.png", lisa(4, 4, sf::Color::Blue));
    servir("c.png", lisa(4, 4, sf::Color::Green));
    // The 20 by 10 sheet with a 2 by 1 grid has 10 by 10 frames. At ten size units per pixel this
    // gives the 100 by 100 below.
    unsigned a = video_criarAnimacao(video_abrirImagem("a.png", 2, 1));
    unsigned b = video_criarAnimacao(video_abrirImagem("b.png", 1, 1));
    unsigned c = video_criarAnimacao(video_abrirImagem("c.png", 1, 1));
    ASSERT_NE(0u, a * b * c);
    auto textura = [&](unsigned i) {
        return VIDEO_pegarTextura(((_video_animacao*)impressao(i)->dados)->textura);
    };
    // Width and height are known right after the open, yet `imagem` is still null, so only the
    // header was read.
    EXPECT_EQ(20u, textura(a)->largura);
    EXPECT_EQ(10u, textura(a)->altura);
    EXPECT_EQ(100, impressao(a)->largura);
    EXPECT_EQ(100, impressao(a)->altura);
    // Nothing is queued for the background thread before the first frame.
    EXPECT_EQ(0u, VIDEO_decodificacoesPendentes());
    EXPECT_EQ(nullptr, textura(a)->imagem);
    // Positions are also ten units per pixel, as the pixel checks below show. 13000 is pixel 1300,
    // just past the 1280-wide screen; 100000 is pixel 10000.
    impressao(b)->x = 13000;  // just right of the screen
    impressao(c)->x = 100000; // far away
    // One 16 ms frame decodes `a` on this thread, uploads it and draws it. After the upload, the
    // decoded pixels are released again.
    video_atualizar(16);
    EXPECT_TRUE(pixel(quadro(), 5, 5, sf::Color::Red));
    EXPECT_NE(nullptr, textura(a)->grafica);
    EXPECT_EQ(nullptr, textura(a)->imagem);
    // The picture about to show is decoded by the other thread, the far one not at all.
    for (int i = 0; i < 500 && VIDEO_decodificacoesPendentes(); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop waited up to 500 × 10 ms for the queue to drain.
    EXPECT_EQ(0u, VIDEO_decodificacoesPendentes());
    EXPECT_NE(nullptr, textura(b)->decodificacao);
    EXPECT_EQ(nullptr, textura(c)->decodificacao);
    EXPECT_EQ(nullptr, textura(c)->grafica);
    // At x 5000, `b` covers pixels 500 to 503, so pixel (501, 2) must be blue.
    impressao(b)->x = 5000;
    video_atualizar(16);
    EXPECT_TRUE(pixel(quadro(), 501, 2, sf::Color::Blue));
    // Out of sight for more than a second: its memory goes; back in sight, it shows again.
    impressao(a)->x = 100000;
    // 64 frames of 16 ms add up to 1024 ms, just over the one-second limit. In that time `a` is
    // off screen while `b` keeps being drawn.
    for (int q = 0; q < 64; q++) video_atualizar(16);
    EXPECT_EQ(nullptr, textura(a)->grafica);
    EXPECT_NE(nullptr, textura(b)->grafica);
    impressao(a)->x = 0;
    // A single frame is enough to decode `a` again and show it.
    video_atualizar(16);
    EXPECT_TRUE(pixel(quadro(), 5, 5, sf::Color::Red));
    // Another picture than a PNG is decoded when opened.
    sf::Image tga = lisa(3, 2, sf::Color::Yellow);
    tga.saveToFile("/tmp/zembrasca-video-teste.tga");
    arquivos()["d.tga"] = lerArquivo("/tmp/zembrasca-video-teste.tga");
    unlink("/tmp/zembrasca-video-teste.tga");
    unsigned d = video_abrirImagem("d.tga", 1, 1);
    ASSERT_NE(0u, d);
    // Unlike a PNG, the decoded pixels are present straight after the open.
    ASSERT_NE(nullptr, VIDEO_pegarTextura(d)->imagem);
    EXPECT_EQ(sf::Color::Yellow, VIDEO_pegarTextura(d)->imagem->getPixel(2, 1));
}

// What the header promises and the pixels do not keep: the texture exists, draws nothing and
// says so once; the frame goes on.
TEST_F(VideoTeste, PngQueNaoDecodificaNaoDesenhaNada) {
    abrirJanela();
    // Only the first 40 bytes of a valid 40 by 40 PNG are served, enough for the size in the
    // header but not the pixels.
    std::string bytes = png(lisa(40, 40, sf::Color::Red));
    arquivos()["quebrada.png"] = bytes.substr(0, 40);
    servir("boa.png", lisa(20, 20, sf::Color::Green));
    unsigned quebrada = video_criarAnimacao(video_abrirImagem("quebrada.png", 1, 1));
    unsigned boa = video_criarAnimacao(video_abrirImagem("boa.png", 1, 1));
    ASSERT_NE(0u, quebrada);
    ASSERT_NE(0u, boa);
    // The header alone gives the 40 pixel width, hence 400 units.
    EXPECT_EQ(400, impressao(quebrada)->largura);
    impressao(boa)->x = 5000;
    // Two frames are captured so the log can show the failure is reported only once.
    video.log = 'S';
    testing::internal::CaptureStderr();
    video_atualizar(16);
    video_atualizar(16);
    std::string log = testing::internal::GetCapturedStderr();
    video.log = 'N';
    size_t linha = log.find("VIDEO - Caminho para imagem inválido.\n");
    EXPECT_NE(std::string::npos, linha) << log;
    // The second search starts past the start of the first match, so any repeat of the message
    // would be found.
    EXPECT_EQ(std::string::npos, log.find("Caminho para imagem", linha + 20)) << log;
    sf::Image q = quadro();
    // The broken picture leaves its area black, while the good one at pixel 500 and its 20 pixels
    // still gets drawn in the same frame.
    EXPECT_TRUE(pixel(q, 10, 10, PRETO));
    EXPECT_TRUE(pixel(q, 510, 10, sf::Color::Green));
}

// Pictures still queued or being decoded when their texture goes, or when the module stops:
// nothing is lost or left behind, and a picture cut short decodes again when needed.
TEST_F(VideoTeste, DecodificacaoInterrompida) {
    abrirJanela();
    // A large picture with varying pixels makes decoding take long enough to still be queued or in
    // progress. The colours also make the decoded result checkable.
    sf::Image grande;
    grande.create(1500, 1500);
    for (unsigned y = 0; y < 1500; y++)
        for (unsigned x = 0; x < 1500; x++)
            grande.setPixel(x, y, sf::Color((sf::Uint8)(x * 7), (sf::Uint8)(y * 13), 90));
    std::string bytes = png(grande);
    std::vector<unsigned> texturas;
    for (int i = 0; i < 6; i++) {
        std::string nome = "g" + std::to_string(i) + ".png";
        arquivos()[nome] = bytes;
        texturas.push_back(video_abrirImagem(nome.c_str(), 1, 1));
        ASSERT_NE(0u, texturas.back());
        // Each texture is asked for its pixels, which puts six decodes on the queue.
        VIDEO_pedirImagem(VIDEO_pegarTextura(texturas.back()));
    }
    EXPECT_EQ(6u, VIDEO_decodificacoesPendentes());
    video_atualizar(16); // nothing to draw; the thread starts on the queue
    // A short pause lets the thread take up at least part of the queue before textures start
    // going.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The first and last textures are destroyed while still queued or being decoded.
    EXPECT_EQ(nullptr, video_destruirTextura(texturas[0]));
    EXPECT_EQ(nullptr, video_destruirTextura(texturas[5]));
    // The module is stopped with work still pending.
    EXPECT_EQ(0, video_finalizar());
    for (int i = 1; i < 5; i++) {
        // The four textures that were kept each report a ready image afterwards.
        ASSERT_TRUE(VIDEO_imagemPronta(VIDEO_pegarTextura(texturas[i]))) << i;
        // Pixel (21, 34) holds red 21 * 7 = 147 and green 34 * 13 = 442, which wraps to 186 as a
        // byte, plus blue 90.
        EXPECT_EQ(sf::Color(7 * 21, (sf::Uint8)(13 * 34), 90),
                  VIDEO_pegarTextura(texturas[i])->imagem->getPixel(21, 34));
    }
    // Neither the destroys nor the stop leave anything in the queue.
    EXPECT_EQ(0u, VIDEO_decodificacoesPendentes());
}

// The path is copied at open: overwriting the caller's buffer afterwards does not stop a lookup by
// the old name from finding the same texture.
TEST_F(VideoTeste, CaminhoDaImagemECopiadoNaoGuardado) {
    servir("fundo.png", lisa(4, 4, sf::Color::Blue));
    char caminho[] = "fundo.png";
    unsigned t = video_abrirImagem(caminho, 1, 1);
    strcpy(caminho, "outro.png");
    EXPECT_EQ(t, video_abrirImagem("fundo.png", 1, 1));
}

// A missing file and bytes that are not an image both give id 0 and log the same line.
TEST_F(VideoTeste, ImagemAusenteOuIlegivelDaZeroEEscreveOMotivo) {
    arquivos()["estragada.png"] = "isto nao e uma imagem";
    video.log = 'S';
    const char* casos[] = {"nao-existe.png", "estragada.png"};
    for (const char* nome : casos) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(0u, video_abrirImagem(nome, 1, 1)) << nome;
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, log.find("VIDEO - Caminho para imagem inválido.\n")) << nome;
    }
    // A null path also gives 0.
    EXPECT_EQ(0u, video_abrirImagem(nullptr, 1, 1));
    EXPECT_EQ(0u, video_abrirFonte("nao-existe.ttf"));
    // Font id 1 was never opened in this test, so closing it is refused.
    EXPECT_STREQ("Fonte invalida", video_fecharFonte(1));
}

// The 3100 by 400 sheet in a 31 by 2 grid has 100 by 200 pixel frames, which become 1000 by 2000
// units.
TEST_F(VideoTeste, AnimacaoTemOTamanhoDeUmQuadro) {
    servir("folha.png", lisa(3100, 400, sf::Color::White));
    unsigned t = video_abrirImagem("folha.png", 31, 2);
    unsigned a = video_criarAnimacao(t);
    ASSERT_NE(0u, a);
    EXPECT_EQ(1000, impressao(a)->largura);
    EXPECT_EQ(2000, impressao(a)->altura);
    // New animations go to layer 10000 and are appended to its list.
    EXPECT_EQ(10000, impressao(a)->camada);
    EXPECT_EQ(std::vector<longo>{(longo)a}, listaDaCamada(10000));
    // A grid of 0 frames counts as one frame.
    servir("zero.png", lisa(30, 20, sf::Color::White));
    unsigned z = video_criarAnimacao(video_abrirImagem("zero.png", 0, 0));
    // The 30 by 20 picture with a grid of 0 gives one 30 by 20 frame, so the size is 300 by 200.
    EXPECT_EQ(300, impressao(z)->largura);
    EXPECT_EQ(200, impressao(z)->altura);
    // Texture 0 and an unknown texture both give no animation.
    EXPECT_EQ(0u, video_criarAnimacao(0));
    EXPECT_EQ(0u, video_criarAnimacao(77));
}

TEST_F(VideoTeste, ValoresIniciaisDeUmaImpressao) {
    // `animacao` opens the first texture of the test, which gets id 1; that is the texture value
    // expected below.
    unsigned a = animacao("a.png", lisa(10, 10, sf::Color::White));
    struct {
        unsigned propriedade;
        longo valor;
    } casos[] = {{VIDEO_ANIMACAO_TEXTURA, 1},
                 {VIDEO_ANIMACAO_QUADRO_X, 0},
                 {VIDEO_ANIMACAO_QUADRO_Y, 0},
                 {VIDEO_IMPRESSAO_ENTIDADE, 0},
                 {VIDEO_IMPRESSAO_CAMADA, 10000},
                 {VIDEO_IMPRESSAO_X, 0},
                 {VIDEO_IMPRESSAO_Y, 0},
                 {VIDEO_IMPRESSAO_LARGURA, 100},
                 {VIDEO_IMPRESSAO_ALTURA, 100},
                 {VIDEO_IMPRESSAO_ROTACAO, 0},
                 {VIDEO_IMPRESSAO_COR, 0xFFFFFF},
                 {VIDEO_IMPRESSAO_VERMELHO, 1000},
                 {VIDEO_IMPRESSAO_VERDE, 1000},
                 {VIDEO_IMPRESSAO_AZUL, 1000},
                 {VIDEO_IMPRESSAO_TRANSPARENCIA, 0},
                 {VIDEO_IMPRESSAO_DESTRUIR, 0}};
    // Each default is read through the engine's property registry, not the struct, so the property
    // numbers are checked too.
    for (auto& c : casos)
        EXPECT_EQ(c.valor, engine_propriedade_pegarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                         c.propriedade, a, nullptr))
            << "property " << c.propriedade;
    // These fields have no registry property, so they are read from the struct directly.
    EXPECT_EQ(0u, impressao(a)->sistema);
    EXPECT_EQ(0u, impressao(a)->ligacao);
    EXPECT_EQ(0, impressao(a)->usos);
    EXPECT_EQ(a, impressao(a)->id);
}

// Each case pairs a property with its struct field through a member pointer, so the write can be
// checked both ways. Values outside 0 to 1000 and negatives, such as 2000 and -5, are stored as
// given.
TEST_F(VideoTeste, PropriedadesComunsLidasEEscritasPeloRegistro) {
    unsigned a = animacao("a.png", lisa(10, 10, sf::Color::White));
    struct {
        unsigned propriedade;
        longo _video_impressao::*campo;
        longo valor;
    } casos[] = {
        {VIDEO_IMPRESSAO_X, &_video_impressao::x, -1234},
        {VIDEO_IMPRESSAO_Y, &_video_impressao::y, 5678},
        {VIDEO_IMPRESSAO_LARGURA, &_video_impressao::largura, -300},
        {VIDEO_IMPRESSAO_ALTURA, &_video_impressao::altura, 4000},
        {VIDEO_IMPRESSAO_ROTACAO, &_video_impressao::rotacao, 900},
        {VIDEO_IMPRESSAO_VERMELHO, &_video_impressao::vermelho, 2000},
        {VIDEO_IMPRESSAO_VERDE, &_video_impressao::verde, -5},
        {VIDEO_IMPRESSAO_AZUL, &_video_impressao::azul, 7},
        {VIDEO_IMPRESSAO_TRANSPARENCIA, &_video_impressao::transparencia, 1000},
    };
    for (auto& c : casos) {
        EXPECT_EQ(nullptr, engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                         c.propriedade, a, c.valor));
        EXPECT_EQ(c.valor, impressao(a)->*c.campo) << "property " << c.propriedade;
        EXPECT_EQ(c.valor, engine_propriedade_pegarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                         c.propriedade, a, nullptr));
        // Unknown drawables: setters refuse, getters give 0.
        EXPECT_STREQ("Impressao invalida",
                     engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                   c.propriedade, 99, 1));
        // An unknown drawable reads as 0 rather than failing.
        EXPECT_EQ(0, engine_propriedade_pegarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                   c.propriedade, 99, nullptr));
    }
    // The entity is checked apart from the loop because its field is compared as unsigned.
    EXPECT_EQ(nullptr, engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                     VIDEO_IMPRESSAO_ENTIDADE, a, 7));
    EXPECT_EQ(7u, impressao(a)->entidade);
    EXPECT_STREQ("Impressao invalida",
                 engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                               VIDEO_IMPRESSAO_ENTIDADE, 0, 7));
}

// An operation made as the constant 100 is bound to X.
TEST_F(VideoTeste, PropriedadesSaoImediatas) {
    unsigned a = animacao("a.png", lisa(10, 10, sf::Color::White));
    unsigned cem = engine_criarOperacao(100, ENGINE_CONSTANTE, 0);
    ASSERT_EQ(nullptr, engine_propriedade_mudarRecurso(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                       VIDEO_IMPRESSAO_X, a, cem));
    // Eager: pushed into the drawable during the binding, without a read.
    EXPECT_EQ(100, impressao(a)->x);
}

// Changing the texture clears the `atualizada` flag, which was set to 'S' just before.
TEST_F(VideoTeste, PropriedadesDaAnimacao) {
    unsigned a = animacao("a.png", lisa(10, 10, sf::Color::White));
    servir("b.png", lisa(20, 20, sf::Color::White));
    unsigned b = video_abrirImagem("b.png", 1, 1);
    _video_animacao* dados = (_video_animacao*)impressao(a)->dados;
    dados->atualizada = 'S';
    EXPECT_EQ(nullptr, engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                     VIDEO_ANIMACAO_TEXTURA, a, b));
    EXPECT_EQ(b, dados->textura);
    EXPECT_EQ('N', dados->atualizada);
    // The size stays: the new image is stretched to it.
    EXPECT_EQ(100, impressao(a)->largura);
    EXPECT_EQ(nullptr, engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                     VIDEO_ANIMACAO_QUADRO_X, a, 3));
    // A negative frame index is stored and read back unchanged.
    EXPECT_EQ(nullptr, engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                     VIDEO_ANIMACAO_QUADRO_Y, a, -2));
    EXPECT_EQ(3, engine_propriedade_pegarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                               VIDEO_ANIMACAO_QUADRO_X, a, nullptr));
    EXPECT_EQ(-2, engine_propriedade_pegarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                VIDEO_ANIMACAO_QUADRO_Y, a, nullptr));

    // The texture is checked before the drawable.
    EXPECT_STREQ("Textura invalida",
                 engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                               VIDEO_ANIMACAO_TEXTURA, 99, 55));
    // With a valid texture, the unknown drawable 99 is refused as an animation, not with the
    // drawable message.
    EXPECT_STREQ("Animacao invalida",
                 engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                               VIDEO_ANIMACAO_TEXTURA, 99, b));
    // A drawable of another kind is refused and nothing is written.
    unsigned outra = VIDEO_criarImpressao(VIDEO_ESCRITURA, calloc(1, sizeof(_video_escritura)));
    ASSERT_NE(0u, outra);
    // The loop relies on the animation properties being numbered consecutively from texture to
    // frame Y.
    for (unsigned p = VIDEO_ANIMACAO_TEXTURA; p <= VIDEO_ANIMACAO_QUADRO_Y; p++) {
        EXPECT_STREQ("Animacao invalida", engine_propriedade_mudarValor(
                                              VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, p, outra, b));
        EXPECT_EQ(0, engine_propriedade_pegarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, p, outra,
                                                   nullptr));
    }
    EXPECT_EQ(nullptr, video_destruirImpressao(outra));
}

// Each pair of characters is read as a hexadecimal byte. Only 0-9 and A-F count as digits;
// anything else, and a missing character, counts as 0. The byte is then scaled as byte * 1000 /
// 255 and truncated.
TEST_F(VideoTeste, CorEmTexto) {
    unsigned a = animacao("a.png", lisa(10, 10, sf::Color::White));
    struct {
        const char* texto;
        longo vermelho, verde, azul;
    } casos[] = {
        {"FF8000", 1000, 501, 0}, {"ff8000", 0, 501, 0}, // lower-case digits count as 0
        {"00FF10", 0, 1000, 62},                         // 0x10 = 16 -> 16000 / 255
        {"FFF", 1000, 941, 0},                           // missing digits count as 0
        {"7G", 439, 0, 0},                               // G is not a digit
    };
    for (auto& c : casos) {
        EXPECT_EQ(nullptr, VIDEO_impressao_mudarCor(a, c.texto)) << c.texto;
        EXPECT_EQ(c.vermelho, impressao(a)->vermelho) << c.texto;
        EXPECT_EQ(c.verde, impressao(a)->verde) << c.texto;
        EXPECT_EQ(c.azul, impressao(a)->azul) << c.texto;
    }
    // Fewer than two characters are refused before anything is written: red keeps the 439 from the
    // last case.
    EXPECT_STREQ("Texto usado como cor com menos de 2 caracteres",
                 VIDEO_impressao_mudarCor(a, "F"));
    EXPECT_STREQ("Texto usado como cor com menos de 2 caracteres", VIDEO_impressao_mudarCor(a, ""));
    EXPECT_EQ(439, impressao(a)->vermelho);
    EXPECT_STREQ("Impressao invalida", VIDEO_impressao_mudarCor(99, "FF8000"));
}

// The reverse scale is component * 255 / 1000, truncated, and each byte is printed as two
// upper-case hex digits.
TEST_F(VideoTeste, CorDeVoltaEmTexto) {
    unsigned a = animacao("a.png", lisa(10, 10, sf::Color::White));
    struct {
        longo vermelho, verde, azul;
        const char* texto;
        longo empacotada;
    } casos[] = {
        {1000, 1000, 1000, "FFFFFF", 0xFFFFFF},
        {0, 0, 0, "000000", 0},
        {1000, 501, 0, "FF7F00", 0xFF7F00}, // 501 * 255 / 1000 = 127
        {40, 20, 999, "0A05FE", 0x0A05FE},  // components below 16 get a leading zero
    };
    for (auto& c : casos) {
        impressao(a)->vermelho = c.vermelho;
        impressao(a)->verde = c.verde;
        impressao(a)->azul = c.azul;
        char* texto = VIDEO_impressao_pegarCor(a);
        EXPECT_STREQ(c.texto, texto);
        // The returned text is allocated by the call, and the caller releases it with `free`.
        free(texto);
        EXPECT_EQ(c.empacotada, engine_propriedade_pegarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                              VIDEO_IMPRESSAO_COR, a, nullptr));
    }
    EXPECT_EQ(nullptr, VIDEO_impressao_pegarCor(99));
    // Through the registry the colour travels packed as 0xRRGGBB.
    EXPECT_EQ(nullptr, engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                     VIDEO_IMPRESSAO_COR, a, 0xFF8000));
    EXPECT_EQ(1000, impressao(a)->vermelho);
    EXPECT_EQ(501, impressao(a)->verde);
    EXPECT_EQ(0, impressao(a)->azul);
}

TEST_F(VideoTeste, MudarDeCamadaMoveParaOFimELargaACamadaVazia) {
    unsigned a = animacao("a.png", lisa(10, 10, sf::Color::White));
    // The second animation reuses texture 1 that `animacao` opened.
    unsigned b = video_criarAnimacao(1);
    EXPECT_EQ((std::vector<longo>{(longo)a, (longo)b}), listaDaCamada(10000));
    // Joining the same layer again puts it last.
    EXPECT_EQ(nullptr, engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                     VIDEO_IMPRESSAO_CAMADA, a, 10000));
    EXPECT_EQ((std::vector<longo>{(longo)b, (longo)a}), listaDaCamada(10000));
    // Both drawables leave layer 10000, so it becomes empty and is dropped.
    EXPECT_EQ(nullptr, VIDEO_impressao_mudarCamada(a, 5));
    EXPECT_EQ(nullptr, VIDEO_impressao_mudarCamada(b, 32001));
    EXPECT_EQ(5, impressao(a)->camada);
    EXPECT_EQ(std::vector<longo>{(longo)a}, listaDaCamada(5));
    EXPECT_EQ(std::vector<longo>{(longo)b}, listaDaCamada(32001));
    EXPECT_FALSE(camadaExiste(10000));
    // `camadasUsadas` now names only the two layers still holding drawables.
    EXPECT_EQ((std::vector<longo>{5, 32001}), video.camadasUsadas);
    // Getting a dropped layer creates a fresh, empty one.
    _video_camada* nova = VIDEO_pegarCamada(10000);
    ASSERT_NE(nullptr, nova);
    EXPECT_EQ(10000, nova->numero);
    EXPECT_TRUE(listaDaCamada(10000).empty());
    EXPECT_STREQ("Impressao invalida", VIDEO_impressao_mudarCamada(99, 5));
}

// Negative numbers and numbers above the maximum are refused without moving the drawable or
// creating a layer. This includes the extremes INT_MAX and INT_MIN.
TEST_F(VideoTeste, NumerosDeCamadaForaDoLimiteSaoRecusados) {
    unsigned a = animacao("a.png", lisa(10, 10, sf::Color::White));
    longo casos[] = {-1, -2, -100000, VIDEO_CAMADA_MAXIMA + 1, 1000000000, INT_MAX, INT_MIN};
    for (longo n : casos) {
        EXPECT_STREQ("Camada invalida", VIDEO_impressao_mudarCamada(a, n)) << n;
        EXPECT_EQ(nullptr, VIDEO_pegarCamada(n)) << n;
        EXPECT_EQ(10000, impressao(a)->camada);
        EXPECT_EQ(std::vector<longo>{(longo)a}, listaDaCamada(10000));
    }
    // Only slots up to the highest number in use exist.
    EXPECT_EQ(10001u, engine_vetorPonteiro_pegarTamanho(VIDEO_MODULO, video.camadas));
    // Both ends of the range, the maximum and 0, are accepted.
    EXPECT_EQ(nullptr, VIDEO_impressao_mudarCamada(a, VIDEO_CAMADA_MAXIMA));
    EXPECT_EQ(std::vector<longo>{(longo)a}, listaDaCamada(VIDEO_CAMADA_MAXIMA));
    EXPECT_EQ(nullptr, VIDEO_impressao_mudarCamada(a, 0));
    EXPECT_EQ(std::vector<longo>{(longo)a}, listaDaCamada(0));
}

// Destroying takes the drawable out of its layer and frees its id; ids 0 and 99 are refused.
TEST_F(VideoTeste, DestruirImpressao) {
    unsigned a = animacao("a.png", lisa(10, 10, sf::Color::White));
    unsigned b = video_criarAnimacao(1);
    EXPECT_STREQ("Impressao invalida", video_destruirImpressao(0));
    EXPECT_STREQ("Impressao invalida", video_destruirImpressao(99));
    // In use by a link or particle system: refused, nothing changes.
    impressao(a)->usos = 1;
    EXPECT_STREQ("Proibido destruir impressoes usadas em ligacoes ou particulas",
                 video_destruirImpressao(a));
    EXPECT_NE(nullptr, impressao(a));
    EXPECT_STREQ("Proibido destruir impressoes usadas em ligacoes ou particulas",
                 engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                               VIDEO_IMPRESSAO_DESTRUIR, a, 0));
    EXPECT_EQ((std::vector<longo>{(longo)a, (longo)b}), listaDaCamada(10000));
    impressao(a)->usos = 0;
    EXPECT_EQ(nullptr, video_destruirImpressao(a));
    EXPECT_EQ(nullptr, impressao(a));
    EXPECT_EQ(std::vector<longo>{(longo)b}, listaDaCamada(10000));
    // Property 38 destroys too; the last drawable out drops the layer.
    EXPECT_EQ(nullptr, engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                     VIDEO_IMPRESSAO_DESTRUIR, b, 0));
    EXPECT_EQ(nullptr, impressao(b));
    EXPECT_FALSE(camadaExiste(10000));
    // The id destroyed through the property is refused on a second destroy.
    EXPECT_STREQ("Impressao invalida", video_destruirImpressao(b));
    // The freed id is handed out again.
    EXPECT_EQ(a, video_criarAnimacao(1));
}

TEST_F(VideoTeste, CopiaFicaForaDasCamadasComDadosProprios) {
    // The 40 by 20 sheet with a 2 by 1 grid has 20 by 20 frames, hence the width of 200 below.
    unsigned a = animacao("a.png", lisa(40, 20, sf::Color::White), 2, 1);
    impressao(a)->entidade = 4;
    impressao(a)->x = 11;
    impressao(a)->y = 22;
    impressao(a)->rotacao = 33;
    impressao(a)->vermelho = 44;
    impressao(a)->transparencia = 55;
    impressao(a)->usos = 2;
    engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_ANIMACAO_QUADRO_X, a,
                                  1);
    // The copy takes the original's fields under its own id. Its use count starts at 0, it gets
    // its own animation data pointing at the same texture, and that data has no upload and
    // `atualizada` at 'N'.
    unsigned c = video_copiarImpressao(a);
    ASSERT_NE(0u, c);
    _video_impressao* copia = impressao(c);
    EXPECT_EQ(c, copia->id);
    EXPECT_EQ(4u, copia->entidade);
    EXPECT_EQ(10000, copia->camada);
    EXPECT_EQ(11, copia->x);
    EXPECT_EQ(22, copia->y);
    EXPECT_EQ(200, copia->largura);
    EXPECT_EQ(33, copia->rotacao);
    EXPECT_EQ(44, copia->vermelho);
    EXPECT_EQ(55, copia->transparencia);
    EXPECT_EQ(0, copia->usos);
    EXPECT_EQ(VIDEO_ANIMACAO, copia->tipo);
    EXPECT_NE(impressao(a)->dados, copia->dados);
    auto* dados = (_video_animacao*)copia->dados;
    EXPECT_EQ(1u, dados->textura);
    EXPECT_EQ(1, dados->quadroX);
    EXPECT_EQ(nullptr, dados->texturaGrafica);
    EXPECT_EQ('N', dados->atualizada);
    // The copy is not added to any layer list; only the original is drawn from layer 10000.
    EXPECT_EQ(std::vector<longo>{(longo)a}, listaDaCamada(10000));
    // Moving a copy between layers only changes its number.
    EXPECT_EQ(nullptr, VIDEO_impressao_mudarCamada(c, 20));
    EXPECT_FALSE(camadaExiste(20));
    // Destroying the copy leaves the original's layer untouched.
    EXPECT_EQ(nullptr, video_destruirImpressao(c));
    EXPECT_EQ(std::vector<longo>{(longo)a}, listaDaCamada(10000));
    EXPECT_EQ(0u, video_copiarImpressao(99));
}

TEST_F(VideoTeste, DestruirTexturaDeixaAAnimacaoSemDesenho) {
    abrirJanela();
    unsigned a = animacao("a.png", lisa(10, 10, sf::Color::White));
    _video_impressao* i = impressao(a);
    // Drawing works while the texture exists; the destroy below removes texture 1.
    EXPECT_EQ(nullptr, VIDEO_desenharAnimacao(i, (_video_animacao*)i->dados, 0, 0, 0, 0, 0));
    EXPECT_EQ(nullptr, video_destruirTextura(1));
    EXPECT_STREQ("Textura n\xe3"
                 "o encontrada",
                 VIDEO_desenharAnimacao(i, (_video_animacao*)i->dados, 0, 0, 0, 0, 0));
    // A new texture that takes the id is uploaded afresh, not the old upload shown.
    servir("b.png", lisa(10, 10, sf::Color::Green));
    // The next open reuses id 1.
    EXPECT_EQ(1u, video_abrirImagem("b.png", 1, 1));
    EXPECT_EQ('N', ((_video_animacao*)i->dados)->atualizada);
}

TEST_F(VideoTeste, ConfiguracoesMovemImpressoesComORelogioDoVideo) {
    unsigned a = animacao("a.png", lisa(10, 10, sf::Color::White));
    // The configuration is a timeline. Over the first 1000 ms X moves to 1000, and the colour is
    // set at the end of that step. After another 500 ms the drawable is destroyed. A refused step,
    // such as the one-character colour, does not spoil the others.
    unsigned c = video_configurarImpressao();
    ASSERT_NE(0u, c);
    EXPECT_EQ(nullptr, video_configuracao_impressao_passarTempo(c, 1000));
    EXPECT_EQ(nullptr, video_configuracao_impressao_mudarX(c, 1000));
    EXPECT_EQ(nullptr, video_configuracao_impressao_mudarCor(c, "FF8000"));
    EXPECT_STREQ("Texto usado como cor com menos de 2 caracteres",
                 video_configuracao_impressao_mudarCor(c, "F"));
    EXPECT_EQ(nullptr, video_configuracao_impressao_passarTempo(c, 500));
    EXPECT_EQ(nullptr, video_configuracao_impressao_destruirImpressao(c));
    // Applying to an unknown drawable gives 0.
    EXPECT_EQ(0u, video_aplicarConfiguracaoImpressao(c, 99));
    unsigned aplicada = video_aplicarConfiguracaoImpressao(c, a);
    ASSERT_NE(0u, aplicada);
    video_atualizar(500);
    // Halfway through the first step X is near 500. Red is already 1000 here because of the
    // default, so only green shows the colour change later.
    EXPECT_NEAR(500, impressao(a)->x, 1);
    EXPECT_EQ(1000, impressao(a)->vermelho);
    video_atualizar(500);
    EXPECT_EQ(1000, impressao(a)->x);
    EXPECT_EQ(501, impressao(a)->verde);
    // At 1999 ms the destroy step, due at 1500 ms after the first 1000, has not yet fired; the
    // last millisecond fires it.
    video_atualizar(499);
    EXPECT_NE(nullptr, impressao(a));
    video_atualizar(1);
    EXPECT_EQ(nullptr, impressao(a));
    // The application went with its drawable.
    EXPECT_STREQ("Configuracao aplicada invalida", video_cancelarConfiguracaoImpressao(aplicada));
}

// The configurations applied to a drawable end with it, however it goes, and none of them
// reaches the drawable that takes its id next.
TEST_F(VideoTeste, DestruirImpressaoCancelaSuasConfiguracoes) {
    // `mover` carries X to 1000 over 100 ms.
    unsigned mover = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(mover, 100);
    video_configuracao_impressao_mudarX(mover, 1000);
    // Destroys whatever it is applied to every 50 ms, for ever.
    unsigned apagar = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(apagar, 50);
    video_configuracao_impressao_destruirImpressao(apagar);
    video_configuracao_impressao_criarPonto(apagar, 0, -1);
    // Cancelled by hand, an application is no longer the drawable's to cancel; a later one
    // that took its id (on another drawable) survives the first drawable's end.
    unsigned a = animacao("a.png", lisa(10, 10, sf::Color::White));
    unsigned b = animacao("b.png", lisa(10, 10, sf::Color::White));
    // Cancelling the first application frees its id, which the application to `b` then takes.
    unsigned aplicada = video_aplicarConfiguracaoImpressao(mover, a);
    EXPECT_EQ(nullptr, video_cancelarConfiguracaoImpressao(aplicada));
    ASSERT_EQ(aplicada, video_aplicarConfiguracaoImpressao(mover, b));
    // Destroying `a` must not end the application that now belongs to `b`.
    EXPECT_EQ(nullptr, video_destruirImpressao(a));
    EXPECT_EQ(b,
              engine_configAplicada_pegarPosicao(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, aplicada));
    video_atualizar(100);
    EXPECT_EQ(1000, impressao(b)->x);

    // The drawable ends once by an explicit destroy and once by `apagar` firing. Either way, every
    // application on it must end with it.
    for (bool pelaConfiguracao : {false, true}) {
        SCOPED_TRACE(pelaConfiguracao ? "by its configuration" : "by hand");
        unsigned velha = animacao("a.png", lisa(10, 10, sf::Color::White));
        unsigned movendo = video_aplicarConfiguracaoImpressao(mover, velha);
        unsigned apagando =
            pelaConfiguracao ? video_aplicarConfiguracaoImpressao(apagar, velha) : 0;
        ASSERT_NE(0u, movendo);
        // 20 ms plus the 30 ms below reach the 50 ms at which `apagar` destroys the drawable.
        video_atualizar(20);
        if (pelaConfiguracao) {
            video_atualizar(30);
        } else {
            ASSERT_EQ(nullptr, video_destruirImpressao(velha));
        }
        ASSERT_EQ(nullptr, impressao(velha));
        // A position of 0 means the application no longer exists.
        EXPECT_EQ(
            0u, engine_configAplicada_pegarPosicao(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, movendo));
        if (apagando) {
            EXPECT_EQ(0u, engine_configAplicada_pegarPosicao(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                             apagando));
        }
        // The next drawable takes the freed id.
        unsigned nova = animacao("b.png", lisa(10, 10, sf::Color::White));
        ASSERT_EQ(velha, nova);
        // 200 ms is longer than `mover`'s 100 ms, so any application left over on the id would
        // have moved the new drawable.
        video_atualizar(200);
        ASSERT_NE(nullptr, impressao(nova));
        EXPECT_EQ(0, impressao(nova)->x);
        // Destroying it frees the id again, so the next pass's `velha` gets the same one.
        EXPECT_EQ(nullptr, video_destruirImpressao(nova));
    }
}

// Time reaches 300 ms, while the negative and zero updates add nothing. A configuration applied
// now starts its 100 ms from 300.
TEST_F(VideoTeste, ConfiguracaoAplicadaComecaNoRelogioDoVideo) {
    unsigned a = animacao("a.png", lisa(10, 10, sf::Color::White));
    video_atualizar(300);
    video_atualizar(-50); // no time passes
    video_atualizar(0);
    unsigned c = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(c, 100);
    video_configuracao_impressao_mudarTransparencia(c, 1000);
    video_aplicarConfiguracaoImpressao(c, a);
    EXPECT_EQ(300u, video.relogio);
    // After 99 ms the fade is not complete; the last millisecond completes it exactly.
    video_atualizar(99);
    EXPECT_LT(impressao(a)->transparencia, 1000);
    video_atualizar(1);
    EXPECT_EQ(1000, impressao(a)->transparencia);
}

// `a` goes to layer 5 while the second animation keeps layer 10000 in use, so a frame draws two
// layers, lowest number first.
TEST_F(VideoTeste, LinhasDoLogDeUmQuadro) {
    abrirJanela();
    unsigned a = animacao("a.png", lisa(10, 10, sf::Color::White));
    video_criarAnimacao(1);
    VIDEO_impressao_mudarCamada(a, 5);
    video.log = 'S';
    testing::internal::CaptureStderr();
    video_atualizar(16);
    // The zero-time update adds no lines, so only the first frame's lines appear.
    video_atualizar(0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "VIDEO - Iniciando impressão com tempo atual; Valor: 16\n"
              "VIDEO - Imprimindo camada; Valor: 5\n"
              "VIDEO - Camada impressa; Valor: 5\n"
              "VIDEO - Imprimindo camada; Valor: 10000\n"
              "VIDEO - Camada impressa; Valor: 10000\n"
              "VIDEO - Terminando impressão de; Valor: 2\n"
              "VIDEO - ... camadas.\n");
}

TEST_F(VideoTeste, FonteCompartilhadaContadaELidaSobDemanda) {
    // The font is read from the system's DejaVu file, and the test is skipped when that file is
    // absent.
    std::string ttf = lerArquivo("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (ttf.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    arquivos()["fonte.ttf"] = ttf;
    unsigned f = video_abrirFonte("fonte.ttf");
    ASSERT_NE(0u, f);
    // Like textures, fonts opened twice share one id. They close on the second close and are
    // refused on the third.
    EXPECT_EQ(f, video_abrirFonte("fonte.ttf"));
    // Glyphs are read from the stream after the open, so it must still be there.
    EXPECT_GT(VIDEO_pegarFonte(f)->fonte->getGlyph('A', 30, false).bounds.width, 0);
    EXPECT_EQ(nullptr, video_fecharFonte(f));
    EXPECT_NE(nullptr, VIDEO_pegarFonte(f));
    EXPECT_EQ(nullptr, video_fecharFonte(f));
    EXPECT_EQ(nullptr, VIDEO_pegarFonte(f));
    EXPECT_STREQ("Fonte invalida", video_fecharFonte(f));
    video.log = 'S';
    arquivos()["estragada.ttf"] = "nada";
    // A missing font file and bytes that are not a font both give 0 and log the same line.
    for (const char* nome : {"ausente.ttf", "estragada.ttf"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(0u, video_abrirFonte(nome));
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find(
                                         "VIDEO - Caminho para fonte inválido.\n"))
            << nome;
    }
}

TEST_F(VideoTeste, IdentificadoresInvalidosSaoRecusados) {
    unsigned a = animacao("a.png", lisa(10, 10, sf::Color::White));
    // `morta` is created and destroyed at once, leaving an id that was valid and no longer is.
    unsigned morta = video_criarAnimacao(1);
    ASSERT_EQ(nullptr, video_destruirImpressao(morta));
    // Cameras and references are created in pairs, and one of each is destroyed, for the same
    // purpose as `morta`.
    unsigned camera = video_criarCamera(), cameraMorta = video_criarCamera();
    unsigned referencia = video_criarReferencia(2), referenciaMorta = video_criarReferencia(2);
    ASSERT_EQ(nullptr, video_destruirCamera(cameraMorta));
    ASSERT_EQ(nullptr, video_destruirReferencia(referenciaMorta));
    const char* impressao = "Impressao invalida";
    // Each call is tried with 0, a freed id and one never handed out.
    for (unsigned id : {0u, morta, 999u}) {
        SCOPED_TRACE(id);
        EXPECT_STREQ(impressao, video_destruirImpressao(id));
        EXPECT_EQ(0u, video_copiarImpressao(id));
        EXPECT_STREQ(impressao, VIDEO_impressao_mudarCamada(id, 5));
        EXPECT_STREQ(impressao, VIDEO_impressao_mudarCor(id, "FFFFFF"));
        EXPECT_EQ(nullptr, VIDEO_impressao_pegarCor(id));
        EXPECT_STREQ(impressao, VIDEO_desenharImpressao(id, 0, 0, 0, 0, 0, 16));
        // A fresh configuration is made on each pass, so only the drawable id can cause the 0.
        EXPECT_EQ(0u, video_aplicarConfiguracaoImpressao(video_configurarImpressao(), id));
        EXPECT_STREQ("Fonte invalida", video_fecharFonte(id));
    }
    servir("b.png", lisa(10, 10, sf::Color::White));
    unsigned texturaMorta = video_abrirImagem("b.png", 1, 1);
    ASSERT_EQ(nullptr, video_destruirTextura(texturaMorta));
    // Texture ids get the same three kinds of bad value, including through the animation's texture
    // property on a live drawable.
    for (unsigned id : {0u, texturaMorta, 999u}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(0u, video_criarAnimacao(id));
        EXPECT_STREQ("Textura invalida", video_destruirTextura(id));
        EXPECT_STREQ("Textura invalida",
                     engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                   VIDEO_ANIMACAO_TEXTURA, a, id));
    }
    for (unsigned id : {0u, cameraMorta, 999u}) {
        SCOPED_TRACE(id);
        EXPECT_STREQ("Camera invalida", video_camera_mudarX(id, 1));
        EXPECT_STREQ("Camera invalida", video_camera_mudarZoom(id, 1));
        EXPECT_EQ(0u, video_camera_adicionarReferencia(id, referencia));
        // Destroying a bad camera fails; only a non-null message is required, not its text.
        EXPECT_NE(nullptr, video_destruirCamera(id));
    }
    for (unsigned id : {0u, referenciaMorta, 999u}) {
        SCOPED_TRACE(id);
        EXPECT_STREQ("Referencia invalida", video_referencia_mudarMargemEsq(id, 1));
        EXPECT_STREQ("Referencia invalida", video_referencia_mudarMargemBai(id, 1));
        // A live camera refuses a dead or unknown reference.
        EXPECT_EQ(0u, video_camera_adicionarReferencia(camera, id));
        EXPECT_NE(nullptr, video_destruirReferencia(id));
    }
    // The living ones are untouched.
    EXPECT_NE(nullptr, VIDEO_pegarImpressao(a));
    EXPECT_NE(nullptr, VIDEO_pegarCamera(camera));
    EXPECT_NE(nullptr, VIDEO_pegarReferencia(referencia));
}
