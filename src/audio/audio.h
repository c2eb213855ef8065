// Audio (module 4): sound lists streamed from the archive, placed in space.
#pragma once

#include "core/engine.h"

char* audio_iniciar(char log);
int audio_atualizar(int tempo);
int audio_finalizar();
