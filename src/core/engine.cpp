// The property registry: modules, models and properties, positions, and the value
// resources (references and operations) that properties can be bound to.
#include "core/dados.h"
#include "core/engine_interno.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// --- Message texts ---

char ENGINE_POSICAO_INVALIDA[] = "Posicao invalida";
// These texts are returned as they are by lookups and setters, with no allocation. The
// registration functions instead return texts built by ENGINE_juntar in newly allocated memory.
char ENGINE_INDICE_VAZIO[] = "Indice vazio";
char ENGINE_NOME_NAO_ENCONTRADO[] = "Nome nao encontrado";
char ENGINE_MODULO_INVALIDO[] = "Modulo invalido";
char ENGINE_VETOR_PONTEIROS_INVALIDO[] = "Vetor de ponteiros invalido";
char ENGINE_VETOR_INTEIROS_INVALIDO[] = "Vetor de numeros inteiros invalido";
char ENGINE_VETOR_PERSISTENTE_INVALIDO[] = "Vetor persistente invalido";
char ENGINE_INDICE_NAO_ENCONTRADO[] = "Indice nao encontrado";
char ENGINE_MODELO_INVALIDO[] = "Modelo invalido";
char ENGINE_PROPRIEDADE_INVALIDA[] = "Propriedade invalida";
char ENGINE_RECURSO_INVALIDO[] = "Recurso invalido";
char ENGINE_ERRO_INSERIR_POSICAO[] = "Erro ao inserir posicao";
char ENGINE_CONFIGURACAO_INVALIDA[] = "Configuracao invalida";
char ENGINE_CONFIGURACAO_APLICADA_INVALIDA[] = "Configuracao aplicada invalida";

// These prefixes are only joined with a message through ENGINE_juntar. What the engine_registrar
// functions return is therefore a new malloc'd string for the caller to free; engine_iniciar frees
// its own.
static char ENGINE_ERRO_MODULO[] = "Erro ao registrar modulo: ";
static char ENGINE_ERRO_MODELO[] = "Erro ao registrar modelo: ";
static char ENGINE_ERRO_PROPRIEDADE[] = "Erro ao registrar propriedade: ";

// --- State ---

static struct {
    // Registered modules, each stored at the slot equal to its id (1-based), so lookups by id go
    // straight to ENGINE_pegarPonteiro.
    _engine_vetorPonteiro modulos;
    // References and operations. The ids handed out by ENGINE_inserirPersistente are the values
    // that positions, operands and dependent lists store.
    _engine_vetorPersistente recursos;
    // Records replaced by a new registration or a reset. They are kept (never released)
    // because module records may still point at objects their modules reach elsewhere.
    _engine_vetorPonteiro retirados;
} engine;

// --- Internal helpers ---

static void ENGINE_retirar(void* registro) {
    // A null record is skipped, so a failed malloc in engine_iniciar adds nothing to the list.
    if (registro) ENGINE_inserirPonteiro(&engine.retirados, registro);
}

// The result is a new string holding the prefix followed by the message.
static char* ENGINE_juntar(char* prefixo, const char* mensagem) {
    return dados_texto_concatenar(prefixo, mensagem);
}

// The arithmetic is done in uint32_t, so overflow wraps modulo 2^32 instead of being signed
// overflow, which C++ leaves undefined.
static longo ENGINE_somar(longo a, longo b) {
    return (longo)((uint32_t)a + (uint32_t)b);
}
static longo ENGINE_subtrair(longo a, longo b) {
    return (longo)((uint32_t)a - (uint32_t)b);
}

// A double result brought into 32 bits: truncated toward zero, saturated at the ends of
// the range, NaN gives 0.
static longo ENGINE_truncar(double x) {
    // NaN goes first because every comparison with NaN is false and converting NaN to an integer
    // is undefined. For example, pow(-8, 0.5) is NaN and gives 0.
    if (std::isnan(x)) return 0;
    // Converting an out-of-range double is undefined, hence the clamps. For example, pow(2, 40)
    // gives INT32_MAX.
    if (x >= 2147483647.0) return INT32_MAX;
    if (x <= -2147483648.0) return INT32_MIN;
    return (longo)x;
}

