// Animations: one frame of a sprite sheet, chosen by quadroX and quadroY, optionally cut.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "video/video_interno.h"

static char VIDEO_ANIMACAO_INVALIDA[] = "Animacao invalida";
static char VIDEO_TEXTURA_NAO_ENCONTRADA[] = "Textura n\xe3"
                                             "o encontrada";

// A convex polygon drawn as a triangle fan.
struct VIDEO_leque : sf::Drawable {
    const sf::Vertex* vertices;
    int quantidade;
    void draw(sf::RenderTarget& alvo, sf::RenderStates estados) const override {
        alvo.draw(vertices, (size_t)quantidade, sf::TriangleFan, estados);
    }
};

struct VIDEO_quads : sf::Drawable {
    const sf::Vertex* vertices;
    size_t quantidade;
    void draw(sf::RenderTarget& alvo, sf::RenderStates estados) const override {
        alvo.draw(vertices, quantidade, sf::Quads, estados);
    }
};

static _video_animacao* VIDEO_animacaoDe(unsigned id) {
    _video_impressao* impressao = VIDEO_pegarImpressao(id);
    if (!impressao || impressao->tipo != VIDEO_ANIMACAO) return nullptr;
    return (_video_animacao*)impressao->dados;
}

static int VIDEO_inteiro(float valor) {
    if (!(valor > (float)INT_MIN)) return INT_MIN;
    if (!(valor < (float)INT_MAX)) return INT_MAX;
    return (int)valor;
}

static sf::Vector2f VIDEO_girar(sf::Vector2f p, double cosseno, double seno) {
    return sf::Vector2f((float)(p.x * cosseno - p.y * seno), (float)(p.x * seno + p.y * cosseno));
}

// --- Interface ---

unsigned video_criarAnimacao(unsigned textura) {
    _video_textura* t = VIDEO_pegarTextura(textura);
    if (!t) {
        if (textura || !video.imagemAusente)
            VIDEO_avisar("video_criarAnimacao: a textura %u não existe", textura);
        return 0;
    }
    auto* animacao = (_video_animacao*)calloc(1, sizeof(_video_animacao));
    if (!animacao) return 0;
    animacao->textura = textura;
    animacao->atualizada = 'N';
    unsigned id = VIDEO_criarImpressao(VIDEO_ANIMACAO, animacao);
    if (!id) {
        free(animacao);
        return 0;
    }
    _video_impressao* impressao = VIDEO_pegarImpressao(id);
    impressao->largura = (longo)(t->largura / t->quadrosX) * 10;
    impressao->altura = (longo)(t->altura / t->quadrosY) * 10;
    return id;
}

// --- Properties 1 to 3 ---

static longo VIDEO_animacao_pegarTextura(unsigned id) {
    _video_animacao* animacao = VIDEO_animacaoDe(id);
    return animacao ? (longo)animacao->textura : 0;
}

static char* VIDEO_animacao_mudarTextura(unsigned id, longo textura) {
    if (!VIDEO_pegarTextura((unsigned)textura)) return VIDEO_TEXTURA_INVALIDA;
    _video_animacao* animacao = VIDEO_animacaoDe(id);
    if (!animacao) return VIDEO_ANIMACAO_INVALIDA;
    animacao->textura = (unsigned)textura;
    animacao->atualizada = 'N';
    return nullptr;
}

static longo VIDEO_animacao_pegarQuadroX(unsigned id) {
    _video_animacao* animacao = VIDEO_animacaoDe(id);
    return animacao ? animacao->quadroX : 0;
}

static char* VIDEO_animacao_mudarQuadroX(unsigned id, longo quadro) {
    _video_animacao* animacao = VIDEO_animacaoDe(id);
    if (!animacao) return VIDEO_ANIMACAO_INVALIDA;
    animacao->quadroX = quadro;
    return nullptr;
}

static longo VIDEO_animacao_pegarQuadroY(unsigned id) {
    _video_animacao* animacao = VIDEO_animacaoDe(id);
    return animacao ? animacao->quadroY : 0;
}

static char* VIDEO_animacao_mudarQuadroY(unsigned id, longo quadro) {
    _video_animacao* animacao = VIDEO_animacaoDe(id);
    if (!animacao) return VIDEO_ANIMACAO_INVALIDA;
    animacao->quadroY = quadro;
    return nullptr;
}

