// The rooms' pictures, drawn from the level map (mapa.cpp, which reads the game's level table):
// the wall tile, each room's rock and the final room's light.
//
// The level is one wall of old masonry seen from the front, with the rooms cut out of it: where
// the character can be, the pictures are transparent and the cave behind (fundo.png) shows. The
// tile and every room picture lay the same courses of stone, so they meet without a seam.
//
// Sizes, in pixels (mapa.cpp works them out from the placements and the figures):
// - parede.png 1632 x 912: the rooms put their tiles 16320 x 9120 tenths apart, edge to edge.
// - sala1a.png 47 x 528: from its place down to sala1b's top; across only as far as the rock
//   goes, the crack between room 1's left wall and the tile beside it and the wall itself (room 1
//   is open above, towards the cave).
// - sala1b.png 1632 x 912: from room 1's origin to room 2's and down to the tile below; rock at
//   its right and bottom edges (the hollow under the long floor), so it keeps its whole frame.
// - sala2a.png 140 x 960: from its place down to sala2b's top (room 2's tall wall runs through
//   both); across only to the far side of that wall, room 2 being open above.
// - sala2b.png 1632 x 912, sala3a.png 1632 x 912: each from its room's origin to the next room's
//   and down to the tiles below, with rock under the floor all the way across.
// - sala3b.png 49 x 500: placed at minus its height, so its height is chosen: from room 3's
//   origin up to the top of room 3's right wall (500); across from its place to the tile that
//   covers the rest of that wall above the origin (49, the first 5 of them air).
// - fim.png 1632 x 912: from the final room's origin to the blinding outside, down to the tile.
// - fim2.png 1632 x 912: lights fim.png and the two tiles above and below it, so it has fim.png's
//   size and stacks three high without a gap (its top and bottom rows agree).
// - branco.png 408 x 684: stretched by the room to 16320 x 27360 tenths, a quarter of that in
//   pixels is enough for soft light.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "mapa.h"
#include "materiais.h"
#include "recursos.h"