// The eleven operators. Division by 0 gives 0 and remainder by 0 gives a, so that
// a == b * (a / b) + a % b still holds; INT32_MIN / -1 wraps like the other operators.
static longo ENGINE_operar(int operacao, longo a, longo b) {
    // Any code not listed gives 0, including ENGINE_CONSTANTE, which ENGINE_pegarValor handles
    // before reaching here.
    switch (operacao) {
    case ENGINE_SOMA: return ENGINE_somar(a, b);
    case ENGINE_SUBTRACAO: return ENGINE_subtrair(a, b);
    case ENGINE_MULTIPLICACAO: return (longo)((uint32_t)a * (uint32_t)b);
    case ENGINE_DIVISAO:
        if (b == 0) return 0;
        // Dividing by -1 is done as an unsigned negation, so INT32_MIN / -1 wraps instead of
        // overflowing.
        if (b == -1) return (longo)(0u - (uint32_t)a);
        return a / b;
    case ENGINE_RESTO:
        // For example, 7 % 0 gives 7 and 7 / 0 gives 0, and 0 * 0 + 7 is 7 again.
        if (b == 0) return a;
        // Any value % -1 is 0. Returning it directly avoids INT32_MIN % -1, which is undefined in
        // signed arithmetic.
        if (b == -1) return 0;
        return a % b;
    // A negative exponent yields a fraction that truncates to 0. For example, 2 to the power -1 is
    // 0.5, which gives 0.
    case ENGINE_POTENCIA: return ENGINE_truncar(pow((double)a, (double)b));
    // This is the b-th root. When b is 0 the exponent is infinity, so pow gives infinity
    // (saturated to INT32_MAX) for a above 1, and 1 for a equal to 1. A negative a with a
    // fractional exponent gives NaN, which becomes 0.
    case ENGINE_RAIZ: return ENGINE_truncar(pow((double)a, 1.0 / (double)b));
    // b is ignored. Negation is done in unsigned so that INT32_MIN wraps to itself.
    case ENGINE_ABSOLUTO: return a < 0 ? (longo)(0u - (uint32_t)a) : a;
    case ENGINE_MINIMO: return a < b ? a : b;
    case ENGINE_MAXIMO: return a > b ? a : b;
    default: return 0;
    }
}

// Removes the last occurrence of numero; false if absent.
static bool ENGINE_removerNumero(_engine_vetorInteiro* v, longo numero) {
    // k counts from the end and is 1-based, as ENGINE_apagarNumero takes it. The result is true
    // only when ENGINE_apagarNumero returns 0.
    for (unsigned k = v->quantidade; k > 0; k--)
        if (v->itens[k - 1] == numero) return !ENGINE_apagarNumero(v, k);
    return false;
}

static void ENGINE_adicionarVinculo(_engine_recurso* r, unsigned m, unsigned o, unsigned p,
                                    unsigned n) {
    // A binding is the k-th item of all four vectors together. They must always grow and shrink as
    // a group, or the tuples stop lining up.
    ENGINE_inserirNumero(&r->vinculoModulos, (longo)m);
    ENGINE_inserirNumero(&r->vinculoModelos, (longo)o);
    ENGINE_inserirNumero(&r->vinculoPropriedades, (longo)p);
    ENGINE_inserirNumero(&r->vinculoPosicoes, (longo)n);
}

static void ENGINE_removerVinculo(unsigned recurso, unsigned m, unsigned o, unsigned p,
                                  unsigned n) {
    // Only the last matching tuple is removed, with the same k in all four vectors, so a
    // duplicated binding loses one copy per call.
    _engine_recurso* r = ENGINE_pegarRecurso(recurso);
    if (!r) return;
    for (unsigned k = r->vinculoModulos.quantidade; k > 0; k--) {
        if ((unsigned)r->vinculoModulos.itens[k - 1] != m ||
            (unsigned)r->vinculoModelos.itens[k - 1] != o ||
            (unsigned)r->vinculoPropriedades.itens[k - 1] != p ||
            (unsigned)r->vinculoPosicoes.itens[k - 1] != n)
            continue;
        ENGINE_apagarNumero(&r->vinculoModulos, k);
        ENGINE_apagarNumero(&r->vinculoModelos, k);
        ENGINE_apagarNumero(&r->vinculoPropriedades, k);
        ENGINE_apagarNumero(&r->vinculoPosicoes, k);
        return;
    }
}

// A new position record at slot n, reading its base value from the object.
static _engine_posicao* ENGINE_criarPosicao(_engine_propriedade* prop, unsigned n) {
    // Slots are 1-based, so 0 and anything above ENGINE_POSICAO_MAXIMA are refused.
    if (n == 0 || n > ENGINE_POSICAO_MAXIMA) return nullptr;
    auto* pos = (_engine_posicao*)calloc(1, sizeof(_engine_posicao));
    if (!pos) return nullptr;
    // A non-null message from the insertion means failure, and the record is freed before it is
    // ever reachable.
    if (ENGINE_inserirPonteiroEm(&prop->posicoes, pos, n)) {
        free(pos);
        return nullptr;
    }
    // The base value is whatever the object's getter shows now. Marking the record 'N' makes the
    // first read compute it through ENGINE_corrigirPosicao.
    pos->valorBase = prop->pegar(n);
    pos->valor = pos->valorBase;
    pos->valida = 'N';
    return pos;
}

