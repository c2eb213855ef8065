// What later opaque pictures hide and what a picture's transparent parts leave alone: a frame
// draws less, and gives the very pixels of drawing everything whole.
#include <chrono>
#include <thread>

#include "video/video_teste.h"

using namespace teste_video;

namespace {

// A picture whose every pixel differs from its neighbours, so that any texel taken for
// another shows.
sf::Image xadrez(unsigned largura, unsigned altura, sf::Uint8 base) {
    sf::Image imagem;
    imagem.create(largura, altura);
    for (unsigned y = 0; y < altura; y++)
        for (unsigned x = 0; x < largura; x++)
            imagem.setPixel(x, y, sf::Color((sf::Uint8)(x * 7 + base), (sf::Uint8)(y * 11),
                                            (sf::Uint8)((x ^ y) * 5 + base)));
    return imagem;
}

// Whether pixel (x, y) of the window is inside one of the rectangles the drawable is drawn in.
bool desenhadoEm(unsigned id, int x, int y) {
    unsigned n;
    const sf::IntRect* r = VIDEO_recortesDe(id, &n);
    for (unsigned i = 0; i < n; i++)
        if (r[i].contains(x, y)) return true;
    return false;
}

} // namespace

TEST(VideoCobertura, QuadradosDeUmaImagem) {
    // 40 x 20: three columns of squares (16, 16 and 8 wide) and two rows (16 and 4 high).
    sf::Image imagem = lisa(40, 20, sf::Color::Red);
    for (unsigned y = 0; y < 20; y++)
        for (unsigned x = 32; x < 40; x++) imagem.setPixel(x, y, sf::Color::Transparent);
    imagem.setPixel(20, 3, sf::Color(0, 0, 0, 254)); // one pixel lets a little through
    imagem.setPixel(5, 19, sf::Color(9, 9, 9, 0));   // one lets everything through
    imagem.setPixel(39, 18, sf::Color(9, 9, 9, 1));  // one keeps a little
    unsigned char* celulas = nullptr;
    EXPECT_EQ('N', VIDEO_medirOpacidade(&imagem, &celulas));
    ASSERT_NE(nullptr, celulas);
    const unsigned char esperado[6] = {VIDEO_OPACA, VIDEO_MISTA, VIDEO_TRANSPARENTE,
                                       VIDEO_MISTA, VIDEO_OPACA, VIDEO_MISTA};
    for (int i = 0; i < 6; i++) EXPECT_EQ(esperado[i], celulas[i]) << i;
    free(celulas);
    sf::Image opaca = lisa(17, 1, sf::Color::Blue);
    EXPECT_EQ('S', VIDEO_medirOpacidade(&opaca, &celulas));
    EXPECT_EQ(VIDEO_OPACA, celulas[0]);
    EXPECT_EQ(VIDEO_OPACA, celulas[1]);
    free(celulas);
}

