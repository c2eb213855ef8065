// Engine core internals: the records behind the ids, the operations on vectors given
// directly, and the registry's evaluation and invalidation steps. Shared by the engine's
// own files and by the tests; modules use engine.h only.
#pragma once

#include "core/engine.h"

// --- Message texts (defined once, in engine.cpp) ---

extern char ENGINE_POSICAO_INVALIDA[];
extern char ENGINE_INDICE_VAZIO[];
extern char ENGINE_NOME_NAO_ENCONTRADO[];
extern char ENGINE_MODULO_INVALIDO[];
extern char ENGINE_VETOR_PONTEIROS_INVALIDO[];
extern char ENGINE_VETOR_INTEIROS_INVALIDO[];
extern char ENGINE_VETOR_PERSISTENTE_INVALIDO[];
extern char ENGINE_INDICE_NAO_ENCONTRADO[];
extern char ENGINE_MODELO_INVALIDO[];
extern char ENGINE_PROPRIEDADE_INVALIDA[];
extern char ENGINE_RECURSO_INVALIDO[];
extern char ENGINE_ERRO_INSERIR_POSICAO[];
extern char ENGINE_CONFIGURACAO_INVALIDA[];
extern char ENGINE_CONFIGURACAO_APLICADA_INVALIDA[];

// Growing a vector to a given position stops here: a wild position must fail, not
// allocate gigabytes.
const unsigned ENGINE_POSICAO_MAXIMA = 1u << 24;

// --- Vectors ---

// Slot k holds position k+1. capacidade is the allocated length (grows by doubling).
struct _engine_vetorPonteiro {
    void** itens;
    unsigned quantidade;
    unsigned capacidade;
};

struct _engine_vetorInteiro {
    longo* itens;
    unsigned quantidade;
    unsigned capacidade;
};

// Positions never move. livres is a queue of the empty slots below the last one, oldest
// first, held in livres[livresInicio..livresFim). Entries for slots dropped by a shrink are
// left in place and skipped when met; quantidadeLivres counts only the live ones.
struct _engine_vetorPersistente {
    void** itens;
    unsigned quantidade;
    unsigned capacidade;
    unsigned* livres;
    unsigned quantidadeLivres;
    unsigned livresInicio;
    unsigned livresFim;
    unsigned livresCapacidade;
};

// Entry of a named index (a pointer vector sorted by nome).
struct _engine_entradaIndice {
    void* valor;
    char* nome;
};

void ENGINE_construirVetorPonteiro(_engine_vetorPonteiro* v);
void ENGINE_construirVetorInteiro(_engine_vetorInteiro* v);
// Releases the arrays, never the pointees.
void ENGINE_liberarVetorPonteiro(_engine_vetorPonteiro* v);
void ENGINE_liberarVetorInteiro(_engine_vetorInteiro* v);
void ENGINE_liberarVetorPersistente(_engine_vetorPersistente* v);

// Appends; the new quantidade, 0 if it could not grow.
unsigned ENGINE_inserirPonteiro(_engine_vetorPonteiro* v, void* ponteiro);
char* ENGINE_inserirPonteiroEm(_engine_vetorPonteiro* v, void* ponteiro, unsigned posicao);
// liberar 'S' frees the pointee.
char* ENGINE_apagarPonteiro(_engine_vetorPonteiro* v, unsigned posicao, char liberar);
char* ENGINE_limparPonteiro(_engine_vetorPonteiro* v, unsigned posicao);
// Item at a 1-based position, null when out of range. Inline: every registry lookup goes
// through three of these.
inline void* ENGINE_pegarPonteiro(const _engine_vetorPonteiro* v, unsigned posicao) {
    if (!v || posicao == 0 || posicao > v->quantidade) return nullptr;
    return v->itens[posicao - 1];
}

unsigned ENGINE_inserirNumero(_engine_vetorInteiro* v, longo numero);
char* ENGINE_apagarNumero(_engine_vetorInteiro* v, unsigned posicao);

void ENGINE_construirVetorPersistente(_engine_vetorPersistente* v);
// The new item's position; 0 for a null vector or pointer, or when it could not grow.
unsigned ENGINE_inserirPersistente(_engine_vetorPersistente* v, void* ponteiro);
char* ENGINE_apagarPersistente(_engine_vetorPersistente* v, unsigned posicao);
inline void* ENGINE_pegarPersistente(const _engine_vetorPersistente* v, unsigned posicao) {
    if (!v || posicao == 0 || posicao > v->quantidade) return nullptr;
    return v->itens[posicao - 1];
}
// Copies up to maximo live free slots (0-based, oldest first); returns how many exist.
unsigned ENGINE_pegarLivres(const _engine_vetorPersistente* v, unsigned* destino, unsigned maximo);

