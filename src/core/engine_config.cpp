// Configurations: keyframed scripts of property changes, applied to objects and advanced
// once per frame by the owning module's clock. Every value goes through the registry.
//
// Choices:
// - A second value for the same property in one point replaces the first, whichever of
//   gradual or set-on-arrival either is: a point holds at most one value per property.
// - A configuration may gain sequences (and the model properties) after being applied:
//   an application's repetition counters and carried fractions grow when first needed,
//   missing ones counting as 0.
// - A loop that takes no time (every point of duration 0) is cut after a bounded number of
//   passes per frame, and resumes on the next frame, instead of spinning for ever.
#include "core/engine_interno.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Sequence changes allowed in one frame without the clock moving, and in all.
static const unsigned CONFIG_PASSAGENS_SEM_TEMPO = 256;
// Counted per application within one call of CONFIG_avancar, so each application changes sequence
// at most this many times per frame, whatever the clock does; the rest waits for the next frame.
static const unsigned CONFIG_PASSAGENS_POR_QUADRO = 1u << 16;

// 2^32 + 2, the scale of the carried fractions.
static const long double CONFIG_ESCALA = 4294967298.0L;
// 2^32: a scaled step is divided by this to get whole units, while the leftover carried to the
// next step is measured against CONFIG_ESCALA. With a distance of 10 and a share of 0.25, f is
// 10737418245, which gives 2 whole units and a leftover of 2147483649.
static const long double CONFIG_UNIDADE = 4294967296.0L;

// --- Records ---

static _engine_ponto* CONFIG_novoPonto(longo duracao) {
    // calloc leaves both value vectors empty and primeira at 0, which the value loops read as a
    // point with no values.
    auto* p = (_engine_ponto*)calloc(1, sizeof(_engine_ponto));
    if (p) p->duracao = duracao;
    return p;
}

// Null is accepted so failure paths can call it on a point that was never made; slots left null by
// CONFIG_mudarPropriedade go to free as null.
static void CONFIG_liberarPonto(_engine_ponto* p) {
    if (!p) return;
    for (unsigned j = 0; j < p->continuos.quantidade; j++) free(p->continuos.itens[j]);
    for (unsigned j = 0; j < p->discretos.quantidade; j++) free(p->discretos.itens[j]);
    ENGINE_liberarVetorPonteiro(&p->continuos);
    ENGINE_liberarVetorPonteiro(&p->discretos);
    free(p);
}

// A sequence (destino 0, modo 0) with its first point of duration 0.
static _engine_sequencia* CONFIG_novaSequencia() {
    // calloc gives destino 0 and modo 0, so an unclosed sequence, once finished, is handled as a
    // repeat count of 0 and moves on to the next one.
    auto* s = (_engine_sequencia*)calloc(1, sizeof(_engine_sequencia));
    _engine_ponto* p = CONFIG_novoPonto(0);
    // On any failure both halves are released (each release accepts null), and no partial sequence
    // is returned.
    if (!s || !p || !ENGINE_inserirPonteiro(&s->pontos, p)) {
        free(s);
        CONFIG_liberarPonto(p);
        return nullptr;
    }
    return s;
}

static void CONFIG_liberarSequencia(_engine_sequencia* s) {
    if (!s) return;
    for (unsigned k = 0; k < s->pontos.quantidade; k++)
        CONFIG_liberarPonto((_engine_ponto*)s->pontos.itens[k]);
    ENGINE_liberarVetorPonteiro(&s->pontos);
    free(s);
}

// --- Lookups ---

static _engine_config* CONFIG_pegar(unsigned modulo, unsigned modelo, unsigned config,
                                    char** erro) {
    // A model-level message is passed through unchanged; only a missing configuration gets
    // ENGINE_CONFIGURACAO_INVALIDA. erro may be null when the caller wants only the record.
    _engine_modelo* o = ENGINE_pegarModelo(modulo, modelo, erro);
    if (!o) return nullptr;
    auto* c = (_engine_config*)ENGINE_pegarPersistente(&o->configuracoes, config);
    if (!c && erro) *erro = ENGINE_CONFIGURACAO_INVALIDA;
    return c;
}

