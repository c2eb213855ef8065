// The internal screen keeps its proportions in a window of any shape: the real window under
// the virtual display is resized and its frames read back, the bars black.
#include "video_teste.h"

#include <functional>
#include <thread>

namespace {

using namespace teste_video;

// The window knows its size from the resize events, which the X server sends late: a late
// one from an earlier resize is taken in before the size is trusted.
void redimensionar(sf::RenderWindow& janela, unsigned largura, unsigned altura) {
    for (int i = 0; i < 20; i++) {
        janela.setSize(sf::Vector2u(largura, altura));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sf::Event e;
        while (janela.pollEvent(e)) {
        }
        if (janela.getSize() == sf::Vector2u(largura, altura)) break;
    }
    ASSERT_EQ(janela.getSize(), sf::Vector2u(largura, altura));
}

TEST_F(VideoTeste, BarrasPretasEmJanelaDeOutroFormato) {
    abrirJanela();
    // A free drawable over the whole internal screen, white; and one through a camera.
    unsigned tela = animacao("branco.png", lisa(16, 9, sf::Color::White));
    impressao(tela)->largura = 12800, impressao(tela)->altura = 7200;
    const struct {
        unsigned largura, altura;
        int x, y, w, h; // the picture's rectangle in the window
    } casos[] = {
        {800, 800, 0, 175, 800, 450},   // letterbox
        {1200, 400, 244, 0, 711, 400},  // pillarbox
        {640, 360, 0, 0, 640, 360},     // 16:9: no bars
        {641, 480, 0, 59, 641, 361},    // odd sizes round to whole pixels
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.largura) + "x" + std::to_string(c.altura));
        redimensionar(janela, c.largura, c.altura);
        longo x, y, w, h;
        video_pegarQuadro(&x, &y, &w, &h);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        video_atualizar(16);
        sf::Image q = quadro();
        guardar(q, "quadro-" + std::to_string(c.largura) + "x" + std::to_string(c.altura));
        ASSERT_EQ(q.getSize(), sf::Vector2u(c.largura, c.altura));
        // Inside the picture white, one pixel out black, on every side.
        const sf::Color BRANCO = sf::Color::White;
        int cx = c.x + c.w / 2, cy = c.y + c.h / 2;
        EXPECT_TRUE(pixel(q, c.x, cy, BRANCO));
        EXPECT_TRUE(pixel(q, c.x + c.w - 1, cy, BRANCO));
        EXPECT_TRUE(pixel(q, cx, c.y, BRANCO));
        EXPECT_TRUE(pixel(q, cx, c.y + c.h - 1, BRANCO));
        if (c.x > 0) {
            EXPECT_TRUE(pixel(q, c.x - 1, cy, PRETO));
            EXPECT_TRUE(pixel(q, c.x + c.w, cy, PRETO));
            EXPECT_TRUE(pixel(q, 0, 0, PRETO));
        }
        if (c.y > 0) {
            EXPECT_TRUE(pixel(q, cx, c.y - 1, PRETO));
            EXPECT_TRUE(pixel(q, cx, c.y + c.h, PRETO));
            EXPECT_TRUE(pixel(q, c.largura - 1, c.altura - 1, PRETO));
        }
    }
}

// Camera views take their share of the picture, not of the window: a drawable of an entity at
// the world's origin lands at the picture's corner.
TEST_F(VideoTeste, VistaDaCameraDentroDoQuadro) {
    abrirJanela();
    unsigned camera = video_criarCamera();
    ASSERT_NE(camera, 0u);
    unsigned a = animacao("a.png", lisa(10, 10, sf::Color::Red));
    impressao(a)->entidade = 2;
    moverCorpo(2, 0, 0);
    redimensionar(janela, 800, 800);
    video_atualizar(16);
    sf::Image q = quadro();
    // 10 x 10 internal pixels at 800 / 1280: about 6 x 6 window pixels from (0, 175).
    EXPECT_TRUE(pixel(q, 2, 177, sf::Color::Red));
    EXPECT_TRUE(pixel(q, 2, 172, PRETO));
    EXPECT_TRUE(pixel(q, 12, 177, PRETO));
}

} // namespace
