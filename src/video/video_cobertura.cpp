// What an opaque picture drawn later hides: worked out in window pixels before a frame is
// drawn, from the top layer down, so that hidden animations cost neither a draw nor a decode.
// The logo that covers the first seconds is the only picture the first frame needs.
// Large pictures are also looked at square by square of the window: one is drawn, through the
// scissor, only where it is neither hidden nor transparent. The scissor leaves every pixel it
// lets through exactly as the whole draw gives it.
#include <algorithm>
#include <cmath>

#include <SFML/OpenGL.hpp>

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
// whether it lies within a quarter of the view's size of it (it may show soon); and, in window
// pixels, the first corner's place and the opposite one's.
struct Marca {
    Area toca, cobre;
    bool perto;
    sf::Vector2f primeiro, oposto;
};

sf::Vector2f VIDEO_naJanela(const sf::View& vista, sf::Vector2f p, int vx, int vy, int vw, int vh) {
    sf::Vector2f n = vista.getTransform().transformPoint(p);
    return sf::Vector2f((n.x + 1) / 2 * vw + vx, (1 - n.y) / 2 * vh + vy);
}

Marca VIDEO_marcar(const sf::View& vista, const sf::Vector2f cantos[4]) {
    const sf::Vector2u tamanho = video.janela->getSize();
    const sf::FloatRect& vp = vista.getViewport();
    // The library's own rounding of the viewport.
    int vx = (int)(0.5f + tamanho.x * vp.left), vy = (int)(0.5f + tamanho.y * vp.top);
    int vw = (int)(0.5f + tamanho.x * vp.width), vh = (int)(0.5f + tamanho.y * vp.height);
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    Marca m;
    for (int k = 0; k < 4; k++) {
        sf::Vector2f j = VIDEO_naJanela(vista, cantos[k], vx, vy, vw, vh);
        if (k == 0) m.primeiro = j;
        if (k == 2) m.oposto = j;
        x0 = std::min(x0, j.x), x1 = std::max(x1, j.x);
        y0 = std::min(y0, j.y), y1 = std::max(y1, j.y);
    }
    const float MARGEM = 0.01f;
    auto limitar = [](float v, int de, int ate) {
        return (int)std::max((float)de, std::min((float)ate, v));
    };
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

// Squares of the window, in columns and rows of LADO pixels, that opaque pictures drawn later
// cover whole.
const int LADO = 32;
struct Grade {
    int colunas = 0, linhas = 0;
    Area janela;
    std::vector<char> cobertos;
    char& em(int c, int l) { return cobertos[(size_t)l * colunas + c]; }
    Area quadrado(int c, int l) const {
        return {c * LADO, l * LADO, c * LADO + LADO - 1, l * LADO + LADO - 1};
    }
};

// An unrotated single-frame picture through an unrotated view: which of its pixels the centres
// of a span of window pixels sample, one pixel more on every side for the rounding.
struct Mapa {
    const _video_textura* textura;
    float u0, du, v0, dv; // texture pixel at the window's x (y) = u0 + x * du (v0 + y * dv)
    bool valido;

    // Whether every square of the picture under the window pixels of a (clipped to the
    // picture) is in the state wanted, or (todas false) whether any is not transparent.
    bool celulas(const Area& a, bool todas) const {
        auto faixa = [](float p0, float p1, float o, float d, unsigned n, int* de, int* ate) {
            float a = o + (p0 + 0.5f) * d, b = o + (p1 + 0.5f) * d;
            *de = std::max(0, (int)std::floor(std::min(a, b)) - 1);
            *ate = std::min((int)n - 1, (int)std::floor(std::max(a, b)) + 1);
        };
        int x0, x1, y0, y1;
        faixa((float)a.x0, (float)a.x1, u0, du, textura->largura, &x0, &x1);
        faixa((float)a.y0, (float)a.y1, v0, dv, textura->altura, &y0, &y1);
        if (x0 > x1 || y0 > y1) return todas;
        unsigned colunas = (textura->largura + VIDEO_CELULA - 1) / VIDEO_CELULA;
        for (int cy = y0 / (int)VIDEO_CELULA; cy <= y1 / (int)VIDEO_CELULA; cy++)
            for (int cx = x0 / (int)VIDEO_CELULA; cx <= x1 / (int)VIDEO_CELULA; cx++) {
                unsigned char c = textura->celulas[(size_t)cy * colunas + cx];
                if (todas && c != VIDEO_OPACA) return false;
                if (!todas && c != VIDEO_TRANSPARENTE) return true;
            }
        return todas;
    }
};

Mapa VIDEO_mapear(const _video_impressao* impressao, const _video_textura* textura,
                  const sf::View& vista, const Marca& m) {
    Mapa mapa{textura, 0, 0, 0, 0, false};
    const float* t = vista.getTransform().getMatrix();
    float largura = m.oposto.x - m.primeiro.x, altura = m.oposto.y - m.primeiro.y;
    if (!textura->celulas || textura->quadrosX != 1 || textura->quadrosY != 1 || t[1] != 0 ||
        t[4] != 0 || !(std::fabs(largura) >= 1) || !(std::fabs(altura) >= 1))
        return mapa;
    // The first corner samples the picture's left (top) edge, unless it is mirrored.
    float W = (float)textura->largura, H = (float)textura->altura;
    bool espelhoH = impressao->largura < 0, espelhoV = impressao->altura < 0;
    mapa.du = (espelhoH ? -W : W) / largura;
    mapa.u0 = (espelhoH ? W : 0) - m.primeiro.x * mapa.du;
    mapa.dv = (espelhoV ? -H : H) / altura;
    mapa.v0 = (espelhoV ? H : 0) - m.primeiro.y * mapa.dv;
    mapa.valido = std::isfinite(mapa.u0) && std::isfinite(mapa.v0);
    return mapa;
}

Area VIDEO_cortarArea(const Area& a, const Area& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
            std::min(a.y1, b.y1)};
}