static constexpr engine_acesso VIDEO_ACESSOS_ANIMACAO[] = {
    {VIDEO_ANIMACAO_TEXTURA, VIDEO_animacao_pegarTextura, VIDEO_animacao_mudarTextura, 'S'},
    {VIDEO_ANIMACAO_QUADRO_X, VIDEO_animacao_pegarQuadroX, VIDEO_animacao_mudarQuadroX, 'S'},
    {VIDEO_ANIMACAO_QUADRO_Y, VIDEO_animacao_pegarQuadroY, VIDEO_animacao_mudarQuadroY, 'S'},
};
static_assert(engine_tabela_confere(VIDEO_LINHAS_IMPRESSAO, "VIDEO_ANIMACAO_",
                                    VIDEO_ACESSOS_ANIMACAO),
              "each row of the animations has its functions, in the table's order");

void VIDEO_registrarAnimacao() {
    engine_registrarTabela(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_LINHAS_IMPRESSAO,
                           "VIDEO_ANIMACAO_", VIDEO_ACESSOS_ANIMACAO);
}

// --- Cut ---

void VIDEO_cortar(VIDEO_poligono* p, longo rotacao, float corte) {
    double a = rotacao * VIDEO_PI / 1800.0, cosseno = cos(a), seno = sin(a);
    struct Canto {
        sf::Vector2f v;
        int indice;
    } q[4];
    for (int k = 0; k < 4; k++) q[k] = {VIDEO_girar(p->cantos[k], cosseno, seno), k};
    for (int i = 0; i < 3; i++)
        for (int j = i + 1; j < 4; j++)
            if (q[j].v.y < q[i].v.y) std::swap(q[i], q[j]);
    // With level edges the sort can leave the corner opposite the top one in the middle; the
    // cases below need it last (p1 and p2 are then p0's neighbours and p3's).
    int oposto = (q[0].indice + 2) % 4;
    for (int k = 1; k < 3; k++)
        if (q[k].indice == oposto) std::swap(q[k], q[3]);
    if (q[2].v.y < q[1].v.y) std::swap(q[1], q[2]);
    sf::Vector2f p0 = q[0].v, p1 = q[1].v, p2 = q[2].v, p3 = q[3].v;
    float nivel = corte * 0.1f - p->o;
    auto noNivel = [nivel](sf::Vector2f de, sf::Vector2f para) {
        float altura = para.y - de.y;
        float t = altura != 0 ? (nivel - de.y) / altura : 0;
        return de + t * (para - de);
    };
    sf::Vector2f r[5];
    int n;
    if (nivel <= p0.y) {
        n = 0;
    } else if (nivel <= p1.y) {
        r[0] = p0, r[1] = noNivel(p0, p1), r[2] = noNivel(p0, p2);
        n = 3;
    } else if (nivel <= p2.y) {
        r[0] = p0, r[1] = p1, r[2] = noNivel(p1, p3), r[3] = noNivel(p0, p2);
        n = 4;
    } else if (nivel <= p3.y) {
        r[0] = p0, r[1] = p1, r[2] = noNivel(p1, p3), r[3] = noNivel(p2, p3), r[4] = p2;
        n = 5;
    } else {
        r[0] = p0, r[1] = p1, r[2] = p3, r[3] = p2;
        n = 4;
    }
    for (int k = 0; k < n; k++) p->cantos[k] = VIDEO_girar(r[k], cosseno, -seno);
    p->quantidade = n;
}

// --- Drawing ---

// An animation as it is about to be drawn: its corners in its own frame with their colour and
// texture coordinates, the transform that places them, and its texture.
struct VIDEO_pronta {
    sf::Vertex vertices[5];
    int quantidade;
    sf::RenderStates estados;
    _video_textura* textura;
};

