// The full-screen pictures (1280 x 720, the internal screen): the far background, the title
// card, the vision overlay, the death screen, the plain overlays and the two credits.
#include <algorithm>
#include <cmath>

#include "materiais.h"
#include "recursos.h"

namespace {

// L and A are the internal screen's width and height. The vignettes and the tunnel-vision overlay
// divide by their halves, so the centre (640, 360) maps to 0 and each edge to 1. Those helpers
// therefore assume a picture of exactly L by A.
const int L = 1280, A = 720;
// The menu's panel in pausa.png, and its cells (menu.png) and bars (volume.png): the game
// places them at (360, 227) and 62 pixels apart, the bars 260 pixels right of their labels.
const float MENU_PAINEL_X = 330, MENU_PAINEL_Y = 70, MENU_PAINEL_LARGURA = 620,
            MENU_PAINEL_ALTURA = 600;
// Cells and bars share MENU_CELULA_ALTURA as their row height, so the rows of menu.png and
// volume.png line up. menu.png comes out 1120 pixels wide (two cells) and volume.png 260 wide.
const int MENU_CELULA_LARGURA = 560, MENU_CELULA_ALTURA = 56, MENU_BARRA_LARGURA = 260;
const float PI = 3.14159265f;

// A line of text with a soft drop shadow; centred on x.
void escrever(Imagem& img, Fonte* f, float tamanho, const std::u32string& texto, float x, float y,
              const Pintura& p, float sombra = 0.7f) {
    // The glyph mask is computed once and reused for both the shadow and the fill, so the shadow
    // always has exactly the text's shape.
    Mascara m = texto_mascaraCentrada(f, tamanho, texto, x, y, img.largura, img.altura);
    // A sombra of zero or less skips the extra layer, the blur and the composite entirely.
    if (sombra > 0) {
        Imagem camada = imagem_criar(img.largura, img.altura);
        Mascara deslocada = m;
        // The offset grows with size, and the +1 keeps at least a one-pixel offset for small text.
        // At size 34, lround(1.36) + 1 = 2 pixels right and lround(2.04) + 1 = 3 pixels down.
        deslocada.x0 += (int)std::lround(tamanho * 0.04f) + 1;
        deslocada.y0 += (int)std::lround(tamanho * 0.06f) + 1;
        imagem_pintarMascara(camada, deslocada, pintura_solida(cor_hex(0x020607)));
        // The blur radius also scales with size: size 34 gives 1.5 + 1.02 = 2.52.
        imagem_desfocar(camada, 1.5f + tamanho * 0.03f);
        // The shadow lives on its own layer so the blur never smears what is already in img. It is
        // composed before the glyphs so the text covers it.
        imagem_compor(img, camada, 0, 0, sombra);
    }
    imagem_pintarMascara(img, m, p);
}

// Carved lettering: gold to stone gradient, bevel lighting and a warm glow behind.
void escreverTitulo(Imagem& img, Fonte* f, float tamanho, const std::u32string& texto, float x,
                    float y, float brilho) {
    // Three passes follow in order, each covering the last: a blurred halo at brilho strength, a
    // dark offset shadow, then the gradient fill with bevel.
    Mascara m = texto_mascaraCentrada(f, tamanho, texto, x, y, img.largura, img.altura);
    Imagem halo = imagem_criar(img.largura, img.altura);
    imagem_pintarMascara(halo, m, pintura_solida(cor_hex(paleta::LUZ)));
    // The halo blur is 0.18 of the size, about 30 pixels for the 168-pixel logo title.
    imagem_desfocar(halo, tamanho * 0.18f);
    imagem_compor(img, halo, 0, 0, brilho);
    Imagem sombra = imagem_criar(img.largura, img.altura);
    Mascara deslocada = m;
    // Unlike escrever, these offsets are truncated and get no +1. At size 168 that is 5 pixels
    // right and 8 down.
    deslocada.x0 += (int)(tamanho * 0.03f);
    deslocada.y0 += (int)(tamanho * 0.05f);
    imagem_pintarMascara(sombra, deslocada, pintura_solida(cor_hex(0x020506)));
    imagem_desfocar(sombra, tamanho * 0.03f);
    imagem_compor(img, sombra, 0, 0, 0.85f);
    // The gradient runs vertically from 0.75 of the size above y to 0.1 below it. For the logo
    // (size 168, y 330) that is from y 204 to about 347, so the tops of the letters take the first
    // colour and their feet the last.
    imagem_pintarMascara(img, m,
                         pintura_gradiente({0, y - tamanho * 0.75f}, {0, y + tamanho * 0.1f},
                                           {cor_hex(paleta::OURO_CLARO), cor_hex(paleta::OURO),
                                            cor_hex(paleta::OURO_ESCURO)}));
    // The bevel is applied after the fill, so it lights the gradient rather than being covered by
    // it. Its depth is 0.025 of the size, 4.2 pixels at 168.
    imagem_relevo(img, m, tamanho * 0.025f, LUZ_PADRAO, cor_hex(0xffffff, 0.6f),
                  cor_hex(0x3a2208, 0.7f), 1.1f);
}

// A thin rule with the diamond of the ruins in the middle.
void ornamento(Imagem& img, float cx, float y, float meia, Cor cor) {
    Caminho c;
    // Each capsule is thickest (1.6) next to the diamond and thins to 0.4 at its outer end. It
    // stops 18 pixels from the centre, leaving a gap around the 9-pixel diamond.
    caminho_capsula(c, {cx - meia, y}, {cx - 18, y}, 0.4f, 1.6f);
    caminho_capsula(c, {cx + 18, y}, {cx + meia, y}, 1.6f, 0.4f);
    caminho_poligono(c, {{cx, y - 9}, {cx + 9, y}, {cx, y + 9}, {cx - 9, y}});
    Caminho furo;
    // The inner diamond is reversed so that, inside the same path as the outer one, it reads as a
    // hole. The result is a diamond outline 5 pixels wide.
    caminho_poligono(furo, {{cx, y - 4}, {cx + 4, y}, {cx, y + 4}, {cx - 4, y}});
    caminho_inverter(furo);
    c.contornos.insert(c.contornos.end(), furo.contornos.begin(), furo.contornos.end());
    imagem_preencherCor(img, c, cor);
}

// Darkens towards the edges (elliptical).
void vinheta(Imagem& img, float dentro, float fora, float forca, Cor cor) {
    imagem_pintarTudo(img, [=](float x, float y) {
        // r is an elliptical distance in which dx² is weighted by 0.8. The middle of a side edge
        // gives r = 0.894 and a corner gives sqrt(1.8) = 1.34. With the logo's limits (0.45 to
        // 1.25), the corners reach the full forca and the side edges only part of it.
        float dx = (x - L / 2.0f) / (L / 2.0f), dy = (y - A / 2.0f) / (A / 2.0f);
        float r = std::sqrt(dx * dx * 0.8f + dy * dy * 1.0f);
        return cor_alfa(cor, forca * mat_suave(dentro, fora, r));
    });
}

// The same shape repeated one period left and right, for pictures that tile.
void repetir(Caminho& c, float periodo) {
    // The shifted copies are gathered in a separate vector and appended at the end, because
    // pushing into c.contornos while looping over it could invalidate the loop's iterators. The
    // path ends with three times as many contours.
    std::vector<std::vector<Ponto>> copias;
    for (float d : {-periodo, periodo})
        for (const auto& contorno : c.contornos) {
            std::vector<Ponto> copia = contorno;
            for (Ponto& p : copia) p.x += d;
            copias.push_back(copia);
        }
    c.contornos.insert(c.contornos.end(), copias.begin(), copias.end());
}

// A column: base, shaft, capital; quebrada cuts the top off at that height.
void coluna(Caminho& c, float x, float largura, float topo, float base, float quebrada,
            uint32_t semente) {
    // Each column gets its own seed, so its jagged break comes out the same on every build.
    Sorteio s{semente};
    float meia = largura / 2;
    if (quebrada > 0) {
        // The broken outline starts at the bottom corners, then walks the top from right to left,
        // keeping the polygon from crossing itself. With width 70 the six top points sit at x+35,
        // x+21 … x-35, each moved up or down by up to 14 pixels.
        std::vector<Ponto> p = {{x - meia, base}, {x + meia, base}};
        float y = quebrada;
        int dentes = 5;
        for (int i = 0; i <= dentes; i++) {
            float px = x + meia - largura * i / dentes;
            p.push_back({px, y + sorteio_faixa(s, -14, 14)});
        }
        caminho_poligono(c, p);
    } else {
        // The shaft starts 22 pixels under topo, below the capital. The capital is a 14-pixel slab
        // at topo and a 12-pixel slab at topo + 12, and the two slabs overlap by 2.
        caminho_retangulo(c, x - meia, topo + 22, largura, base - topo - 22);
        caminho_retangulo(c, x - meia - 12, topo, largura + 24, 14);
        caminho_retangulo(c, x - meia - 6, topo + 12, largura + 12, 12);
    }
    // The plinth is added in both branches, so broken columns keep their base.
    caminho_retangulo(c, x - meia - 10, base - 18, largura + 20, 18);
}

} // namespace

