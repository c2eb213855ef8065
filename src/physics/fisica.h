// Physics (module 2): the world, bodies bound to entities, figures and collisions.
//
// A body has the id of its entity; figures and collisions have ids of their own. Ids are
// reused after release, so a stale id reaches whatever took its slot next. Functions that
// can fail return a message text (null on success) that the caller never releases, except
// the message of fisica_cancelarConfiguracao that joins the engine's message.
// Units: lengths in tenths of a pixel (10 per library unit), angles in tenths of a degree,
// times in milliseconds, masses in thousandths of a library unit. Flags are 'S' and 'N'.
#pragma once

#include "core/engine.h"
#include "physics/fisica_tabela.h"

// --- Module ---

// Builds the world; 1 started, 0 failed. The integer has no effect.
int fisica_iniciar(char log, int);
// One physics frame of tempo milliseconds; collision events fire inside it. Always 1.
int fisica_atualizar(int tempo);
// Releases every body, figure and collision, then the world. Always 1.
int fisica_finalizar();

// --- Bodies (model 1: the properties of fisica_tabela.h) ---

// Creates the kinematic, massless body of entity id at (x, y); the id, or 0.
unsigned fisica_criarCorpo(unsigned id, longo x, longo y);
// Detaches the body's figures and destroys it; "Corpo invalido" if there is none.
char* fisica_destruirCorpo(unsigned id);
// 'S' if a body with this id exists, else 'N'.
char fisica_existeCorpo(unsigned id);

// A new configuration of bodies.
unsigned fisica_configurarCorpo();
// Closes the configuration's last sequence (destino, modo); the new number of sequences.
unsigned fisica_config_criarPonto(unsigned config, unsigned destino, longo modo);
// Adds a point tempo ms after the previous one.
char* fisica_config_passarTempo(unsigned config, longo tempo);
// Applies the configuration to the body on the physics clock; the application id, or 0.
unsigned fisica_aplicarConfiguracao(unsigned config, unsigned corpo);
// Cancels an application made by fisica_aplicarConfiguracao.
char* fisica_cancelarConfiguracao(unsigned aplicada);

// --- Figures (model 2: density, friction, bounce damping; see fisica_tabela.h) ---

// A width x height rectangle centred on its origin; 0 for a size not above 0.
unsigned fisica_criarRetangulo(int largura, int altura);
// A circle; 4294967295 (not 0) for radius 0.
unsigned fisica_criarCirculo(unsigned raio);
// A band 20 units tall from (x1, y1) to (x2, y2), 10 units longer at each end.
unsigned fisica_criarLinha(int x1, int y1, int x2, int y2);
// An empty convex polygon.
unsigned fisica_criarPoligono();
// Adds a vertex to a polygon; every body carrying it gets the new outline.
char* fisica_poligono_adicionarPonto(unsigned figura, int x, int y);
// Attaches the figure to the body with its bounding box's corner at (x, y); adds mass.
char* fisica_anexarFigura(unsigned corpo, unsigned figura, int x, int y);
// Removes the most recent attachment of the figure to the body; the mass stays.
char* fisica_removerFiguraAnexada(unsigned corpo, unsigned figura);

// A new configuration of figures.
unsigned fisica_configurarFigura();
// As fisica_config_criarPonto, for figures.
unsigned fisica_configFigura_criarPonto(unsigned config, unsigned destino, longo modo);
// As fisica_config_passarTempo, for figures.
char* fisica_configFigura_passarTempo(unsigned config, longo tempo);
// Applies the configuration to the figure on the physics clock; the application id, or 0.
unsigned fisica_aplicarConfigFigura(unsigned config, unsigned figura);
// Cancels an application made by fisica_aplicarConfigFigura.
char* fisica_cancelarConfigFigura(unsigned aplicada);

// --- Outlines, for a view of the figures ---

enum { FISICA_CONTORNO_FIXO, FISICA_CONTORNO_DINAMICO, FISICA_CONTORNO_CANCELADO };
// One figure's outline: n points (x, y pairs) in engine units in the world, closed.
typedef void (*fisica_contorno)(int tipo, const float* pontos, int n, void* dados);
// Calls desenhar for every attached figure of every body: a figure in a cancelled collision is
// CANCELADO, else it is DINAMICO or FIXO as its body.
void fisica_percorrerContornos(fisica_contorno desenhar, void* dados);

// --- Collisions ---

// Calls the entity's function by name on every collision event of the body.
char* fisica_tratarColisoes(unsigned entidade, unsigned corpo, const char* funcao);
// Removes the body's most recent handler of that entity.
char* fisica_pararDeTratarColisoes(unsigned entidade, unsigned corpo);
// The collision of the event being handled.
unsigned fisica_colisaoDoEvento();
// 'S' only while start handlers run.
char fisica_iniciandoColisao();
// 'S' only while end handlers run.
char fisica_terminandoColisao();
// The side with the smaller body id; 0 for a missing collision.
unsigned fisica_colisao_pegarPrimeiroCorpo(unsigned colisao);
// The side with the larger body id; 0 for a missing collision.
unsigned fisica_colisao_pegarSegundoCorpo(unsigned colisao);
// The body on the other side from corpo, or 0.
unsigned fisica_colisao_pegarOutroCorpo(unsigned colisao, unsigned corpo);
// The figure of corpo's side, or 0.
unsigned fisica_colisao_pegarFigura(unsigned colisao, unsigned corpo);
// The last contact point in corpo's frame, thousandths of a library unit; 0 if not a side.
longo fisica_colisao_pegarX(unsigned colisao, unsigned corpo);
longo fisica_colisao_pegarY(unsigned colisao, unsigned corpo);
// Direction towards the other side, 0 to 3599; seen from the second side unless corpo is first.
longo fisica_colisao_pegarAngulo(unsigned colisao, unsigned corpo);
// The overlap vector pointing away from the other side, as seen from corpo.
longo fisica_colisao_pegarImpactoX(unsigned colisao, unsigned corpo);
longo fisica_colisao_pegarImpactoY(unsigned colisao, unsigned corpo);
// 'S' when a handler cancelled the collision ('N' for a missing one).
char fisica_colisao_pegarCancelada(unsigned colisao);
// 'S' makes the pair pass through each other while the collision lives; 'N' restores it.
char* fisica_colisao_mudarCancelada(unsigned colisao, char cancelada);
// 'S' if (corpo, figura) is a side; 0 for either matches anything on that side.
char fisica_colisao_comFigura(unsigned colisao, unsigned corpo, unsigned figura);
// 'S' if the collision is between the two bodies in either order; 0 matches any body.
char fisica_colisao_entreCorpos(unsigned colisao, unsigned corpoA, unsigned corpoB);
