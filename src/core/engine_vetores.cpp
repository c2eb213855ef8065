// Engine vectors (pointer, integer, persistent), the named index, and the module vector
// interface built on them.
//
// Arrays grow by doubling and shrink by halving when a quarter full, so n appends or n
// persistent inserts/removes cost O(n) in all; positions, order and results are those of
// exact-size arrays.
#include "core/dados.h"
#include "core/engine_interno.h"

#include <cstdlib>
#include <cstring>

// --- Internal helpers ---

// Makes room for at least `necessario` items of `tamanho` bytes.
static bool ENGINE_reservar(void** array, unsigned* capacidade, unsigned necessario,
                            size_t tamanho) {
    // Enough room already: nothing is reallocated.
    if (necessario <= *capacidade) return true;
    // Capacities start at 4 and only double or halve, so they stay powers of two; capping the
    // request at 2^30 keeps the doubling below from overflowing unsigned.
    if (necessario > (1u << 30)) return false;
    unsigned nova = *capacidade ? *capacidade : 4;
    while (nova < necessario) nova *= 2;
    // On failure realloc keeps the old array, so returning false leaves the vector usable and
    // unchanged. Example: capacity 4, need 9: 8, then 16.
    void* novo = realloc(*array, (size_t)nova * tamanho);
    if (!novo) return false;
    *array = novo;
    *capacidade = nova;
    return true;
}

// Gives memory back once the array is mostly unused.
static void ENGINE_encolher(void** array, unsigned* capacidade, unsigned quantidade,
                            size_t tamanho) {
    // An empty vector gives its whole array back; the next reserve starts again at 4.
    if (quantidade == 0) {
        free(*array);
        *array = nullptr;
        *capacidade = 0;
        return;
    }
    // Halves only from 32 up and at most a quarter full, so afterwards the array is at most half
    // full and the next append cannot regrow it at once. Example: capacity 64 with 16 items
    // becomes 32; with 17 it stays 64.
    if (*capacidade < 32 || quantidade > *capacidade / 4) return;
    unsigned nova = *capacidade / 2;
    void* novo = realloc(*array, (size_t)nova * tamanho);
    // A failed shrink keeps the larger array, which is still valid.
    if (!novo) return;
    *array = novo;
    *capacidade = nova;
}

// --- Pointer vectors ---

void ENGINE_construirVetorPonteiro(_engine_vetorPonteiro* v) {
    if (!v) return;
    v->itens = nullptr;
    v->quantidade = 0;
    v->capacidade = 0;
}

void ENGINE_liberarVetorPonteiro(_engine_vetorPonteiro* v) {
    // Frees only the array, then resets the fields so the vector can be reused.
    if (!v) return;
    free(v->itens);
    ENGINE_construirVetorPonteiro(v);
}

// The returned count is also the new item's 1-based position.
unsigned ENGINE_inserirPonteiro(_engine_vetorPonteiro* v, void* ponteiro) {
    if (!v) return 0;
    if (!ENGINE_reservar((void**)&v->itens, &v->capacidade, v->quantidade + 1, sizeof(void*)))
        return 0;
    v->itens[v->quantidade++] = ponteiro;
    return v->quantidade;
}

