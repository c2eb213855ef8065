// Cameras and references, the per-frame screen layout, and where sounds are heard.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "physics/fisica_tabela.h"
#include "video/video_interno.h"

static char VIDEO_CAMERA_INVALIDA[] = "Camera invalida";
static char VIDEO_REFERENCIA_INVALIDA[] = "Referencia invalida";

typedef std::vector<_video_camera*> VIDEO_lista;

_video_camera* VIDEO_pegarCamera(unsigned id) {
    return (_video_camera*)engine_vetorPersistente_pegarPonteiro(VIDEO_MODULO, video.cameras, id);
}

_video_referencia* VIDEO_pegarReferencia(unsigned id) {
    return (_video_referencia*)engine_vetorPersistente_pegarPonteiro(VIDEO_MODULO,
                                                                     video.referencias, id);
}

// Layout arithmetic runs in 64 bits; rectangles are stored back as 32-bit values.
static longo VIDEO_32(int64_t valor) {
    return (longo)(uint32_t)(uint64_t)valor;
}

// --- Cameras and references ---

unsigned video_criarCamera() {
    auto* camera = (_video_camera*)calloc(1, sizeof(_video_camera));
    if (!camera) return 0;
    camera->zoom = 1000;
    camera->referencias = engine_criarVetorInteiro(VIDEO_MODULO);
    unsigned id =
        camera->referencias
            ? engine_vetorPersistente_adicionarPonteiro(VIDEO_MODULO, video.cameras, camera)
            : 0;
    if (!id) {
        if (camera->referencias) engine_destruirVetorInteiro(VIDEO_MODULO, camera->referencias);
        free(camera);
        return 0;
    }
    return id;
}

char* video_destruirCamera(unsigned id) {
    if (_video_camera* camera = VIDEO_pegarCamera(id))
        engine_destruirVetorInteiro(VIDEO_MODULO, camera->referencias);
    return engine_vetorPersistente_removerPosicao(VIDEO_MODULO, video.cameras, id);
}

unsigned video_criarReferencia(unsigned entidade) {
    auto* referencia = (_video_referencia*)calloc(1, sizeof(_video_referencia));
    if (!referencia) return 0;
    referencia->entidade = entidade;
    unsigned id =
        engine_vetorPersistente_adicionarPonteiro(VIDEO_MODULO, video.referencias, referencia);
    if (!id) free(referencia);
    return id;
}

char* video_destruirReferencia(unsigned id) {
    if (VIDEO_pegarReferencia(id)) {
        // A camera must not start following whatever reference takes this id next.
        unsigned n = engine_vetorPersistente_pegarTamanho(VIDEO_MODULO, video.cameras);
        for (unsigned i = 1; i <= n; i++) {
            _video_camera* camera = VIDEO_pegarCamera(i);
            if (!camera) continue;
            for (unsigned k = engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, camera->referencias);
                 k >= 1; k--)
                if (engine_vetorInteiro_pegarNumero(VIDEO_MODULO, camera->referencias, k) ==
                    (longo)id)
                    engine_vetorInteiro_removerNumero(VIDEO_MODULO, camera->referencias, k);
        }
    }
    return engine_vetorPersistente_removerPosicao(VIDEO_MODULO, video.referencias, id);
}

unsigned video_camera_adicionarReferencia(unsigned camera, unsigned referencia) {
    _video_camera* c = VIDEO_pegarCamera(camera);
    if (!c || !VIDEO_pegarReferencia(referencia)) return 0;
    return engine_vetorInteiro_adicionarNumero(VIDEO_MODULO, c->referencias, (longo)referencia);
}

// --- Properties of models 2 (references) and 3 (cameras) ---

template <longo _video_referencia::*campo> static longo VIDEO_referencia_pegar(unsigned id) {
    _video_referencia* referencia = VIDEO_pegarReferencia(id);
    return referencia ? referencia->*campo : 0;
}

template <longo _video_referencia::*campo>
static char* VIDEO_referencia_mudar(unsigned id, longo valor) {
    _video_referencia* referencia = VIDEO_pegarReferencia(id);
    if (!referencia) return VIDEO_REFERENCIA_INVALIDA;
    referencia->*campo = valor;
    return nullptr;
}

