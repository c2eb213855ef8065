// Video core: life cycle, window, textures and fonts, drawables, layers and the frame draw.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <SFML/OpenGL.hpp>

#include "arquivo/plataforma.h"
#include "core/dados.h"
#include "physics/fisica_tabela.h"
#include "video/video_interno.h"

// Holds the video module's one state, video, and runs its life cycle. video_iniciar resets that
// state and registers the models and kinds, video_criarJanela opens or remakes the window, and
// each video_atualizar advances the clock, steps the applied configurations and draws. Drawables
// live in numbered layers; each layer keeps a list of drawable ids and a list of links, and
// camadasUsadas stays sorted so that a frame walks the layers in increasing number. A drawable's
// tipo indexes VIDEO_tipos for its kind's draw, copy, free and particle hooks, and its anchor
// comes from the physics body of its entity. Textures and fonts are shared by path, with an open
// count.
static const char* VIDEO_FORMATO = "VIDEO - %s";

// Setters, destroyers and layer helpers return one of these arrays on failure and nullptr on
// success.
char VIDEO_IMPRESSAO_INVALIDA[] = "Impressao invalida";
char VIDEO_TEXTURA_INVALIDA[] = "Textura invalida";
char VIDEO_CAMADA_INVALIDA[] = "Camada invalida";
static char VIDEO_FONTE_INVALIDA[] = "Fonte invalida";
static char VIDEO_PROIBIDO_DESTRUIR[] =
    "Proibido destruir impressoes usadas em ligacoes ou particulas";
static char VIDEO_COR_CURTA[] = "Texto usado como cor com menos de 2 caracteres";
static char VIDEO_JANELA_FECHADA[] = "Janela fechada";
static char VIDEO_ERRO_SALVAR[] = "Erro ao salvar tela";
const char VIDEO_IMAGEM_INVALIDA[] = "Caminho para imagem inv\xe1"
                                    "lido.";
static const char* VIDEO_ERRO_IMAGEM = "Erro ao inserir imagem no vetor de imagens.";
static const char* VIDEO_FONTE_CAMINHO = "Caminho para fonte inv\xe1"
                                         "lido.";
static const char* VIDEO_ERRO_FONTE = "Erro ao inserir fonte no vetor de fontes.";

// The module's single state; every function in this file reads or writes it.
VIDEO_estado video;

// VIDEO_tipos is indexed by a drawable's tipo: 0 is animation, 1 is writing, 2 is particles. A
// nullptr hook means the kind has no such step, and each caller checks the hook before using it.
// Only particles defer their destruction, wear out and hear of entity changes.
const _video_tipo VIDEO_tipos[VIDEO_TIPOS] = {
    {VIDEO_animacao_desenhar, VIDEO_animacao_copiar, nullptr, nullptr, nullptr, nullptr},
    {VIDEO_escritura_desenhar, VIDEO_escritura_copiar, VIDEO_escritura_liberar, nullptr, nullptr,
     nullptr},
    {VIDEO_particulas_desenhar, VIDEO_particulas_copiar, VIDEO_particulas_liberar,
     VIDEO_particulas_adiar, VIDEO_particulas_esgotado, VIDEO_particulas_entidadeMudou},
};

// These are the hooks into links and particle systems. Each is checked before it is called, so
// this file can draw links and take pieces and particles back from their owners.
const _video_donos VIDEO_donos = {VIDEO_desenharLigacao, VIDEO_ligacao_soltarPeca,
                                  VIDEO_particulas_soltar};

// --- Helpers ---

void VIDEO_logar(const char* mensagem, int valor) {
    // The message fills the "VIDEO - %s" format, and valor is passed on with the log setting kept
    // in video.log.
    engine_logar(video.log, VIDEO_FORMATO, mensagem, valor);
}

// When the carregar hook is set, it replaces the platform lookup for every image, icon and font
// opened here.
sf::InputStream* VIDEO_abrirRecurso(const char* nome) {
    if (video.carregar) return video.carregar(nome);
    return plataforma_pegarRecurso(nome);
}

// Returns true only when the platform gives a non-empty description of what is absent, after
// warning under the caller's name.
bool VIDEO_avisarAusente(const char* chamada, sf::InputStream* recurso) {
    std::string ausencia = plataforma_ausencia(recurso);
    if (ausencia.empty()) return false;
    VIDEO_avisar("%s: %s", chamada, ausencia.c_str());
    return true;
}

_video_impressao* VIDEO_pegarImpressao(unsigned id) {
    return (_video_impressao*)engine_vetorPersistente_pegarPonteiro(VIDEO_MODULO, video.impressoes,
                                                                    id);
}

_video_textura* VIDEO_pegarTextura(unsigned id) {
    return (_video_textura*)engine_vetorPersistente_pegarPonteiro(VIDEO_MODULO, video.texturas, id);
}

_video_fonte* VIDEO_pegarFonte(unsigned id) {
    return (_video_fonte*)engine_vetorPersistente_pegarPonteiro(VIDEO_MODULO, video.fontes, id);
}

static const _video_tipo* VIDEO_tipoDe(const _video_impressao* impressao) {
    // A tipo outside 0..VIDEO_TIPOS-1 gives nullptr, and every caller then skips the kind's hooks.
    if (impressao->tipo < 0 || impressao->tipo >= VIDEO_TIPOS) return nullptr;
    return &VIDEO_tipos[impressao->tipo];
}

_video_camada* VIDEO_camadaExistente(longo n) {
    // Layer n sits at slot n+1 of video.camadas, so layer 0 has slot 1; numbers outside
    // 0..VIDEO_CAMADA_MAXIMA have no slot at all.
    if (n < 0 || n > VIDEO_CAMADA_MAXIMA) return nullptr;
    return (_video_camada*)engine_vetorPonteiro_pegarPonteiro(VIDEO_MODULO, video.camadas,
                                                              (unsigned)n + 1);
}

_video_camada* VIDEO_pegarCamada(longo n) {
    if (n < 0 || n > VIDEO_CAMADA_MAXIMA) return nullptr;
    // An existing layer returns here, so a number is inserted into camadasUsadas only when its
    // layer is first made and never twice.
    if (_video_camada* existente = VIDEO_camadaExistente(n)) return existente;
    _video_camada* camada = (_video_camada*)calloc(1, sizeof(_video_camada));
    if (!camada) return nullptr;
    camada->numero = n;
    camada->impressoes = engine_criarVetorInteiro(VIDEO_MODULO);
    camada->ligacoes = engine_criarVetorInteiro(VIDEO_MODULO);
    // If making either list or taking the slot fails, everything made so far is undone and nullptr
    // is returned, leaving camadasUsadas untouched.
    if (!camada->impressoes || !camada->ligacoes ||
        engine_vetorPonteiro_adicionarPonteiroEm(VIDEO_MODULO, video.camadas, camada,
                                                 (unsigned)n + 1)) {
        if (camada->impressoes) engine_destruirVetorInteiro(VIDEO_MODULO, camada->impressoes);
        if (camada->ligacoes) engine_destruirVetorInteiro(VIDEO_MODULO, camada->ligacoes);
        free(camada);
        return nullptr;
    }
    auto& usadas = video.camadasUsadas;
    // The lower_bound insert keeps camadasUsadas ascending, and the frame's layer walk depends on
    // that order.
    usadas.insert(std::lower_bound(usadas.begin(), usadas.end(), n), n);
    return camada;
}

void VIDEO_largarSeVazia(_video_camada* camada) {
    // A layer lives while it holds a drawable or a link. Once both lists are empty, the lists are
    // destroyed, the number leaves camadasUsadas and the slot is cleared. VIDEO_camadaExistente
    // then gives nullptr until VIDEO_pegarCamada makes the layer again.
    if (engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, camada->impressoes) ||
        engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, camada->ligacoes))
        return;
    longo n = camada->numero;
    engine_destruirVetorInteiro(VIDEO_MODULO, camada->impressoes);
    engine_destruirVetorInteiro(VIDEO_MODULO, camada->ligacoes);
    auto& usadas = video.camadasUsadas;
    auto it = std::lower_bound(usadas.begin(), usadas.end(), n);
    if (it != usadas.end() && *it == n) usadas.erase(it);
    engine_vetorPonteiro_limparPonteiro(VIDEO_MODULO, video.camadas, (unsigned)n + 1);
}

bool VIDEO_retirarUltimo(unsigned lista, longo valor) {
    // The scan runs from the end, so when a value appears twice only its last copy is removed. An
    // empty list starts at 0 and the loop never runs, which returns false.
    for (unsigned i = engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, lista); i >= 1; i--) {
        if (engine_vetorInteiro_pegarNumero(VIDEO_MODULO, lista, i) == valor) {
            engine_vetorInteiro_removerNumero(VIDEO_MODULO, lista, i);
            return true;
        }
    }
    return false;
}