// Refresh steps 3 and 4: bring a stale position up to date and push its value into the
// object when the object shows something else.
static longo ENGINE_atualizarPosicao(_engine_propriedade* prop, _engine_posicao* pos, unsigned n,
                                     char* recalculado) {
    // A current position is returned with no call to the getter or setter.
    if (pos->valida == 'S') return pos->valor;
    // recalculado is set only on this path, so callers learn whether a recompute happened.
    if (recalculado) *recalculado = 'S';
    char valido = 'S';
    ENGINE_corrigirPosicao(pos, &valido);
    longo valor = pos->valor;
    // The setter runs only on a difference, so an unchanged value causes no write to the object.
    if (prop->pegar(n) != valor) prop->mudar(n, valor);
    return valor;
}

// Forgets everything that names resource r, so that a reused id is never reached
// through a stale link: the position it reads, the operands it uses, the operations that
// use it (their operand becomes 0) and the positions bound to it (they keep their value).
static void ENGINE_desligarRecurso(unsigned id, _engine_recurso* r) {
    // A reference sits in the dependent list of the position it reads. Dropping its id there keeps
    // later invalidations of that position from reaching whatever reuses the id.
    if (r->tipo == ENGINE_REFERENCIA) {
        _engine_termoReferencia* t = &r->termo.referencia;
        _engine_propriedade* prop =
            ENGINE_pegarPropriedade(t->modulo, t->modelo, t->propriedade, nullptr);
        if (_engine_posicao* pos = ENGINE_pegarPosicao(prop, t->posicao))
            ENGINE_removerNumero(&pos->dependentes, (longo)id);
    } else if (r->termo.operacao.operacao != ENGINE_CONSTANTE) {
        _engine_termoOperacao* t = &r->termo.operacao;
        if (_engine_recurso* a = ENGINE_pegarRecurso(t->operando1))
            ENGINE_removerNumero(&a->dependentes, (longo)id);
        if (_engine_recurso* b = ENGINE_pegarRecurso(t->operando2))
            ENGINE_removerNumero(&b->dependentes, (longo)id);
    }
    // Operations that read r keep existing, but with operand 0 in place of the id.
    for (unsigned k = 0; k < r->dependentes.quantidade; k++) {
        _engine_recurso* op = ENGINE_pegarRecurso((unsigned)r->dependentes.itens[k]);
        if (!op || op->tipo != ENGINE_OPERACAO) continue;
        if (op->termo.operacao.operando1 == id) op->termo.operacao.operando1 = 0;
        if (op->termo.operacao.operando2 == id) op->termo.operacao.operando2 = 0;
    }
    // The test that the position still names id skips bindings that were rebound since. Copying
    // valor into valorBase keeps the value the position showed last.
    for (unsigned k = 0; k < r->vinculoModulos.quantidade; k++) {
        _engine_propriedade* prop = ENGINE_pegarPropriedade(
            (unsigned)r->vinculoModulos.itens[k], (unsigned)r->vinculoModelos.itens[k],
            (unsigned)r->vinculoPropriedades.itens[k], nullptr);
        _engine_posicao* pos = ENGINE_pegarPosicao(prop, (unsigned)r->vinculoPosicoes.itens[k]);
        if (pos && pos->recurso == id) {
            pos->recurso = 0;
            pos->valorBase = pos->valor;
        }
    }
}

// The unlinking must come first, while the dependent and binding vectors still list the links.
// Only then are the vectors freed and the slot emptied for reuse.
static void ENGINE_liberarRecurso(unsigned id, _engine_recurso* r) {
    ENGINE_desligarRecurso(id, r);
    ENGINE_liberarVetorInteiro(&r->dependentes);
    ENGINE_liberarVetorInteiro(&r->vinculoModulos);
    ENGINE_liberarVetorInteiro(&r->vinculoModelos);
    ENGINE_liberarVetorInteiro(&r->vinculoPropriedades);
    ENGINE_liberarVetorInteiro(&r->vinculoPosicoes);
    ENGINE_apagarPersistente(&engine.recursos, id);
}

// calloc leaves every vector empty and the value 0. valido 'N' makes the first ENGINE_pegarValor
// evaluate the term.
static unsigned ENGINE_novoRecurso(unsigned tipo, _engine_recurso** saida) {
    auto* r = (_engine_recurso*)calloc(1, sizeof(_engine_recurso));
    if (!r) return 0;
    r->tipo = tipo;
    r->valido = 'N';
    unsigned id = ENGINE_inserirPersistente(&engine.recursos, r);
    if (!id) {
        free(r);
        return 0;
    }
    *saida = r;
    return id;
}

// --- Lookups ---

_engine_modulo* ENGINE_pegarModulo(unsigned modulo) {
    return (_engine_modulo*)ENGINE_pegarPonteiro(&engine.modulos, modulo);
}

// erro is optional. When given, it receives one of the static texts and is never allocated.
_engine_modelo* ENGINE_pegarModelo(unsigned modulo, unsigned modelo, char** erro) {
    _engine_modulo* m = ENGINE_pegarModulo(modulo);
    if (!m) {
        if (erro) *erro = ENGINE_MODULO_INVALIDO;
        return nullptr;
    }
    auto* o = (_engine_modelo*)ENGINE_pegarPonteiro(&m->modelos, modelo);
    if (!o && erro) *erro = ENGINE_MODELO_INVALIDO;
    return o;
}

