// The generator's raster layer: exact coverage at edges, unions and holes, clipping,
// premultiplied compositing, blur, periodic noise and text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "raster.h"

namespace {

// Area of the pixel (px, py) inside the rectangle, computed directly.
float sobreposicao(int px, int py, float x0, float y0, float x1, float y1) {
    // Overlap of the unit pixel with the rectangle along each axis, floored at 0 so a pixel
    // outside the rectangle contributes 0.
    float w = std::max(0.0f, std::min(px + 1.0f, x1) - std::max((float)px, x0));
    float h = std::max(0.0f, std::min(py + 1.0f, y1) - std::max((float)py, y0));
    return w * h;
}

float soma(const Mascara& m) {
    // The sum is kept in double to keep rounding small over many pixels.
    double s = 0;
    for (float v : m.a) s += v;
    return (float)s;
}

// The cases include sub-pixel slivers and a rectangle starting at negative coordinates, partly
// outside the image. Every pixel must match the exact area within 1e-4.
TEST(Raster, RetanguloCobreCadaPixelPelaAreaExata) {
    const struct {
        float x, y, w, h;
    } casos[] = {{1.25f, 2.5f, 2.25f, 3.0f},
                 {0.1f, 0.9f, 0.3f, 0.05f},
                 {3, 3, 4, 4},
                 {2.75f, 1.125f, 5.5f, 0.75f},
                 {-1.5f, -2.25f, 4, 4}};
    for (const auto& c : casos) {
        Caminho k;
        caminho_retangulo(k, c.x, c.y, c.w, c.h);
        Mascara m = mascara_caminho(k, 12, 12);
        for (int y = 0; y < 12; y++)
            for (int x = 0; x < 12; x++)
                EXPECT_NEAR(mascara_valor(m, x, y),
                            sobreposicao(x, y, c.x, c.y, c.x + c.w, c.y + c.h), 1e-4f)
                    << "retangulo " << c.x << "," << c.y << " pixel " << x << "," << y;
    }
}

// The hypotenuse x + y = 8 cuts each pixel (i, 7 - i) corner to corner, leaving half covered. The
// whole triangle covers 8 * 8 / 2 = 32.
TEST(Raster, DiagonalCobreMetadeDoPixel) {
    Caminho k;
    caminho_poligono(k, {{0, 0}, {8, 0}, {0, 8}});
    Mascara m = mascara_caminho(k, 10, 10);
    for (int i = 0; i < 8; i++) EXPECT_NEAR(mascara_valor(m, i, 7 - i), 0.5f, 1e-4f);
    EXPECT_NEAR(mascara_valor(m, 1, 1), 1.0f, 1e-5f);
    EXPECT_NEAR(mascara_valor(m, 7, 7), 0.0f, 1e-5f);
    EXPECT_NEAR(soma(m), 32.0f, 1e-3f);
}

// The coverage sum must equal pi * 11.3^2, about 401.1. Centred at 20, column x mirrors column 39
// - x.
TEST(Raster, CirculoTemAreaDoCirculoESimetria) {
    Caminho k;
    caminho_circulo(k, 20, 20, 11.3f);
    Mascara m = mascara_caminho(k, 40, 40);
    EXPECT_NEAR(soma(m), 3.14159265f * 11.3f * 11.3f, 0.05f);
    EXPECT_NEAR(mascara_valor(m, 20, 20), 1.0f, 1e-5f);
    EXPECT_NEAR(mascara_valor(m, 2, 2), 0.0f, 1e-5f);
    for (int y = 5; y < 35; y++)
        for (int x = 5; x < 35; x++)
            EXPECT_NEAR(mascara_valor(m, x, y), mascara_valor(m, 39 - x, y), 0.02f);
}

TEST(Raster, MesmaOrientacaoUneEOpostaFura) {
    // Two overlapping squares: the overlap counts once.
    Caminho uniao;
    caminho_retangulo(uniao, 1, 1, 6, 6);
    caminho_retangulo(uniao, 4, 4, 6, 6);
    Mascara u = mascara_caminho(uniao, 12, 12);
    EXPECT_NEAR(mascara_valor(u, 5, 5), 1.0f, 1e-5f);
    EXPECT_NEAR(soma(u), 36 + 36 - 9, 1e-3f);
    // A square with a hole of the opposite orientation.
    Caminho anel;
    caminho_retangulo(anel, 0, 0, 10, 10);
    caminho_buraco(anel, {{3, 3}, {7, 3}, {7, 7}, {3, 7}});
    Mascara a = mascara_caminho(anel, 12, 12);
    EXPECT_NEAR(mascara_valor(a, 5, 5), 0.0f, 1e-5f);
    EXPECT_NEAR(mascara_valor(a, 1, 1), 1.0f, 1e-5f);
    EXPECT_NEAR(soma(a), 100 - 16, 1e-3f);
    // Inverting a path turns it into a hole in another.
    Caminho furo;
    caminho_circulo(furo, 5, 5, 2);
    caminho_inverter(furo);
    Caminho disco;
    caminho_retangulo(disco, 0, 0, 10, 10);
    disco.contornos.push_back(furo.contornos[0]);
    EXPECT_NEAR(mascara_valor(mascara_caminho(disco, 10, 10), 5, 5), 0.0f, 1e-5f);
}

// Clipping must not change coverage: each visible pixel of the 8 x 9 image equals the same shape
// shifted by 20 and drawn in a 60 x 60 image.
TEST(Raster, FormaCortadaPelaBordaCobreComoNumaImagemMaior) {
    Caminho k;
    caminho_poligono(k, {{-7.3f, 2.2f}, {9.6f, -4.1f}, {14.2f, 11.7f}, {1.4f, 15.5f}});
    Mascara pequena = mascara_caminho(k, 8, 9);
    Caminho deslocado = k;
    caminho_transformar(deslocado, transf_translacao(20, 20));
    Mascara grande = mascara_caminho(deslocado, 60, 60);
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 8; x++)
            EXPECT_NEAR(mascara_valor(pequena, x, y), mascara_valor(grande, x + 20, y + 20), 1e-4f);
}