Imagem recursos_fundo() {
    // The layers are drawn far to near: rock, arcade, haze, columns, hanging rock, light shafts,
    // mist, dust. Each later layer covers the earlier ones.
    Imagem img = imagem_criar(L, A, cor_hex(paleta::SOMBRA));
    // Far rock, darker towards the ceiling and the floor.
    Pintura rocha = material_pedra(900, cor_hex(0x1d4042), 80, L);
    imagem_pintarTudo(img, [&](float x, float y) {
        // f is 0.4 at the top and bottom rows, where the sine is 0, and 0.85 at mid-height. The
        // 0.8 power widens the bright band.
        float f = 0.4f + 0.45f * std::pow(std::sin(PI * y / A), 0.8f);
        return cor_escurecer(rocha(x, y), f);
    });
    // A distant arcade, pale with distance: a wall pierced by arches between pillars, its top
    // broken in two places.
    Caminho arcada;
    // The wall polygon starts with two points below the bottom edge. It then traces the top from x
    // 1340 down to -80 in 143 steps of 10 pixels, so the wall overhangs both sides.
    std::vector<Ponto> muro = {{-60, A + 10.0f}, {L + 60.0f, A + 10.0f}};
    Sorteio quebra{4};
    for (int i = 0; i <= 142; i++) {
        float x = L + 60 - i * 10.0f;
        float topo = 140;
        // Two humps of half-width 95 rise above the flat top at 140, at x 300 and 930, and are
        // also tested at ±L. At x = 930, u = 0 and the top is 210. At x = 883, u ≈ 0.49 and the
        // top is about 193.
        for (float centro : {300.0f, 930.0f})
            for (float d : {-(float)L, 0.0f, (float)L}) {
                float u = std::fabs(x - centro - d) / 95;
                if (u < 1) topo = std::max(topo, 140 + (1 - u * u) * 70);
            }
        // Only the raised parts are jittered, so the flat run stays straight at 140. The random
        // draws depend on the loop order, so changing the step count changes every break.
        if (topo > 140) topo += sorteio_faixa(quebra, -12, 12);
        muro.push_back({x, topo});
    }
    caminho_poligono(arcada, muro);
    // A period of 320 with 64-pixel pillars gives a radius of 128. k from -1 to 4 puts the centres
    // at -160, 160 … 1440, so arches cross both edges of the 1280-pixel picture.
    const float passo = 320, pilar = 64, raio = (passo - pilar) / 2;
    for (int k = -1; k <= 4; k++) {
        float cx = k * passo + passo / 2;
        std::vector<Ponto> vao;
        for (int i = 0; i <= 32; i++) {
            // The angles from π to 2π trace the upper half-circle around height 330, with its apex
            // at y 202. The two points added after the loop drop the sides below the bottom edge.
            float a = PI + PI * i / 32;
            vao.push_back({cx + raio * std::cos(a), 330 + raio * std::sin(a)});
        }
        vao.push_back({cx + raio, A + 5.0f});
        vao.push_back({cx - raio, A + 5.0f});
        caminho_buraco(arcada, vao);
    }
    Imagem camada = imagem_criar(L, A);
    imagem_preencher(camada, arcada, material_pedra(901, cor_hex(0x3a6461), 24, L));
    // Courses of stone on the arcade.
    for (float y = 160; y < A; y += 34) {
        Caminho junta;
        caminho_retangulo(junta, 0, y, L, 1.5f);
        imagem_preencherCor(camada, junta, cor_hex(paleta::SOMBRA, 0.25f));
    }
    imagem_recortarPorMascara(camada, mascara_caminho(arcada, L, A));
    imagem_desfocar(camada, 0.8f, true);
    imagem_compor(img, camada, 0, 0, 0.55f);
    // Haze between the arcade and the nearer columns.
    imagem_pintarTudo(img, [](float, float y) {
        // The haze fades in from y 250 and reaches 0.35 alpha by y 700.
        return cor_alfa(cor_hex(0x28514f), 0.35f * mat_suave(250, 700, y));
    });
    // Nearer columns, some broken, in silhouette with a cool rim on the lit side.
    Caminho colunas;
    const float xs[3] = {130, 560, 990};
    const float quebras[3] = {0, 300, 0};
    // The three 70-pixel columns use seeds 40, 41 and 42. Only the middle one is broken, at y 300;
    // the others run from 60 to the floor.
    for (int k = 0; k < 3; k++) coluna(colunas, xs[k], 70, 60, 720, quebras[k], 40 + k);
    repetir(colunas, L);
    Imagem perto = imagem_criar(L, A);
    imagem_preencher(perto, colunas, material_pedra(905, cor_hex(0x21403f), 20, L));
    Mascara mc = mascara_caminho(colunas, L, A);
    // The 6-pixel bevel gives each column the rim light on one side and shade on the other.
    imagem_relevo(perto, mc, 6, LUZ_PADRAO, cor_hex(paleta::TEAL_CLARO, 0.5f),
                  cor_hex(0x000000, 0.6f), 1.2f);
    imagem_compor(img, perto, 0, 0, 0.92f);
    // Hanging rock from the ceiling.
    Caminho pontas;
    Sorteio s{77};
    const int n = 16;
    for (int i = 0; i < n; i++) {
        // There is one spike per 80-pixel slot (1280 / 16), placed in the middle 80% of its slot,
        // so no two spikes share a slot. Each spike starts at y -5 so its base is hidden above the
        // top edge. The draws come in the order x, length, width, and reordering them changes
        // every spike.
        float x = (i + sorteio_faixa(s, 0.1f, 0.9f)) * L / n;
        float comprimento = sorteio_faixa(s, 25, 110), largura = sorteio_faixa(s, 14, 36);
        caminho_poligono(pontas, {{x - largura, -5},
                                  {x + largura, -5},
                                  {x + largura * 0.3f, comprimento * 0.6f},
                                  {x, comprimento},
                                  {x - largura * 0.35f, comprimento * 0.55f}});
    }
    repetir(pontas, L);
    imagem_preencherCor(img, pontas, cor_hex(0x08181a));
    // Shafts of daylight from cracks in the ceiling.
    Imagem luz = imagem_criar(L, A);
    Caminho raios;
    for (float x : {250.0f, 700.0f, 1080.0f}) {
        // Every shaft leans 180 pixels to the right by the bottom. Each widens from 28 pixels at
        // the ceiling to 140 at the floor (from x+120 to x+260).
        float inclinacao = 180;
        caminho_poligono(raios, {{x - 14, 0},
                                 {x + 14, 0},
                                 {x + inclinacao + 80, A + 0.0f},
                                 {x + inclinacao - 60, A + 0.0f}});
    }
    repetir(raios, L);
    // The light fades from 0.16 alpha at the top to nothing at 95% of the height.
    imagem_preencher(luz, raios,
                     pintura_linear({0, 0}, cor_hex(paleta::LUZ, 0.16f), {0, A * 0.95f},
                                    cor_hex(paleta::LUZ, 0)));
    imagem_desfocar(luz, 10, true);
    imagem_compor(img, luz, 0, 0);
    // Mist along the floor, drifting in patches.
    imagem_pintarTudo(img, [](float x, float y) {
        // Mist appears only below y 480 and thickens to the floor. The noise varies its strength
        // above the 0.2 base, which makes the patches.
        float n = ruido_fbm(x / 160, y / 60, 930, 3, 8);
        float a = mat_suave(480, 720, y) * (0.2f + 0.3f * n);
        return cor_alfa(cor_hex(0x4f8a84), a);
    });
    // Dust in the air.
    Sorteio p{123};
    for (int i = 0; i < 140; i++) {
        // Motes stay between y 40 and 700. Each is drawn three times, shifted by ±L, so one
        // crossing an edge reappears on the far side.
        float x = sorteio_real(p) * L, y = sorteio_faixa(p, 40, A - 20);
        float r = sorteio_faixa(p, 0.7f, 2.2f), a = sorteio_faixa(p, 0.15f, 0.5f);
        for (float d : {-(float)L, 0.0f, (float)L})
            material_brilho(img, {x + d, y}, r * 2.2f, cor_hex(0xe8f0d8), a);
    }
    return img;
}

