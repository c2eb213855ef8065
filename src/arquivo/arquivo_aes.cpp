// Encrypted layer: AES-128 over 16-byte blocks, each on its own, plus a trailer block that
// holds the last data bytes, generator padding and their count.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "arquivo/AES.h"
#include "arquivo/arquivo.h"
#include "arquivo/arquivo_interno.h"

static const uint32_t JANELA = 65536;
static const uint32_t BLOCO = 16;

// Holds one layer stream's state. While reading, the window holds stored (encrypted) bytes from
// inicioJanela, and only its first decifrado bytes are plaintext. While writing, it holds pending
// plaintext whose whole blocks are already encrypted in place.
struct _arquivo_aes {
    _arquivo* origem;
    // Stored size, which includes the trailer block; it stays 0 for a writer.
    uint32_t tamanhoGuardado;
    // The trailer's count byte, from 0 to 15: how many data bytes the trailer holds.
    uint8_t ultimaQuantidade;
    unsigned char* buffer;
    uint32_t inicioJanela;
    uint32_t deslocamento;
    // Always a multiple of BLOCO, so a block is never decrypted twice.
    uint32_t decifrado;
    uint32_t escrito;
    AES* cifra;
    unsigned char chave[16];
    // 'S' means reading and 'N' means writing; every operation checks it.
    char modo;
    uint32_t cheio; // bytes the source actually delivered into the window
};

// The padding generator: the classic C-runtime rule, so archives padded by that runtime's rand
// open too, but with its state private to each thread. Archive members are opened on several
// threads at once, and the program's own rand sequence must not depend on any archive.
static thread_local struct {
    uint32_t semente;
    bool semeado;
} gerador;

static void GERADOR_semear(uint32_t semente) {
    gerador.semente = semente;
    gerador.semeado = true;
}

static unsigned char GERADOR_proximoByte() {
    // A thread that draws before any seeding is seeded from the clock.
    if (!gerador.semeado) GERADOR_semear((uint32_t)time(nullptr));
    gerador.semente = gerador.semente * 214013u + 2531011u;
    // Keeps bits 16 to 30 of the new state, and the cast then keeps the low eight of those.
    return (unsigned char)((gerador.semente >> 16) & 0x7fff);
}

void ARQUIVO_AES_semear(uint32_t semente) {
    GERADOR_semear(semente);
}

static _arquivo_aes* AES_estado(_arquivo* a) {
    return (_arquivo_aes*)a->estado;
}

static bool AES_garantirBuffer(_arquivo_aes* e) {
    // The buffer is allocated lazily, on the first read, write, seek or close that needs it, and
    // kept until release.
    if (!e->buffer) e->buffer = (unsigned char*)malloc(JANELA);
    return e->buffer != nullptr;
}

// Reads the window that starts at inicioJanela; the source already stands there.
static void AES_lerJanela(_arquivo_aes* e) {
    // The window includes the trailer block, since tamanhoGuardado counts it. For example, with a
    // stored size of 70016, the second window starts at 65536 and asks for 4480 bytes.
    uint32_t quer = e->tamanhoGuardado - e->inicioJanela;
    if (quer > JANELA) quer = JANELA;
    e->cheio = e->origem->ler(e->origem, e->buffer, quer);
    // Guards against a source that reports more bytes than were asked for.
    if (e->cheio > quer) e->cheio = quer;
    e->decifrado = 0;
}

static uint32_t AES_tamanhoDados(_arquivo_aes* e) {
    // The trailer replaces its own 16 bytes with its count. For example, a stored size of 48 with
    // a count of 5 gives 32 + 5 = 37 data bytes.
    return e->tamanhoGuardado - BLOCO + e->ultimaQuantidade;
}

static void AES_liberar(_arquivo* a) {
    _arquivo_aes* e = AES_estado(a);
    free(e->buffer);
    delete e->cifra;
    memset(e->chave, 0, sizeof e->chave);
    free(e);
    free(a);
}