namespace {

// Courses of 48 px: 19 make the tile's 912, and 9 the 432 between the rows of tiles of room 1
// and room 2, so courses run on from tile to tile (the final room's tiles sit 1 px off).
const int CURSO = 48;
const uint32_t SEMENTE_ALVENARIA = 4100;

// The stones of the tile: per course, where each stone starts (in 0..tile width), in order.
// The same layout repeats in every tile, and every room picture continues it.
struct Alvenaria {
    int largura, altura, cursos;
    std::vector<std::vector<int>> inicios;
};

const Alvenaria& alvenaria() {
    static const Alvenaria a = [] {
        Alvenaria a{mapa_paredeLargura(), mapa_paredeAltura(), 0, {}};
        a.cursos = a.altura / CURSO;
        if (a.cursos * CURSO != a.altura) {
            fprintf(stderr, "salas: parede.png (%d) nao tem cursos inteiros de %d\n", a.altura,
                    CURSO);
            abort();
        }
        for (int c = 0; c < a.cursos; c++) {
            Sorteio s{SEMENTE_ALVENARIA + 17u * c};
            std::vector<float> comprimentos;
            float soma = 0;
            while (soma < a.largura) {
                float l = CURSO * sorteio_faixa(s, 1.4f, 3.3f);
                comprimentos.push_back(l);
                soma += l;
            }
            float escala = a.largura / soma, x = sorteio_real(s) * a.largura;
            std::vector<int> inicios;
            for (float l : comprimentos) {
                inicios.push_back((int)std::lround(x) % a.largura);
                x += l * escala;
            }
            std::sort(inicios.begin(), inicios.end());
            inicios.erase(std::unique(inicios.begin(), inicios.end()), inicios.end());
            a.inicios.push_back(inicios);
        }
        return a;
    }();
    return a;
}

float acaso(uint32_t a, uint32_t b) {
    return (ruido_misturar(a * 0x9e3779b9u ^ ruido_misturar(b + 0x632be5abu)) >> 8) / 16777216.0f;
}

// Colours rounded to steps of 4 of 255: invisible in stone, and the big pictures shrink by
// half, which matters as the game reads them all at every start.
void aparar(Imagem& img) {
    const float passo = 4 / 255.0f;
    for (size_t i = 0; i < img.px.size(); i += 4) {
        float a = img.px[i + 3];
        if (a <= 0) continue;
        for (int c = 0; c < 3; c++)
            img.px[i + c] = std::min(std::round(img.px[i + c] / a / passo) * passo, 1.0f) * a;
    }
}

// A tile placed in the world: where its top-left falls.
struct Origem {
    int x, y;
};

// One stone: its full extent in the world, the tile whose layout it belongs to (for its texture)
// and what tells it apart from its neighbours.
struct Pedra {
    int x0, x1, y0;
    Origem origem;
    uint32_t id;
};

// The stone of a tile's layout (tile at o) that holds the world point (x, y).
Pedra pedraDoLadrilho(Origem o, int x, int y) {
    const Alvenaria& a = alvenaria();
    int ly = y - o.y;
    int curso = (int)std::floor((float)ly / CURSO);
    int c = mat_modulo(curso, a.cursos);
    const std::vector<int>& ini = a.inicios[c];
    int u = mat_modulo(x - o.x, a.largura);
    // The last stone of a course wraps round to the first start.
    auto it = std::upper_bound(ini.begin(), ini.end(), u);
    int i = it == ini.begin() ? (int)ini.size() - 1 : (int)(it - ini.begin()) - 1;
    int inicio = ini[i], fim = i + 1 < (int)ini.size() ? ini[i + 1] : ini[0] + a.largura;
    if (inicio > u) {
        inicio -= a.largura;
        fim -= a.largura;
    }
    int base = x - u;
    return {base + inicio, base + fim, o.y + curso * CURSO, o, (uint32_t)(c * 1000 + i)};
}

Cor corPedraBase() {
    return cor_hex(0x5d5046);
}

// The wall away from the rooms lies in shadow: the tile all over, the rooms' rock once it is
// far enough from where the character can be.
const float SOMBRA_FUNDA = 0.55f;

// A colour at a light level from SOMBRA_FUNDA (deep, cooler) to 1 (by a room).
Cor sombrear(Cor c, float claridade) {
    float fundo = (1 - claridade) / (1 - SOMBRA_FUNDA);
    return cor_misturar(cor_escurecer(c, claridade), cor_hex(0x0f1f20), 0.3f * fundo);
}

// The tile's noise, computed once: every lookup wraps round the tile, so a stone cut by a
// tile's edge goes on unchanged in the picture beside it.
struct Ruidos {
    int largura, altura;
    std::vector<float> lasca, rugosidade, mancha, escorrido, grao;
    float em(const std::vector<float>& campo, int lx, int ly) const {
        return campo[(size_t)mat_modulo(ly, altura) * largura + mat_modulo(lx, largura)];
    }
};

const Ruidos& ruidos() {
    static const Ruidos r = [] {
        const Alvenaria& a = alvenaria();
        const int L = a.largura, A = a.altura;
        Ruidos r{L, A, {}, {}, {}, {}, {}};
        auto campo = [&](std::vector<float>& v, float ex, float ey, uint32_t semente, int oitavas) {
            v.resize((size_t)L * A);
            for (int y = 0; y < A; y++)
                for (int x = 0; x < L; x++)
                    v[(size_t)y * L + x] = ruido_fbm((x + 0.5f) / ex, (y + 0.5f) / ey, semente,
                                                     oitavas, (int)(L / ex), (int)(A / ey));
        };
        // Scales divide the tile (1632 x 912 = 48 x 34 by 48 x 19) so the noise wraps with it.
        campo(r.lasca, 8, 8, 4201, 3);
        campo(r.rugosidade, 6, 6, 4203, 3);
        campo(r.mancha, 24, 24, 4202, 4);
        campo(r.escorrido, 48, 228, 4206, 3);
        campo(r.grao, 1.5f, 1.5f, 4205, 1);
        return r;
    }();
    return r;
}

// Distance in from a stone's outline at a world pixel: a rounded block with chipped edges.
float dentroDaPedra(const Pedra& p, int x, int y) {
    const Ruidos& r = ruidos();
    float u = x + 0.5f - p.x0, v = y + 0.5f - p.y0;
    float L = (float)(p.x1 - p.x0), H = (float)CURSO;
    const float junta = 1.2f, raio = 7;
    float qx = std::fabs(u - L / 2) - (L / 2 - junta - raio);
    float qy = std::fabs(v - H / 2) - (H / 2 - junta - raio);
    float mx = std::max(qx, 0.0f), my = std::max(qy, 0.0f);
    float fora = std::sqrt(mx * mx + my * my) + std::min(std::max(qx, qy), 0.0f);
    float lasca = (r.em(r.lasca, x - p.origem.x, y - p.origem.y) - 0.5f) * 5.0f;
    return raio - fora + std::min(lasca, 1.0f);
}

// The face's height: flat in the middle, rounding off over its edge, rough all over.
float alturaDaPedra(const Pedra& p, int x, int y) {
    const Ruidos& r = ruidos();
    const float bisel = 6;
    float t = mat_limitar(dentroDaPedra(p, x, y) / bisel, 0, 1);
    return std::sqrt(1 - (1 - t) * (1 - t)) +
           0.25f * r.em(r.rugosidade, x - p.origem.x, y - p.origem.y);
}

// The colour of a stone at a world pixel: a rough-hewn block lit from the upper left, mottled,
// stained by water, sometimes cracked, set in dark mortar.
Cor corAlvenaria(const Pedra& p, int x, int y) {
    const Ruidos& r = ruidos();
    int lx = x - p.origem.x, ly = y - p.origem.y;
    float d = dentroDaPedra(p, x, y);
    float mancha = r.em(r.mancha, lx, ly);
    Cor argamassa = cor_misturar(cor_hex(0x111617), cor_hex(0x2b2b27), mancha);
    if (d <= 0) return argamassa;
    float gx = alturaDaPedra(p, x + 1, y) - alturaDaPedra(p, x - 1, y);
    float gy = alturaDaPedra(p, x, y + 1) - alturaDaPedra(p, x, y - 1);
    float luz = mat_limitar((gx * 0.55f + gy * 0.85f) * 2.2f, -1, 1);

    float tom = 0.76f + 0.36f * acaso(p.id, SEMENTE_ALVENARIA);
    float grao = r.em(r.grao, lx, ly);
    Cor c = cor_escurecer(corPedraBase(), tom * (0.8f + 0.4f * mancha + 0.08f * (grao - 0.5f)));
    // Some stones lean cool, some warm.
    float matiz = acaso(p.id, 77);
    if (matiz < 0.3f) c = cor_misturar(c, cor_hex(0x3b5653), 0.4f * (0.3f - matiz) / 0.3f);
    if (matiz > 0.82f) c = cor_misturar(c, cor_hex(0x7d5c3d), 0.5f * (matiz - 0.82f) / 0.18f);
    // Water has run down the wall in streaks.
    c = cor_misturar(c, cor_hex(0x232827),
                     0.45f * mat_suave(0.55f, 0.8f, r.em(r.escorrido, lx, ly)));
    c = luz > 0 ? cor_misturar(c, cor_hex(0xf0dcb8), 0.42f * luz)
                : cor_misturar(c, cor_hex(0x0c0f10), 0.55f * -luz);
    // A crack across one stone in four: a wavering line from its top into the face.
    float L = (float)(p.x1 - p.x0), H = (float)CURSO;
    if (acaso(p.id, 91) < 0.25f) {
        float ax = p.x0 + L * (0.15f + 0.7f * acaso(p.id, 92)), ay = (float)p.y0;
        float bx = p.x0 + L * (0.15f + 0.7f * acaso(p.id, 93)), by = p.y0 + H * 0.9f;
        float vx = bx - ax, vy = by - ay, n = std::sqrt(vx * vx + vy * vy);
        float fx = x + 0.5f - ax, fy = y + 0.5f - ay;
        float t = (fx * vx + fy * vy) / (n * n);
        float desvio = (ruido_fbm(t * 6, (float)(p.id % 97), 4207, 3) - 0.5f) * 9;
        float dist = std::fabs((fx * vy - fy * vx) / n - desvio);
        float largura = 0.9f * (1 - t) + 0.6f;
        if (t > 0 && t < 1 && dist < largura)
            c = cor_misturar(c, cor_hex(0x0e0c0b), 0.8f * mat_limitar(largura - dist, 0, 1));
    }
    return cor_misturar(argamassa, c, mat_limitar(d / 1.2f, 0, 1));
}

// --- The rooms' rock ---

// Stones shorter than this are merged with their neighbour where layouts meet.
const int PEDRA_MINIMA = 40;

// The room pictures lay their courses as if tiles went on from room 1's origin; where a picture
// meets a tile placed off that grid, the stones it shares with the tile are the tile's own.
Origem origemDasSalas() {
    Origem o;
    mapa_origem(0, o.x, o.y);
    return o;
}

// The tile whose edge at x runs along row y (to the left of x when antes, else to the right).
bool ladrilhoNaBorda(int x, int y, bool antes, Origem& o) {
    for (const MapaQuadro& q : mapa_quadros()) {
        if (q.imagem != MAPA_PAREDE || y < q.area.y || y >= q.area.y + q.area.altura) continue;
        if ((antes && q.area.x + q.area.largura == x) || (!antes && q.area.x == x)) {
            o = {q.area.x, q.area.y};
            return true;
        }
    }
    return false;
}

// The stones of one course across a picture: the picture's own grid in between, and, at an edge
// that meets a tile of another grid, the tile's stone that crosses that edge.
std::vector<Pedra> pedrasDoCurso(const MapaRetangulo& q, int y) {
    const Origem g = origemDasSalas();
    int esq = q.x, dir = q.x + q.largura;
    Origem oe, od;
    bool temEsq = ladrilhoNaBorda(esq, y, true, oe), temDir = ladrilhoNaBorda(dir, y, false, od);
    std::vector<Pedra> v;
    int x = esq, fimProprio = dir;
    if (temEsq) {
        v.push_back(pedraDoLadrilho(oe, esq, y));
        x = v.back().x1;
    }
    Pedra direita{};
    if (temDir) {
        direita = pedraDoLadrilho(od, dir - 1, y);
        fimProprio = direita.x0;
    }
    auto nova = [&](int x0, int x1) {
        Pedra p = pedraDoLadrilho(g, x0, y);
        return Pedra{x0, x1, p.y0, g,
                     0x80000000u | ruido_misturar((uint32_t)x0 * 31u + (uint32_t)p.y0)};
    };
    while (x < fimProprio) {
        Pedra p = pedraDoLadrilho(g, x, y);
        int fim = p.x1;
        bool propria = p.x0 == x || (!temEsq && x == esq);
        if (!propria && fim - x < PEDRA_MINIMA) fim = pedraDoLadrilho(g, fim, y).x1;
        if (temDir && fim > fimProprio - PEDRA_MINIMA) {
            fim = fimProprio;
            propria = false;
        }
        v.push_back(propria ? p : nova(x, fim));
        x = fim;
    }
    if (temDir) v.push_back(direita);
    return v;
}

// Rock coverage around a picture: 1 where the character cannot be, the exact share of a pixel
// on the rounded ends of ledges.
struct Rocha {
    MapaRetangulo area;
    std::vector<float> m;
    float em(int x, int y) const {
        x -= area.x;
        y -= area.y;
        if (x < 0 || y < 0 || x >= area.largura || y >= area.altura) return 0;
        return m[(size_t)y * area.largura + x];
    }
};

Rocha rochaEm(const MapaRetangulo& area) {
    const MapaEspaco& e = mapa_espaco();
    Rocha r{area, std::vector<float>((size_t)area.largura * area.altura)};
    for (int y = 0; y < area.altura; y++)
        for (int x = 0; x < area.largura; x++)
            r.m[(size_t)y * area.largura + x] = e.emJogo(area.x + x, area.y + y) ? 0.0f : 1.0f;
    auto dentroDeRetangulo = [&](int x, int y) {
        for (const MapaFigura& f : mapa_figuras())
            if (f.forma == 'R' && x >= f.x && x < f.x + f.largura && y >= f.y && y < f.y + f.altura)
                return true;
        for (const MapaQuadro& q : mapa_quadros())
            if (q.imagem == MAPA_PAREDE && x >= q.area.x && x < q.area.x + q.area.largura &&
                y >= q.area.y && y < q.area.y + q.area.altura)
                return true;
        return false;
    };
    for (const MapaFigura& f : mapa_figuras()) {
        if (f.forma != 'C') continue;
        for (int y = (int)std::floor(f.y - f.raio) - 1; y <= (int)(f.y + f.raio) + 1; y++)
            for (int x = (int)std::floor(f.x - f.raio) - 1; x <= (int)(f.x + f.raio) + 1; x++) {
                int ix = x - area.x, iy = y - area.y;
                if (ix < 0 || iy < 0 || ix >= area.largura || iy >= area.altura) continue;
                bool preso = !e.emJogo(x, y) && !e.solido(x, y);
                if (preso || dentroDeRetangulo(x, y)) continue;
                int dentro = 0;
                for (int j = 0; j < 4; j++)
                    for (int i = 0; i < 4; i++) {
                        float dx = x + (i + 0.5f) / 4 - f.x, dy = y + (j + 0.5f) / 4 - f.y;
                        dentro += dx * dx + dy * dy < f.raio * f.raio;
                    }
                // A pixel of the circle alone takes its share; one beside it keeps any rock.
                float& m = r.m[(size_t)iy * area.largura + ix];
                m = e.solido(x, y) ? dentro / 16.0f : std::max(m, dentro / 16.0f);
            }
    }
    return r;
}

// How many rock pixels lie straight above (x, y) before air, up to limite (limite + 1: more).
int rochaAcima(const Rocha& r, int x, int y, int limite) {
    for (int k = 1; k <= limite; k++)
        if (r.em(x, y - k) < 0.5f) return k - 1;
    return limite + 1;
}

// Capstones along the tops of floors, ledges and walls: long flat slabs, lighter than the wall,
// their joints laid along the whole level.
const int CAPA = 12;

// v: the row within the slab from its top; espessura: how thick the rock is there (a ledge
// thinner than a slab shows its underside).
Cor corCapa(int x, int y, int v, int espessura) {
    const Ruidos& r = ruidos();
    // Slab k runs from limite(k) to limite(k + 1).
    auto limite = [](int k) {
        return k * 84 + (int)std::lround((acaso((uint32_t)k, 501) - 0.5f) * 44);
    };
    int k = (int)std::floor(x / 84.0f);
    if (x < limite(k))
        k--;
    else if (x >= limite(k + 1))
        k++;
    float u = x + 0.5f - limite(k), L = (float)(limite(k + 1) - limite(k));
    float fv = v + 0.5f;
    float lasca = (r.em(r.lasca, x, y) - 0.5f) * 3;
    float tom = 0.9f + 0.2f * acaso((uint32_t)k, 502);
    float mancha = r.em(r.mancha, x + 311, y + 97);
    Cor c = cor_escurecer(cor_hex(0x8a7963), tom * (0.82f + 0.3f * mancha));
    // Lit along the top; the underside of a thin ledge, or the joint under a slab, in shadow.
    c = cor_misturar(c, cor_hex(0xf6e3bf), 0.55f * mat_limitar(1 - fv / 3, 0, 1));
    float fundo = espessura <= CAPA ? (float)espessura : (float)CAPA;
    c = cor_misturar(c, cor_hex(0x1b1a18), 0.6f * mat_suave(fundo - 3.5f, fundo, fv));
    if (u < 3 + lasca) c = cor_misturar(c, cor_hex(0xe8d4b0), 0.3f);
    if (L - u < 3 + lasca) c = cor_misturar(c, cor_hex(0x141413), 0.45f);
    float junta = std::min(u, L - u) + lasca;
    if (junta < 1.2f) c = cor_misturar(c, cor_hex(0x15181a), 0.8f * (1 - junta / 1.2f));
    return c;
}

void pintar(Imagem& img, int x, int y, Cor c) {
    float* d = &img.px[((size_t)y * img.largura + x) * 4];
    d[0] = c.r;
    d[1] = c.g;
    d[2] = c.b;
    d[3] = 1;
}

Cor pegar(const Imagem& img, int x, int y) {
    const float* d = &img.px[((size_t)y * img.largura + x) * 4];
    return {d[0], d[1], d[2], 1};
}

// The openings where blocks and doors slide into the rock: the lines across their path where
// the rock closes over all of them, darkened for a few pixels in from the face.
void aberturas(Imagem& img, const MapaRetangulo& area, const Rocha& r) {
    const int FUNDO = 10;
    for (const MapaObjeto& o : mapa_objetos()) {
        MapaRetangulo a;
        bool horizontal = o.tipo == 'H';
        // What the game draws of each: a block turned on its side, standing, a door.
        if (horizontal)
            a = {(int)o.x, (int)o.y - 7, 800, 120};
        else if (o.tipo == 'V')
            a = {(int)o.x, (int)o.y, 120, 800};
        else if (o.tipo == 'P' || o.tipo == 'I')
            a = {(int)o.x, (int)o.y, 40, 150};
        else
            continue;
        int percurso = (int)o.percurso;
        if (horizontal) {
            a.largura += std::abs(percurso);
            if (percurso < 0) a.x += percurso;
        } else {
            a.altura += std::abs(percurso);
            if (percurso < 0) a.y += percurso;
        }
        // Along the path: is the whole width of it rock there?
        int n = horizontal ? a.largura : a.altura, largura = horizontal ? a.altura : a.largura;
        std::vector<bool> fechado(n);
        for (int k = 0; k < n; k++) {
            int rocha = 0;
            for (int t = 0; t < largura; t++)
                rocha +=
                    horizontal ? r.em(a.x + k, a.y + t) >= 0.5f : r.em(a.x + t, a.y + k) >= 0.5f;
            fechado[k] = rocha >= largura * 4 / 5;
        }
        for (int k = 0; k < n; k++) {
            if (!fechado[k]) continue;
            int d = FUNDO + 1;
            for (int j = 1; j <= FUNDO && d > FUNDO; j++)
                if ((k - j >= 0 && !fechado[k - j]) || (k + j < n && !fechado[k + j])) d = j;
            if (d > FUNDO) continue;
            float escuro = 0.9f * (1 - (d - 1) / (float)FUNDO);
            for (int t = 0; t < largura; t++) {
                int x = horizontal ? a.x + k : a.x + t, y = horizontal ? a.y + t : a.y + k;
                int ix = x - area.x, iy = y - area.y;
                if (ix < 0 || iy < 0 || ix >= area.largura || iy >= area.altura) continue;
                if (r.em(x, y) < 0.5f) continue;
                pintar(img, ix, iy, cor_misturar(pegar(img, ix, iy), cor_hex(0x07090a), escuro));
            }
        }
    }
}

// Moss grows in patches along the tops and hangs down their fronts, up to MUSGO pixels.
const int MUSGO = 22;

Cor comMusgo(Cor c, int x, int y, int abaixoDoTopo) {
    const Ruidos& r = ruidos();
    float mancha = ruido_fbm(x / 70.0f, 0.5f, 4301, 3);
    if (mancha < 0.47f) return c;
    // Strands of different lengths.
    float fio = ruido_valor(x / 1.7f, 0.5f, 4302);
    float fundo = std::min((mancha - 0.47f) * 110, 1.0f) * MUSGO * (0.3f + 0.7f * fio * fio);
    float t = abaixoDoTopo + 0.5f;
    if (t > fundo) return c;
    float tufo = r.em(r.grao, x + 97, y + 13);
    Cor musgo = cor_misturar(cor_hex(0x6f8c45), cor_hex(0x2b4424), mat_limitar(t / fundo, 0, 1));
    musgo = cor_escurecer(musgo, 0.8f + 0.4f * tufo);
    return cor_misturar(c, musgo, 0.9f * mat_suave(fundo, fundo - 2.5f, t));
}

// Distance (pixels, chamfer 1 straight and 1.4 diagonal) from every pixel of a rock map to the
// nearest air.
std::vector<float> distanciaAoAr(const Rocha& r) {
    const int L = r.area.largura, A = r.area.altura;
    const float grande = 1e9f;
    std::vector<float> d((size_t)L * A);
    for (size_t i = 0; i < d.size(); i++) d[i] = r.m[i] < 0.5f ? 0 : grande;
    auto passar = [&](int x, int y, int dx, int dy, float custo) {
        int vx = x + dx, vy = y + dy;
        if (vx < 0 || vy < 0 || vx >= L || vy >= A) return;
        float& aqui = d[(size_t)y * L + x];
        aqui = std::min(aqui, d[(size_t)vy * L + vx] + custo);
    };
    for (int y = 0; y < A; y++)
        for (int x = 0; x < L; x++) {
            passar(x, y, -1, 0, 1);
            passar(x, y, 0, -1, 1);
            passar(x, y, -1, -1, 1.4f);
            passar(x, y, 1, -1, 1.4f);
        }
    for (int y = A - 1; y >= 0; y--)
        for (int x = L - 1; x >= 0; x--) {
            passar(x, y, 1, 0, 1);
            passar(x, y, 0, 1, 1);
            passar(x, y, 1, 1, 1.4f);
            passar(x, y, -1, 1, 1.4f);
        }
    return d;
}

// Distance from a point to the nearest wall tile.
float distanciaAoLadrilho(int x, int y) {
    float melhor = 1e9f;
    for (const MapaQuadro& q : mapa_quadros()) {
        if (q.imagem != MAPA_PAREDE) continue;
        float dx =
            std::max({(float)q.area.x - (x + 0.5f), 0.0f, x + 0.5f - (q.area.x + q.area.largura)});
        float dy =
            std::max({(float)q.area.y - (y + 0.5f), 0.0f, y + 0.5f - (q.area.y + q.area.altura)});
        melhor = std::min(melhor, std::sqrt(dx * dx + dy * dy));
    }
    return melhor;
}

// True when a disc lies clear of the paths of the blocks and doors (their openings).
bool longeDasAberturas(float x, float y, float raio) {
    for (const MapaObjeto& o : mapa_objetos()) {
        float x0 = o.x, y0 = o.y - 10, x1, y1;
        if (o.tipo == 'H')
            x1 = x0 + 800, y1 = y0 + 130;
        else if (o.tipo == 'V')
            x1 = x0 + 120, y1 = y0 + 810;
        else if (o.tipo == 'P' || o.tipo == 'I')
            x1 = x0 + 40, y1 = y0 + 160;
        else
            continue;
        if (o.tipo == 'H')
            (o.percurso < 0 ? x0 : x1) += o.percurso;
        else if (o.tipo != 'H')
            (o.percurso < 0 ? y0 : y1) += o.percurso;
        if (x + raio > x0 && x - raio < x1 && y + raio > y0 && y - raio < y1) return false;
    }
    return true;
}

// An iron chain hung between two rings bolted to the wall.
void corrente(Imagem& img, Ponto a, Ponto b, float queda) {
    auto ponto = [&](float t) {
        return Ponto{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t + queda * 4 * t * (1 - t)};
    };
    Caminho elos, bordas;
    const int n = (int)((b.x - a.x) / 7);
    for (int i = 0; i < n; i++) {
        Ponto p = ponto((i + 0.5f) / n), q = ponto((i + 0.5f + 0.01f) / n);
        float ang = std::atan2(q.y - p.y, q.x - p.x);
        Caminho elo;
        if (i % 2 == 0) {
            caminho_elipse(elo, 0, 0, 5.2f, 3.2f);
            Caminho furo;
            caminho_elipse(furo, 0, 0, 3.2f, 1.4f);
            caminho_inverter(furo);
            elo.contornos.push_back(furo.contornos[0]);
        } else {
            caminho_retanguloArredondado(elo, -5, -1.1f, 10, 2.2f, 1.1f);
        }
        Transformacao t{std::cos(ang), -std::sin(ang), p.x, std::sin(ang), std::cos(ang), p.y};
        caminho_transformar(elo, t);
        for (auto& c : elo.contornos) elos.contornos.push_back(c);
    }
    for (Ponto p : {a, b}) {
        caminho_circulo(bordas, p.x, p.y, 6);
        Caminho furo;
        caminho_circulo(furo, p.x, p.y, 3.8f);
        caminho_inverter(furo);
        bordas.contornos.push_back(furo.contornos[0]);
    }
    Caminho tudo = elos;
    for (auto& c : bordas.contornos) tudo.contornos.push_back(c);
    material_sombra(img, tudo, 1.5f, 2.5f, 1.6f, 0.7f);
    Pintura ferro =
        material_metal({0, a.y - 6}, {0, a.y + queda + 6}, cor_hex(paleta::FERRO_ESCURO),
                       cor_hex(paleta::FERRO), cor_hex(paleta::FERRO_CLARO));
    imagem_preencher(img, tudo, ferro);
    material_bisel(img, tudo, 0.8f, 0.8f);
    for (Ponto p : {a, b}) {
        Caminho placa;
        caminho_circulo(placa, p.x, p.y - 7.5f, 2.6f);
        imagem_preencherCor(img, placa, cor_hex(paleta::FERRO_ESCURO));
    }
}

// Carved glowing rings and hanging chains on the rock near the rooms: on faces deep enough to
// hold them whole, clear of every opening, never over the play space, spread apart.
void enfeitar(Imagem& img, const MapaRetangulo& area, const MapaRetangulo& q,
              const std::function<float(int, int)>& arEm,
              const std::function<float(int, int)>& claridade) {
    std::vector<Ponto> postos;
    auto livre = [&](Ponto p, float espaco) {
        for (Ponto o : postos)
            if (std::fabs(o.x - p.x) < espaco && std::fabs(o.y - p.y) < espaco) return false;
        return true;
    };
    auto dentro = [&](float x, float y, float raio) {
        return x - raio >= q.x && y - raio >= q.y && x + raio <= q.x + q.largura &&
               y + raio <= q.y + q.altura && arEm((int)x, (int)y) >= raio + 4 &&
               longeDasAberturas(x, y, raio + 6);
    };
    const int passo = 24;
    for (int gy = q.y; gy < q.y + q.altura; gy += passo)
        for (int gx = q.x; gx < q.x + q.largura; gx += passo) {
            uint32_t h = ruido_misturar((uint32_t)gx * 7919u + (uint32_t)gy * 104729u);
            float sorte = (h >> 8) / 16777216.0f;
            float x = gx + (h & 15), y = gy + ((h >> 4) & 15);
            float ar = arEm((int)x, (int)y);
            if (ar > 110) continue;
            if (sorte < 0.012f) {
                float raio = 22 + 10 * acaso(h, 1);
                if (!dentro(x, y, raio + 8) || !livre({x, y}, 420)) continue;
                Imagem local = imagem_criar((int)(2 * raio + 24), (int)(2 * raio + 24));
                material_runa(local, {raio + 12, raio + 12}, raio,
                              0.55f + 0.4f * acaso(h, 2) * claridade((int)x, (int)y));
                imagem_compor(img, local, (int)(x - raio - 12) - area.x,
                              (int)(y - raio - 12) - area.y);
                postos.push_back({x, y});
            } else if (sorte < 0.04f) {
                float largura = 80 + 60 * acaso(h, 3), queda = 14 + 18 * acaso(h, 4);
                bool cabe = livre({x + largura / 2, y}, 420);
                for (float t = 0; t <= 1 && cabe; t += 0.05f)
                    cabe = dentro(x + largura * t, y + queda * 4 * t * (1 - t), 12);
                if (!cabe) continue;
                Imagem local = imagem_criar((int)largura + 40, (int)queda + 40);
                corrente(local, {20, 14}, {20 + largura, 14}, queda);
                imagem_compor(img, local, (int)x - 20 - area.x, (int)y - 14 - area.y);
                postos.push_back({x + largura / 2, y});
            }
        }
}

} // namespace

