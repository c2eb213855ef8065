// Time: frame pacing, chronometers and timed events (module 8).
#pragma once

#include "core/engine.h"

// Starts the clock at ticksPorSegundo ticks per second; 1 on success, 0 on failure.
int tempo_iniciar(char log, unsigned ticksPorSegundo);
// Waits until at least one tick has passed, fires due events; returns the ticks elapsed.
int tempo_aguardar();
