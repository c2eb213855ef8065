// The puzzle objects: the moving stone pillar, door, chest, floor button, lever and the key
// counter. Sizes follow the collision shapes the content gives each object.
#include <cmath>

#include "materiais.h"
#include "recursos.h"

namespace {

const float PI = 3.14159265f;

void rebite(Imagem& img, float x, float y, float r) {
    Caminho c;
    caminho_circulo(c, x, y, r);
    // The radial fill is lightest at a point up and left of the centre and darkens over 1.6 radii,
    // matching the upper-left light of the other pictures.
    imagem_preencher(img, c,
                     pintura_radial({x - r * 0.4f, y - r * 0.4f}, r * 1.6f,
                                    cor_hex(paleta::FERRO_CLARO), cor_hex(paleta::FERRO_ESCURO)));
}

// A plain stone slab with a bronze band, for the ends of the pillar.
void capitel(Imagem& img, float y, float altura, bool faixaEmBaixo, uint32_t semente) {
    // A 120-wide slab. The 7-pixel bronze band sits 8 pixels above its bottom or 1 below its top,
    // with rivets at x 10, 35, 60, 85 and 110.
    material_blocoPedra(img, 0, y, 120, altura, semente, cor_hex(paleta::PEDRA_ESCURA));
    float fy = faixaEmBaixo ? y + altura - 8 : y + 1;
    Caminho faixa;
    caminho_retangulo(faixa, 0, fy, 120, 7);
    imagem_preencher(img, faixa,
                     material_metal({0, fy}, {0, fy + 7}, cor_hex(paleta::BRONZE_ESCURO),
                                    cor_hex(paleta::BRONZE), cor_hex(paleta::BRONZE_CLARO)));
    for (float x = 10; x < 120; x += 25) rebite(img, x, fy + 3.5f, 2);
}

} // namespace

Imagem recursos_bloco() {
    Imagem img = imagem_criar(120, 800, cor_hex(0x1f1a18));
    capitel(img, 0, 26, true, 11);
    capitel(img, 774, 26, false, 12);
    const int cursos = 8;
    // The capitals take y 0–26 and 774–800. The eight courses share the 748 pixels between them,
    // 93.5 each.
    float topo = 26, fundo = 774, altura = (fundo - topo) / cursos;
    for (int k = 0; k < cursos; k++) {
        // Each stone is inset 1.5 pixels with a 3-pixel joint between courses. The tone cycles
        // 0.92, 1.0, 1.08 with k % 3.
        float y = topo + k * altura + 1.5f, h = altura - 3;
        Cor tom = cor_escurecer(cor_hex(paleta::PEDRA), 0.92f + 0.08f * (k % 3));
        // Even courses hold one 114-wide stone. Odd courses hold two 55.5-wide stones, from 3 to
        // 58.5 and from 61.5 to 117, leaving a 3-pixel joint in the middle.
        if (k % 2 == 0) {
            material_blocoPedra(img, 3, y, 114, h, 100 + k, tom);
        } else {
            material_blocoPedra(img, 3, y, 55.5f, h, 200 + k, tom);
            material_blocoPedra(img, 61.5f, y, 55.5f, h, 300 + k, tom);
        }
    }
    // 26 + 4.5 × 93.5 = 446.75, the middle of the fifth course (k = 4, from 400 to 493.5), so the
    // rune sits on one whole stone.
    material_runa(img, {60, topo + 4.5f * altura}, 34, 1.0f);
    return img;
}

