// What an opaque picture drawn later hides: worked out in window pixels before a frame is
// drawn, from the top layer down, so that hidden animations cost neither a draw nor a decode.
// The logo that covers the first seconds is the only picture the first frame needs.
#include <algorithm>
#include <cmath>

#include "video/video_interno.h"

namespace {

// Pixels of the window, as whole columns and rows from the first to the last.
struct Area {
    int x0, y0, x1, y1;
    bool vazia() const { return x0 > x1 || y0 > y1; }
    bool dentro(const Area& a) const {
        return x0 >= a.x0 && x1 <= a.x1 && y0 >= a.y0 && y1 <= a.y1;
    }
};

// Where a drawable's quad lands through one view: the window pixels it may touch, those whose
// centres it covers beyond doubt (a margin keeps the rounding of the rasteriser out), and
// whether it lies within a quarter of the view's size of it (it may show soon).
struct Marca {
    Area toca, cobre;
    bool perto;
};

Marca VIDEO_marcar(const sf::View& vista, const sf::Vector2f cantos[4]) {
    const sf::Vector2u tamanho = video.janela->getSize();
    const sf::FloatRect& vp = vista.getViewport();
    // The library's own rounding of the viewport.
    int vx = (int)(0.5f + tamanho.x * vp.left), vy = (int)(0.5f + tamanho.y * vp.top);
    int vw = (int)(0.5f + tamanho.x * vp.width), vh = (int)(0.5f + tamanho.y * vp.height);
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int k = 0; k < 4; k++) {
        sf::Vector2f n = vista.getTransform().transformPoint(cantos[k]);
        float x = (n.x + 1) / 2 * vw + vx, y = (1 - n.y) / 2 * vh + vy;
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    const float MARGEM = 0.01f;
    auto limitar = [](float v, int de, int ate) {
        return (int)std::max((float)de, std::min((float)ate, v));
    };
    Marca m;
    m.toca = {limitar(std::floor(x0), vx, vx + vw - 1), limitar(std::floor(y0), vy, vy + vh - 1),
              limitar(std::ceil(x1) - 1, vx - 1, vx + vw - 1),
              limitar(std::ceil(y1) - 1, vy - 1, vy + vh - 1)};
    if (x1 <= vx || y1 <= vy || x0 >= vx + vw || y0 >= vy + vh) m.toca = {1, 1, 0, 0};
    m.perto = x1 > vx - vw / 4 && y1 > vy - vh / 4 && x0 < vx + vw * 5 / 4 && y0 < vy + vh * 5 / 4;
    m.cobre = {limitar(std::ceil(x0 + MARGEM - 0.5f), vx, vx + vw),
               limitar(std::ceil(y0 + MARGEM - 0.5f), vy, vy + vh),
               limitar(std::floor(x1 - MARGEM - 0.5f), vx - 1, vx + vw - 1),
               limitar(std::floor(y1 - MARGEM - 0.5f), vy - 1, vy + vh - 1)};
    return m;
}

} // namespace

void VIDEO_cobrir() {
    std::vector<char>& encobertas = video.encobertas;
    encobertas.assign(engine_vetorPersistente_pegarTamanho(VIDEO_MODULO, video.impressoes) + 1, 0);
    std::vector<Area> opacas;
    const auto& usadas = video.camadasUsadas;
    for (auto camada = usadas.rbegin(); camada != usadas.rend(); ++camada) {
        _video_camada* c = VIDEO_camadaExistente(*camada);
        if (!c) continue;
        for (unsigned i = engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, c->impressoes); i >= 1;
             i--) {
            unsigned id = (unsigned)engine_vetorInteiro_pegarNumero(VIDEO_MODULO, c->impressoes, i);
            _video_impressao* impressao = VIDEO_pegarImpressao(id);
            if (!impressao || impressao->tipo != VIDEO_ANIMACAO || !impressao->dados) continue;
            sf::Color cor = VIDEO_cor(impressao);
            _video_textura* textura =
                VIDEO_pegarTextura(((_video_animacao*)impressao->dados)->textura);
            if (!textura || cor.a == 0) continue;
            longo X = 0, Y = 0, R = 0;
            if (impressao->entidade) VIDEO_ancora(impressao->entidade, &X, &Y, &R);
            VIDEO_poligono p;
            VIDEO_montarPoligono(impressao, 0, &p);
            VIDEO_colocacao colocacao = VIDEO_colocar(impressao, &p, X, Y, R);
            sf::Vector2f cantos[4];
            for (int k = 0; k < 4; k++) cantos[k] = colocacao.colocar(p.cantos[k]);
            std::vector<Marca> marcas;
            VIDEO_algumaVista(impressao->entidade, [&](const sf::View& vista) {
                marcas.push_back(VIDEO_marcar(vista, cantos));
                return false;
            });
            // Hidden or not, what is in sight or about to be is decoded on the other core.
            if (std::any_of(marcas.begin(), marcas.end(), [](const Marca& m) { return m.perto; }))
                VIDEO_pedirImagem(textura);
            bool visivel = false, escondida = true;
            for (const Marca& m : marcas) {
                if (m.toca.vazia()) continue;
                visivel = true;
                escondida = escondida && std::any_of(opacas.begin(), opacas.end(), [&](const Area& o) {
                                return m.toca.dentro(o);
                            });
            }
            if (!visivel) continue;
            if (escondida) {
                encobertas[id] = 1;
                continue;
            }
            // It will be drawn: its picture is needed now anyway, and tells whether it hides
            // what lies under it.
            if (!VIDEO_imagemPronta(textura) && !textura->grafica) continue;
            bool reta = (int64_t)impressao->rotacao + R == 0;
            if (textura->opaca == 'S' && cor.a == 255 && reta)
                for (const Marca& m : marcas)
                    if (!m.cobre.vazia()) opacas.push_back(m.cobre);
        }
    }
}