_engine_propriedade* ENGINE_pegarPropriedade(unsigned modulo, unsigned modelo, unsigned propriedade,
                                             char** erro) {
    _engine_modelo* o = ENGINE_pegarModelo(modulo, modelo, erro);
    if (!o) return nullptr;
    auto* p = (_engine_propriedade*)ENGINE_pegarPonteiro(&o->propriedades, propriedade);
    if (!p && erro) *erro = ENGINE_PROPRIEDADE_INVALIDA;
    return p;
}

// A null property gives null, so a failed ENGINE_pegarPropriedade can be passed straight in.
_engine_posicao* ENGINE_pegarPosicao(_engine_propriedade* propriedade, unsigned posicao) {
    if (!propriedade) return nullptr;
    return (_engine_posicao*)ENGINE_pegarPonteiro(&propriedade->posicoes, posicao);
}

_engine_recurso* ENGINE_pegarRecurso(unsigned recurso) {
    return (_engine_recurso*)ENGINE_pegarPersistente(&engine.recursos, recurso);
}

// --- Evaluation and invalidation ---

longo ENGINE_pegarValor(unsigned recurso, char* valido) {
    // valido can be null. It then points at a local, and the validity is only kept in the
    // resource's own flag.
    char local = 'S';
    if (!valido) valido = &local;
    _engine_recurso* r = ENGINE_pegarRecurso(recurso);
    if (!r) return 0;
    // A cached resource answers without touching its term or any getter.
    if (r->valido == 'S') return r->valor;
    if (r->ocupado & ENGINE_AVALIANDO) {
        // A cycle through reused ids: answer with the last value, uncached.
        *valido = 'N';
        return r->valor;
    }
    // The flag marks the resource as being on the current evaluation path. Every return below
    // clears it.
    r->ocupado |= ENGINE_AVALIANDO;
    if (r->tipo == ENGINE_REFERENCIA) {
        // The term is copied, so a getter that changes the registry cannot alter what this
        // evaluation reads.
        _engine_termoReferencia t = r->termo.referencia;
        _engine_propriedade* prop =
            ENGINE_pegarPropriedade(t.modulo, t.modelo, t.propriedade, nullptr);
        if (!prop) {
            r->ocupado &= ~ENGINE_AVALIANDO;
            return 0;
        }
        // Random numbers change on every read, so nothing that reads one may be cached.
        bool volatil = t.modulo == DADOS_MODULO && t.modelo == 2;
        if (volatil) *valido = 'N';
        longo valor;
        // With a position record, the value comes through the position's cached chain. Without
        // one, it comes from the getter on every read, because r->valido stays 'N'.
        if (_engine_posicao* pos = ENGINE_pegarPosicao(prop, t.posicao)) {
            if (pos->valida != 'S') {
                if (volatil) {
                    // A stale random position takes a new draw from the getter as its base and is
                    // recomputed, which caches that draw in the position until it is invalidated
                    // again. *valido still ends as 'N', so neither this reference nor anything
                    // reading it is cached.
                    pos->valorBase = prop->pegar(t.posicao);
                    *valido = 'S';
                    ENGINE_corrigirPosicao(pos, valido);
                    *valido = 'N';
                } else {
                    *valido = 'S';
                    ENGINE_corrigirPosicao(pos, valido);
                    // A plain reference is cached exactly when the position's own chain came out
                    // valid.
                    r->valido = *valido;
                }
            }
            valor = pos->valor;
        } else {
            valor = prop->pegar(t.posicao);
        }
        r->valor = valor;
        r->ocupado &= ~ENGINE_AVALIANDO;
        return valor;
    }
    _engine_termoOperacao t = r->termo.operacao;
    longo resultado;
    // A constant's value is the operand1 field itself. It is cached with whatever validity came
    // in, normally 'S'.
    if (t.operacao == ENGINE_CONSTANTE) {
        resultado = (longo)t.operando1;
        r->valido = *valido;
    } else {
        // a's validity is parked in r->valido and *valido is reset, so b's validity is measured on
        // its own. For example, if a is valid and b reads a random number, ambos is 'N' and this
        // operation is recomputed on every read.
        longo a = ENGINE_pegarValor(t.operando1, valido);
        r->valido = *valido;
        *valido = 'S';
        // ABSOLUTO never reads operand 2; its b is fixed at 0.
        longo b = t.operacao == ENGINE_ABSOLUTO ? 0 : ENGINE_pegarValor(t.operando2, valido);
        resultado = ENGINE_operar(t.operacao, a, b);
        char ambos = r->valido == 'S' && *valido == 'S' ? 'S' : 'N';
        r->valido = ambos;
        *valido = ambos;
    }
    r->valor = resultado;
    r->ocupado &= ~ENGINE_AVALIANDO;
    return resultado;
}