Imagem recursos_porta() {
    Imagem img = imagem_criar(40, 150, cor_hex(0x1c130d));
    for (int k = 0; k < 3; k++) {
        Caminho tabua;
        // Three 11-wide planks at x 2.5, 14.5 and 26.5, with 1-pixel gaps. The dark background
        // shows through the gaps as seams.
        caminho_retanguloArredondado(tabua, 2.5f + k * 12, 2, 11, 146, 1.5f);
        imagem_preencher(img, tabua, material_madeira(40 + k, cor_hex(paleta::MADEIRA), true));
        material_bisel(img, tabua, 1.2f, 0.8f);
    }
    for (float y : {12.0f, 66.0f, 128.0f}) {
        Caminho faixa;
        caminho_retangulo(faixa, 0, y, 40, 7);
        // Each iron band gets its shadow first and then its metal fill, so the shadow only shows
        // below it. Rivets sit at x 6, 20 and 34.
        material_sombra(img, faixa, 0, 1.5f, 1.2f, 0.7f);
        imagem_preencher(img, faixa,
                         material_metal({0, y}, {0, y + 7}, cor_hex(paleta::FERRO_ESCURO),
                                        cor_hex(paleta::FERRO), cor_hex(paleta::FERRO_CLARO)));
        for (float x : {6.0f, 20.0f, 34.0f}) rebite(img, x, y + 3.5f, 1.6f);
    }
    // The lock: a bronze plate with a keyhole.
    Caminho placa;
    // An 18 × 24 plate centred on x = 20. The keyhole is a circle at (20, 95) with a trapezoid
    // widening from y 96 to 103.
    caminho_retanguloArredondado(placa, 11, 86, 18, 24, 3);
    material_sombra(img, placa, 0.5f, 1.5f, 1.5f, 0.7f);
    imagem_preencher(img, placa,
                     material_metal({11, 86}, {29, 110}, cor_hex(paleta::BRONZE_ESCURO),
                                    cor_hex(paleta::BRONZE), cor_hex(paleta::BRONZE_CLARO)));
    material_bisel(img, placa, 1.2f, 1.0f);
    Caminho fechadura;
    caminho_circulo(fechadura, 20, 95, 2.6f);
    caminho_poligono(fechadura, {{18.6f, 96}, {21.4f, 96}, {22.3f, 103}, {17.7f, 103}});
    imagem_preencherCor(img, fechadura, cor_hex(0x120b07));
    for (float y : {89.0f, 107.0f}) rebite(img, 20, y, 1.3f);
    return img;
}