// The polygon's corners in the drawable's own frame with their colour and texture coordinates.
// comQuadro: the frame is read through the registry only for drawables up to that id; above
// it nothing but the animation itself can have set it.
static void VIDEO_vertices(const _video_impressao* impressao, const _video_animacao* animacao,
                           const _video_textura* textura, const VIDEO_poligono& p, sf::Color cor,
                           unsigned comQuadro, sf::Vertex* vertices) {
    float fw = (float)(textura->largura / textura->quadrosX);
    float fh = (float)(textura->altura / textura->quadrosY);
    longo quadroX = animacao->quadroX, quadroY = animacao->quadroY;
    if (impressao->id <= comQuadro) {
        quadroX = engine_propriedade_pegarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                VIDEO_ANIMACAO_QUADRO_X, impressao->id, nullptr);
        quadroY = engine_propriedade_pegarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                VIDEO_ANIMACAO_QUADRO_Y, impressao->id, nullptr);
    }
    float esquerda = quadroX * fw, topo = quadroY * fh;
    int l = VIDEO_inteiro(p.espelhoH ? esquerda + fw : esquerda);
    int t = VIDEO_inteiro(p.espelhoV ? topo + fh : topo);
    int w = VIDEO_inteiro(p.espelhoH ? -fw : fw);
    int h = VIDEO_inteiro(p.espelhoV ? -fh : fh);
    // Texture coordinates follow each corner's place in the uncut quad, so a cut shows the
    // matching part of the frame rather than the whole frame squeezed.
    for (int k = 0; k < p.quantidade; k++) {
        sf::Vector2f c = p.cantos[k];
        float u = p.m > 0 ? (c.x - p.esquerda) / (2 * p.m) : 0;
        float v = p.o > 0 ? (c.y - p.topo) / (2 * p.o) : 0;
        vertices[k].position = c;
        vertices[k].color = cor;
        vertices[k].texCoords = sf::Vector2f(l + w * u, t + h * v);
    }
}

// Everything but the upload and the draw; false when nothing would show (*erro tells a missing
// texture).
static bool VIDEO_preparar(_video_impressao* impressao, _video_animacao* animacao, longo X,
                           longo Y, longo R, unsigned comprimento, float corte,
                           VIDEO_pronta* pronta, char** erro) {
    *erro = nullptr;
    _video_animacao* atual = VIDEO_animacaoDe(impressao->id);
    _video_textura* textura = VIDEO_pegarTextura(atual ? atual->textura : 0);
    if (!textura) {
        *erro = VIDEO_TEXTURA_NAO_ENCONTRADA;
        return false;
    }
    // Nothing to see: not even the upload, which waits for the drawable to show.
    sf::Color cor = VIDEO_cor(impressao);
    if (cor.a == 0) return false;

    VIDEO_poligono p;
    VIDEO_montarPoligono(impressao, comprimento, &p);
    if (corte != 0) VIDEO_cortar(&p, impressao->rotacao, corte);
    if (p.quantidade < 3) return false;
    pronta->estados.transform = VIDEO_transformar(impressao, &p, X, Y, R);
    // Out of every view: no upload either until it comes into sight, so a level's far rooms
    // cost nothing at start-up.
    float x0 = p.cantos[0].x, x1 = x0, y0 = p.cantos[0].y, y1 = y0;
    for (int k = 1; k < p.quantidade; k++) {
        x0 = std::min(x0, p.cantos[k].x), x1 = std::max(x1, p.cantos[k].x);
        y0 = std::min(y0, p.cantos[k].y), y1 = std::max(y1, p.cantos[k].y);
    }
    sf::FloatRect limites(x0, y0, x1 - x0, y1 - y0);
    if (!VIDEO_visivelNasVistas(impressao->entidade,
                                pronta->estados.transform.transformRect(limites)))
        return false;
    VIDEO_vertices(impressao, animacao, textura, p, cor, UINT_MAX, pronta->vertices);
    pronta->quantidade = p.quantidade;
    pronta->textura = textura;
    return true;
}

char* VIDEO_desenharAnimacao(_video_impressao* impressao, _video_animacao* animacao, longo X,
                             longo Y, longo R, unsigned comprimento, float corte) {
    VIDEO_pronta pronta;
    char* erro;
    if (!VIDEO_preparar(impressao, animacao, X, Y, R, comprimento, corte, &pronta, &erro))
        return erro;
    // One upload per texture serves every animation and copy of it.
    if (animacao->atualizada != 'S') {
        animacao->texturaGrafica = VIDEO_carregarGrafica(pronta.textura);
        if (!animacao->texturaGrafica) return nullptr;
        animacao->atualizada = 'S';
    }
    pronta.estados.texture = animacao->texturaGrafica;
    VIDEO_leque leque;
    leque.vertices = pronta.vertices;
    leque.quantidade = pronta.quantidade;
    VIDEO_desenharNasVistas(impressao, leque, pronta.estados);
    return nullptr;
}