template <longo _video_camera::*campo> static longo VIDEO_camera_pegar(unsigned id) {
    _video_camera* camera = VIDEO_pegarCamera(id);
    return camera ? camera->*campo : 0;
}

template <longo _video_camera::*campo> static char* VIDEO_camera_mudar(unsigned id, longo valor) {
    _video_camera* camera = VIDEO_pegarCamera(id);
    if (!camera) return VIDEO_CAMERA_INVALIDA;
    camera->*campo = valor;
    return nullptr;
}

static constexpr engine_acesso VIDEO_ACESSOS_REFERENCIA[] = {
    {VIDEO_REFERENCIA_MARGEM_ESQ, VIDEO_referencia_pegar<&_video_referencia::margemEsq>,
     VIDEO_referencia_mudar<&_video_referencia::margemEsq>, 'S'},
    {VIDEO_REFERENCIA_MARGEM_DIR, VIDEO_referencia_pegar<&_video_referencia::margemDir>,
     VIDEO_referencia_mudar<&_video_referencia::margemDir>, 'S'},
    {VIDEO_REFERENCIA_MARGEM_CIM, VIDEO_referencia_pegar<&_video_referencia::margemCim>,
     VIDEO_referencia_mudar<&_video_referencia::margemCim>, 'S'},
    {VIDEO_REFERENCIA_MARGEM_BAI, VIDEO_referencia_pegar<&_video_referencia::margemBai>,
     VIDEO_referencia_mudar<&_video_referencia::margemBai>, 'S'},
};
static_assert(engine_tabela_confere(VIDEO_LINHAS_REFERENCIA, "VIDEO_REFERENCIA_",
                                    VIDEO_ACESSOS_REFERENCIA),
              "each row of the camera references has its functions, in the table's order");

static constexpr engine_acesso VIDEO_ACESSOS_CAMERA[] = {
    {VIDEO_CAMERA_X, VIDEO_camera_pegar<&_video_camera::x>, VIDEO_camera_mudar<&_video_camera::x>,
     'S'},
    {VIDEO_CAMERA_Y, VIDEO_camera_pegar<&_video_camera::y>, VIDEO_camera_mudar<&_video_camera::y>,
     'S'},
    {VIDEO_CAMERA_ZOOM, VIDEO_camera_pegar<&_video_camera::zoom>,
     VIDEO_camera_mudar<&_video_camera::zoom>, 'S'},
};
static_assert(engine_tabela_confere(VIDEO_LINHAS_CAMERA, "VIDEO_CAMERA_", VIDEO_ACESSOS_CAMERA),
              "each row of the cameras has its functions, in the table's order");

void VIDEO_registrarCameras() {
    engine_registrarTabela(VIDEO_MODULO, VIDEO_MODELO_REFERENCIA, VIDEO_LINHAS_REFERENCIA,
                           "VIDEO_REFERENCIA_", VIDEO_ACESSOS_REFERENCIA);
    engine_registrarTabela(VIDEO_MODULO, VIDEO_MODELO_CAMERA, VIDEO_LINHAS_CAMERA, "VIDEO_CAMERA_",
                           VIDEO_ACESSOS_CAMERA);
}

char* video_camera_mudarX(unsigned camera, longo x) {
    return VIDEO_camera_mudar<&_video_camera::x>(camera, x);
}

char* video_camera_mudarY(unsigned camera, longo y) {
    return VIDEO_camera_mudar<&_video_camera::y>(camera, y);
}

char* video_camera_mudarZoom(unsigned camera, unsigned zoom) {
    return VIDEO_camera_mudar<&_video_camera::zoom>(camera, (longo)zoom);
}

char* video_referencia_mudarMargemEsq(unsigned referencia, unsigned margem) {
    return VIDEO_referencia_mudar<&_video_referencia::margemEsq>(referencia, (longo)margem);
}

char* video_referencia_mudarMargemDir(unsigned referencia, unsigned margem) {
    return VIDEO_referencia_mudar<&_video_referencia::margemDir>(referencia, (longo)margem);
}