char* ENGINE_inserirPonteiroEm(_engine_vetorPonteiro* v, void* ponteiro, unsigned posicao) {
    if (!v || posicao == 0) return ENGINE_POSICAO_INVALIDA;
    // Inside the range an occupied slot is pushed right, while an empty (null) slot is filled in
    // place. Example: [A,null,C] with X at 2 gives [A,X,C]; X at 1 gives [X,A,null,C].
    if (posicao <= v->quantidade) {
        if (v->itens[posicao - 1]) {
            if (!ENGINE_reservar((void**)&v->itens, &v->capacidade, v->quantidade + 1,
                                 sizeof(void*)))
                return ENGINE_POSICAO_INVALIDA;
            // Moves the items from posicao to the end one slot right.
            memmove(v->itens + posicao, v->itens + posicao - 1,
                    (size_t)(v->quantidade - posicao + 1) * sizeof(void*));
            v->quantidade++;
        }
        v->itens[posicao - 1] = ponteiro;
        return nullptr;
    }
    // Past the end the gap is filled with nulls. Example: quantidade 2, posicao 5: slots 3 and 4
    // become null, slot 5 gets the pointer, quantidade becomes 5.
    if (posicao > ENGINE_POSICAO_MAXIMA ||
        !ENGINE_reservar((void**)&v->itens, &v->capacidade, posicao, sizeof(void*)))
        return ENGINE_POSICAO_INVALIDA;
    for (unsigned i = v->quantidade; i < posicao - 1; i++) v->itens[i] = nullptr;
    v->itens[posicao - 1] = ponteiro;
    v->quantidade = posicao;
    return nullptr;
}

char* ENGINE_apagarPonteiro(_engine_vetorPonteiro* v, unsigned posicao, char liberar) {
    if (!v || posicao == 0 || posicao > v->quantidade) return ENGINE_POSICAO_INVALIDA;
    // Any value other than 'S' leaves the pointee to the caller. Later items then move one
    // position down.
    if (liberar == 'S') free(v->itens[posicao - 1]);
    memmove(v->itens + posicao - 1, v->itens + posicao,
            (size_t)(v->quantidade - posicao) * sizeof(void*));
    v->quantidade--;
    ENGINE_encolher((void**)&v->itens, &v->capacidade, v->quantidade, sizeof(void*));
    return nullptr;
}

char* ENGINE_limparPonteiro(_engine_vetorPonteiro* v, unsigned posicao) {
    // Frees the pointee but keeps the slot, as null, so no position moves and quantidade is
    // unchanged.
    if (!v || posicao == 0 || posicao > v->quantidade) return ENGINE_POSICAO_INVALIDA;
    free(v->itens[posicao - 1]);
    v->itens[posicao - 1] = nullptr;
    return nullptr;
}

// --- Integer vectors ---

void ENGINE_construirVetorInteiro(_engine_vetorInteiro* v) {
    if (!v) return;
    v->itens = nullptr;
    v->quantidade = 0;
    v->capacidade = 0;
}

void ENGINE_liberarVetorInteiro(_engine_vetorInteiro* v) {
    if (!v) return;
    free(v->itens);
    ENGINE_construirVetorInteiro(v);
}

// The new count, which is the new number's position; 0 on a null vector or failed growth.
unsigned ENGINE_inserirNumero(_engine_vetorInteiro* v, longo numero) {
    if (!v) return 0;
    if (!ENGINE_reservar((void**)&v->itens, &v->capacidade, v->quantidade + 1, sizeof(longo)))
        return 0;
    v->itens[v->quantidade++] = numero;
    return v->quantidade;
}

char* ENGINE_apagarNumero(_engine_vetorInteiro* v, unsigned posicao) {
    // Later numbers move one position down.
    if (!v || posicao == 0 || posicao > v->quantidade) return ENGINE_POSICAO_INVALIDA;
    memmove(v->itens + posicao - 1, v->itens + posicao,
            (size_t)(v->quantidade - posicao) * sizeof(longo));
    v->quantidade--;
    ENGINE_encolher((void**)&v->itens, &v->capacidade, v->quantidade, sizeof(longo));
    return nullptr;
}

// --- Persistent vectors ---

void ENGINE_construirVetorPersistente(_engine_vetorPersistente* v) {
    if (!v) return;
    // All-zero fields are an empty vector with an empty free queue.
    memset(v, 0, sizeof *v);
}

void ENGINE_liberarVetorPersistente(_engine_vetorPersistente* v) {
    // Frees the slot array and the queue, never the pointees.
    if (!v) return;
    free(v->itens);
    free(v->livres);
    ENGINE_construirVetorPersistente(v);
}