Imagem recursos_logo() {
    Imagem img = imagem_criar(L, A, cor_hex(paleta::SOMBRA));
    Imagem parede = imagem_criar(L, A);
    // The wall is drawn on its own layer and composed at 0.6, leaving it dim under the warm light
    // and vignette.
    material_parede(parede, 31, cor_hex(0x355c5a), 56, 0);
    imagem_compor(img, parede, 0, 0, 0.6f);
    // Warm light on the wall behind the title.
    material_brilho(img, {L / 2.0f, 300}, 620, cor_hex(0xc98a4a), 0.35f);
    vinheta(img, 0.45f, 1.25f, 0.95f, cor_hex(0x040b0c));
    // The vertical order is title at 330, ornament at 392, subtitle at 452, and the two lines of
    // key hints at 636 and 672.
    escreverTitulo(img, recursos_fonteTitulo(), 168, U"Zembrasca", L / 2.0f, 330, 0.35f);
    ornamento(img, L / 2.0f, 392, 260, cor_hex(paleta::OURO, 0.85f));
    escrever(img, recursos_fonteTexto(), 34, U"Uma descida \u00e0s ru\u00ednas", L / 2.0f, 452,
             pintura_solida(cor_hex(paleta::TEXTO)));
    Pintura dica = pintura_solida(cor_hex(paleta::TEAL_CLARO));
    escrever(img, recursos_fonteTexto(), 22,
             U"\u2190 \u2192  andar      Espa\u00e7o  pular      \u2191 \u2193  alavanca      R  "
             U"recome\u00e7ar",
             L / 2.0f, 636, dica);
    escrever(img, recursos_fonteTexto(), 22, U"Esc  menu      F11  tela cheia", L / 2.0f, 672,
             dica);
    return img;
}

