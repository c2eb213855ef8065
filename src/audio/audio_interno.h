// Internals of the audio module shared with its tests.
#pragma once

#include "audio/Lista.h"

// The loader given to lists created from now on (tests read sounds from memory).
void AUDIO_mudarCarregador(lista_carregador carregador);
// The list of an id, or null.
Lista* AUDIO_pegarLista(unsigned lista);