char* video_referencia_mudarMargemCim(unsigned referencia, unsigned margem) {
    return VIDEO_referencia_mudar<&_video_referencia::margemCim>(referencia, (longo)margem);
}

char* video_referencia_mudarMargemBai(unsigned referencia, unsigned margem) {
    return VIDEO_referencia_mudar<&_video_referencia::margemBai>(referencia, (longo)margem);
}

// --- Layout ---

// The two axes of the layout: widths and the columns of the window, heights and its rows.
struct VIDEO_eixo {
    longo _video_camera::*inicio;
    longo _video_camera::*fim;
    longo _video_camera::*tamanho;
    longo _video_camera::*vista;
    longo _video_camera::*deslocamento;
    float _video_camera::*vpInicio;
    float _video_camera::*vpFim;
};

static const VIDEO_eixo VIDEO_HORIZONTAL = {
    &_video_camera::esquerda,     &_video_camera::direita,       &_video_camera::largura,
    &_video_camera::larguraVista, &_video_camera::deslocamentoX, &_video_camera::vpEsquerda,
    &_video_camera::vpDireita};

static const VIDEO_eixo VIDEO_VERTICAL = {
    &_video_camera::topo,        &_video_camera::base,          &_video_camera::altura,
    &_video_camera::alturaVista, &_video_camera::deslocamentoY, &_video_camera::vpTopo,
    &_video_camera::vpBase};

static const VIDEO_eixo& VIDEO_outro(const VIDEO_eixo& e) {
    return &e == &VIDEO_HORIZONTAL ? VIDEO_VERTICAL : VIDEO_HORIZONTAL;
}

// Free space between two cameras' rectangles along e; 0 or less when they overlap there.
static int64_t VIDEO_vao(const _video_camera* a, const _video_camera* b, const VIDEO_eixo& e) {
    return std::max<int64_t>((int64_t)(b->*e.inicio) - a->*e.fim,
                             (int64_t)(a->*e.inicio) - b->*e.fim);
}

// Whether k shares c's row (e horizontal) or column (e vertical) of the window: when its
// rectangle overlaps c's band across e, as cameras lined up do; when it overlaps neither
// band, when it lies further away along e than across (a tie makes a row). So two cameras
// apart on both axes still share the window, side by side or stacked.
static bool VIDEO_mesmaFila(const _video_camera* c, const _video_camera* k, const VIDEO_eixo& e) {
    int64_t ao = VIDEO_vao(c, k, e), atravessado = VIDEO_vao(c, k, VIDEO_outro(e));
    if (atravessado <= 0) return true;
    if (ao <= 0) return false;
    return &e == &VIDEO_HORIZONTAL ? ao >= atravessado : ao > atravessado;
}

// Rectangle of one camera from its references (or its corner when it follows none).
static void VIDEO_retangulo(_video_camera* c) {
    int64_t W = video.larguraInterna, H = video.alturaInterna;
    int64_t esquerda = 0, direita = 0, topo = 0, base = 0;
    bool seguindo = false;
    unsigned n = engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, c->referencias);
    for (unsigned i = 1; i <= n; i++) {
        _video_referencia* r = VIDEO_pegarReferencia(
            (unsigned)engine_vetorInteiro_pegarNumero(VIDEO_MODULO, c->referencias, i));
        if (!r) continue;
        int64_t X = engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO,
                                                  FISICA_CORPO_X, r->entidade, nullptr);
        int64_t Y = engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO,
                                                  FISICA_CORPO_Y, r->entidade, nullptr);
        if (X < 0) X = 0;
        if (Y < 0) Y = 0;
        int64_t me = (int64_t)r->margemEsq * 10, mc = (int64_t)r->margemCim * 10;
        int64_t e = X > me ? X - me : 0, d = X + (int64_t)r->margemDir * 10;
        int64_t t = Y > mc ? Y - mc : 0, b = Y + (int64_t)r->margemBai * 10;
        if (!seguindo) {
            esquerda = e, direita = d, topo = t, base = b;
            seguindo = true;
        } else {
            esquerda = std::min(esquerda, e), direita = std::max(direita, d);
            topo = std::min(topo, t), base = std::max(base, b);
        }
    }
    if (!seguindo) {
        esquerda = c->x, direita = c->x + W * 10;
        topo = c->y, base = c->y + H * 10;
    } else {
        if (c->x < 0)
            esquerda = std::max<int64_t>(0, esquerda + c->x);
        else
            direita += c->x;
        if (c->y < 0)
            topo = std::max<int64_t>(0, topo + c->y);
        else
            base += c->y;
    }
    c->esquerda = VIDEO_32(esquerda), c->direita = VIDEO_32(direita);
    c->topo = VIDEO_32(topo), c->base = VIDEO_32(base);
    c->largura = VIDEO_32(direita - esquerda), c->altura = VIDEO_32(base - topo);
}