// The same lookup for applications, without a message: null for an unknown model or id.
static _engine_configAplicada* CONFIG_pegarAplicada(unsigned modulo, unsigned modelo,
                                                    unsigned aplicada) {
    _engine_modelo* o = ENGINE_pegarModelo(modulo, modelo, nullptr);
    if (!o) return nullptr;
    return (_engine_configAplicada*)ENGINE_pegarPersistente(&o->configuracoesAplicadas, aplicada);
}

// Sequence and point indices in the application records are 0-based, while vector positions are
// 1-based, hence the +1.
static _engine_sequencia* CONFIG_sequencia(_engine_config* c, unsigned indice) {
    return (_engine_sequencia*)ENGINE_pegarPonteiro(&c->sequencias, indice + 1);
}

static _engine_ponto* CONFIG_ponto(_engine_sequencia* s, unsigned indice) {
    return (_engine_ponto*)ENGINE_pegarPonteiro(&s->pontos, indice + 1);
}

// The point that building calls write into. It relies on every configuration having at least one
// sequence with one point, which engine_criarConfig and engine_config_criarPonto set up.
static _engine_ponto* CONFIG_ultimoPonto(_engine_config* c) {
    _engine_sequencia* s = CONFIG_sequencia(c, c->sequencias.quantidade - 1);
    return s ? CONFIG_ponto(s, s->pontos.quantidade - 1) : nullptr;
}

// Grows a zero-filled array to hold index `indice`; false if it cannot.
template <typename T>
static bool CONFIG_garantir(T** array, unsigned* quantidade, unsigned indice) {
    // indice is 0-based, so the array grows to indice + 1 items and only the new tail is zeroed:
    // with 3 items and indice 5 it becomes 6 items, with items 3 to 5 set to 0. After a failed
    // realloc the old array and count stay as they were.
    if (indice < *quantidade) return true;
    if (indice >= ENGINE_POSICAO_MAXIMA) return false;
    unsigned nova = indice + 1;
    T* novo = (T*)realloc(*array, (size_t)nova * sizeof(T));
    if (!novo) return false;
    memset(novo + *quantidade, 0, (size_t)(nova - *quantidade) * sizeof(T));
    *array = novo;
    *quantidade = nova;
    return true;
}

// Tick order on the wrapping 32-bit clock: a speed-linked start moved back from near 0 sits
// just below 2^32, which is still before the small clock values that follow.
static bool CONFIG_antes(ulongo a, ulongo b) {
    // Example: a = 4294967280 and b = 5 give a - b = 4294967275, which is -21 as int32, so a
    // counts as before b. The rule holds while the two ticks are less than 2^31 apart.
    return (int32_t)(a - b) < 0;
}

// propriedade is 1-based. Property 0 wraps to the largest unsigned and reads as 0.0f, as does any
// property beyond the grown array.
static float CONFIG_fracao(const _engine_configAplicada* a, unsigned propriedade) {
    return propriedade - 1 < a->quantidadeFracoes ? a->fracoes[propriedade - 1] : 0.0f;
}

// If the array cannot grow, the value is dropped and the fraction goes on reading as 0.
static void CONFIG_mudarFracao(_engine_configAplicada* a, unsigned propriedade, float valor) {
    if (CONFIG_garantir(&a->fracoes, &a->quantidadeFracoes, propriedade - 1))
        a->fracoes[propriedade - 1] = valor;
}

// --- Building ---

unsigned engine_criarConfig(unsigned modulo, unsigned modelo) {
    // A new configuration holds one sequence with one point of duration 0. Values set before any
    // engine_config_passarTempo land on that point and are set as soon as an application starts.
    _engine_modelo* o = ENGINE_pegarModelo(modulo, modelo, nullptr);
    if (!o) return 0;
    auto* c = (_engine_config*)calloc(1, sizeof(_engine_config));
    _engine_sequencia* s = CONFIG_novaSequencia();
    if (!c || !s || !ENGINE_inserirPonteiro(&c->sequencias, s)) {
        free(c);
        CONFIG_liberarSequencia(s);
        return 0;
    }
    unsigned id = ENGINE_inserirPersistente(&o->configuracoes, c);
    // If the id cannot be stored, the sequence vector, the sequence and the record are released,
    // and 0 reports the failure.
    if (!id) {
        ENGINE_liberarVetorPonteiro(&c->sequencias);
        CONFIG_liberarSequencia(s);
        free(c);
    }
    return id;
}