// A background under a rock with a hole, a half-transparent band and a small picture hidden
// under the rock: the background is drawn only where the hole and the band let it show, the
// rock not over its hole, the hidden picture not at all; the frame is the one drawing all of
// them whole gives, in windows that scale the screen up or down, mirrored or not.
TEST_F(VideoTeste, SoOndeAparecemComOsMesmosPixels) {
    struct Caso {
        longo largura, altura;
        bool espelhada;
    } casos[] = {{640, 360, true}, {1920, 1080, false}};
    // A quarter of the screen's size, stretched over it: the hole is (300, 200)-(700, 500) on
    // the screen, the band from y 600 to 648.
    sf::Image rocha = xadrez(320, 180, 90);
    for (unsigned y = 50; y < 125; y++)
        for (unsigned x = 75; x < 175; x++) rocha.setPixel(x, y, sf::Color::Transparent);
    for (unsigned y = 150; y < 162; y++)
        for (unsigned x = 0; x < 320; x++) rocha.setPixel(x, y, sf::Color(200, 0, 0, 128));
    servir("rocha.png", rocha);
    servir("fundo.png", xadrez(320, 180, 3));
    servir("escondida.png", xadrez(50, 50, 40));
    servir("meia.png", xadrez(100, 100, 70));
    std::map<std::string, std::string> imagens = arquivos();
    auto animacao = [](const char* nome) { return video_criarAnimacao(video_abrirImagem(nome, 1, 1)); };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.largura);
        engine_iniciar(true);
        registrarFisica();
        ASSERT_EQ(nullptr, video_iniciar('N', 'N', 'N', &janela));
        video.carregar = carregar;
        arquivos() = imagens;
        abrirJanela(caso.largura, caso.altura);
        unsigned fundo = animacao("fundo.png"), escondida = animacao("escondida.png");
        unsigned meia = animacao("meia.png"), frente = animacao("rocha.png");
        ASSERT_NE(0u, fundo * escondida * meia * frente);
        for (unsigned id : {fundo, frente}) impressao(id)->largura = 12800, impressao(id)->altura = 7200;
        VIDEO_impressao_mudarCamada(fundo, 5);
        VIDEO_impressao_mudarCamada(escondida, 7);
        VIDEO_impressao_mudarCamada(meia, 7);
        VIDEO_impressao_mudarCamada(frente, 10);
        impressao(escondida)->x = 1000, impressao(escondida)->y = 1000;
        impressao(meia)->x = 6500, impressao(meia)->y = 4500; // across the hole's right edge
        if (caso.espelhada) {
            impressao(frente)->largura = -impressao(frente)->largura;
            impressao(fundo)->altura = -impressao(fundo)->altura;
        }
        // Both buffers of the window hold something else first: what the frame leaves
        // uncleared or undrawn would show.
        unsigned sujeira = animacao("meia.png");
        VIDEO_impressao_mudarCamada(sujeira, 20);
        impressao(sujeira)->largura = 12800, impressao(sujeira)->altura = 7200;
        video_atualizar(16);
        video_atualizar(16);
        ASSERT_EQ(nullptr, video_destruirImpressao(sujeira));
        video_atualizar(16);
        sf::Image parcial = quadro();

        // Where each is drawn, as the next frame works it out.
        VIDEO_cobrir();
        EXPECT_TRUE(VIDEO_encoberta(escondida));
        float escala = (float)caso.largura / 1280;
        auto em = [&](unsigned id, int x, int y) {
            return desenhadoEm(id, (int)(x * escala), (int)(y * escala));
        };
        unsigned n;
        ASSERT_NE(nullptr, VIDEO_recortesDe(fundo, &n));
        EXPECT_LT(n, 12u);
        int furo = caso.espelhada ? 1280 - 500 : 500;
        EXPECT_TRUE(em(fundo, furo, 350)); // the hole
        EXPECT_TRUE(em(fundo, 640, 625));  // the band
        EXPECT_FALSE(em(fundo, 100, 100)); // under the rock
        EXPECT_FALSE(em(fundo, 1200, 400));
        ASSERT_NE(nullptr, VIDEO_recortesDe(frente, &n));
        EXPECT_FALSE(em(frente, furo, 350));
        EXPECT_TRUE(em(frente, 100, 100));
        EXPECT_TRUE(em(frente, 640, 625));
        VIDEO_descobrir();

        // The same frame with nothing known of the pictures: each is drawn whole.
        for (unsigned id : {fundo, escondida, meia, frente}) {
            _video_textura* t = VIDEO_pegarTextura(((_video_animacao*)impressao(id)->dados)->textura);
            free(t->celulas);
            t->celulas = nullptr;
            t->opaca = 'N';
        }
        video_atualizar(16);
        VIDEO_cobrir();
        EXPECT_EQ(nullptr, VIDEO_recortesDe(fundo, &n));
        EXPECT_FALSE(VIDEO_encoberta(escondida));
        VIDEO_descobrir();
        sf::Image inteira = quadro();
        ASSERT_EQ(inteira.getSize(), parcial.getSize());
        EXPECT_EQ(0, memcmp(inteira.getPixelsPtr(), parcial.getPixelsPtr(),
                            4 * (size_t)inteira.getSize().x * inteira.getSize().y));
        guardar(parcial, "cobertura-" + std::to_string(caso.largura));
    }
}

// An invisible picture is not decoded while it stays so; one that a configuration is about to
// fade in is, on the other thread, before the frame it first shows in.
TEST_F(VideoTeste, InvisivelSoDecodificadaSeVaiAparecer) {
    abrirJanela();
    unsigned parada = animacao("parada.png", lisa(64, 64, sf::Color::Red));
    unsigned vindo = animacao("vindo.png", lisa(64, 64, sf::Color::Green));
    ASSERT_NE(0u, parada * vindo);
    impressao(parada)->transparencia = 1000;
    impressao(vindo)->transparencia = 1000;
    impressao(vindo)->x = 1000;
    unsigned c = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(c, 500);
    video_configuracao_impressao_passarTempo(c, 100);
    video_configuracao_impressao_mudarTransparencia(c, 0);
    ASSERT_NE(0u, video_aplicarConfiguracaoImpressao(c, vindo));
    auto textura = [&](unsigned i) {
        return VIDEO_pegarTextura(((_video_animacao*)impressao(i)->dados)->textura);
    };
    video_atualizar(16);
    video_atualizar(16);
    EXPECT_EQ(nullptr, textura(parada)->decodificacao);
    EXPECT_EQ(nullptr, textura(parada)->imagem);
    EXPECT_TRUE(textura(vindo)->decodificacao || textura(vindo)->imagem);
    for (int i = 0; i < 500 && VIDEO_decodificacoesPendentes(); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (int q = 0; q < 40; q++) video_atualizar(16);
    EXPECT_TRUE(pixel(quadro(), 110, 10, sf::Color::Green));
    EXPECT_TRUE(pixel(quadro(), 10, 10, PRETO));
}
