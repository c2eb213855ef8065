/*
 * Keeps named integer variables per numeric scope, plus random numbers with inclusive bounds. Each
 * top-level variable gets a position in a persistent vector, and its value is read and written
 * through the engine's property tables, so configs can change it over time. Elements form a tree
 * below a variable, kept in per-node pointer vectors and read or written directly. A random number
 * is redrawn through the configurable generator when read, and dados_atualizar invalidates each
 * one every step. dados_iniciar must run first: it creates the vectors every other function uses.
 */
#include "core/dados.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/dados_interno.h"

static const char* DADOS_FORMATO = "DADOS - %s";

// Mutable arrays because the module's functions return char* errors.
static char DADOS_VARIAVEL_INVALIDA[] = "Variavel invalida";
static char DADOS_ELEMENTO_INVALIDO[] = "Elemento invalido";

static const char* DADOS_LIMITES_INVALIDOS =
    "Limites inv\xe1lidos na cria\xe7\xe3o de n\xfamero aleat\xf3rio";
static const char* DADOS_ERRO_INSERIR_NUMERO = "Erro ao inserir n\xfamero aleat\xf3rio no vetor";
static const char* DADOS_NUMERO_INVALIDO = "N\xfamero aleat\xf3rio inv\xe1lido ao pegar valor";
static const char* DADOS_NA_CONFIGURACAO = "...na configura\xe7\xe3o";
static const char* DADOS_CRIANDO_PONTO = "Criando ponto para a configura\xe7\xe3o de variavel";

// A variable or one of its elements; elements live only in their parent's element vector.
struct _dados_variavel {
    longo valor;
    unsigned filhos; // pointer vector of module 6, slot k = element k; 0 = none yet
    // Incremented by DADOS_criarElemento whenever a new element is added below this node.
    longo quantidadeFilhos;
    unsigned posicaoVariavel; // top-level variables only: the registry position
};

// Inclusive bounds, with minimo <= maximo checked at creation.
struct _dados_numeroAleatorio {
    longo minimo, maximo;
};

// The default generator: rand wrapped to fit dados_gerador.
static int DADOS_rand() {
    return rand();
}

static struct {
    char log;
    ulongo relogio;
    unsigned variaveis; // persistent: position = registry position
    unsigned escopos;   // named index: decimal scope number -> id of the scope's index
    unsigned numeros;   // persistent: position = random-number id
    dados_gerador gerador = DADOS_rand;
} dados;

void DADOS_logar(const char* mensagem, int valor) {
    engine_logar(dados.log, DADOS_FORMATO, mensagem, valor);
}

void DADOS_mudarGerador(dados_gerador gerador) {
    // A null generator restores the default rand.
    dados.gerador = gerador ? gerador : DADOS_rand;
}

// --- Variables ---

// Scopes are keyed by their decimal text, so any scope number costs one index entry.
static unsigned DADOS_escopo(unsigned escopo) {
    // 16 bytes hold any unsigned in decimal (at most 10 digits) plus the terminator.
    char chave[16];
    snprintf(chave, sizeof chave, "%u", escopo);
    if (void* indice =
            engine_vetorPonteiro_indice_pegarPonteiro(DADOS_MODULO, dados.escopos, chave))
        return (unsigned)(uintptr_t)indice;
    unsigned indice = engine_criarVetorPonteiro(DADOS_MODULO);
    // A zero id means creation failed; callers then treat the scope, and any variable in it, as
    // missing.
    if (!indice) return 0;
    engine_vetorPonteiro_indice_adicionarPonteiro(DADOS_MODULO, dados.escopos, chave,
                                                  (void*)(uintptr_t)indice);
    return indice;
}

// Returns the scope's existing variable. Otherwise, when criar is set, it allocates a zeroed one
// (value 0, no elements), takes a registry position for it and only then indexes its name.
static _dados_variavel* DADOS_variavel(unsigned escopo, const char* nome, bool criar) {
    if (!nome) return nullptr;
    unsigned indice = DADOS_escopo(escopo);
    if (!indice) return nullptr;
    _dados_variavel* variavel =
        (_dados_variavel*)engine_vetorPonteiro_indice_pegarPonteiro(DADOS_MODULO, indice, nome);
    if (variavel || !criar) return variavel;

    variavel = (_dados_variavel*)calloc(1, sizeof *variavel);
    if (!variavel) return nullptr;
    unsigned posicao =
        engine_vetorPersistente_adicionarPonteiro(DADOS_MODULO, dados.variaveis, variavel);
    // Without a position the variable is freed before being indexed, so no name is left pointing
    // at it.
    if (!posicao) {
        free(variavel);
        return nullptr;
    }
    variavel->posicaoVariavel = posicao;
    engine_vetorPonteiro_indice_adicionarPonteiro(DADOS_MODULO, indice, nome, variavel);
    // A reused position may still have a registry record: make it read the new value.
    engine_propriedade_invalidar(DADOS_MODULO, DADOS_MODELO_VARIAVEL, DADOS_VARIAVEL_VALOR,
                                 posicao);
    return variavel;
}