Imagem recursos_visao() {
    // Tunnel vision: clear in the middle, dark red then black towards the edges, the border
    // wavering like a fainting sight.
    Imagem img = imagem_criar(L, A);
    imagem_pintarTudo(img, [](float x, float y) {
        float dx = (x - L / 2.0f) / (L / 2.0f), dy = (y - A / 2.0f) / (A / 2.0f);
        float r = std::sqrt(dx * dx * 0.85f + dy * dy);
        // The noise shifts the distance r before the threshold, which makes the border waver
        // instead of forming a clean ellipse.
        float onda = (ruido_fbm(x / 90, y / 90, 70, 3) - 0.5f) * 0.22f;
        // Alpha is 0 while r + onda is under 0.3 and 1 beyond 1.05.
        float a = mat_suave(0.3f, 1.05f, r + onda);
        // The colour moves from the first hue to the second as alpha goes from 0.35 to 0.95. The
        // inner fringe therefore takes the first hue and the opaque rim the second.
        Cor c = cor_misturar(cor_hex(0x4a0d0b), cor_hex(0x030203), mat_suave(0.35f, 0.95f, a));
        return cor_alfa(c, a);
    });
    return img;
}

Imagem recursos_morreu() {
    // Dims the scene (the fallen character stays visible in the middle) and says what to do.
    Imagem img = imagem_criar(L, A);
    imagem_pintarTudo(img, [](float x, float y) {
        float dx = (x - L / 2.0f) / (L / 2.0f), dy = (y - A / 2.0f) / (A / 2.0f);
        float r = std::sqrt(dx * dx * 0.8f + dy * dy);
        // Alpha never falls below 0.55, even at the centre. It rises to 0.95 towards the corners.
        return cor_alfa(cor_hex(0x0b0506), 0.55f + 0.4f * mat_suave(0.2f, 1.1f, r));
    });
    Fonte* titulo = recursos_fonteTitulo();
    // The gradient spans y 150 to 235, over the 112-pixel title placed at y 230.
    escrever(img, titulo, 112, U"Voc\u00ea morreu", L / 2.0f, 230,
             pintura_gradiente({0, 150}, {0, 235},
                               {cor_hex(0xe58a6e), cor_hex(0xb8432f), cor_hex(0x7a2218)}),
             0.9f);
    ornamento(img, L / 2.0f, 280, 220, cor_hex(0xb8432f, 0.8f));
    escrever(img, recursos_fonteTexto(), 36, U"Aperte R para recome\u00e7ar", L / 2.0f, 585,
             pintura_solida(cor_hex(paleta::TEXTO)));
    return img;
}

