// Video module internals shared by its source files (core, animations, cameras) and tests.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <SFML/Graphics.hpp>

#include "video/video.h"

// The rows of the video tables, registered from them by the files of each group.
inline constexpr engine_linha VIDEO_LINHAS_IMPRESSAO[] = {VIDEO_TABELA_IMPRESSAO(VIDEO_LINHA)};
inline constexpr engine_linha VIDEO_LINHAS_REFERENCIA[] = {VIDEO_TABELA_REFERENCIA(VIDEO_LINHA)};
inline constexpr engine_linha VIDEO_LINHAS_CAMERA[] = {VIDEO_TABELA_CAMERA(VIDEO_LINHA)};

// --- Records kept in engine vectors of module 3 (malloc'd; C++ objects deleted by the module) ---

struct VIDEO_decodificacao;

struct _video_textura {
    sf::Image* imagem;    // decoded, until it is uploaded; then null
    sf::Texture* grafica; // uploaded at its first draw, shared by all its animations
    VIDEO_decodificacao* decodificacao; // while the pixels are on their way
    char* caminho;        // own copy of the path the texture was opened with
    unsigned largura, altura; // of the image, in pixels
    char opaca; // 'S' when no pixel lets anything through, 'N' when some do, 0 before it is known
    unsigned char* celulas; // malloc'd, VIDEO_CELULA squares row by row, once known (opaca != 0)
    char quebrada; // 'S' once it did not decode (said once, not tried again)
    ulongo usada;  // video clock when last drawn or wanted
    unsigned quadrosX, quadrosY;
    longo aberturas; // opens beyond the first
};

struct _video_fonte {
    sf::Font* fonte;
    char* caminho;
    longo aberturas;
    sf::InputStream* recurso; // the font reads glyphs from it for as long as it lives
};

struct _video_impressao {
    unsigned entidade;
    longo camada;
    longo x, y;
    longo largura, altura; // negative mirrors
    longo rotacao;
    longo vermelho, verde, azul;
    longo transparencia;
    longo tipo;
    void* dados;
    unsigned sistema;
    unsigned ligacao;
    unsigned id;
    longo usos;
    unsigned aplicadas; // integer vector of the configurations applied to it; 0 before the first
    unsigned indice;    // a live particle's slot in its system's list
};

struct _video_camada {
    longo numero;
    unsigned impressoes; // integer vector of drawable ids, in drawing order
    unsigned ligacoes;   // integer vector of link ids, in drawing order
};

struct _video_animacao {
    unsigned textura;
    longo quadroX, quadroY;
    sf::Texture* texturaGrafica; // the texture's upload, not owned
    char atualizada;             // 'S' while texturaGrafica is the upload of textura
};

struct _video_escritura {
    sf::Text* texto;
    unsigned fonte;
    unsigned tamanho;
    char negrito, italico, sublinhado;
    char* conteudo; // owned, from the C allocator
};

struct _video_particula {
    unsigned impressao; // 0 once destroyed
    float rotacao;      // degrees
    float x, y;         // pixels
    longo vx, vy;       // hundredths of a pixel per second
};

struct _video_particulas {
    unsigned impressao;     // base drawable
    unsigned configuracoes; // integer vector of configurations applied to each new particle
    longo tipo;             // 0 ellipse, otherwise rectangle
    longo centralidade;
    longo anteriorX, anteriorY, anteriorR;
    longo velocidadeX, velocidadeY;
    longo margemVelocidadeX, margemVelocidadeY;
    longo estagnacao;
    longo aceleracaoX, aceleracaoY;
    longo frequencia; // thousandths of a particle per second
    longo constancia;
    longo acumulador; // 31 fractional bits
    // Particles in emission order. A destroyed particle only empties its slot (impressao 0),
    // found through its drawable's indice; the next walk closes the gaps.
    _video_particula* particulas;
    unsigned slots, capacidade, vivas; // slots in use, allocated, not empty
    longo ultimo;
    char morrendo;
};

