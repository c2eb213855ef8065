// Internals of the audio module shared with its tests.
#pragma once

#include "audio/Lista.h"
#include "video/video.h"

// Places a sound, as video_calcularAudio does: a malloc'd record, or null.
typedef _video_audio* (*audio_calculo)(longo x, longo y, int z, int alcance, char relativo);

// The loader given to lists created from now on; null for the archive's.
void AUDIO_mudarCarregador(lista_carregador carregador);
// true: the next start behaves as if no sound device opened (tests of the silent game).
void AUDIO_mudarSemSom(bool semSom);
// The placement used by the update; null for the video module's.
void AUDIO_mudarCalculo(audio_calculo calculo);
// The list of an id, or null.
Lista* AUDIO_pegarLista(unsigned lista);

// The registered getters and setters.
longo AUDIO_pegarVolumeGlobal(unsigned);
char* AUDIO_mudarVolumeGlobal(unsigned, longo valor);
longo AUDIO_lista_pegarVolume(unsigned lista);
longo AUDIO_lista_pegarVelocidade(unsigned lista);
longo AUDIO_lista_pegarLocal(unsigned lista);
longo AUDIO_lista_pegarX(unsigned lista);
longo AUDIO_lista_pegarY(unsigned lista);
longo AUDIO_lista_pegarProfundidade(unsigned lista);
longo AUDIO_lista_pegarDistancia(unsigned lista);
longo AUDIO_lista_pegarAcao(unsigned lista);
char* AUDIO_lista_mudarVolume(unsigned lista, longo valor);
char* AUDIO_lista_mudarVelocidade(unsigned lista, longo valor);
char* AUDIO_lista_mudarLocal(unsigned lista, longo valor);
char* AUDIO_lista_mudarX(unsigned lista, longo valor);
char* AUDIO_lista_mudarY(unsigned lista, longo valor);
char* AUDIO_lista_mudarProfundidade(unsigned lista, longo valor);
char* AUDIO_lista_mudarDistancia(unsigned lista, longo valor);
char* AUDIO_lista_mudarAcao(unsigned lista, longo valor);