static uint32_t ARQUIVO_AES_ler(_arquivo* a, void* destino, uint32_t quantidade) {
    _arquivo_aes* e = AES_estado(a);
    if (e->modo != 'S') return 0;
    uint32_t posicao = e->inicioJanela + e->deslocamento, fim = AES_tamanhoDados(e);
    if (posicao >= fim) return 0;
    // Bytes of the trailer's padding and count never reach the caller, because of this cap.
    if (quantidade > fim - posicao) quantidade = fim - posicao;
    if (!e->buffer) {
        if (!AES_garantirBuffer(e)) return 0;
        AES_lerJanela(e);
    }
    unsigned char* saida = (unsigned char*)destino;
    uint32_t entregue = 0;
    while (entregue < quantidade) {
        // Moves on to the next window only after a full one, because a short window means the
        // source ended.
        if (e->deslocamento >= JANELA && e->cheio == JANELA) {
            e->inicioJanela += JANELA;
            e->deslocamento = 0;
            AES_lerJanela(e);
        }
        if (e->deslocamento >= e->cheio) break; // the source came up short
        uint32_t ate = e->cheio;
        if (ate - e->deslocamento > quantidade - entregue)
            ate = e->deslocamento + quantidade - entregue;
        if (ate > e->decifrado) {
            // Decrypt, once, every block the copy touches; a torn block at a short end stays out.
            uint32_t limite = (ate + (BLOCO - 1)) & ~(BLOCO - 1);
            if (limite > (e->cheio & ~(BLOCO - 1))) limite = e->cheio & ~(BLOCO - 1);
            if (limite > e->decifrado) {
                e->cifra->decryptBlocks(e->buffer + e->decifrado, (limite - e->decifrado) / BLOCO);
                e->decifrado = limite;
            }
            if (ate > e->decifrado) ate = e->decifrado;
            // Nothing decryptable is left, only a torn block.
            if (ate <= e->deslocamento) break;
        }
        memcpy(saida + entregue, e->buffer + e->deslocamento, ate - e->deslocamento);
        entregue += ate - e->deslocamento;
        e->deslocamento = ate;
    }
    return entregue;
}

static uint32_t ARQUIVO_AES_escrever(_arquivo* a, const void* origem, uint32_t quantidade) {
    _arquivo_aes* e = AES_estado(a);
    if (e->modo != 'N' || !AES_garantirBuffer(e)) return 0;
    const unsigned char* dados = (const unsigned char*)origem;
    uint32_t resta = quantidade;
    while (resta > 0) {
        uint32_t parte = JANELA - e->deslocamento;
        if (parte > resta) parte = resta;
        memcpy(e->buffer + e->deslocamento, dados, parte);
        // The start of the first block not yet encrypted. For example, with deslocamento 10 and
        // parte 30, blocks 0 to 32 get encrypted and bytes 32 to 39 wait.
        uint32_t cifrado = e->deslocamento & ~(BLOCO - 1);
        e->deslocamento += parte;
        uint32_t completo = e->deslocamento & ~(BLOCO - 1);
        if (completo > cifrado)
            e->cifra->encryptBlocks(e->buffer + cifrado, (completo - cifrado) / BLOCO);
        // JANELA is a multiple of BLOCO, so a full window is entirely ciphertext when it is
        // flushed.
        if (e->deslocamento == JANELA) {
            e->origem->escrever(e->origem, e->buffer, JANELA);
            e->deslocamento = 0;
        }
        dados += parte;
        resta -= parte;
    }
    // Counts what was accepted here, whatever the destination reports.
    e->escrito += quantidade;
    return quantidade;
}

static uint32_t ARQUIVO_AES_posicao(_arquivo* a) {
    _arquivo_aes* e = AES_estado(a);
    return e->modo == 'S' ? e->inicioJanela + e->deslocamento : e->escrito;
}