namespace {

// The chest in a slight top-down view: x across, y up, z back from the front face.
struct Camera3 {
    float chao = 68, centro = 35;
    Ponto ver(float x, float y, float z) const {
        float encolhe = 1 - 0.004f * z;
        // Each unit of depth shrinks x towards the centre line by 0.4% and raises the point 0.35
        // pixels, and y counts up from the floor line at 68. For example, (63, 27, 24) gives 35 +
        // 28 × 0.904 ≈ 60.3 across and 68 − 27 − 8.4 = 32.6 down.
        return {centro + (x - centro) * encolhe, chao - y - 0.35f * z};
    }
};

// The chest body spans x 7 to 63, 24 deep and 27 tall.
const float BX0 = 7, BX1 = 63, PROF = 24, ALT = 27;

void quadrilatero(Imagem& img, Ponto a, Ponto b, Ponto c, Ponto d, const Pintura& p) {
    Caminho k;
    caminho_poligono(k, {a, b, c, d});
    imagem_preencher(img, k, p);
}

// abertura is the lid's turn in radians about the back hinge. The drawing order is fixed: inside,
// then lid faces, then hasp, then the body front over the lid's lower edge, then the key and
// sparkles.
void desenharBau(Imagem& img, float abertura, float luz) {
    Camera3 cam;
    Cor madeira = cor_hex(paleta::MADEIRA);
    // Inside (seen when the lid is up): dark wood with gold light from within.
    if (abertura > 0) {
        quadrilatero(img, cam.ver(BX0 + 2, ALT, 2), cam.ver(BX1 - 2, ALT, 2),
                     cam.ver(BX1 - 2, ALT, PROF - 2), cam.ver(BX0 + 2, ALT, PROF - 2),
                     pintura_solida(cor_hex(0x1d110a)));
        Ponto meio = cam.ver(35, ALT, PROF / 2);
        material_brilho(img, meio, 26, cor_hex(paleta::LUZ), 0.55f * luz);
    }
    // Lid: a half barrel hinged at the back of the top, turned back by abertura.
    std::vector<Ponto> perfil; // (z, y) around the lid, front bottom first
    // Profile in (z, y): the front edge 7 tall, then nine points of a half ellipse 12 across and 8
    // high, then the back edge down to (24, 0).
    perfil.push_back({0, 0});
    perfil.push_back({0, 7});
    for (int i = 1; i < 10; i++) {
        float a = PI * i / 10;
        perfil.push_back({PROF / 2 - std::cos(a) * PROF / 2, 7 + std::sin(a) * 8});
    }
    perfil.push_back({PROF, 7});
    perfil.push_back({PROF, 0});
    float ca = std::cos(abertura), sa = std::sin(abertura);
    std::vector<Ponto> girado; // (z, y) in chest space
    for (Ponto q : perfil) {
        float z = q.x - PROF, y = q.y;
        // Rotates each point about the hinge at (PROF, ALT). At abertura 0 this gives (q.x, ALT +
        // q.y), so the closed lid sits on the body's top.
        girado.push_back({PROF + z * ca + y * sa, ALT - z * sa + y * ca});
    }
    // Faces of the convex profile that look towards the viewer, back to front.
    struct Face {
        int i;
        float prof;
    };
    std::vector<Face> faces;
    for (size_t i = 0; i < girado.size(); i++) {
        Ponto a = girado[i], b = girado[(i + 1) % girado.size()];
        // Outward normal of the clockwise (z, y) profile, against the direction of view.
        Ponto n = {-(b.y - a.y), b.x - a.x};
        // A face is kept only when its normal points towards the viewer, who looks from the front
        // and slightly from above (direction −1, 0.35 in z, y).
        if (-n.x + 0.35f * n.y <= 0) continue;
        faces.push_back({(int)i, -(a.x + b.x) + 0.35f * (a.y + b.y)});
    }
    for (const Face& f : faces) {
        Ponto a = girado[f.i], b = girado[(f.i + 1) % girado.size()];
        // The last edge runs from (PROF, 0) back to (0, 0), the underside of the lid. It faces the
        // viewer only once the lid is up, and it is drawn dark with no straps.
        bool dentro = f.i == (int)girado.size() - 1; // the underside
        Ponto n = {-(b.y - a.y), b.x - a.x};
        float len = std::sqrt(n.x * n.x + n.y * n.y);
        // Faces tilted up get brighter and back-tilted ones slightly darker, clamped to 0.35..1.
        // The lid's bronze straps reuse the same factor.
        float luzFace = mat_limitar(0.55f + 0.45f * (n.y / len) - 0.15f * (n.x / len), 0.35f, 1);
        Cor tom = dentro ? cor_hex(0x4a2e1c) : cor_escurecer(madeira, luzFace);
        Pintura p = material_madeira(70 + f.i, tom, false);
        // Each face spans x 6 to 64, one pixel past the body on each side, so the lid overhangs
        // it.
        quadrilatero(img, cam.ver(BX0 - 1, a.y, a.x), cam.ver(BX1 + 1, a.y, a.x),
                     cam.ver(BX1 + 1, b.y, b.x), cam.ver(BX0 - 1, b.y, b.x), p);
        if (dentro) continue;
        // Bronze straps across the lid.
        for (float x : {14.0f, 56.0f})
            quadrilatero(img, cam.ver(x - 3, a.y, a.x), cam.ver(x + 3, a.y, a.x),
                         cam.ver(x + 3, b.y, b.x), cam.ver(x - 3, b.y, b.x),
                         pintura_solida(cor_escurecer(cor_hex(paleta::BRONZE), luzFace)));
    }
    // The hasp hangs from the front of the lid.
    Ponto frenteBaixo = cam.ver(35, girado[0].y, girado[0].x);
    Ponto frenteAlto = cam.ver(35, girado[1].y, girado[1].x);
    // The hasp runs between the lid's front-bottom and front-top points. It is drawn only below
    // 1.2 radians, so of the sheet's frames the widest open (1.85) has none.
    if (abertura < 1.2f) {
        Caminho fecho;
        caminho_retanguloArredondado(fecho, frenteBaixo.x - 3.5f,
                                     std::min(frenteAlto.y, frenteBaixo.y) - 1, 7,
                                     std::fabs(frenteBaixo.y - frenteAlto.y) + 3, 1.5f);
        imagem_preencherCor(img, fecho, cor_hex(paleta::BRONZE_CLARO));
    }
    // Body front.
    Ponto a = cam.ver(BX0, ALT, 0), b = cam.ver(BX1, 0, 0);
    // a is the front's top-left at (7, 41) and b its bottom-right at (63, 68): a 56 × 27 face.
    Caminho frente;
    caminho_retangulo(frente, a.x, a.y, b.x - a.x, b.y - a.y);
    imagem_preencher(img, frente, material_madeira(90, madeira, false));
    // Planks.
    Caminho fenda;
    caminho_retangulo(fenda, a.x, a.y + 13, b.x - a.x, 1.2f);
    imagem_preencherCor(img, fenda, cor_hex(0x24150c, 0.8f));
    material_bisel(img, frente, 1.5f, 0.8f);
    // The body straps use the same x positions, 14 and 56, as the lid straps, so they line up when
    // the lid is closed.
    for (float x : {14.0f, 56.0f}) {
        Caminho cinta;
        caminho_retangulo(cinta, x - 3, a.y, 6, b.y - a.y);
        imagem_preencher(img, cinta,
                         material_metal({x - 3, 0}, {x + 3, 0}, cor_hex(paleta::BRONZE_ESCURO),
                                        cor_hex(paleta::BRONZE), cor_hex(paleta::BRONZE_CLARO)));
        rebite(img, x, a.y + 4, 1.3f);
        rebite(img, x, b.y - 4, 1.3f);
    }
    // Lock plate.
    Caminho placa;
    caminho_retanguloArredondado(placa, 30, a.y + 2, 10, 11, 2);
    imagem_preencher(img, placa,
                     material_metal({30, 0}, {40, 0}, cor_hex(paleta::BRONZE_ESCURO),
                                    cor_hex(paleta::BRONZE), cor_hex(paleta::BRONZE_CLARO)));
    Caminho buraco;
    caminho_circulo(buraco, 35, a.y + 6.5f, 1.6f);
    caminho_retangulo(buraco, 34.3f, a.y + 6.5f, 1.4f, 4);
    imagem_preencherCor(img, buraco, cor_hex(0x120b07));
    // Within recursos_bau only the last frame (luz 1) passes this test, so only that frame shows
    // the key.
    if (abertura > 0 && luz > 0.9f) {
        // The key waiting inside, and the light it gives.
        material_brilho(img, {35, 22}, 22, cor_hex(paleta::LUZ), 0.45f);
        material_chave(img, {36, 20}, 0.62f, true);
        for (Ponto s : {Ponto{18, 12}, Ponto{54, 9}, Ponto{44, 3}}) {
            Caminho estrela;
            // A four-pointed star: tips 3 pixels out, waist points 0.8 pixels out on the
            // diagonals.
            caminho_poligono(estrela, {{s.x, s.y - 3},
                                       {s.x + 0.8f, s.y - 0.8f},
                                       {s.x + 3, s.y},
                                       {s.x + 0.8f, s.y + 0.8f},
                                       {s.x, s.y + 3},
                                       {s.x - 0.8f, s.y + 0.8f},
                                       {s.x - 3, s.y},
                                       {s.x - 0.8f, s.y - 0.8f}});
            imagem_preencherCor(img, estrela, cor_hex(paleta::OURO_CLARO, 0.9f));
        }
    }
}

} // namespace