// Appends c and moves it forward past every camera of larger zoom or larger start.
static void VIDEO_inserirOrdenado(VIDEO_lista& lista, _video_camera* c,
                                  longo _video_camera::*inicio) {
    lista.push_back(c);
    for (size_t k = lista.size() - 1;
         k > 0 && (lista[k - 1]->zoom > c->zoom || lista[k - 1]->*inicio > c->*inicio); k--)
        std::swap(lista[k - 1], lista[k]);
}

// Within runs of equal zoom that overlap horizontally, the higher camera goes first.
static void VIDEO_ordenarCorridas(VIDEO_lista& A) {
    size_t inicio = 0;
    longo maiorDireita = A[0]->direita;
    for (size_t i = 1; i < A.size(); i++) {
        _video_camera* c = A[i];
        if (c->zoom == A[inicio]->zoom && c->esquerda <= maiorDireita) {
            maiorDireita = std::max(maiorDireita, c->direita);
            for (size_t k = i; k > inicio && c->topo < A[k - 1]->topo; k--)
                std::swap(A[k - 1], A[k]);
        } else {
            inicio = i;
            maiorDireita = c->direita;
        }
    }
}

static void VIDEO_recalcular(_video_camera* c) {
    c->largura = VIDEO_32((int64_t)c->direita - c->esquerda);
    c->altura = VIDEO_32((int64_t)c->base - c->topo);
}

// One merging walk over the kept cameras; true when something merged.
static bool VIDEO_fundirRetangulos(VIDEO_lista& A) {
    bool fundiu = false;
    size_t mantidas = 1;
    for (size_t i = 1; i < A.size(); i++) {
        _video_camera* c = A[i];
        bool fundida = false;
        for (size_t k = mantidas; k-- > 0;) {
            _video_camera* t = A[k];
            if (t->zoom != c->zoom) break;
            if (c->esquerda <= t->direita && c->topo <= t->base && t->topo <= c->base) {
                // The left edge takes the smaller one too, so the merged view keeps c whole.
                t->esquerda = std::min(t->esquerda, c->esquerda);
                t->direita = std::max(t->direita, c->direita);
                t->topo = std::min(t->topo, c->topo);
                t->base = std::max(t->base, c->base);
                VIDEO_recalcular(t);
                fundida = fundiu = true;
                break;
            }
        }
        if (!fundida) {
            VIDEO_recalcular(c);
            A[mantidas++] = c;
        }
    }
    A.resize(mantidas);
    return fundiu;
}

static int64_t VIDEO_positivo(int64_t valor) {
    return valor > 0 ? valor : 1;
}