// Appends a point to the last sequence, reached duracao ticks after the previous one; values set
// afterwards belong to this new point.
char* engine_config_passarTempo(unsigned modulo, unsigned modelo, unsigned config, longo duracao) {
    char* erro = nullptr;
    _engine_config* c = CONFIG_pegar(modulo, modelo, config, &erro);
    if (!c) return erro;
    _engine_sequencia* s = CONFIG_sequencia(c, c->sequencias.quantidade - 1);
    _engine_ponto* p = CONFIG_novoPonto(duracao);
    // s exists because every configuration keeps at least one sequence. On failure the new point
    // is released and the earlier points stay.
    if (!p || !ENGINE_inserirPonteiro(&s->pontos, p)) {
        CONFIG_liberarPonto(p);
        return ENGINE_CONFIGURACAO_INVALIDA;
    }
    return nullptr;
}

// Stores one value in the last point; the property must already be registered on the model.
static char* CONFIG_mudarPropriedade(unsigned modulo, unsigned modelo, unsigned config,
                                     unsigned propriedade, longo valor, bool continua) {
    char* erro = nullptr;
    _engine_config* c = CONFIG_pegar(modulo, modelo, config, &erro);
    if (!c) return erro;
    if (!ENGINE_pegarPropriedade(modulo, modelo, propriedade, nullptr))
        return ENGINE_PROPRIEDADE_INVALIDA;
    _engine_ponto* p = CONFIG_ultimoPonto(c);
    auto* v = (longo*)malloc(sizeof(longo));
    // A failed allocation reports the property message, as does a failed growth of the vectors.
    if (!v) return ENGINE_PROPRIEDADE_INVALIDA;
    *v = valor;
    // Both value vectors always have the same length.
    if (p->continuos.quantidade < propriedade &&
        (ENGINE_inserirPonteiroEm(&p->continuos, nullptr, propriedade) ||
         ENGINE_inserirPonteiroEm(&p->discretos, nullptr, propriedade))) {
        free(v);
        return ENGINE_PROPRIEDADE_INVALIDA;
    }
    // Whatever value the property held in either vector is released, so a gradual value replaced
    // by a set-on-arrival one, or the reverse, leaves nothing behind.
    free(p->continuos.itens[propriedade - 1]);
    free(p->discretos.itens[propriedade - 1]);
    p->continuos.itens[propriedade - 1] = continua ? v : nullptr;
    p->discretos.itens[propriedade - 1] = continua ? nullptr : v;
    // primeira is the lowest property with a value and is where the point's loops start; it only
    // ever moves down.
    if (!p->primeira || propriedade < p->primeira) p->primeira = propriedade;
    return nullptr;
}

// A continuous value is approached step by step over the point's duration and set exactly when the
// point is reached.
char* engine_config_mudarPropriedadeContinua(unsigned modulo, unsigned modelo, unsigned config,
                                             unsigned propriedade, longo valor) {
    return CONFIG_mudarPropriedade(modulo, modelo, config, propriedade, valor, true);
}

// A discrete value is set only when the point is reached.
char* engine_config_mudarPropriedadeDiscreta(unsigned modulo, unsigned modelo, unsigned config,
                                             unsigned propriedade, longo valor) {
    return CONFIG_mudarPropriedade(modulo, modelo, config, propriedade, valor, false);
}

// destino is a 0-based sequence index. Example: on a fresh configuration, criarPonto(..., 0, 2)
// closes sequence 0 so that it replays itself twice more, and returns 2; sequence 1 now receives
// new points and values.
unsigned engine_config_criarPonto(unsigned modulo, unsigned modelo, unsigned config,
                                  unsigned destino, longo modo) {
    _engine_config* c = CONFIG_pegar(modulo, modelo, config, nullptr);
    if (!c) return 0;
    _engine_sequencia* nova = CONFIG_novaSequencia();
    if (!nova) return 0;
    // The previous last sequence is taken before the new one is appended, and it is closed only
    // once the append has worked, so a failure leaves the configuration unchanged.
    _engine_sequencia* s = CONFIG_sequencia(c, c->sequencias.quantidade - 1);
    if (!ENGINE_inserirPonteiro(&c->sequencias, nova)) {
        CONFIG_liberarSequencia(nova);
        return 0;
    }
    s->destino = destino;
    s->modo = modo;
    return c->sequencias.quantidade;
}

