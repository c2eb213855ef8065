// Property tables: what every module registers, one row per property, kept next to the module's
// header (fisica_tabela.h, video_tabela.h, ...). A table is a macro that calls its argument once
// per row, so the header's named numbers, the registration, the setters' range checks and the
// reference page are all made from the same rows and cannot drift apart:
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

#include <cstddef>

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

// What a module registers for one row: its number, getter and setter, and imediata ('S': a
// value bound to it is pushed into the object at once; 'N': read when asked for).
struct engine_acesso {
    unsigned numero;
    engine_pegar pegar;
    engine_mudar mudar;
    char imediata;
};

// Whether a row's name starts with grupo ("VIDEO_ANIMACAO_"): a model's rows may be registered
// by several files, a group each.
constexpr bool engine_linha_doGrupo(const engine_linha& linha, const char* grupo) {
    const char* nome = linha.nome;
    while (*grupo && *nome == *grupo) nome++, grupo++;
    return *grupo == 0;
}

// Whether acessos holds, in order, one entry for each row of the group and nothing else. Meant
// for a static_assert beside the entries, so that a row added without its functions, or
// functions left without their row, do not build.
template <size_t N, size_t M>
constexpr bool engine_tabela_confere(const engine_linha (&linhas)[N], const char* grupo,
                                     const engine_acesso (&acessos)[M]) {
    size_t j = 0;
    for (size_t i = 0; i < N; i++) {
        if (!engine_linha_doGrupo(linhas[i], grupo)) continue;
        if (j == M || acessos[j].numero != linhas[i].numero) return false;
        j++;
    }
    return j == M;
}

// Registers each row of the group under its number with the functions of its entry in acessos
// (checked by engine_tabela_confere).
template <size_t N, size_t M>
void engine_registrarTabela(unsigned modulo, unsigned modelo, const engine_linha (&linhas)[N],
                            const char* grupo, const engine_acesso (&acessos)[M]) {
    size_t j = 0;
    for (size_t i = 0; i < N && j < M; i++)
        if (engine_linha_doGrupo(linhas[i], grupo)) {
            const engine_acesso& a = acessos[j++];
            engine_registrarPropriedade(modulo, modelo, linhas[i].numero, a.pegar, a.mudar,
                                        a.imediata);
        }
}

// One model's properties read and written by their names, for the games: prefixo_pegar(id, NOME)
// and prefixo_mudar(id, NOME, valor) (null or the registry's message). The names of each model
// are an enum of their own, so a name of another model does not compile.
#define ENGINE_PROPRIEDADES(prefixo, Tipo, modulo, modelo)                                          \
    inline longo prefixo##_pegar(unsigned id, Tipo propriedade) {                                  \
        return engine_propriedade_pegarValor(modulo, modelo, propriedade, id, nullptr);            \
    }                                                                                              \
    inline char* prefixo##_mudar(unsigned id, Tipo propriedade, longo valor) {                     \
        return engine_propriedade_mudarValor(modulo, modelo, propriedade, id, valor);              \
    }
