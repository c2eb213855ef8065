// Properties of the audio module (4): model 1, the global volume (position 1), and model 2, the
// sound list. Rows as core/tabela.h describes them.
#pragma once

#include "core/tabela.h"

// Each row's number is the property's position within its model; AUDIO_MODELO_GLOBAL holds one
// property, and AUDIO_MODELO_LISTA has one instance per list id.
enum : unsigned { AUDIO_MODELO_GLOBAL = 1, AUDIO_MODELO_LISTA = 2 };

// One P call per property, with group, name, number, unit, minimum, maximum, range kind, access
// and description in that order. The group and name join into the enumerator below, so renaming
// either changes the constant every caller uses.
#define AUDIO_TABELA_GLOBAL(P)                                                                     \
    P(GLOBAL, VOLUME, 1, "1/1000", 0, 1000, ENGINE_FAIXA_LIMITADA, "le",                           \
      "Volume of every list together (1000: full).")

// Numbers 1 to 8 must stay distinct, because each becomes an AudioLista value. ACAO is the only
// row whose access is "e" and whose range is 1..3, matching AUDIO_ACAO_REPRODUZIR to
// AUDIO_ACAO_PARAR.
#define AUDIO_TABELA_LISTA(P)                                                                      \
    P(LISTA, VOLUME, 1, "1/1000", 0, 1000, ENGINE_FAIXA_LIVRE, "le",                               \
      "The list's volume (1000 at creation: full), before its place in space lowers it.")          \
    P(LISTA, VELOCIDADE, 2, "1/1000", 0, 0, ENGINE_SEM_FAIXA, "le",                                \
      "Kept and read back (1000 at creation); playback does not change with it.")                  \
    P(LISTA, CORPO, 3, "body id", 0, 0, ENGINE_SEM_FAIXA, "le",                                    \
      "The physics body the sound follows; 0 (at creation): placed by X and Y alone.")             \
    P(LISTA, X, 4, "1/10 px", 0, 0, ENGINE_SEM_FAIXA, "le",                                        \
      "Place x (offset from the body when it follows one).")                                       \
    P(LISTA, Y, 5, "1/10 px", 0, 0, ENGINE_SEM_FAIXA, "le", "Place y, as X.")                      \
    P(LISTA, PROFUNDIDADE, 6, "1/10 px", 0, 0, ENGINE_SEM_FAIXA, "le",                             \
      "Depth: distance in front of the screen, which softens the sound.")                          \
    P(LISTA, DISTANCIA, 7, "1/10 px", 0, 0, ENGINE_SEM_FAIXA, "le",                                \
      "Hearing distance: how far from the view the sound is still heard; 0 hears it "              \
      "everywhere.")                                                                               \
    P(LISTA, ACAO, 8, "action", 1, 3, ENGINE_FAIXA_LIVRE, "e",                                     \
      "AUDIO_ACAO_REPRODUZIR plays, AUDIO_ACAO_PAUSAR pauses, AUDIO_ACAO_PARAR stops; other "      \
      "values do nothing. Meant for configuration points.")

// Keeps only the first three arguments and drops the rest through the variadic part, so P(LISTA,
// VOLUME, 1, ...) becomes AUDIO_LISTA_VOLUME = 1,.
#define AUDIO_NOMEAR(grupo, nome, numero, ...) AUDIO_##grupo##_##nome = numero,
// Yields AUDIO_GLOBAL_VOLUME = 1; the trailing comma left by the last row is legal in an enum.
enum : unsigned { AUDIO_TABELA_GLOBAL(AUDIO_NOMEAR) };
// The named type lets ENGINE_PROPRIEDADES type the property argument of audio_lista_pegar and
// audio_lista_mudar.
enum AudioLista : unsigned { AUDIO_TABELA_LISTA(AUDIO_NOMEAR) };
// audio_lista_pegar(id, NOME), audio_lista_mudar(id, NOME, valor): a sound list.
ENGINE_PROPRIEDADES(audio_lista, AudioLista, AUDIO_MODULO, AUDIO_MODELO_LISTA)
#undef AUDIO_NOMEAR

// Values of AUDIO_LISTA_ACAO.
enum : longo { AUDIO_ACAO_REPRODUZIR = 1, AUDIO_ACAO_PAUSAR = 2, AUDIO_ACAO_PARAR = 3 };

// A row as data (core/tabela.h), for the setters' checks and the reference page.
#define AUDIO_LINHA(...) ENGINE_LINHA(AUDIO, __VA_ARGS__)
