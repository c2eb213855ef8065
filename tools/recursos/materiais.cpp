/*
 * Builds the shared look as paint functions and drawing routines over the raster layer.
 * material_pedra and material_madeira return closures that colour a point from noise, and
 * material_metal wraps a five-stop gradient. The other routines fill paths on an Imagem and add
 * relief, blur or compositing. material_blocoPedra and material_parede reuse the stone closure,
 * and material_chave uses the drop shadow and the metal. Variation that must repeat, per wall
 * course or per stone, comes from an integer hash of a seed and an index, not from a running
 * random state.
 */
#include "materiais.h"

#include <algorithm>
#include <cmath>

namespace {

const float PI = 3.14159265f;

// Mixes two 32-bit values into one with multiply and xor-shift rounds. Unsigned arithmetic wraps,
// so the overflow in each product is well defined.
uint32_t hashInteiro(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9e3779b9u ^ (b + 0x7f4a7c15u) * 0x85ebca6bu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

// Keeps the top 24 bits of the hash and divides by 2^24, giving a value in [0, 1). A float holds
// 24 bits exactly, so the result never rounds up to 1.
float hashReal(uint32_t a, uint32_t b) {
    return (hashInteiro(a, b) >> 8) / 16777216.0f;
}

} // namespace

Pintura material_pedra(uint32_t semente, Cor base, float escala, int periodoX) {
    // A tiling picture needs a whole number of noise cells across its period.
    int periodo = periodoX > 0 ? std::max(1, (int)std::lround(periodoX / escala)) : 0;
    int periodoGrao = periodoX > 0 ? std::max(1, (int)std::lround(periodoX / 2.5f)) : 0;
    // Rounds the blotch size so the period holds a whole number of cells. For example, periodoX
    // 320 with escala 14 gives periodo lround(22.86) = 23 and escala 320/23 ≈ 13.91. With periodoX
    // 0 both periods stay 0 and escala is used as given.
    if (periodoX > 0) escala = (float)periodoX / periodo;
    // The 2.5-pixel grain gets the same treatment. With 320 it is 128 cells of exactly 2.5; with
    // 100 it is 40 cells of 2.5.
    float grao = periodoX > 0 ? (float)periodoX / periodoGrao : 2.5f;
    Cor frio = cor_hex(paleta::TEAL_ESCURO);
    return [=](float x, float y) {
        float n = ruido_fbm(x / escala, y / escala, semente, 4, periodo);
        float fino = ruido_valor(x / grao, y / grao, semente + 7, periodoGrao);
        // Brightness factor from the coarse and fine noise. For example, n = 0.5 and fino = 0.5
        // give k = 0.96. Below, the cool mix weight is (0.38 − n)·1.2 clamped to 0..0.25, so n =
        // 0.2 mixes 0.216 of the shadow colour and any n ≥ 0.38 mixes none.
        float k = 0.8f + 0.32f * n + 0.14f * (fino - 0.5f);
        Cor c = cor_escurecer(base, k);
        // Hollows turn towards the cool shadow colour.
        return cor_misturar(c, frio, mat_limitar((0.38f - n) * 1.2f, 0, 0.25f));
    };
}

Pintura material_madeira(uint32_t semente, Cor base, bool vertical) {
    return [=](float x, float y) {
        // u runs across the grain and v along it, so the vertical flag only swaps the axes. The
        // sine advances 1.7 radians per pixel of u, a stripe about every 3.7 pixels, bent by
        // noise. Squaring veio narrows the light bands, and k stays near 0.78..1.0, shifted ±0.1
        // by the blotch noise.
        float u = vertical ? x : y, v = vertical ? y : x;
        float torcao = ruido_fbm(u / 6, v / 40, semente, 3) * 6;
        float veio = 0.5f + 0.5f * std::sin((u + torcao) * 1.7f);
        float mancha = ruido_fbm(u / 3, v / 60, semente + 3, 2);
        float k = 0.78f + 0.22f * veio * veio + 0.2f * (mancha - 0.5f);
        return cor_escurecer(base, k);
    };
}

Pintura material_metal(Ponto a, Ponto b, Cor escuro, Cor base, Cor claro) {
    // The five stops put the light tone second and the dark one last, so the sheen lies near a and
    // the shade at b.
    return pintura_gradiente(a, b, {base, claro, base, base, escuro});
}

void material_bisel(Imagem& img, const Caminho& c, float sigma, float forca) {
    Mascara m = mascara_caminho(c, img.largura, img.altura);
    imagem_relevo(img, m, sigma, LUZ_PADRAO, cor_hex(0xfff2d8, 0.55f),
                  cor_hex(paleta::SOMBRA, 0.7f), forca);
}

// The offset copy of the path is filled on a separate layer, so the blur spreads only the shadow,
// and the layer is then blended in at alfa. Callers draw this before filling the shape itself, so
// the shape covers the shadow's core.
void material_sombra(Imagem& img, const Caminho& c, float dx, float dy, float sigma, float alfa) {
    Imagem camada = imagem_criar(img.largura, img.altura);
    Caminho deslocado = c;
    caminho_transformar(deslocado, transf_translacao(dx, dy));
    imagem_preencherCor(camada, deslocado, cor_hex(0x050c0e));
    imagem_desfocar(camada, sigma);
    imagem_compor(img, camada, 0, 0, alfa);
}

void material_blocoPedra(Imagem& img, float x, float y, float largura, float altura,
                         uint32_t semente, Cor base) {
    Caminho bloco;
    caminho_retanguloArredondado(bloco, x, y, largura, altura, 2.5f);
    // Fill with 14-pixel blotches and no tiling period. The Sorteio seeded from semente makes the
    // cracks the same for a given seed.
    imagem_preencher(img, bloco, material_pedra(semente, base, 14));
    // Cracks: short random walks in a darker tone.
    Sorteio s{semente * 31u + 5u};
    // Roughly one crack per 4000 square pixels, plus one. For example, 114 × 90.5 gives 2 + 1 = 3.
    // Each is skipped when its first draw is under 0.45.
    int rachas = (int)(largura * altura / 4000) + 1;
    for (int k = 0; k < rachas; k++) {
        if (sorteio_real(s) < 0.45f) continue;
        Ponto p = {x + sorteio_faixa(s, 0.15f, 0.85f) * largura,
                   y + sorteio_faixa(s, 0.15f, 0.85f) * altura};
        float angulo = sorteio_faixa(s, 0, 6.2832f);
        std::vector<Ponto> linha = {p};
        // Each crack takes 3 to 6 steps of 4.5 pixels, turning up to ±0.7 radians per step. It is
        // clamped 3 pixels inside the block so it never reaches the bevelled edge.
        int passos = 3 + (int)(sorteio_real(s) * 4);
        for (int i = 0; i < passos; i++) {
            angulo += sorteio_faixa(s, -0.7f, 0.7f);
            p = mat_somar(p, {std::cos(angulo) * 4.5f, std::sin(angulo) * 4.5f});
            p.x = mat_limitar(p.x, x + 3, x + largura - 3);
            p.y = mat_limitar(p.y, y + 3, y + altura - 3);
            linha.push_back(p);
        }
        Caminho racha;
        caminho_linha(racha, linha, 0.9f);
        imagem_preencherCor(img, racha, cor_hex(paleta::SOMBRA, 0.55f));
        // The same line, moved 0.6 right and 0.8 down and drawn faint and warm, gives each groove
        // a lit lower lip.
        caminho_transformar(racha, transf_translacao(0.6f, 0.8f));
        imagem_preencherCor(img, racha, cor_hex(0xfff0d0, 0.12f));
    }
    // The bevel comes last so its relief also lies over the cracks.
    material_bisel(img, bloco, 2.2f, 1.0f);
}

void material_chave(Imagem& img, Ponto centro, float escala, bool cheia) {
    // Bow (a ring), shaft and bit, lying left to right.
    auto p = [&](float x, float y) { return Ponto{centro.x + x * escala, centro.y + y * escala}; };
    Caminho chave;
    caminho_circulo(chave, p(-15, 0).x, p(-15, 0).y, 9 * escala);
    caminho_retanguloArredondado(chave, p(-8, -2.2f).x, p(-8, -2.2f).y, 28 * escala, 4.4f * escala,
                                 1.5f * escala);
    caminho_retangulo(chave, p(12, 0).x, p(12, 0).y, 3.5f * escala, 8 * escala);
    caminho_retangulo(chave, p(17, 0).x, p(17, 0).y, 3 * escala, 6 * escala);
    caminho_circulo(chave, p(-4, 0).x, p(-4, 0).y, 3.2f * escala);
    Caminho furo;
    caminho_circulo(furo, p(-15, 0).x, p(-15, 0).y, 4.2f * escala);
    // The inner circle of the bow is reversed and appended to the key's contours so that it cuts a
    // hole in the ring.
    caminho_inverter(furo);
    for (auto& contorno : furo.contornos) chave.contornos.push_back(contorno);
    if (!cheia) {
        imagem_preencherCor(img, chave, cor_hex(paleta::SOMBRA, 0.55f));
        Caminho borda = chave;
        // The empty slot takes its relief from the opposite light (lower right), so it reads as
        // sunk into the panel.
        imagem_relevo(img, mascara_caminho(borda, img.largura, img.altura), 1.2f * escala,
                      {0.55f, 0.85f}, cor_hex(paleta::TEAL_CLARO, 0.5f), cor_hex(0x000000, 0.4f),
                      1.0f);
        return;
    }
    material_sombra(img, chave, 1.5f * escala, 2 * escala, 1.5f * escala, 0.6f);
    imagem_preencher(img, chave,
                     material_metal(p(0, -9), p(0, 9), cor_hex(paleta::OURO_ESCURO),
                                    cor_hex(paleta::OURO), cor_hex(paleta::OURO_CLARO)));
    imagem_relevo(img, mascara_caminho(chave, img.largura, img.altura), 1.3f * escala, LUZ_PADRAO,
                  cor_hex(0xffffff, 0.7f), cor_hex(0x5a3a10, 0.6f), 1.2f);
}

void material_brilho(Imagem& img, Ponto centro, float raio, Cor cor, float alfa) {
    Caminho c;
    caminho_circulo(c, centro.x, centro.y, raio);
    Cor fora = cor_alfa(cor, 0);
    imagem_preencher(
        img, c,
        [=](float x, float y) {
            float d =
                std::sqrt((x - centro.x) * (x - centro.x) + (y - centro.y) * (y - centro.y)) / raio;
            float t = mat_limitar(1 - d, 0, 1);
            return cor_misturar(fora, cor, t * t);
        },
        alfa);
}

void material_parede(Imagem& img, uint32_t semente, Cor base, float curso, int periodo) {
    Cor junta = cor_hex(paleta::SOMBRA);
    Pintura pedra = material_pedra(semente, base, 14, periodo);
    imagem_pintarTudo(img, [=](float x, float y) {
        int fila = (int)std::floor(y / curso);
        // fila is the course index and v the height within it.
        float v = y - fila * curso;
        // Stones per course fit the period exactly, so the wall tiles.
        float comprimentoDesejado = curso * (1.6f + 0.8f * hashReal(semente, fila));
        // Each course wants stones of 1.6–2.4 courses in length. With a period, that length is
        // rounded to fit the period. For example, periodo 320, curso 40 and a hash of 0.5 ask for
        // 80 and get n = 4 stones of exactly 80.
        int n = periodo > 0 ? std::max(1, (int)std::lround(periodo / comprimentoDesejado)) : 1;
        float comprimento = periodo > 0 ? (float)periodo / n : comprimentoDesejado;
        float deslocamento = hashReal(semente + 1, fila) * comprimento;
        float u = x + deslocamento;
        int indice = (int)std::floor(u / comprimento);
        float w = u - indice * comprimento;
        // The stone index wraps modulo n, so the per-stone tone hash repeats each period and the
        // tile's left and right edges match.
        if (periodo > 0) indice = ((indice % n) + n) % n;
        // borda is the distance to the nearest joint. mat_suave ramps from joint colour to stone
        // between 0.6 and 2.6 pixels.
        float borda = std::min(std::min(w, comprimento - w), std::min(v, curso - v));
        float tom = 0.8f + 0.35f * hashReal(semente + 2, (uint32_t)(fila * 977 + indice));
        Cor c = cor_escurecer(pedra(x, y), tom);
        // Joints dark, edges of each stone lit from above and shaded below.
        float j = mat_suave(0.6f, 2.6f, borda);
        c = cor_misturar(junta, c, j);
        // The top 4 pixels of a course are lit by up to 0.12, fading downward, and the bottom 5
        // are shaded by up to 0.35.
        if (v < 4) c = cor_misturar(c, cor_hex(0xffe8c0), 0.12f * (1 - v / 4) * j);
        if (curso - v < 5) c = cor_misturar(c, junta, 0.35f * (1 - (curso - v) / 5));
        return c;
    });
}

void material_runa(Imagem& img, Ponto c, float r, float brilho) {
    Caminho sulco;
    caminho_circulo(sulco, c.x, c.y, r);
    Caminho furo;
    caminho_circulo(furo, c.x, c.y, r - 3);
    caminho_inverter(furo);
    // The groove is a 3-pixel ring: the outer circle plus the reversed inner circle of radius r −
    // 3.
    sulco.contornos.insert(sulco.contornos.end(), furo.contornos.begin(), furo.contornos.end());
    std::vector<Ponto> losango = {
        {c.x, c.y - r * 0.6f}, {c.x + r * 0.4f, c.y}, {c.x, c.y + r * 0.6f}, {c.x - r * 0.4f, c.y}};
    losango.push_back(losango[0]);
    caminho_linha(sulco, losango, 2.2f);
    for (int k = 0; k < 4; k++) {
        // Four rays on the diagonals (45°, 135°, 225°, 315°), from 0.45·r out to 5 pixels inside
        // the radius.
        float a = PI / 4 + k * PI / 2;
        caminho_capsula(sulco, {c.x + std::cos(a) * r * 0.45f, c.y + std::sin(a) * r * 0.45f},
                        {c.x + std::cos(a) * (r - 5), c.y + std::sin(a) * (r - 5)}, 1, 1);
    }
    imagem_preencherCor(img, sulco, cor_hex(paleta::SOMBRA, 0.85f));
    Imagem luz = imagem_criar(img.largura, img.altura);
    imagem_preencherCor(luz, sulco, cor_hex(paleta::TEAL_CLARO));
    Imagem halo = luz;
    imagem_desfocar(halo, 3);
    // The teal fill is drawn on its own layer. A blurred copy goes on first as a halo at
    // 0.6·brilho, then the sharp copy at 0.75·brilho, so brilho 0 leaves only the dark groove.
    imagem_compor(img, halo, 0, 0, 0.6f * brilho);
    imagem_compor(img, luz, 0, 0, 0.75f * brilho);
}