void VIDEO_retirarDaCamada(_video_impressao* impressao) {
    _video_camada* camada = VIDEO_camadaExistente(impressao->camada);
    // Only a drawable found in its layer's list is removed from it, and only then can the layer be
    // dropped. Pieces and particles are in no list, so they touch no layer.
    if (camada && VIDEO_retirarUltimo(camada->impressoes, impressao->id))
        VIDEO_largarSeVazia(camada);
}

void VIDEO_porNaCamada(_video_impressao* impressao) {
    if (_video_camada* camada = VIDEO_pegarCamada(impressao->camada))
        engine_vetorInteiro_adicionarNumero(VIDEO_MODULO, camada->impressoes, (longo)impressao->id);
}

void VIDEO_usarBase(_video_impressao* base) {
    // A base is drawn only through its users. The first use takes it out of its layer, and usos
    // makes video_destruirImpressao refuse it while any user remains.
    if (base->usos == 0) VIDEO_retirarDaCamada(base);
    base->usos++;
}

void VIDEO_ancora(unsigned entidade, longo* X, longo* Y, longo* R) {
    *X = engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_X, entidade,
                                       nullptr);
    *Y = engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_Y, entidade,
                                       nullptr);
    *R = engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_ROTACAO,
                                       entidade, nullptr);
}

static sf::Uint8 VIDEO_byte(longo fator) {
    // Converts thousandths to a byte by truncating: 1000 gives 255, 500 gives 127 (from 127.5),
    // and 1 gives 0.
    return (sf::Uint8)((int64_t)fator * 255 / 1000);
}

sf::Color VIDEO_cor(const _video_impressao* impressao) {
    // Transparency is turned into alpha: 0 gives 255 (opaque), 1000 gives 0, and 500 gives 255 -
    // 127 = 128.
    return sf::Color(VIDEO_byte(impressao->vermelho), VIDEO_byte(impressao->verde),
                     VIDEO_byte(impressao->azul),
                     (sf::Uint8)(255 - (int64_t)impressao->transparencia * 255 / 1000));
}

static sf::Vector2u VIDEO_tamanhoJanelado(const VIDEO_desktop& desktop);
static VIDEO_desktop VIDEO_desktopAtual();

// The window's size now (the player may have resized it), or the one it opens at.
static sf::Vector2u VIDEO_tamanhoJanela() {
    if (video.janela && video.janela->isOpen()) return video.janela->getSize();
    return video.telaCheia == 'S' ? video.desktop.tamanho : VIDEO_tamanhoJanelado(video.desktop);
}

// The internal screen keeps its proportions in any window: the largest rectangle of that
// shape, centred, in whole pixels; the rest stays black (bars above and below, or beside).
static sf::IntRect VIDEO_quadroEmPixels() {
    // Example: a 1920x1200 window with a 1280x720 screen. 1920*720 is less than 1200*1280, so the
    // width stays and the height becomes (1382400 + 640) / 1280 = 1080, giving (0, 60, 1920,
    // 1080). Adding half the divisor rounds to the nearest pixel. Zero sizes take the whole
    // window.
    sf::Vector2u t = VIDEO_tamanhoJanela();
    if (t.x == 0 || t.y == 0 || video.larguraInterna <= 0 || video.alturaInterna <= 0)
        return sf::IntRect(0, 0, (int)t.x, (int)t.y);
    int64_t largura = t.x, altura = t.y;
    if (largura * video.alturaInterna > altura * video.larguraInterna)
        largura = (altura * video.larguraInterna + video.alturaInterna / 2) / video.alturaInterna;
    else
        altura = (largura * video.alturaInterna + video.larguraInterna / 2) / video.larguraInterna;
    return sf::IntRect((int)((t.x - largura) / 2), (int)((t.y - altura) / 2), (int)largura,
                       (int)altura);
}

sf::FloatRect VIDEO_quadroNaJanela() {
    // Returns the same rectangle as fractions of the window, the form a view's viewport takes; a
    // zero-sized window gets the whole of it.
    sf::Vector2u t = VIDEO_tamanhoJanela();
    if (t.x == 0 || t.y == 0) return sf::FloatRect(0, 0, 1, 1);
    sf::IntRect q = VIDEO_quadroEmPixels();
    return sf::FloatRect((float)q.left / t.x, (float)q.top / t.y, (float)q.width / t.x,
                         (float)q.height / t.y);
}

sf::View VIDEO_vistaTela() {
    // The view shows the internal screen in its own units inside the letterboxed rectangle, so
    // drawing code never deals with the window's real size.
    sf::View vista(
        sf::FloatRect(0, 0, (float)video.larguraInterna, (float)video.alturaInterna));
    vista.setViewport(VIDEO_quadroNaJanela());
    return vista;
}

static bool VIDEO_vistaVe(const sf::View& vista, const sf::FloatRect& limites) {
    // The view's own transform takes what it shows to the square from -1 to 1.
    return vista.getTransform().transformRect(limites).intersects(sf::FloatRect(-1, -1, 2, 2));
}

void VIDEO_desenharNasVistasDe(unsigned entidade, const sf::Drawable& desenho,
                               const sf::RenderStates& estados) {
    // Draws through each view that VIDEO_algumaVista hands to the callback for the entity. It then
    // puts the screen view back, which the following draws and outlines expect.
    sf::RenderWindow* janela = video.janela;
    if (!janela) return;
    VIDEO_algumaVista(entidade, [&](const sf::View& vista) {
        janela->setView(vista);
        janela->draw(desenho, estados);
        return false;
    });
    janela->setView(VIDEO_vistaTela());
}

void VIDEO_desenharNasVistas(const _video_impressao* impressao, const sf::Drawable& desenho,
                             const sf::RenderStates& estados) {
    // Blending something fully transparent changes no pixel: the hidden overlays cost nothing.
    if (VIDEO_cor(impressao).a == 0) return;
    // A drawable with no clip rectangles is drawn whole, through every view of its entity.
    unsigned quantidade;
    const sf::IntRect* recortes = VIDEO_recortesDe(impressao->id, &quantidade);
    if (!recortes) {
        VIDEO_desenharNasVistasDe(impressao->entidade, desenho, estados);
        return;
    }
    // Only where it shows: the same draw, once per rectangle of the window.
    sf::RenderWindow* janela = video.janela;
    // The window has to be the current context before the GL calls; if it cannot be made current,
    // nothing is drawn.
    if (!janela || !janela->setActive(true)) return;
    int altura = (int)janela->getSize().y;
    glEnable(GL_SCISSOR_TEST);
    for (unsigned i = 0; i < quantidade; i++) {
        const sf::IntRect& r = recortes[i];
        // GL counts scissor y from the window's bottom: a rectangle at top 100, height 50 in a
        // 720-high window becomes y = 720 - 100 - 50 = 570.
        glScissor(r.left, altura - r.top - r.height, r.width, r.height);
        VIDEO_desenharNasVistasDe(impressao->entidade, desenho, estados);
    }
    glDisable(GL_SCISSOR_TEST);
}

bool VIDEO_visivelNasVistas(unsigned entidade, const sf::FloatRect& limites) {
    // Returns false without a window; otherwise true when some view of the entity shows any part
    // of the bounds.
    return video.janela && VIDEO_algumaVista(entidade, [&](const sf::View& vista) {
               return VIDEO_vistaVe(vista, limites);
           });
}

// --- Placement ---

void VIDEO_montarPoligono(const _video_impressao* impressao, unsigned comprimento,
                          VIDEO_poligono* p) {
    // Whole pixels, truncated toward zero, as largura x 0.05.
    longo m = impressao->largura / 20;
    // largura and altura are full sizes in tenths of a pixel, and m and o are the half-sizes in
    // pixels. largura 300 gives m = 15; largura -25 gives -1 after truncation, which sets espelhoH
    // and leaves m = 1.
    p->espelhoH = m < 0;
    if (m < 0) m = -m;
    // A non-zero comprimento replaces the height, at a tenth of it: 50 gives o = 5. Otherwise
    // altura is used: 400 gives o = 20. A negative value on either path flips the drawable
    // vertically.
    float o = comprimento ? (float)(comprimento * 0.1) : (float)(impressao->altura * 0.05);
    p->espelhoV = o < 0;
    if (o < 0) o = -o;
    float x = (float)(impressao->x / 10.0), y = (float)(impressao->y / 10.0);
    p->m = (float)m;
    p->o = o;
    p->esquerda = x - p->m;
    p->topo = y - o;
    // The corners run top-left, bottom-left, bottom-right, top-right, with y growing downwards;
    // esquerda and topo repeat the first corner.
    p->cantos[0] = sf::Vector2f(x - p->m, y - o);
    p->cantos[1] = sf::Vector2f(x - p->m, y + o);
    p->cantos[2] = sf::Vector2f(x + p->m, y + o);
    p->cantos[3] = sf::Vector2f(x + p->m, y - o);
    p->quantidade = 4;
}

