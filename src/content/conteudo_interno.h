// The game's internals: its models, the named functions of each, and the small helpers every
// part of the content uses to reach variables, properties, drawables and events.
#pragma once

#include "audio/audio.h"
#include "content/conteudo.h"
#include "content/nivel.h"
#include "core/dados.h"
#include "core/engine.h"
#include "input/entrada.h"
#include "physics/fisica.h"
#include "video/video.h"

// The models, in registration order.
enum ConteudoModelo {
    MODELO_FIM,
    MODELO_SALA_3,
    MODELO_BLOCO_VERTICAL,
    MODELO_ALAVANCA,
    MODELO_PORTA,
    MODELO_PERSONAGEM,
    MODELO_SALA_2,
    MODELO_BAU,
    MODELO_BOTAO,
    MODELO_BLOCO_HORIZONTAL,
    MODELO_JOGADOR,
    MODELO_VAZIO,
    MODELO_MORTE,
    MODELO_REINICIO,
    MODELO_FUNDO,
    MODELO_SALA_1,
    MODELO_CHAVES,
    MODELO_QUANTIDADE,
};

enum : longo {
    SIM = 'S',
    NAO = 'N',
    // The internal screen, which the overlays cover.
    TELA_LARGURA = 12800,
    TELA_ALTURA = 7200,
};

// A standard gamepad: the bottom face button, the right one (back, in the menu) and Start (where
// most pads put it). The input module's names cover the axes; buttons vary from pad to pad.
enum {
    BOTAO_PULAR = 0,
    BOTAO_VOLTAR = 1,
    BOTAO_MENU = 7,
    // Sticks rest near, not at, the middle: less than about a third of the travel (in the input
    // module's -1000..1000) is no push.
    EIXO_ZONA_MORTA = 350,
};

// What a press means to the game, whatever the device.
enum ConteudoComando {
    COMANDO_NENHUM,
    COMANDO_ESQUERDA,
    COMANDO_DIREITA,
    COMANDO_PULAR,
    COMANDO_CIMA,
    COMANDO_BAIXO,
    COMANDO_ALAVANCA, // W or S: pull a lever, nothing else
    COMANDO_REINICIAR,
    COMANDO_CHAVES, // K, the debugging aid
    COMANDO_MENU,   // Esc or a pad's Start: the pause menu
};

// The sound channels the player sets apart in the menu.
enum { CANAL_EFEITOS = 0, CANAL_MUSICA = 1 };

// --- Registration (conteudo.cpp) ---

unsigned CONTEUDO_modelo(ConteudoModelo modelo);
// An entity of a model at (x, y); its id.
unsigned CONTEUDO_criar(ConteudoModelo modelo, longo x, longo y);
// A text the content names by number in a variable (a variable holds 32 bits, not a pointer).
longo CONTEUDO_guardarTexto(const char* texto);
const char* CONTEUDO_texto(longo numero);

// --- Helpers (auxiliares.cpp) ---

// Variables of an entity (dono) or global (dono 0); elements by 1-based index.
longo CONTEUDO_var(unsigned dono, const char* nome);
void CONTEUDO_mudarVar(unsigned dono, const char* nome, longo valor);
longo CONTEUDO_elemento(unsigned dono, const char* nome, unsigned indice);
void CONTEUDO_mudarElemento(unsigned dono, const char* nome, unsigned indice, longo valor);
// Number of elements of an array variable.
unsigned CONTEUDO_tamanho(unsigned dono, const char* nome);
// Appends to an array variable.
void CONTEUDO_acrescentar(unsigned dono, const char* nome, longo valor);

// Properties through the registry.
longo CONTEUDO_corpo(unsigned corpo, unsigned propriedade);
void CONTEUDO_mudarCorpo(unsigned corpo, unsigned propriedade, longo valor);
longo CONTEUDO_impressao(unsigned impressao, unsigned propriedade);
void CONTEUDO_mudarImpressao(unsigned impressao, unsigned propriedade, longo valor);
void CONTEUDO_mudarFigura(unsigned figura, unsigned propriedade, longo valor);

// Value resources.
unsigned CONTEUDO_constante(longo valor);
unsigned CONTEUDO_operar(unsigned a, int operacao, unsigned b);
unsigned CONTEUDO_refCorpo(unsigned corpo, unsigned propriedade);
unsigned CONTEUDO_refVar(unsigned dono, const char* nome);
// max(0, min(a, 2)): the three-way choice of rows and airborne frames.
unsigned CONTEUDO_entreZeroEDois(unsigned a);