// The marked squares of columns c0..c1 and rows l0..l1 (marcados row by row), as few
// rectangles: runs of a row, joined with the same runs of the rows below.
void VIDEO_retangulos(const std::vector<char>& marcados, int c0, int c1, int l0, int l1,
                      std::vector<sf::IntRect>& saida) {
    size_t inicio = saida.size();
    for (int l = l0; l <= l1; l++) {
        const char* linha = &marcados[(size_t)(l - l0) * (c1 - c0 + 1)];
        for (int c = c0; c <= c1;) {
            if (!linha[c - c0]) {
                c++;
                continue;
            }
            int fim = c;
            while (fim + 1 <= c1 && linha[fim + 1 - c0]) fim++;
            sf::IntRect r(c * LADO, l * LADO, (fim - c + 1) * LADO, LADO);
            auto acima = std::find_if(saida.begin() + inicio, saida.end(), [&](const sf::IntRect& a) {
                return a.left == r.left && a.width == r.width && a.top + a.height == r.top;
            });
            if (acima != saida.end())
                acima->height += LADO;
            else
                saida.push_back(r);
            c = fim + 1;
        }
    }
}

// The squares the drawable is drawn in, as rectangles; false when it is needed in every
// square it touches. Marks the squares its opaque pixels cover whole. Sets *nenhum when it
// needs none.
bool VIDEO_recortar(Grade& grade, const Marca& m, const Mapa& mapa, bool opaca,
                    std::vector<sf::IntRect>& recortes, bool* nenhum) {
    int c0 = m.toca.x0 / LADO, c1 = std::min(grade.colunas - 1, m.toca.x1 / LADO);
    int l0 = m.toca.y0 / LADO, l1 = std::min(grade.linhas - 1, m.toca.y1 / LADO);
    std::vector<char> precisa((size_t)(c1 - c0 + 1) * (l1 - l0 + 1));
    bool todos = true, algum = false;
    for (int l = l0; l <= l1; l++)
        for (int c = c0; c <= c1; c++) {
            Area q = VIDEO_cortarArea(grade.quadrado(c, l), m.toca);
            bool p = !grade.em(c, l) && (!mapa.valido || mapa.celulas(q, false));
            precisa[(size_t)(l - l0) * (c1 - c0 + 1) + (c - c0)] = p;
            todos = todos && p;
            algum = algum || p;
        }
    if (opaca)
        for (int l = l0; l <= l1; l++)
            for (int c = c0; c <= c1; c++) {
                Area q = VIDEO_cortarArea(grade.quadrado(c, l), grade.janela);
                if (q.dentro(m.cobre) && (!mapa.valido || mapa.celulas(q, true))) grade.em(c, l) = 1;
            }
    *nenhum = !algum;
    if (todos || !algum) return false;
    VIDEO_retangulos(precisa, c0, c1, l0, l1, recortes);
    return true;
}