Imagem recursos_sala(const std::string& nome) {
    const MapaRetangulo q = mapa_quadro(nome).area;
    const int MARGEM = 16;
    const MapaRetangulo area = {q.x - MARGEM, q.y - MARGEM, q.largura + 2 * MARGEM,
                                q.altura + 2 * MARGEM};
    const Rocha rocha = rochaEm(area);
    // Light on the rock near the rooms, falling to the tile's shadow with depth, and already
    // there where a tile begins.
    const int LONGE = 90;
    const Rocha ampla = rochaEm(
        {area.x - LONGE, area.y - LONGE, area.largura + 2 * LONGE, area.altura + 2 * LONGE});
    const std::vector<float> ar = distanciaAoAr(ampla);
    auto claridade = [&](int wx, int wy) {
        float d = ar[(size_t)(wy - ampla.area.y) * ampla.area.largura + (wx - ampla.area.x)];
        float perto = 1 - mat_suave(0, (float)LONGE, d);
        float k = perto * mat_suave(0, 28, distanciaAoLadrilho(wx, wy));
        return SOMBRA_FUNDA + (1 - SOMBRA_FUNDA) * k;
    };
    Imagem img = imagem_criar(area.largura, area.altura);
    // The stones, course by course; the margin only feeds the relief.
    const Origem grade = origemDasSalas();
    for (int y = 0; y < area.altura; y++) {
        int wy = area.y + y;
        std::vector<Pedra> pedras;
        if (wy >= q.y && wy < q.y + q.altura) pedras = pedrasDoCurso(q, wy);
        size_t k = 0;
        for (int x = 0; x < area.largura; x++) {
            int wx = area.x + x;
            while (k < pedras.size() && wx >= pedras[k].x1) k++;
            Pedra p = k < pedras.size() && wx >= pedras[k].x0 ? pedras[k]
                                                              : pedraDoLadrilho(grade, wx, wy);
            pintar(img, x, y, sombrear(corAlvenaria(p, wx, wy), claridade(wx, wy)));
        }
    }
    // Capstones on every top the character can stand on or see from above, moss hanging over
    // their fronts here and there.
    for (int y = 0; y < area.altura; y++)
        for (int x = 0; x < area.largura; x++) {
            int wx = area.x + x, wy = area.y + y;
            if (rocha.em(wx, wy) < 0.5f) continue;
            int acima = rochaAcima(rocha, wx, wy, CAPA + MUSGO);
            if (acima > CAPA + MUSGO) continue;
            Cor c = pegar(img, x, y);
            if (acima < CAPA) {
                int espessura = acima + 1;
                while (espessura <= CAPA && rocha.em(wx, wy - acima + espessura) >= 0.5f)
                    espessura++;
                c = sombrear(corCapa(wx, wy, acima, espessura), claridade(wx, wy));
            }
            pintar(img, x, y, comMusgo(c, wx, wy, acima));
        }
    // The rock's edges rounded and lit from the upper left.
    Mascara m{0, 0, area.largura, area.altura, rocha.m};
    imagem_relevo(img, m, 2.0f, LUZ_PADRAO, cor_hex(0xffe9c4, 0.5f), cor_hex(0x050708, 0.6f), 1.0f);
    aberturas(img, area, rocha);
    enfeitar(
        img, area, q,
        [&](int wx, int wy) {
            int ix = wx - ampla.area.x, iy = wy - ampla.area.y;
            if (ix < 0 || iy < 0 || ix >= ampla.area.largura || iy >= ampla.area.altura)
                return 0.0f;
            return ar[(size_t)iy * ampla.area.largura + ix];
        },
        claridade);
    // The rock alone, cut to the picture.
    Imagem saida = imagem_recortar(img, MARGEM, MARGEM, q.largura, q.altura);
    for (int y = 0; y < q.altura; y++)
        for (int x = 0; x < q.largura; x++) {
            float a = rocha.em(q.x + x, q.y + y);
            float* d = &saida.px[((size_t)y * q.largura + x) * 4];
            for (int c = 0; c < 3; c++) d[c] *= a;
            d[3] = a;
        }
    aparar(saida);
    return saida;
}

