// Inside the files module: the log shared by its layers, the member record and the hooks
// the tests and the archive tool read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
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

// Why the chain of a resource archive does not open, as far as its bytes tell. The encrypted
// layer has no key check of its own, but the first chunk starts with an xz block header that
// carries a CRC32: when it decrypts to one, the key is right and the damage lies elsewhere.
enum ArquivoMotivo {
    ARQUIVO_ABERTO,
    ARQUIVO_VAZIO,            // no bytes at all
    ARQUIVO_CHAVE_OU_FORMATO, // not a resource archive, or the key is wrong
    ARQUIVO_TRUNCADO,         // the key is right but the end is missing or damaged
    ARQUIVO_DANIFICADO,       // the key and the end are right; the chunk table or directory is not
};

// The container of a resource archive (encrypted over compressed over container) in the file
// stream arquivo, which it takes over; 0 when a layer refuses it, and then everything opened
// is closed. *conteudo (when given) gets the compressed layer, the container's source; *motivo
// (when given) why it did not open, or ARQUIVO_ABERTO.
unsigned ARQUIVO_lerCadeia(_arquivo* arquivo, const unsigned char* chave, _arquivo** conteudo,
                           ArquivoMotivo* motivo = nullptr);

// Decodes the chunks of the container ahead of its readers, on other cores, across member
// boundaries: for those that read every member in stored order (checking or extracting a whole
// archive). Without it, reading ahead stops at the end of each member.
void ARQUIVO_anteciparArquivos(unsigned arquivos);

// Encrypted layer: decrypts the first n bytes of origem (whole blocks only) into destino,
// whatever its size and trailer; the bytes decrypted. origem is left at an unknown position.
uint32_t ARQUIVO_AES_decifrarInicio(_arquivo* origem, const unsigned char* chave,
                                    unsigned char* destino, uint32_t n);

// Encrypted layer: seeds this thread's padding generator. A writer closed next draws its seed
// byte (for data whose length is a multiple of 16) from it instead of from the time, so that the
// same data gives the same bytes.
void ARQUIVO_AES_semear(uint32_t semente);

// Compressed layer. Every chunk but the last is this many stored bytes; the table that follows
// has one entry of this many bytes per chunk.
const uint32_t ARQUIVO_XZ_PEDACO = 65536;
const uint32_t ARQUIVO_XZ_ENTRADA = 4;
// Compression trials a writer's chunk search asked for, and chunks it stored.
uint32_t ARQUIVO_xz_tentativas(_arquivo* xz);
uint32_t ARQUIVO_xz_pedacos(_arquivo* xz);
// Caps the trials of the chunk search before it falls back to stored data (default 16).
void ARQUIVO_xz_mudarLimiteTentativas(int limite);
// The most data bytes the writer puts in one chunk (ARQUIVO_XZ_DADOS_MAXIMO by default).
// UINT32_MAX fills every chunk to 65536 stored bytes whatever its data, as the format's own
// writer does: slow on compressible data, but that is how other writers make archives.
void ARQUIVO_xz_mudarTetoDados(uint32_t teto);
// Threads that run a writer's trials ahead besides the writing one; -1 (the default): one
// fewer than the cores. The stored bytes are the same whatever the number.
void ARQUIVO_xz_mudarAjudantesDoEscritor(int ajudantes);
// liblzma's preset of the writers made from now on: ARQUIVO_XZ_PRESET (9 extreme) by default;
// ARQUIVO_XZ_PRESET_RAPIDO for development archives (much faster, somewhat larger). Any reader
// reads either. A preset liblzma does not know is taken as the default.
const uint32_t ARQUIVO_XZ_PRESET = 9 | 0x80000000u; // LZMA_PRESET_EXTREME
const uint32_t ARQUIVO_XZ_PRESET_RAPIDO = 0;
void ARQUIVO_xz_mudarPreset(uint32_t preset);
// True when b (n bytes) starts with an xz block header whose CRC32 checks: the start of a chunk.
bool ARQUIVO_xz_comecaPedaco(const unsigned char* b, size_t n);
// A reader's expected reading: up to the data offset fim. Chunks before it are decoded ahead on
// other cores. Does nothing when xz is not a reader of the compressed layer.
void ARQUIVO_xz_anteciparAte(_arquivo* xz, uint32_t fim);
// The same for every reader of the stream xz belongs to, up to its end.
void ARQUIVO_xz_anteciparTudo(_arquivo* xz);
// Bytes of buffers a reader holds, its share of the decoded chunks included.
size_t ARQUIVO_xz_memoria(_arquivo* xz);
// Data bytes of decoded chunks kept for reuse by all the readers of a stream (default 32 MiB);
// 0 keeps only the chunk each reader stands in.
void ARQUIVO_xz_mudarCache(size_t bytes);
// Threads that decode ahead (default: one less than the cores, at least one); 0: none. Answers
// the number before.
unsigned ARQUIVO_xz_mudarAjudantes(unsigned quantos);