struct _video_ligacao {
    unsigned entidadeA, entidadeB;
    longo forma;
    unsigned valor;
    unsigned impressao;
    unsigned pecas; // integer vector of piece drawables, from A
    unsigned camada;
    unsigned id;
};

struct _video_camera {
    longo zoom;
    longo x, y;
    longo largura, altura;
    char marca;
    longo larguraVista, alturaVista;
    longo deslocamentoX, deslocamentoY;
    longo esquerda, direita, topo, base;
    float vpEsquerda, vpDireita, vpTopo, vpBase;
    unsigned referencias;
};

struct _video_referencia {
    longo margemEsq, margemDir, margemCim, margemBai;
    unsigned entidade;
};

struct _video_vista {
    sf::View* vista;
    float esquerda, direita, topo, base;
};

enum { VIDEO_ANIMACAO = 0, VIDEO_ESCRITURA = 1, VIDEO_PARTICULAS = 2, VIDEO_TIPOS = 3 };

// What varies by kind of drawable. An entry left null means the kind has no such behaviour.
struct _video_tipo {
    // Draws with the anchor (X, Y, R); comprimento overrides the half height, corte cuts.
    char* (*desenhar)(_video_impressao* impressao, longo X, longo Y, longo R, unsigned comprimento,
                      longo corte, unsigned tempo);
    // New kind data for copia, a copy of origem; null when it cannot be made.
    void* (*copiar)(const _video_impressao* origem, _video_impressao* copia);
    // Releases what the kind data holds (the record itself is freed by the caller).
    void (*liberar)(_video_impressao* impressao);
    // True when destruction must wait (a particle system with live particles starts dying).
    bool (*adiar)(_video_impressao* impressao);
    // True when a deferred destruction may now happen.
    bool (*esgotado)(_video_impressao* impressao);
    // Called after the drawable's entity changed.
    void (*entidadeMudou)(_video_impressao* impressao);
};

// Owners that hold drawables outside the layers: links and particle systems.
struct _video_donos {
    char* (*desenharLigacao)(unsigned ligacao, unsigned tempo);
    // Take the drawable out of its owner's list; the owner's layer.
    longo (*soltarPeca)(unsigned ligacao, unsigned impressao);
    longo (*soltarParticula)(unsigned sistema, unsigned impressao);
};

// Animations of one texture gathered into one draw, as particles are: their triangles already
// placed, in drawing order.
struct VIDEO_lote {
    std::vector<sf::Vertex> vertices; // never shrinks: the first usados are the batch's
    size_t usados = 0;
    float x0, y0, x1, y1; // around every vertex
    unsigned texturaId = 0;
    _video_textura* textura = nullptr;
    bool livre = false;     // drawn with the screen view (entidade 0 or 1)
    unsigned entidade = 0;  // of the last one added
    // Set by whoever fills it, for the frame: engine_propriedade_pegarUltimaPosicao of the
    // frame properties, and the number of active views.
    unsigned comQuadro = 0;
    unsigned vistas = 0;
};

typedef sf::InputStream* (*VIDEO_carregador)(const char* nome);

// What the X server tells a window about to open: the desktop's size, the part of it windows
// may take (the window manager's work area, or the whole desktop), whether a window manager
// said so, and the display's refresh rate (0 when unknown).
struct VIDEO_desktop {
    sf::IntRect area;
    sf::Vector2u tamanho;
    bool gerenciado;
    longo frequencia;
};