Imagem recursos_parede() {
    const Alvenaria& a = alvenaria();
    Imagem img = imagem_criar(a.largura, a.altura);
    for (int y = 0; y < a.altura; y++)
        for (int x = 0; x < a.largura; x++) {
            Pedra p = pedraDoLadrilho({0, 0}, x, y);
            Cor c = sombrear(corAlvenaria(p, x, y), SOMBRA_FUNDA);
            float* d = &img.px[((size_t)y * a.largura + x) * 4];
            d[0] = c.r;
            d[1] = c.g;
            d[2] = c.b;
            d[3] = 1;
        }
    aparar(img);
    return img;
}

// --- The final room's light ---

namespace {

// Where the exit opens, in fim.png's pixels: the height of the passage at its right edge.
struct Saida {
    float y0, y1;
};

Saida saidaDoFim() {
    const MapaRetangulo f = mapa_quadro("fim.png").area;
    const MapaEspaco& e = mapa_espaco();
    int x = f.x + f.largura - 1;
    Saida s{-1, -1};
    for (int y = f.y; y < f.y + f.altura; y++)
        if (e.emJogo(x, y)) {
            if (s.y0 < 0) s.y0 = (float)(y - f.y);
            s.y1 = (float)(y + 1 - f.y);
        }
    return s;
}

const Cor LUZ_DO_DIA = {1.0f, 0.95f, 0.82f, 1};

} // namespace