Imagem recursos_pausa() {
    // Dims the frozen scene evenly; the menu's panel with its title and keys, the game draws its
    // items (menu.png) over it.
    Imagem img = imagem_criar(L, A, cor_hex(0x05080a, 0.6f));
    Caminho painel;
    // The panel spans x 330 to 950, centred on 640, and y 70 to 670. The title at 150 and the
    // hints at 640 both fall inside it.
    caminho_retanguloArredondado(painel, MENU_PAINEL_X, MENU_PAINEL_Y, MENU_PAINEL_LARGURA,
                                 MENU_PAINEL_ALTURA, 18);
    // The shadow is drawn before the panel so the panel covers all of it except the soft spill
    // around its edges.
    material_sombra(img, painel, 0, 6, 10, 0.6f);
    imagem_preencherCor(img, painel, cor_hex(0x081618, 0.96f));
    escrever(img, recursos_fonteTitulo(), 64, U"Pausa", L / 2.0f, 150,
             pintura_solida(cor_hex(paleta::OURO_CLARO)), 0.9f);
    ornamento(img, L / 2.0f, 180, 200, cor_hex(paleta::OURO, 0.8f));
    escrever(img, recursos_fonteTexto(), 17,
             U"\u2191 \u2193  escolher     Enter  confirmar     \u2190 \u2192  mudar     Esc  "
             U"continuar",
             L / 2.0f, 640, pintura_solida(cor_hex(paleta::TEAL_CLARO)), 0.5f);
    return img;
}

Imagem recursos_menu() {
    // The menu's labels, a row each (as the game's menu names them), plain in the first column
    // and chosen in the second; the volumes' labels leave the right of the cell to their bar.
    const std::u32string textos[] = {U"Continuar",
                                     U"Recome\u00e7ar",
                                     U"Tela cheia: n\u00e3o",
                                     U"Tela cheia: sim",
                                     U"M\u00fasica",
                                     U"Efeitos",
                                     U"Sair"};
    // The row count comes from the array. Seven rows make the picture 1120 by 392.
    const int linhas = sizeof textos / sizeof *textos;
    Imagem img = imagem_criar(2 * MENU_CELULA_LARGURA, linhas * MENU_CELULA_ALTURA);
    Fonte* f = recursos_fonteTexto();
    for (int coluna = 0; coluna < 2; coluna++)
        for (int i = 0; i < linhas; i++) {
            float x0 = (float)(coluna * MENU_CELULA_LARGURA), y0 = (float)(i * MENU_CELULA_ALTURA);
            float meio = y0 + MENU_CELULA_ALTURA / 2.0f;
            // Rows 4 and 5 are the two volume labels, so these indices must follow the array's
            // order.
            bool volume = i == 4 || i == 5;
            if (coluna == 1) {
                Caminho faixa;
                caminho_retanguloArredondado(faixa, x0 + 8, y0 + 5, MENU_CELULA_LARGURA - 16,
                                             MENU_CELULA_ALTURA - 10, 10);
                // The highlight's gradient runs along x from the cell's left edge to its middle,
                // growing more opaque.
                imagem_preencher(img, faixa,
                                 pintura_linear({x0, 0}, cor_hex(paleta::OURO, 0.08f),
                                                {x0 + MENU_CELULA_LARGURA / 2.0f, 0},
                                                cor_hex(paleta::OURO, 0.28f)));
                // A diamond of half-size 7 sits 24 pixels in from each side of the chosen cell.
                for (float lado : {x0 + 24, x0 + MENU_CELULA_LARGURA - 24.0f}) {
                    Caminho losango;
                    caminho_poligono(
                        losango,
                        {{lado, meio - 7}, {lado + 7, meio}, {lado, meio + 7}, {lado - 7, meio}});
                    imagem_preencherCor(img, losango, cor_hex(paleta::OURO));
                }
            }
            Cor cor = cor_hex(coluna == 1 ? paleta::OURO_CLARO : paleta::TEXTO);
            // Volume labels are centred 150 pixels into the cell; every other label is centred in
            // its cell.
            float cx = volume ? x0 + 150 : x0 + MENU_CELULA_LARGURA / 2.0f;
            // The text is placed 11 pixels below the row's middle, with the same size and shadow
            // in both columns.
            escrever(img, f, 30, textos[i], cx, meio + 11, pintura_solida(cor), 0.6f);
        }
    return img;
}

