// Time module internals: the replaceable clock and the raw measuring and sleeping calls.
#pragma once

#include <cstdint>

#include "core/engine.h"

// Microseconds on a monotonic clock.
typedef int64_t (*tempo_relogio)();
// Sleeps until the given absolute time of that clock (an early return is allowed).
typedef void (*tempo_dormir)(int64_t microssegundos);

// Replaces the clock and the sleep (tests); null restores the steady clock and the timed wait.
void TEMPO_mudarRelogio(tempo_relogio agora, tempo_dormir dormirAte);
// Microseconds since the last measurement, clamped below two seconds; now becomes the last one.
longo TEMPO_passado();
// Sleeps for that many microseconds.
void TEMPO_sleep(longo microssegundos);
// The module's log line, tag "TEMPO - %s".
void TEMPO_logar(const char* mensagem, int valor);