struct VIDEO_estado {
    char log;
    char telaCheia;
    std::string titulo; // the window's, kept across re-creations
    sf::Image icone;    // the same; empty for none
    char vsync;
    char cursor;
    longo larguraInterna, alturaInterna;
    // The size the window has when not full screen: the player's, or 0 for one that fits the
    // desktop. Where it was when it went full screen, so it comes back there.
    longo largura, altura;
    VIDEO_desktop desktop; // as it was at the start or when the window last opened
    bool temLugar;
    sf::Vector2i lugar;
    sf::RenderWindow* janela;
    bool janelaCheia; // the window as it was made: full screen or not
    // The frame cap: 'S' when frames are held to the display's rate whenever vertical sync
    // does not hold them; the display's rate; whether the sync was seen not to work, and what
    // that was seen from; when the next frame is due.
    char limitar;
    longo frequencia;
    bool semSincronia;
    unsigned medidos, rapidos;
    std::chrono::steady_clock::time_point anterior, proximo;
    ulongo relogio;
    // Vector ids of the eight tables.
    unsigned referencias, cameras, vistas, texturas, fontes, camadas, impressoes, ligacoes;
    // Layer numbers in use, ascending, so the draw does not walk every empty slot.
    std::vector<longo> camadasUsadas;
    // Working lists of the camera layout, kept to avoid allocating every frame.
    std::vector<_video_camera*> listaA, listaB;
    // Where images and fonts come from; the archive unless a test serves its own.
    VIDEO_carregador carregar;
    // A picture or a font was asked for from a member that is not there, and that was said:
    // the id 0 the call gave is not said again where it is used.
    bool imagemAusente, fonteAusente;
    // Changes of the platform's files taken so far (plataforma_mudancas).
    unsigned mudancas;
    // Particles' animations on their way to the window (VIDEO_desenharParticulas).
    VIDEO_lote lote;
    // By drawable id, for the frame being drawn: 1 when an opaque picture drawn later hides it.
    std::vector<char> encobertas;
    // By drawable id, for the frame being drawn: where in recortes the window rectangles it is
    // drawn in begin and how many there are; 0 of them draws it whole.
    std::vector<std::pair<unsigned, unsigned>> partes;
    std::vector<sf::IntRect> recortes;
};

extern VIDEO_estado video;
extern const _video_tipo VIDEO_tipos[VIDEO_TIPOS];
extern const _video_donos VIDEO_donos;

const double VIDEO_PI = 3.14159265358979323846;

// Highest layer number accepted; the layer table holds one slot per number up to it.
const longo VIDEO_CAMADA_MAXIMA = 65535;

// The frame cap's rate when the display's cannot be read, and how many frames are watched at a
// time to tell whether vertical sync holds them.
const longo VIDEO_FREQUENCIA_PADRAO = 60;
const unsigned VIDEO_AMOSTRA_SINCRONIA = 30;

// --- Messages ---
extern char VIDEO_IMPRESSAO_INVALIDA[];
extern char VIDEO_TEXTURA_INVALIDA[];
extern char VIDEO_CAMADA_INVALIDA[];
extern const char VIDEO_IMAGEM_INVALIDA[];

void VIDEO_logar(const char* mensagem, int valor);
// A mistake in a game's call: a warning (engine_avisar) with the module's tag.
template <class... A> void VIDEO_avisar(const char* aviso, A... argumentos) {
    engine_avisar(video.log, "VIDEO - %s", aviso, argumentos...);
}
// The physics figures over the scene, when ZEMBRASCA_FIGURAS asks for them.
void VIDEO_desenharContornos();

// --- Lookups (null when absent) ---
_video_impressao* VIDEO_pegarImpressao(unsigned id);
_video_textura* VIDEO_pegarTextura(unsigned id);
_video_fonte* VIDEO_pegarFonte(unsigned id);
_video_camera* VIDEO_pegarCamera(unsigned id);
_video_referencia* VIDEO_pegarReferencia(unsigned id);
// The layer numbered n, created when missing; null when n is out of range or it cannot be stored.
_video_camada* VIDEO_pegarCamada(longo n);
// The layer numbered n without creating it.
_video_camada* VIDEO_camadaExistente(longo n);
// Drops a layer that has neither drawables nor links left.
void VIDEO_largarSeVazia(_video_camada* camada);
// Removes the last occurrence of valor from an integer vector.
bool VIDEO_retirarUltimo(unsigned lista, longo valor);
// Takes a drawable out of its layer's list, dropping the layer if that empties it.
void VIDEO_retirarDaCamada(_video_impressao* impressao);
// Appends a drawable to the list of the layer its camada names.
void VIDEO_porNaCamada(_video_impressao* impressao);
// A link or particle system starts using a drawable as its base: it leaves its layer.
void VIDEO_usarBase(_video_impressao* base);