Imagem recursos_volume() {
    // A volume's bar at each of its eleven levels (a row each, silent first): ten notches, lit
    // up to the level.
    const int niveis = 11, notches = 10;
    // The picture is 260 by 616: eleven rows of 56 pixels.
    Imagem img = imagem_criar(MENU_BARRA_LARGURA, niveis * MENU_CELULA_ALTURA);
    const float passo = 24, largura = 18;
    for (int nivel = 0; nivel < niveis; nivel++)
        for (int k = 0; k < notches; k++) {
            // Notch k sits at x = 10 + 24k, so the last notch spans 226 to 244, inside the
            // 260-pixel width. Its height is 10 + 2k (10 to 28), standing on a base 44 pixels down
            // the row, so the notches grow to the right.
            float x = 10 + k * passo, base = (float)(nivel * MENU_CELULA_ALTURA) + 44;
            float altura = 10 + 2.0f * k;
            Caminho n;
            caminho_retanguloArredondado(n, x, base - altura, largura, altura, 3);
            // Notch k is lit when k < nivel. Row 0 has none lit and row 10 has all ten.
            if (k < nivel)
                imagem_preencher(img, n,
                                 pintura_linear({0, base - altura}, cor_hex(paleta::OURO_CLARO),
                                                {0, base}, cor_hex(paleta::OURO)));
            else
                imagem_preencherCor(img, n, cor_hex(paleta::TEAL_CLARO, 0.3f));
        }
    return img;
}

// The game stretches these one-colour overlays over the whole screen: a few pixels are the
// same picture, and cost nothing to decode at start-up.
const int COR_LARGURA = 16, COR_ALTURA = 9;

Imagem recursos_vermelho() {
    // The flash of a hard landing: translucent so the scene shows through, red.
    return imagem_criar(COR_LARGURA, COR_ALTURA, cor_hex(0xb01e14, 0.55f));
}

Imagem recursos_preto() {
    // The black is fully opaque, unlike the red flash.
    return imagem_criar(COR_LARGURA, COR_ALTURA, cor_hex(0x000000));
}

namespace {

void creditos(Imagem& img, const std::u32string& titulo, float cx) {
    // A dark panel with the credits beside the picture's subject.
    const float topo = 90, largura = 560;
    Caminho painel;
    caminho_retanguloArredondado(painel, cx - largura / 2, topo, largura, 540, 18);
    material_sombra(img, painel, 0, 6, 10, 0.6f);
    imagem_preencherCor(img, painel, cor_hex(0x081618, 0.72f));
    Fonte* t = recursos_fonteTitulo();
    Fonte* f = recursos_fonteTexto();
    float y = topo + 62;
    // A title wider than 500 pixels at size 44 is shrunk in proportion. For example, one measuring
    // 625 is drawn at 44 × 500 / 625 = 35.2; shorter titles stay at 44.
    float tamanho = std::min(44.0f, 44 * 500 / texto_largura(t, 44, titulo));
    escrever(img, t, tamanho, titulo, cx, y, pintura_solida(cor_hex(paleta::OURO_CLARO)));
    ornamento(img, cx, y + 30, 200, cor_hex(paleta::OURO, 0.8f));
    // Entries larger than 25 (the 30 and 26 lines) are drawn in the title font; the rest use the
    // text font.
    const struct {
        const char32_t* texto;
        float tamanho;
        uint32_t cor;
    } linhas[] = {
        {U"Zembrasca", 30, paleta::TEXTO},
        {U"Jogo e motor: equipe Zembrasca", 22, paleta::TEXTO},
        {U"Imagens e sons gerados pelo pr\u00f3prio projeto, em c\u00f3digo", 19,
         paleta::TEAL_CLARO},
        {U"SFML \u00b7 Bullet Physics \u00b7 XZ Utils \u00b7 FreeType \u00b7 Ogg Vorbis \u00b7 "
         U"fontes DejaVu",
         17, paleta::TEAL_CLARO},
        {U"Obrigado por jogar!", 26, paleta::OURO},
        {U"Aperte R para jogar de novo", 20, paleta::TEXTO},
    };
    y += 100;
    for (const auto& l : linhas) {
        // Each line is shrunk in the same way to fit 520 pixels.
        float tam = std::min(l.tamanho, l.tamanho * 520 / texto_largura(f, l.tamanho, l.texto));
        escrever(img, l.tamanho > 25 ? t : f, tam, l.texto, cx, y, pintura_solida(cor_hex(l.cor)),
                 0.6f);
        // The spacing uses the nominal size, not the shrunk one. From y 252 the lines fall at 252,
        // 333, 397.2, 455.1, 508.8 and 581.4, all before the panel ends at 630.
        y += l.tamanho * 2.1f + 18;
    }
}

// Soft rays of light fanning out from a point.
void raiosDeLuz(Imagem& img, Ponto origem, float comprimento, int n, float abertura, float alfa,
                uint32_t semente) {
    Imagem camada = imagem_criar(img.largura, img.altura);
    Sorteio s{semente};
    Caminho c;
    for (int i = 0; i < n; i++) {
        // π + π/2 points straight up. The n rays are spread evenly over abertura about that
        // direction. With n = 11 and abertura 2.2 the step is 0.2, from -1.0 to +1.0 radians, each
        // jittered by up to 0.04.
        float a = PI + (i + 0.5f) / n * abertura - abertura / 2 + PI / 2;
        a += sorteio_faixa(s, -0.04f, 0.04f);
        // w is the ray's half-width in radians, so each triangle widens with distance from the
        // origin.
        float w = sorteio_faixa(s, 0.02f, 0.05f);
        Ponto p1 = {origem.x + std::cos(a - w) * comprimento,
                    origem.y + std::sin(a - w) * comprimento};
        Ponto p2 = {origem.x + std::cos(a + w) * comprimento,
                    origem.y + std::sin(a + w) * comprimento};
        caminho_poligono(c, {origem, p1, p2});
    }
    imagem_preencher(
        camada, c,
        pintura_radial(origem, comprimento, cor_hex(paleta::LUZ, 0.6f), cor_hex(paleta::LUZ, 0)));
    imagem_desfocar(camada, 8);
    imagem_compor(img, camada, 0, 0, alfa);
}

} // namespace