// --- Drawing many at once ---

// The library moves the corners of a draw of up to four vertices on the processor, with the
// transform's own arithmetic, and the rest on the graphics side: quads placed here the same
// way, their corners in the fan's order, give the very same pixels as drawn one by one.
bool VIDEO_loteAnimacao(VIDEO_lote* lote, _video_impressao* impressao, longo X, longo Y,
                        longo R) {
    auto* animacao = (_video_animacao*)impressao->dados;
    if (impressao->tipo != VIDEO_ANIMACAO || !animacao) return false;
    bool livre = impressao->entidade <= 1;
    // Through several views each drawable is drawn view by view: batched, the order on the
    // screen could change where views overlap.
    if (!livre && lote->vistas > 1) return false;
    _video_textura* textura = lote->textura;
    if (animacao->textura != lote->texturaId || !textura) {
        textura = VIDEO_pegarTextura(animacao->textura);
        if (!textura) return false;
    }
    sf::Color cor = VIDEO_cor(impressao);
    if (cor.a == 0) return true;
    if (lote->usados && (textura != lote->textura || livre != lote->livre))
        VIDEO_desenharLote(lote);
    if (!lote->usados) {
        lote->x0 = lote->y0 = INFINITY;
        lote->x1 = lote->y1 = -INFINITY;
    }
    lote->texturaId = animacao->textura;
    lote->textura = textura;
    lote->livre = livre;
    lote->entidade = impressao->entidade;

    VIDEO_poligono p;
    VIDEO_montarPoligono(impressao, 0, &p);
    VIDEO_colocacao c = VIDEO_colocar(impressao, &p, X, Y, R);
    if (lote->vertices.size() < lote->usados + 4) lote->vertices.resize(2 * lote->usados + 64);
    sf::Vertex* v = &lote->vertices[lote->usados];
    lote->usados += 4;
    VIDEO_vertices(impressao, animacao, textura, p, cor, lote->comQuadro, v);
    for (int k = 0; k < 4; k++) {
        v[k].position = c.colocar(v[k].position);
        lote->x0 = std::min(lote->x0, v[k].position.x), lote->x1 = std::max(lote->x1, v[k].position.x);
        lote->y0 = std::min(lote->y0, v[k].position.y), lote->y1 = std::max(lote->y1, v[k].position.y);
    }
    return true;
}

void VIDEO_desenharLote(VIDEO_lote* lote) {
    if (!lote->usados) return;
    size_t usados = lote->usados;
    lote->usados = 0;
    // Out of every view: nothing drawn and, as for a single animation, no upload.
    if (!VIDEO_visivelNasVistas(lote->entidade, sf::FloatRect(lote->x0, lote->y0,
                                                               lote->x1 - lote->x0,
                                                               lote->y1 - lote->y0)))
        return;
    sf::RenderStates estados;
    estados.texture = VIDEO_carregarGrafica(lote->textura);
    if (!estados.texture) return;
    VIDEO_quads quads;
    quads.vertices = lote->vertices.data();
    quads.quantidade = usados;
    VIDEO_desenharNasVistasDe(lote->entidade, quads, estados);
}

// --- Kind table entry ---

char* VIDEO_animacao_desenhar(_video_impressao* impressao, longo X, longo Y, longo R,
                              unsigned comprimento, longo corte, unsigned) {
    return VIDEO_desenharAnimacao(impressao, (_video_animacao*)impressao->dados, X, Y, R,
                                  comprimento, (float)corte);
}

void* VIDEO_animacao_copiar(const _video_impressao* origem, _video_impressao*) {
    auto* fonte = (const _video_animacao*)origem->dados;
    auto* animacao = (_video_animacao*)calloc(1, sizeof(_video_animacao));
    if (!animacao) return nullptr;
    animacao->textura = fonte->textura;
    animacao->quadroX = fonte->quadroX;
    animacao->quadroY = fonte->quadroY;
    animacao->texturaGrafica = nullptr;
    animacao->atualizada = 'N';
    return animacao;
}