// An entry of the free queue is live when its slot is still below the end and empty.
// Entries for slots dropped by a shrink can only be met again after the vector grows, and
// it grows only when no live entry is left, at which point the queue is emptied.
static bool ENGINE_livreVivo(const _engine_vetorPersistente* v, unsigned indice) {
    return indice < v->quantidade && !v->itens[indice];
}

static bool ENGINE_empilharLivre(_engine_vetorPersistente* v, unsigned indice) {
    // Queue reached the end of its array: rebuild it. Example: capacity 8 with 3 live entries
    // stays 8 and is compacted to 3 entries before the append; with 4 live entries it becomes 16.
    if (v->livresFim == v->livresCapacidade) {
        // Compact the live entries to the front, doubling only when they fill half.
        unsigned capacidade = v->livresCapacidade ? v->livresCapacidade : 8;
        if (v->quantidadeLivres + 1 > capacidade / 2) capacidade *= 2;
        unsigned* novo = (unsigned*)malloc((size_t)capacidade * sizeof(unsigned));
        if (!novo) return false;
        unsigned n = 0;
        // Stale entries are dropped while copying.
        for (unsigned k = v->livresInicio; k < v->livresFim; k++)
            if (ENGINE_livreVivo(v, v->livres[k])) novo[n++] = v->livres[k];
        free(v->livres);
        v->livres = novo;
        v->livresCapacidade = capacidade;
        v->livresInicio = 0;
        v->livresFim = n;
    }
    v->livres[v->livresFim++] = indice;
    v->quantidadeLivres++;
    return true;
}

unsigned ENGINE_inserirPersistente(_engine_vetorPersistente* v, void* ponteiro) {
    // Null is rejected because a null slot is what marks a free position.
    if (!v || !ponteiro) return 0;
    // Takes the oldest queued slot; stale entries met on the way are consumed and skipped.
    while (v->quantidadeLivres && v->livresInicio < v->livresFim) {
        unsigned i = v->livres[v->livresInicio++];
        if (!ENGINE_livreVivo(v, i)) continue;
        v->quantidadeLivres--;
        v->itens[i] = ponteiro;
        return i + 1;
    }
    // No live free slot remains: the queue is reset and the item goes to the end.
    v->quantidadeLivres = 0;
    v->livresInicio = v->livresFim = 0;
    // Failed growth returns 0 and leaves the vector as it was.
    if (!ENGINE_reservar((void**)&v->itens, &v->capacidade, v->quantidade + 1, sizeof(void*)))
        return 0;
    v->itens[v->quantidade++] = ponteiro;
    return v->quantidade;
}

char* ENGINE_apagarPersistente(_engine_vetorPersistente* v, unsigned posicao) {
    // Removing an empty slot is an error, so a position is never freed or queued twice. The
    // pointee is freed.
    if (!v || posicao == 0 || posicao > v->quantidade || !v->itens[posicao - 1])
        return ENGINE_POSICAO_INVALIDA;
    // A slot below the last becomes a hole that a later insert reuses.
    if (posicao < v->quantidade) {
        // Queue first, so that a failed allocation changes nothing.
        if (!ENGINE_empilharLivre(v, posicao - 1)) return ENGINE_POSICAO_INVALIDA;
        free(v->itens[posicao - 1]);
        v->itens[posicao - 1] = nullptr;
        return nullptr;
    }
    // Removing the last slot shortens the vector instead of queuing a hole.
    free(v->itens[posicao - 1]);
    v->itens[posicao - 1] = nullptr;
    v->quantidade--;
    // Each empty slot dropped here held exactly one live queue entry.
    while (v->quantidade && !v->itens[v->quantidade - 1]) {
        v->quantidade--;
        v->quantidadeLivres--;
    }
    // With no live entries left, the queue restarts at its front.
    if (!v->quantidadeLivres) v->livresInicio = v->livresFim = 0;
    ENGINE_encolher((void**)&v->itens, &v->capacidade, v->quantidade, sizeof(void*));
    return nullptr;
}