Grade grade; // of the frame being drawn

} // namespace

void VIDEO_cobrir() {
    std::vector<char>& encobertas = video.encobertas;
    size_t n = engine_vetorPersistente_pegarTamanho(VIDEO_MODULO, video.impressoes) + 1;
    encobertas.assign(n, 0);
    video.partes.assign(n, {0, 0});
    video.recortes.clear();
    grade.janela = {0, 0, (int)video.janela->getSize().x - 1, (int)video.janela->getSize().y - 1};
    grade.colunas = ((int)video.janela->getSize().x + LADO - 1) / LADO;
    grade.linhas = ((int)video.janela->getSize().y + LADO - 1) / LADO;
    grade.cobertos.assign((size_t)grade.colunas * grade.linhas, 0);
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
            if (!textura) continue;
            longo X = 0, Y = 0, R = 0;
            if (impressao->entidade) VIDEO_ancora(impressao->entidade, &X, &Y, &R);
            VIDEO_poligono p;
            VIDEO_montarPoligono(impressao, 0, &p);
            VIDEO_colocacao colocacao = VIDEO_colocar(impressao, &p, X, Y, R);
            sf::Vector2f cantos[4];
            for (int k = 0; k < 4; k++) cantos[k] = colocacao.colocar(p.cantos[k]);
            std::vector<Marca> marcas;
            const sf::View* unica = nullptr;
            VIDEO_algumaVista(impressao->entidade, [&](const sf::View& vista) {
                marcas.push_back(VIDEO_marcar(vista, cantos));
                unica = &vista;
                return false;
            });
            // Hidden or not, what is in sight or about to be is decoded on the other core; an
            // invisible one only when a configuration may be about to fade it in.
            if ((cor.a != 0 || VIDEO_mudando(impressao)) &&
                std::any_of(marcas.begin(), marcas.end(), [](const Marca& m) { return m.perto; }))
                VIDEO_pedirImagem(textura);
            if (cor.a == 0) continue;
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
            bool opaca = cor.a == 255 && reta;
            if (textura->opaca == 'S' && opaca)
                for (const Marca& m : marcas)
                    if (!m.cobre.vazia()) opacas.push_back(m.cobre);
            // Drawn through several views, one view's draw may land on another's after it: the
            // squares are only worked out for one.
            if (marcas.size() != 1 || marcas[0].toca.vazia()) continue;
            Mapa mapa = reta ? VIDEO_mapear(impressao, textura, *unica, marcas[0])
                             : Mapa{textura, 0, 0, 0, 0, false};
            size_t antes = video.recortes.size();
            bool nenhum;
            if (VIDEO_recortar(grade, marcas[0], mapa, opaca && (textura->opaca == 'S' || mapa.valido),
                               video.recortes, &nenhum))
                video.partes[id] = {(unsigned)antes, (unsigned)(video.recortes.size() - antes)};
            else if (nenhum)
                encobertas[id] = 1;
        }
    }
}

void VIDEO_limpar(sf::Color cor) {
    sf::RenderWindow* janela = video.janela;
    std::vector<char> descobertos(grade.cobertos.size());
    for (size_t i = 0; i < descobertos.size(); i++) descobertos[i] = !grade.cobertos[i];
    if (std::all_of(descobertos.begin(), descobertos.end(), [](char d) { return d; })) {
        janela->clear(cor);
        return;
    }
    std::vector<sf::IntRect> retangulos;
    VIDEO_retangulos(descobertos, 0, grade.colunas - 1, 0, grade.linhas - 1, retangulos);
    if (retangulos.empty() || !janela->setActive(true)) return;
    int altura = (int)janela->getSize().y;
    glEnable(GL_SCISSOR_TEST);
    for (const sf::IntRect& r : retangulos) {
        glScissor(r.left, altura - r.top - r.height, r.width, r.height);
        janela->clear(cor);
    }
    glDisable(GL_SCISSOR_TEST);
}

void VIDEO_descobrir() {
    grade.cobertos.clear();
    video.encobertas.clear();
    video.partes.clear();
    video.recortes.clear();
}

const sf::IntRect* VIDEO_recortesDe(unsigned id, unsigned* quantidade) {
    *quantidade = id < video.partes.size() ? video.partes[id].second : 0;
    return *quantidade ? &video.recortes[video.partes[id].first] : nullptr;
}
