// Time (module 8): frame pacing, chronometers and timed events.
//
// One tick is 1/ticksPorSegundo of a second (a millisecond at 1000). Chronometer and event
// ids are reused positions: a stale id reaches whatever took its slot next.
#pragma once

#include "core/engine.h"
#include "core/tempo_tabela.h"

// Starts the clock at ticksPorSegundo (1 to 1000000) ticks per second; 1 on success, else 0.
int tempo_iniciar(char log, unsigned ticksPorSegundo);
// Waits until at least one tick has passed, fires due events; the whole ticks elapsed.
unsigned tempo_aguardar();
// 'S' stops the game's time: frames are still paced, but the clock stays, no event fires and
// tempo_aguardar returns 0. 'N' (or anything else) lets it run on from where it stood.
void tempo_pausar(char pausar);
// Ticks since the module started (wraps after about 49 days at 1000 ticks per second).
ulongo tempo_tempoAtual();
// Frames counted in the last completed one-second window; 0 before the first one.
int tempo_pegarFPS();
// Length of the last completed window in thousandths of a nominal second.
int tempo_pegarVelocidade();

// A chronometer started now; its elapsed ticks are property (8, 1, 1). 0 on failure.
unsigned tempo_criarCronometro();
// Removes a chronometer; null or the engine's message.
char* tempo_destruirCronometro(unsigned id);

// Calls function funcao of entity entidade once atraso ticks have passed (a negative delay
// counts as 0). The name is kept by pointer, not copied: pass a string literal or keep the
// text alive until the event has fired or been destroyed. The event id, 0 on failure.
unsigned tempo_criarEvento(unsigned entidade, const char* funcao, longo atraso);
// Removes a pending event; null or the engine's message.
char* tempo_destruirEvento(unsigned id);