// Counts every live entry even past maximo or with a null destino, so a first call with null gives
// the buffer size.
unsigned ENGINE_pegarLivres(const _engine_vetorPersistente* v, unsigned* destino, unsigned maximo) {
    if (!v) return 0;
    unsigned n = 0;
    for (unsigned k = v->livresInicio; k < v->livresFim; k++) {
        if (!ENGINE_livreVivo(v, v->livres[k])) continue;
        if (destino && n < maximo) destino[n] = v->livres[k];
        n++;
    }
    return n;
}

// --- Named index ---

static const char* ENGINE_nomeEntrada(const _engine_vetorPonteiro* indice, unsigned k) {
    // A null slot or missing name compares as the empty string.
    const _engine_entradaIndice* e = (const _engine_entradaIndice*)indice->itens[k];
    return e && e->nome ? e->nome : "";
}

// The first entry not less than chave, or the count: binary search for the last entry
// not greater than chave, then one step up when it is less.
static unsigned ENGINE_buscarIndice(const _engine_vetorPonteiro* indice, const char* chave) {
    // Example: names a, c, e and chave d: lo ends on c, which is less than d, so the result is 2
    // (e). For z the result is 3, the count; for 0 it is 0.
    unsigned n = indice->quantidade;
    if (n == 0) return 0;
    unsigned lo = 0, hi = n;
    while (lo + 1 < hi) {
        unsigned meio = lo + (hi - lo) / 2;
        if (strcmp(ENGINE_nomeEntrada(indice, meio), chave) <= 0)
            lo = meio;
        else
            hi = meio;
    }
    if (strcmp(ENGINE_nomeEntrada(indice, lo), chave) < 0) lo++;
    return lo;
}

// Position (1-based) of the entry named exactly chave, 0 if none.
static unsigned ENGINE_acharEntrada(const _engine_vetorPonteiro* indice, const char* chave) {
    unsigned lo = ENGINE_buscarIndice(indice, chave);
    // The null check keeps an empty slot, read as "", from matching an empty chave.
    if (lo < indice->quantidade && indice->itens[lo] &&
        strcmp(ENGINE_nomeEntrada(indice, lo), chave) == 0)
        return lo + 1;
    return 0;
}

int ENGINE_inserirIndice(_engine_vetorPonteiro* indice, const char* nome, void* valor) {
    if (!indice || !nome) return 0;
    // Stores the copy from dados_texto_paraMinusculo; the lookups below convert their name the
    // same way, so they find what was stored here.
    char* chave = dados_texto_paraMinusculo(nome);
    if (!chave) return 0;
    // A repeated name only replaces the value; the old value is not freed and the new key copy is.
    // Every path returns 0, so the result tells nothing.
    if (unsigned p = ENGINE_acharEntrada(indice, chave)) {
        ((_engine_entradaIndice*)indice->itens[p - 1])->valor = valor;
        free(chave);
        return 0;
    }
    _engine_entradaIndice* entrada = (_engine_entradaIndice*)malloc(sizeof *entrada);
    if (!entrada) {
        free(chave);
        return 0;
    }
    entrada->valor = valor;
    entrada->nome = chave;
    // Inserting before the first name not less than the key keeps the index sorted. On failure
    // both the key and the entry are freed.
    if (ENGINE_inserirPonteiroEm(indice, entrada, ENGINE_buscarIndice(indice, chave) + 1)) {
        free(chave);
        free(entrada);
    }
    return 0;
}

// A stored null value and a missing name both give null.
void* ENGINE_pegarValorEmIndice(_engine_vetorPonteiro* indice, const char* nome) {
    if (!indice || !nome || indice->quantidade == 0) return nullptr;
    char* chave = dados_texto_paraMinusculo(nome);
    if (!chave) return nullptr;
    unsigned p = ENGINE_acharEntrada(indice, chave);
    free(chave);
    return p ? ((_engine_entradaIndice*)indice->itens[p - 1])->valor : nullptr;
}