// The resource is stored unchecked. It is read as a speed in thousandths, 1000 being the clock's
// own pace; 0 unlinks it.
char* engine_config_vincularVelocidade(unsigned modulo, unsigned modelo, unsigned config,
                                       unsigned recurso) {
    char* erro = nullptr;
    _engine_config* c = CONFIG_pegar(modulo, modelo, config, &erro);
    if (!c) return erro;
    c->velocidade = recurso;
    return nullptr;
}

// --- Applications ---

unsigned engine_config_aplicar(unsigned modulo, unsigned modelo, unsigned config, unsigned posicao,
                               ulongo inicio) {
    // The configuration lookup proves the model exists, so o is not null below. The application
    // starts at sequence 0, point 0 (from calloc), at the tick inicio.
    _engine_config* c = CONFIG_pegar(modulo, modelo, config, nullptr);
    if (!c) return 0;
    _engine_modelo* o = ENGINE_pegarModelo(modulo, modelo, nullptr);
    auto* a = (_engine_configAplicada*)calloc(1, sizeof(_engine_configAplicada));
    if (!a) return 0;
    a->configuracao = config;
    a->inicio = inicio;
    a->posicao = posicao;
    // Each array gets one slot more than the current property or sequence count; later growth
    // happens in CONFIG_garantir when needed.
    if (!CONFIG_garantir(&a->fracoes, &a->quantidadeFracoes, o->propriedades.quantidade) ||
        !CONFIG_garantir(&a->repeticoes, &a->quantidadeRepeticoes, c->sequencias.quantidade)) {
        free(a->fracoes);
        free(a->repeticoes);
        free(a);
        return 0;
    }
    unsigned id = ENGINE_inserirPersistente(&o->configuracoesAplicadas, a);
    // indice is the place the id takes at the end of the configuration's list, which
    // engine_config_cancelar uses to remove it without searching.
    a->indice = c->aplicacoes.quantidade;
    if (id && ENGINE_inserirNumero(&c->aplicacoes, (longo)id)) return id;
    // If the list append fails after the record was stored, the record is removed again through
    // the persistent vector, which releases it; if the store itself failed, the record is freed
    // here.
    free(a->fracoes);
    free(a->repeticoes);
    if (id)
        ENGINE_apagarPersistente(&o->configuracoesAplicadas, id);
    else
        free(a);
    return 0;
}

// Removes the id from its configuration's list, then releases the application's arrays and its
// record. If the configuration is gone, only the record and its arrays go.
char* engine_config_cancelar(unsigned modulo, unsigned modelo, unsigned aplicada) {
    char* erro = nullptr;
    _engine_modelo* o = ENGINE_pegarModelo(modulo, modelo, &erro);
    if (!o) return erro;
    auto* a =
        (_engine_configAplicada*)ENGINE_pegarPersistente(&o->configuracoesAplicadas, aplicada);
    if (!a) return ENGINE_CONFIGURACAO_APLICADA_INVALIDA;
    if (auto* c = (_engine_config*)ENGINE_pegarPersistente(&o->configuracoes, a->configuracao)) {
        // The id leaves its place to the last one, which learns its new place: thousands of
        // particles end every second, oldest first.
        _engine_vetorInteiro* lista = &c->aplicacoes;
        unsigned k = a->indice;
        // The stored place is used only if it still holds this id. Example: with list [4, 7, 9],
        // cancelling 4 at place 0 gives [9, 7], and record 9 learns place 0. When the cancelled id
        // is last, it overwrites itself before the pop.
        if (k < lista->quantidade && (unsigned)lista->itens[k] == aplicada) {
            unsigned ultima = (unsigned)lista->itens[lista->quantidade - 1];
            lista->itens[k] = (longo)ultima;
            if (auto* movida = (_engine_configAplicada*)ENGINE_pegarPersistente(
                    &o->configuracoesAplicadas, ultima))
                movida->indice = k;
            ENGINE_apagarNumero(lista, lista->quantidade);
        }
    }
    free(a->fracoes);
    free(a->repeticoes);
    return ENGINE_apagarPersistente(&o->configuracoesAplicadas, aplicada);
}