Imagem recursos_bau() {
    Imagem folha = imagem_criar(280, 70);
    // Four 70 × 70 frames left to right, pairing lid angles in radians with the inner light. Frame
    // k is placed at x = k × 70.
    const float aberturas[4] = {0, 0.4f, 1.05f, 1.85f};
    const float luzes[4] = {0, 0.5f, 0.8f, 1};
    for (int k = 0; k < 4; k++) {
        Imagem q = imagem_criar(70, 70);
        // Contact shadow on the floor.
        Caminho sombra;
        // The contact shadow is centred on y 68, the same floor line the chest's camera uses.
        caminho_elipse(sombra, 35, 68, 32, 3);
        material_sombra(q, sombra, 0, 0, 2, 0.6f);
        desenharBau(q, aberturas[k], luzes[k]);
        imagem_compor(folha, q, k * 70, 0);
    }
    return folha;
}

Imagem recursos_botao() {
    Imagem img = imagem_criar(60, 35);
    // Pedestal below the plate, then the plate: its top 10 pixels are what the foot presses.
    material_blocoPedra(img, 5, 9, 50, 26, 500, cor_hex(paleta::PEDRA_ESCURA));
    Caminho fenda;
    caminho_retangulo(fenda, 5, 9, 50, 3);
    imagem_preencherCor(img, fenda, cor_hex(paleta::SOMBRA, 0.8f));
    Caminho placa;
    // A capsule from x 5 to 55 with radius 4.8 around y 5, covering about y 0.2 to 9.8.
    caminho_capsula(placa, {5, 5}, {55, 5}, 4.8f, 4.8f);
    material_sombra(img, placa, 0, 1.5f, 1.2f, 0.8f);
    imagem_preencher(img, placa,
                     material_metal({0, 0.5f}, {0, 10}, cor_hex(paleta::BRONZE_ESCURO),
                                    cor_hex(paleta::BRONZE), cor_hex(paleta::BRONZE_CLARO)));
    material_bisel(img, placa, 1.2f, 0.9f);
    Caminho marca;
    caminho_poligono(marca, {{30, 2}, {36, 5}, {30, 8}, {24, 5}});
    imagem_preencherCor(img, marca, cor_hex(paleta::SOMBRA, 0.8f));
    Caminho luz;
    // The inner diamond is the outer mark shrunk to 0.6, so a dark rim stays around the teal
    // light.
    caminho_poligono(luz, {{30, 3.2f}, {33.6f, 5}, {30, 6.8f}, {26.4f, 5}});
    material_brilho(img, {30, 5}, 9, cor_hex(paleta::TEAL_CLARO), 0.5f);
    imagem_preencherCor(img, luz, cor_hex(0x9fe6d8));
    return img;
}

