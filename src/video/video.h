// Video (module 3): the window, textures, drawables, layers, animations, texts, particle
// systems, links between entities and cameras.
//
// Ids of textures, fonts, drawables, cameras and references are 1-based positions that are
// reused after release: a stale id reaches whatever object took its slot next. 0 = none.
// Positions and sizes are in tenths of a pixel of the internal screen, angles in tenths of a
// degree, colour factors and transparency in thousandths (transparency 0 is opaque, 1000
// invisible). The properties are named in video_tabela.h. Messages are module constants.
#pragma once

#include "core/engine.h"
#include "video/video_tabela.h"

namespace sf {
class RenderWindow;
}

// Where a sound sits for the listener, from video_calcularAudio; the caller frees it (free).
struct _video_audio {
    longo x, y, z;
    longo volume; // thousandths
};

// --- Life cycle and window ---

// Whether there is a desktop to open the window on (the X display DISPLAY names): null, or a
// message saying why not. The window library aborts the process without one: ask first.
const char* video_verificarTela();
// Stores the settings and the window (owned by the caller); null or the registry's message.
char* video_iniciar(char log, char telaCheia, char vsync, sf::RenderWindow* janela);
// Opens (or re-opens) the window in the configured mode: full screen over the whole desktop,
// or a window of the player's size (video_mudarLargura/Altura) or else the internal screen's
// shape, fitted to the desktop's work area and centred in it; back from full screen, where it
// was before. Always 0.
int video_criarJanela();
// 'S' holds frames to the display's rate (60 per second when it cannot be read) whenever
// vertical sync is off or does not hold them (virtual machines, remote desktops), 'N' lets
// them run as fast as they are drawn (the default). 0.
int video_mudarLimite(char limitar);
// Lays out the cameras, advances configurations, draws every layer and presents. Always 0.
int video_atualizar(int tempo);
// Lays out the cameras and draws every layer again without advancing the clock, the
// configurations or the particles (a paused game). Always 0.
int video_redesenhar();
// Logs the stop; releases nothing. Always 0.
int video_finalizar();
// The internal screen's rectangle in the window, in window pixels: the window's size now,
// less the black bars that keep the screen's proportions.
void video_pegarQuadro(longo* x, longo* y, longo* largura, longo* altura);
// Saves the frame now in the window as a PNG file; null or a message.
char* video_salvarTela(const char* caminho);

// --- Screen size ---

// Internal resolution in pixels (1280 x 720 unless changed).
longo video_pegarLarguraInterna();
longo video_pegarAlturaInterna();
// Set the internal resolution; the window's view follows at the next window creation. 0.
int video_mudarLarguraInterna(longo largura);
int video_mudarAlturaInterna(longo altura);
// The window's size when not full screen, in pixels: as it is now, as it was before going full
// screen, or the size it will open at. And the full-screen flag.
longo video_pegarLargura();
longo video_pegarAltura();
char video_pegarTelaCheia();
// Store the value and re-create the window at once if it is open (before it opens, the size
// it opens at; still fitted to the work area). 0.
int video_mudarLargura(longo largura);
int video_mudarAltura(longo altura);
int video_mudarTelaCheia(char telaCheia);
// The window's title ("Zembrasca" unless changed), kept when the window is re-created. 0.
int video_mudarTitulo(const char* titulo);
// The window's icon, a picture of the archive, kept when the window is re-created (null: none);
// null or a message.
const char* video_mudarIcone(const char* caminho);

// --- Textures and fonts (shared by path, counted by opens) ---

// Opens an image of the archive cut into quadrosX x quadrosY frames; its id, 0 on failure.
// A PNG is only measured here: its pixels are decoded on another thread once the first frame
// is on the screen, or when a frame needs them before; one that then does not decode draws
// nothing.
unsigned video_abrirImagem(const char* caminho, unsigned quadrosX, unsigned quadrosY);
// Undoes one open; the last one removes the texture. Null or "Textura invalida".
char* video_destruirTextura(unsigned textura);
// Opens a font of the archive; its id, 0 on failure.
unsigned video_abrirFonte(const char* caminho);
// Undoes one open; the last one removes the font. Null or "Fonte invalida".
char* video_fecharFonte(unsigned fonte);

// --- Drawables ---

// A new animation of a texture in layer 10000, one frame in size; its id, 0 on failure.
unsigned video_criarAnimacao(unsigned textura);
// A new text in a font (size in pixels) in layer 10000, as large as its bounds; its id, 0 on
// failure. The drawable keeps its own copy of texto (Latin-1: a byte is a character).
unsigned video_criarEscritura(unsigned fonte, const char* texto, unsigned tamanho);
// Replaces the text with a copy of texto; null or a message.
char* video_escritura_mudarTexto(unsigned escritura, const char* texto);
// The text's buffer (still owned by the drawable), null for an unknown drawable.
const char* video_escritura_pegarTexto(unsigned escritura);
// A particle system emitting copies of a drawable, which stops being drawn on its own; its
// id, 0 on failure.
unsigned video_criarParticulas(unsigned impressao);
// A copy that is drawn only through its owner (in no layer); its id, 0 on failure.
unsigned video_copiarImpressao(unsigned origem);
// Destroys a drawable; refused while links or particle systems use it.
char* video_destruirImpressao(unsigned impressao);

// --- Configurations of drawables (module 3, model 1) ---