VIDEO_colocacao VIDEO_colocar(const _video_impressao* impressao, const VIDEO_poligono* p, longo X,
                              longo Y, longo R) {
    VIDEO_colocacao c;
    // With no body angle, the origin is the anchor in pixels moved by (m, o).
    double px = X / 10.0 + p->m, py = Y / 10.0 + p->o;
    // With R = 900, a quarter turn, a is π/2 and the offset (m, o) turns into (-o, m): px = X/10 -
    // o and py = Y/10 + m.
    if (R != 0) {
        double a = R * VIDEO_PI / 1800.0;
        px = X / 10.0 + p->m * cos(a) - p->o * sin(a);
        py = Y / 10.0 + p->m * sin(a) + p->o * cos(a);
    }
    c.x = (float)px, c.y = (float)py;
    // The library's translate and then rotate give these very entries (its products with 0 and
    // 1 are exact), through two products of 4 x 4 matrices; the angle as its rotate takes it.
    c.cosseno = 1.f, c.seno = 0.f;
    // The drawable's own rotation and the body's add up in tenths of a degree: 450 + 450 gives
    // 900, so cos ≈ 0 and sin = 1. A sum of 0 skips the trigonometry, which keeps the entries
    // exactly 1 and 0.
    if (int64_t decimos = (int64_t)impressao->rotacao + R) {
        float rad = (float)(decimos / 10.0) * 3.141592654f / 180.f;
        c.cosseno = std::cos(rad), c.seno = std::sin(rad);
    }
    return c;
}

sf::Transform VIDEO_transformar(const _video_impressao* impressao, const VIDEO_poligono* p, longo X,
                                longo Y, longo R) {
    VIDEO_colocacao c = VIDEO_colocar(impressao, p, X, Y, R);
    // A local point (u, v) lands at (c.x + u·cos - v·sin, c.y + u·sin + v·cos).
    return sf::Transform(c.cosseno, -c.seno, c.x, c.seno, c.cosseno, c.y, 0.f, 0.f, 1.f);
}

// --- Module life cycle ---

static void VIDEO_registrarImpressao();

char* video_iniciar(char log, char telaCheia, char vsync, sf::RenderWindow* janela) {
    // Resets every field so that a second start begins clean. The window pointer is stored but not
    // opened here. Returns the engine's error text when the module cannot register, and nullptr
    // otherwise.
    video.log = log;
    VIDEO_logar("Iniciando m\xf3"
                "dulo de v\xed"
                "deo",
                -1);
    if (char* erro = engine_registrarModulo(VIDEO_MODULO)) {
        VIDEO_logar("Falha ao iniciar m\xf3"
                    "dulo de v\xed"
                    "deo",
                    -1);
        VIDEO_logar(erro, -1);
        return erro;
    }
    // The internal screen starts at 1280x720, and the window and letterbox follow that shape until
    // it is changed.
    video.larguraInterna = 1280;
    video.alturaInterna = 720;
    // The window's size is worked out from the desktop when it opens.
    video.largura = video.altura = 0;
    video.desktop = VIDEO_desktopAtual();
    video.temLugar = false;
    video.janelaCheia = false;
    video.telaCheia = telaCheia;
    video.titulo.clear();
    video.icone = sf::Image();
    video.imagemAusente = video.fonteAusente = false;
    video.vsync = vsync;
    // The frame cap stays off until video_mudarLimite turns it on.
    video.limitar = 'N';
    video.frequencia = VIDEO_FREQUENCIA_PADRAO;
    video.cursor = 'N';
    video.janela = janela;
    video.referencias = engine_criarVetorPersistente(VIDEO_MODULO);
    video.cameras = engine_criarVetorPersistente(VIDEO_MODULO);
    video.vistas = engine_criarVetorPonteiro(VIDEO_MODULO);
    video.texturas = engine_criarVetorPersistente(VIDEO_MODULO);
    video.fontes = engine_criarVetorPersistente(VIDEO_MODULO);
    video.camadas = engine_criarVetorPonteiro(VIDEO_MODULO);
    video.impressoes = engine_criarVetorPersistente(VIDEO_MODULO);
    video.ligacoes = engine_criarVetorPersistente(VIDEO_MODULO);
    // Emptied so that no layer number from an earlier run is walked.
    video.camadasUsadas.clear();
    // The pictures of an earlier start went with the engine's tables.
    VIDEO_esvaziarDecodificador();
    // Models are registered before the kinds' and the common properties' registrations that
    // follow.
    engine_registrarModelo(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO);
    engine_registrarModelo(VIDEO_MODULO, VIDEO_MODELO_REFERENCIA);
    engine_registrarModelo(VIDEO_MODULO, VIDEO_MODELO_CAMERA);
    VIDEO_registrarAnimacao();
    VIDEO_registrarEscritura();
    VIDEO_registrarParticulas();
    VIDEO_registrarImpressao();
    VIDEO_registrarCameras();
    video.relogio = 0;
    video.mudancas = plataforma_mudancas();
    VIDEO_logar("M\xf3"
                "dulo de v\xed"
                "deo iniciado com sucesso",
                -1);
    return nullptr;
}

// The player's size, or the internal screen's shape as large as the desktop's work area takes
// (less room for the frame a window manager puts around it); scaled down, keeping its shape,
// to fit the work area.
static sf::Vector2u VIDEO_tamanhoJanelado(const VIDEO_desktop& desktop) {
    // Example: a 1920x1040 work area under a window manager. The margin 0.9 gives scale
    // min(1728/1280, 936/720) = min(1.35, 1.3) = 1.3, so the window is 1664x936. When only one
    // side is given, the other follows the internal shape: a width of 1600 alone gives a height of
    // 900.
    double maxL = desktop.area.width, maxA = desktop.area.height;
    double l = (double)video.largura, a = (double)video.altura;
    double formaL = video.larguraInterna > 0 ? (double)video.larguraInterna : 16;
    double formaA = video.alturaInterna > 0 ? (double)video.alturaInterna : 9;
    if (l <= 0 && a <= 0) {
        double margem = desktop.gerenciado ? 0.9 : 1;
        double escala = std::min(maxL * margem / formaL, maxA * margem / formaA);
        l = formaL * escala, a = formaA * escala;
    } else if (l <= 0) {
        l = a * formaL / formaA;
    } else if (a <= 0) {
        a = l * formaA / formaL;
    }
    // A size larger than the work area shrinks and keeps its shape: 2560x1440 in 1920x1040 scales
    // by 0.7222 to 1849x1040. A smaller size never grows, and each side is at least 1.
    double escala = std::min(1.0, std::min(maxL / l, maxA / a));
    return sf::Vector2u((unsigned)std::max(1.0, std::floor(l * escala + 0.5)),
                        (unsigned)std::max(1.0, std::floor(a * escala + 0.5)));
}

// The desktop, or a plain one of the desktop mode's size when the X server says nothing.
static VIDEO_desktop VIDEO_desktopAtual() {
    VIDEO_desktop d;
    // The fallback has no frame margin and a rate of 0, so video_criarJanela uses
    // VIDEO_FREQUENCIA_PADRAO.
    if (!VIDEO_lerDesktop(&d)) {
        sf::VideoMode modo = sf::VideoMode::getDesktopMode();
        d.tamanho = sf::Vector2u(modo.width, modo.height);
        d.area = sf::IntRect(0, 0, (int)modo.width, (int)modo.height);
        d.gerenciado = false;
        d.frequencia = 0;
    }
    return d;
}