Imagem recursos_alavancaBase() {
    Imagem img = imagem_criar(50, 30);
    material_blocoPedra(img, 1, 12, 48, 18, 600, cor_hex(paleta::PEDRA_ESCURA));
    // A bronze hub; the handle's pivot is at (25, 5), under the bolt.
    Caminho cubo;
    // The hub, radius 12.5 at (25, 13), reaches up to y 0.5. The stone block below starts at y 12.
    caminho_circulo(cubo, 25, 13, 12.5f);
    material_sombra(img, cubo, 0, 1, 1.2f, 0.6f);
    imagem_preencher(img, cubo,
                     material_metal({13, 1}, {37, 20}, cor_hex(paleta::BRONZE_ESCURO),
                                    cor_hex(paleta::BRONZE), cor_hex(paleta::BRONZE_CLARO)));
    material_bisel(img, cubo, 1.4f, 0.9f);
    // The slot the handle swings in.
    std::vector<Ponto> arco;
    for (int i = 0; i <= 12; i++) {
        // Thirteen points on a radius-8 arc about the hub centre, ±0.62 radians around straight
        // up. Its middle point is (25, 5), under the pivot bolt drawn next.
        float a = -PI / 2 + (-0.62f + 1.24f * i / 12);
        arco.push_back({25 + std::cos(a) * 8, 13 + std::sin(a) * 8});
    }
    Caminho fenda;
    caminho_linha(fenda, arco, 2.4f);
    imagem_preencherCor(img, fenda, cor_hex(0x1a120a, 0.85f));
    rebite(img, 25, 5, 3);
    for (float x : {5.0f, 45.0f}) rebite(img, x, 21, 1.6f);
    return img;
}