// Mirroring reverses the contour's orientation, yet the 4 x 3 rectangle still covers 12.
TEST(Raster, EspelharMantemOPreenchimento) {
    Caminho k;
    caminho_retangulo(k, 2, 2, 4, 3);
    caminho_transformar(k, transf_escala(-1, 1, {5, 0}));
    EXPECT_NEAR(soma(mascara_caminho(k, 10, 10)), 12, 1e-3f);
}

TEST(Raster, ComposicaoPreMultiplicada) {
    // Half red over opaque blue gives r 0.5, b 0.5, a 1; in 8 bits, 0.5 becomes 128. Over the
    // transparent pixel the straight red stays 1 at alpha 0.5.
    Imagem img = imagem_criar(2, 1, cor_hex(0x0000ff));
    img.px[4 + 0] = img.px[4 + 1] = img.px[4 + 2] = img.px[4 + 3] = 0; // pixel 1 transparent
    Caminho k;
    caminho_retangulo(k, 0, 0, 2, 1);
    imagem_preencher(img, k, pintura_solida(Cor{1, 0, 0, 0.5f}));
    Cor azulComVermelho = imagem_pegar(img, 0, 0);
    EXPECT_NEAR(azulComVermelho.r, 0.5f, 1e-5f);
    EXPECT_NEAR(azulComVermelho.b, 0.5f, 1e-5f);
    EXPECT_NEAR(azulComVermelho.a, 1.0f, 1e-5f);
    Cor sobreNada = imagem_pegar(img, 1, 0);
    EXPECT_NEAR(sobreNada.r, 1.0f, 1e-5f);
    EXPECT_NEAR(sobreNada.a, 0.5f, 1e-5f);
    std::vector<uint8_t> rgba = imagem_rgba8(img);
    EXPECT_EQ(rgba[0], 128);
    EXPECT_EQ(rgba[2], 128);
    EXPECT_EQ(rgba[3], 255);
    // Straight colour is recovered from the premultiplied half-transparent pixel.
    EXPECT_EQ(rgba[4], 255);
    EXPECT_EQ(rgba[7], 128);
    // A layer composed at half opacity over an opaque pixel.
    Imagem base = imagem_criar(1, 1, cor_hex(0x000000));
    Imagem camada = imagem_criar(1, 1, cor_hex(0xffffff));
    // White at half opacity over opaque black gives g 0.5 and leaves alpha at 1.
    imagem_compor(base, camada, 0, 0, 0.5f);
    EXPECT_NEAR(imagem_pegar(base, 0, 0).g, 0.5f, 1e-5f);
    EXPECT_NEAR(imagem_pegar(base, 0, 0).a, 1.0f, 1e-5f);
}