// The entry record is released whatever the flag: nobody else holds it, and with its
// name gone it would only leak. The value is never released.
char* ENGINE_apagarIndice(_engine_vetorPonteiro* indice, const char* nome, char liberar) {
    (void)liberar;
    // An empty or null index is reported before a null name.
    if (!indice || indice->quantidade == 0) return ENGINE_INDICE_VAZIO;
    if (!nome) return ENGINE_NOME_NAO_ENCONTRADO;
    char* chave = dados_texto_paraMinusculo(nome);
    if (!chave) return ENGINE_NOME_NAO_ENCONTRADO;
    unsigned p = ENGINE_acharEntrada(indice, chave);
    free(chave);
    if (!p) return ENGINE_NOME_NAO_ENCONTRADO;
    // The name is freed here and the entry record by apagarPonteiro with 'S'; the value itself
    // stays with the caller.
    free(((_engine_entradaIndice*)indice->itens[p - 1])->nome);
    return ENGINE_apagarPonteiro(indice, p, 'S');
}

unsigned ENGINE_pegarIndice(_engine_vetorPonteiro* indice, const char* nome) {
    // Searches with nome as given, without the conversion insert applies to stored keys.
    if (!indice || !nome) return 0;
    return ENGINE_buscarIndice(indice, nome);
}

// --- Module vectors ---

static _engine_vetorPonteiro* ENGINE_vetorPonteiro(unsigned modulo, unsigned id, char** erro) {
    // erro must not be null: each failure writes to it, with the module error taking precedence
    // over the vector error.
    _engine_modulo* m = ENGINE_pegarModulo(modulo);
    if (!m) {
        *erro = ENGINE_MODULO_INVALIDO;
        return nullptr;
    }
    // Id 0, an id beyond the end and a removed id all come back null.
    auto* v = (_engine_vetorPonteiro*)ENGINE_pegarPersistente(&m->vetoresPonteiro, id);
    if (!v) *erro = ENGINE_VETOR_PONTEIROS_INVALIDO;
    return v;
}

static _engine_vetorInteiro* ENGINE_vetorInteiro(unsigned modulo, unsigned id, char** erro) {
    _engine_modulo* m = ENGINE_pegarModulo(modulo);
    if (!m) {
        *erro = ENGINE_MODULO_INVALIDO;
        return nullptr;
    }
    auto* v = (_engine_vetorInteiro*)ENGINE_pegarPersistente(&m->vetoresInteiro, id);
    if (!v) *erro = ENGINE_VETOR_INTEIROS_INVALIDO;
    return v;
}

static _engine_vetorPersistente* ENGINE_vetorPersistente(unsigned modulo, unsigned id,
                                                         char** erro) {
    _engine_modulo* m = ENGINE_pegarModulo(modulo);
    if (!m) {
        *erro = ENGINE_MODULO_INVALIDO;
        return nullptr;
    }
    auto* v = (_engine_vetorPersistente*)ENGINE_pegarPersistente(&m->vetoresPersistente, id);
    if (!v) *erro = ENGINE_VETOR_PERSISTENTE_INVALIDO;
    return v;
}

// Stores a zeroed record of `tamanho` bytes in a collection; its id, 0 on failure.
static unsigned ENGINE_criarVetor(_engine_vetorPersistente* colecao, size_t tamanho) {
    // A zeroed record matches the state each construir function gives, so the new vector is empty
    // and usable at once.
    void* v = calloc(1, tamanho);
    if (!v) return 0;
    unsigned id = ENGINE_inserirPersistente(colecao, v);
    // If the id cannot be stored the record is freed, so nothing leaks.
    if (!id) free(v);
    return id;
}

// 0 for an unknown module.
unsigned engine_criarVetorPonteiro(unsigned modulo) {
    _engine_modulo* m = ENGINE_pegarModulo(modulo);
    return m ? ENGINE_criarVetor(&m->vetoresPonteiro, sizeof(_engine_vetorPonteiro)) : 0;
}

unsigned engine_criarVetorInteiro(unsigned modulo) {
    _engine_modulo* m = ENGINE_pegarModulo(modulo);
    return m ? ENGINE_criarVetor(&m->vetoresInteiro, sizeof(_engine_vetorInteiro)) : 0;
}

