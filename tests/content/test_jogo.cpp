// The game played by scripts through the real binary: walking, turning and jumping, every
// puzzle on the way to both endings, both deaths and the restart.
#include "content/jogo_teste.h"

#include <cmath>

namespace {

using namespace jogo;

// Standing on a floor of room 1 or 2, and the character's height above its feet.
const long CHAO_SALA1 = 12516, CHAO_TUNEL = 9656;
const long PES = 1234;

// The whole window against a full-screen overlay of the archive, halved like the window: the
// mean difference per channel.
double diferencaDoQuadro(const sf::Image& foto, const char* recurso) {
    sf::Image original;
    EXPECT_TRUE(original.loadFromFile(std::string(RECURSOS_PASTA) + "/" + recurso)) << recurso;
    sf::Vector2u t = foto.getSize();
    double soma = 0;
    long n = 0;
    for (unsigned y = 2; y + 2 < t.y; y += 4)
        for (unsigned x = 2; x + 2 < t.x; x += 4) {
            sf::Color a = foto.getPixel(x, y);
            sf::Color b = pixel(original, (int)(x * original.getSize().x / t.x),
                                (int)(y * original.getSize().y / t.y));
            soma += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            n += 3;
        }
    return n ? soma / n : 1e9;
}

// Mean red minus mean green over the window.
double vermelhidao(const sf::Image& imagem) {
    double soma = 0;
    long n = 0;
    for (unsigned y = 0; y < imagem.getSize().y; y += 2)
        for (unsigned x = 0; x < imagem.getSize().x; x += 2, n++)
            soma += imagem.getPixel(x, y).r - imagem.getPixel(x, y).g;
    return n ? soma / n : 0;
}

sf::Image foto(const PastaTemporaria& pasta, long t) {
    sf::Image imagem;
    EXPECT_TRUE(imagem.loadFromFile(pasta / (std::to_string(t) + ".png"))) << t;
    return imagem;
}

// Where a lever's handle tips over: the mean x of its red knob minus the x of its pivot, in
// window pixels (negative: tilted left). The camera centres the character's body position in
// a 1280 x 720 view drawn at half size.
double inclinacaoDaAlavanca(const sf::Image& imagem, const Estado& e, double pivoX, double pivoY) {
    double cx = (pivoX - e.n("x") / 10.0 + 640) / 2, cy = (pivoY - e.n("y") / 10.0 + 360) / 2;
    double soma = 0;
    int n = 0;
    for (int y = (int)cy - 30; y <= (int)cy; y++)
        for (int x = (int)cx - 25; x <= (int)cx + 25; x++) {
            sf::Color c = pixel(imagem, x, y);
            if (c.r > 140 && c.r > 2 * c.g && c.r > 2 * c.b) soma += x, n++;
        }
    EXPECT_GT(n, 3) << "no knob near " << pivoX << "," << pivoY;
    return n ? soma / n - cx : 0;
}

// Back at the start of room 1 after a restart, with no keys, chests closed, full strength.
void recomecado(const Estado& e) {
    EXPECT_EQ(e.n("x"), 12180) << e.linha;
    EXPECT_EQ(e.n("y"), CHAO_SALA1) << e.linha;
    EXPECT_EQ(e.n("direcao"), 1) << e.linha;
    for (const char* zero : {"chaves", "portas", "baus"}) EXPECT_EQ(e.n(zero), 0) << e.linha;
    EXPECT_EQ(e.n("forca"), 100) << e.linha;
    EXPECT_EQ(e.s("morreu"), "N") << e.linha;
    EXPECT_EQ(e.s("ending"), "N") << e.linha;
}

// Every field of two state lines but the time.
void mesmoEstado(const Estado& a, const Estado& b) {
    for (auto& [campo, valor] : a.campos) {
        if (campo != "t") {
            EXPECT_EQ(valor, b.s(campo)) << campo << " at t=" << b.s("t");
        }
    }
}

TEST(Jogo, AndarVirarEPular) {
    Partida p = jogarArquivo("mecanica.txt");
    ASSERT_EQ(p.status, 0) << p.erro;
    ASSERT_EQ(p.estados.size(), 9u) << p.saida;
    // Right held from the first second is ignored while the logo shows...
    EXPECT_EQ(p.em(2000).n("x"), 12180);
    EXPECT_EQ(p.em(2000).s("parado"), "S");
    // ...and read again when the controls come back: the character walks with no new press.
    EXPECT_GT(p.em(5300).n("x"), 12180);
    EXPECT_EQ(p.em(5300).s("parado"), "N");
    // A turn started and taken back while Right stays held: still facing and walking right.
    EXPECT_EQ(p.em(5900).n("direcao"), 1);
    EXPECT_GT(p.em(5900).n("vx"), 0);
    EXPECT_GT(p.em(5900).n("x"), p.em(5300).n("x"));
    // Up and Down change nothing at all.
    mesmoEstado(p.em(6800), p.em(7800));
    // A turn on the ground.
    EXPECT_EQ(p.em(8900).n("direcao"), -1);
    EXPECT_LT(p.em(8900).n("vx"), 0);
    // In the air Left pushes back, but the character turns only once it lands.
    EXPECT_LT(p.em(11000).n("y"), CHAO_SALA1 - 2500);
    EXPECT_EQ(p.em(11600).n("direcao"), 1);
    EXPECT_LT(p.em(11600).n("vx"), 0);
    EXPECT_EQ(p.em(12500).n("y"), CHAO_SALA1);
    EXPECT_EQ(p.em(12500).n("direcao"), -1);
}

TEST(Jogo, SaidaPelasTresSalas) {
    PastaTemporaria pasta;
    Partida p = jogarComFotos("final_saida.txt", {33500, 38900, 92000}, pasta);
    ASSERT_EQ(p.status, 0) << p.erro;
    EXPECT_EQ(p.em(2000).s("parado"), "S");
    // Room 1: the button takes the character's weight; the bridge slides away, so the pit is
    // open, and its chest gives a key.
    EXPECT_LT(p.em(9000).n("y"), CHAO_SALA1);
    EXPECT_GT(p.em(16000).n("y"), CHAO_SALA1 + 1500);
    EXPECT_EQ(p.em(16000).n("chaves"), 1);
    EXPECT_EQ(p.em(16000).n("baus"), 1);
    // Room 2: the door takes the key; the lower lever raises the column under the character
    // and swings both handles from left to right; the upper ledge's chest.
    EXPECT_EQ(p.em(30000).n("portas"), 1);
    EXPECT_EQ(p.em(30000).n("chaves"), 0);
    EXPECT_LT(inclinacaoDaAlavanca(foto(pasta, 33500), p.em(33500), 3015, 1066), -3);
    EXPECT_GT(inclinacaoDaAlavanca(foto(pasta, 38900), p.em(38900), 3015, 1066), 3);
    EXPECT_GT(inclinacaoDaAlavanca(foto(pasta, 38900), p.em(38900), 3025, 490), 3);
    EXPECT_LT(p.em(43000).n("y"), p.em(40000).n("y") - 2500);
    EXPECT_EQ(p.em(40000).n("vx"), 0);
    EXPECT_EQ(p.em(47500).n("chaves"), 1);
    EXPECT_EQ(p.em(47500).n("baus"), 2);
    // Room 3: its chest; the ledge's button slides the lowest block out (the character walks on
    // it, 380 px above the floor); the floor button sinks the middle block, which is leapt.
    EXPECT_EQ(p.em(60000).n("chaves"), 2);
    EXPECT_EQ(p.em(60000).n("baus"), 3);
    EXPECT_NEAR(p.em(62000).n("y") + PES, 5810 + 200, 20); // on the ledge's button, sunk
    EXPECT_NEAR(p.em(65500).n("y") + PES, 7090, 20);
    EXPECT_GT(p.em(65500).n("vx"), 0);
    EXPECT_LT(p.em(71000).n("y"), CHAO_TUNEL);
    EXPECT_GT(p.em(77000).n("x"), 49520);
    EXPECT_EQ(p.em(77000).n("y"), CHAO_TUNEL);
    EXPECT_EQ(p.em(80000).n("portas"), 2);
    EXPECT_EQ(p.em(80000).n("chaves"), 1);
    EXPECT_EQ(p.em(84000).s("sala"), "fim");
    // The exit: the ending, the character walking on by itself for two seconds, the credits.
    EXPECT_EQ(p.em(89000).s("ending"), "S");
    EXPECT_EQ(p.em(89000).s("parado"), "S");
    EXPECT_GT(p.em(89500).n("x"), p.em(89000).n("x"));
    EXPECT_EQ(p.em(92000).n("vx"), 0);
    EXPECT_LT(diferencaDoQuadro(foto(pasta, 92000), "creditos1.png"), 15);
    EXPECT_GT(diferencaDoQuadro(foto(pasta, 92000), "creditos2.png"), 25);
    // R restarts: the second R, pressed during the restart, changed nothing (the controls are
    // back at two seconds, not half a second later).
    EXPECT_EQ(p.em(95200).s("parado"), "N");
    recomecado(p.em(96600));
}

TEST(Jogo, LugarEscondido) {
    PastaTemporaria pasta;
    Partida p = jogarComFotos("final_escondido.txt", {93000}, pasta);
    ASSERT_EQ(p.status, 0) << p.erro;
    // The door of room 2's tunnel stayed shut: the last key opens the hidden door.
    EXPECT_EQ(p.em(84000).n("portas"), 2);
    EXPECT_EQ(p.em(87000).n("portas"), 3);
    EXPECT_EQ(p.em(87000).n("chaves"), 0);
    EXPECT_EQ(p.em(91000).s("ending"), "S");
    EXPECT_EQ(p.em(91000).s("parado"), "S");
    EXPECT_EQ(p.em(91000).n("direcao"), -1);
    EXPECT_LT(p.em(91500).n("x"), p.em(91000).n("x"));
    EXPECT_LT(diferencaDoQuadro(foto(pasta, 93000), "creditos2.png"), 15);
    EXPECT_GT(diferencaDoQuadro(foto(pasta, 93000), "creditos1.png"), 25);
}

TEST(Jogo, MorteNumBecoSemSaida) {
    PastaTemporaria pasta;
    Partida p = jogarComFotos("morte_beco.txt", {36500}, pasta);
    ASSERT_EQ(p.status, 0) << p.erro;
    EXPECT_EQ(p.em(16000).n("chaves"), 1);
    // Caught in the pit once the bridge is back: the strength drains over ten seconds.
    EXPECT_EQ(p.em(25000).s("morreu"), "S");
    EXPECT_LT(p.em(25000).n("forca"), 100);
    EXPECT_GT(p.em(25000).n("forca"), 50);
    EXPECT_EQ(p.em(25000).s("parado"), "N");
    EXPECT_EQ(p.em(33000).n("forca"), 50);
    EXPECT_EQ(p.em(33000).s("parado"), "S");
    EXPECT_EQ(p.em(36500).s("morreu"), "S");
    EXPECT_LT(diferencaDoQuadro(foto(pasta, 36500), "morreu.png"), 15);
    // R on the death screen; R again during the restart does nothing.
    EXPECT_EQ(p.em(39300).s("parado"), "N");
    recomecado(p.em(40300));
}

TEST(Jogo, MorteNumaQuedaDura) {
    PastaTemporaria pasta;
    Partida p = jogarComFotos("morte_queda.txt", {46600, 47100, 61000}, pasta);
    ASSERT_EQ(p.status, 0) << p.erro;
    // Landing faster than 800: the red flash, then nine heartbeats down to 50.
    EXPECT_GT(p.em(46700).n("vy"), 800);
    EXPECT_EQ(p.em(46700).s("morreu"), "N");
    EXPECT_EQ(p.em(46800).s("morreu"), "S");
    EXPECT_LT(vermelhidao(foto(pasta, 46600)), 0);
    EXPECT_GT(vermelhidao(foto(pasta, 47100)), 40);
    EXPECT_LT(p.em(48000).n("forca"), 100);
    EXPECT_GT(p.em(56200).n("forca"), 50);
    EXPECT_EQ(p.em(56200).s("parado"), "N");
    EXPECT_EQ(p.em(57000).n("forca"), 50);
    EXPECT_EQ(p.em(57000).s("parado"), "S");
    EXPECT_LT(diferencaDoQuadro(foto(pasta, 61000), "morreu.png"), 15);
    // R on the death screen: door, chest, key and strength back, the character at the start.
    recomecado(p.em(64700));
}

} // namespace