// Null when the node or its element vector is missing; the numbers used in paths are
// 1..DADOS_MAXIMO_ELEMENTO.
static _dados_variavel* DADOS_elemento(_dados_variavel* no, unsigned k) {
    if (!no || !no->filhos) return nullptr;
    return (_dados_variavel*)engine_vetorPonteiro_pegarPonteiro(DADOS_MODULO, no->filhos, k);
}

// Follows n element numbers from no; null when anything on the way is missing.
static _dados_variavel* DADOS_seguir(_dados_variavel* no, unsigned n, va_list caminho) {
    for (unsigned i = 0; i < n && no; i++) no = DADOS_elemento(no, va_arg(caminho, unsigned));
    return no;
}

// Rejects any element number outside 1..DADOS_MAXIMO_ELEMENTO. It is run on a copy of the
// arguments before anything is created, so a bad number late in a path leaves no partial elements
// behind.
static bool DADOS_caminhoValido(unsigned n, va_list caminho) {
    for (unsigned i = 0; i < n; i++) {
        unsigned k = va_arg(caminho, unsigned);
        if (k == 0 || k > DADOS_MAXIMO_ELEMENTO) return false;
    }
    return true;
}

// Element k of no, created (with an element vector for no if needed) when missing.
static _dados_variavel* DADOS_criarElemento(_dados_variavel* no, unsigned k, char** erro) {
    if (!no->filhos) {
        no->filhos = engine_criarVetorPonteiro(DADOS_MODULO);
        if (!no->filhos) {
            *erro = DADOS_VARIAVEL_INVALIDA;
            return nullptr;
        }
    }
    if (_dados_variavel* filho = DADOS_elemento(no, k)) return filho;
    _dados_variavel* filho = (_dados_variavel*)calloc(1, sizeof *filho);
    if (!filho) {
        *erro = DADOS_VARIAVEL_INVALIDA;
        return nullptr;
    }
    // The engine's insertion returns an error text; on failure that text becomes the caller's
    // error and the new element is freed.
    if ((*erro = engine_vetorPonteiro_adicionarPonteiroEm(DADOS_MODULO, no->filhos, filho, k))) {
        free(filho);
        return nullptr;
    }
    no->quantidadeFilhos++;
    return filho;
}

// Releases every element below no, then its element vector.
static void DADOS_liberarFilhos(_dados_variavel* no) {
    if (!no->filhos) return;
    unsigned tamanho = engine_vetorPonteiro_pegarTamanho(DADOS_MODULO, no->filhos);
    // Depth first: each element's own subtree is released before the element is freed. Empty slots
    // are skipped.
    for (unsigned k = 1; k <= tamanho; k++) {
        _dados_variavel* filho = DADOS_elemento(no, k);
        if (!filho) continue;
        DADOS_liberarFilhos(filho);
        free(filho);
    }
    engine_destruirVetorPonteiro(DADOS_MODULO, no->filhos);
    no->filhos = 0;
    no->quantidadeFilhos = 0;
}

// Getter behind the variable's property row; an empty position reads 0.
static longo DADOS_variavel_pegarValor(unsigned posicao) {
    _dados_variavel* variavel = (_dados_variavel*)engine_vetorPersistente_pegarPonteiro(
        DADOS_MODULO, dados.variaveis, posicao);
    return variavel ? variavel->valor : 0;
}

static char* DADOS_variavel_mudarValor(unsigned posicao, longo valor) {
    _dados_variavel* variavel = (_dados_variavel*)engine_vetorPersistente_pegarPonteiro(
        DADOS_MODULO, dados.variaveis, posicao);
    if (!variavel) return DADOS_VARIAVEL_INVALIDA;
    variavel->valor = valor;
    return nullptr;
}

// --- Random numbers ---

static _dados_numeroAleatorio* DADOS_numero(unsigned id) {
    return (_dados_numeroAleatorio*)engine_vetorPersistente_pegarPonteiro(DADOS_MODULO,
                                                                          dados.numeros, id);
}