static void ARQUIVO_AES_irPara(_arquivo* a, uint32_t p) {
    _arquivo_aes* e = AES_estado(a);
    if (e->modo != 'S' || p >= e->tamanhoGuardado) return;
    // A target inside the plaintext already in the window only moves the offset, with no reread.
    if (e->inicioJanela <= p && p - e->inicioJanela <= e->decifrado) {
        e->deslocamento = p - e->inicioJanela;
        return;
    }
    if (!AES_garantirBuffer(e)) return;
    // Blocks decrypt independently, so the window restarts at the block holding p. For example, p
    // = 70000 gives inicioJanela 69984 and deslocamento 16.
    e->inicioJanela = p & ~(BLOCO - 1);
    e->origem->irPara(e->origem, e->inicioJanela);
    AES_lerJanela(e);
    e->deslocamento = p & (BLOCO - 1);
}

static uint32_t ARQUIVO_AES_tamanho(_arquivo* a) {
    _arquivo_aes* e = AES_estado(a);
    return e->modo == 'S' ? AES_tamanhoDados(e) : e->escrito;
}

static void ARQUIVO_AES_fechar(_arquivo* a) {
    _arquivo_aes* e = AES_estado(a);
    if (e->modo == 'N' && AES_garantirBuffer(e)) {
        // Here w is the number of pending bytes, n is how many of them go into the trailer, and b
        // is the trailer's start. For example, w = 37 gives n = 5 and b = 32; bytes 37 to 46 are
        // padding and the count 5 sits at 47, so 48 bytes are written.
        uint32_t w = e->deslocamento, n = w % BLOCO, b = w - n;
        if (n == 0) e->buffer[w++] = GERADOR_proximoByte(); // the seed byte
        GERADOR_semear(e->buffer[w - 1]);
        while (w < b + BLOCO - 1) e->buffer[w++] = GERADOR_proximoByte();
        // Reseeds from the clock, so later draws on this thread do not continue the sequence fixed
        // by the data.
        GERADOR_semear((uint32_t)time(nullptr));
        e->buffer[b + BLOCO - 1] = (unsigned char)n;
        e->cifra->encryptBlocks(e->buffer + b, 1);
        e->origem->escrever(e->origem, e->buffer, b + BLOCO);
    }
    // A reader only closes its source here, since it has nothing to flush.
    e->origem->fechar(e->origem);
    AES_liberar(a);
}

static _arquivo* ARQUIVO_AES_criar(_arquivo* a) {
    _arquivo_aes* e = AES_estado(a);
    _arquivo* nova = e->origem->criar(e->origem);
    if (!nova) return nullptr;
    // A writer's copy starts a separate encrypted stream over the new destination.
    if (e->modo == 'N') return arquivo_criarAES(nova, e->chave);
    _arquivo* leitor = arquivo_lerAES(nova, e->chave);
    // lerAES leaves a refused source with its caller, so the source is closed here.
    if (!leitor) nova->fechar(nova);
    return leitor;
}

static const _arquivo AES_OPERACOES = {
    ARQUIVO_AES_ler,     ARQUIVO_AES_escrever, ARQUIVO_AES_posicao, ARQUIVO_AES_irPara,
    ARQUIVO_AES_tamanho, ARQUIVO_AES_fechar,   ARQUIVO_AES_criar,   nullptr};

static _arquivo* AES_novo(_arquivo* origem, const unsigned char* chave, char modo) {
    // calloc leaves buffer null and every position at zero, which the lazy buffer and first read
    // depend on.
    _arquivo_aes* e = (_arquivo_aes*)calloc(1, sizeof(_arquivo_aes));
    if (!e) return nullptr;
    e->cifra = new (std::nothrow) AES();
    _arquivo* a = e->cifra ? ARQUIVO_novoArquivo(AES_OPERACOES, e) : nullptr;
    if (!a) {
        delete e->cifra;
        free(e);
        return nullptr;
    }
    e->origem = origem;
    e->modo = modo;
    memcpy(e->chave, chave, sizeof e->chave);
    // Prepares round keys only for the direction this mode uses. The key is also kept in chave so
    // that criar can build another stream.
    e->cifra->makeKey(chave, 128, modo == 'S' ? AES::DIR_DECRYPT : AES::DIR_ENCRYPT);
    return a;
}

