/*
 * Builds the level's geometry in whole or fractional pixels from the level tables: collision
 * shapes for rooms and objects, each placed picture with its rectangle, and the region the
 * character can reach. A lazily built Mapa keeps every placement beside a Celula that bounds how
 * far a room picture without a size may reach; three passes bound those cells across, down, then
 * across again inside the room. mapa_calcularEspaco rasterises shapes and wall tiles into a solid
 * grid, marks where a probe fits, flood-fills from the start and grows the reached probe corners
 * into the play area. mapa_quadros then crops each sizeless room picture to the rock outside play,
 * so it needs mapa() and mapa_espaco() first, and every inconsistency aborts with a message.
 */
#include "mapa.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "content/nivel.h"

namespace {

// The table is in tenths of a pixel; every offset in it falls on whole pixels.
float px(longo decimos) {
    // Callers that need integer pixels cast the result, which truncates toward zero: 1230 tenths
    // gives 123.0f and then 123.
    return decimos / 10.0f;
}

// Moves the shape by the given offset; for a circle the table's width is the radius and its point
// the top-left, so it becomes a centre: width 50 at offset 0,0 gives raio 5, centre (5,5) and a 10
// x 10 box, while other shapes keep raio 0.
MapaFigura figura(const _nivel_figura& f, float x, float y, bool plataforma) {
    MapaFigura m{f.forma, x + px(f.x), y + px(f.y), px(f.largura), px(f.altura), 0, plataforma};
    if (f.forma == 'C') {
        m.raio = px(f.largura);
        m.x += m.raio;
        m.y += m.raio;
        m.largura = m.altura = 2 * m.raio;
    }
    return m;
}

// Taking the array by reference keeps N, so the loop covers the whole fixed table with one offset
// and one platform flag.
template <size_t N>
void acrescentar(std::vector<MapaFigura>& v, const _nivel_figura (&fs)[N], float x, float y,
                 bool plataforma) {
    for (const _nivel_figura& f : fs) v.push_back(figura(f, x, y, plataforma));
}

// Half-open intervals: [0,10) and [10,20) only touch, so they do not overlap and the result is
// false.
bool sobrepoe(int a0, int a1, int b0, int b1) {
    return a0 < b1 && b0 < a1;
}

// A room picture's frame before it is cut to its rock: how far it may reach.
struct Celula {
    // INT_MAX marks an edge no pass has bounded yet; INT_MIN on y0 marks a top still to come from
    // the rock.
    int x0, y0, x1, y1;
    bool pelaAltura; // placed at minus its own height: y1 is fixed, y0 comes from the rock
};

// quadros and celulas are parallel: index i of one describes the same placement as index i of the
// other.
struct Mapa {
    std::vector<MapaQuadro> quadros; // room pictures without their size yet
    std::vector<Celula> celulas;
    int paredeLargura = 0, paredeAltura = 0;
    MapaRetangulo limites{};
};

// Tile size from the placements: the smallest step between two tiles of a room that share a
// row (or a column). The rooms put them edge to edge.
void medirParede(Mapa& m) {
    // Compares every ordered pair of tiles in a room, in tenths, and keeps the smallest positive
    // step: tiles at x 0, 320 and 640 on one row give 32.
    for (const _nivel_sala& s : NIVEL_SALAS)
        for (size_t i = 0; i < s.quantidadeDesenhos; i++)
            for (size_t j = 0; j < s.quantidadeDesenhos; j++) {
                const _nivel_desenho &a = s.desenhos[i], &b = s.desenhos[j];
                if (i == j || a.imagem != MAPA_PAREDE || b.imagem != MAPA_PAREDE) continue;
                int dx = (int)px(b.x - a.x), dy = (int)px(b.y - a.y);
                if (a.y == b.y && dx > 0 && (!m.paredeLargura || dx < m.paredeLargura))
                    m.paredeLargura = dx;
                if (a.x == b.x && dy > 0 && (!m.paredeAltura || dy < m.paredeAltura))
                    m.paredeAltura = dy;
            }
    // Without two tiles on a shared row and a shared column no size is known, and every later step
    // uses it.
    if (!m.paredeLargura || !m.paredeAltura) {
        fprintf(stderr, "mapa: as salas nao dizem o tamanho de parede.png\n");
        abort();
    }
}

// Built once, on the first call, by the function-local static; later calls return the same object.
const Mapa& mapa() {
    static Mapa m = [] {
        Mapa m;
        medirParede(m);
        const size_t nSalas = nivel_tamanho(NIVEL_SALAS);
        // Every placement, room pictures still without a size.
        std::vector<Celula>& celulas = m.celulas;
        for (size_t i = 0; i < nSalas; i++) {
            const _nivel_sala& s = NIVEL_SALAS[i];
            for (size_t k = 0; k < s.quantidadeDesenhos; k++) {
                const _nivel_desenho& d = s.desenhos[k];
                // Area width and height start at 0, which conhecido reads as a size still unknown;
                // sala keeps the room's index for the passes below.
                MapaQuadro q{d.imagem,
                             {(int)px(s.origem.x + d.x), (int)px(s.origem.y + d.y), 0, 0},
                             (int)d.camada,
                             (int)i};
                // The cell starts at the placement with its right and bottom unbounded.
                Celula c{q.area.x, q.area.y, INT_MAX, INT_MAX, false};
                // Wall tiles take the measured tile size and pictures with a width and height in
                // the table take those; anything else stays sizeless.
                if (q.imagem == MAPA_PAREDE) {
                    q.area.largura = m.paredeLargura;
                    q.area.altura = m.paredeAltura;
                } else if (d.largura && d.altura) {
                    q.area.largura = (int)px(d.largura);
                    q.area.altura = (int)px(d.altura);
                }
                // Room 3's upper picture goes at minus its own height: its place is its bottom.
                c.pelaAltura = s.desenhos == SALA3_DESENHOS && k == SALA3_DESENHO_ACIMA;
                // Its place is its bottom edge, so that value moves into y1 and the top is left
                // open.
                if (c.pelaAltura) {
                    c.y1 = c.y0;
                    c.y0 = INT_MIN;
                }
                m.quadros.push_back(q);
                celulas.push_back(c);
            }
        }
        // A room picture counts for the passes only while its size is unknown; sized pictures and
        // other layers act as fixed obstacles.
        auto conhecido = [&](size_t i) { return m.quadros[i].area.largura > 0; };
        auto daSala = [&](size_t i) {
            return !conhecido(i) && m.quadros[i].camada == NIVEL_CAMADA_SALA;
        };
        // Across, first: as far as the next room's origin.
        for (size_t i = 0; i < m.quadros.size(); i++) {
            // The last room has no next origin, so its pictures keep x1 open here and rely on the
            // third pass.
            int sala = m.quadros[i].sala;
            if (daSala(i) && sala + 1 < (int)nSalas)
                celulas[i].x1 = (int)px(NIVEL_SALAS[sala + 1].origem.x);
        }
        // Down: to the top of the nearest picture or tile below that shares columns with it.
        for (size_t i = 0; i < m.quadros.size(); i++) {
            // A picture placed by its height already has a fixed bottom, so it is not bounded
            // downward.
            if (!daSala(i) || celulas[i].pelaAltura) continue;
            Celula& c = celulas[i];
            for (size_t j = 0; j < m.quadros.size(); j++) {
                const MapaQuadro& q = m.quadros[j];
                // Only room-layer pictures whose top lies strictly below this cell's top can close
                // it, from any room.
                if (j == i || q.camada != NIVEL_CAMADA_SALA || q.area.y <= c.y0) continue;
                // A sizeless neighbour's right edge comes from the first pass, which is why that
                // pass runs before this one.
                int direita = conhecido(j) ? q.area.x + q.area.largura : celulas[j].x1;
                // Example: a cell spanning x 0 to 500 and a picture at x 400, 200 wide, overlap,
                // so the cell's bottom drops to that picture's top if it is higher.
                if (sobrepoe(c.x0, c.x1, q.area.x, direita)) c.y1 = std::min(c.y1, q.area.y);
            }
        }
        // Across, then: up to the first picture of the same room to the right that shares rows
        // with it.
        for (size_t i = 0; i < m.quadros.size(); i++) {
            if (!daSala(i)) continue;
            Celula& c = celulas[i];
            for (size_t j = 0; j < m.quadros.size(); j++) {
                const MapaRetangulo& a = m.quadros[j].area;
                // Only pictures of the same room lying strictly to the right can close the cell.
                if (m.quadros[j].sala != m.quadros[i].sala || a.x <= c.x0) continue;
                if (!conhecido(j) && !daSala(j)) continue;
                // A sizeless neighbour's vertical extent is its cell from the earlier passes.
                int topo = conhecido(j) ? a.y : celulas[j].y0;
                int base = conhecido(j) ? a.y + a.altura : celulas[j].y1;
                if (sobrepoe(c.y0, c.y1, topo, base)) c.x1 = std::min(c.x1, a.x);
            }
        }
        // Any cell still unbounded on the right or bottom would make a picture of infinite size.
        for (size_t i = 0; i < m.quadros.size(); i++)
            if (daSala(i) && (celulas[i].x1 == INT_MAX || celulas[i].y1 == INT_MAX)) {
                fprintf(stderr, "mapa: %s sem limite\n", m.quadros[i].imagem.c_str());
                abort();
            }
        // Everything placed, for the play space's grid.
        int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
        // Skips other sizeless layers and the height-placed picture, whose top is still INT_MIN
        // and would stretch the bounds upward.
        for (size_t i = 0; i < m.quadros.size(); i++) {
            const Celula& c = celulas[i];
            MapaRetangulo a = m.quadros[i].area;
            if (!conhecido(i)) {
                if (!daSala(i) || c.pelaAltura) continue;
                a = {c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
            }
            x0 = std::min(x0, a.x);
            y0 = std::min(y0, a.y);
            x1 = std::max(x1, a.x + a.largura);
            y1 = std::max(y1, a.y + a.altura);
        }
        m.limites = {x0, y0, x1 - x0, y1 - y0};
        return m;
    }();
    return m;
}

} // namespace

// Coordinates are shifted to the grid; anything outside it counts as play, so it is never taken as
// rock when pictures are cropped.
bool MapaEspaco::emJogo(int x, int y) const {
    x -= area.x;
    y -= area.y;
    if (x < 0 || y < 0 || x >= area.largura || y >= area.altura) return true;
    return jogo[(size_t)y * area.largura + x] != 0;
}

// Outside the grid nothing is solid.
bool MapaEspaco::solido(int x, int y) const {
    x -= area.x;
    y -= area.y;
    if (x < 0 || y < 0 || x >= area.largura || y >= area.altura) return false;
    return figura[(size_t)y * area.largura + x] != 0;
}

// Each body's shapes are offset by its room's origin plus the body's own position, and a body
// flagged 1 yields platform shapes.
const std::vector<MapaFigura>& mapa_figuras() {
    static const std::vector<MapaFigura> figuras = [] {
        std::vector<MapaFigura> v;
        for (const _nivel_sala& s : NIVEL_SALAS)
            for (size_t c = 0; c < s.quantidadeCorpos; c++) {
                const _nivel_corpo& corpo = s.corpos[c];
                for (size_t k = 0; k < corpo.quantidade; k++)
                    v.push_back(figura(corpo.figuras[k], px(s.origem.x + corpo.x),
                                       px(s.origem.y + corpo.y), corpo.plataforma == 1));
            }
        return v;
    }();
    return figuras;
}

// sensores picks the detection areas instead of the solid shapes; a horizontal block's top is a
// platform shape only in the solid set, while a vertical block's top appears only as a sensor.
std::vector<MapaFigura> mapa_figurasObjetos(bool sensores) {
    std::vector<MapaFigura> v;
    for (const MapaObjeto& o : mapa_objetos()) {
        float x = o.x, y = o.y;
        switch (o.tipo) {
        case 'H':
        case 'V': {
            bool vertical = o.tipo == 'V';
            if (vertical && sensores) acrescentar(v, BLOCO_VERTICAL_TOPO, x, y, true);
            if (sensores) break;
            if (!vertical) acrescentar(v, BLOCO_HORIZONTAL_TOPO, x, y, true);
            if (vertical)
                acrescentar(v, BLOCO_VERTICAL_CORPO, x, y, false);
            else
                acrescentar(v, BLOCO_HORIZONTAL_CORPO, x, y, false);
            break;
        }
        // Doors, visible or hidden, are solid only and have no sensor.
        case 'P':
        case 'I':
            if (!sensores) v.push_back(figura(PORTA_FIGURA, x, y, false));
            break;
        case 'B':
            if (sensores) v.push_back(figura(BAU_AREA, x, y, false));
            break;
        case 'T':
            if (sensores) {
                v.push_back(figura(BOTAO_SENSOR, x, y, false));
            } else {
                v.push_back(figura(BOTAO_PLACA, x, y, true));
                acrescentar(v, BOTAO_CORPO, x, y, false);
            }
            break;
        case 'A':
            if (sensores) v.push_back(figura(ALAVANCA_AREA, x, y, false));
            break;
        }
    }
    // Besides the objects, five fixed areas are added: the three rooms' chambers and two endings
    // sharing one sensor shape.
    if (sensores) {
        // The rooms' chambers and the final room's two endings.
        const struct {
            _nivel_ponto sala, lugar;
            const _nivel_figura& area;
        } outros[] = {{SALA1_ORIGEM, SALA1_CAMARA, SALA1_CAMARA_AREA},
                      {SALA2_ORIGEM, SALA2_CAMARA, SALA2_CAMARA_AREA},
                      {SALA3_ORIGEM, SALA3_CAMARA, SALA3_CAMARA_AREA},
                      {FIM_ORIGEM, FIM_SAIDA, FIM_SENSOR},
                      {FIM_ORIGEM, FIM_ESCONDERIJO, FIM_SENSOR}};
        for (const auto& o : outros)
            v.push_back(figura(o.area, px(o.sala.x + o.lugar.x), px(o.sala.y + o.lugar.y), false));
    }
    return v;
}

const std::vector<MapaObjeto>& mapa_objetos() {
    static const std::vector<MapaObjeto> objetos = [] {
        // Points without a travel distance become blocks with distance 0.
        auto ponto = [](_nivel_ponto p) { return _nivel_bloco{p.x, p.y, 0}; };
        const struct {
            char tipo;
            _nivel_ponto sala;
            _nivel_bloco lugar;
        } tabela[] = {
            {'H', SALA1_ORIGEM, SALA1_BLOCO},
            {'T', SALA1_ORIGEM, ponto(SALA1_BOTAO)},
            {'B', SALA1_ORIGEM, ponto(SALA1_BAU)},
            {'P', SALA2_ORIGEM, {SALA2_PORTA.x, SALA2_PORTA.y, PORTA_SUBIDA}},
            {'V', SALA2_ORIGEM, SALA2_BLOCO},
            {'A', SALA2_ORIGEM, ponto(SALA2_ALAVANCA_BAIXO)},
            {'A', SALA2_ORIGEM, ponto(SALA2_ALAVANCA_CIMA)},
            {'B', SALA2_ORIGEM, ponto(SALA2_BAU)},
            {'V', SALA2_ORIGEM, SALA2_BLOCO_ALTO},
            {'P', SALA3_ORIGEM, {SALA3_PORTA.x, SALA3_PORTA.y, PORTA_SUBIDA}},
            {'H', SALA3_ORIGEM, SALA3_BLOCO_ESQUERDA},
            {'V', SALA3_ORIGEM, SALA3_BLOCO_MEIO},
            {'T', SALA3_ORIGEM, ponto(SALA3_BOTAO_BAIXO)},
            {'H', SALA3_ORIGEM, SALA3_BLOCO_DIREITA},
            {'T', SALA3_ORIGEM, ponto(SALA3_BOTAO_CIMA)},
            {'H', SALA3_ORIGEM, SALA3_BLOCO_ALTO},
            {'B', SALA3_ORIGEM, ponto(SALA3_BAU)},
            {'P', FIM_ORIGEM, {FIM_PORTA.x, FIM_PORTA.y, PORTA_SUBIDA}},
            {'I', FIM_ORIGEM, {FIM_PORTA_ESCONDIDA.x, FIM_PORTA_ESCONDIDA.y, PORTA_DESCIDA}},
        };
        std::vector<MapaObjeto> v;
        // Table order is the output order; position and distance are converted from tenths like
        // every other offset.
        for (const auto& t : tabela)
            v.push_back({t.tipo, px(t.sala.x + t.lugar.x), px(t.sala.y + t.lugar.y),
                         px(t.lugar.distancia)});
        return v;
    }();
    return objetos;
}

void mapa_inicio(float& x, float& y) {
    x = px(SALA1_ORIGEM.x + SALA1_JOGADOR.x);
    y = px(SALA1_ORIGEM.y + SALA1_JOGADOR.y);
}

// The origin is truncated to whole pixels, as the placements in mapa() are.
void mapa_origem(int sala, int& x, int& y) {
    x = (int)px(NIVEL_SALAS[sala].origem.x);
    y = (int)px(NIVEL_SALAS[sala].origem.y);
}

int mapa_paredeLargura() {
    return mapa().paredeLargura;
}

int mapa_paredeAltura() {
    return mapa().paredeAltura;
}

MapaRetangulo mapa_limites() {
    return mapa().limites;
}

MapaEspaco mapa_calcularEspaco(const std::vector<MapaFigura>& figuras) {
    const Mapa& m = mapa();
    MapaEspaco e;
    e.area = m.limites;
    // The grid covers mapa_limites, one byte per pixel, row-major with width L.
    const int L = e.area.largura, A = e.area.altura;
    const size_t n = (size_t)L * A;
    e.figura.assign(n, 0);
    // Clips the half-open rectangle to the grid and fills it row by row; when the clipped right
    // edge is left of x0 the fill is empty.
    auto preencher = [&](int x0, int y0, int x1, int y1) {
        x0 = std::max(x0 - e.area.x, 0);
        y0 = std::max(y0 - e.area.y, 0);
        x1 = std::min(x1 - e.area.x, L);
        y1 = std::min(y1 - e.area.y, A);
        for (int y = y0; y < y1; y++)
            std::fill(e.figura.begin() + (size_t)y * L + std::max(x0, 0),
                      e.figura.begin() + (size_t)y * L + std::max(x1, x0), 1);
    };
    for (const MapaFigura& f : figuras) {
        // Floor and ceil take every pixel the rectangle touches: x 2.5 with width 3 fills columns
        // 2 to 5.
        if (f.forma == 'R') {
            preencher((int)std::floor(f.x), (int)std::floor(f.y), (int)std::ceil(f.x + f.largura),
                      (int)std::ceil(f.y + f.altura));
            continue;
        }
        // A circle takes the pixels whose centres it holds.
        for (int y = (int)std::floor(f.y - f.raio); y <= (int)std::ceil(f.y + f.raio); y++)
            for (int x = (int)std::floor(f.x - f.raio); x <= (int)std::ceil(f.x + f.raio); x++) {
                // With centre (5,5) and radius 5, pixel (0,4) has centre (0.5,4.5): 20.25 + 0.25 =
                // 20.5 < 25, so it is solid.
                float dx = x + 0.5f - f.x, dy = y + 0.5f - f.y;
                if (dx * dx + dy * dy < f.raio * f.raio) preencher(x, y, x + 1, y + 1);
            }
    }
    // Wall tiles are solid as well as the given shapes.
    for (const MapaQuadro& q : m.quadros)
        if (q.imagem == MAPA_PAREDE)
            preencher(q.area.x, q.area.y, q.area.x + q.area.largura, q.area.y + q.area.altura);

    // Where the probe's top-left may be: a free run of its height below each pixel, across
    // its width. 1 = it fits, 2 = reached from the start.
    const int SL = MAPA_SONDA_LARGURA, SA = MAPA_SONDA_ALTURA;
    // corrida counts free pixels from a pixel downward, capped at 255; filling bottom-up makes the
    // row below ready first.
    std::vector<uint8_t> corrida(n), marca(n, 0);
    for (int y = A - 1; y >= 0; y--)
        for (int x = 0; x < L; x++) {
            size_t i = (size_t)y * L + x;
            int abaixo = y + 1 < A ? corrida[i + L] : 0;
            corrida[i] = e.figura[i] ? 0 : (uint8_t)std::min(abaixo + 1, 255);
        }
    // Scanning right to left, seguidos counts adjacent columns with a tall enough run, so a mark
    // at x means columns x to x + SL - 1 all fit: with SL 3, three such columns mark only the
    // leftmost.
    for (int y = 0; y < A; y++) {
        int seguidos = 0;
        for (int x = L - 1; x >= 0; x--) {
            seguidos = corrida[(size_t)y * L + x] >= SA ? seguidos + 1 : 0;
            if (seguidos >= SL) marca[(size_t)y * L + x] = 1;
        }
    }
    float ix, iy;
    mapa_inicio(ix, iy);
    // The probe stands in the character's first frame (128 x 128), centred, at its bottom.
    int sx = (int)ix + 64 - SL / 2 - e.area.x, sy = (int)iy + 128 - SA - e.area.y;
    // The start must be a fitting position, or the flood below would reach nothing.
    if (sx < 0 || sy < 0 || sx >= L || sy >= A || marca[(size_t)sy * L + sx] != 1) {
        fprintf(stderr, "mapa: o personagem nao cabe onde comeca\n");
        abort();
    }
    // Scanline flood fill.
    std::vector<std::pair<int, int>> pilha = {{sx, sy}};
    while (!pilha.empty()) {
        auto [x, y] = pilha.back();
        pilha.pop_back();
        uint8_t* linha = &marca[(size_t)y * L];
        // A position already reached (2) or unfit (0) is skipped.
        if (linha[x] != 1) continue;
        int a = x, b = x;
        while (a > 0 && linha[a - 1] == 1) a--;
        while (b + 1 < L && linha[b + 1] == 1) b++;
        // The whole horizontal run of fitting positions around x is taken at once.
        for (int k = a; k <= b; k++) linha[k] = 2;
        for (int vy : {y - 1, y + 1}) {
            if (vy < 0 || vy >= A) continue;
            const uint8_t* vizinha = &marca[(size_t)vy * L];
            // One seed per run of fitting positions in the row above and below, at the run's left
            // end, keeps the stack small.
            for (int k = a; k <= b; k++)
                if (vizinha[k] == 1 && (k == a || vizinha[k - 1] != 1)) pilha.push_back({k, vy});
        }
    }
    // Everything a reached probe covers.
    std::vector<uint8_t> horizontal(n, 0);
    for (int y = 0; y < A; y++) {
        // INT_MIN / 2 keeps x - ultimo from overflowing before any reached corner is seen.
        int ultimo = INT_MIN / 2;
        for (int x = 0; x < L; x++) {
            if (marca[(size_t)y * L + x] == 2) ultimo = x;
            // A pixel is covered across if a reached corner lies within SL columns to its left.
            horizontal[(size_t)y * L + x] = x - ultimo < SL;
        }
    }
    e.jogo.assign(n, 0);
    // The same test downward with SA turns the covered rows into full probe rectangles, the union
    // of every reached probe.
    for (int x = 0; x < L; x++) {
        int ultimo = INT_MIN / 2;
        for (int y = 0; y < A; y++) {
            if (horizontal[(size_t)y * L + x]) ultimo = y;
            e.jogo[(size_t)y * L + x] = y - ultimo < SA;
        }
    }
    return e;
}

// Uses the rooms' shapes only; movable objects do not shape the play area.
const MapaEspaco& mapa_espaco() {
    static const MapaEspaco e = mapa_calcularEspaco(mapa_figuras());
    return e;
}

const std::vector<MapaQuadro>& mapa_quadros() {
    static const std::vector<MapaQuadro> quadros = [] {
        const Mapa& m = mapa();
        const MapaEspaco& e = mapa_espaco();
        std::vector<MapaQuadro> v = m.quadros;
        // Each room picture cut to the rock it holds: its top-left is its place, so only its
        // right and bottom come in (and the top of the one placed by its height).
        for (size_t i = 0; i < v.size(); i++) {
            // Wall tiles, sized pictures and other layers keep what they have.
            if (v[i].area.largura > 0 || v[i].camada != NIVEL_CAMADA_SALA) continue;
            const Celula& c = m.celulas[i];
            // A height-placed picture has no top yet, so its scan starts at the grid's top.
            int y0 = c.pelaAltura ? e.area.y : c.y0;
            int x1 = INT_MIN, y1 = INT_MIN, topo = INT_MAX;
            // Finds the bounding box of the pixels outside play within the cell.
            for (int y = y0; y < c.y1; y++)
                for (int x = c.x0; x < c.x1; x++)
                    if (!e.emJogo(x, y)) {
                        x1 = std::max(x1, x + 1);
                        y1 = std::max(y1, y + 1);
                        topo = std::min(topo, y);
                    }
            if (x1 == INT_MIN) {
                fprintf(stderr, "mapa: %s nao tem rocha\n", v[i].imagem.c_str());
                abort();
            }
            // A height-placed picture keeps its bottom at the placement and takes its top from the
            // highest rock found.
            if (c.pelaAltura)
                v[i].area = {c.x0, topo, x1 - c.x0, c.y1 - topo};
            else
                v[i].area = {c.x0, c.y0, x1 - c.x0, y1 - c.y0};
        }
        // A light layer without a size of its own lights the room picture placed where it is.
        for (size_t i = 0; i < v.size(); i++) {
            // Only sizeless non-room layers remain here; they take the full cell, not the cropped
            // area, of the room picture at the same top-left, the last such match winning.
            if (v[i].area.largura > 0) continue;
            for (size_t j = 0; j < v.size(); j++)
                if (v[j].camada == NIVEL_CAMADA_SALA && v[j].imagem != MAPA_PAREDE &&
                    v[j].area.x == v[i].area.x && v[j].area.y == v[i].area.y) {
                    const Celula& c = m.celulas[j];
                    v[i].area.largura = c.x1 - c.x0;
                    v[i].area.altura = c.y1 - c.y0;
                }
        }
        // Every placement of a picture has the size of its first.
        for (size_t i = 0; i < v.size(); i++)
            for (size_t j = 0; j < i; j++)
                if (v[j].imagem == v[i].imagem) {
                    v[i].area.largura = v[j].area.largura;
                    v[i].area.altura = v[j].area.altura;
                    break;
                }
        // Anything still without a positive size would be drawn as nothing.
        for (const MapaQuadro& q : v)
            if (q.area.largura <= 0 || q.area.altura <= 0) {
                fprintf(stderr, "mapa: %s sem tamanho\n", q.imagem.c_str());
                abort();
            }
        return v;
    }();
    return quadros;
}

// Returns the first placement's uncropped cell; a height-placed one gets its top at the level
// bounds, so this needs only mapa() and not the play space.
MapaRetangulo mapa_celula(const std::string& imagem) {
    const Mapa& m = mapa();
    for (size_t i = 0; i < m.quadros.size(); i++) {
        if (m.quadros[i].imagem != imagem) continue;
        const Celula& c = m.celulas[i];
        int y0 = c.pelaAltura ? m.limites.y : c.y0;
        return {c.x0, y0, c.x1 - c.x0, c.y1 - y0};
    }
    fprintf(stderr, "mapa: %s nao esta no nivel\n", imagem.c_str());
    abort();
}

// Calling this builds the play space and the cropped pictures on first use; the first placement
// with the name wins.
const MapaQuadro& mapa_quadro(const std::string& imagem) {
    for (const MapaQuadro& q : mapa_quadros())
        if (q.imagem == imagem) return q;
    fprintf(stderr, "mapa: %s nao esta no nivel\n", imagem.c_str());
    abort();
}