unsigned video_configurarImpressao();
unsigned video_configuracao_impressao_criarPonto(unsigned config, unsigned destino, longo modo);
char* video_configuracao_impressao_passarTempo(unsigned config, longo tempo);
// Applies a configuration to a drawable from the video clock; the application id, 0 on failure.
unsigned video_aplicarConfiguracaoImpressao(unsigned config, unsigned impressao);
char* video_cancelarConfiguracaoImpressao(unsigned aplicada);
// One property each, set in the last point of the configuration.
char* video_configuracao_animacao_mudarTextura(unsigned config, longo textura);
char* video_configuracao_animacao_mudarQuadroX(unsigned config, longo quadro);
char* video_configuracao_animacao_mudarQuadroY(unsigned config, longo quadro);
char* video_configuracao_escritura_mudarFonte(unsigned config, longo fonte);
char* video_configuracao_escritura_mudarTamanho(unsigned config, longo tamanho);
char* video_configuracao_escritura_mudarNegrito(unsigned config, longo negrito);
char* video_configuracao_escritura_mudarItalico(unsigned config, longo italico);
char* video_configuracao_escritura_mudarSublinhado(unsigned config, longo sublinhado);
char* video_configuracao_particulas_mudarImpressao(unsigned config, longo impressao);
char* video_configuracao_particulas_adicionarConfiguracao(unsigned config, longo configuracao);
char* video_configuracao_particulas_removerConfiguracao(unsigned config, longo configuracao);
char* video_configuracao_particulas_limparConfiguracoes(unsigned config);
char* video_configuracao_particulas_mudarTipo(unsigned config, longo valor);
char* video_configuracao_particulas_mudarCentralidade(unsigned config, longo valor);
char* video_configuracao_particulas_mudarVelocidadeX(unsigned config, longo valor);
char* video_configuracao_particulas_mudarVelocidadeY(unsigned config, longo valor);
char* video_configuracao_particulas_mudarMargemVelocidadeX(unsigned config, longo valor);
char* video_configuracao_particulas_mudarMargemVelocidadeY(unsigned config, longo valor);
char* video_configuracao_particulas_mudarEstagnacao(unsigned config, longo valor);
char* video_configuracao_particulas_mudarAceleracaoX(unsigned config, longo valor);
char* video_configuracao_particulas_mudarAceleracaoY(unsigned config, longo valor);
char* video_configuracao_particulas_mudarFrequencia(unsigned config, longo valor);
char* video_configuracao_particulas_mudarConstancia(unsigned config, longo valor);
char* video_configuracao_impressao_mudarEntidade(unsigned config, longo entidade);
char* video_configuracao_impressao_mudarCamada(unsigned config, longo camada);
char* video_configuracao_impressao_mudarX(unsigned config, longo x);
char* video_configuracao_impressao_mudarY(unsigned config, longo y);
char* video_configuracao_impressao_mudarRotacao(unsigned config, longo rotacao);
// The colour as text RRGGBB; refused when shorter than 2 characters.
char* video_configuracao_impressao_mudarCor(unsigned config, const char* cor);
char* video_configuracao_impressao_mudarVermelho(unsigned config, longo valor);
char* video_configuracao_impressao_mudarVerde(unsigned config, longo valor);
char* video_configuracao_impressao_mudarAzul(unsigned config, longo valor);
char* video_configuracao_impressao_mudarTransparencia(unsigned config, longo valor);
// Destroys the drawable when the point is reached.
char* video_configuracao_impressao_destruirImpressao(unsigned config);

// --- Links between two entities with bodies, drawn as copies of a base drawable ---

// A link in layer 10000 filled with one piece; its id, 0 on failure.
unsigned video_criarLigacao(unsigned entidadeA, unsigned entidadeB, unsigned impressao);
// Destroys the link and its pieces and gives the base back; null also for an unknown link.
char* video_destruirLigacao(unsigned ligacao);
// A new base; the pieces are copied from it again at the next draw.
char* video_ligacao_mudarImpressao(unsigned ligacao, unsigned impressao);
// Form 0: a piece every valor pixels, the last one cut; form 1: valor pieces stretched to fit.
char* video_ligacao_mudarPreenchimento(unsigned ligacao, int forma, unsigned valor);
longo video_ligacao_pegarFormaPreenchimento(unsigned ligacao);
unsigned video_ligacao_pegarValorPreenchimento(unsigned ligacao);
unsigned video_ligacao_pegarImpressao(unsigned ligacao);

// --- Cameras and references ---

// A camera with zoom 1000 at (0, 0) following nothing; its id, 0 on failure.
unsigned video_criarCamera();
char* video_destruirCamera(unsigned camera);
// Extension of the camera's rectangle (its corner when it follows nothing); "Camera invalida".
char* video_camera_mudarX(unsigned camera, longo x);
char* video_camera_mudarY(unsigned camera, longo y);
// Scale in thousandths; cameras of different zoom never share a view.
char* video_camera_mudarZoom(unsigned camera, unsigned zoom);
// A reference to an entity with margins 0; its id, 0 on failure.
unsigned video_criarReferencia(unsigned entidade);
// Destroys a reference and takes it out of every camera that lists it.
char* video_destruirReferencia(unsigned referencia);
// Margins around the entity in pixels; "Referencia invalida".
char* video_referencia_mudarMargemEsq(unsigned referencia, unsigned margem);
char* video_referencia_mudarMargemDir(unsigned referencia, unsigned margem);
char* video_referencia_mudarMargemCim(unsigned referencia, unsigned margem);
char* video_referencia_mudarMargemBai(unsigned referencia, unsigned margem);
// Makes the camera follow the reference too; the camera's new number of references, 0 on failure.
unsigned video_camera_adicionarReferencia(unsigned camera, unsigned referencia);
// Where a sound at (x, y) is heard through this frame's views (relativo 'S': x, y are world
// positions; otherwise already relative to the listener); z is the depth, alcance the reach.
_video_audio* video_calcularAudio(longo x, longo y, int z, int alcance, char relativo);