// The cameras that share a row (or a column) with c: c, and walking away from it on both
// sides, each camera wholly beyond the last one taken that shares c's row. marca keeps a
// camera from being taken twice. Members come out in order along the axis.
static void VIDEO_grupo(const VIDEO_lista& lista, _video_camera* c, const VIDEO_eixo& e,
                        VIDEO_lista& grupo) {
    for (_video_camera* k : lista) k->marca = 'N';
    c->marca = 'S';
    grupo.clear();
    for (int lado = -1; lado <= 1; lado += 2) {
        _video_camera* ultimo = c;
        for (;;) {
            _video_camera* proximo = nullptr;
            for (_video_camera* k : lista) {
                if (k->marca == 'S' || !VIDEO_mesmaFila(c, k, e)) continue;
                if (lado < 0 ? k->*e.fim > ultimo->*e.inicio : k->*e.inicio < ultimo->*e.fim)
                    continue;
                if (!proximo ||
                    (lado < 0 ? k->*e.fim > proximo->*e.fim : k->*e.inicio < proximo->*e.inicio))
                    proximo = k;
            }
            if (!proximo) break;
            proximo->marca = 'S';
            grupo.push_back(proximo);
            ultimo = proximo;
        }
        if (lado < 0) {
            std::reverse(grupo.begin(), grupo.end());
            grupo.push_back(c);
        }
    }
}

static int64_t VIDEO_somar(const VIDEO_lista& grupo, const VIDEO_eixo& e, size_t ate) {
    int64_t soma = 0;
    for (size_t i = 0; i < ate; i++) soma += VIDEO_positivo(grupo[i]->*e.tamanho);
    return soma;
}

// Along one axis, each camera's part of the window: within its row (column), a share
// proportional to its width (height); the whole window when it has the row to itself. The
// view is as wide as that part of the internal screen.
static void VIDEO_dividirTela(const VIDEO_lista& lista, const VIDEO_lista& mantidas,
                              const VIDEO_eixo& e, int64_t tela) {
    VIDEO_lista grupo;
    for (_video_camera* c : mantidas) {
        c->*e.vpInicio = 0;
        c->*e.vpFim = 1;
        c->*e.vista = VIDEO_32(tela * 10);
        VIDEO_grupo(lista, c, e, grupo);
        if (grupo.size() < 2) continue;
        size_t posicao = std::find(grupo.begin(), grupo.end(), c) - grupo.begin();
        int64_t total = VIDEO_somar(grupo, e, grupo.size());
        int64_t antes = VIDEO_somar(grupo, e, posicao), proprio = VIDEO_positivo(c->*e.tamanho);
        c->*e.vpInicio = (float)((double)antes / total);
        c->*e.vpFim = (float)((double)(antes + proprio) / total);
        c->*e.vista = VIDEO_32(tela * 10 * proprio / total);
    }
}

// The zoom scales the views of cameras that share the window, on both axes alike; a camera
// with the window to itself shows W x H whatever its zoom.
static void VIDEO_aplicarZoom(_video_camera* c) {
    if (c->zoom == 1000 ||
        (c->vpEsquerda == 0 && c->vpDireita == 1 && c->vpTopo == 0 && c->vpBase == 1))
        return;
    int64_t zoom = VIDEO_positivo(c->zoom);
    c->larguraVista = VIDEO_32(VIDEO_positivo((int64_t)c->larguraVista * 1000 / zoom));
    c->alturaVista = VIDEO_32(VIDEO_positivo((int64_t)c->alturaVista * 1000 / zoom));
}

// Scales the view up, keeping its proportions, until it covers the rectangle.
static void VIDEO_cobrir(_video_camera* c) {
    c->deslocamentoX = c->deslocamentoY = 0;
    int64_t lv = VIDEO_positivo(c->larguraVista), av = VIDEO_positivo(c->alturaVista);
    if (lv < c->largura) {
        av = (int64_t)c->largura * av / lv;
        lv = c->largura;
    }
    if (av < c->altura) {
        lv = (int64_t)c->altura * lv / VIDEO_positivo(av);
        av = c->altura;
    }
    c->larguraVista = VIDEO_32(lv), c->alturaVista = VIDEO_32(av);
}

// Where c's view starts and ends along an axis once grown around its rectangle.
static int64_t VIDEO_inicioVista(const _video_camera* c, const VIDEO_eixo& e) {
    int64_t extra = (int64_t)(c->*e.vista) - c->*e.tamanho;
    return (int64_t)(c->*e.inicio) - (extra / 2 - c->*e.deslocamento);
}

static int64_t VIDEO_fimVista(const _video_camera* c, const VIDEO_eixo& e) {
    int64_t extra = (int64_t)(c->*e.vista) - c->*e.tamanho;
    return (int64_t)(c->*e.fim) + extra - (extra / 2 - c->*e.deslocamento);
}

