// Inside the files module: the log shared by its layers, the member record and the hooks
// the tests and the archive tool read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "arquivo/arquivo.h"

// One entry of a container: a member's name and extent in the container stream.
struct _arquivo_membro {
    char nome[256];
    uint32_t inicio;
    uint32_t fim;
    _arquivo* origem;
    char modo; // 'S' reading, 'N' writing
};

// The directory entries of the container stream origem, in stored order (equal names
// included); false when origem holds no valid container.
bool ARQUIVO_lerDiretorio(_arquivo* origem, std::vector<_arquivo_membro>* entradas);

// The module's log line ("ARQUIVO - %s"); returns 1.
int ARQUIVO_logar(const char* mensagem, int valor);

// A new stream record (malloc) with the operations of modelo over estado.
_arquivo* ARQUIVO_novoArquivo(const _arquivo& modelo, void* estado);

// Releases a reading container for good: its records and the chain it reads from. Only for
// those that read many archives in one process (the game keeps its one for the whole run).
void ARQUIVO_descartarArquivos(unsigned arquivos);

// The container of a resource archive (encrypted over compressed over container) in the file
// stream arquivo, which it takes over; 0 when a layer refuses it, and then everything opened
// is closed. *conteudo (when given) gets the compressed layer, the container's source.
unsigned ARQUIVO_lerCadeia(_arquivo* arquivo, const unsigned char* chave, _arquivo** conteudo);

// Compressed layer: compression trials a writer's chunk search asked for, and chunks it stored.
uint32_t ARQUIVO_xz_tentativas(_arquivo* xz);
uint32_t ARQUIVO_xz_pedacos(_arquivo* xz);
// Bytes of buffers a stream of the compressed layer holds.
size_t ARQUIVO_xz_memoria(_arquivo* xz);
// Caps the trials of the chunk search before it falls back to stored data (default 16).
void ARQUIVO_xz_mudarLimiteTentativas(int limite);
// Threads that run a writer's trials ahead besides the writing one; -1 (the default): one
// fewer than the cores. The stored bytes are the same whatever the number.
void ARQUIVO_xz_mudarAjudantes(int ajudantes);

// --- Integrity list ---

// The list's member name, which packing reserves.
extern const char ARQUIVO_LISTA_NOME[];

struct ARQUIVO_resumo {
    unsigned char bytes[32]; // SHA-256
};

struct ARQUIVO_entradaLista {
    std::string nome;
    uint64_t tamanho;
    ARQUIVO_resumo resumo;
};

// SHA-256 in pieces: create (null when the library cannot), add, then end, which releases it.
struct _arquivo_sha256;
_arquivo_sha256* ARQUIVO_sha256_criar();
void ARQUIVO_sha256_acrescentar(_arquivo_sha256* h, const void* dados, size_t n);
void ARQUIVO_sha256_terminar(_arquivo_sha256* h, ARQUIVO_resumo* resumo);

// The list's text for these entries; whether bytes begin like one; and its entries back (each
// line that does not read, by its number, into ruins). False when texto is no list at all.
std::string ARQUIVO_lista_texto(const std::vector<ARQUIVO_entradaLista>& entradas);
bool ARQUIVO_lista_parece(const unsigned char* inicio, size_t n);
bool ARQUIVO_lista_ler(const std::string& texto, std::vector<ARQUIVO_entradaLista>* entradas,
                       std::vector<size_t>* ruins);

// A member name for a terminal: valid UTF-8 as it is; the backslash, control bytes (C0, DEL
// and C1) and every byte outside a valid UTF-8 sequence escaped (\\, \n, \t, \r, \xHH).
std::string ARQUIVO_escaparNome(const std::string& nome);

// Forgets what was read of the list of a container that goes away, or whose id is taken anew.
void ARQUIVO_integridade_esquecer(unsigned arquivos);