// valido can be null, so a position can be corrected without the caller tracking validity. A null
// or current position is left as it is.
void ENGINE_corrigirPosicao(_engine_posicao* posicao, char* valido) {
    char local = 'S';
    if (!valido) valido = &local;
    if (!posicao || posicao->valida == 'S') return;
    // Current first, so that an expression leading back here reads valor, not recursion.
    posicao->valida = 'S';
    posicao->valor = posicao->valorBase;
    if (posicao->recurso) posicao->valor = ENGINE_pegarValor(posicao->recurso, valido);
    // The position ends valid only if its resource's evaluation stayed valid. A random number
    // anywhere in the chain leaves it 'N'.
    posicao->valida = *valido;
}

void ENGINE_invalidarPosicao(unsigned modulo, unsigned modelo, unsigned propriedade,
                             unsigned posicao, _engine_propriedade* registro,
                             _engine_posicao* registroPosicao) {
    // Both records are needed: callers pass what they already looked up, and the loop compares
    // against registroPosicao.
    if (!registro || !registroPosicao) return;
    // The position is marked stale first, so an eager update below really recomputes it.
    registroPosicao->valida = 'N';
    // A property registered with imediata 'S' is recomputed and pushed to its object at once.
    // Others wait for the next read.
    if (registro->imediata == 'S')
        ENGINE_atualizarPosicao(registro, registroPosicao, posicao, nullptr);
    // Setters may have changed the registry: look the record up again at every step.
    for (unsigned k = registroPosicao->dependentes.quantidade; k > 0; k--) {
        registro = ENGINE_pegarPropriedade(modulo, modelo, propriedade, nullptr);
        if (ENGINE_pegarPosicao(registro, posicao) != registroPosicao) return;
        // A list that shrank during a callback may no longer have index k, so that index is
        // skipped.
        if (k > registroPosicao->dependentes.quantidade) continue;
        ENGINE_invalidarRecurso((unsigned)registroPosicao->dependentes.itens[k - 1]);
    }
}

void ENGINE_invalidarRecurso(unsigned recurso) {
    _engine_recurso* r = ENGINE_pegarRecurso(recurso);
    if (!r) return;
    // The resource is marked stale even when an invalidation is already in progress, because a
    // later change must still force a recompute.
    r->valido = 'N';
    // INVALIDANDO stops cycles between resources and positions from recursing without end.
    if (r->ocupado & ENGINE_INVALIDANDO) return;
    r->ocupado |= ENGINE_INVALIDANDO;
    // The positions bound to this resource are visited last-bound first, with every record looked
    // up again.
    for (unsigned k = r->vinculoModulos.quantidade; k > 0; k--) {
        // If a callback destroyed or replaced this resource, nothing more of it may be touched.
        if (ENGINE_pegarRecurso(recurso) != r) return;
        if (k > r->vinculoModulos.quantidade) continue;
        unsigned m = (unsigned)r->vinculoModulos.itens[k - 1];
        unsigned o = (unsigned)r->vinculoModelos.itens[k - 1];
        unsigned p = (unsigned)r->vinculoPropriedades.itens[k - 1];
        unsigned n = (unsigned)r->vinculoPosicoes.itens[k - 1];
        _engine_propriedade* prop = ENGINE_pegarPropriedade(m, o, p, nullptr);
        _engine_posicao* pos = ENGINE_pegarPosicao(prop, n);
        // A stale position already passed the news on to everything behind it.
        if (pos && pos->valida == 'S') ENGINE_invalidarPosicao(m, o, p, n, prop, pos);
    }
    // An eager setter may have destroyed this very resource: check before every touch.
    for (unsigned k = ENGINE_pegarRecurso(recurso) == r ? r->dependentes.quantidade : 0; k > 0;
         k--) {
        if (k > r->dependentes.quantidade) continue;
        ENGINE_invalidarRecurso((unsigned)r->dependentes.itens[k - 1]);
        if (ENGINE_pegarRecurso(recurso) != r) return;
    }
    // The flag is cleared only while the record is still the one that set it.
    if (ENGINE_pegarRecurso(recurso) == r) r->ocupado &= ~ENGINE_INVALIDANDO;
}

// --- Registration ---

static void ENGINE_construirModulo(_engine_modulo* m) {
    // A module record owns these vectors of shared storage, together with its models.
    ENGINE_construirVetorPersistente(&m->vetoresPonteiro);
    ENGINE_construirVetorPersistente(&m->vetoresInteiro);
    ENGINE_construirVetorPersistente(&m->vetoresPersistente);
    ENGINE_construirVetorPonteiro(&m->modelos);
}

