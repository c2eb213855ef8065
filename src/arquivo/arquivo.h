// Files (module 10): the stream record, the resource container and the compressed and
// encrypted layers that stack over any stream.
#pragma once

#include <cstdint>

#include "core/engine.h"

// A stream: seven operations over the state of one kind of stream. Call them through the
// record (a->ler(a, ...)). Positions and sizes are 32-bit; a stream is either reading or
// writing for life, and the operations of the other mode answer 0 or do nothing. fechar ends
// the stream, the streams below it and the record itself.
struct _arquivo {
    uint32_t (*ler)(_arquivo* arquivo, void* destino, uint32_t quantidade);
    uint32_t (*escrever)(_arquivo* arquivo, const void* origem, uint32_t quantidade);
    uint32_t (*posicao)(_arquivo* arquivo);
    void (*irPara)(_arquivo* arquivo, uint32_t posicao);
    uint32_t (*tamanho)(_arquivo* arquivo);
    void (*fechar)(_arquivo* arquivo);
    // A new, independent stream of the same kind and mode over the same source, at position 0.
    _arquivo* (*criar)(_arquivo* arquivo);
    void* estado;
};

void arquivo_iniciar(char log);
void arquivo_atualizar();
void arquivo_finalizar();

// --- Containers: named members packed back to back, a directory and its offset at the end ---

// A member's name is at most this many bytes. A directory of more entries than the limit is
// taken as damage by readers, so writers refuse members beyond it.
const uint32_t ARQUIVO_NOME_MAXIMO = 255;
const uint32_t ARQUIVO_MEMBROS_MAXIMO = 65536;

// A writing container over an empty destination, which it takes over; 0 when destino is null.
unsigned arquivo_criarArquivos(_arquivo* destino);
// A writing member named nome; null without a destination or a valid name, and when the
// container already holds ARQUIVO_MEMBROS_MAXIMO members. Write it completely and close it
// before creating the next one.
_arquivo* arquivo_criarArquivo(unsigned arquivos, const char* nome);
// Writes the directory, closes the destination and destroys the container; null on success.
char* arquivo_finalizarArquivos(unsigned arquivos);
// Reads the directory of the container in origem (kept open for good); 0 when it is not one.
unsigned arquivo_lerArquivos(_arquivo* origem);
// A reading member over a new stream (criar) of the container's source; names match regardless
// of letter case and the later of two equal names wins. Null for an unknown name. Over the
// compressed layer, members share its source and decoded chunks: opening one is cheap.
_arquivo* arquivo_lerArquivo(unsigned arquivos, const char* nome);

// --- Compressed layer: xz chunks of 65536 stored bytes and a table of chunk ends ---

// The most data bytes this engine's writer puts in one chunk: its chunk search compresses every
// candidate from scratch, and builds before this one refused more. Readers take chunks of any
// size, in bounded memory.
const uint32_t ARQUIVO_XZ_DADOS_MAXIMO = 1u << 20;

// A writer over destino (taken over); null when destino is null.
_arquivo* arquivo_criarXZ(_arquivo* destino);
// A reader over origem, which it takes over on success; null when origem is not such a stream.
// criar on a reader gives another position over the same source and decoded chunks, which
// threads may use at once (each stream by one thread at a time).
_arquivo* arquivo_lerXZ(_arquivo* origem);

// --- Encrypted layer: AES-128 blocks and a trailer block ---

// A writer over destino (taken over) with the 16-byte key chave; null when destino is null.
_arquivo* arquivo_criarAES(_arquivo* destino, const unsigned char* chave);
// A reader over origem, which it takes over on success; null on a bad size or a wrong key.
_arquivo* arquivo_lerAES(_arquivo* origem, const unsigned char* chave);

// --- Integrity list: a member of reserved name giving every other member's name, size and
// SHA-256, which the archive tool writes ---

// Reads the integrity list of the reading container arquivos (once); null when it has one,
// else "Arquivo sem lista de integridade" or "Lista de integridade danificada".
char* arquivo_lerListaIntegridade(unsigned arquivos);
// Reads member nome through and checks its size and SHA-256 against the list (a member that
// matched once is not read again); null when they match or the archive has no list, else
// "Lista de integridade danificada", "Membro n\xe3o encontrado no arquivo", "Membro fora da
// lista de integridade" or "Membro difere da lista de integridade". Safe on several threads.
char* arquivo_conferirMembro(unsigned arquivos, const char* nome);