int video_criarJanela() {
    // With no window object there is nothing to create: only the requested size is logged, and the
    // call succeeds.
    if (!video.janela) {
        VIDEO_logar("Criando janela com largura", video.largura);
        VIDEO_logar("... e altura", video.altura);
        return 0;
    }
    video.desktop = VIDEO_desktopAtual();
    const VIDEO_desktop& desktop = video.desktop;
    bool cheia = video.telaCheia == 'S';
    // Going full screen, the window's size and place are kept to come back to.
    if (cheia && video.janela->isOpen() && !video.janelaCheia) {
        sf::Vector2u agora = video.janela->getSize();
        video.largura = (longo)agora.x, video.altura = (longo)agora.y;
        video.temLugar = VIDEO_lugarDaJanela(video.janela->getSystemHandle(), &video.lugar);
    }
    // Full screen takes the desktop's whole size. A window takes the stored or derived windowed
    // size, and the values saved just above make leaving full screen return to the old size.
    sf::Vector2u tamanho = cheia ? desktop.tamanho : VIDEO_tamanhoJanelado(desktop);
    VIDEO_logar("Criando janela com largura", (int)tamanho.x);
    VIDEO_logar("... e altura", (int)tamanho.y);
    sf::Uint32 estilo = cheia ? sf::Style::Fullscreen : sf::Style::Default;
    video.janela->create(sf::VideoMode(tamanho.x, tamanho.y, 32),
                         video.titulo.empty() ? "Zembrasca" : video.titulo, estilo,
                         sf::ContextSettings());
    video.janelaCheia = cheia;
    if (!cheia) {
        // A window is centred in the work area: 1664x936 in (0, 0, 1920, 1040) lands at (128, 52).
        // A place saved by VIDEO_lugarDaJanela takes priority.
        sf::Vector2i lugar(desktop.area.left + (desktop.area.width - (int)tamanho.x) / 2,
                           desktop.area.top + (desktop.area.height - (int)tamanho.y) / 2);
        video.janela->setPosition(video.temLugar ? video.lugar : lugar);
    }
    sf::Vector2u icone = video.icone.getSize();
    if (icone.x && icone.y) video.janela->setIcon(icone.x, icone.y, video.icone.getPixelsPtr());
    video.janela->setVerticalSyncEnabled(video.vsync == 'S');
    // The library's own frame limit is off; when the cap is on, VIDEO_compassar paces the frames
    // after each display.
    video.janela->setFramerateLimit(0);
    video.janela->setMouseCursorVisible(video.cursor == 'S');
    video.janela->setView(VIDEO_vistaTela());
    video.janela->setKeyRepeatEnabled(false);
    // A new window may sync where the last did not (or the other way): watched again.
    video.frequencia = desktop.frequencia >= 24 && desktop.frequencia <= 1000
                           ? desktop.frequencia
                           : VIDEO_FREQUENCIA_PADRAO;
    video.semSincronia = false;
    // The vertical-sync test starts from scratch for the new window.
    video.medidos = video.rapidos = 0;
    video.proximo = std::chrono::steady_clock::now();
    return 0;
}

int video_mudarLimite(char limitar) {
    video.limitar = limitar;
    // Moves the next deadline to now, so turning the cap on neither sleeps toward an old deadline
    // nor hurries to catch up.
    video.proximo = std::chrono::steady_clock::now();
    return 0;
}

// After each frame is shown: with the cap on, holds the next one back to the display's rate
// unless vertical sync does that already. The sync can be asked for and not happen (virtual
// machines, remote desktops, virtual displays): a third of a stretch of frames coming in less
// than half the display's period tells, and the cap takes over for this window.
static void VIDEO_compassar() {
    if (video.limitar != 'S') return;
    using namespace std::chrono;
    steady_clock::time_point agora = steady_clock::now();
    // At 60 Hz the period is about 16.7 ms, and a frame that arrives less than 8.3 ms after the
    // last one counts as fast.
    steady_clock::duration periodo =
        duration_cast<steady_clock::duration>(duration<double>(1.0 / (double)video.frequencia));
    if (video.vsync == 'S' && !video.semSincronia) {
        // The first frame of a stretch only records its time, since it has no interval yet.
        if (video.medidos++ > 0 && agora - video.anterior < periodo / 2) video.rapidos++;
        video.anterior = agora;
        if (video.medidos < VIDEO_AMOSTRA_SINCRONIA) return;
        // Over a stretch of VIDEO_AMOSTRA_SINCRONIA frames, sync is trusted while fewer than a
        // third of them were fast. Once it is distrusted, the test stops and the cap paces this
        // window from now on.
        bool sincroniza = video.rapidos * 3 < VIDEO_AMOSTRA_SINCRONIA;
        video.medidos = video.rapidos = 0;
        if (sincroniza) return;
        video.semSincronia = true;
        VIDEO_logar("Sem sincronia vertical: quadros limitados por segundo a", video.frequencia);
        video.proximo = agora;
    }
    // A late frame does not make the next ones hurry, beyond one period.
    video.proximo += periodo;
    // At 60 Hz, a frame about 40 ms late leaves proximo plus one period still behind now. Pacing
    // then restarts from now instead of letting the following frames run unthrottled.
    if (video.proximo + periodo < agora)
        video.proximo = agora;
    else if (video.proximo > agora)
        std::this_thread::sleep_until(video.proximo);
}

int video_mudarTitulo(const char* titulo) {
    // A null title is stored as empty, which video_criarJanela shows as "Zembrasca".
    video.titulo = titulo ? titulo : "";
    if (video.janela && video.janela->isOpen()) video.janela->setTitle(video.titulo);
    return 0;
}

const char* video_mudarIcone(const char* caminho) {
    // A null path clears the stored icon and succeeds. A failed or empty read also leaves the icon
    // empty, but returns the error text.
    video.icone = sf::Image();
    if (!caminho) return nullptr;
    sf::InputStream* recurso = VIDEO_abrirRecurso(caminho);
    VIDEO_avisarAusente("video_mudarIcone", recurso);
    bool lido = recurso && recurso->getSize() > 0 && video.icone.loadFromStream(*recurso);
    delete recurso;
    sf::Vector2u t = video.icone.getSize();
    if (!lido || !t.x || !t.y) {
        video.icone = sf::Image();
        VIDEO_logar(VIDEO_IMAGEM_INVALIDA, -1);
        return VIDEO_IMAGEM_INVALIDA;
    }
    if (video.janela && video.janela->isOpen())
        video.janela->setIcon(t.x, t.y, video.icone.getPixelsPtr());
    return nullptr;
}

static void VIDEO_desenhar(int tempo);

int video_atualizar(int tempo) {
    // A non-positive step does nothing, and the clock does not move. Otherwise images are
    // reloaded, cameras are set and applied configurations are stepped to the new clock before the
    // draw, so each frame shows this step's values.
    if (tempo <= 0) return 0;
    video.relogio += (ulongo)tempo;
    VIDEO_recarregarImagens();
    VIDEO_configurarCameras();
    engine_config_configurar(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, video.relogio, tempo);
    VIDEO_desenhar(tempo);
    return 0;
}

int video_redesenhar() {
    // Draws again without advancing the clock or the configurations; the kinds receive a step of
    // 0.
    VIDEO_configurarCameras();
    VIDEO_desenhar(0);
    return 0;
}

void video_pegarQuadro(longo* x, longo* y, longo* largura, longo* altura) {
    // Returns the letterbox rectangle in window pixels, for example (0, 60, 1920, 1080) in a
    // 1920x1200 window.
    sf::IntRect q = VIDEO_quadroEmPixels();
    *x = q.left, *y = q.top, *largura = q.width, *altura = q.height;
}

static void VIDEO_desenhar(int tempo) {
    // Before the window opens there is nothing to draw on; layout and configurations still run.
    if (!video.janela || !video.janela->isOpen()) return;
    video.janela->setView(VIDEO_vistaTela());
    VIDEO_logar("Iniciando impress\xe3"
                "o com tempo atual",
                (int)video.relogio);
    int desenhadas = 0;
    VIDEO_cobrir();
    VIDEO_limpar(sf::Color::Black);
    // Walks the layers in increasing number; the list may change while a layer is drawn.
    longo anterior = -1;
    for (;;) {
        auto& usadas = video.camadasUsadas;
        auto it = std::upper_bound(usadas.begin(), usadas.end(), anterior);
        if (it == usadas.end()) break;
        anterior = *it;
        if (_video_camada* camada = VIDEO_camadaExistente(anterior)) {
            VIDEO_desenharCamada(camada, (unsigned)tempo);
            desenhadas++;
        }
    }
    VIDEO_descobrir();
    VIDEO_desenharContornos();
    video.janela->display();
    VIDEO_compassar();
    // From the first frame on, the pictures wanted soon are decoded on another core.
    VIDEO_liberarDecodificador();
    VIDEO_largarImagensParadas();
    VIDEO_logar("Terminando impress\xe3"
                "o de",
                desenhadas);
    VIDEO_logar("... camadas.", -1);
}

int video_finalizar() {
    VIDEO_logar("Finalizando m\xf3"
                "dulo de v\xed"
                "deo",
                -1);
    // No picture is decoded for a module that has stopped.
    VIDEO_pararDecodificador();
    return 0;
}

bool VIDEO_capturar(sf::Image* imagem) {
    // Copies the whole window, bars included. Returns false with no open window or when the
    // texture cannot be made.
    if (!video.janela || !video.janela->isOpen()) return false;
    sf::Texture textura;
    sf::Vector2u tamanho = video.janela->getSize();
    if (!textura.create(tamanho.x, tamanho.y)) return false;
    textura.update(*video.janela);
    *imagem = textura.copyToImage();
    return true;
}

char* video_salvarTela(const char* caminho) {
    sf::Image imagem;
    if (!VIDEO_capturar(&imagem)) return VIDEO_JANELA_FECHADA;
    // A null path counts as a failure to save.
    if (!caminho || !imagem.saveToFile(caminho)) return VIDEO_ERRO_SALVAR;
    return nullptr;
}

