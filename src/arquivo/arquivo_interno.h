// Inside the files module: the log shared by its layers, the member record and the hooks
// the tests and the archive tool read.
#pragma once

#include <cstddef>
#include <cstdint>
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
