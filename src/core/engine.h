// Engine core: module vectors, the property registry with its value resources,
// and configurations (timed property changes).
//
// Ids are 1-based positions and are reused after release, oldest freed first: a
// stale id reaches whatever object took its slot next. 0 always means none.
// Functions that can fail return a message text (null on success) that the caller
// never releases, except the registration messages, which are newly allocated.
// Where the engine releases an item it calls free(): records kept in engine vectors are
// malloc/calloc-allocated plain data.
#pragma once

#include <cstdint>
#include <string>

// The engine's value type: every property value is a signed 32-bit integer.
typedef int32_t longo;
// Tick counts of the module clocks.
typedef uint32_t ulongo;

// Module ids of the registry.
enum {
    ENGINE_MODULO = 1,
    FISICA_MODULO = 2,
    VIDEO_MODULO = 3,
    AUDIO_MODULO = 4,
    DADOS_MODULO = 6,
    ENTIDADES_MODULO = 7,
    TEMPO_MODULO = 8,
    ENTRADA_MODULO = 9,
    ARQUIVO_MODULO = 10,
};

typedef longo (*engine_pegar)(unsigned posicao);
typedef char* (*engine_mudar)(unsigned posicao, longo valor);

// --- Registration ---

// Empties the registry and registers module 1. Always 0.
int engine_iniciar(bool reiniciar);
// Registers a module id; null or an allocated message. Registering an id again gives it a
// fresh, empty record (the same holds for models and properties).
char* engine_registrarModulo(unsigned id);
// Registers a model of a module (nothing is done for an unknown module).
char* engine_registrarModelo(unsigned modulo, unsigned modelo);
// Registers a property with its getter and setter; imediata 'S' = eager.
char* engine_registrarPropriedade(unsigned modulo, unsigned modelo, unsigned propriedade,
                                  engine_pegar pegar, engine_mudar mudar, char imediata);

// --- Module vectors ---

unsigned engine_criarVetorPonteiro(unsigned modulo);
unsigned engine_criarVetorInteiro(unsigned modulo);
unsigned engine_criarVetorPersistente(unsigned modulo);
char* engine_destruirVetorPonteiro(unsigned modulo, unsigned id);
char* engine_destruirVetorInteiro(unsigned modulo, unsigned id);
char* engine_destruirVetorPersistente(unsigned modulo, unsigned id);

// Pointer vectors: positions move when an earlier slot is removed.
unsigned engine_vetorPonteiro_adicionarPonteiro(unsigned modulo, unsigned id, void* ponteiro);
char* engine_vetorPonteiro_adicionarPonteiroEm(unsigned modulo, unsigned id, void* ponteiro,
                                               unsigned posicao);
void* engine_vetorPonteiro_pegarPonteiro(unsigned modulo, unsigned id, unsigned posicao);
unsigned engine_vetorPonteiro_pegarTamanho(unsigned modulo, unsigned id);
// Releases the pointee (free) and removes the slot.
char* engine_vetorPonteiro_removerPonteiro(unsigned modulo, unsigned id, unsigned posicao);
// Removes the slot and hands the item back unreleased.
void* engine_vetorPonteiro_retirarPonteiro(unsigned modulo, unsigned id, unsigned posicao);
// Releases the pointee and leaves the slot empty.
char* engine_vetorPonteiro_limparPonteiro(unsigned modulo, unsigned id, unsigned posicao);

// A pointer vector used as a named index (case-insensitive for ASCII letters).
int engine_vetorPonteiro_indice_adicionarPonteiro(unsigned modulo, unsigned id, const char* nome,
                                                  void* valor);
void* engine_vetorPonteiro_indice_pegarPonteiro(unsigned modulo, unsigned id, const char* nome);
char* engine_vetorPonteiro_indice_removerPonteiro(unsigned modulo, unsigned id, const char* nome,
                                                  char liberar);

// Integer vectors.
unsigned engine_vetorInteiro_adicionarNumero(unsigned modulo, unsigned id, longo numero);
longo engine_vetorInteiro_pegarNumero(unsigned modulo, unsigned id, unsigned posicao);
unsigned engine_vetorInteiro_pegarTamanho(unsigned modulo, unsigned id);
char* engine_vetorInteiro_removerNumero(unsigned modulo, unsigned id, unsigned posicao);

// Persistent vectors: positions never move; iterate 1..tamanho and skip nulls.
unsigned engine_vetorPersistente_adicionarPonteiro(unsigned modulo, unsigned id, void* ponteiro);
void* engine_vetorPersistente_pegarPonteiro(unsigned modulo, unsigned id, unsigned posicao);
unsigned engine_vetorPersistente_pegarTamanho(unsigned modulo, unsigned id);
// Releases the pointee (free) and frees the position.
char* engine_vetorPersistente_removerPosicao(unsigned modulo, unsigned id, unsigned posicao);

// --- Properties ---

// Current effective value, refreshed if stale; recalculado (may be null) gets 'S' on a refresh.
longo engine_propriedade_pegarValor(unsigned modulo, unsigned modelo, unsigned propriedade,
                                    unsigned posicao, char* recalculado);