// --- Screen size ---

longo video_pegarLarguraInterna() {
    return video.larguraInterna;
}
longo video_pegarAlturaInterna() {
    return video.alturaInterna;
}

int video_mudarLarguraInterna(longo largura) {
    // Only stored here. The next draw rebuilds the view from it, and the window's size follows it
    // only when the window is next created with no size of its own.
    video.larguraInterna = largura;
    return 0;
}

int video_mudarAlturaInterna(longo altura) {
    video.alturaInterna = altura;
    return 0;
}

// The size the window has, or will have when not full screen.
static sf::Vector2u VIDEO_tamanhoDoJogador() {
    // In full screen this gives the windowed size that leaving will return to, not the desktop's
    // size.
    if (video.janela && video.janela->isOpen() && !video.janelaCheia)
        return video.janela->getSize();
    return VIDEO_tamanhoJanelado(video.desktop);
}

longo video_pegarLargura() {
    return (longo)VIDEO_tamanhoDoJogador().x;
}
longo video_pegarAltura() {
    return (longo)VIDEO_tamanhoDoJogador().y;
}
char video_pegarTelaCheia() {
    return video.telaCheia;
}

// A new size is a new window, in its place.
static int VIDEO_recriarSeAberta() {
    if (!video.janela || !video.janela->isOpen()) return 0;
    // In a window, the current place is saved so that the recreated window reopens there. In full
    // screen, the place saved on entering it is kept.
    if (!video.janelaCheia)
        video.temLugar = VIDEO_lugarDaJanela(video.janela->getSystemHandle(), &video.lugar);
    return video_criarJanela();
}

int video_mudarLargura(longo largura) {
    // A value of 0 leaves this side to follow the internal screen's shape, or the work area when
    // both sides are 0.
    video.largura = largura;
    return VIDEO_recriarSeAberta();
}

int video_mudarAltura(longo altura) {
    video.altura = altura;
    return VIDEO_recriarSeAberta();
}

int video_mudarTelaCheia(char telaCheia) {
    // With the window closed, the mode is only stored and is used when the window is created.
    video.telaCheia = telaCheia;
    if (!video.janela || !video.janela->isOpen()) return 0;
    return video_criarJanela();
}

// --- Textures and fonts ---

unsigned video_abrirImagem(const char* caminho, unsigned quadrosX, unsigned quadrosY) {
    unsigned n = engine_vetorPersistente_pegarTamanho(VIDEO_MODULO, video.texturas);
    // A path that is already open returns the same id and adds one to aberturas. A null path skips
    // the search and fails at the open.
    for (unsigned i = 1; caminho && i <= n; i++) {
        _video_textura* t = VIDEO_pegarTextura(i);
        if (t && strcmp(t->caminho, caminho) == 0) {
            t->aberturas++;
            return i;
        }
    }
    sf::InputStream* recurso = caminho ? VIDEO_abrirRecurso(caminho) : nullptr;
    if (!recurso || recurso->getSize() <= 0) {
        if (VIDEO_avisarAusente("video_abrirImagem", recurso)) video.imagemAusente = true;
        VIDEO_logar(VIDEO_IMAGEM_INVALIDA, -1);
        delete recurso;
        return 0;
    }
    // A PNG tells its size in its first bytes: its pixels are read when it is wanted, on
    // another thread if it can wait. Any other picture is decoded now.
    unsigned largura = 0, altura = 0;
    sf::Image* imagem = nullptr;
    if (!VIDEO_lerCabecalho(recurso, &largura, &altura)) {
        imagem = VIDEO_decodificarAgora(recurso);
        if (!imagem) {
            VIDEO_logar(VIDEO_IMAGEM_INVALIDA, -1);
            delete recurso;
            return 0;
        }
        largura = imagem->getSize().x;
        altura = imagem->getSize().y;
    }
    delete recurso;
    // The texture and its copied path must both exist before a slot is taken; on any failure
    // everything made is freed and 0 is returned.
    auto* t = (_video_textura*)calloc(1, sizeof(_video_textura));
    char* copia = strdup(caminho);
    unsigned id =
        t && copia ? engine_vetorPersistente_adicionarPonteiro(VIDEO_MODULO, video.texturas, t) : 0;
    if (!id) {
        VIDEO_logar(VIDEO_ERRO_IMAGEM, -1);
        free(t);
        free(copia);
        delete imagem;
        return 0;
    }
    t->imagem = imagem;
    t->largura = largura;
    t->altura = altura;
    // usada starts at the current clock.
    t->usada = video.relogio;
    t->caminho = copia;
    // A grid of 0 frames would divide by zero; it means one frame.
    t->quadrosX = quadrosX ? quadrosX : 1;
    t->quadrosY = quadrosY ? quadrosY : 1;
    t->aberturas = 0;
    return id;
}

char* video_destruirTextura(unsigned id) {
    _video_textura* t = VIDEO_pegarTextura(id);
    if (!t) return VIDEO_TEXTURA_INVALIDA;
    // Opens beyond the first are undone one by one: a path opened three times has aberturas 2, and
    // only the third video_destruirTextura frees it.
    if (t->aberturas > 0) {
        t->aberturas--;
        return nullptr;
    }
    VIDEO_esquecerImagem(id, t);
    free(t->celulas);
    free(t->caminho);
    return engine_vetorPersistente_removerPosicao(VIDEO_MODULO, video.texturas, id);
}

unsigned video_abrirFonte(const char* caminho) {
    unsigned n = engine_vetorPersistente_pegarTamanho(VIDEO_MODULO, video.fontes);
    // Fonts are shared by path the same way as textures, with aberturas counting opens after the
    // first.
    for (unsigned i = 1; caminho && i <= n; i++) {
        _video_fonte* f = VIDEO_pegarFonte(i);
        if (f && strcmp(f->caminho, caminho) == 0) {
            f->aberturas++;
            return i;
        }
    }
    sf::InputStream* recurso = caminho ? VIDEO_abrirRecurso(caminho) : nullptr;
    if (!recurso || recurso->getSize() <= 0) {
        if (VIDEO_avisarAusente("video_abrirFonte", recurso)) video.fonteAusente = true;
        VIDEO_logar(VIDEO_FONTE_CAMINHO, -1);
        delete recurso;
        return 0;
    }
    sf::Font* fonte = new sf::Font;
    if (!fonte->loadFromStream(*recurso)) {
        VIDEO_logar(VIDEO_FONTE_CAMINHO, -1);
        delete fonte;
        delete recurso;
        return 0;
    }
    auto* f = (_video_fonte*)calloc(1, sizeof(_video_fonte));
    char* copia = strdup(caminho);
    unsigned id =
        f && copia ? engine_vetorPersistente_adicionarPonteiro(VIDEO_MODULO, video.fontes, f) : 0;
    if (!id) {
        VIDEO_logar(VIDEO_ERRO_FONTE, -1);
        free(f);
        free(copia);
        delete fonte;
        delete recurso;
        return 0;
    }
    f->fonte = fonte;
    f->caminho = copia;
    f->aberturas = 0;
    // sf::Font keeps reading from its stream while it is in use, so the stream lives in the record
    // until video_fecharFonte deletes both.
    f->recurso = recurso;
    return id;
}

char* video_fecharFonte(unsigned id) {
    _video_fonte* f = VIDEO_pegarFonte(id);
    if (!f) return VIDEO_FONTE_INVALIDA;
    // As with textures, each extra open is undone before the font and its stream are freed.
    if (f->aberturas > 0) {
        f->aberturas--;
        return nullptr;
    }
    delete f->fonte;
    delete f->recurso;
    free(f->caminho);
    return engine_vetorPersistente_removerPosicao(VIDEO_MODULO, video.fontes, id);
}

// --- Drawables ---

char* VIDEO_construirImpressao(_video_impressao* impressao, longo tipo, unsigned id) {
    // The layer is fetched before the record is zeroed, so a failure leaves the record as it was.
    // A new drawable is white and opaque and sits in layer 10000, appended last so it draws above
    // that layer's earlier drawables.
    _video_camada* camada = VIDEO_pegarCamada(10000);
    if (!camada) return VIDEO_CAMADA_INVALIDA;
    memset(impressao, 0, sizeof *impressao);
    impressao->camada = 10000;
    impressao->vermelho = impressao->verde = impressao->azul = 1000;
    impressao->tipo = tipo;
    impressao->id = id;
    engine_vetorInteiro_adicionarNumero(VIDEO_MODULO, camada->impressoes, (longo)id);
    return nullptr;
}

