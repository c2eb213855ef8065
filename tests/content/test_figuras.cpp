// The view of the physics figures (ZEMBRASCA_FIGURAS): each figure's outline drawn over the
// scene where the figure is, in the colour of its kind, and nothing else about the game changed.
#include "content/jogo_teste.h"

#include <cmath>

#include "content/nivel.h"

namespace {

using namespace jogo;

const sf::Color FIXO(0, 255, 160), DINAMICO(255, 220, 0), CANCELADO(255, 60, 255);

long contar(const sf::Image& img, sf::Color cor) {
    long n = 0;
    for (unsigned y = 0; y < img.getSize().y; y++)
        for (unsigned x = 0; x < img.getSize().x; x++) n += img.getPixel(x, y) == cor;
    return n;
}

struct Rodada {
    Partida partida;
    sf::Image noAr, noBotao;
};

// Room 1: falling to the floor at the start (the outlines come over the logo), standing on the
// button at 7500.
Rodada jogarNaSala1(const std::string& ambiente) {
    jogo::PastaTemporaria pasta;
    std::string roteiro =
        "300 foto " + (pasta / "300.png") +
        "\n300 estado\n"
        "5100 aperta Right\n5200 aperta Space\n5300 solta Space\n5575 solta Right\n"
        "7500 foto " +
        (pasta / "7500.png") + "\n7500 estado\n7500 fim\n";
    Rodada r;
    r.partida = jogo::jogar(roteiro, "1280x720", ambiente);
    EXPECT_TRUE(r.noAr.loadFromFile(pasta / "300.png"));
    EXPECT_TRUE(r.noBotao.loadFromFile(pasta / "7500.png"));
    return r;
}

TEST(VistaDasFiguras, ContornosOndeEstaoAsFigurasSemMudarOJogo) {
    Rodada sem = jogarNaSala1(""), com = jogarNaSala1("ZEMBRASCA_FIGURAS=1");
    ASSERT_EQ(sem.partida.status, 0) << sem.partida.erro;
    ASSERT_EQ(com.partida.status, 0) << com.partida.erro;
    ASSERT_EQ(com.partida.estados.size(), 2u);
    // The same game, state line for state line.
    EXPECT_EQ(sem.partida.saida, com.partida.saida);

    // Off: not one pixel of the outlines' colours.
    for (const sf::Image* img : {&sem.noAr, &sem.noBotao})
        for (sf::Color cor : {FIXO, DINAMICO, CANCELADO}) EXPECT_EQ(contar(*img, cor), 0);

    // On: the character in the air is a dynamic body; standing on the button, its figures and
    // the button's sensor are in a cancelled collision.
    EXPECT_GT(contar(com.noAr, DINAMICO), 60);
    EXPECT_EQ(contar(com.noBotao, DINAMICO), 0);
    EXPECT_GT(contar(com.noBotao, CANCELADO), 60);
    EXPECT_GT(contar(com.noBotao, FIXO), 2000);

    // Where the figures are: the view is centred on the character's body, one pixel for ten
    // units. The top of room 1's first floor, from the wall to the button, is a green line, and
    // so is the wall's right side above it.
    const Estado& e = com.partida.estados[1];
    auto telaX = [&](long x) { return (int)std::lround(x / 10.0 - e.n("x") / 10.0 + 640); };
    auto telaY = [&](long y) { return (int)std::lround(y / 10.0 - e.n("y") / 10.0 + 360); };
    const _nivel_figura& chao = SALA1_CHAO[0];
    const _nivel_figura& parede = SALA1_PAREDES[0];
    long topo = SALA1_ORIGEM.y + chao.y, lado = SALA1_ORIGEM.x + parede.x + parede.largura;
    int linha = 0, coluna = 0, vistasLinha = 0, vistasColuna = 0;
    for (int x = telaX(lado) + 4; x < telaX(SALA1_ORIGEM.x + SALA1_BOTAO.x) - 4; x++, linha++) {
        bool achou = false;
        for (int dy = -1; dy <= 1; dy++)
            achou = achou || pixel(com.noBotao, x, telaY(topo) + dy) == FIXO;
        vistasLinha += achou;
    }
    for (int y = telaY(topo) - 300; y < telaY(topo) - 4; y++, coluna++) {
        bool achou = false;
        for (int dx = -1; dx <= 1; dx++)
            achou = achou || pixel(com.noBotao, telaX(lado) + dx, y) == FIXO;
        vistasColuna += achou;
    }
    EXPECT_GT(linha, 20);
    EXPECT_EQ(vistasLinha, linha);
    EXPECT_EQ(vistasColuna, coluna);
    // Only the outlines: the rest of the picture is the game's.
    long diferentes = 0, total = 0;
    for (unsigned y = 0; y < 720; y += 3)
        for (unsigned x = 0; x < 1280; x += 3, total++)
            diferentes += com.noBotao.getPixel(x, y) != sem.noBotao.getPixel(x, y);
    EXPECT_LT(diferentes, total / 20);
}

} // namespace
