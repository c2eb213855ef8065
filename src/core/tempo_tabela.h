// Properties of the time module (8): model 1, the chronometer. Rows as core/tabela.h describes
// them.
#pragma once

#include "core/tabela.h"

enum : unsigned { TEMPO_MODELO_CRONOMETRO = 1 };

#define TEMPO_TABELA_CRONOMETRO(P)                                                                 \
    P(CRONOMETRO, TEMPO, 1, "tick", 0, 0, ENGINE_SEM_FAIXA, "l",                                   \
      "Ticks counted since the chronometer started; a write is accepted and changes nothing.")

#define TEMPO_NOMEAR(grupo, nome, numero, ...) TEMPO_##grupo##_##nome = numero,
enum TempoCronometro : unsigned { TEMPO_TABELA_CRONOMETRO(TEMPO_NOMEAR) };
// tempo_cronometro_pegar(id, NOME), tempo_cronometro_mudar(id, NOME, valor): a chronometer.
ENGINE_PROPRIEDADES(tempo_cronometro, TempoCronometro, TEMPO_MODULO, TEMPO_MODELO_CRONOMETRO)
#undef TEMPO_NOMEAR

// A row as data (core/tabela.h), for the setters' checks and the reference page.
#define TEMPO_LINHA(...) ENGINE_LINHA(TEMPO, __VA_ARGS__)
