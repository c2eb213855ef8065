// Path coverage is exact area coverage: every edge adds, to an accumulation buffer, the change of
// the covered area it causes along its row; a running sum over each row then gives the signed
// coverage of every pixel. No supersampling, and any number of contours in one pass.
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <zlib.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

// Holds the FreeType face that percorrerTexto sizes and texto_mascara renders glyphs from.
struct Fonte {
    FT_Face face;
};

namespace {

const float PI = 3.14159265358979f;

// Fonts stay open until the process ends; closing the library closes their faces too.
struct Estado {
    // Created by fonte_abrir on the first cache miss; the destructor frees it only if it exists.
    FT_Library biblioteca = nullptr;
    // Keyed by path; fonte_abrir hands out pointers to the stored values, which std::map keeps
    // valid as more fonts are inserted.
    std::map<std::string, Fonte> fontes;
    ~Estado() {
        if (biblioteca) FT_Done_FreeType(biblioteca);
    }
};
Estado estado;

// Twice the signed area by the shoelace sum, wrapping from the last vertex to the first. The
// square (0,0),(1,0),(1,1),(0,1) sums 0+1+1+0 = 2; with y down that order runs clockwise on
// screen, and a positive result is the filled orientation.
float sinalArea(const std::vector<Ponto>& p) {
    float s = 0;
    for (size_t i = 0; i < p.size(); i++) {
        const Ponto& a = p[i];
        const Ponto& b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s;
}

// Integral of clamp(s, 0, 1) from -infinity to u.
float integralRampa(float u) {
    // Zero below 0, a parabola while the ramp rises, then a line of slope 1: u = 0.5 gives 0.125,
    // u = 2 gives 1.5.
    if (u <= 0) return 0;
    if (u <= 1) return 0.5f * u * u;
    return u - 0.5f;
}

// One piece of an edge already clipped horizontally to 0..largura (local coordinates).
void acumularPeca(std::vector<float>& acc, int largura, int altura, Ponto p, Ponto q) {
    if (p.y == q.y) return;
    float sinal = 1;
    // Pieces are walked top to bottom; sinal keeps the original direction, so downward pieces add
    // positive area and upward ones negative.
    if (p.y > q.y) {
        std::swap(p, q);
        sinal = -1;
    }
    float dxdy = (q.x - p.x) / (q.y - p.y);
    int linha0 = std::max(0, (int)std::floor(p.y));
    int linha1 = std::min(altura, (int)std::ceil(q.y));
    // Two spare columns: i1 is clamped to largura, and the write at i1 + 1 may reach largura + 1.
    int passo = largura + 2;
    for (int linha = linha0; linha < linha1; linha++) {
        float ya = std::max(p.y, (float)linha);
        float yb = std::min(q.y, (float)(linha + 1));
        if (yb <= ya) continue;
        float xa = p.x + (ya - p.y) * dxdy;
        float xb = p.x + (yb - p.y) * dxdy;
        // Signed height of the piece within this row, the coverage each cell wholly right of it
        // receives.
        float dy = (yb - ya) * sinal;
        float x0 = std::min(xa, xb), x1 = std::max(xa, xb);
        int i0 = (int)std::floor(x0), i1 = (int)std::floor(x1);
        i0 = std::max(0, std::min(i0, largura));
        i1 = std::max(0, std::min(i1, largura));
        float* fila = &acc[(size_t)linha * passo];
        float anterior = 0;
        for (int i = i0; i <= i1; i++) {
            float media;
            // Near-vertical: the share of cell i right of the edge is the distance from its mean x
            // to the cell's right side. An edge at x = 2.25 with dy = 1 adds 0.75 to cell 2 and
            // 0.25 to cell 3, so row sums read 0, 0, 0.75, 1.
            if (x1 - x0 < 1e-6f) {
                media = mat_limitar(i + 1 - 0.5f * (x0 + x1), 0, 1);
            } else {
                // Cell i's share right of a point at x is clamp(i + 1 - x, 0, 1); its mean over
                // x0..x1 is the difference of integralRampa at the ends over the width, which, x
                // being linear in y, is also its mean over the row's height.
                media = (integralRampa(i + 1 - x0) - integralRampa(i + 1 - x1)) / (x1 - x0);
            }
            float cobertura = dy * media;
            fila[i] += cobertura - anterior;
            anterior = cobertura;
        }
        // Lifts the running sum to the full dy for every cell right of the piece; a closed
        // contour's dy cancels in each row, so the sum returns to zero past the shape.
        fila[i1 + 1] += dy - anterior;
    }
}

// Splits an edge where it crosses x = 0 and x = largura and clamps the outer parts onto
// those lines: everything left of the mask counts as an edge on its left border.
void acumularAresta(std::vector<float>& acc, int largura, int altura, Ponto p, Ponto q) {
    float cortes[4];
    int n = 0;
    cortes[n++] = 0;
    for (float borda : {0.0f, (float)largura}) {
        if ((p.x - borda) * (q.x - borda) < 0) cortes[n++] = (borda - p.x) / (q.x - p.x);
    }
    // With both borders crossed the cuts are put in order along the edge; a leftward edge meets x
    // = largura first.
    if (n == 3 && cortes[2] < cortes[1]) std::swap(cortes[1], cortes[2]);
    cortes[n++] = 1;
    for (int k = 0; k + 1 < n; k++) {
        Ponto a = mat_interpolar(p, q, cortes[k]);
        Ponto b = mat_interpolar(p, q, cortes[k + 1]);
        // Outer parts move onto a border with their y span kept: on x = 0 they cover whole cells
        // from column 0, on x = largura they land in spare columns never summed. (-3, 0) to (5, 4)
        // with largura 10 is cut at t = 3/8 into (0, 0)-(0, 1.5) and (0, 1.5)-(5, 4).
        a.x = mat_limitar(a.x, 0, (float)largura);
        b.x = mat_limitar(b.x, 0, (float)largura);
        acumularPeca(acc, largura, altura, a, b);
    }
}

void adicionarArco(std::vector<Ponto>& pts, Ponto c, float r, float ang0, float varredura) {
    // The full-circle count pi·sqrt(r / 0.04), clamped to 16..1024, is scaled to the sweep: r = 1
    // gives 15.7, raised to 16, so a quarter arc gets 4 segments; r = 100 gives about 157, so 40.
    int n = (int)std::ceil(std::fabs(varredura) / (2 * PI) *
                           mat_limitar(PI * std::sqrt(r / 0.04f), 16, 1024));
    n = std::max(n, 2);
    // Vertices slightly outside the circle so the polygon keeps the circle's area.
    float passo = std::fabs(varredura) / n;
    // A segment at radius rv spans a triangle of ½·rv²·sin(passo), equal to the sector's
    // ½·r²·passo; passo = pi/8 gives rv ≈ 1.013·r.
    float rv = r * std::sqrt(passo / std::sin(passo));
    // Both ends are pushed, n + 1 points, so a full circle repeats its first point at the end.
    for (int i = 0; i <= n; i++) {
        float a = ang0 + varredura * i / n;
        pts.push_back({c.x + rv * std::cos(a), c.y + rv * std::sin(a)});
    }
}

float hashReal(int32_t x, int32_t y, uint32_t semente) {
    uint32_t h = ruido_misturar(semente * 0x9e3779b9u + (uint32_t)x);
    h = ruido_misturar(h ^ ((uint32_t)y * 0x85ebca6bu));
    // The top 24 bits over 2^24, from 0 up to but not including 1.
    return (h >> 8) * (1.0f / 16777216.0f);
}

void caixaHorizontal(std::vector<float>& px, int w, int h, int raio, bool repetir) {
    std::vector<float> fila((size_t)w * 4);
    float escala = 1.0f / (2 * raio + 1);
    for (int y = 0; y < h; y++) {
        float* linha = &px[(size_t)y * w * 4];
        std::copy(linha, linha + (size_t)w * 4, fila.begin());
        auto pegar = [&](int x, int c) -> float {
            // With repetir, samples past either end wrap around; otherwise they count as zero.
            if (repetir) return fila[(size_t)mat_modulo(x, w) * 4 + c];
            if (x < 0 || x >= w) return 0;
            return fila[(size_t)x * 4 + c];
        };
        for (int c = 0; c < 4; c++) {
            float soma = 0;
            for (int k = -raio; k <= raio; k++) soma += pegar(k, c);
            for (int x = 0; x < w; x++) {
                linha[(size_t)x * 4 + c] = soma * escala;
                // Slides the window one pixel, adding the entering sample and dropping the leaving
                // one, so the cost per pixel does not grow with the radius.
                soma += pegar(x + raio + 1, c) - pegar(x - raio, c);
            }
        }
    }
}

void caixaVertical(std::vector<float>& px, int w, int h, int raio) {
    std::vector<float> coluna((size_t)h);
    float escala = 1.0f / (2 * raio + 1);
    for (int x = 0; x < w; x++) {
        for (int c = 0; c < 4; c++) {
            for (int y = 0; y < h; y++) coluna[y] = px[((size_t)y * w + x) * 4 + c];
            auto pegar = [&](int y) -> float { return (y < 0 || y >= h) ? 0 : coluna[y]; };
            float soma = 0;
            for (int k = -raio; k <= raio; k++) soma += pegar(k);
            for (int y = 0; y < h; y++) {
                px[((size_t)y * w + x) * 4 + c] = soma * escala;
                soma += pegar(y + raio + 1) - pegar(y - raio);
            }
        }
    }
}

} // namespace

// --- colours and maths ---

Cor cor_hex(uint32_t rgb, float alfa) {
    // 0xFF8000 gives r = 1, g = 128/255 ≈ 0.502, b = 0.
    return Cor{((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f,
               alfa};
}

Cor cor_misturar(Cor de, Cor para, float t) {
    return Cor{de.r + (para.r - de.r) * t, de.g + (para.g - de.g) * t, de.b + (para.b - de.b) * t,
               de.a + (para.a - de.a) * t};
}

Cor cor_escurecer(Cor c, float fator) {
    return Cor{c.r * fator, c.g * fator, c.b * fator, c.a};
}

Cor cor_alfa(Cor c, float alfa) {
    return Cor{c.r, c.g, c.b, alfa};
}

int mat_modulo(int v, int p) {
    // C++ % keeps the sign of v, so a negative remainder is lifted by p: -1 with p = 5 gives 4.
    int r = v % p;
    return r < 0 ? r + p : r;
}

float mat_limitar(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

float mat_suave(float borda0, float borda1, float v) {
    float t = mat_limitar((v - borda0) / (borda1 - borda0), 0, 1);
    // Smoothstep with zero slope at both edges: a quarter of the way gives 0.15625, the midpoint
    // 0.5.
    return t * t * (3 - 2 * t);
}

Ponto mat_somar(Ponto p, Ponto q) {
    return {p.x + q.x, p.y + q.y};
}
Ponto mat_escalar(Ponto p, float s) {
    return {p.x * s, p.y * s};
}
Ponto mat_interpolar(Ponto p, Ponto q, float t) {
    return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
}
// --- transforms ---

Transformacao transf_translacao(float x, float y) {
    return {1, 0, x, 0, 1, y};
}

Transformacao transf_escala(float sx, float sy, Ponto centro) {
    // The offsets keep centro fixed: sx = 2 and centro.x = 10 give c = -10, and x = 10 maps to 20
    // - 10 = 10.
    return {sx, 0, centro.x - sx * centro.x, 0, sy, centro.y - sy * centro.y};
}

Ponto transf_aplicar(const Transformacao& t, Ponto p) {
    return {t.a * p.x + t.b * p.y + t.c, t.d * p.x + t.e * p.y + t.f};
}

// --- paths ---

void caminho_poligono(Caminho& c, const std::vector<Ponto>& pontos) {
    if (pontos.size() < 3) return;
    c.contornos.push_back(pontos);
    // The copy is reversed when its signed area is negative; fewer than three points are ignored,
    // and a contour of zero area is kept as given.
    if (sinalArea(pontos) < 0) std::reverse(c.contornos.back().begin(), c.contornos.back().end());
}

void caminho_buraco(Caminho& c, const std::vector<Ponto>& pontos) {
    if (pontos.size() < 3) return;
    c.contornos.push_back(pontos);
    if (sinalArea(pontos) > 0) std::reverse(c.contornos.back().begin(), c.contornos.back().end());
}

void caminho_retangulo(Caminho& c, float x, float y, float largura, float altura) {
    caminho_poligono(c, {{x, y}, {x + largura, y}, {x + largura, y + altura}, {x, y + altura}});
}

void caminho_retanguloArredondado(Caminho& c, float x, float y, float largura, float altura,
                                  float raio) {
    raio = std::min(raio, 0.5f * std::min(largura, altura));
    if (raio <= 0) {
        caminho_retangulo(c, x, y, largura, altura);
        return;
    }
    std::vector<Ponto> p;
    // Four quarter arcs from the top-right corner, clockwise on screen; joining each arc's end to
    // the next one's start draws the straight sides.
    adicionarArco(p, {x + largura - raio, y + raio}, raio, -PI / 2, PI / 2);
    adicionarArco(p, {x + largura - raio, y + altura - raio}, raio, 0, PI / 2);
    adicionarArco(p, {x + raio, y + altura - raio}, raio, PI / 2, PI / 2);
    adicionarArco(p, {x + raio, y + raio}, raio, PI, PI / 2);
    caminho_poligono(c, p);
}

void caminho_elipse(Caminho& c, float cx, float cy, float rx, float ry) {
    if (rx <= 0 || ry <= 0) return;
    std::vector<Ponto> p;
    // Built on a circle of the larger radius, so the segment count follows the longer axis, then
    // scaled per axis; pop_back drops the point at 2·pi that repeats the first.
    float r = std::max(rx, ry);
    adicionarArco(p, {0, 0}, r, 0, 2 * PI);
    p.pop_back();
    for (Ponto& q : p) q = {cx + q.x * rx / r, cy + q.y * ry / r};
    caminho_poligono(c, p);
}

void caminho_circulo(Caminho& c, float cx, float cy, float raio) {
    caminho_elipse(c, cx, cy, raio, raio);
}

void caminho_capsula(Caminho& c, Ponto a, Ponto b, float ra, float rb) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float d = std::sqrt(dx * dx + dy * dy);
    // One circle lies inside the other, so the hull is just the larger circle.
    if (d <= std::fabs(ra - rb) + 1e-4f) {
        if (ra >= rb)
            caminho_circulo(c, a.x, a.y, ra);
        else
            caminho_circulo(c, b.x, b.y, rb);
        return;
    }
    float angulo = std::atan2(dy, dx);
    // cos(alfa) = (ra - rb) / d gives the angle from the a-to-b direction at which the outer
    // tangents touch; equal radii give pi/2, a half circle at each end.
    float alfa = std::acos(mat_limitar((ra - rb) / d, -1, 1));
    std::vector<Ponto> p;
    // The arc around b sweeps through the a-to-b direction, its far side; the arc around a sweeps
    // the other 2·pi - 2·alfa. The joins between them are the tangent lines.
    adicionarArco(p, b, rb, angulo + alfa, -2 * alfa);
    adicionarArco(p, a, ra, angulo - alfa, -(2 * PI - 2 * alfa));
    caminho_poligono(c, p);
}

void caminho_linha(Caminho& c, const std::vector<Ponto>& pontos, float espessura) {
    // Consecutive capsules share a circle at each joint and their overlap clamps to 1, giving
    // round joins; fewer than two points add nothing.
    for (size_t i = 0; i + 1 < pontos.size(); i++)
        caminho_capsula(c, pontos[i], pontos[i + 1], espessura / 2, espessura / 2);
}

void caminho_transformar(Caminho& c, const Transformacao& t) {
    bool espelha = t.a * t.e - t.b * t.d < 0;
    for (auto& contorno : c.contornos) {
        for (Ponto& p : contorno) p = transf_aplicar(t, p);
        // A mirroring map flips orientations; flip back so fills stay fills.
        if (espelha) std::reverse(contorno.begin(), contorno.end());
    }
}

void caminho_inverter(Caminho& c) {
    for (auto& contorno : c.contornos) std::reverse(contorno.begin(), contorno.end());
}

// --- coverage ---

Mascara mascara_caminho(const Caminho& c, int largura, int altura) {
    Mascara m;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const auto& contorno : c.contornos) {
        for (const Ponto& p : contorno) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    if (minX > maxX) return m;
    int x0 = std::max(0, (int)std::floor(minX));
    int y0 = std::max(0, (int)std::floor(minY));
    // Rounded out to whole pixels and clipped to the image; a path wholly outside, or one with no
    // vertices, gives an empty mask.
    int x1 = std::min(largura, (int)std::ceil(maxX));
    int y1 = std::min(altura, (int)std::ceil(maxY));
    if (x1 <= x0 || y1 <= y0) return m;
    m.x0 = x0;
    m.y0 = y0;
    m.largura = x1 - x0;
    m.altura = y1 - y0;
    int passo = m.largura + 2;
    std::vector<float> acc((size_t)passo * m.altura, 0.0f);
    for (const auto& contorno : c.contornos) {
        for (size_t i = 0; i < contorno.size(); i++) {
            Ponto p = contorno[i], q = contorno[(i + 1) % contorno.size()];
            // Every edge, the closing one from last vertex to first included, in the mask's local
            // coordinates.
            acumularAresta(acc, m.largura, m.altura, {p.x - x0, p.y - y0}, {q.x - x0, q.y - y0});
        }
    }
    m.a.resize((size_t)m.largura * m.altura);
    for (int y = 0; y < m.altura; y++) {
        float soma = 0;
        for (int x = 0; x < m.largura; x++) {
            soma += acc[(size_t)y * passo + x];
            // Only the winding sum's magnitude is kept, capped at 1: the non-zero rule. A path
            // spanning x 1.5..3.5 over a whole row gives columns 1..3 the coverages 0.5, 1, 0.5.
            m.a[(size_t)y * m.largura + x] = std::min(1.0f, std::fabs(soma));
        }
    }
    return m;
}

float mascara_valor(const Mascara& m, int x, int y) {
    x -= m.x0;
    y -= m.y0;
    if (x < 0 || y < 0 || x >= m.largura || y >= m.altura) return 0;
    return m.a[(size_t)y * m.largura + x];
}

// --- paints ---

Pintura pintura_solida(Cor c) {
    return [c](float, float) { return c; };
}

Pintura pintura_linear(Ponto a, Cor ca, Ponto b, Cor cb) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float d2 = dx * dx + dy * dy;
    // If a equals b, dx and dy are zero and d2 only prevents a division by zero, so every point
    // gets t = 0 and colour ca.
    if (d2 <= 0) d2 = 1;
    return [=](float x, float y) {
        // Projection onto a-to-b as a fraction of its length: a = (0,0), b = (10,0) and a pixel
        // centre at x = 2.5 give t = 0.25; beyond either end the end colour holds.
        float t = mat_limitar(((x - a.x) * dx + (y - a.y) * dy) / d2, 0, 1);
        return cor_misturar(ca, cb, t);
    };
}

Pintura pintura_radial(Ponto centro, float raio, Cor dentro, Cor fora) {
    return [=](float x, float y) {
        float d = std::sqrt((x - centro.x) * (x - centro.x) + (y - centro.y) * (y - centro.y));
        return cor_misturar(dentro, fora, mat_limitar(d / raio, 0, 1));
    };
}

Pintura pintura_gradiente(Ponto a, Ponto b, const std::vector<Cor>& paradas) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float d2 = dx * dx + dy * dy;
    if (d2 <= 0) d2 = 1;
    return [=](float x, float y) {
        float t = mat_limitar(((x - a.x) * dx + (y - a.y) * dy) / d2, 0, 1);
        if (paradas.size() == 1) return paradas[0];
        float u = t * (paradas.size() - 1);
        // u places t among n - 1 equal spans; capping i at n - 2 makes t = 1 the last stop. Three
        // stops at t = 0.75 give u = 1.5, i = 1, halfway between stops 1 and 2.
        size_t i = std::min((size_t)u, paradas.size() - 2);
        return cor_misturar(paradas[i], paradas[i + 1], u - i);
    };
}

// --- images ---

Imagem imagem_criar(int largura, int altura, Cor fundo) {
    Imagem img;
    img.largura = largura;
    img.altura = altura;
    img.px.resize((size_t)largura * altura * 4);
    for (size_t i = 0; i < (size_t)largura * altura; i++) {
        img.px[i * 4 + 0] = fundo.r * fundo.a;
        img.px[i * 4 + 1] = fundo.g * fundo.a;
        img.px[i * 4 + 2] = fundo.b * fundo.a;
        img.px[i * 4 + 3] = fundo.a;
    }
    return img;
}

Cor imagem_pegar(const Imagem& img, int x, int y) {
    if (x < 0 || y < 0 || x >= img.largura || y >= img.altura) return Cor{0, 0, 0, 0};
    const float* p = &img.px[((size_t)y * img.largura + x) * 4];
    // Zero alpha has no recoverable colour and reads as transparent black; otherwise the channels
    // are divided back to straight colour.
    if (p[3] <= 0) return Cor{0, 0, 0, 0};
    return Cor{p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

static void comporPixel(float* d, Cor s, float cobertura) {
    // Source-over with a straight source onto a premultiplied pixel; s.a times coverage is the
    // effective alpha. Red at alpha 0.5 over a transparent pixel leaves (0.5, 0, 0, 0.5).
    float a = mat_limitar(s.a * cobertura, 0, 1);
    if (a <= 0) return;
    d[0] = s.r * a + d[0] * (1 - a);
    d[1] = s.g * a + d[1] * (1 - a);
    d[2] = s.b * a + d[2] * (1 - a);
    d[3] = a + d[3] * (1 - a);
}

void imagem_pintarMascara(Imagem& img, const Mascara& m, const Pintura& p, float opacidade) {
    for (int y = 0; y < m.altura; y++) {
        int iy = y + m.y0;
        if (iy < 0 || iy >= img.altura) continue;
        for (int x = 0; x < m.largura; x++) {
            int ix = x + m.x0;
            if (ix < 0 || ix >= img.largura) continue;
            float cobertura = m.a[(size_t)y * m.largura + x] * opacidade;
            if (cobertura <= 0) continue;
            // Sampled at pixel centres in image coordinates, so paints line up wherever the mask
            // starts.
            comporPixel(&img.px[((size_t)iy * img.largura + ix) * 4], p(ix + 0.5f, iy + 0.5f),
                        cobertura);
        }
    }
}

void imagem_preencher(Imagem& img, const Caminho& c, const Pintura& p, float opacidade) {
    imagem_pintarMascara(img, mascara_caminho(c, img.largura, img.altura), p, opacidade);
}

void imagem_preencherCor(Imagem& img, const Caminho& c, Cor cor) {
    imagem_preencher(img, c, pintura_solida(cor));
}

void imagem_pintarTudo(Imagem& img, const Pintura& p, float opacidade) {
    for (int y = 0; y < img.altura; y++)
        for (int x = 0; x < img.largura; x++)
            comporPixel(&img.px[((size_t)y * img.largura + x) * 4], p(x + 0.5f, y + 0.5f),
                        opacidade);
}

void imagem_compor(Imagem& destino, const Imagem& fonte, int dx, int dy, float opacidade) {
    for (int y = 0; y < fonte.altura; y++) {
        int iy = y + dy;
        if (iy < 0 || iy >= destino.altura) continue;
        for (int x = 0; x < fonte.largura; x++) {
            int ix = x + dx;
            if (ix < 0 || ix >= destino.largura) continue;
            const float* s = &fonte.px[((size_t)y * fonte.largura + x) * 4];
            float* d = &destino.px[((size_t)iy * destino.largura + ix) * 4];
            // The source is premultiplied already, so its colour is scaled by opacidade alone
            // while the destination keeps 1 - a of itself.
            float a = s[3] * opacidade;
            if (a <= 0) continue;
            for (int c = 0; c < 3; c++) d[c] = s[c] * opacidade + d[c] * (1 - a);
            d[3] = a + d[3] * (1 - a);
        }
    }
}

void imagem_recortarPorMascara(Imagem& img, const Mascara& m) {
    for (int y = 0; y < img.altura; y++)
        for (int x = 0; x < img.largura; x++) {
            float k = mascara_valor(m, x, y);
            float* p = &img.px[((size_t)y * img.largura + x) * 4];
            // Scaling all four premultiplied channels by k multiplies straight alpha by coverage;
            // pixels outside the mask's rectangle become transparent.
            for (int c = 0; c < 4; c++) p[c] *= k;
        }
}

void imagem_desfocar(Imagem& img, float sigma, bool repetirX) {
    if (sigma <= 0) return;
    // Three box passes of width 2r + 1 have variance r² + r; solving r² + r = sigma² gives this
    // radius, rounded and at least 1. sigma = 2 gives 1.56, rounded to 2.
    int raio = std::max(1, (int)std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
    for (int passada = 0; passada < 3; passada++) {
        caixaHorizontal(img.px, img.largura, img.altura, raio, repetirX);
        caixaVertical(img.px, img.largura, img.altura, raio);
    }
}

void imagem_relevo(Imagem& img, const Mascara& m, float sigma, Ponto luz, Cor claro, Cor escuro,
                   float forca) {
    if (m.largura == 0) return;
    // The margin lets the blur spread past the mask's edges rather than stop at the height image's
    // border.
    int margem = (int)std::ceil(sigma * 3) + 2;
    Imagem altura = imagem_criar(m.largura + 2 * margem, m.altura + 2 * margem);
    for (int y = 0; y < m.altura; y++)
        for (int x = 0; x < m.largura; x++)
            altura.px[((size_t)(y + margem) * altura.largura + x + margem) * 4 + 3] =
                m.a[(size_t)y * m.largura + x];
    imagem_desfocar(altura, sigma);
    float n = std::sqrt(luz.x * luz.x + luz.y * luz.y);
    Ponto l = {luz.x / n, luz.y / n};
    auto h = [&](int x, int y) {
        x = std::max(0, std::min(x, altura.largura - 1));
        y = std::max(0, std::min(y, altura.altura - 1));
        return altura.px[((size_t)y * altura.largura + x) * 4 + 3];
    };
    for (int y = 0; y < m.altura; y++) {
        int iy = y + m.y0;
        if (iy < 0 || iy >= img.altura) continue;
        for (int x = 0; x < m.largura; x++) {
            int ix = x + m.x0;
            float cobertura = m.a[(size_t)y * m.largura + x];
            if (ix < 0 || ix >= img.largura || cobertura <= 0) continue;
            int ax = x + margem, ay = y + margem;
            // Central differences give the blurred height's slope along x and y.
            float gx = 0.5f * (h(ax + 1, ay) - h(ax - 1, ay));
            float gy = 0.5f * (h(ax, ay + 1) - h(ax, ay - 1));
            // Height rising away from the light means a face turned towards it.
            float luzFace = -(gx * l.x + gy * l.y) * sigma * 2.5f * forca;
            float* d = &img.px[((size_t)iy * img.largura + ix) * 4];
            if (luzFace > 0)
                comporPixel(d, claro, mat_limitar(luzFace, 0, 1) * cobertura);
            else
                comporPixel(d, escuro, mat_limitar(-luzFace, 0, 1) * cobertura);
        }
    }
}

Imagem imagem_contorno(const Imagem& img, float raio, Cor cor) {
    Imagem saida = imagem_criar(img.largura, img.altura);
    int r = (int)std::ceil(raio);
    struct Desvio {
        int dx, dy;
        float peso;
    };
    std::vector<Desvio> desvios;
    for (int dy = -r; dy <= r; dy++)
        for (int dx = -r; dx <= r; dx++) {
            // Weight fades from 1 to 0 across the outermost pixel: with raio = 1.5, offset (1, 1)
            // at 1.414 gets 0.586 and (2, 0) gets 0; r = ceil(raio) bounds the square searched.
            float peso = mat_limitar(raio + 0.5f - std::sqrt((float)(dx * dx + dy * dy)), 0, 1);
            if (peso > 0) desvios.push_back({dx, dy, peso});
        }
    for (int y = 0; y < img.altura; y++)
        for (int x = 0; x < img.largura; x++) {
            float a = 0;
            for (const Desvio& d : desvios) {
                int sx = x + d.dx, sy = y + d.dy;
                if (sx < 0 || sy < 0 || sx >= img.largura || sy >= img.altura) continue;
                // The strongest weighted alpha in the disc: a soft dilation that also covers the
                // drawn pixels themselves.
                a = std::max(a, img.px[((size_t)sy * img.largura + sx) * 4 + 3] * d.peso);
            }
            float* p = &saida.px[((size_t)y * img.largura + x) * 4];
            a *= cor.a;
            p[0] = cor.r * a;
            p[1] = cor.g * a;
            p[2] = cor.b * a;
            p[3] = a;
        }
    return saida;
}

Imagem imagem_recortar(const Imagem& img, int x, int y, int largura, int altura) {
    Imagem saida = imagem_criar(largura, altura);
    for (int j = 0; j < altura; j++)
        for (int i = 0; i < largura; i++) {
            int sx = x + i, sy = y + j;
            if (sx < 0 || sy < 0 || sx >= img.largura || sy >= img.altura) continue;
            for (int c = 0; c < 4; c++)
                saida.px[((size_t)j * largura + i) * 4 + c] =
                    img.px[((size_t)sy * img.largura + sx) * 4 + c];
        }
    return saida;
}

Imagem imagem_espelharX(const Imagem& img) {
    Imagem saida = imagem_criar(img.largura, img.altura);
    for (int y = 0; y < img.altura; y++)
        for (int x = 0; x < img.largura; x++)
            for (int c = 0; c < 4; c++)
                saida.px[((size_t)y * img.largura + x) * 4 + c] =
                    img.px[((size_t)y * img.largura + (img.largura - 1 - x)) * 4 + c];
    return saida;
}

Imagem imagem_reduzir(const Imagem& img, int fator) {
    // Integer division drops rows or columns that do not fill a whole block.
    Imagem saida = imagem_criar(img.largura / fator, img.altura / fator);
    float escala = 1.0f / (fator * fator);
    for (int y = 0; y < saida.altura; y++)
        for (int x = 0; x < saida.largura; x++)
            for (int c = 0; c < 4; c++) {
                float soma = 0;
                for (int j = 0; j < fator; j++)
                    for (int i = 0; i < fator; i++)
                        soma +=
                            img.px[((size_t)(y * fator + j) * img.largura + x * fator + i) * 4 + c];
                // The mean of a fator × fator block; averaging premultiplied values keeps
                // transparent pixels from tinting their neighbours.
                saida.px[((size_t)y * saida.largura + x) * 4 + c] = soma * escala;
            }
    return saida;
}

std::vector<uint8_t> imagem_rgba8(const Imagem& img) {
    std::vector<uint8_t> saida((size_t)img.largura * img.altura * 4);
    for (size_t i = 0; i < (size_t)img.largura * img.altura; i++) {
        const float* p = &img.px[i * 4];
        // Alpha is clamped and rounded first, then colour divided back to straight: (0.25, 0, 0,
        // 0.5) gives alpha 128 and red 128; alpha rounding to 0 gives zero colour.
        float a = mat_limitar(p[3], 0, 1);
        int a8 = (int)std::lround(a * 255);
        saida[i * 4 + 3] = (uint8_t)a8;
        for (int c = 0; c < 3; c++)
            saida[i * 4 + c] =
                a8 == 0 ? 0 : (uint8_t)std::lround(mat_limitar(p[c] / a, 0, 1) * 255);
    }
    return saida;
}

namespace {

void pngNumero(std::string& saida, uint32_t v) {
    for (int k = 3; k >= 0; k--) saida.push_back((char)(v >> (8 * k)));
}

void pngBloco(std::string& saida, const char* tipo, const std::string& dados) {
    pngNumero(saida, (uint32_t)dados.size());
    std::string corpo = std::string(tipo, 4) + dados;
    saida += corpo;
    // The length counts only the data; the CRC covers type and data.
    pngNumero(saida, (uint32_t)crc32(0, (const Bytef*)corpo.data(), (uInt)corpo.size()));
}

} // namespace

bool imagem_salvarPng(const Imagem& img, const std::string& caminho) {
    // Written here rather than by SFML: each row takes the filter that leaves the smallest
    // residues before zlib packs them, which makes the big room pictures about a third smaller
    // (the game reads them all at every start). zlib's top level would save 6% more at ten
    // times the time. Opaque pictures drop the alpha channel.
    std::vector<uint8_t> rgba = imagem_rgba8(img);
    bool opaca = true;
    for (size_t i = 3; i < rgba.size() && opaca; i += 4) opaca = rgba[i] == 255;
    const int canais = opaca ? 3 : 4;
    const size_t passo = (size_t)img.largura * canais;
    // anterior starts as zeros, as the filters treat the row above the first as zeros; bytes
    // before a row's start count as zero too.
    std::vector<uint8_t> linha(passo), anterior(passo, 0), filtrada(passo), melhor(passo);
    std::string bruto;
    bruto.reserve((passo + 1) * img.altura);
    for (int y = 0; y < img.altura; y++) {
        for (int x = 0; x < img.largura; x++)
            for (int c = 0; c < canais; c++)
                linha[(size_t)x * canais + c] = rgba[((size_t)y * img.largura + x) * 4 + c];
        long menor = -1;
        int escolhido = 0;
        // The five candidates predict each byte as zero, the left byte, the byte above, their
        // floored mean, or the Paeth choice among left, above and upper-left.
        for (int f = 0; f < 5; f++) {
            long soma = 0;
            for (size_t i = 0; i < passo; i++) {
                int a = i >= (size_t)canais ? linha[i - canais] : 0, b = anterior[i];
                int c = i >= (size_t)canais ? anterior[i - canais] : 0;
                int previsto = 0;
                if (f == 1)
                    previsto = a;
                else if (f == 2)
                    previsto = b;
                else if (f == 3)
                    previsto = (a + b) / 2;
                else if (f == 4) {
                    int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                    // pa, pb and pc are the distances of a + b - c from a, b and c; the nearest
                    // wins, ties going to a, then b.
                    previsto = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                }
                // uint8 arithmetic wraps mod 256, which the decoder undoes by adding the
                // prediction back.
                filtrada[i] = (uint8_t)(linha[i] - previsto);
                // Each residue is scored as a signed byte, so 250 counts as 6 and small changes
                // either way score low.
                soma += filtrada[i] < 128 ? filtrada[i] : 256 - filtrada[i];
            }
            // Strict comparison, so ties keep the lower filter number; the swap keeps the best row
            // without copying, and filtrada is wholly rewritten by the next candidate.
            if (menor < 0 || soma < menor) {
                menor = soma;
                escolhido = f;
                melhor.swap(filtrada);
            }
        }
        bruto.push_back((char)escolhido);
        bruto.append((const char*)melhor.data(), passo);
        anterior.swap(linha);
    }
    uLongf tamanho = compressBound((uLong)bruto.size());
    std::string comprimido(tamanho, '\0');
    if (compress2((Bytef*)&comprimido[0], &tamanho, (const Bytef*)bruto.data(), (uLong)bruto.size(),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    comprimido.resize(tamanho);
    std::string cabecalho;
    pngNumero(cabecalho, (uint32_t)img.largura);
    pngNumero(cabecalho, (uint32_t)img.altura);
    // Bit depth 8, a colour type matching three or four channels, then zero compression, filter
    // and interlace fields.
    cabecalho += std::string{8, (char)(opaca ? 2 : 6), 0, 0, 0};
    std::string png = "\x89PNG\r\n\x1a\n";
    pngBloco(png, "IHDR", cabecalho);
    pngBloco(png, "IDAT", comprimido);
    pngBloco(png, "IEND", "");
    FILE* f = fopen(caminho.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(png.data(), 1, png.size(), f) == png.size();
    return fclose(f) == 0 && ok;
}

// --- noise ---

uint32_t ruido_misturar(uint32_t h) {
    // Xor-shifts and multiplications by odd constants, each invertible, so distinct inputs give
    // distinct outputs.
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float ruido_valor(float x, float y, uint32_t semente, int periodoX, int periodoY) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = (int)fx, iy = (int)fy;
    float tx = x - fx, ty = y - fy;
    // The quintic fade has zero first and second derivatives at lattice lines, so the blend shows
    // no creases: t = 0.5 stays 0.5, t = 0.25 becomes about 0.104.
    tx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
    ty = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
    auto canto = [&](int cx, int cy) {
        // Wrapping corner indices makes x and x + periodoX give the same value, so a tile periodoX
        // cells wide repeats seamlessly; a period of 0 leaves that axis unwrapped.
        if (periodoX > 0) cx = mat_modulo(cx, periodoX);
        if (periodoY > 0) cy = mat_modulo(cy, periodoY);
        return hashReal(cx, cy, semente);
    };
    float a = canto(ix, iy), b = canto(ix + 1, iy);
    float c = canto(ix, iy + 1), d = canto(ix + 1, iy + 1);
    float topo = a + (b - a) * tx, base = c + (d - c) * tx;
    // A convex blend of corners in 0..1, so the result stays there too.
    return topo + (base - topo) * ty;
}

float ruido_fbm(float x, float y, uint32_t semente, int oitavas, int periodoX, int periodoY) {
    float soma = 0, amplitude = 0.5f, total = 0;
    for (int k = 0; k < oitavas; k++) {
        soma += amplitude * ruido_valor(x, y, semente + 101u * k, periodoX, periodoY);
        total += amplitude;
        x *= 2;
        y *= 2;
        // Doubling the period with the frequency keeps every octave wrapping at the same width; a
        // period of 0 stays 0.
        periodoX *= 2;
        periodoY *= 2;
        amplitude *= 0.5f;
    }
    // Dividing by the summed amplitudes keeps 0..1; three octaves weigh 0.5, 0.25 and 0.125, total
    // 0.875.
    return soma / total;
}

float sorteio_real(Sorteio& s) {
    // A linear congruential step advances the state and hashing spreads its bits; the same
    // starting estado always yields the same sequence.
    s.estado = s.estado * 1664525u + 1013904223u;
    return (ruido_misturar(s.estado) >> 8) * (1.0f / 16777216.0f);
}

float sorteio_faixa(Sorteio& s, float lo, float hi) {
    return lo + (hi - lo) * sorteio_real(s);
}

// --- text ---

Fonte* fonte_abrir(const std::string& caminho) {
    auto achada = estado.fontes.find(caminho);
    if (achada != estado.fontes.end()) return &achada->second;
    // The library starts on the first miss; if that fails nothing is cached and later calls try
    // again.
    if (!estado.biblioteca && FT_Init_FreeType(&estado.biblioteca) != 0) return nullptr;
    FT_Face face;
    // A failed path is not cached, so each later call retries and prints again.
    if (FT_New_Face(estado.biblioteca, caminho.c_str(), 0, &face) != 0) {
        fprintf(stderr, "fonte ausente: %s\n", caminho.c_str());
        return nullptr;
    }
    return &(estado.fontes[caminho] = Fonte{face});
}

// Walks the glyphs of a line: pen positions with kerning, unhinted so positions are fractional.
template <typename F>
static float percorrerTexto(Fonte* f, float pixels, const std::u32string& t, F aoGlifo) {
    // 26.6 fixed point at 72 dpi, where a point equals a pixel, so pixels·64 requests a face of
    // that many pixels.
    FT_Set_Char_Size(f->face, 0, (FT_F26Dot6)std::lround(pixels * 64), 72, 72);
    float caneta = 0;
    FT_UInt anterior = 0;
    for (char32_t ch : t) {
        FT_UInt indice = FT_Get_Char_Index(f->face, ch);
        // Kerning only between two found glyphs, index 0 meaning no glyph; its 26.6 units are
        // divided by 64.
        if (anterior && indice) {
            FT_Vector k;
            if (FT_Get_Kerning(f->face, anterior, indice, FT_KERNING_UNFITTED, &k) == 0)
                caneta += k.x / 64.0f;
        }
        // A glyph that fails to load gets no callback, no advance, and does not become the kerning
        // partner.
        if (FT_Load_Glyph(f->face, indice, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
        aoGlifo(caneta);
        caneta += f->face->glyph->linearHoriAdvance / 65536.0f;
        anterior = indice;
    }
    return caneta;
}

float texto_largura(Fonte* f, float pixels, const std::u32string& texto) {
    if (!f) return 0;
    return percorrerTexto(f, pixels, texto, [](float) {});
}

Mascara texto_mascara(Fonte* f, float pixels, const std::u32string& texto, float x, float y,
                      int largura, int altura) {
    Mascara m;
    m.largura = largura;
    m.altura = altura;
    // The mask spans the whole given area from pixel (0, 0), zero-filled, so a null font still
    // yields an area of the right size.
    m.a.assign((size_t)largura * altura, 0.0f);
    if (!f) return m;
    percorrerTexto(f, pixels, texto, [&](float caneta) {
        FT_GlyphSlot g = f->face->glyph;
        float gx = x + caneta;
        // The pen splits into an integer origin, which places the bitmap, and a fraction, which
        // shifts the outline in 26.6 units: gx = 10.3 gives ox = 10 and a shift of 19.
        float ox = std::floor(gx), oy = std::floor(y);
        // The y shift is negated because FreeType outlines point y up while mask rows run down.
        FT_Outline_Translate(&g->outline, (FT_Pos)std::lround((gx - ox) * 64),
                             (FT_Pos)std::lround(-(y - oy) * 64));
        if (FT_Render_Glyph(g, FT_RENDER_MODE_NORMAL) != 0) return;
        const FT_Bitmap& b = g->bitmap;
        for (unsigned j = 0; j < b.rows; j++)
            for (unsigned i = 0; i < b.width; i++) {
                int px = (int)ox + g->bitmap_left + (int)i;
                int py = (int)oy - g->bitmap_top + (int)j;
                if (px < 0 || py < 0 || px >= largura || py >= altura) continue;
                float v = b.buffer[j * b.pitch + i] / 255.0f;
                float& d = m.a[(size_t)py * largura + px];
                d = std::max(d, v);
            }
    });
    return m;
}

Mascara texto_mascaraCentrada(Fonte* f, float pixels, const std::u32string& texto, float x, float y,
                              int largura, int altura) {
    // Measured at the same size and shifted left by half the width, which walks the glyphs twice.
    return texto_mascara(f, pixels, texto, x - 0.5f * texto_largura(f, pixels, texto), y, largura,
                         altura);
}