// Two views of equal zoom that share a row (column) and would overlap meet at the middle of
// the gap between their rectangles, a before b. Each still holds its own rectangle, as the
// middle lies between them; a view pushed past the world's edge comes back when the
// rectangle is grown, and then overlaps the other, which merges them.
static void VIDEO_separarPar(_video_camera* a, _video_camera* b, const VIDEO_eixo& e) {
    const VIDEO_eixo& o = VIDEO_outro(e);
    if (VIDEO_fimVista(a, o) <= VIDEO_inicioVista(b, o) ||
        VIDEO_fimVista(b, o) <= VIDEO_inicioVista(a, o))
        return;
    int64_t fimA = VIDEO_fimVista(a, e), inicioB = VIDEO_inicioVista(b, e);
    if (fimA <= inicioB) return;
    int64_t meio = (int64_t)(a->*e.fim) + ((int64_t)(b->*e.inicio) - a->*e.fim) / 2;
    a->*e.deslocamento = VIDEO_32(a->*e.deslocamento + meio - fimA);
    b->*e.deslocamento = VIDEO_32(b->*e.deslocamento + meio - inicioB);
}

static void VIDEO_separar(const VIDEO_lista& A) {
    for (size_t i = 0; i < A.size(); i++) {
        for (size_t j = i + 1; j < A.size(); j++) {
            _video_camera *a = A[i], *b = A[j];
            if (a->zoom != b->zoom) continue;
            const VIDEO_eixo& e =
                VIDEO_mesmaFila(a, b, VIDEO_HORIZONTAL) ? VIDEO_HORIZONTAL : VIDEO_VERTICAL;
            if (VIDEO_vao(a, b, e) <= 0) continue;
            if (a->*e.inicio > b->*e.inicio) std::swap(a, b);
            VIDEO_separarPar(a, b, e);
        }
    }
}

// Grows the rectangle to the view, never past the world's left or top edge.
static void VIDEO_crescer(_video_camera* c, const VIDEO_eixo& e) {
    int64_t extra = (int64_t)(c->*e.vista) - c->*e.tamanho;
    int64_t metade = extra / 2 - c->*e.deslocamento;
    int64_t inicio = c->*e.inicio, fim = c->*e.fim;
    if (inicio < metade) {
        metade = inicio;
        inicio = 0;
    } else {
        inicio -= metade;
    }
    fim += extra - metade;
    c->*e.inicio = VIDEO_32(inicio), c->*e.fim = VIDEO_32(fim);
    c->*e.tamanho = VIDEO_32(fim - inicio);
}

static bool VIDEO_sobrepostas(const _video_camera* a, const _video_camera* b) {
    return a->esquerda < b->direita && b->esquerda < a->direita && a->topo < b->base &&
           b->topo < a->base;
}

static bool VIDEO_mesmaParteDaJanela(const _video_camera* a, const _video_camera* b) {
    return a->vpEsquerda < b->vpDireita && b->vpEsquerda < a->vpDireita && a->vpTopo < b->vpBase &&
           b->vpTopo < a->vpBase;
}

// A merged rectangle grows its shorter side, about its centre and never past the world's left
// or top edge, until it has the proportions of its part of the window: merged views are
// never stretched.
static void VIDEO_proporcionar(_video_camera* c) {
    double janelaX = (double)(c->vpDireita - c->vpEsquerda) * (double)video.larguraInterna;
    double janelaY = (double)(c->vpBase - c->vpTopo) * (double)video.alturaInterna;
    if (!(janelaX > 0 && janelaY > 0)) return;
    const VIDEO_eixo* e = &VIDEO_HORIZONTAL;
    int64_t tamanho = llround((double)c->altura * janelaX / janelaY);
    if (tamanho <= c->largura) {
        e = &VIDEO_VERTICAL;
        tamanho = llround((double)c->largura * janelaY / janelaX);
        if (tamanho <= c->altura) return;
    }
    c->*e->vista = VIDEO_32(tamanho);
    c->*e->deslocamento = 0;
    VIDEO_crescer(c, *e);
}