// Cancels the applications from the end of the list, which moves nothing, then releases the
// sequences, the list and the record.
char* engine_destruirConfig(unsigned modulo, unsigned modelo, unsigned config) {
    char* erro = nullptr;
    _engine_config* c = CONFIG_pegar(modulo, modelo, config, &erro);
    if (!c) return erro;
    // Each cancel normally shortens the list by one; the check below makes the loop end even when
    // it does not.
    while (unsigned n = c->aplicacoes.quantidade) {
        engine_config_cancelar(modulo, modelo, (unsigned)c->aplicacoes.itens[n - 1]);
        // An id that named nothing still has to leave the list.
        if (c->aplicacoes.quantidade == n) ENGINE_apagarNumero(&c->aplicacoes, n);
    }
    for (unsigned k = 0; k < c->sequencias.quantidade; k++)
        CONFIG_liberarSequencia((_engine_sequencia*)c->sequencias.itens[k]);
    ENGINE_liberarVetorPonteiro(&c->sequencias);
    ENGINE_liberarVetorInteiro(&c->aplicacoes);
    // The model is looked up again here; CONFIG_pegar found it above.
    return ENGINE_apagarPersistente(&ENGINE_pegarModelo(modulo, modelo, nullptr)->configuracoes,
                                    config);
}

// 0 for an unknown model or application id.
unsigned engine_configAplicada_pegarPosicao(unsigned modulo, unsigned modelo, unsigned aplicada) {
    _engine_configAplicada* a = CONFIG_pegarAplicada(modulo, modelo, aplicada);
    return a ? a->posicao : 0;
}

// --- Advancing ---

// What one application is working on; setters run inside, so `vivo` checks after each
// call that the application and its configuration are still the same records.
struct CONFIG_passo {
    // id is the application's position; a and c are the records found for it when the pass began.
    unsigned modulo, modelo, id;
    _engine_configAplicada* a;
    _engine_config* c;

    // Ids are reused, so records are compared by address. A destroyed application or
    // configuration, or one whose id another record took, makes vivo false, and the caller must
    // stop touching a and c.
    bool vivo() const {
        _engine_modelo* o = ENGINE_pegarModelo(modulo, modelo, nullptr);
        return o && ENGINE_pegarPersistente(&o->configuracoesAplicadas, id) == a &&
               ENGINE_pegarPersistente(&o->configuracoes, a->configuracao) == c;
    }
};

// Sets every value of a reached point, gradual targets first for each property.
static bool CONFIG_aplicarPonto(CONFIG_passo& passo, _engine_ponto* p) {
    // Runs from primeira up to the vectors' length. Setting a gradual value exactly also clears
    // its carried fraction, so the next segment's approach starts without the previous leftover.
    // False means a setter destroyed the application or configuration.
    for (unsigned j = p->primeira; j && j <= p->continuos.quantidade; j++) {
        if (auto* v = (longo*)p->continuos.itens[j - 1]) {
            engine_propriedade_mudarValor(passo.modulo, passo.modelo, j, passo.a->posicao, *v);
            if (!passo.vivo()) return false;
            CONFIG_mudarFracao(passo.a, j, 0.0f);
        }
        // Keeps the read of the set-on-arrival vector within its length.
        if (j > p->discretos.quantidade) break;
        if (auto* v = (longo*)p->discretos.itens[j - 1]) {
            engine_propriedade_mudarValor(passo.modulo, passo.modelo, j, passo.a->posicao, *v);
            if (!passo.vivo()) return false;
        }
    }
    return true;
}