// Stores a record at a registration slot. An occupied slot gets the new record in place
// (the old one is retired): shifting the later ids up, as a plain insertion would, would
// hand every later module, model or property the wrong id.
static char* ENGINE_registrar(_engine_vetorPonteiro* v, void* registro, unsigned posicao) {
    // The old record stays reachable through the retired list rather than being freed.
    if (void* antigo = ENGINE_pegarPonteiro(v, posicao)) {
        ENGINE_retirar(antigo);
        v->itens[posicao - 1] = registro;
        return nullptr;
    }
    // An empty or out-of-range slot goes through the ordinary insertion at that position, which
    // reports its own errors.
    return ENGINE_inserirPonteiroEm(v, registro, posicao);
}

// A second start moves the old vector headers to the heap and retires them, so the records they
// list are kept. Then it starts from empty vectors and registers the engine's own module.
int engine_iniciar(bool) {
    if (engine.modulos.quantidade || engine.recursos.quantidade) {
        auto* modulos = (_engine_vetorPonteiro*)malloc(sizeof(_engine_vetorPonteiro));
        auto* recursos = (_engine_vetorPersistente*)malloc(sizeof(_engine_vetorPersistente));
        if (modulos) *modulos = engine.modulos;
        if (recursos) *recursos = engine.recursos;
        ENGINE_retirar(modulos);
        ENGINE_retirar(recursos);
    }
    ENGINE_construirVetorPonteiro(&engine.modulos);
    ENGINE_construirVetorPersistente(&engine.recursos);
    // The message is not needed here. free accepts the null that success returns.
    free(engine_registrarModulo(ENGINE_MODULO));
    return 0;
}

char* engine_registrarModulo(unsigned id) {
    // Module ids are 1-based slots, bounded like positions.
    if (id == 0 || id > ENGINE_POSICAO_MAXIMA)
        return ENGINE_juntar(ENGINE_ERRO_MODULO, ENGINE_POSICAO_INVALIDA);
    auto* m = (_engine_modulo*)calloc(1, sizeof(_engine_modulo));
    if (!m) return ENGINE_juntar(ENGINE_ERRO_MODULO, ENGINE_POSICAO_INVALIDA);
    ENGINE_construirModulo(m);
    if (char* erro = ENGINE_registrar(&engine.modulos, m, id)) {
        free(m);
        return ENGINE_juntar(ENGINE_ERRO_MODULO, erro);
    }
    return nullptr;
}

char* engine_registrarModelo(unsigned modulo, unsigned modelo) {
    _engine_modulo* m = ENGINE_pegarModulo(modulo);
    // An unregistered module returns null, and no model is stored.
    if (!m) return nullptr;
    if (modelo == 0 || modelo > ENGINE_POSICAO_MAXIMA)
        return ENGINE_juntar(ENGINE_ERRO_MODELO, ENGINE_POSICAO_INVALIDA);
    auto* o = (_engine_modelo*)calloc(1, sizeof(_engine_modelo));
    if (!o) return ENGINE_juntar(ENGINE_ERRO_MODELO, ENGINE_POSICAO_INVALIDA);
    if (char* erro = ENGINE_registrar(&m->modelos, o, modelo)) {
        free(o);
        return ENGINE_juntar(ENGINE_ERRO_MODELO, erro);
    }
    return nullptr;
}

char* engine_registrarPropriedade(unsigned modulo, unsigned modelo, unsigned propriedade,
                                  engine_pegar pegar, engine_mudar mudar, char imediata) {
    _engine_modelo* o = ENGINE_pegarModelo(modulo, modelo, nullptr);
    // A missing model, getter or setter returns null, and nothing is stored.
    if (!o || !pegar || !mudar) return nullptr;
    if (propriedade == 0 || propriedade > ENGINE_POSICAO_MAXIMA)
        return ENGINE_juntar(ENGINE_ERRO_PROPRIEDADE, ENGINE_POSICAO_INVALIDA);
    auto* p = (_engine_propriedade*)calloc(1, sizeof(_engine_propriedade));
    if (!p) return ENGINE_juntar(ENGINE_ERRO_PROPRIEDADE, ENGINE_POSICAO_INVALIDA);
    p->pegar = pegar;
    p->mudar = mudar;
    // 'S' makes ENGINE_invalidarPosicao push new values into the object straight away.
    p->imediata = imediata;
    if (char* erro = ENGINE_registrar(&o->propriedades, p, propriedade)) {
        free(p);
        return ENGINE_juntar(ENGINE_ERRO_PROPRIEDADE, erro);
    }
    return nullptr;
}

// --- Properties ---

longo engine_propriedade_pegarValor(unsigned modulo, unsigned modelo, unsigned propriedade,
                                    unsigned posicao, char* recalculado) {
    _engine_propriedade* prop = ENGINE_pegarPropriedade(modulo, modelo, propriedade, nullptr);
    if (!prop) return 0;
    _engine_posicao* pos = ENGINE_pegarPosicao(prop, posicao);
    // Without a position record the getter answers directly, and nothing is cached.
    if (!pos) return prop->pegar(posicao);
    return ENGINE_atualizarPosicao(prop, pos, posicao, recalculado);
}