// Keeps 15 bits, so each draw is 0..32767 whatever the generator's range.
static int64_t DADOS_sorteio() {
    return dados.gerador() & 0x7fff;
}

// Spans of 32768 or more chain draws until the drawn range covers the span.
static longo DADOS_sortear(longo minimo, longo maximo) {
    if (minimo >= maximo) return minimo;
    int64_t span = (int64_t)maximo - minimo + 1;
    int64_t x = DADOS_sorteio();
    int64_t range = 32768;
    if (span >= 32768) {
        int64_t alcance = 32767;
        do {
            alcance = (alcance + 1) * 32767;
            x = x * 32767 + DADOS_sorteio();
        } while (alcance < span);
        range = alcance + 1;
    }
    // span * x passes 2^63 once the span is above about 2^24: multiply in 128 bits.
    return (longo)(minimo + (int64_t)((__int128)span * x / range));
}

// An unknown id reads 0.
static longo DADOS_numeroAleatorio_pegarValor(unsigned id) {
    _dados_numeroAleatorio* numero = DADOS_numero(id);
    return numero ? DADOS_sortear(numero->minimo, numero->maximo) : 0;
}

// A random number cannot be set.
static char* DADOS_numeroAleatorio_mudarValor(unsigned, longo) {
    return nullptr;
}

// --- Module ---

static constexpr engine_linha DADOS_LINHAS_VARIAVEL[] = {DADOS_TABELA_VARIAVEL(DADOS_LINHA)};
static constexpr engine_acesso DADOS_ACESSOS_VARIAVEL[] = {
    {DADOS_VARIAVEL_VALOR, DADOS_variavel_pegarValor, DADOS_variavel_mudarValor, 'N'},
};
// Checked at compile time: the access rows must match the table's rows, in the table's order.
static_assert(engine_tabela_confere(DADOS_LINHAS_VARIAVEL, "DADOS_VARIAVEL_",
                                    DADOS_ACESSOS_VARIAVEL),
              "each row of the variable's table has its functions, in the table's order");

static constexpr engine_linha DADOS_LINHAS_ALEATORIO[] = {DADOS_TABELA_ALEATORIO(DADOS_LINHA)};
static constexpr engine_acesso DADOS_ACESSOS_ALEATORIO[] = {
    {DADOS_ALEATORIO_VALOR, DADOS_numeroAleatorio_pegarValor, DADOS_numeroAleatorio_mudarValor,
     'N'},
};
static_assert(engine_tabela_confere(DADOS_LINHAS_ALEATORIO, "DADOS_ALEATORIO_",
                                    DADOS_ACESSOS_ALEATORIO),
              "each row of the random number's table has its functions, in the table's order");

// Registers the module first; on failure it logs, returns the error and creates no vectors. On
// success it resets the clock, creates the variable, scope and random-number vectors, and
// registers both models with their tables.
char* dados_iniciar(char log) {
    dados.log = log;
    DADOS_logar("Iniciando m\xf3"
                "dulo de dados",
                -1);
    if (char* erro = engine_registrarModulo(DADOS_MODULO)) {
        DADOS_logar("Falha ao iniciar m\xf3"
                    "dulo de dados",
                    -1);
        DADOS_logar(erro, -1);
        return erro;
    }
    dados.relogio = 0;
    dados.variaveis = engine_criarVetorPersistente(DADOS_MODULO);
    dados.escopos = engine_criarVetorPonteiro(DADOS_MODULO);
    dados.numeros = engine_criarVetorPersistente(DADOS_MODULO);
    engine_registrarModelo(DADOS_MODULO, DADOS_MODELO_VARIAVEL);
    engine_registrarTabela(DADOS_MODULO, DADOS_MODELO_VARIAVEL, DADOS_LINHAS_VARIAVEL,
                           "DADOS_VARIAVEL_", DADOS_ACESSOS_VARIAVEL);
    engine_registrarModelo(DADOS_MODULO, DADOS_MODELO_ALEATORIO);
    engine_registrarTabela(DADOS_MODULO, DADOS_MODELO_ALEATORIO, DADOS_LINHAS_ALEATORIO,
                           "DADOS_ALEATORIO_", DADOS_ACESSOS_ALEATORIO);
    DADOS_logar("M\xf3"
                "dulo de dados iniciado com sucesso",
                -1);
    return nullptr;
}