// --- Drawables ---
char* VIDEO_construirImpressao(_video_impressao* impressao, longo tipo, unsigned id);
// Stores a new drawable of a kind with its data; its id, 0 on failure (dados is then left alone).
unsigned VIDEO_criarImpressao(longo tipo, void* dados);
char* VIDEO_desenharImpressao(unsigned impressao, longo X, longo Y, longo R, unsigned comprimento,
                              longo corte, unsigned tempo);
char* VIDEO_desenharCamada(_video_camada* camada, unsigned tempo);
// Applies a configuration to a drawable at the video clock and records it there, so that it
// is cancelled when the drawable is destroyed. The application, 0 on failure.
unsigned VIDEO_aplicarConfiguracao(_video_impressao* impressao, unsigned config);
// Whether a configuration is still applied to the drawable.
bool VIDEO_mudando(const _video_impressao* impressao);
// Physics X, Y and rotation of an entity, read through the registry.
void VIDEO_ancora(unsigned entidade, longo* X, longo* Y, longo* R);
// Fill colour of a drawable.
sf::Color VIDEO_cor(const _video_impressao* impressao);
// Calls ver with each view a drawable of the entity shows in, until it answers true: the
// current (screen) view for free drawables and while no camera follows anything, else every
// camera's.
template <class F> bool VIDEO_algumaVista(unsigned entidade, F ver) {
    unsigned vistas = engine_vetorPonteiro_pegarTamanho(VIDEO_MODULO, video.vistas);
    if (entidade <= 1 || vistas == 0) return ver(video.janela->getView());
    for (unsigned i = 1; i <= vistas; i++) {
        auto* vista =
            (_video_vista*)engine_vetorPonteiro_pegarPonteiro(VIDEO_MODULO, video.vistas, i);
        if (vista && ver(*vista->vista)) return true;
    }
    return false;
}
// Draws with the screen view, or through every active view for drawables bound to entities.
void VIDEO_desenharNasVistas(const _video_impressao* impressao, const sf::Drawable& desenho,
                             const sf::RenderStates& estados);
// The same for something drawn as a drawable of that entity would be, whatever its colour.
void VIDEO_desenharNasVistasDe(unsigned entidade, const sf::Drawable& desenho,
                               const sf::RenderStates& estados);
// Whether any of the views a drawable of the entity is drawn through (or the screen) sees some
// of limites, given in drawing space.
bool VIDEO_visivelNasVistas(unsigned entidade, const sf::FloatRect& limites);
sf::View VIDEO_vistaTela();
// The internal screen's part of the window, in fractions of it (letterbox or pillarbox).
sf::FloatRect VIDEO_quadroNaJanela();

// Colour in its text form, and packed as 0xRRGGBB (the registry value of property 33).
char* VIDEO_impressao_mudarCor(unsigned impressao, const char* texto);
char* VIDEO_impressao_pegarCor(unsigned impressao);
int VIDEO_valorHex(char c);
char VIDEO_charHex(int valor);
char* VIDEO_codigoHex(int valor);
char* VIDEO_codigoCor(int vermelho, int verde, int azul);

char* VIDEO_impressao_mudarCamada(unsigned impressao, longo camada);

// --- Pictures (video_imagens.cpp) ---

// A stream over an archive member (or what a test serves), the caller deletes it.
sf::InputStream* VIDEO_abrirRecurso(const char* nome);
// Warns, naming the call, when recurso (opened for it) found no member; whether it did.
bool VIDEO_avisarAusente(const char* chamada, sf::InputStream* recurso);