char* ENGINE_mudarValor(unsigned modulo, unsigned modelo, unsigned propriedade, unsigned posicao,
                        _engine_propriedade* prop, _engine_posicao* pos, longo valor) {
    // Without a position record, the value goes straight to the object's setter, whose message is
    // returned.
    if (!pos) return prop->mudar(posicao, valor);
    // An unchanged base returns before any invalidation, so nothing downstream is recomputed or
    // pushed.
    if (valor == pos->valorBase) return nullptr;
    pos->valorBase = valor;
    ENGINE_invalidarPosicao(modulo, modelo, propriedade, posicao, prop, pos);
    return nullptr;
}

char* engine_propriedade_mudarValor(unsigned modulo, unsigned modelo, unsigned propriedade,
                                    unsigned posicao, longo valor) {
    char* erro = nullptr;
    _engine_propriedade* prop = ENGINE_pegarPropriedade(modulo, modelo, propriedade, &erro);
    if (!prop) return erro;
    return ENGINE_mudarValor(modulo, modelo, propriedade, posicao, prop,
                             ENGINE_pegarPosicao(prop, posicao), valor);
}

char* engine_propriedade_invalidar(unsigned modulo, unsigned modelo, unsigned propriedade,
                                   unsigned posicao) {
    char* erro = nullptr;
    _engine_propriedade* prop = ENGINE_pegarPropriedade(modulo, modelo, propriedade, &erro);
    if (!prop) return erro;
    _engine_posicao* pos = ENGINE_pegarPosicao(prop, posicao);
    if (!pos) return ENGINE_POSICAO_INVALIDA;
    // The base is re-read from the object. This is for objects whose value changed without going
    // through the registry.
    pos->valorBase = prop->pegar(posicao);
    ENGINE_invalidarPosicao(modulo, modelo, propriedade, posicao, prop, pos);
    return nullptr;
}

char* engine_propriedades_invalidar(unsigned modulo, unsigned modelo, unsigned primeira,
                                    unsigned ultima, unsigned posicao) {
    char* erro = nullptr;
    _engine_modelo* o = ENGINE_pegarModelo(modulo, modelo, &erro);
    if (!o) return erro;
    // The range is inclusive. Missing properties or positions are skipped without an error.
    for (unsigned propriedade = primeira; propriedade <= ultima; propriedade++) {
        // A missing property gives a null record, which ENGINE_pegarPosicao turns into null, so
        // the loop moves on.
        auto* prop = (_engine_propriedade*)ENGINE_pegarPonteiro(&o->propriedades, propriedade);
        _engine_posicao* pos = ENGINE_pegarPosicao(prop, posicao);
        if (!pos) continue;
        pos->valorBase = prop->pegar(posicao);
        ENGINE_invalidarPosicao(modulo, modelo, propriedade, posicao, prop, pos);
    }
    return nullptr;
}

unsigned engine_propriedade_pegarUltimaPosicao(unsigned modulo, unsigned modelo,
                                               unsigned propriedade) {
    _engine_propriedade* prop = ENGINE_pegarPropriedade(modulo, modelo, propriedade, nullptr);
    if (!prop) return 0;
    // Trailing empty slots are not counted. For example, slots [p, empty, q, empty, empty] give 3.
    unsigned n = prop->posicoes.quantidade;
    while (n && !prop->posicoes.itens[n - 1]) n--;
    return n;
}

char* engine_propriedade_mudarRecurso(unsigned modulo, unsigned modelo, unsigned propriedade,
                                      unsigned posicao, unsigned recurso) {
    _engine_recurso* r = ENGINE_pegarRecurso(recurso);
    // Resource 0 means unbinding. Any other id must name a live resource.
    if (recurso && !r) return ENGINE_RECURSO_INVALIDO;
    char* erro = nullptr;
    _engine_propriedade* prop = ENGINE_pegarPropriedade(modulo, modelo, propriedade, &erro);
    if (!prop) return erro;
    _engine_posicao* pos = ENGINE_pegarPosicao(prop, posicao);
    // Binding creates the position record when it is missing, reading its base from the object.
    if (!pos) {
        pos = ENGINE_criarPosicao(prop, posicao);
        if (!pos) return ENGINE_ERRO_INSERIR_POSICAO;
    }
    // The previous resource forgets this binding, so that rebinding does not pile up
    // stale bindings that would keep invalidating this position.
    if (pos->recurso) ENGINE_removerVinculo(pos->recurso, modulo, modelo, propriedade, posicao);
    pos->recurso = recurso;
    // Once bound, the resource can reach the position through its binding tuples. When unbound,
    // the base is re-read so the position shows the object's own value again.
    if (r)
        ENGINE_adicionarVinculo(r, modulo, modelo, propriedade, posicao);
    else
        pos->valorBase = prop->pegar(posicao);
    // Invalidation makes the next read, or an eager push, take its value from the new source.
    ENGINE_invalidarPosicao(modulo, modelo, propriedade, posicao, prop, pos);
    return nullptr;
}