// Views of equal zoom that still overlap, in the world or in the window, become one, with
// both viewports.
static void VIDEO_fundirVistas(VIDEO_lista& A) {
    bool fundiu = true;
    while (fundiu) {
        fundiu = false;
        size_t mantidas = 0;
        for (size_t i = 0; i < A.size(); i++) {
            _video_camera* c = A[i];
            _video_camera* t = nullptr;
            for (size_t k = 0; k < mantidas && !t; k++)
                if (A[k]->zoom == c->zoom &&
                    (VIDEO_sobrepostas(A[k], c) || VIDEO_mesmaParteDaJanela(A[k], c)))
                    t = A[k];
            if (!t) {
                A[mantidas++] = c;
                continue;
            }
            t->esquerda = std::min(t->esquerda, c->esquerda);
            t->direita = std::max(t->direita, c->direita);
            t->topo = std::min(t->topo, c->topo);
            t->base = std::max(t->base, c->base);
            t->vpEsquerda = std::min(t->vpEsquerda, c->vpEsquerda);
            t->vpDireita = std::max(t->vpDireita, c->vpDireita);
            t->vpTopo = std::min(t->vpTopo, c->vpTopo);
            t->vpBase = std::max(t->vpBase, c->vpBase);
            VIDEO_recalcular(t);
            VIDEO_proporcionar(t);
            fundiu = true;
        }
        A.resize(mantidas);
    }
}

static void VIDEO_esvaziarVistas() {
    for (unsigned i = engine_vetorPonteiro_pegarTamanho(VIDEO_MODULO, video.vistas); i >= 1; i--) {
        auto* vista =
            (_video_vista*)engine_vetorPonteiro_pegarPonteiro(VIDEO_MODULO, video.vistas, i);
        if (vista) delete vista->vista;
        engine_vetorPonteiro_removerPonteiro(VIDEO_MODULO, video.vistas, i);
    }
}

static void VIDEO_criarVista(const _video_camera* c) {
    auto* vista = (_video_vista*)calloc(1, sizeof(_video_vista));
    if (!vista) return;
    float e = c->esquerda / 10.0f, d = c->direita / 10.0f, t = c->topo / 10.0f, b = c->base / 10.0f;
    vista->vista = new sf::View(
        sf::Vector2f(((float)c->esquerda + c->direita) / 20.0f, ((float)c->topo + c->base) / 20.0f),
        sf::Vector2f(d - e, b - t));
    // The camera's share of the screen, within the screen's part of the window.
    sf::FloatRect q = VIDEO_quadroNaJanela();
    vista->vista->setViewport(sf::FloatRect(q.left + c->vpEsquerda * q.width,
                                            q.top + c->vpTopo * q.height,
                                            (c->vpDireita - c->vpEsquerda) * q.width,
                                            (c->vpBase - c->vpTopo) * q.height));
    vista->esquerda = e, vista->direita = d, vista->topo = t, vista->base = b;
    if (!engine_vetorPonteiro_adicionarPonteiro(VIDEO_MODULO, video.vistas, vista)) {
        delete vista->vista;
        free(vista);
    }
}