unsigned engine_criarVetorPersistente(unsigned modulo) {
    _engine_modulo* m = ENGINE_pegarModulo(modulo);
    return m ? ENGINE_criarVetor(&m->vetoresPersistente, sizeof(_engine_vetorPersistente)) : 0;
}

// Frees the vector's arrays and then its record; the pointers it held are not freed. Its id goes
// back to the module's free queue for reuse.
char* engine_destruirVetorPonteiro(unsigned modulo, unsigned id) {
    char* erro = nullptr;
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(modulo, id, &erro);
    if (!v) return erro;
    ENGINE_liberarVetorPonteiro(v);
    // The module is known to exist here, since the lookup above succeeded.
    return ENGINE_apagarPersistente(&ENGINE_pegarModulo(modulo)->vetoresPonteiro, id);
}

char* engine_destruirVetorInteiro(unsigned modulo, unsigned id) {
    char* erro = nullptr;
    _engine_vetorInteiro* v = ENGINE_vetorInteiro(modulo, id, &erro);
    if (!v) return erro;
    ENGINE_liberarVetorInteiro(v);
    return ENGINE_apagarPersistente(&ENGINE_pegarModulo(modulo)->vetoresInteiro, id);
}

char* engine_destruirVetorPersistente(unsigned modulo, unsigned id) {
    char* erro = nullptr;
    _engine_vetorPersistente* v = ENGINE_vetorPersistente(modulo, id, &erro);
    if (!v) return erro;
    ENGINE_liberarVetorPersistente(v);
    return ENGINE_apagarPersistente(&ENGINE_pegarModulo(modulo)->vetoresPersistente, id);
}

// Rejects null pointers; adicionarPonteiroEm does not, so it can leave empty slots.
unsigned engine_vetorPonteiro_adicionarPonteiro(unsigned modulo, unsigned id, void* ponteiro) {
    char* erro = nullptr;
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(modulo, id, &erro);
    if (!v || !ponteiro) return 0;
    return ENGINE_inserirPonteiro(v, ponteiro);
}

// Growth past the end fills the gap with nulls, up to ENGINE_POSICAO_MAXIMA.
char* engine_vetorPonteiro_adicionarPonteiroEm(unsigned modulo, unsigned id, void* ponteiro,
                                               unsigned posicao) {
    char* erro = nullptr;
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(modulo, id, &erro);
    if (!v) return erro;
    return ENGINE_inserirPonteiroEm(v, ponteiro, posicao);
}

// Bad ids give a null vector, which the lookup turns into null.
void* engine_vetorPonteiro_pegarPonteiro(unsigned modulo, unsigned id, unsigned posicao) {
    char* erro = nullptr;
    return ENGINE_pegarPonteiro(ENGINE_vetorPonteiro(modulo, id, &erro), posicao);
}

unsigned engine_vetorPonteiro_pegarTamanho(unsigned modulo, unsigned id) {
    char* erro = nullptr;
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(modulo, id, &erro);
    return v ? v->quantidade : 0;
}

// Frees the pointee and moves later items down.
char* engine_vetorPonteiro_removerPonteiro(unsigned modulo, unsigned id, unsigned posicao) {
    char* erro = nullptr;
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(modulo, id, &erro);
    if (!v) return erro;
    return ENGINE_apagarPonteiro(v, posicao, 'S');
}

// Hands the pointee back unfreed; the caller then owns it. A null result may also mean a stored
// null.
void* engine_vetorPonteiro_retirarPonteiro(unsigned modulo, unsigned id, unsigned posicao) {
    char* erro = nullptr;
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(modulo, id, &erro);
    if (!v || posicao == 0 || posicao > v->quantidade) return nullptr;
    void* item = v->itens[posicao - 1];
    ENGINE_apagarPonteiro(v, posicao, 'N');
    return item;
}