Imagem recursos_fim2() {
    // Daylight from the outside on the right, brightest round the exit; the left, where the
    // hidden place lies behind the door that sinks, in the dark. Nothing at the left edge,
    // where room 3's rock goes on unlit. The picture lights the tiles above and below the room
    // too: its light runs down the whole right edge, and rows repeat every picture height, so
    // the three copies meet exactly.
    const MapaRetangulo f = mapa_quadro("fim2.png").area;
    const Saida s = saidaDoFim();
    float escondido = 0;
    for (const MapaObjeto& o : mapa_objetos())
        if (o.tipo == 'I') escondido = o.x - f.x;
    const float L = (float)f.largura, A = (float)f.altura, meio = (s.y0 + s.y1) / 2;
    Imagem img = imagem_criar(f.largura, f.altura);
    imagem_pintarTudo(img, [=](float x, float y) {
        float dy = std::fabs(y - meio);
        dy = std::min(dy, A - dy) / A;
        float dx = L - x;
        float saida = 1 + 0.6f * std::exp(-dy * dy / 0.02f);
        float luz =
            mat_limitar((0.42f * std::exp(-dx / 70) + 0.15f * std::exp(-dx / 420)) * saida, 0, 1);
        float ex = (x - escondido / 2) / (escondido * 0.75f);
        float escuro = 0.55f * std::exp(-ex * ex) * mat_suave(0, 70, x) * (1 - luz);
        Cor c = cor_misturar(cor_hex(0x020506), LUZ_DO_DIA, luz / (luz + escuro + 1e-6f));
        return cor_alfa(c, luz + escuro);
    });
    return img;
}