// The size a PNG's header gives, the stream back at its start; false for anything else.
bool VIDEO_lerCabecalho(sf::InputStream* recurso, unsigned* largura, unsigned* altura);
// What a picture lets through, square by square of VIDEO_CELULA pixels (the last ones of a row
// or column may be narrower), row by row.
const unsigned VIDEO_CELULA = 16;
enum : unsigned char { VIDEO_TRANSPARENTE = 0, VIDEO_MISTA = 1, VIDEO_OPACA = 2 };
// Fills *celulas with a new malloc'd array of the picture's squares (null when it cannot be
// had); 'S' when every pixel is opaque, else 'N'.
char VIDEO_medirOpacidade(const sf::Image* imagem, unsigned char** celulas);
// Decodes a whole picture; null when it is none.
sf::Image* VIDEO_decodificarAgora(sf::InputStream* recurso);
// Leaves the picture to the decoding thread, which takes over the stream.
void VIDEO_decodificarDepois(_video_textura* textura, sf::InputStream* recurso);
// The picture will be wanted soon: it goes to the decoding thread unless it is on its way.
void VIDEO_pedirImagem(_video_textura* textura);
// A texture neither drawn nor wanted for this many ms of the video clock gives its memory back
// (upload and pixels); it is decoded again when wanted.
const ulongo VIDEO_TEMPO_PARADA = 1000;
void VIDEO_largarImagensParadas();
// Drops the texture's upload, pixels and decoding.
void VIDEO_esquecerImagem(unsigned id, _video_textura* textura);
// Pictures whose files changed since the last call (members read from a folder) are decoded
// again now; each one that does not decode keeps the picture it had, with a warning.
void VIDEO_recarregarImagens();
// The first frame is on the screen: the thread may start.
void VIDEO_liberarDecodificador();
// The texture's pixels, decoded by now, waiting for (or decoding) this picture alone; false
// when they are uploaded already or do not decode (logged once).
bool VIDEO_imagemPronta(_video_textura* textura);
// The texture is going: its picture is dropped wherever it is.
void VIDEO_esquecerDecodificacao(_video_textura* textura);
// Stops the thread (a picture cut short goes back to the queue) until the next first frame.
void VIDEO_pararDecodificador();
// The same, and drops every picture still queued.
void VIDEO_esvaziarDecodificador();
// Pictures queued or being decoded.
unsigned VIDEO_decodificacoesPendentes();
// The texture's upload, made on first use (which frees the decoded pixels); null when the
// picture does not decode.
sf::Texture* VIDEO_carregarGrafica(_video_textura* textura);

// --- What later opaque pictures hide (video_cobertura.cpp) ---

// Marks, for the frame about to be drawn, the animations in layers that an opaque one drawn
// after them covers wherever they would show; decodes the pictures of the others it needs to
// tell (those the frame draws anyway).
void VIDEO_cobrir();
inline bool VIDEO_encoberta(unsigned id) {
    return id < video.encobertas.size() && video.encobertas[id];
}
// Clears what of the window no opaque picture of the frame covers whole (VIDEO_cobrir tells).
void VIDEO_limpar(sf::Color cor);
// The frame has been drawn: what VIDEO_cobrir found holds no longer.
void VIDEO_descobrir();
// The window rectangles the drawable is drawn in this frame; null (and *quantidade 0) when it
// is drawn whole.
const sf::IntRect* VIDEO_recortesDe(unsigned id, unsigned* quantidade);

// --- Placement ---
struct VIDEO_poligono {
    sf::Vector2f cantos[5]; // local corners in pixels, about the drawable's own rotation centre
    int quantidade;
    float m, o; // half width and half height, pixels
    bool espelhoH, espelhoV;
    float esquerda, topo; // the uncut quad's top-left corner, local pixels
};
// The drawable's quad; comprimento != 0 overrides the half height.
void VIDEO_montarPoligono(const _video_impressao* impressao, unsigned comprimento,
                          VIDEO_poligono* p);