// One step of the gradual approach toward the point ahead.
static void CONFIG_aproximar(CONFIG_passo& passo, ulongo agora) {
    // Nothing happens until the clock is past inicio, the tick at which the previous point was
    // reached.
    _engine_configAplicada* a = passo.a;
    _engine_sequencia* s = CONFIG_sequencia(passo.c, a->sequencia);
    if (!s || !CONFIG_antes(a->inicio, agora)) return;
    _engine_ponto* p = CONFIG_ponto(s, a->ponto);
    if (!p) return;
    // resto is the ticks left until the point, plus one; restante holds the previous step's resto
    // and is 0 at the start of a point. Example: with duracao 100 and inicio 0, at agora 25 resto
    // is 76 and the share is 25/101; at agora 50 resto is 51 and the share is 25/76 of what
    // remains.
    unsigned resto = (unsigned)p->duracao + 1u + a->inicio - agora;
    double fator;
    if (a->restante == 0)
        fator = (double)(agora - a->inicio) / ((double)p->duracao + 1.0);
    else if (a->restante > resto)
        fator = (double)(a->restante - resto) / (double)a->restante;
    else
        return;
    // Reached only when time has passed since the last step; an unchanged or backward clock
    // returns above without touching restante.
    a->restante = resto;
    // The share of the remaining distance can only be a share: at most all of it.
    float f32 = (float)(fator > 1.0 ? 1.0 : fator);
    if (!(f32 > 0.0f)) return;
    for (unsigned j = p->primeira; j && j <= p->continuos.quantidade; j++) {
        auto* alvo = (longo*)p->continuos.itens[j - 1];
        if (!alvo) continue;
        _engine_propriedade* prop = ENGINE_pegarPropriedade(passo.modulo, passo.modelo, j, nullptr);
        if (!prop) continue;
        _engine_posicao* pos = ENGINE_pegarPosicao(prop, a->posicao);
        // The current value is the registry position's valorBase when the registry keeps a record
        // for this object, and the getter's value otherwise.
        longo atual = pos ? pos->valorBase : prop->pegar(a->posicao);
        // The distance is taken in wrapping 32-bit arithmetic: a target of 100 from -50 gives 150.
        longo d = (longo)((uint32_t)*alvo - (uint32_t)atual);
        // The scaled step plus the leftover from earlier frames. Example: distance 150, share 0.25
        // and no leftover give f = 161061273675, which is 37 whole units with 2147483649 carried.
        long double f = (long double)d * CONFIG_ESCALA * f32 + CONFIG_fracao(a, j);
        long double inteiro = truncl(f / CONFIG_UNIDADE);
        longo n = (longo)(uint32_t)(int64_t)inteiro;
        CONFIG_mudarFracao(a, j, (float)(f - (long double)n * CONFIG_ESCALA));
        // Only a step of at least one whole unit writes the value; smaller steps only build up the
        // leftover.
        if (f >= CONFIG_UNIDADE || f <= -CONFIG_UNIDADE) {
            longo novo = (longo)((uint32_t)atual + (uint32_t)n);
            ENGINE_mudarValor(passo.modulo, passo.modelo, j, a->posicao, prop, pos, novo);
            if (!passo.vivo()) return;
        }
    }
}