// Frees the pointee but keeps its position, as null.
char* engine_vetorPonteiro_limparPonteiro(unsigned modulo, unsigned id, unsigned posicao) {
    char* erro = nullptr;
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(modulo, id, &erro);
    if (!v) return erro;
    return ENGINE_limparPonteiro(v, posicao);
}

// Bad ids give a null vector, and the insert then returns 0.
int engine_vetorPonteiro_indice_adicionarPonteiro(unsigned modulo, unsigned id, const char* nome,
                                                  void* valor) {
    char* erro = nullptr;
    return ENGINE_inserirIndice(ENGINE_vetorPonteiro(modulo, id, &erro), nome, valor);
}

void* engine_vetorPonteiro_indice_pegarPonteiro(unsigned modulo, unsigned id, const char* nome) {
    char* erro = nullptr;
    return ENGINE_pegarValorEmIndice(ENGINE_vetorPonteiro(modulo, id, &erro), nome);
}

// A module error passes through; any other lookup failure is reported as index-not-found.
char* engine_vetorPonteiro_indice_removerPonteiro(unsigned modulo, unsigned id, const char* nome,
                                                  char liberar) {
    char* erro = nullptr;
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(modulo, id, &erro);
    if (!v) return erro == ENGINE_MODULO_INVALIDO ? erro : ENGINE_INDICE_NAO_ENCONTRADO;
    return ENGINE_apagarIndice(v, nome, liberar);
}

// 0 on bad ids or failed growth.
unsigned engine_vetorInteiro_adicionarNumero(unsigned modulo, unsigned id, longo numero) {
    char* erro = nullptr;
    return ENGINE_inserirNumero(ENGINE_vetorInteiro(modulo, id, &erro), numero);
}

// Bad ids and bad positions give 0, the same as a stored 0.
longo engine_vetorInteiro_pegarNumero(unsigned modulo, unsigned id, unsigned posicao) {
    char* erro = nullptr;
    _engine_vetorInteiro* v = ENGINE_vetorInteiro(modulo, id, &erro);
    if (!v || posicao == 0 || posicao > v->quantidade) return 0;
    return v->itens[posicao - 1];
}

unsigned engine_vetorInteiro_pegarTamanho(unsigned modulo, unsigned id) {
    char* erro = nullptr;
    _engine_vetorInteiro* v = ENGINE_vetorInteiro(modulo, id, &erro);
    return v ? v->quantidade : 0;
}

char* engine_vetorInteiro_removerNumero(unsigned modulo, unsigned id, unsigned posicao) {
    char* erro = nullptr;
    _engine_vetorInteiro* v = ENGINE_vetorInteiro(modulo, id, &erro);
    if (!v) return erro;
    return ENGINE_apagarNumero(v, posicao);
}

// Position of the stored pointer, which stays fixed while it is stored; 0 on bad ids, a null
// pointer or failed growth.
unsigned engine_vetorPersistente_adicionarPonteiro(unsigned modulo, unsigned id, void* ponteiro) {
    char* erro = nullptr;
    return ENGINE_inserirPersistente(ENGINE_vetorPersistente(modulo, id, &erro), ponteiro);
}

void* engine_vetorPersistente_pegarPonteiro(unsigned modulo, unsigned id, unsigned posicao) {
    char* erro = nullptr;
    return ENGINE_pegarPersistente(ENGINE_vetorPersistente(modulo, id, &erro), posicao);
}

// Counts up to the last occupied slot, so empty slots below it are included.
unsigned engine_vetorPersistente_pegarTamanho(unsigned modulo, unsigned id) {
    char* erro = nullptr;
    _engine_vetorPersistente* v = ENGINE_vetorPersistente(modulo, id, &erro);
    return v ? v->quantidade : 0;
}

// Frees the pointee; the freed position can later be given to another pointer.
char* engine_vetorPersistente_removerPosicao(unsigned modulo, unsigned id, unsigned posicao) {
    char* erro = nullptr;
    _engine_vetorPersistente* v = ENGINE_vetorPersistente(modulo, id, &erro);
    if (!v) return erro;
    return ENGINE_apagarPersistente(v, posicao);
}