// Where the local corners go for the anchor (X, Y, R): turned by the angle, then moved by (x, y).
struct VIDEO_colocacao {
    float cosseno, seno, x, y;
    // A corner placed with the arithmetic of the library's sf::Transform::transformPoint.
    sf::Vector2f colocar(sf::Vector2f p) const {
        return sf::Vector2f(cosseno * p.x + -seno * p.y + x, seno * p.x + cosseno * p.y + y);
    }
};
VIDEO_colocacao VIDEO_colocar(const _video_impressao* impressao, const VIDEO_poligono* p, longo X,
                              longo Y, longo R);
// The same as a transform.
sf::Transform VIDEO_transformar(const _video_impressao* impressao, const VIDEO_poligono* p, longo X,
                                longo Y, longo R);

// --- Animations ---
char* VIDEO_desenharAnimacao(_video_impressao* impressao, _video_animacao* animacao, longo X,
                             longo Y, longo R, unsigned comprimento, float corte);
// Keeps the part of the quad above the fill level corte (tenths of a pixel from the top).
void VIDEO_cortar(VIDEO_poligono* p, longo rotacao, float corte);
void VIDEO_registrarAnimacao();
// Adds an animation drawn at the anchor (X, Y, R), drawing first what the batch holds when the
// texture or the views change; false when it must be drawn on its own instead (not an
// animation, a cut shape, several views), after what the batch holds.
bool VIDEO_loteAnimacao(VIDEO_lote* lote, _video_impressao* impressao, longo X, longo Y, longo R);
// Draws what the batch holds and empties it.
void VIDEO_desenharLote(VIDEO_lote* lote);
// The animation entry of the kind table.
char* VIDEO_animacao_desenhar(_video_impressao* impressao, longo X, longo Y, longo R,
                              unsigned comprimento, longo corte, unsigned tempo);
void* VIDEO_animacao_copiar(const _video_impressao* origem, _video_impressao* copia);

// --- Texts ---
void VIDEO_registrarEscritura();
char* VIDEO_desenharEscritura(_video_impressao* impressao, _video_escritura* escritura, longo X,
                              longo Y, longo R, unsigned comprimento, unsigned corte);
char* VIDEO_escritura_desenhar(_video_impressao* impressao, longo X, longo Y, longo R,
                               unsigned comprimento, longo corte, unsigned tempo);
void* VIDEO_escritura_copiar(const _video_impressao* origem, _video_impressao* copia);
void VIDEO_escritura_liberar(_video_impressao* impressao);

// --- Particle systems ---
void VIDEO_registrarParticulas();
char* VIDEO_desenharParticulas(_video_impressao* impressao, _video_particulas* particulas, longo X,
                               longo Y, longo R, unsigned comprimento, longo corte, unsigned tempo);
char* VIDEO_particulas_desenhar(_video_impressao* impressao, longo X, longo Y, longo R,
                                unsigned comprimento, longo corte, unsigned tempo);
void* VIDEO_particulas_copiar(const _video_impressao* origem, _video_impressao* copia);
void VIDEO_particulas_liberar(_video_impressao* impressao);
bool VIDEO_particulas_adiar(_video_impressao* impressao);
bool VIDEO_particulas_esgotado(_video_impressao* impressao);
void VIDEO_particulas_entidadeMudou(_video_impressao* impressao);
longo VIDEO_particulas_soltar(unsigned sistema, unsigned impressao);

// --- Links ---
_video_ligacao* VIDEO_pegarLigacao(unsigned id);
char* VIDEO_desenharLigacao(unsigned ligacao, unsigned tempo);
longo VIDEO_ligacao_soltarPeca(unsigned ligacao, unsigned impressao);

// --- Cameras ---
int VIDEO_configurarCameras();
void VIDEO_registrarCameras();

// --- The desktop (video_x11.cpp) ---

// The desktop now; false without a display.
bool VIDEO_lerDesktop(VIDEO_desktop* desktop);
// Where the window's top-left corner is on the desktop, its window manager's frame included;
// false when it cannot be told.
bool VIDEO_lugarDaJanela(sf::WindowHandle janela, sf::Vector2i* lugar);

// Reads the current frame back from the window.
bool VIDEO_capturar(sf::Image* imagem);