unsigned VIDEO_criarImpressao(longo tipo, void* dados) {
    auto* impressao = (_video_impressao*)calloc(1, sizeof(_video_impressao));
    if (!impressao) return 0;
    unsigned id =
        engine_vetorPersistente_adicionarPonteiro(VIDEO_MODULO, video.impressoes, impressao);
    if (!id) {
        free(impressao);
        return 0;
    }
    if (VIDEO_construirImpressao(impressao, tipo, id)) {
        engine_vetorPersistente_removerPosicao(VIDEO_MODULO, video.impressoes, id);
        return 0;
    }
    // dados is set only after construction, because construction zeroes the whole record.
    impressao->dados = dados;
    return id;
}

unsigned video_copiarImpressao(unsigned origem) {
    _video_impressao* fonte = VIDEO_pegarImpressao(origem);
    if (!fonte) return 0;
    const _video_tipo* tipo = VIDEO_tipoDe(fonte);
    // Only a kind that has a copiar hook and a drawable that has data can be copied.
    if (!tipo || !tipo->copiar || !fonte->dados) return 0;
    auto* copia = (_video_impressao*)malloc(sizeof(_video_impressao));
    if (!copia) return 0;
    *copia = *fonte;
    // The copy keeps every field, including layer number, entity, place and colour, but owns
    // nothing of the source. Its data comes from copiar, it belongs to no link or system, and it
    // has no users and no applications. It is added to no layer's list.
    copia->dados = nullptr;
    copia->sistema = 0;
    copia->ligacao = 0;
    copia->usos = 0;
    copia->aplicadas = 0;
    unsigned id = engine_vetorPersistente_adicionarPonteiro(VIDEO_MODULO, video.impressoes, copia);
    if (!id) {
        free(copia);
        return 0;
    }
    // The id is set before copiar runs, because copiar receives the copy.
    copia->id = id;
    copia->dados = tipo->copiar(fonte, copia);
    if (!copia->dados) {
        engine_vetorPersistente_removerPosicao(VIDEO_MODULO, video.impressoes, id);
        return 0;
    }
    return id;
}

// Applications cancelled elsewhere (their configuration destroyed) leave stale ids behind,
// whose numbers may since name another drawable's applications: only those still applied to
// this drawable are its own.
static bool VIDEO_aplicadaEm(unsigned aplicada, const _video_impressao* impressao) {
    return engine_configAplicada_pegarPosicao(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, aplicada) ==
           impressao->id;
}

unsigned VIDEO_aplicarConfiguracao(_video_impressao* impressao, unsigned config) {
    unsigned aplicada = engine_config_aplicar(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, config,
                                              impressao->id, video.relogio);
    if (!aplicada) return 0;
    if (!impressao->aplicadas) impressao->aplicadas = engine_criarVetorInteiro(VIDEO_MODULO);
    unsigned lista = impressao->aplicadas;
    unsigned n = engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, lista);
    // Stale ids are dropped whenever the list doubles, so it stays in proportion to the
    // drawable's live applications.
    if (n >= 8 && (n & (n - 1)) == 0) {
        for (unsigned i = n; i >= 1; i--)
            if (!VIDEO_aplicadaEm((unsigned)engine_vetorInteiro_pegarNumero(VIDEO_MODULO, lista, i),
                                  impressao))
                engine_vetorInteiro_removerNumero(VIDEO_MODULO, lista, i);
    }
    engine_vetorInteiro_adicionarNumero(VIDEO_MODULO, lista, (longo)aplicada);
    return aplicada;
}

bool VIDEO_mudando(const _video_impressao* impressao) {
    unsigned lista = impressao->aplicadas;
    // A drawable whose list was never made has no applications, and the function returns false.
    for (unsigned i = lista ? engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, lista) : 0; i >= 1; i--)
        if (VIDEO_aplicadaEm((unsigned)engine_vetorInteiro_pegarNumero(VIDEO_MODULO, lista, i),
                             impressao))
            return true;
    return false;
}

// Nothing applied to a drawable may outlive it and reach the next one given its id.
static void VIDEO_cancelarAplicadas(_video_impressao* impressao) {
    unsigned lista = impressao->aplicadas;
    if (!lista) return;
    for (unsigned i = engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, lista); i >= 1; i--) {
        unsigned aplicada = (unsigned)engine_vetorInteiro_pegarNumero(VIDEO_MODULO, lista, i);
        if (VIDEO_aplicadaEm(aplicada, impressao))
            engine_config_cancelar(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, aplicada);
    }
    engine_destruirVetorInteiro(VIDEO_MODULO, lista);
    impressao->aplicadas = 0;
}

char* video_destruirImpressao(unsigned id) {
    _video_impressao* impressao = VIDEO_pegarImpressao(id);
    if (!impressao) return VIDEO_IMPRESSAO_INVALIDA;
    // A base still used by links or particles is refused and stays whole.
    if (impressao->usos > 0) return VIDEO_PROIBIDO_DESTRUIR;
    const _video_tipo* tipo = VIDEO_tipoDe(impressao);
    bool solta = false;
    // A piece leaves its link, or a particle its system; the owner returns the layer number the
    // drawable then takes.
    if (impressao->ligacao) {
        if (VIDEO_donos.soltarPeca)
            impressao->camada = VIDEO_donos.soltarPeca(impressao->ligacao, id);
        impressao->ligacao = 0;
        solta = true;
    } else if (impressao->sistema) {
        if (VIDEO_donos.soltarParticula)
            impressao->camada = VIDEO_donos.soltarParticula(impressao->sistema, id);
        impressao->sistema = 0;
        solta = true;
    }
    // Pieces and particles are in no layer's list.
    bool naCamada = !solta;
    if (tipo && tipo->adiar) {
        // A kind that outlives its destruction becomes free-standing in its owner's layer.
        if (solta) {
            VIDEO_porNaCamada(impressao);
            naCamada = true;
        }
        // When the kind keeps the drawable alive, the destruction counts as done and it stays
        // listed in its layer.
        if (tipo->adiar(impressao)) return nullptr;
    }
    // The order matters. Leave the layer first, then cancel applications so that none reaches the
    // next drawable given this id, then let the kind free what it holds, and only then free the
    // data and the slot.
    if (naCamada) VIDEO_retirarDaCamada(impressao);
    VIDEO_cancelarAplicadas(impressao);
    if (tipo && tipo->liberar && impressao->dados) tipo->liberar(impressao);
    free(impressao->dados);
    impressao->dados = nullptr;
    return engine_vetorPersistente_removerPosicao(VIDEO_MODULO, video.impressoes, id);
}

char* VIDEO_desenharImpressao(unsigned id, longo X, longo Y, longo R, unsigned comprimento,
                              longo corte, unsigned tempo) {
    _video_impressao* impressao = VIDEO_pegarImpressao(id);
    if (!impressao) return VIDEO_IMPRESSAO_INVALIDA;
    const _video_tipo* tipo = VIDEO_tipoDe(impressao);
    // A drawable without data, or of an unknown kind, draws nothing and reports no error.
    if (!tipo || !tipo->desenhar || !impressao->dados) return nullptr;
    return tipo->desenhar(impressao, X, Y, R, comprimento, corte, tempo);
}

char* VIDEO_desenharCamada(_video_camada* camada, unsigned tempo) {
    // The layer itself may be dropped while it is drawn; keep only its numbers.
    longo numero = camada->numero;
    unsigned ligacoes = camada->ligacoes, impressoes = camada->impressoes;
    VIDEO_logar("Imprimindo camada", numero);
    unsigned n = engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, ligacoes);
    // Links are drawn first, so within one layer they lie beneath its free-standing drawables; a
    // zero entry is skipped.
    for (unsigned i = 1; i <= n && VIDEO_donos.desenharLigacao; i++) {
        longo ligacao = engine_vetorInteiro_pegarNumero(VIDEO_MODULO, ligacoes, i);
        if (ligacao) VIDEO_donos.desenharLigacao((unsigned)ligacao, tempo);
    }
    n = engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, impressoes);
    for (unsigned i = 1; i <= n; i++) {
        unsigned id = (unsigned)engine_vetorInteiro_pegarNumero(VIDEO_MODULO, impressoes, i);
        _video_impressao* impressao = VIDEO_pegarImpressao(id);
        if (!impressao) continue;
        if (VIDEO_encoberta(id)) continue;
        const _video_tipo* tipo = VIDEO_tipoDe(impressao);
        if (tipo && tipo->esgotado && tipo->esgotado(impressao)) {
            // Its slot goes with it: the next drawable moves into this position.
            if (!video_destruirImpressao(id) && !VIDEO_pegarImpressao(id)) {
                // Destroying the layer's last drawable drops the layer along with its lists, so
                // the walk stops.
                if (!VIDEO_camadaExistente(numero)) break;
                // The same position now holds the next id, so it is read again.
                i--, n--;
            }
            continue;
        }
        longo X = 0, Y = 0, R = 0;
        // A drawable without an entity is anchored at (0, 0) with no angle.
        if (impressao->entidade) VIDEO_ancora(impressao->entidade, &X, &Y, &R);
        VIDEO_desenharImpressao(id, X, Y, R, 0, 0, tempo);
    }
    VIDEO_logar("Camada impressa", numero);
    return nullptr;
}

