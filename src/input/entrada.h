// Input (module 9): window, keyboard, mouse and joystick events dispatched to entities.
//
// Devices: 0 keyboard, 1 mouse, 2 + n joystick n (n = 0..7). Elements: SFML's key codes for
// the keyboard; mouse buttons 0..4, 5 a wheel step away from the user, 6 one towards the
// user, axes 0 horizontal and 1 vertical; joystick buttons 0..31 and axes 0..7.
// A handler is an entity and the name of one of its functions, called with no argument; it
// reads what happened through the pegar functions below. Handler ids are positions in their
// kind's list and are reused after release, so a stale id reaches the handler that took its
// slot next. Lists are called from the last handler to the first.
#pragma once

#include "core/engine.h"
#include "input/entrada_tabela.h"

namespace sf {
class RenderWindow;
class Event;
}

// Registers module 9, creates the mouse pointer's body 1 and the handler lists; 1 or 0.
int entrada_iniciar(char log, sf::RenderWindow* janela);
// Moves body 1 to the pointer, then polls and dispatches every pending window event. A window
// re-created or closed since the last update first lets go of what the window's events held
// (not a script's keys), as a lost focus does. Always 1.
int entrada_atualizar();

// Handler creation: entity and function name (kept, not copied); the handler id, or 0.
unsigned entrada_criarEventoFechar(unsigned entidade, const char* funcao);
unsigned entrada_criarEventoFoco(unsigned entidade, const char* funcao);
unsigned entrada_criarEventoTexto(unsigned entidade, const char* funcao);
unsigned entrada_criarEventoPressionar(unsigned entidade, const char* funcao);
unsigned entrada_criarEventoSoltar(unsigned entidade, const char* funcao);
unsigned entrada_criarEventoEixo(unsigned entidade, const char* funcao);
unsigned entrada_criarEventoDispositivos(unsigned entidade, const char* funcao);

// Handler removal by id; null or the engine's message.
char* entrada_destruirEventoFechar(unsigned id);
char* entrada_destruirEventoFoco(unsigned id);
char* entrada_destruirEventoTexto(unsigned id);
char* entrada_destruirEventoPressionar(unsigned id);
char* entrada_destruirEventoSoltar(unsigned id);
char* entrada_destruirEventoEixo(unsigned id);
char* entrada_destruirEventoDispositivos(unsigned id);

// 'S' while the window has the focus, 'N' after it lost it.
char entrada_pegarFoco();
// UTF-8 text typed in the current update, empty once the next update starts. The pointer is
// valid until the next text event or update.
char* entrada_pegarTexto();
// Device of the last press, release, axis or device event.
unsigned entrada_pegarDispositivo();
// Key, button or axis of the last press, release or axis event.
int entrada_pegarElemento();
// Live axis value: mouse -1000..1000 across the window, joystick -1000..1000; else 0.
longo entrada_pegarValor(unsigned dispositivo, unsigned elemento);
// 'S' if the key or button is held down now, else 'N' (always 'N' for the wheel).
char entrada_pegarBotaoPressionado(unsigned dispositivo, unsigned elemento);
// 'S' for the keyboard and mouse, and for a joystick that is connected now.
char entrada_pegarDispositivoConectado(unsigned dispositivo);
// Gives the next event of this update in *evento; false when there is none left.
typedef bool (*entrada_fonte)(sf::Event* evento);
// Told of every event the module handles, those it makes itself included (the releases when
// the focus goes or the window is re-created), before the handlers run.
typedef void (*entrada_observador)(const sf::Event& evento);
// Scripted or recorded play: events come from fonte instead of the window (fonte polls the
// window itself if it wants its events), and held keys, buttons and axes answer from the
// events handled since, not from the real devices; a joystick an event named counts as
// connected. The real pointer cannot be replayed: body 1 rests at the picture's corner.
// observador (may be null) hears each event; a fonte with one passes the window's own events
// on (a recording), so a re-created window lets go of what they held. Null goes back to the
// window.
void entrada_mudarFonte(entrada_fonte fonte, entrada_observador observador = nullptr);
// Closes the window, which ends the frame loop. Always 0.
int entrada_fechar();