Imagem recursos_creditos1() {
    // The way out: a great arch opening on the dawn, the character walking into the light.
    Imagem img = imagem_criar(L, A, cor_hex(paleta::SOMBRA));
    Imagem parede = imagem_criar(L, A);
    material_parede(parede, 51, cor_hex(0x2f4f4d), 60, 0);
    imagem_compor(img, parede, 0, 0, 0.8f);
    Ponto centro = {930, 320};
    float raio = 190;
    Caminho vao;
    // The opening is a 41-point upper half-circle of radius 190 around (930, 320), extended below
    // the bottom edge.
    std::vector<Ponto> p;
    for (int i = 0; i <= 40; i++) {
        float a = PI + PI * i / 40;
        p.push_back({centro.x + raio * std::cos(a), centro.y + raio * std::sin(a)});
    }
    p.push_back({centro.x + raio, A + 5.0f});
    p.push_back({centro.x - raio, A + 5.0f});
    caminho_poligono(vao, p);
    // The whole dawn scene is built on its own layer (sky, sun glow, hills, ground). It is then
    // clipped to the opening, so it shows only through the arch.
    Imagem ceu = imagem_criar(L, A);
    imagem_pintarTudo(ceu, pintura_gradiente({0, 90}, {0, 520},
                                             {cor_hex(0x9cc8d8), cor_hex(0xf4e0b0),
                                              cor_hex(0xffc27a), cor_hex(0xf3935a)}));
    material_brilho(ceu, {centro.x, 470}, 260, cor_hex(0xfff4d0), 0.9f);
    Caminho morros;
    std::vector<Ponto> m = {{centro.x - 300, A + 0.0f}};
    for (int i = 0; i <= 40; i++) {
        float x = centro.x - 300 + 600 * i / 40.0f;
        // The hills run from x 630 to 1230, centred on the arch. Their crest sits near y 470,
        // lowered by noise and a sine.
        m.push_back({x, 470 - 40 * ruido_fbm(x / 120, 0, 5, 3) - 20 * std::sin(x / 90)});
    }
    m.push_back({centro.x + 300, A + 0.0f});
    caminho_poligono(morros, m);
    imagem_preencherCor(ceu, morros, cor_hex(0x6f8f7a));
    Caminho chao;
    caminho_retangulo(chao, 0, 520, L, A - 520);
    imagem_preencher(ceu, chao,
                     pintura_linear({0, 520}, cor_hex(0x9a8a62), {0, A}, cor_hex(0x5d5038)));
    imagem_recortarPorMascara(ceu, mascara_caminho(vao, L, A));
    imagem_compor(img, ceu, 0, 0);
    // The arch's stones.
    Caminho aduelas;
    // There are 13 stones, each spanning π/13 minus 0.01 radians at both ends, which leaves thin
    // joints. Each is 46 pixels deep. The two jamb rectangles that follow continue them from the
    // centre's height to the floor.
    for (int i = 0; i < 13; i++) {
        float a0 = PI + PI * i / 13 + 0.01f, a1 = PI + PI * (i + 1) / 13 - 0.01f;
        caminho_poligono(
            aduelas,
            {{centro.x + raio * std::cos(a0), centro.y + raio * std::sin(a0)},
             {centro.x + (raio + 46) * std::cos(a0), centro.y + (raio + 46) * std::sin(a0)},
             {centro.x + (raio + 46) * std::cos(a1), centro.y + (raio + 46) * std::sin(a1)},
             {centro.x + raio * std::cos(a1), centro.y + raio * std::sin(a1)}});
    }
    for (float lado : {-1.0f, 1.0f})
        caminho_retangulo(aduelas, lado < 0 ? centro.x - raio - 46 : centro.x + raio, centro.y, 46,
                          A - centro.y);
    imagem_preencher(img, aduelas, material_pedra(61, cor_hex(paleta::PEDRA), 14));
    // The bevel is applied after the stone fill.
    material_bisel(img, aduelas, 3, 1.0f);
    // The rays start at the glow on the horizon and are drawn over the stones.
    raiosDeLuz(img, {centro.x, 470}, 700, 11, 2.2f, 0.35f, 8);
    Imagem heroi = recursos_quadroPersonagem(1, 4, 1.6f);
    imagem_compor(img, heroi, (int)(centro.x - 102), 560 - 197);
    vinheta(img, 0.5f, 1.3f, 0.8f, cor_hex(0x020607));
    // The credits sit at x 330, on the left, opposite the arch.
    creditos(img, U"Voc\u00ea saiu das ru\u00ednas!", 330);
    return img;
}