// The resources destroyed here are also unlinked from everything else (see
// ENGINE_desligarRecurso), so no position is ever evaluated through a destroyed id.
char* engine_propriedade_removerPosicao(unsigned modulo, unsigned modelo, unsigned propriedade,
                                        unsigned posicao) {
    char* erro = nullptr;
    _engine_propriedade* prop = ENGINE_pegarPropriedade(modulo, modelo, propriedade, &erro);
    if (!prop) return erro;
    _engine_posicao* pos = ENGINE_pegarPosicao(prop, posicao);
    if (!pos) return ENGINE_POSICAO_INVALIDA;
    // Dependents are destroyed last first. ENGINE_liberarRecurso removes each id from this list
    // through ENGINE_desligarRecurso, so the loop makes progress.
    while (pos->dependentes.quantidade) {
        unsigned quantos = pos->dependentes.quantidade;
        unsigned id = (unsigned)pos->dependentes.itens[quantos - 1];
        if (_engine_recurso* r = ENGINE_pegarRecurso(id)) ENGINE_liberarRecurso(id, r);
        // A stale id that named nothing still has to leave the list.
        if (pos->dependentes.quantidade == quantos) ENGINE_apagarNumero(&pos->dependentes, quantos);
    }
    // The bound resource forgets this position before the slot is emptied.
    if (pos->recurso) ENGINE_removerVinculo(pos->recurso, modulo, modelo, propriedade, posicao);
    ENGINE_liberarVetorInteiro(&pos->dependentes);
    ENGINE_limparPonteiro(&prop->posicoes, posicao);
    return nullptr;
}

// --- Resources ---

unsigned engine_criarReferencia(unsigned modulo, unsigned modelo, unsigned propriedade,
                                unsigned posicao) {
    // The slot must be a real position, 1-based and bounded, even when it has no record yet.
    _engine_propriedade* prop = ENGINE_pegarPropriedade(modulo, modelo, propriedade, nullptr);
    if (!prop || posicao == 0 || posicao > ENGINE_POSICAO_MAXIMA) return 0;
    _engine_recurso* r = nullptr;
    unsigned id = ENGINE_novoRecurso(ENGINE_REFERENCIA, &r);
    if (!id) return 0;
    r->termo.referencia = {modulo, modelo, propriedade, posicao};
    // A missing record is created and invalidated at once, so an eager property shows its value
    // before the reference is first read.
    _engine_posicao* pos = ENGINE_pegarPosicao(prop, posicao);
    if (!pos) {
        pos = ENGINE_criarPosicao(prop, posicao);
        if (!pos) {
            ENGINE_apagarPersistente(&engine.recursos, id);
            return 0;
        }
        ENGINE_invalidarPosicao(modulo, modelo, propriedade, posicao, prop, pos);
        // The getter or an eager setter may have touched the registry.
        prop = ENGINE_pegarPropriedade(modulo, modelo, propriedade, nullptr);
        pos = ENGINE_pegarPosicao(prop, posicao);
        // If the registry changed so that the position or this resource is gone, the id is
        // returned without a dependent entry.
        if (!pos || ENGINE_pegarRecurso(id) != r) return id;
    }
    // The dependent entry is what lets invalidation of the position reach this reference.
    ENGINE_inserirNumero(&pos->dependentes, (longo)id);
    return id;
}

unsigned engine_criarOperacao(unsigned operando1, int operacao, unsigned operando2) {
    _engine_recurso* a = nullptr;
    _engine_recurso* b = nullptr;
    // A constant checks no operands, because operand1 is the literal value.
    if (operacao != ENGINE_CONSTANTE) {
        a = ENGINE_pegarRecurso(operando1);
        b = ENGINE_pegarRecurso(operando2);
        if (!a || !b) return 0;
    }
    _engine_recurso* r = nullptr;
    unsigned id = ENGINE_novoRecurso(ENGINE_OPERACAO, &r);
    if (!id) return 0;
    // A constant's operand2 is stored as 0 whatever was passed.
    r->termo.operacao = {operando1, operacao == ENGINE_CONSTANTE ? 0 : operando2, operacao};
    if (operacao != ENGINE_CONSTANTE) {
        // a and b were looked up before the store; their records did not move.
        ENGINE_inserirNumero(&a->dependentes, (longo)id);
        // An operation using the same resource twice, such as x * x, is listed once among its
        // dependents.
        if (b != a) ENGINE_inserirNumero(&b->dependentes, (longo)id);
    }
    return id;
}

// Unlike a bare release, the resource is also unlinked from the positions and
// operations that name it, so that its id can be reused safely.
char* engine_destruirRecurso(unsigned recurso) {
    // An unknown id returns the static message and changes nothing.
    _engine_recurso* r = ENGINE_pegarRecurso(recurso);
    if (!r) return ENGINE_RECURSO_INVALIDO;
    ENGINE_liberarRecurso(recurso, r);
    return nullptr;
}
