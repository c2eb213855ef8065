// What the file tests share: a stream over memory that counts what the layers above ask of it,
// test data of several kinds, whole archives built in memory or opened as the game's resource
// archive, and a started engine.
#pragma once

#include <gtest/gtest.h>
#include <lzma.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <strings.h>
#include <string>
#include <utility>
#include <vector>

#include "arquivo/arquivo.h"
#include "arquivo/arquivo_interno.h"
#include "arquivo/plataforma.h"
#include "core/engine.h"
#include "arquivo/dados_teste.h"

namespace teste {

// The bytes behind memory streams, and the traffic they saw.
struct Memoria {
    Bytes bytes;
    std::vector<std::pair<uint32_t, uint32_t>> leituras; // (offset, bytes asked)
    std::vector<uint32_t> escritas;                      // bytes of each write
    std::vector<uint32_t> buscas;                        // targets of irPara
    int abertos = 0;                                     // streams not yet closed
};

struct FluxoMemoria {
    Memoria* m;
    uint32_t posicao;
    char modo;
};

inline FluxoMemoria* estadoMemoria(_arquivo* a) {
    return (FluxoMemoria*)a->estado;
}

inline uint32_t memoriaLer(_arquivo* a, void* destino, uint32_t n) {
    FluxoMemoria* f = estadoMemoria(a);
    if (f->modo != 'S') return 0;
    f->m->leituras.push_back({f->posicao, n});
    uint32_t tamanho = (uint32_t)f->m->bytes.size();
    uint32_t k = f->posicao >= tamanho ? 0 : std::min(n, tamanho - f->posicao);
    if (k) memcpy(destino, f->m->bytes.data() + f->posicao, k);
    f->posicao += k;
    return k;
}

inline uint32_t memoriaEscrever(_arquivo* a, const void* origem, uint32_t n) {
    FluxoMemoria* f = estadoMemoria(a);
    if (f->modo != 'N') return 0;
    f->m->escritas.push_back(n);
    const unsigned char* b = (const unsigned char*)origem;
    f->m->bytes.insert(f->m->bytes.end(), b, b + n);
    f->posicao = (uint32_t)f->m->bytes.size();
    return n;
}

inline uint32_t memoriaPosicao(_arquivo* a) {
    return estadoMemoria(a)->posicao;
}

inline void memoriaIrPara(_arquivo* a, uint32_t p) {
    FluxoMemoria* f = estadoMemoria(a);
    if (f->modo != 'S') return;
    f->m->buscas.push_back(p);
    f->posicao = p;
}

inline uint32_t memoriaTamanho(_arquivo* a) {
    return (uint32_t)estadoMemoria(a)->m->bytes.size();
}

inline void memoriaFechar(_arquivo* a) {
    estadoMemoria(a)->m->abertos--;
    delete estadoMemoria(a);
    free(a);
}

_arquivo* abrirMemoria(Memoria* m, char modo);

inline _arquivo* memoriaCriar(_arquivo* a) {
    FluxoMemoria* f = estadoMemoria(a);
    if (f->modo == 'N') f->m->bytes.clear();
    return abrirMemoria(f->m, f->modo);
}

// A stream over m: 'S' reads its bytes from the start, 'N' appends to them.
inline _arquivo* abrirMemoria(Memoria* m, char modo) {
    _arquivo* a = (_arquivo*)malloc(sizeof(_arquivo));
    *a = {memoriaLer,     memoriaEscrever, memoriaPosicao, memoriaIrPara,
          memoriaTamanho, memoriaFechar,   memoriaCriar,   new FluxoMemoria{m, 0, modo}};
    if (modo == 'N') estadoMemoria(a)->posicao = (uint32_t)m->bytes.size();
    m->abertos++;
    return a;
}

// Reads a stream to its end in pieces of `pedaco` bytes.
inline Bytes lerTudo(_arquivo* a, uint32_t pedaco = 65536) {
    Bytes tudo, buffer(pedaco);
    while (uint32_t n = a->ler(a, buffer.data(), pedaco))
        tudo.insert(tudo.end(), buffer.begin(), buffer.begin() + n);
    return tudo;
}

// --- Test data ---

const unsigned char CHAVE[16] = {'v', 'Q', '7', 'm', 'K', '2', 'p', 'X',
                                 '9', 'r', 'L', '4', 'w', 'N', '8', 'z'};

typedef std::vector<std::pair<std::string, Bytes>> Membros;

// The bytes of a string or of any other sequence of chars.
template <class C> Bytes bytes(const C& c) {
    return Bytes(c.begin(), c.end());
}

// A whole archive (encrypted over compressed over container) written into m. Members are
// written in pieces of `pedaco` bytes.
inline void escreverArquivo(Memoria* m, const Membros& membros, const unsigned char* chave = CHAVE,
                            size_t pedaco = 100000) {
    _arquivo* destino = arquivo_criarXZ(arquivo_criarAES(abrirMemoria(m, 'N'), chave));
    unsigned id = arquivo_criarArquivos(destino);
    ASSERT_NE(id, 0u);
    for (const auto& membro : membros) {
        _arquivo* a = arquivo_criarArquivo(id, membro.first.c_str());
        ASSERT_NE(a, nullptr);
        for (size_t i = 0; i < membro.second.size(); i += pedaco) {
            uint32_t n = (uint32_t)std::min(pedaco, membro.second.size() - i);
            ASSERT_EQ(a->escrever(a, membro.second.data() + i, n), n);
        }
        a->fechar(a);
    }
    testing::internal::CaptureStdout();
    char* erro = arquivo_finalizarArquivos(id);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(erro, nullptr);
}

// A container of membros written through the compressed layer alone: the bytes the encrypted
// layer of an archive holds, for damage below the encryption.
inline Bytes conteudoComprimido(const Membros& membros) {
    Memoria m;
    unsigned id = arquivo_criarArquivos(arquivo_criarXZ(abrirMemoria(&m, 'N')));
    EXPECT_NE(id, 0u);
    for (const auto& membro : membros) {
        _arquivo* a = arquivo_criarArquivo(id, membro.first.c_str());
        a->escrever(a, membro.second.data(), (uint32_t)membro.second.size());
        a->fechar(a);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(arquivo_finalizarArquivos(id), nullptr);
    testing::internal::GetCapturedStdout();
    return m.bytes;
}

// The chunk ends of a compressed stream, from its table.
inline std::vector<uint32_t> tabelaDePedacos(const Bytes& comprimido) {
    size_t pedacos = (comprimido.size() + 65539) / 65540, inicio = comprimido.size() - 4 * pedacos;
    std::vector<uint32_t> tabela;
    for (size_t k = 0; k < pedacos; k++) {
        const unsigned char* b = &comprimido[inicio + 4 * k];
        tabela.push_back((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 |
                         (uint32_t)b[3] << 24);
    }
    return tabela;
}

// The compressed stream with entry k of its chunk table set to valor.
inline Bytes comEntradaNaTabela(Bytes comprimido, size_t k, uint32_t valor) {
    size_t pedacos = (comprimido.size() + 65539) / 65540, inicio = comprimido.size() - 4 * pedacos;
    for (int b = 0; b < 4; b++) comprimido[inicio + 4 * k + b] = (unsigned char)(valor >> (8 * b));
    return comprimido;
}

// A container's directory for members of these names and sizes stored from offset 0 on, and the
// trailing offset that points to it.
inline Bytes diretorio(const std::vector<std::pair<std::string, uint32_t>>& membros) {
    Bytes b;
    uint32_t fim = 0;
    auto numero = [&](uint32_t n) {
        for (int k = 0; k < 4; k++) b.push_back((unsigned char)(n >> (8 * k)));
    };
    for (const auto& m : membros) {
        numero(fim += m.second);
        b.push_back((unsigned char)m.first.size());
        b.insert(b.end(), m.first.begin(), m.first.end());
    }
    numero(fim);
    return b;
}

// A compressed stream of one chunk whose block decodes to `zeros` zero bytes and then `resto`,
// while its table claims `declarado` data bytes: with many zeros, a compression bomb of a few
// tens of kilobytes.
inline Bytes bombaXZ(uint64_t zeros, const Bytes& resto, uint32_t declarado) {
    lzma_stream s = LZMA_STREAM_INIT;
    EXPECT_EQ(lzma_easy_encoder(&s, 1, LZMA_CHECK_NONE), LZMA_OK);
    Bytes saida(65536 + 12), nada(1 << 20, 0);
    s.next_out = saida.data();
    s.avail_out = saida.size();
    auto codificar = [&](const unsigned char* dados, size_t n, lzma_action acao) {
        s.next_in = dados;
        s.avail_in = n;
        lzma_ret r;
        do r = lzma_code(&s, acao);
        while (r == LZMA_OK && (s.avail_in > 0 || acao == LZMA_FINISH) && s.avail_out > 0);
        return r;
    };
    for (uint64_t feitos = 0; feitos < zeros; feitos += nada.size())
        codificar(nada.data(), (size_t)std::min<uint64_t>(nada.size(), zeros - feitos), LZMA_RUN);
    codificar(resto.data(), resto.size(), LZMA_RUN);
    EXPECT_EQ(codificar(nullptr, 0, LZMA_FINISH), LZMA_STREAM_END) << "the bomb outgrew a chunk";
    saida.resize(saida.size() - s.avail_out);
    lzma_end(&s);
    Bytes guardado(saida.begin() + 12, saida.end());
    for (int b = 0; b < 4; b++) guardado.push_back((unsigned char)(declarado >> (8 * b)));
    return guardado;
}

// The compressed layer under an archive's encryption.
inline Bytes decifrado(const Bytes& arquivo, const unsigned char* chave = CHAVE) {
    Memoria m;
    m.bytes = arquivo;
    _arquivo* aes = arquivo_lerAES(abrirMemoria(&m, 'S'), chave);
    Bytes b = lerTudo(aes);
    aes->fechar(aes);
    return b;
}

// The container under the compression: what the chain hands the directory reader.
inline Bytes descomprimido(const Bytes& comprimido) {
    Memoria m;
    m.bytes = comprimido;
    _arquivo* xz = arquivo_lerXZ(abrirMemoria(&m, 'S'));
    Bytes b = lerTudo(xz);
    xz->fechar(xz);
    return b;
}

// The compressed layer the writer makes of dados, written in pieces of `pedaco` bytes.
inline Bytes comprimido(const Bytes& dados, size_t pedaco = 1 << 20) {
    Memoria m;
    _arquivo* a = arquivo_criarXZ(abrirMemoria(&m, 'N'));
    for (size_t i = 0; i < dados.size(); i += pedaco) {
        uint32_t n = (uint32_t)std::min(pedaco, dados.size() - i);
        EXPECT_EQ(a->escrever(a, dados.data() + i, n), n);
    }
    a->fechar(a);
    return m.bytes;
}

// --- Chunks of any size, laid out as the format's own writer does ---

// Raw LZMA2 of n bytes at a fast preset, without its end marker: a few hundred megabytes of zeros
// take about a second.
inline Bytes lzma2Rapido(const unsigned char* dados, size_t n) {
    lzma_options_lzma opcoes;
    lzma_lzma_preset(&opcoes, 0);
    lzma_filter filtros[2] = {{LZMA_FILTER_LZMA2, &opcoes}, {LZMA_VLI_UNKNOWN, nullptr}};
    Bytes saida(65536); // what does not fit would not fit a chunk either
    lzma_stream s = LZMA_STREAM_INIT;
    EXPECT_EQ(lzma_raw_encoder(&s, filtros), LZMA_OK);
    s.next_in = dados;
    s.avail_in = n;
    s.next_out = saida.data();
    s.avail_out = saida.size();
    lzma_ret r;
    do r = lzma_code(&s, LZMA_FINISH);
    while (r == LZMA_OK && s.avail_out > 0);
    EXPECT_EQ(r, LZMA_STREAM_END);
    saida.resize(saida.size() - s.avail_out - 1); // the end marker
    lzma_end(&s);
    return saida;
}

// One chunk (an xz stream without its 12-byte header): a block header declaring LZMA2 with the
// dictionary `dicionario`, padded by `folga` bytes; the LZMA2 data for n data bytes; block
// padding, index and stream footer.
inline Bytes montarPedaco(const Bytes& lzma2, uint64_t n, uint32_t dicionario, uint32_t folga = 0) {
    lzma_options_lzma opcoes;
    lzma_lzma_preset(&opcoes, 9);
    opcoes.dict_size = dicionario;
    lzma_filter filtros[2] = {{LZMA_FILTER_LZMA2, &opcoes}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_block bloco = {};
    bloco.check = LZMA_CHECK_NONE;
    bloco.compressed_size = LZMA_VLI_UNKNOWN;
    bloco.uncompressed_size = LZMA_VLI_UNKNOWN;
    bloco.filters = filtros;
    EXPECT_EQ(lzma_block_header_size(&bloco), LZMA_OK);
    bloco.header_size += folga;
    Bytes pedaco(bloco.header_size);
    EXPECT_EQ(lzma_block_header_encode(&bloco, pedaco.data()), LZMA_OK);
    pedaco.insert(pedaco.end(), lzma2.begin(), lzma2.end());
    pedaco.resize((pedaco.size() + 3) & ~(size_t)3, 0);
    lzma_index* indice = lzma_index_init(nullptr);
    EXPECT_EQ(lzma_index_append(indice, nullptr, bloco.header_size + lzma2.size(), n), LZMA_OK);
    size_t pos = pedaco.size();
    pedaco.resize(pos + lzma_index_size(indice) + LZMA_STREAM_HEADER_SIZE);
    EXPECT_EQ(lzma_index_buffer_encode(indice, pedaco.data(), &pos, pedaco.size()), LZMA_OK);
    lzma_stream_flags rodape = {};
    rodape.check = LZMA_CHECK_NONE;
    rodape.backward_size = lzma_index_size(indice);
    EXPECT_EQ(lzma_stream_footer_encode(&rodape, pedaco.data() + pos), LZMA_OK);
    lzma_index_end(indice, nullptr);
    return pedaco;
}

// The compressed layer of dados with every chunk but the last exactly 65536 stored bytes, as the
// format's writer fills them whatever data they hold: the first chunk compresses the first
// `comprimidos` bytes, and each chunk is filled up with the next bytes stored uncompressed (the
// writer's own way of landing exactly). Chunks declare preset 9's dictionary, 64 MiB.
inline Bytes comprimidoSemTeto(const Bytes& dados, size_t comprimidos) {
    const uint32_t DICIONARIO = 64u << 20;
    Bytes guardado;
    std::vector<uint32_t> tabela;
    size_t pos = 0;
    while (pos < dados.size() || tabela.empty()) {
        Bytes comprimido =
            pos == 0 && comprimidos ? lzma2Rapido(dados.data(), comprimidos) : Bytes();
        size_t base = pos == 0 ? comprimidos : 0, resta = dados.size() - pos - base;
        // The LZMA2 data with k bytes stored after the compressed ones.
        auto lzma2 = [&](size_t k) {
            Bytes b = comprimido;
            if (k) {
                b.push_back(comprimido.empty() ? 0x01
                                               : 0x02); // the first one resets the dictionary
                b.push_back((unsigned char)((k - 1) >> 8));
                b.push_back((unsigned char)(k - 1));
                b.insert(b.end(), dados.begin() + pos + base, dados.begin() + pos + base + k);
            }
            b.push_back(0x00);
            return b;
        };
        size_t k = std::min<size_t>(resta, 65536);
        Bytes pedaco = montarPedaco(lzma2(k), base + k, DICIONARIO);
        if (pedaco.size() > 65536 || k < resta) {
            // Not the last: the most stored bytes whose chunk, padded, is exactly 65536 bytes.
            for (k = std::min<size_t>(k, 65536 - comprimido.size()); k > 0; k--) {
                pedaco = montarPedaco(lzma2(k), base + k, DICIONARIO);
                if (pedaco.size() <= 65536 && pedaco.size() + 1000 >= 65536) break;
            }
            pedaco =
                montarPedaco(lzma2(k), base + k, DICIONARIO, (uint32_t)(65536 - pedaco.size()));
            EXPECT_EQ(pedaco.size(), 65536u);
        }
        guardado.insert(guardado.end(), pedaco.begin(), pedaco.end());
        pos += base + k;
        tabela.push_back((uint32_t)pos);
    }
    for (uint32_t fim : tabela)
        for (int b = 0; b < 4; b++) guardado.push_back((unsigned char)(fim >> (8 * b)));
    return guardado;
}

// The AES layer's bytes over `conteudo`.
inline Bytes emAES(const Bytes& conteudo, const unsigned char* chave = CHAVE) {
    Memoria m;
    _arquivo* a = arquivo_criarAES(abrirMemoria(&m, 'N'), chave);
    a->escrever(a, conteudo.data(), (uint32_t)conteudo.size());
    a->fechar(a);
    return m.bytes;
}

// A whole archive whose one member, `nome`, is `zeros` zero bytes in a single chunk whose table
// claims `declarado` data bytes (0: the true size).
inline Bytes arquivoBomba(uint64_t zeros, uint32_t declarado, const std::string& nome) {
    // The same chunk serves every claim: compressing the zeros takes a while.
    static std::map<std::pair<uint64_t, std::string>, Bytes> feitos;
    Bytes d = diretorio({{nome, (uint32_t)zeros}});
    uint32_t total = (uint32_t)(zeros + d.size());
    Bytes& bomba = feitos[{zeros, nome}];
    if (bomba.empty()) bomba = bombaXZ(zeros, d, total);
    Bytes b = bomba;
    if (declarado)
        for (int k = 0; k < 4; k++) b[b.size() - 4 + k] = (unsigned char)(declarado >> (8 * k));
    return emAES(b, plataforma_chaveRecursos());
}

// Small members beside a few hundred megabytes of zeros, packed as the format's writer lays them
// out without a cap: the first member and the zeros compressed into one chunk of 65536 stored
// bytes, which the next member's first bytes fill up, then full chunks of stored bytes. Built
// once: the compressed layer, and the members with the zeros left out (they follow the first).
struct ArquivoDeZeros {
    static constexpr uint32_t ZEROS = 256u << 20;
    Membros pequenos;
    Bytes comprimido;
};

inline const ArquivoDeZeros& arquivoDeZeros() {
    static const ArquivoDeZeros a = [] {
        ArquivoDeZeros r;
        r.pequenos = {{"antes.txt", bytes(std::string("o que vem antes dos zeros"))},
                      {"depois.png", misturados(150000, 77)},
                      {"fim.txt", Bytes(3, 'c')}};
        std::vector<std::pair<std::string, uint32_t>> nomes;
        Bytes dados;
        for (const auto& m : r.pequenos) {
            dados.insert(dados.end(), m.second.begin(), m.second.end());
            nomes.push_back({m.first, (uint32_t)m.second.size()});
            if (nomes.size() == 1) {
                dados.resize(dados.size() + ArquivoDeZeros::ZEROS, 0);
                nomes.push_back({"zeros.bin", ArquivoDeZeros::ZEROS});
            }
        }
        Bytes d = diretorio(nomes);
        dados.insert(dados.end(), d.begin(), d.end());
        r.comprimido =
            comprimidoSemTeto(dados, r.pequenos[0].second.size() + ArquivoDeZeros::ZEROS);
        return r;
    }();
    return a;
}

// Reads a possibly damaged archive (with the key CHAVE) as the game and the tool do: every
// member of its directory through, then a few seeks. Checks what must hold whatever the damage:
// a member never reads past its size, a read that stops short is final, and every stream opened
// is closed again. The sanitizer build checks every access. Answers what happened: which layers
// opened ('S' encrypted, 'X' compressed, 'C' container, '-' for the first that refused), then
// for each entry of the directory 'W' (read whole), 'E' (empty), 'P' (stopped short), 'Z'
// (stopped at once) or 'F' (did not open), and '*' after one that a later entry hides.
inline std::string explorar(const Bytes& guardado) {
    Memoria m;
    m.bytes = guardado;
    std::string r;
    {
        // Which layer refuses: the chain itself does not tell.
        _arquivo* fonte = abrirMemoria(&m, 'S');
        _arquivo* aes = arquivo_lerAES(fonte, CHAVE);
        _arquivo* xz = aes ? arquivo_lerXZ(aes) : nullptr;
        r = aes ? (xz ? "SX" : "S-") : "-";
        if (xz)
            xz->fechar(xz);
        else if (aes)
            aes->fechar(aes);
        else
            fonte->fechar(fonte);
    }
    _arquivo* conteudo = nullptr;
    unsigned id = ARQUIVO_lerCadeia(abrirMemoria(&m, 'S'), CHAVE, &conteudo);
    std::vector<_arquivo_membro> entradas;
    if (!id) {
        EXPECT_EQ(m.abertos, 0) << "a refused chain is closed";
        return r == "SX" ? r + "-" : r;
    }
    EXPECT_TRUE(ARQUIVO_lerDiretorio(conteudo, &entradas));
    r += "C";
    Bytes buffer(1 << 16);
    for (const _arquivo_membro& e : entradas) {
        _arquivo* a = arquivo_lerArquivo(id, e.nome);
        if (!a) {
            r += " F";
            continue;
        }
        const char* oculto = "";
        for (const _arquivo_membro* depois = &e + 1; depois < entradas.data() + entradas.size();
             depois++)
            if (strcasecmp(depois->nome, e.nome) == 0) oculto = "*";
        uint32_t tamanho = a->tamanho(a);
        uint64_t lidos = 0;
        while (uint32_t n = a->ler(a, buffer.data(), (uint32_t)buffer.size())) {
            EXPECT_LE(n, buffer.size());
            lidos += n;
        }
        EXPECT_LE(lidos, tamanho);
        EXPECT_EQ(a->ler(a, buffer.data(), 1), 0u) << "a stream that stopped stays stopped";
        r += std::string(" ") +
             (tamanho == 0       ? 'E'
              : lidos == tamanho ? 'W'
              : lidos            ? 'P'
                                 : 'Z') +
             oculto;
        a->irPara(a, tamanho / 3);
        EXPECT_LE(a->ler(a, buffer.data(), 1000), 1000u);
        a->irPara(a, tamanho - 1);
        EXPECT_LE(a->ler(a, buffer.data(), 10), 1u);
        _arquivo* outro = a->criar(a);
        if (outro) outro->fechar(outro);
        a->fechar(a);
    }
    EXPECT_EQ(m.abertos, 1) << "only the container's own chain is still open";
    ARQUIVO_descartarArquivos(id);
    EXPECT_EQ(m.abertos, 0);
    return r;
}

// An archive that the reading chain cannot open, named by its damage, and why the chain says
// it does not open.
struct ArquivoRuim {
    std::string nome;
    Bytes bytes;
    ArquivoMotivo motivo;
};

// Such archives, with the game's key. Computed once: the bomb takes a moment.
inline const std::vector<ArquivoRuim>& arquivosQueNaoAbrem() {
    static const std::vector<ArquivoRuim> casos = [] {
        const unsigned char* chave = plataforma_chaveRecursos();
        Membros membros = {{"a.png", misturados(3000, 7)}};
        Bytes bom = emAES(conteudoComprimido(membros), chave);
        Bytes outraChave =
            emAES(conteudoComprimido(membros), (const unsigned char*)"outra chave 1234");
        Bytes trocado = bom;
        trocado[200] ^= 0x10; // 16 bytes of the only chunk, which holds the directory too
        return std::vector<ArquivoRuim>{
            {"vazio", {}, ARQUIVO_VAZIO},
            {"truncado", Bytes(bom.begin(), bom.end() - 100), ARQUIVO_TRUNCADO},
            {"sem o ultimo bloco", Bytes(bom.begin(), bom.end() - 16), ARQUIVO_TRUNCADO},
            {"outra chave", outraChave, ARQUIVO_CHAVE_OU_FORMATO},
            {"aleatorio", aleatorios(bom.size(), 5), ARQUIVO_CHAVE_OU_FORMATO},
            {"bit trocado", trocado, ARQUIVO_DANIFICADO},
            {"bomba que mente", arquivoBomba(256u << 20, ARQUIVO_XZ_DADOS_MAXIMO, "a.png"),
             ARQUIVO_DANIFICADO},
        };
    }();
    return casos;
}

// The container of an archive in m, read through the whole chain; 0 when a layer refuses it.
inline unsigned lerArquivo(Memoria* m, const unsigned char* chave = CHAVE) {
    return ARQUIVO_lerCadeia(abrirMemoria(m, 'S'), chave, nullptr);
}

// The game's resource archive holding the test's own members. Members are opened afresh from
// the working directory, so the archive's folder stays the working directory until this goes.
class PastaDeRecursos {
  public:
    // Packs membros with the game's key into recursos.dad in a new folder, moves there and opens
    // the archive as the game does at start-up. The files module must be started.
    void abrir(const Membros& membros) {
        const unsigned char* chave = plataforma_chaveRecursos();
        ASSERT_NE(chave, nullptr);
        Memoria m;
        ASSERT_NO_FATAL_FAILURE(escreverArquivo(&m, membros, chave));
        char modelo[] = "/tmp/zembrasca-recursos-XXXXXX";
        ASSERT_NE(mkdtemp(modelo), nullptr);
        pasta = modelo;
        FILE* f = fopen((pasta + "/recursos.dad").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        size_t escritos = fwrite(m.bytes.data(), 1, m.bytes.size(), f);
        ASSERT_EQ(fclose(f), 0);
        ASSERT_EQ(escritos, m.bytes.size());
        char atual[PATH_MAX];
        ASSERT_NE(getcwd(atual, sizeof atual), nullptr);
        anterior = atual;
        ASSERT_EQ(chdir(pasta.c_str()), 0);
        ASSERT_EQ(plataforma_iniciar('N'), nullptr);
    }

    ~PastaDeRecursos() {
        if (!anterior.empty() && chdir(anterior.c_str()) != 0) ADD_FAILURE() << anterior;
        if (pasta.empty()) return;
        unlink((pasta + "/recursos.dad").c_str());
        rmdir(pasta.c_str());
    }

  private:
    std::string pasta, anterior;
};

// A started engine with the files module registered.
class Arquivos : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_iniciar(true);
        arquivo_iniciar('N');
    }
};

} // namespace teste