int ENGINE_inserirIndice(_engine_vetorPonteiro* indice, const char* nome, void* valor);
void* ENGINE_pegarValorEmIndice(_engine_vetorPonteiro* indice, const char* nome);
char* ENGINE_apagarIndice(_engine_vetorPonteiro* indice, const char* nome, char liberar);
// 0-based place of the first entry not less than nome (case-sensitive).
unsigned ENGINE_pegarIndice(_engine_vetorPonteiro* indice, const char* nome);

// --- Registry ---

struct _engine_posicao {
    longo valorBase;
    longo valor;
    unsigned recurso;
    char valida;
    _engine_vetorInteiro dependentes;
};

struct _engine_propriedade {
    engine_pegar pegar;
    engine_mudar mudar;
    _engine_vetorPonteiro posicoes;
    char imediata;
};

struct _engine_modelo {
    _engine_vetorPonteiro propriedades;
    _engine_vetorPersistente configuracoes;
    _engine_vetorPersistente configuracoesAplicadas;
};

struct _engine_modulo {
    _engine_vetorPersistente vetoresPonteiro;
    _engine_vetorPersistente vetoresInteiro;
    _engine_vetorPersistente vetoresPersistente;
    _engine_vetorPonteiro modelos;
};

enum { ENGINE_REFERENCIA = 0, ENGINE_OPERACAO = 1 };
// Bits of _engine_recurso::ocupado.
enum { ENGINE_AVALIANDO = 1, ENGINE_INVALIDANDO = 2 };

struct _engine_termoReferencia {
    unsigned modulo;
    unsigned modelo;
    unsigned propriedade;
    unsigned posicao;
};

struct _engine_termoOperacao {
    unsigned operando1;
    unsigned operando2;
    int operacao;
};

struct _engine_recurso {
    union {
        _engine_termoReferencia referencia;
        _engine_termoOperacao operacao;
    } termo;
    longo valor;
    unsigned tipo;
    char valido;
    // ENGINE_AVALIANDO / ENGINE_INVALIDANDO while in progress, so that a cycle made of
    // reused ids ends instead of recursing for ever.
    char ocupado;
    _engine_vetorInteiro dependentes;
    _engine_vetorInteiro vinculoModulos;
    _engine_vetorInteiro vinculoModelos;
    _engine_vetorInteiro vinculoPropriedades;
    _engine_vetorInteiro vinculoPosicoes;
};

// Lookups that check every level; on failure *erro (when given) gets the first level's text.
_engine_modulo* ENGINE_pegarModulo(unsigned modulo);
_engine_modelo* ENGINE_pegarModelo(unsigned modulo, unsigned modelo, char** erro);
_engine_propriedade* ENGINE_pegarPropriedade(unsigned modulo, unsigned modelo, unsigned propriedade,
                                             char** erro);
_engine_posicao* ENGINE_pegarPosicao(_engine_propriedade* propriedade, unsigned posicao);
_engine_recurso* ENGINE_pegarRecurso(unsigned recurso);

longo ENGINE_pegarValor(unsigned recurso, char* valido);
// engine_propriedade_mudarValor once the property and the position (null: none) are known.
char* ENGINE_mudarValor(unsigned modulo, unsigned modelo, unsigned propriedade, unsigned posicao,
                        _engine_propriedade* prop, _engine_posicao* pos, longo valor);
void ENGINE_corrigirPosicao(_engine_posicao* posicao, char* valido);
void ENGINE_invalidarPosicao(unsigned modulo, unsigned modelo, unsigned propriedade,
                             unsigned posicao, _engine_propriedade* registro,
                             _engine_posicao* registroPosicao);
void ENGINE_invalidarRecurso(unsigned recurso);

// --- Configurations ---

struct _engine_ponto {
    _engine_vetorPonteiro continuos; // slot = property number, items are longo*
    _engine_vetorPonteiro discretos;
    longo duracao;
    unsigned primeira; // the lowest property the point sets, 0 while it sets none
};

struct _engine_sequencia {
    _engine_vetorPonteiro pontos;
    unsigned destino;
    longo modo;
};

struct _engine_config {
    _engine_vetorPonteiro sequencias;
    _engine_vetorInteiro aplicacoes; // in no particular order
    unsigned velocidade;
};

struct _engine_configAplicada {
    unsigned configuracao;
    unsigned sequencia;
    unsigned ponto;
    ulongo inicio;
    longo restoVelocidade;
    unsigned restante;
    float* fracoes; // index = property number - 1
    unsigned quantidadeFracoes;
    int* repeticoes; // index = sequence
    unsigned quantidadeRepeticoes;
    unsigned posicao;
    unsigned indice; // its place in its configuration's aplicacoes, from 0
};