// Every frame: the rectangles cameras follow, merged while they touch; the window shared out
// between what is left, side by side or stacked; each view sized as its part of the window and
// grown, with its proportions, to hold its rectangle; neighbouring views meeting halfway; and
// views that still overlap merged. No view is ever stretched, and every rectangle stays in one.
int VIDEO_configurarCameras() {
    VIDEO_esvaziarVistas();
    unsigned n = engine_vetorPersistente_pegarTamanho(VIDEO_MODULO, video.cameras);
    if (n == 0) return 1;
    VIDEO_lista& A = video.listaA;
    VIDEO_lista& B = video.listaB;
    A.clear();
    B.clear();
    for (unsigned i = 1; i <= n; i++) {
        _video_camera* c = VIDEO_pegarCamera(i);
        if (!c) continue;
        VIDEO_retangulo(c);
        VIDEO_inserirOrdenado(A, c, &_video_camera::esquerda);
    }
    if (A.empty()) return 1;
    VIDEO_ordenarCorridas(A);
    while (VIDEO_fundirRetangulos(A)) {
    }
    for (_video_camera* c : A) VIDEO_inserirOrdenado(B, c, &_video_camera::topo);

    int64_t W = video.larguraInterna, H = video.alturaInterna;
    VIDEO_dividirTela(B, A, VIDEO_HORIZONTAL, W);
    VIDEO_dividirTela(A, A, VIDEO_VERTICAL, H);
    for (_video_camera* c : A) {
        VIDEO_aplicarZoom(c);
        VIDEO_cobrir(c);
    }
    if (A.size() > 1) VIDEO_separar(A);
    for (_video_camera* c : A) {
        VIDEO_crescer(c, VIDEO_HORIZONTAL);
        VIDEO_crescer(c, VIDEO_VERTICAL);
    }
    VIDEO_fundirVistas(A);
    for (_video_camera* c : A) VIDEO_criarVista(c);
    return 1;
}

// --- Sound placement ---

_video_audio* video_calcularAudio(longo x, longo y, int z, int alcance, char relativo) {
    int64_t W = VIDEO_positivo(video.larguraInterna), H = VIDEO_positivo(video.alturaInterna);
    int64_t px = 0, py = 0, volume = 0;
    if (relativo == 'S') {
        // With no camera the screen itself is the one view.
        sf::View tela = VIDEO_vistaTela();
        unsigned n = engine_vetorPonteiro_pegarTamanho(VIDEO_MODULO, video.vistas);
        int64_t menor = -1;
        for (unsigned i = n ? n : 1; i >= 1; i--) {
            const sf::View* vista = &tela;
            if (n) {
                auto* v = (_video_vista*)engine_vetorPonteiro_pegarPonteiro(VIDEO_MODULO,
                                                                            video.vistas, i);
                if (!v) continue;
                vista = v->vista;
            }
            // The sound's place as seen from the view's centre, y growing downwards.
            int64_t dx = (int64_t)((double)x - vista->getCenter().x * 10.0);
            int64_t dy = (int64_t)((double)y - vista->getCenter().y * 10.0);
            int64_t w = (int64_t)vista->getSize().x, h = (int64_t)vista->getSize().y;
            double diagonal = sqrt((double)(w * w + h * h));
            int64_t d = (int64_t)(sqrt((double)dx * dx + (double)dy * dy) * 100 /
                                  (diagonal > 0 ? diagonal : 1));
            if (d < alcance) {
                int64_t v = (alcance - d) * 1000 / alcance;
                if (v > volume) volume = v;
            }
            // The nearest view places the sound; when several hear it, that is the loudest.
            if (menor < 0 || d < menor) {
                menor = d;
                px = dx, py = dy;
            }
        }
    } else {
        px = x, py = y;
        if (alcance > 0) {
            int64_t distancia =
                (int64_t)sqrt((double)((int64_t)y * y / 100 + (int64_t)x * x / 100));
            volume = std::max<int64_t>(0, (alcance - distancia) * 1000 / alcance);
        }
    }
    int64_t zw = (int64_t)z * W / 1000;
    int64_t rx = px, ry = py, rz = zw;
    if (std::llabs(py * 1000 / H) < std::llabs(px * 1000 / W)) {
        if (px > W)
            rx = W, ry = W * py / px, rz = zw * W / px;
        else if (px < -W)
            rx = -W, ry = py * -W / px, rz = zw * -W / px;
    } else {
        if (py > H)
            rx = H * px / py, ry = H, rz = zw * H / py;
        else if (py < -H)
            rx = px * -H / py, ry = -H, rz = zw * -H / py;
    }
    auto* resultado = (_video_audio*)malloc(sizeof(_video_audio));
    if (!resultado) return nullptr;
    resultado->x = VIDEO_32(rx);
    resultado->y = VIDEO_32(ry);
    resultado->z = VIDEO_32(rz);
    resultado->volume = alcance > 0 ? VIDEO_32(volume) : 1000;
    return resultado;
}
