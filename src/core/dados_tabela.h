// Properties of the data module (6): model 1, a top-level variable (its position from
// dados_variavel_pegarPosicao), and model 2, a random number (its id). Rows as core/tabela.h
// describes them.
#pragma once

#include "core/tabela.h"

enum : unsigned { DADOS_MODELO_VARIAVEL = 1, DADOS_MODELO_ALEATORIO = 2 };

#define DADOS_TABELA_VARIAVEL(P)                                                                   \
    P(VARIAVEL, VALOR, 1, "any", 0, 0, ENGINE_SEM_FAIXA, "le",                                     \
      "The variable's value (its elements are not properties).")

#define DADOS_TABELA_ALEATORIO(P)                                                                  \
    P(ALEATORIO, VALOR, 1, "any", 0, 0, ENGINE_SEM_FAIXA, "le",                                    \
      "A number drawn within the random number's bounds; a reference to it draws anew every "      \
      "frame.")

#define DADOS_NOMEAR(grupo, nome, numero, ...) DADOS_##grupo##_##nome = numero,
enum : unsigned { DADOS_TABELA_VARIAVEL(DADOS_NOMEAR) };
enum : unsigned { DADOS_TABELA_ALEATORIO(DADOS_NOMEAR) };
#undef DADOS_NOMEAR

// A row as data (core/tabela.h), for the setters' checks and the reference page.
#define DADOS_LINHA(...) ENGINE_LINHA(DADOS, __VA_ARGS__)