Imagem recursos_branco() {
    // The outside, too bright to look at: white light, warmer round the mouth of the passage,
    // with a glare and rays fanning from it, sky above and sunlit ground below washed out.
    // Drawn stretched four times by the room, so only soft changes.
    const MapaQuadro& b = mapa_quadro("branco.png");
    const MapaRetangulo f = mapa_quadro("fim.png").area;
    const int fator = 4;
    const int L = b.area.largura / fator, A = b.area.altura / fator;
    const Saida s = saidaDoFim();
    const float cy = (f.y + (s.y0 + s.y1) / 2 - b.area.y) / fator;
    Imagem img = imagem_criar(L, A);
    imagem_pintarTudo(img, [=](float x, float y) {
        float dx = x + 12, dy = y - cy;
        float r = std::sqrt(dx * dx + dy * dy);
        float angulo = std::atan2(dy, dx);
        float raios = 0.5f + 0.5f * std::sin(angulo * 17 + 0.7f) * std::cos(angulo * 7 - 0.4f);
        // Sky, horizon, ground: faint tints in the white.
        Cor ceu = cor_misturar(cor_hex(0xfbfcf8), cor_hex(0xdbe8ee), mat_suave(cy, 0, y));
        Cor chao = cor_misturar(cor_hex(0xfbfcf8), cor_hex(0xecdcb4), mat_suave(cy, (float)A, y));
        Cor c = cor_misturar(ceu, chao, mat_suave(cy - 6, cy + 6, y));
        c = cor_misturar(c, cor_hex(0xfff0c8), 0.75f * std::exp(-r / 110));
        c = cor_misturar(c, raios > 0.5f ? cor_hex(0xffffff) : cor_hex(0xf3dfae),
                         0.7f * std::fabs(raios - 0.5f) * std::exp(-r / 220));
        return cor_misturar(c, cor_hex(0xffffff), 0.9f * std::exp(-r / 45));
    });
    return img;
}