char* engine_propriedade_mudarValor(unsigned modulo, unsigned modelo, unsigned propriedade,
                                    unsigned posicao, longo valor);
// The object changed outside the engine: re-read through the getter and invalidate.
char* engine_propriedade_invalidar(unsigned modulo, unsigned modelo, unsigned propriedade,
                                   unsigned posicao);
// The same for properties primeira to ultima of one object, skipping those it has no record
// of: one lookup of the model for what a module moves every frame. Null or the first level's
// message (module, model).
char* engine_propriedades_invalidar(unsigned modulo, unsigned modelo, unsigned primeira,
                                    unsigned ultima, unsigned posicao);
// The highest object the registry keeps a record of for this property (a binding, a reference
// to it, a value of its own); 0 when none or the property is unknown. Above it, reads and
// writes go straight to the getter and setter and invalidating does nothing.
unsigned engine_propriedade_pegarUltimaPosicao(unsigned modulo, unsigned modelo,
                                               unsigned propriedade);
// Binds the property of one object to a resource; 0 unbinds.
char* engine_propriedade_mudarRecurso(unsigned modulo, unsigned modelo, unsigned propriedade,
                                      unsigned posicao, unsigned recurso);
// Destroys the resources that read this position and forgets the position.
char* engine_propriedade_removerPosicao(unsigned modulo, unsigned modelo, unsigned propriedade,
                                        unsigned posicao);

// --- Value resources ---

enum {
    ENGINE_SOMA = 0,
    ENGINE_SUBTRACAO = 1,
    ENGINE_MULTIPLICACAO = 2,
    ENGINE_DIVISAO = 3,
    ENGINE_RESTO = 4,
    ENGINE_POTENCIA = 5,
    ENGINE_RAIZ = 6,
    ENGINE_ABSOLUTO = 7,
    ENGINE_MINIMO = 8,
    ENGINE_MAXIMO = 9,
    ENGINE_CONSTANTE = 10,
};

unsigned engine_criarReferencia(unsigned modulo, unsigned modelo, unsigned propriedade,
                                unsigned posicao);
// With ENGINE_CONSTANTE, operando1 is the constant itself. Division by 0 gives 0, remainder
// by 0 gives a; powers and roots saturate at the ends of the range (NaN gives 0).
unsigned engine_criarOperacao(unsigned operando1, int operacao, unsigned operando2);
// Also unlinks it: positions bound to it keep their value unbound, operations using it read
// the missing operand as 0.
char* engine_destruirRecurso(unsigned recurso);

// --- Configurations ---

unsigned engine_criarConfig(unsigned modulo, unsigned modelo);
char* engine_config_passarTempo(unsigned modulo, unsigned modelo, unsigned config, longo duracao);
char* engine_config_mudarPropriedadeContinua(unsigned modulo, unsigned modelo, unsigned config,
                                             unsigned propriedade, longo valor);
char* engine_config_mudarPropriedadeDiscreta(unsigned modulo, unsigned modelo, unsigned config,
                                             unsigned propriedade, longo valor);
// Closes the last sequence with destino/modo and opens a new one; the new count, 0 on failure.
unsigned engine_config_criarPonto(unsigned modulo, unsigned modelo, unsigned config,
                                  unsigned destino, longo modo);
char* engine_config_vincularVelocidade(unsigned modulo, unsigned modelo, unsigned config,
                                       unsigned recurso);
unsigned engine_config_aplicar(unsigned modulo, unsigned modelo, unsigned config,
                               unsigned posicao, ulongo inicio);
char* engine_config_cancelar(unsigned modulo, unsigned modelo, unsigned aplicada);
char* engine_destruirConfig(unsigned modulo, unsigned modelo, unsigned config);
unsigned engine_configAplicada_pegarPosicao(unsigned modulo, unsigned modelo, unsigned aplicada);
// Advances every application of the model to the clock agora; delta = the frame's ticks.
char* engine_config_configurar(unsigned modulo, unsigned modelo, ulongo agora, int delta);

// --- Log ---

// The running game's name, which starts the engine's own lines for a player ("NOME: ...");
// "zembrasca" until a game gives its own (null or "" gives that back). Set it before the
// modules start: lines may be written from their threads.
void engine_mudarNome(const char* nome);
const char* engine_pegarNome();

// Writes one log line: the tag format filled with the message, "; Valor: %d" unless
// valor is -1, a newline; flushed at once, in UTF-8 (see engine_utf8). Nothing when log is
// not 'S'.
void engine_logar(char log, const char* formato, const char* mensagem, int valor);
// A mistake in the game's calls (a name or id that names nothing, a call before the module's
// start): the log line of "Aviso: " and the printf-formatted aviso. With the log on it is written
// every time; with it off it still goes to standard error, each distinct line at most once a
// second.
void engine_avisar(char log, const char* formato, const char* aviso, ...)
    __attribute__((format(printf, 3, 4)));
// A text for a person, as UTF-8: valid UTF-8 sequences are kept, any other byte is read as
// Latin-1 (the engine's own messages are Latin-1).
std::string engine_utf8(const char* texto);
