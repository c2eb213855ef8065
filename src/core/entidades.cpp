/*
 * Keeps entity models and entities in two persistent vectors of the engine, which
 * entidades_iniciar creates, and runs a model's functions on an entity by name. A model holds an
 * optional constructor and a named index of functions. An entity holds only its model's id. Its id
 * is its vector position plus one, and the physics body made for it shares that id. Every public
 * call first checks the iniciado flag and warns instead of acting before the start or after
 * entidades_finalizar. Failures return 0 or one of the static texts below, except
 * entidades_iniciar, whose message is allocated.
 */
#include "core/entidades.h"

#include <cstdio>
#include <cstdlib>

#include "core/dados.h"
#include "core/entidades_interno.h"
#include "physics/fisica.h"

// Zembrasca's registration, when its content is linked into the program (weak: the engine
// alone does not pull the game in).
__attribute__((weak)) char* conteudo_registrar_entidades();

// A format with a single %s, which engine_logar and engine_avisar fill with the message.
static const char* ENTIDADES_FORMATO = "ENTIDADES - %s";

// Returned as char* where the results are char*, but these are static arrays: unlike
// entidades_iniciar's message, they are not allocations and must not be freed.
static char ENTIDADES_ENTIDADE_INVALIDA[] = "Entidade invalida";
static char ENTIDADES_MODELO_INVALIDO[] = "Modelo invalido";
static char ENTIDADES_FUNCAO_INVALIDA[] = "Funcao invalida";

struct _entidades_modelo {
    entidades_funcao construtor;
    unsigned funcoes; // named index: lower-cased name -> entidades_funcao
};

struct _entidades_entidade {
    unsigned modeloEntidade;
};

static struct {
    char log;
    unsigned modelos, entidades;
    bool iniciado;
    // A weak symbol that is not linked in has a null address, so registro may be null, and
    // entidades_iniciar then runs nothing.
    entidades_registro registro = conteudo_registrar_entidades;
} entidades;

void ENTIDADES_logar(const char* mensagem, int valor) {
    engine_logar(entidades.log, ENTIDADES_FORMATO, mensagem, valor);
}

void entidades_mudarRegistro(entidades_registro registro) {
    // Null falls back to the weak default rather than clearing the registration.
    entidades.registro = registro ? registro : conteudo_registrar_entidades;
}

static _entidades_modelo* ENTIDADES_modelo(unsigned modelo) {
    return (_entidades_modelo*)engine_vetorPersistente_pegarPonteiro(ENTIDADES_MODULO,
                                                                     entidades.modelos, modelo);
}

// Entity id = position + 1, so id 1 (the mouse pointer's body) maps to the invalid position 0.
static _entidades_entidade* ENTIDADES_entidade(unsigned id) {
    // Id 0 is also entidades_criarEntidade's failure result; for example, id 5 reads position 4.
    if (id < 2) return nullptr;
    return (_entidades_entidade*)engine_vetorPersistente_pegarPonteiro(ENTIDADES_MODULO,
                                                                       entidades.entidades, id - 1);
}

// A call made before the module's start; said once, as a warning.
static bool ENTIDADES_antesDoInicio(const char* chamada) {
    // The result tells the caller to stop. Without the log, engine_avisar repeats the same warning
    // line at most once a second.
    if (entidades.iniciado) return false;
    engine_avisar(entidades.log, ENTIDADES_FORMATO, "%s antes de entidades_iniciar", chamada);
    return true;
}

// Why entity id cannot call nome, into motivo; null when it can.
static const char* ENTIDADES_motivo(unsigned id, const char* nome, char* motivo, size_t tamanho) {
    _entidades_entidade* entidade = ENTIDADES_entidade(id);
    if (!entidade) {
        snprintf(motivo, tamanho, "a entidade %u não existe (função \"%s\")", id, nome ? nome : "");
        return motivo;
    }
    _entidades_modelo* modelo = ENTIDADES_modelo(entidade->modeloEntidade);
    // A null nome or a missing model falls through to the "no function" text, so the caller gets a
    // reason in every case except a found function.
    if (modelo && nome &&
        engine_vetorPonteiro_indice_pegarPonteiro(ENTIDADES_MODULO, modelo->funcoes, nome))
        return nullptr;
    snprintf(motivo, tamanho, "a entidade %u (modelo %u) não tem a função \"%s\"", id,
             entidade->modeloEntidade, nome ? nome : "");
    return motivo;
}

bool ENTIDADES_verificarFuncao(unsigned id, const char* nome, const char* chamada) {
    if (ENTIDADES_antesDoInicio(chamada)) return false;
    // snprintf cuts an overlong reason to fit, and the warning still goes out.
    char motivo[320];
    if (!ENTIDADES_motivo(id, nome, motivo, sizeof motivo)) return true;
    engine_avisar(entidades.log, ENTIDADES_FORMATO, "%s: %s", chamada, motivo);
    return false;
}

char* entidades_iniciar(char log) {
    entidades.log = log;
    ENTIDADES_logar("Iniciando m\xf3"
                    "dulo de entidades",
                    -1);
    // The module is registered before its vectors are made. On failure the engine's error is freed
    // and an allocated message (prefix plus error) is returned, which the caller then owns.
    if (char* erro = engine_registrarModulo(ENTIDADES_MODULO)) {
        char prefixo[] = "N\xe3o foi possivel registrar o modulo de entidades: ";
        char* mensagem = dados_texto_concatenar(prefixo, erro);
        free(erro);
        return mensagem;
    }
    entidades.modelos = engine_criarVetorPersistente(ENTIDADES_MODULO);
    entidades.entidades = engine_criarVetorPersistente(ENTIDADES_MODULO);
    // Set before the registration runs, so the models and entities it creates pass the start
    // check.
    entidades.iniciado = true;
    if (entidades.registro)
        if (char* texto = entidades.registro()) ENTIDADES_logar(texto, -1);
    return nullptr;
}