// An animation of an image (quadrosX x quadrosY frames) in a layer, attached to an entity
// (0 = free on the screen) at an offset; its id.
unsigned CONTEUDO_animacao(const char* imagem, unsigned quadrosX, unsigned quadrosY,
                           unsigned entidade, longo camada, longo x, longo y);
// A free, screen-sized overlay at a transparency.
unsigned CONTEUDO_sobreposicao(const char* imagem, longo camada, longo transparencia);
// Attaches the figures of a table to a body, offset by (dx, dy).
void CONTEUDO_anexar(unsigned corpo, const _nivel_figura* figuras, size_t quantidade, longo dx = 0,
                     longo dy = 0);
unsigned CONTEUDO_criarFigura(const _nivel_figura& figura);
// A `vazio` body at an offset from an entity, with plataforma and figures.
unsigned CONTEUDO_vazio(unsigned perto, longo x, longo y, longo plataforma,
                        const _nivel_figura* figuras, size_t quantidade);
// Binds a follower's position to an entity's: it moves with it.
void CONTEUDO_seguir(unsigned seguidor, unsigned seguido);

// The pending event kept in variable nome of dono: replaced by a new one, or destroyed.
void CONTEUDO_trocarEvento(unsigned dono, const char* nome, const char* funcao, longo atraso);
void CONTEUDO_cancelarEvento(unsigned dono, const char* nome);
// Configurations kept in variables: destroyed and the variable zeroed.
void CONTEUDO_destruirConfig(unsigned modulo, unsigned modelo, unsigned dono, const char* nome);

// One-step configurations: a property reaching a value gradually after a duration.
unsigned CONTEUDO_configImpressao(unsigned propriedade, longo valor, longo duracao);
unsigned CONTEUDO_configCorpo(unsigned propriedade, longo valor, longo duracao);
// Whether the archive member nome can be used. One that cannot (missing, or refused by the
// integrity list) costs only its picture or sound: it is named once on standard error, and the
// engine is not asked for it (it would name it again).
bool CONTEUDO_recurso(const char* nome);
// A looping sound list of one archive member, started at a volume.
unsigned CONTEUDO_somEmLaco(const char* nome, longo volume);

void CONTEUDO_chamar(unsigned entidade, const char* funcao);

// The press being handled as a command: keys as ever, a gamepad's jump button and Start (the
// menu); mouse buttons mean nothing, and nothing means anything while the game is paused.
ConteudoComando CONTEUDO_comando();
// False while the game is paused: no press, release or axis is a command then.
bool CONTEUDO_comandosLivres();
// -1, 0 or 1: where a joystick's axes (a and b, the first that leaves the dead zone) push now.
int CONTEUDO_eixoJoystick(unsigned dispositivo, unsigned a, unsigned b);
// The walking direction any connected joystick's D-pad or left stick holds now: -1, 0 or 1.
int CONTEUDO_joystickAndando();

// The collision being handled: whether it starts or ends, and which side is the player (0 =
// neither).
bool CONTEUDO_iniciando();
bool CONTEUDO_terminando();
unsigned CONTEUDO_jogadorNaColisao();
void CONTEUDO_cancelarColisao();

// --- What every room shares (salas.cpp) ---

// Attaches the room's pictures; their ids, in table order, go to ids (may be null).
void SALA_desenhar(unsigned sala, const _nivel_desenho* desenhos, size_t quantidade,
                   unsigned* ids = nullptr);
// A moving block at its place in the room, with its travel, started.
unsigned SALA_criarBloco(unsigned sala, ConteudoModelo modelo, const _nivel_bloco& bloco);
// The chamber: a sensor body whose collisions call the room's "camara".
void SALA_criarCamara(unsigned sala, _nivel_ponto onde, const _nivel_figura& area);
void SALA_camara(unsigned sala);
// After a dead-end test: test again in a second while the puzzle is open, else die slowly.
void SALA_testar(unsigned sala, bool aberto);
// Rooms 2 and 3: open while the room's block is more than margem below the room's origin, a key
// is held, or the door kept in the global variable porta is open.
void SALA_testarComChaves(unsigned sala, longo margem, const char* porta);

// The player's character and the controller.
unsigned CONTEUDO_personagem();
unsigned CONTEUDO_controlador();

// --- The pause menu (menu.cpp) ---

// What the controller does after a press in the menu.
enum MenuAcao { MENU_NADA, MENU_CONTINUAR, MENU_RECOMECAR };

// Forgets the drawables of an earlier start; the controller calls it when it is made.
void MENU_iniciar();
// Shows the menu (over the dimmed game, Continue chosen) or hides it.
void MENU_mostrar(bool mostrar);
// Draws the items again after the full screen changed outside the menu.
void MENU_atualizar();
// A press (keyboard or pad) or a pad's axis while the menu shows. Full screen, the volumes and
// Quit are done here; continuing and restarting are the controller's.
MenuAcao MENU_pressionar(unsigned dispositivo, int elemento);
void MENU_eixo(unsigned dispositivo);