// With wrapping on, blur conserves total alpha. The rectangle at x 0 to 6 spreads past the left
// edge to x 63, while x 32 stays empty.
TEST(Raster, DesfocarConservaOTotalEDaVoltaQuandoRepete) {
    Imagem img = imagem_criar(64, 32);
    Caminho k;
    caminho_retangulo(k, 0, 10, 6, 8);
    imagem_preencher(img, k, pintura_solida(cor_hex(0xffffff)));
    auto totalAlfa = [](const Imagem& i) {
        double s = 0;
        // Alpha is the fourth channel of each 4-float pixel.
        for (size_t p = 3; p < i.px.size(); p += 4) s += i.px[p];
        return s;
    };
    double antes = totalAlfa(img);
    imagem_desfocar(img, 2.5f, true);
    EXPECT_NEAR(totalAlfa(img), antes, 1e-2);
    // What spread past the left edge appears on the right.
    EXPECT_GT(imagem_pegar(img, 63, 14).a, 0.05f);
    EXPECT_NEAR(imagem_pegar(img, 32, 14).a, 0.0f, 1e-6f);
}

// Values stay in [0, 1). The shifted calls check period 7 in x for the value noise and periods (5,
// 6) for fbm.
TEST(Raster, RuidoNaFaixaEPeriodico) {
    for (int i = 0; i < 200; i++) {
        float x = i * 0.37f - 20, y = i * 0.71f - 30;
        float v = ruido_valor(x, y, 5);
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
        EXPECT_NEAR(ruido_valor(x, y, 9, 7, 0), ruido_valor(x + 7, y, 9, 7, 0), 1e-5f);
        EXPECT_NEAR(ruido_fbm(x, y, 3, 4, 5, 6), ruido_fbm(x + 5, y + 6, 3, 4, 5, 6), 1e-5f);
    }
    // Different seeds give different fields.
    EXPECT_NE(ruido_valor(3.5f, 2.5f, 1), ruido_valor(3.5f, 2.5f, 2));
}

TEST(Raster, TextoTemLarguraEFicaCentrado) {
    Fonte* f = fonte_abrir(std::string(RECURSOS_DIR_FONTES) + "/DejaVuSans.ttf");
    ASSERT_NE(f, nullptr);
    float curto = texto_largura(f, 20, U"Voc\u00ea");
    float longo = texto_largura(f, 20, U"Voc\u00ea morreu");
    EXPECT_GT(curto, 20.0f);
    EXPECT_GT(longo, curto + 30);
    // Width scales with size: at 40 it is twice the width at 20.
    EXPECT_NEAR(texto_largura(f, 40, U"Voc\u00ea"), 2 * curto, 1.0f);
    Mascara m = texto_mascaraCentrada(f, 20, U"HOH", 50, 30, 100, 40);
    int esquerda = 100, direita = -1;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 100; x++)
            if (mascara_valor(m, x, y) > 0.5f) {
                esquerda = std::min(esquerda, x);
                direita = std::max(direita, x);
            }
    ASSERT_GE(direita, 0);
    // The centre is the midpoint of the covered columns. Adding 1 counts the last covered column
    // as a whole pixel, and the result must land within 1.5 of the requested 50.
    EXPECT_NEAR(0.5f * (esquerda + direita + 1), 50.0f, 1.5f);
    EXPECT_EQ(fonte_abrir("/nao/existe.ttf"), nullptr);
}

} // namespace