// --- Colour text form ---

int VIDEO_valorHex(char c) {
    // Only digits and uppercase A to F are read; lowercase and any other character count as 0, so
    // "ff" reads as 0.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

char VIDEO_charHex(int valor) {
    // Only the low four bits are kept: 0xAB gives 'B', and the same value shifted by 4 gives 'A'.
    valor &= 15;
    return (char)(valor < 10 ? '0' + valor : 'A' + valor - 10);
}

char* VIDEO_codigoHex(int valor) {
    // Returns a byte as two uppercase digits in a new 3-byte buffer: 200 gives "C8".
    char* texto = (char*)malloc(3);
    if (!texto) return nullptr;
    texto[0] = VIDEO_charHex(valor >> 4);
    texto[1] = VIDEO_charHex(valor);
    texto[2] = 0;
    return texto;
}

char* VIDEO_codigoCor(int vermelho, int verde, int azul) {
    // For example, 255, 128 and 0 give "FF8000"; the three parts and the intermediate text are
    // freed here.
    char* r = VIDEO_codigoHex(vermelho);
    char* g = VIDEO_codigoHex(verde);
    char* b = VIDEO_codigoHex(azul);
    char* rg = dados_texto_concatenar(r, g);
    char* rgb = dados_texto_concatenar(rg, b);
    free(r);
    free(g);
    free(b);
    free(rg);
    return rgb;
}

// The six digits as bytes 0xRRGGBB; missing digits of a short text count as 0.
static longo VIDEO_corEmpacotada(const char* texto) {
    // "FF8000" packs to 0xFF8000, and "AB" packs to 0xAB0000.
    size_t n = strlen(texto);
    int digitos[6];
    for (size_t k = 0; k < 6; k++) digitos[k] = k < n ? VIDEO_valorHex(texto[k]) : 0;
    return (longo)((digitos[0] << 20) | (digitos[1] << 16) | (digitos[2] << 12) |
                   (digitos[3] << 8) | (digitos[4] << 4) | digitos[5]);
}

static char* VIDEO_impressao_mudarCorEmpacotada(unsigned id, longo cor) {
    _video_impressao* impressao = VIDEO_pegarImpressao(id);
    if (!impressao) return VIDEO_IMPRESSAO_INVALIDA;
    // Each byte is scaled to thousandths with truncation. 0xFF maps to 1000 and back exactly, but
    // 0x80 (128) becomes 501, which VIDEO_byte turns back into 127, so 0x80 reads back as 0x7F.
    impressao->vermelho = ((cor >> 16) & 255) * 1000 / 255;
    impressao->verde = ((cor >> 8) & 255) * 1000 / 255;
    impressao->azul = (cor & 255) * 1000 / 255;
    return nullptr;
}

static longo VIDEO_impressao_pegarCorEmpacotada(unsigned id) {
    _video_impressao* impressao = VIDEO_pegarImpressao(id);
    if (!impressao) return 0;
    return (longo)(((unsigned)VIDEO_byte(impressao->vermelho) << 16) |
                   ((unsigned)VIDEO_byte(impressao->verde) << 8) | VIDEO_byte(impressao->azul));
}

char* VIDEO_impressao_mudarCor(unsigned id, const char* texto) {
    // The drawable is checked before the text, and a text needs at least two characters.
    if (!VIDEO_pegarImpressao(id)) return VIDEO_IMPRESSAO_INVALIDA;
    if (!texto || strlen(texto) < 2) return VIDEO_COR_CURTA;
    return VIDEO_impressao_mudarCorEmpacotada(id, VIDEO_corEmpacotada(texto));
}

char* VIDEO_impressao_pegarCor(unsigned id) {
    _video_impressao* impressao = VIDEO_pegarImpressao(id);
    if (!impressao) return nullptr;
    // Returns nullptr for an unknown drawable; otherwise a new six-digit text built from the
    // channels.
    return VIDEO_codigoCor(VIDEO_byte(impressao->vermelho), VIDEO_byte(impressao->verde),
                           VIDEO_byte(impressao->azul));
}

// --- Properties of model 1 shared by every kind ---

static longo VIDEO_pegar(unsigned) {
    // Reading DESTRUIR always gives 0.
    return 0;
}

// One getter per longo field; an unknown drawable reads as 0.
template <longo _video_impressao::*campo> static longo VIDEO_pegarCampo(unsigned id) {
    _video_impressao* impressao = VIDEO_pegarImpressao(id);
    return impressao ? impressao->*campo : 0;
}

template <longo _video_impressao::*campo> static char* VIDEO_mudarCampo(unsigned id, longo valor) {
    _video_impressao* impressao = VIDEO_pegarImpressao(id);
    if (!impressao) return VIDEO_IMPRESSAO_INVALIDA;
    // The value is stored as given, with no range check.
    impressao->*campo = valor;
    return nullptr;
}

static longo VIDEO_impressao_pegarEntidade(unsigned id) {
    _video_impressao* impressao = VIDEO_pegarImpressao(id);
    return impressao ? (longo)impressao->entidade : 0;
}

static char* VIDEO_impressao_mudarEntidade(unsigned id, longo entidade) {
    _video_impressao* impressao = VIDEO_pegarImpressao(id);
    if (!impressao) return VIDEO_IMPRESSAO_INVALIDA;
    impressao->entidade = (unsigned)entidade;
    const _video_tipo* tipo = VIDEO_tipoDe(impressao);
    // The kind is told of the new entity; in VIDEO_tipos only particles have that hook.
    if (tipo && tipo->entidadeMudou) tipo->entidadeMudou(impressao);
    return nullptr;
}

char* VIDEO_impressao_mudarCamada(unsigned id, longo numero) {
    _video_impressao* impressao = VIDEO_pegarImpressao(id);
    if (!impressao) return VIDEO_IMPRESSAO_INVALIDA;
    // The number is checked before anything moves, so a refused number leaves the drawable where
    // it was.
    if (numero < 0 || numero > VIDEO_CAMADA_MAXIMA) return VIDEO_CAMADA_INVALIDA;
    _video_camada* atual = VIDEO_camadaExistente(impressao->camada);
    if (!atual || !VIDEO_retirarUltimo(atual->impressoes, (longo)id)) {
        // Not in a layer list (a copy, a piece or a base): only the number changes.
        impressao->camada = numero;
        return nullptr;
    }
    // Giving a drawable its own layer again removes it and appends it, so it then draws last,
    // above the rest of that layer.
    VIDEO_largarSeVazia(atual);
    impressao->camada = numero;
    _video_camada* nova = VIDEO_pegarCamada(numero);
    // If the new layer cannot be made, the drawable keeps the new number but sits in no layer's
    // list.
    if (!nova) return VIDEO_CAMADA_INVALIDA;
    engine_vetorInteiro_adicionarNumero(VIDEO_MODULO, nova->impressoes, (longo)id);
    return nullptr;
}

static char* VIDEO_impressao_destruirImpressao(unsigned id, longo) {
    return video_destruirImpressao(id);
}

// The entries follow the order of VIDEO_LINHAS_IMPRESSAO, as the static_assert below checks at
// compile time.
static constexpr engine_acesso VIDEO_ACESSOS_IMPRESSAO[] = {
    {VIDEO_IMPRESSAO_ENTIDADE, VIDEO_impressao_pegarEntidade, VIDEO_impressao_mudarEntidade, 'S'},
    {VIDEO_IMPRESSAO_CAMADA, VIDEO_pegarCampo<&_video_impressao::camada>,
     VIDEO_impressao_mudarCamada, 'S'},
    {VIDEO_IMPRESSAO_X, VIDEO_pegarCampo<&_video_impressao::x>,
     VIDEO_mudarCampo<&_video_impressao::x>, 'S'},
    {VIDEO_IMPRESSAO_Y, VIDEO_pegarCampo<&_video_impressao::y>,
     VIDEO_mudarCampo<&_video_impressao::y>, 'S'},
    {VIDEO_IMPRESSAO_LARGURA, VIDEO_pegarCampo<&_video_impressao::largura>,
     VIDEO_mudarCampo<&_video_impressao::largura>, 'S'},
    {VIDEO_IMPRESSAO_ALTURA, VIDEO_pegarCampo<&_video_impressao::altura>,
     VIDEO_mudarCampo<&_video_impressao::altura>, 'S'},
    {VIDEO_IMPRESSAO_ROTACAO, VIDEO_pegarCampo<&_video_impressao::rotacao>,
     VIDEO_mudarCampo<&_video_impressao::rotacao>, 'S'},
    // A text pointer does not fit a 32-bit value: the registry carries the colour as 0xRRGGBB.
    {VIDEO_IMPRESSAO_COR, VIDEO_impressao_pegarCorEmpacotada, VIDEO_impressao_mudarCorEmpacotada,
     'S'},
    {VIDEO_IMPRESSAO_VERMELHO, VIDEO_pegarCampo<&_video_impressao::vermelho>,
     VIDEO_mudarCampo<&_video_impressao::vermelho>, 'S'},
    {VIDEO_IMPRESSAO_VERDE, VIDEO_pegarCampo<&_video_impressao::verde>,
     VIDEO_mudarCampo<&_video_impressao::verde>, 'S'},
    {VIDEO_IMPRESSAO_AZUL, VIDEO_pegarCampo<&_video_impressao::azul>,
     VIDEO_mudarCampo<&_video_impressao::azul>, 'S'},
    {VIDEO_IMPRESSAO_TRANSPARENCIA, VIDEO_pegarCampo<&_video_impressao::transparencia>,
     VIDEO_mudarCampo<&_video_impressao::transparencia>, 'S'},
    {VIDEO_IMPRESSAO_DESTRUIR, VIDEO_pegar, VIDEO_impressao_destruirImpressao, 'S'},
};

static_assert(engine_tabela_confere(VIDEO_LINHAS_IMPRESSAO, "VIDEO_IMPRESSAO_",
                                    VIDEO_ACESSOS_IMPRESSAO),
              "each row common to the drawables has its functions, in the table's order");

static void VIDEO_registrarImpressao() {
    // Links every common drawable row to its getter and setter under model 1.
    engine_registrarTabela(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_LINHAS_IMPRESSAO,
                           "VIDEO_IMPRESSAO_", VIDEO_ACESSOS_IMPRESSAO);
}

// --- Configurations of drawables ---

static char* VIDEO_continua(unsigned config, unsigned propriedade, longo valor) {
    // Configuration setters go through this or VIDEO_discreta, depending on the property. Layer,
    // position, rotation, colour channels, transparency, text size and frames use this one;
    // textures, fonts, flags, particle settings, entity, packed colour and destroy use the other.
    return engine_config_mudarPropriedadeContinua(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, config,
                                                  propriedade, valor);
}

static char* VIDEO_discreta(unsigned config, unsigned propriedade, longo valor) {
    return engine_config_mudarPropriedadeDiscreta(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, config,
                                                  propriedade, valor);
}

unsigned video_configurarImpressao() {
    return engine_criarConfig(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO);
}

unsigned video_configuracao_impressao_criarPonto(unsigned config, unsigned destino, longo modo) {
    return engine_config_criarPonto(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, config, destino, modo);
}

char* video_configuracao_impressao_passarTempo(unsigned config, longo tempo) {
    return engine_config_passarTempo(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, config, tempo);
}

unsigned video_aplicarConfiguracaoImpressao(unsigned config, unsigned impressao) {
    // An unknown drawable gives 0; otherwise the application is also kept in the drawable's own
    // list.
    _video_impressao* i = VIDEO_pegarImpressao(impressao);
    return i ? VIDEO_aplicarConfiguracao(i, config) : 0;
}

char* video_cancelarConfiguracaoImpressao(unsigned aplicada) {
    // The drawable is read before cancelling, because afterwards the applied id no longer names
    // it. A failed cancel leaves the drawable's list untouched.
    unsigned impressao =
        engine_configAplicada_pegarPosicao(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, aplicada);
    if (char* erro = engine_config_cancelar(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, aplicada))
        return erro;
    if (_video_impressao* i = VIDEO_pegarImpressao(impressao))
        if (i->aplicadas) VIDEO_retirarUltimo(i->aplicadas, (longo)aplicada);
    return nullptr;
}

char* video_configuracao_animacao_mudarTextura(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_ANIMACAO_TEXTURA, v);
}
char* video_configuracao_animacao_mudarQuadroX(unsigned c, longo v) {
    return VIDEO_continua(c, VIDEO_ANIMACAO_QUADRO_X, v);
}
char* video_configuracao_animacao_mudarQuadroY(unsigned c, longo v) {
    return VIDEO_continua(c, VIDEO_ANIMACAO_QUADRO_Y, v);
}
char* video_configuracao_escritura_mudarFonte(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_ESCRITURA_FONTE, v);
}
char* video_configuracao_escritura_mudarTamanho(unsigned c, longo v) {
    return VIDEO_continua(c, VIDEO_ESCRITURA_TAMANHO, v);
}
char* video_configuracao_escritura_mudarNegrito(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_ESCRITURA_NEGRITO, v);
}
char* video_configuracao_escritura_mudarItalico(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_ESCRITURA_ITALICO, v);
}
char* video_configuracao_escritura_mudarSublinhado(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_ESCRITURA_SUBLINHADO, v);
}
char* video_configuracao_particulas_mudarImpressao(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_PARTICULAS_BASE, v);
}
char* video_configuracao_particulas_adicionarConfiguracao(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_PARTICULAS_CONFIGURACAO, v);
}
char* video_configuracao_particulas_removerConfiguracao(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_PARTICULAS_REMOVER_CONFIGURACAO, v);
}
char* video_configuracao_particulas_limparConfiguracoes(unsigned c) {
    return VIDEO_discreta(c, VIDEO_PARTICULAS_LIMPAR_CONFIGURACOES, 0);
}
char* video_configuracao_particulas_mudarTipo(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_PARTICULAS_AREA, v);
}
char* video_configuracao_particulas_mudarCentralidade(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_PARTICULAS_CENTRALIDADE, v);
}
char* video_configuracao_particulas_mudarVelocidadeX(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_PARTICULAS_VELOCIDADE_X, v);
}
char* video_configuracao_particulas_mudarVelocidadeY(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_PARTICULAS_VELOCIDADE_Y, v);
}
char* video_configuracao_particulas_mudarMargemVelocidadeX(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_PARTICULAS_MARGEM_X, v);
}
char* video_configuracao_particulas_mudarMargemVelocidadeY(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_PARTICULAS_MARGEM_Y, v);
}
char* video_configuracao_particulas_mudarEstagnacao(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_PARTICULAS_ESTAGNACAO, v);
}
char* video_configuracao_particulas_mudarAceleracaoX(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_PARTICULAS_ACELERACAO_X, v);
}
char* video_configuracao_particulas_mudarAceleracaoY(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_PARTICULAS_ACELERACAO_Y, v);
}
char* video_configuracao_particulas_mudarFrequencia(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_PARTICULAS_FREQUENCIA, v);
}
char* video_configuracao_particulas_mudarConstancia(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_PARTICULAS_CONSTANCIA, v);
}
char* video_configuracao_impressao_mudarEntidade(unsigned c, longo v) {
    return VIDEO_discreta(c, VIDEO_IMPRESSAO_ENTIDADE, v);
}
char* video_configuracao_impressao_mudarCamada(unsigned c, longo v) {
    return VIDEO_continua(c, VIDEO_IMPRESSAO_CAMADA, v);
}
char* video_configuracao_impressao_mudarX(unsigned c, longo v) {
    return VIDEO_continua(c, VIDEO_IMPRESSAO_X, v);
}
char* video_configuracao_impressao_mudarY(unsigned c, longo v) {
    return VIDEO_continua(c, VIDEO_IMPRESSAO_Y, v);
}
char* video_configuracao_impressao_mudarRotacao(unsigned c, longo v) {
    return VIDEO_continua(c, VIDEO_IMPRESSAO_ROTACAO, v);
}

