// Audio (module 4): sound lists streamed from the archive, placed in space.
//
// A list is one streaming sound source playing a sequence of windows of archive members. List
// ids are reused positions: a stale id reaches whatever list took its slot next.
#pragma once

#include "core/engine.h"
#include "audio/audio_tabela.h"

// Registers the module, its models and properties; 1 when started, 0 when the module could not
// be registered (the registry's message is logged).
int audio_iniciar(char log);
// Advances the clock and the configurations, then places every list. Always 1.
int audio_atualizar(int tempo);
// Logs the stop line. Always 1.
int audio_finalizar();
// 'S' when a sound device opened at the start; 'N' when the game plays silently (the lists
// keep their items, rules, state and properties, and no stream is ever made).
char audio_pegarSom();
// 'S' pauses every playing list; 'N' resumes those it paused.
void audio_pausarTudo(char pausar);

// A new empty list whose items are archive members; its id, 0 if the module is not started.
unsigned audio_criarLista();
// Stops the list and releases it with its files; null, "Lista invalida" or the engine's message.
char* audio_destruirLista(unsigned lista);
// Appends the member nome (kept by pointer: keep it alive) from inicio to fim milliseconds
// (to the end of the file when fim <= inicio); the item's 0-based index, 0 also on failure.
unsigned audio_lista_adicionarItem(unsigned lista, const char* nome, longo inicio, longo fim);
// What follows the last item so far: modo -1 jump to destino, -2 next item or destino after
// the last, N >= 0 repeat N times by jumping to destino and then go on.
char* audio_lista_pularPara(unsigned lista, unsigned destino, longo modo);
// Starts a stopped list, resumes a paused one, restarts a playing one from its first item.
char* audio_lista_reproduzir(unsigned lista);
char* audio_lista_pausar(unsigned lista);
// Stops and rewinds: played again, the list starts at its first item's start.
char* audio_lista_parar(unsigned lista);

// Global volume in thousandths, clamped to 0..1000.
char* audio_mudarVolumeGlobal(int volume);
int audio_pegarVolumeGlobal();
// Channels group lists under one volume the player sets apart (music, effects): a list's
// loudness is its volume times its channel's. Every list starts on channel 0; channels are
// 0..AUDIO_CANAIS-1, volumes in thousandths clamped to 0..1000 (1000 at the start). The new
// volume is heard from the next update.
enum { AUDIO_CANAIS = 4 };
char* audio_lista_mudarCanal(unsigned lista, unsigned canal);
char* audio_mudarVolumeCanal(unsigned canal, int volume);
int audio_pegarVolumeCanal(unsigned canal);

// --- Configurations of lists (model 2) ---

unsigned audio_configurarLista();
char* audio_config_passarTempo(unsigned config, longo duracao);
unsigned audio_config_criarPonto(unsigned config, unsigned destino, longo modo);
// Gradual targets of volume, speed, x, y, depth and hearing distance.
char* audio_config_mudarVolume(unsigned config, longo valor);
char* audio_config_mudarVelocidade(unsigned config, longo valor);
char* audio_config_mudarX(unsigned config, longo valor);
char* audio_config_mudarY(unsigned config, longo valor);
char* audio_config_mudarProfundidade(unsigned config, longo valor);
char* audio_config_mudarDistancia(unsigned config, longo valor);
// Attaches the list to a physics body when the point is reached.
char* audio_config_mudarLocal(unsigned config, unsigned corpo);
// Play, pause or stop the list when the point is reached.
char* audio_config_reproduzir(unsigned config);
char* audio_config_pausar(unsigned config);
char* audio_config_parar(unsigned config);
// Applies a configuration to an existing list from the module clock; the application's id or 0.
unsigned audio_aplicarConfigLista(unsigned config, unsigned lista);
char* audio_cancelarConfigLista(unsigned aplicada);