// --- Restart (morte.cpp) ---

// Starts over as R does, unless a restart is already under way.
void CONTEUDO_recomecar();

// --- Named functions, one per (model, name) ---

#define CONTEUDO_FUNCAO(modelo, nome) void* CONTEUDO_##modelo##_##nome([[maybe_unused]] unsigned id)

CONTEUDO_FUNCAO(jogador, inicio);
CONTEUDO_FUNCAO(jogador, pressionar);
CONTEUDO_FUNCAO(jogador, soltar);
CONTEUDO_FUNCAO(jogador, parar);
CONTEUDO_FUNCAO(jogador, continuar);
CONTEUDO_FUNCAO(jogador, eixo);
CONTEUDO_FUNCAO(jogador, foco);
CONTEUDO_FUNCAO(jogador, desfocou);

CONTEUDO_FUNCAO(personagem, iniciar);
CONTEUDO_FUNCAO(personagem, colisao);
CONTEUDO_FUNCAO(personagem, virar);
CONTEUDO_FUNCAO(personagem, virou);
CONTEUDO_FUNCAO(personagem, desvirar);
CONTEUDO_FUNCAO(personagem, desvirou);
CONTEUDO_FUNCAO(personagem, pular);
CONTEUDO_FUNCAO(personagem, pulou);
CONTEUDO_FUNCAO(personagem, andar);
CONTEUDO_FUNCAO(personagem, parar);
CONTEUDO_FUNCAO(personagem, ligar);
CONTEUDO_FUNCAO(personagem, desligar);

CONTEUDO_FUNCAO(sala_1, inicio);
CONTEUDO_FUNCAO(sala_1, camara);
CONTEUDO_FUNCAO(sala_1, teste);
CONTEUDO_FUNCAO(sala_1, gambiarra);
CONTEUDO_FUNCAO(sala_2, inicio);
CONTEUDO_FUNCAO(sala_2, camara);
CONTEUDO_FUNCAO(sala_2, teste);
CONTEUDO_FUNCAO(sala_3, inicio);
CONTEUDO_FUNCAO(sala_3, camara);
CONTEUDO_FUNCAO(sala_3, teste);

CONTEUDO_FUNCAO(bloco_vertical, iniciar);
CONTEUDO_FUNCAO(bloco_vertical, colisao);
CONTEUDO_FUNCAO(bloco_vertical, mover);
CONTEUDO_FUNCAO(bloco_horizontal, iniciar);
CONTEUDO_FUNCAO(bloco_horizontal, mover);
CONTEUDO_FUNCAO(botao, inicio);
CONTEUDO_FUNCAO(botao, colisao);
CONTEUDO_FUNCAO(alavanca, inicio);
CONTEUDO_FUNCAO(alavanca, colisao);
CONTEUDO_FUNCAO(alavanca, pressionado);
CONTEUDO_FUNCAO(alavanca, eixo);
CONTEUDO_FUNCAO(porta, inicio);
CONTEUDO_FUNCAO(porta, abrir_porta);
CONTEUDO_FUNCAO(porta, fechar);
CONTEUDO_FUNCAO(porta, colisao);
CONTEUDO_FUNCAO(bau, inicio);
CONTEUDO_FUNCAO(bau, colisao);
CONTEUDO_FUNCAO(bau, fechar);
CONTEUDO_FUNCAO(chaves, inicio);
CONTEUDO_FUNCAO(fundo, inicio);
CONTEUDO_FUNCAO(vazio, inicio);

CONTEUDO_FUNCAO(morte, inicio);
CONTEUDO_FUNCAO(morte, morte);
CONTEUDO_FUNCAO(morte, caiu);
CONTEUDO_FUNCAO(morte, morreu1);
CONTEUDO_FUNCAO(morte, morreu2);
CONTEUDO_FUNCAO(morte, morreu3);
CONTEUDO_FUNCAO(reinicio, inicio);
CONTEUDO_FUNCAO(reinicio, pressionado);
CONTEUDO_FUNCAO(reinicio, intermediario);
CONTEUDO_FUNCAO(reinicio, final);
CONTEUDO_FUNCAO(reinicio, corrigir);
CONTEUDO_FUNCAO(fim, inicio);
CONTEUDO_FUNCAO(fim, parar);
CONTEUDO_FUNCAO(fim, terminou);
CONTEUDO_FUNCAO(fim, encontrou);