char* video_configuracao_impressao_mudarCor(unsigned c, const char* cor) {
    // The text is packed into 0xRRGGBB before it is stored, the form the COR row carries in the
    // registry.
    if (!cor || strlen(cor) < 2) return VIDEO_COR_CURTA;
    return VIDEO_discreta(c, VIDEO_IMPRESSAO_COR, VIDEO_corEmpacotada(cor));
}

char* video_configuracao_impressao_mudarVermelho(unsigned c, longo v) {
    return VIDEO_continua(c, VIDEO_IMPRESSAO_VERMELHO, v);
}
char* video_configuracao_impressao_mudarVerde(unsigned c, longo v) {
    return VIDEO_continua(c, VIDEO_IMPRESSAO_VERDE, v);
}
char* video_configuracao_impressao_mudarAzul(unsigned c, longo v) {
    return VIDEO_continua(c, VIDEO_IMPRESSAO_AZUL, v);
}
char* video_configuracao_impressao_mudarTransparencia(unsigned c, longo v) {
    return VIDEO_continua(c, VIDEO_IMPRESSAO_TRANSPARENCIA, v);
}
char* video_configuracao_impressao_destruirImpressao(unsigned c) {
    // Destruction is a discrete step whose value is always 0.
    return VIDEO_discreta(c, VIDEO_IMPRESSAO_DESTRUIR, 0);
}