Imagem recursos_alavancaHaste() {
    Imagem img = imagem_criar(15, 40);
    // Pivot at the bottom centre; the knob at the top.
    Caminho haste;
    // The iron shaft runs from the bottom edge up to y 11, under the grip and knob drawn after it.
    caminho_capsula(haste, {7.5f, 39}, {7.5f, 11}, 2.1f, 2.1f);
    imagem_preencher(img, haste,
                     material_metal({5.4f, 0}, {9.6f, 0}, cor_hex(paleta::FERRO_ESCURO),
                                    cor_hex(paleta::FERRO), cor_hex(paleta::FERRO_CLARO)));
    Caminho empunhadura;
    caminho_capsula(empunhadura, {7.5f, 21}, {7.5f, 12}, 2.8f, 2.8f);
    imagem_preencher(img, empunhadura,
                     material_metal({4.7f, 0}, {10.3f, 0}, cor_hex(0x2e1d13), cor_hex(0x5c3b27),
                                    cor_hex(0x84593a)));
    // Dark wraps across the grip at y 13.5, 16 and 18.5, each slanting slightly upward to the
    // right.
    for (float y = 13.5f; y < 21; y += 2.5f) {
        Caminho volta;
        caminho_capsula(volta, {4.9f, y + 0.8f}, {10.1f, y - 0.4f}, 0.45f, 0.45f);
        imagem_preencherCor(img, volta, cor_hex(0x24160e, 0.8f));
    }
    Caminho bola;
    caminho_circulo(bola, 7.5f, 7, 6.3f);
    // The knob, radius 6.3 at y 7, is lit from a point up and left and topped by a small white
    // reflection.
    imagem_preencher(img, bola, pintura_radial({5.5f, 5}, 9, cor_hex(0xe07a5a), cor_hex(0x5e1f18)));
    Caminho reflexo;
    caminho_elipse(reflexo, 5.6f, 4.6f, 1.8f, 1.2f);
    imagem_preencherCor(img, reflexo, cor_hex(0xffffff, 0.6f));
    return img;
}

Imagem recursos_chaves() {
    const int L = 150, A = 60;
    // Three 150 × 60 frames stacked: frame n shows n gold keys of two, the rest as empty slots.
    Imagem folha = imagem_criar(L, A * 3);
    for (int n = 0; n < 3; n++) {
        Imagem q = imagem_criar(L, A);
        Caminho painel;
        caminho_retanguloArredondado(painel, 3, 3, L - 6, A - 6, 12);
        material_sombra(q, painel, 0, 2, 2, 0.5f);
        imagem_preencher(q, painel,
                         pintura_linear({0, 3}, cor_hex(paleta::TEAL_ESCURO, 0.78f), {0, A - 3},
                                        cor_hex(paleta::SOMBRA, 0.85f)));
        Caminho borda;
        caminho_retanguloArredondado(borda, 3, 3, L - 6, A - 6, 12);
        Caminho dentro;
        caminho_retanguloArredondado(dentro, 5, 5, L - 10, A - 10, 10);
        caminho_inverter(dentro);
        // The border ring is the outer rounded rectangle plus the reversed one inset 2 pixels, so
        // only a 2-pixel frame is filled.
        borda.contornos.insert(borda.contornos.end(), dentro.contornos.begin(),
                               dentro.contornos.end());
        imagem_preencher(q, borda,
                         pintura_linear({0, 3}, cor_hex(paleta::OURO_CLARO, 0.8f), {0, A},
                                        cor_hex(paleta::OURO_ESCURO, 0.8f)));
        // Keys sit at x 46 and 106, centred vertically. Key k is gold only when k < n.
        for (int k = 0; k < 2; k++) material_chave(q, {46.0f + k * 60, A / 2.0f}, 1.15f, k < n);
        imagem_compor(folha, q, 0, n * A);
    }
    return folha;
}