// Platform: where the start-up looks for the archive after the working folder (null: the
// running program's folder, "": nowhere). For tests, whose program sits beside the game's.
void PLATAFORMA_mudarPastaDoExecutavel(const char* pasta);
// Platform, members read from a folder: looks at the files in use now, whatever the time since
// the last look (plataforma_atualizar looks a few times a second).
void PLATAFORMA_olharPasta();

// Why a member name cannot stand for a file under a folder, or "" when it can: empty, longer
// than ARQUIVO_NOME_MAXIMO, absolute, with an empty, "." or ".." component, a backslash (a folder
// separator on Windows) or a control byte. Packing, extracting and reading from a folder share it.
std::string ARQUIVO_nomeRecusado(const std::string& nome);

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

// The list's text for these entries; whether bytes begin like one.
std::string ARQUIVO_lista_texto(const std::vector<ARQUIVO_entradaLista>& entradas);
bool ARQUIVO_lista_parece(const unsigned char* inicio, size_t n);

// The longest list a container of this many members (the list itself not counted) can need:
// the header and, per member, the longest line (a name of 255 bytes, each escaped as \xHH).
uint64_t ARQUIVO_lista_tamanhoMaximo(size_t membros);

// Reads a list handed in pieces, in memory bounded by the container's members whatever the
// list's size: at most one line per member is read, and the lines past those are only counted.
// Read by the archive tool and by the game, which both call the list damaged when
// `danificada()`.
struct ARQUIVO_leitorLista {
    explicit ARQUIVO_leitorLista(size_t membros) : membros(membros) {}
    void acrescentar(const unsigned char* bytes, size_t n);
    // The end of the list's bytes: a last line without its line break is cut short.
    void terminar();
    // More lines than members, or a member listed more than once.
    bool danificada() const { return demais > 0 || !repetidos.empty(); }

    size_t membros;
    bool lista = false; // the header was there (false also before its line ends)
    std::vector<ARQUIVO_entradaLista> entradas; // the first line of each name
    std::vector<size_t> ruins;                  // numbers of entry lines that do not read
    std::vector<std::string> repetidos;         // names on more than one line, each once
    uint64_t demais = 0;                        // lines past the members', not read

  private:
    void ENTRADA_linha();
    std::string linha;           // the line being read, up to the longest a member can need
    bool longa = false;          // it was longer than that
    uint64_t linhas = 0;         // lines ended so far, the header included
    bool fora = false;           // not a list: nothing more is read
    std::set<std::string> nomes; // for the repeated ones
};

// A member name for a terminal: valid UTF-8 as it is; the backslash, control bytes (C0, DEL
// and C1) and every byte outside a valid UTF-8 sequence escaped (\\, \n, \t, \r, \xHH).
std::string ARQUIVO_escaparNome(const std::string& nome);

// Forgets what was read of the list of a container that goes away, or whose id is taken anew.
void ARQUIVO_integridade_esquecer(unsigned arquivos);