// Steps of zero or less are ignored. The clock advances by d, and each live random number's
// property is invalidated so it is drawn anew. Variable configs are then advanced with the new
// clock and the step.
void dados_atualizar(int d) {
    if (d <= 0) return;
    dados.relogio += (ulongo)d;
    unsigned tamanho = engine_vetorPersistente_pegarTamanho(DADOS_MODULO, dados.numeros);
    for (unsigned id = 1; id <= tamanho; id++)
        if (DADOS_numero(id))
            engine_propriedade_invalidar(DADOS_MODULO, DADOS_MODELO_ALEATORIO,
                                         DADOS_ALEATORIO_VALOR, id);
    engine_config_configurar(DADOS_MODULO, DADOS_MODELO_VARIAVEL, dados.relogio, d);
}

int dados_finalizar() {
    return 0;
}

// The path is checked on a va_copy, because a va_list can be walked only once. A top-level write
// (n == 0) goes through the property registry. Element writes create any missing nodes along the
// path and set the value directly: path 3, 1 creates element 3, then its element 1.
char* dados_mudarVariavel(unsigned escopo, const char* nome, longo valor, unsigned n, ...) {
    va_list caminho;
    va_start(caminho, n);
    va_list copia;
    va_copy(copia, caminho);
    bool valido = DADOS_caminhoValido(n, copia);
    va_end(copia);
    if (!valido) {
        va_end(caminho);
        return DADOS_ELEMENTO_INVALIDO;
    }
    _dados_variavel* no = DADOS_variavel(escopo, nome, true);
    if (!no) {
        va_end(caminho);
        return DADOS_VARIAVEL_INVALIDA;
    }
    if (n == 0) {
        va_end(caminho);
        return engine_propriedade_mudarValor(DADOS_MODULO, DADOS_MODELO_VARIAVEL,
                                             DADOS_VARIAVEL_VALOR, no->posicaoVariavel, valor);
    }
    char* erro = nullptr;
    for (unsigned i = 0; i < n && no; i++)
        no = DADOS_criarElemento(no, va_arg(caminho, unsigned), &erro);
    va_end(caminho);
    // erro holds the text DADOS_criarElemento set for the node that failed.
    if (!no) return erro;
    no->valor = valor;
    return nullptr;
}

// Never creates anything; a missing variable or element reads 0, the same as a stored 0.
longo dados_pegarVariavel(unsigned escopo, const char* nome, unsigned n, ...) {
    _dados_variavel* no = DADOS_variavel(escopo, nome, false);
    if (!no) return 0;
    if (n == 0)
        return engine_propriedade_pegarValor(DADOS_MODULO, DADOS_MODELO_VARIAVEL,
                                             DADOS_VARIAVEL_VALOR, no->posicaoVariavel, nullptr);
    va_list caminho;
    va_start(caminho, n);
    no = DADOS_seguir(no, n, caminho);
    va_end(caminho);
    return no ? no->valor : 0;
}

// Creates the variable when missing, so a config can always be bound to a position.
unsigned dados_variavel_pegarPosicao(unsigned escopo, const char* nome) {
    _dados_variavel* variavel = DADOS_variavel(escopo, nome, true);
    return variavel ? variavel->posicaoVariavel : 0;
}

// The size of the element vector of the node at the path; 0 when the node or its vector is
// missing.
longo dados_variavel_pegarTamanho(unsigned escopo, const char* nome, unsigned n, ...) {
    va_list caminho;
    va_start(caminho, n);
    _dados_variavel* no = DADOS_seguir(DADOS_variavel(escopo, nome, false), n, caminho);
    va_end(caminho);
    if (!no || !no->filhos) return 0;
    return (longo)engine_vetorPonteiro_pegarTamanho(DADOS_MODULO, no->filhos);
}