int entidades_finalizar() {
    // Only the flag drops; models and entities stay in their vectors.
    entidades.iniciado = false;
    return 0;
}

unsigned entidades_criarModelo(entidades_funcao construtor) {
    if (ENTIDADES_antesDoInicio("entidades_criarModelo")) return 0;
    _entidades_modelo* modelo = (_entidades_modelo*)malloc(sizeof *modelo);
    if (!modelo) return 0;
    modelo->construtor = construtor;
    modelo->funcoes = engine_criarVetorPonteiro(ENTIDADES_MODULO);
    // If the index could not be made, nothing is added, so id 0 leads to the cleanup below, which
    // destroys only what was made.
    unsigned id =
        modelo->funcoes
            ? engine_vetorPersistente_adicionarPonteiro(ENTIDADES_MODULO, entidades.modelos, modelo)
            : 0;
    if (!id) {
        if (modelo->funcoes) engine_destruirVetorPonteiro(ENTIDADES_MODULO, modelo->funcoes);
        free(modelo);
    }
    return id;
}

char* entidades_modelo_criarFuncao(unsigned modelo, const char* nome, entidades_funcao funcao) {
    if (ENTIDADES_antesDoInicio("entidades_modelo_criarFuncao")) return ENTIDADES_MODELO_INVALIDO;
    _entidades_modelo* m = ENTIDADES_modelo(modelo);
    if (!m) {
        engine_avisar(entidades.log, ENTIDADES_FORMATO,
                      "entidades_modelo_criarFuncao: o modelo %u não existe", modelo);
        return ENTIDADES_MODELO_INVALIDO;
    }
    // Checked after the model, so an unknown model is warned about even when the function is null.
    if (!nome || !funcao) return ENTIDADES_FUNCAO_INVALIDA;
    engine_vetorPonteiro_indice_adicionarPonteiro(ENTIDADES_MODULO, m->funcoes, nome,
                                                  (void*)funcao);
    return nullptr;
}

unsigned entidades_criarEntidade(unsigned modelo, longo x, longo y) {
    if (ENTIDADES_antesDoInicio("entidades_criarEntidade")) return 0;
    _entidades_modelo* m = ENTIDADES_modelo(modelo);
    if (!m) {
        engine_avisar(entidades.log, ENTIDADES_FORMATO,
                      "entidades_criarEntidade: o modelo %u não existe", modelo);
        return 0;
    }
    _entidades_entidade* entidade = (_entidades_entidade*)malloc(sizeof *entidade);
    if (!entidade) return 0;
    entidade->modeloEntidade = modelo;
    unsigned posicao =
        engine_vetorPersistente_adicionarPonteiro(ENTIDADES_MODULO, entidades.entidades, entidade);
    // Position 0 is the failure result, so valid positions start at 1 and ids start at 2.
    if (!posicao) {
        free(entidade);
        return 0;
    }
    unsigned id = posicao + 1;
    // The body exists before the constructor runs, so the constructor can reach it by the same id.
    fisica_criarCorpo(id, x, y);
    if (m->construtor) m->construtor(id);
    return id;
}

int entidades_destruirEntidade(unsigned id) {
    if (ENTIDADES_antesDoInicio("entidades_destruirEntidade")) return 0;
    if (!ENTIDADES_entidade(id)) {
        engine_avisar(entidades.log, ENTIDADES_FORMATO,
                      "entidades_destruirEntidade: a entidade %u não existe", id);
        return 0;
    }
    // The position is id - 1, as in ENTIDADES_entidade. The result is 0 whether or not the entity
    // existed.
    engine_vetorPersistente_removerPosicao(ENTIDADES_MODULO, entidades.entidades, id - 1);
    // The body carries the id: left behind, it would keep colliding and block the id's reuse.
    fisica_destruirCorpo(id);
    return 0;
}

char* entidades_entidade_chamarFuncao(unsigned id, const char* nome) {
    if (ENTIDADES_antesDoInicio("entidades_entidade_chamarFuncao"))
        return ENTIDADES_ENTIDADE_INVALIDA;
    _entidades_entidade* entidade = ENTIDADES_entidade(id);
    _entidades_modelo* modelo = entidade ? ENTIDADES_modelo(entidade->modeloEntidade) : nullptr;
    entidades_funcao funcao = modelo && nome
                                  ? (entidades_funcao)engine_vetorPonteiro_indice_pegarPonteiro(
                                        ENTIDADES_MODULO, modelo->funcoes, nome)
                                  : nullptr;
    if (!funcao) {
        // Said here, where it would have been called: the event, key or collision that names
        // it goes on doing so.
        ENTIDADES_verificarFuncao(id, nome, "entidades_entidade_chamarFuncao");
        // The message names the first missing link: no entity, then no model, then no function (a
        // null nome included).
        return !entidade ? ENTIDADES_ENTIDADE_INVALIDA
               : !modelo ? ENTIDADES_MODELO_INVALIDO
                         : ENTIDADES_FUNCAO_INVALIDA;
    }
    // The function's result is discarded.
    funcao(id);
    return nullptr;
}
