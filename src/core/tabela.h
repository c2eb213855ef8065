// Property tables: what every module registers, one row per property, kept next to the module's
// header (fisica_tabela.h, video_tabela.h, ...). A table is a macro that calls its argument once
// per row, so the header's named numbers, the setters' range checks and the reference page are
// all made from the same rows and cannot drift apart:
//
//   P(grupo, NOME, numero, unidade, minimo, maximo, faixa, acesso, significado)
//
// grupo and NOME make the name (FISICA_ + CORPO + _ + X); unidade is the value's unit as
// written (and as read, unless significado says otherwise); faixa says what minimo..maximo
// means: ENGINE_SEM_FAIXA none, ENGINE_FAIXA_RECUSADA a value outside is refused with a
// message, ENGINE_FAIXA_LIMITADA it is brought to the nearest bound, ENGINE_FAIXA_LIVRE the
// values that mean something, stored as given; acesso "le" read and written, "e" written only
// (reads 0), "l" read only (writes are ignored).
#pragma once

#include "core/engine.h"

enum : char {
    ENGINE_SEM_FAIXA = '-',
    ENGINE_FAIXA_RECUSADA = 'R',
    ENGINE_FAIXA_LIMITADA = 'L',
    ENGINE_FAIXA_LIVRE = 'V',
};

// One row as data, for the setters' checks and the tools that print the tables.
struct engine_linha {
    const char* nome;
    unsigned numero;
    const char* unidade;
    longo minimo, maximo;
    char faixa;
    const char* acesso;
    const char* significado;
};

#define ENGINE_LINHA(prefixo, grupo, nome, numero, unidade, minimo, maximo, faixa, acesso,         \
                     significado)                                                                  \
    {#prefixo "_" #grupo "_" #nome, numero, unidade, minimo, maximo, faixa, acesso, significado},

// The row of a property in a table of quantidade rows; null when it has none.
inline const engine_linha* engine_tabela_linha(const engine_linha* tabela, unsigned quantidade,
                                               unsigned numero) {
    for (unsigned i = 0; i < quantidade; i++)
        if (tabela[i].numero == numero) return &tabela[i];
    return nullptr;
}

// Whether a value is outside the bounds the row enforces (refused or limited).
inline bool engine_linha_fora(const engine_linha& linha, longo valor) {
    bool aplica = linha.faixa == ENGINE_FAIXA_RECUSADA || linha.faixa == ENGINE_FAIXA_LIMITADA;
    return aplica && (valor < linha.minimo || valor > linha.maximo);
}