Imagem recursos_creditos2() {
    // The hidden place: a chamber of glowing crystals around a treasure.
    Imagem img = imagem_criar(L, A, cor_hex(0x061416));
    Imagem parede = imagem_criar(L, A);
    material_parede(parede, 71, cor_hex(0x284847), 48, 0);
    imagem_compor(img, parede, 0, 0, 0.55f);
    material_brilho(img, {L / 2.0f, 560}, 560, cor_hex(0x3fb0a0), 0.35f);
    Sorteio s{909};
    for (int i = 0; i < 26; i++) {
        float x = sorteio_faixa(s, 20, L - 20);
        // Even-numbered crystals stand on the floor and odd ones hang from the ceiling. Floor
        // crystals get a negative height, so they point up. Each crystal makes five draws in a
        // fixed order.
        bool chao = i % 2 == 0;
        float base = chao ? sorteio_faixa(s, 640, 730) : sorteio_faixa(s, -10, 40);
        float altura = sorteio_faixa(s, 60, 190) * (chao ? -1 : 1);
        float largura = sorteio_faixa(s, 16, 38);
        float inclina = sorteio_faixa(s, -0.35f, 0.35f);
        // The tip leans by -altura × inclina. A floor crystal with height -100 and lean 0.2 has
        // its tip at (x + 20, base - 100).
        Ponto topo = {x + altura * inclina * -1, base + altura};
        Caminho c;
        caminho_poligono(c, {{x - largura, base},
                             {x - largura * 0.7f, base + altura * 0.75f},
                             topo,
                             {x + largura * 0.7f, base + altura * 0.75f},
                             {x + largura, base}});
        // The glow is drawn before the body, so the crystal covers its centre.
        material_brilho(img, topo, 70, cor_hex(0x5fe0cc), 0.3f);
        imagem_preencher(img, c,
                         pintura_linear({x - largura, 0}, cor_hex(0x9ff5e4), {x + largura, 0},
                                        cor_hex(0x1f7f76)));
        material_bisel(img, c, 2, 0.8f);
    }
    // Gold in the middle of the room.
    const float ouro = 330;
    material_brilho(img, {ouro, 600}, 260, cor_hex(paleta::LUZ), 0.55f);
    // A heap of coins, drawn from the back of the heap to the front.
    Sorteio m{5};
    struct Moeda {
        float x, y, giro;
    };
    std::vector<Moeda> moedas;
    for (int i = 0; i < 260; i++) {
        float dx = sorteio_faixa(m, -1, 1);
        // dx × |dx| keeps the sign but crowds the coins towards the centre: a draw of 0.5 lands
        // 47.5 pixels out, not 95.
        dx = dx * std::fabs(dx) * 190;
        // The heap's height follows a bell curve of width 70 and peak 75. At 140 pixels out it is
        // 75 × e⁻² ≈ 10.
        float altura = 75 * std::exp(-dx * dx / (2 * 70 * 70));
        moedas.push_back({ouro + dx, 668 - sorteio_real(m) * altura, sorteio_faixa(m, 0.5f, 1)});
    }
    // Sorting by y ascending draws the higher coins, further back, first, so the lower ones
    // overlap them.
    std::sort(moedas.begin(), moedas.end(),
              [](const Moeda& a, const Moeda& b) { return a.y < b.y; });
    for (const Moeda& c : moedas) {
        Caminho moeda;
        // giro between 0.5 and 1 gives ellipses 9 pixels across and 2.0 to 4.05 pixels tall.
        caminho_elipse(moeda, c.x, c.y, 9, 9 * c.giro * 0.45f);
        imagem_preencher(img, moeda,
                         pintura_linear({c.x - 6, c.y - 4}, cor_hex(paleta::OURO_CLARO),
                                        {c.x + 6, c.y + 4}, cor_hex(paleta::OURO_ESCURO)));
    }
    material_brilho(img, {ouro, 610}, 120, cor_hex(paleta::OURO_CLARO), 0.35f);
    // The frame is mirrored horizontally and placed at x 420, just right of the heap's centre at
    // 330.
    Imagem heroi = imagem_espelharX(recursos_quadroPersonagem(0, 14, 1.6f));
    imagem_compor(img, heroi, 420, 660 - 197);
    raiosDeLuz(img, {ouro, 620}, 600, 9, 1.6f, 0.25f, 9);
    vinheta(img, 0.55f, 1.3f, 0.85f, cor_hex(0x020607));
    // The credits sit at x 950, across the room from the treasure.
    creditos(img, U"Voc\u00ea encontrou o lugar escondido!", 950);
    return img;
}