int dados_destruirVariavel(unsigned escopo, const char* nome, unsigned n, ...) {
    _dados_variavel* variavel = DADOS_variavel(escopo, nome, false);
    if (!variavel) return 0;
    if (n > 0) {
        // Only the element at the path goes, with everything below it.
        va_list caminho;
        va_start(caminho, n);
        // Follows all numbers but the last to reach the parent. A missing parent makes
        // DADOS_elemento return null, and the call ends with 0.
        _dados_variavel* pai = DADOS_seguir(variavel, n - 1, caminho);
        unsigned k = va_arg(caminho, unsigned);
        va_end(caminho);
        _dados_variavel* elemento = DADOS_elemento(pai, k);
        if (!elemento) return 0;
        DADOS_liberarFilhos(elemento);
        engine_vetorPonteiro_limparPonteiro(DADOS_MODULO, pai->filhos, k);
        return 0;
    }
    unsigned posicao = variavel->posicaoVariavel;
    DADOS_liberarFilhos(variavel);
    // The name leaves the scope's index before the position is removed, so later lookups create a
    // fresh variable.
    engine_vetorPonteiro_indice_removerPonteiro(DADOS_MODULO, DADOS_escopo(escopo), nome, 'S');
    engine_vetorPersistente_removerPosicao(DADOS_MODULO, dados.variaveis, posicao);
    // The position will be reused: drop a binding so the next variable there is not bound.
    if (!engine_propriedade_invalidar(DADOS_MODULO, DADOS_MODELO_VARIAVEL, DADOS_VARIAVEL_VALOR,
                                      posicao))
        engine_propriedade_mudarRecurso(DADOS_MODULO, DADOS_MODELO_VARIAVEL, DADOS_VARIAVEL_VALOR,
                                        posicao, 0);
    return 0;
}

// Bounds with maximo < minimo are refused with 0; equal bounds make a number that always reads
// that value. The bounds are stored only once the insertion has given an id.
unsigned dados_criarNumeroAleatorio(longo minimo, longo maximo) {
    if (maximo < minimo) {
        DADOS_logar(DADOS_LIMITES_INVALIDOS, -1);
        return 0;
    }
    _dados_numeroAleatorio* numero = (_dados_numeroAleatorio*)malloc(sizeof *numero);
    unsigned id =
        numero ? engine_vetorPersistente_adicionarPonteiro(DADOS_MODULO, dados.numeros, numero) : 0;
    if (!id) {
        free(numero);
        DADOS_logar(DADOS_ERRO_INSERIR_NUMERO, -1);
        return 0;
    }
    numero->minimo = minimo;
    numero->maximo = maximo;
    return id;
}

// Logs and returns 0 for an unknown id. Otherwise it reads through the registry, which uses
// DADOS_numeroAleatorio_pegarValor.
longo dados_numeroAleatorio_pegarValor(unsigned id) {
    if (!DADOS_numero(id)) {
        DADOS_logar(DADOS_NUMERO_INVALIDO, -1);
        return 0;
    }
    return engine_propriedade_pegarValor(DADOS_MODULO, DADOS_MODELO_ALEATORIO,
                                         DADOS_ALEATORIO_VALOR, id, nullptr);
}

// Returns the engine's removal error, if any.
char* dados_destruirNumeroAleatorio(unsigned id) {
    return engine_vetorPersistente_removerPosicao(DADOS_MODULO, dados.numeros, id);
}

unsigned dados_configurarVariavel() {
    DADOS_logar("Configurando variavel", -1);
    return engine_criarConfig(DADOS_MODULO, DADOS_MODELO_VARIAVEL);
}

char* dados_config_passarTempo(unsigned config, longo duracao) {
    DADOS_logar("Passando", duracao);
    DADOS_logar(DADOS_NA_CONFIGURACAO, (int)config);
    return engine_config_passarTempo(DADOS_MODULO, DADOS_MODELO_VARIAVEL, config, duracao);
}

int dados_config_criarPonto(unsigned config, unsigned destino, longo modo) {
    DADOS_logar(DADOS_CRIANDO_PONTO, (int)config);
    return (int)engine_config_criarPonto(DADOS_MODULO, DADOS_MODELO_VARIAVEL, config, destino,
                                         modo);
}

char* dados_config_mudarValor(unsigned config, longo valor) {
    return engine_config_mudarPropriedadeContinua(DADOS_MODULO, DADOS_MODELO_VARIAVEL, config,
                                                  DADOS_VARIAVEL_VALOR, valor);
}

// Looks up the variable's position, creating the variable if missing, and applies the config there
// starting at the module's current clock; returns 0 when no position exists.
unsigned dados_aplicarConfigVariavel(unsigned config, unsigned escopo, const char* nome) {
    unsigned posicao = dados_variavel_pegarPosicao(escopo, nome);
    if (!posicao) return 0;
    return engine_config_aplicar(DADOS_MODULO, DADOS_MODELO_VARIAVEL, config, posicao,
                                 dados.relogio);
}

// Takes the id returned by dados_aplicarConfigVariavel.
char* dados_cancelarConfigVariavel(unsigned aplicada) {
    return engine_config_cancelar(DADOS_MODULO, DADOS_MODELO_VARIAVEL, aplicada);
}