_arquivo* arquivo_criarAES(_arquivo* destino, const unsigned char* chave) {
    if (!destino || !chave) return nullptr;
    return AES_novo(destino, chave, 'N');
}

// The trailer check: the count byte, then the padding drawn from the generator seeded with the
// last data byte (or the seed byte). A wrong key shows here.
static bool AES_conferirTrailer(const unsigned char* bloco) {
    unsigned n = bloco[BLOCO - 1];
    // A writer never stores a count above 15.
    if (n > BLOCO - 1) return false;
    // Mirrors the writer's fechar: the seed is the last data byte, or the seed byte at index 0
    // when there is no data. The comparison starts just after that byte and stops before the
    // count.
    GERADOR_semear(n >= 1 ? bloco[n - 1] : bloco[0]);
    bool confere = true;
    for (unsigned i = n >= 1 ? n : 1; i < BLOCO - 1 && confere; i++)
        confere = bloco[i] == GERADOR_proximoByte();
    GERADOR_semear((uint32_t)time(nullptr));
    return confere;
}

_arquivo* arquivo_lerAES(_arquivo* origem, const unsigned char* chave) {
    ARQUIVO_logar("Abrindo arquivo encriptado para leitura", -1);
    _arquivo* a = nullptr;
    if (origem && chave) {
        uint32_t guardado = origem->tamanho(origem);
        // The stored size must be a nonzero multiple of BLOCO, since the writer always emits whole
        // blocks plus a trailer.
        if (guardado >= BLOCO && guardado % BLOCO == 0) a = AES_novo(origem, chave, 'S');
        if (a) {
            _arquivo_aes* e = AES_estado(a);
            unsigned char bloco[BLOCO];
            origem->irPara(origem, guardado - BLOCO);
            if (origem->ler(origem, bloco, BLOCO) == BLOCO) {
                e->cifra->decryptBlocks(bloco, 1);
                if (AES_conferirTrailer(bloco)) {
                    e->tamanhoGuardado = guardado;
                    e->ultimaQuantidade = bloco[BLOCO - 1];
                    // Reading assumes the source stands at inicioJanela, which is 0 here.
                    origem->irPara(origem, 0);
                    ARQUIVO_logar("Arquivo encriptado aberto para leitura com sucesso", -1);
                    return a;
                }
            }
            // The source stays with the caller.
            e->origem = nullptr;
            AES_liberar(a);
        }
    }
    ARQUIVO_logar("Erro ao abrir arquivo encriptado para leitura", -1);
    return nullptr;
}

uint32_t ARQUIVO_AES_decifrarInicio(_arquivo* origem, const unsigned char* chave,
                                    unsigned char* destino, uint32_t n) {
    // Skips the trailer check, so it decrypts the start with any key; CADEIA_motivo uses it to
    // tell a wrong key from damage.
    if (!origem || !chave) return 0;
    origem->irPara(origem, 0);
    // Only whole blocks are read and decrypted. For example, with n = 1024 and only 1000 bytes
    // delivered, 992 bytes come back.
    uint32_t quer = n - n % BLOCO, lidos = origem->ler(origem, destino, quer);
    if (lidos > quer) lidos = quer;
    lidos -= lidos % BLOCO;
    // Uses its own cipher on the stack, so no layer stream is needed.
    AES aes;
    aes.makeKey(chave, 128, AES::DIR_DECRYPT);
    aes.decryptBlocks(destino, lidos / BLOCO);
    return lidos;
}