static void CONFIG_avancar(CONFIG_passo& passo, ulongo agora, int delta) {
    _engine_configAplicada* a = passo.a;
    // The speed shifts inicio instead of scaling the clock. A speed above 1000 moves the start
    // back, so the application looks further along; a speed below 1000 moves it forward. Example:
    // speed 1100 and delta 16 give x = 1600, so inicio moves back 1 tick and 600 is kept for the
    // next frame.
    if (passo.c->velocidade) {
        char valido = 'S';
        longo s = ENGINE_pegarValor(passo.c->velocidade, &valido);
        // Reading the resource may run a getter, and the application may be gone after it.
        if (!passo.vivo()) return;
        // As 32-bit arithmetic: x = (s - 1000) * delta + resto.
        longo x = (longo)(((uint32_t)s - 1000u) * (uint32_t)delta + (uint32_t)a->restoVelocidade);
        a->inicio -= (ulongo)(x / 1000);
        a->restoVelocidade = x % 1000;
    }
    // An application whose start is still ahead does nothing this frame.
    if (CONFIG_antes(agora, a->inicio)) return;

    // passagens counts sequence changes in this frame; semTempo counts consecutive changes that
    // left inicio unchanged.
    unsigned passagens = 0, semTempo = 0;
    ulongo inicioAnterior = a->inicio;
    while (a->sequencia < passo.c->sequencias.quantidade) {
        _engine_sequencia* s = CONFIG_sequencia(passo.c, a->sequencia);
        _engine_ponto* p = CONFIG_ponto(s, a->ponto);
        if (!p) break;
        // t is the tick at which the current point is reached. Example: with points of 0, 100 and
        // 50 ticks, inicio 1000 and agora 1120, points 0 and 1 are set (inicio becomes 1100), then
        // the approach works toward point 2 with 20 of its 50 ticks gone.
        ulongo t = a->inicio + (ulongo)p->duracao;
        bool fimDaSequencia = false;
        while (!CONFIG_antes(agora, t)) {
            // A false return means the records may be freed, so leave at once.
            if (!CONFIG_aplicarPonto(passo, p)) return;
            a->inicio += (ulongo)p->duracao;
            a->restante = 0;
            a->ponto++;
            if (a->ponto >= s->pontos.quantidade) {
                fimDaSequencia = true;
                break;
            }
            p = CONFIG_ponto(s, a->ponto);
            t += (ulongo)p->duracao;
        }
        // The point ahead is not reached yet: stop moving and let the approach run.
        if (!fimDaSequencia) break;

        unsigned atual = a->sequencia;
        longo modo = s->modo;
        // Mode -3 parks the application on the sequence's last point and ends this frame's moves.
        if (modo == -3) {
            a->ponto = s->pontos.quantidade - 1;
            break;
        }
        a->ponto = 0;
        // Mode -2 goes on to the next sequence, or to destino after the last one.
        if (modo == -2) {
            a->sequencia = atual + 1 < passo.c->sequencias.quantidade ? atual + 1 : s->destino;
        } else if (modo == -1) {
            // Mode -1 always goes to destino; a destino past the last sequence finishes the
            // application.
            a->sequencia = s->destino;
        } else {
            // Any other mode is a repeat count: jump to destino that many times, then reset the
            // count and go on. A negative count acts as 0.
            longo limite = modo < 0 ? 0 : modo;
            // Repeat counters grow here for sequences added after the application was made; if
            // they cannot grow, this frame stops with the point index already reset to 0.
            if (!CONFIG_garantir(&a->repeticoes, &a->quantidadeRepeticoes, atual)) return;
            if (a->repeticoes[atual] < limite) {
                a->repeticoes[atual]++;
                a->sequencia = s->destino;
            } else {
                a->repeticoes[atual] = 0;
                a->sequencia = atual + 1;
            }
        }
        // A pass that left inicio where it was took no time; more than CONFIG_PASSAGENS_SEM_TEMPO
        // such passes in a row end this frame's moves.
        if (a->inicio == inicioAnterior) {
            if (++semTempo > CONFIG_PASSAGENS_SEM_TEMPO) break;
        } else {
            semTempo = 0;
            inicioAnterior = a->inicio;
        }
        if (++passagens > CONFIG_PASSAGENS_POR_QUADRO) break;
    }
    // A finished application changes nothing more.
    if (a->sequencia >= passo.c->sequencias.quantidade) return;
    // The approach runs only for an application still inside a sequence, after every point reached
    // this frame has been set.
    CONFIG_aproximar(passo, agora);
}

char* engine_config_configurar(unsigned modulo, unsigned modelo, ulongo agora, int delta) {
    char* erro = nullptr;
    if (!ENGINE_pegarModelo(modulo, modelo, &erro)) return erro;
    // An application created during the pass is advanced in this same pass only if it lands above
    // the current id; one that reuses a lower freed position waits for the next frame.
    for (unsigned id = 1;; id++) {
        // Setters may have added or removed applications: read the length again each time.
        _engine_modelo* o = ENGINE_pegarModelo(modulo, modelo, nullptr);
        if (!o || id > o->configuracoesAplicadas.quantidade) break;
        auto* a = (_engine_configAplicada*)ENGINE_pegarPersistente(&o->configuracoesAplicadas, id);
        // Freed positions, and applications whose configuration is gone, are skipped.
        if (!a) continue;
        auto* c = (_engine_config*)ENGINE_pegarPersistente(&o->configuracoes, a->configuracao);
        if (!c) continue;
        CONFIG_passo passo{modulo, modelo, id, a, c};
        CONFIG_avancar(passo, agora, delta);
    }
    // Only a missing model at the start gives a message; failures inside an application are not
    // reported.
    return nullptr;
}
