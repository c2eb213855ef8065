// The compressed layer's writer: data that hardly compresses is stored uncompressed, every chunk
// reads back through a plain block decoder as builds before this writer read them, and the
// stored bytes depend on the data alone (not on the threads nor on how the data was handed in).
#include <lzma.h>

#include "arquivo_fixture.h"

using namespace teste;

namespace {

const uint32_t PEDACO = 65536;

// Random bytes below teto. Preset 9 extreme saves about 1% on them with teto 224 (so liblzma
// itself still compresses them) and about 4% with teto 192.
Bytes abaixoDe(size_t n, unsigned teto, uint32_t semente) {
    Bytes b = aleatorios(n, semente);
    uint32_t s = semente | 1;
    for (auto& c : b)
        while (c >= teto) c = (unsigned char)(proximo(&s) >> 24);
    return b;
}

// How chunk k stores its data: 'C' only LZMA2 chunks without compression, 'L' some compressed.
char modoDoPedaco(const Bytes& guardado, size_t k) {
    const unsigned char* p = &guardado[k * PEDACO];
    size_t pos = ((size_t)p[0] + 1) * 4; // the Block Header's size
    bool comprimido = false;
    while (p[pos] != 0x00) {
        unsigned controle = p[pos];
        if (controle == 0x01 || controle == 0x02) {
            pos += 3 + (((size_t)p[pos + 1] << 8 | p[pos + 2]) + 1);
        } else {
            EXPECT_GE(controle, 0x80u) << "chunk " << k;
            if (controle < 0x80) return '?';
            comprimido = true;
            pos += (controle >= 0xc0 ? 6 : 5) + (((size_t)p[pos + 3] << 8 | p[pos + 4]) + 1);
        }
    }
    return comprimido ? 'L' : 'C';
}

// Reads a stored stream as builds before this writer did: the chunk count from the size, each
// chunk's Block Header and block decoded with liblzma into exactly the size its table entries
// give, at most 1 MiB. The bytes read, or what came before a chunk that did not decode.
Bytes lerComoAntes(const Bytes& guardado) {
    size_t pedacos = (guardado.size() + 65539) / 65540,
           inicioTabela = guardado.size() - 4 * pedacos;
    std::vector<uint32_t> tabela = tabelaDePedacos(guardado);
    Bytes dados;
    uint32_t inicio = 0;
    for (size_t k = 0; k < pedacos; k++) {
        uint32_t tamanho = tabela[k] - inicio;
        EXPECT_LE(tamanho, 1u << 20) << "chunk " << k << " is refused by the old builds";
        const unsigned char* p = &guardado[k * PEDACO];
        size_t n = std::min<size_t>(PEDACO, inicioTabela - k * PEDACO);
        lzma_filter filtros[LZMA_FILTERS_MAX + 1];
        lzma_block bloco = {};
        bloco.version = 1;
        bloco.check = LZMA_CHECK_NONE;
        bloco.filters = filtros;
        bloco.header_size = lzma_block_header_size_decode(p[0]);
        if (lzma_block_header_decode(&bloco, nullptr, p) != LZMA_OK) break;
        for (int f = 0; filtros[f].id != LZMA_VLI_UNKNOWN; f++) {
            lzma_options_lzma* o = (lzma_options_lzma*)filtros[f].options;
            if (o && o->dict_size > std::max(tamanho, LZMA_DICT_SIZE_MIN))
                o->dict_size = std::max(tamanho, LZMA_DICT_SIZE_MIN);
        }
        bloco.uncompressed_size = tamanho;
        Bytes saida(tamanho);
        size_t lidos = bloco.header_size, escritos = 0;
        lzma_ret r = lzma_block_buffer_decode(&bloco, nullptr, p, &lidos, n, saida.data(),
                                              &escritos, saida.size());
        for (int f = 0; filtros[f].id != LZMA_VLI_UNKNOWN; f++) free(filtros[f].options);
        if (r != LZMA_OK || escritos != tamanho) break;
        dados.insert(dados.end(), saida.begin(), saida.end());
        inicio = tabela[k];
    }
    return dados;
}

Bytes juntar(std::initializer_list<Bytes> partes) {
    Bytes r;
    for (const Bytes& p : partes) r.insert(r.end(), p.begin(), p.end());
    return r;
}

// Chunks whose first trial saves less than a fiftieth are stored uncompressed ('C'); the
// others stay compressed ('L'). Either way the old block decoder reads them back byte for byte.
TEST(ArquivoXZEscrita, DadosQuaseIncompressiveisSaoGuardadosSemCompressao) {
    struct Parte {
        Bytes dados;
        char modo; // of every chunk that lies wholly inside the part
    };
    struct Caso {
        const char* nome;
        std::vector<Parte> partes;
    } casos[] = {
        {"aleatorios", {{aleatorios(230000, 1), 'C'}}},
        {"1% a ganhar", {{abaixoDe(230000, 224, 2), 'C'}}},
        {"4% a ganhar", {{abaixoDe(230000, 192, 3), 'L'}}},
        {"texto e depois quase aleatorios",
         {{misturados(300000, 4), 'L'}, {abaixoDe(200000, 224, 5), 'C'}}},
    };
    for (const Caso& c : casos) {
        Bytes dados;
        for (const Parte& p : c.partes) dados.insert(dados.end(), p.dados.begin(), p.dados.end());
        Bytes guardado = comprimido(dados, 100000);
        std::vector<uint32_t> tabela = tabelaDePedacos(guardado);
        size_t conferidos = 0;
        for (size_t k = 0; k + 1 < tabela.size(); k++) {
            uint32_t de = k ? tabela[k - 1] : 0, ate = tabela[k], inicio = 0;
            for (const Parte& p : c.partes) {
                uint32_t fim = inicio + (uint32_t)p.dados.size();
                if (inicio <= de && ate <= fim) {
                    EXPECT_EQ(modoDoPedaco(guardado, k), p.modo) << c.nome << ", chunk " << k;
                    conferidos++;
                }
                inicio = fim;
            }
        }
        EXPECT_GE(conferidos, 2u) << c.nome;
        EXPECT_TRUE(lerComoAntes(guardado) == dados) << c.nome;
        Memoria m;
        m.bytes = guardado;
        _arquivo* a = arquivo_lerXZ(abrirMemoria(&m, 'S'));
        ASSERT_NE(a, nullptr) << c.nome;
        EXPECT_TRUE(lerTudo(a) == dados) << c.nome;
        a->fechar(a);
    }
}

// A last chunk that saves too little is stored uncompressed too; one that compresses stays as
// the easy encoder makes it.
TEST(ArquivoXZEscrita, OUltimoPedacoTambem) {
    Bytes quaseAleatorio = abaixoDe(5000, 224, 7);
    Bytes guardado = comprimido(quaseAleatorio, 5000);
    EXPECT_EQ(modoDoPedaco(guardado, 0), 'C');
    // Block Header, one LZMA2 chunk without compression and the end mark, Index, Stream
    // Footer, the table.
    EXPECT_EQ(guardado.size(), 12u + (3 + 5000 + 1) + 12 + 12 + 4);
    EXPECT_TRUE(lerComoAntes(guardado) == quaseAleatorio);
    Bytes texto = misturados(5000, 8);
    guardado = comprimido(texto, 5000);
    EXPECT_EQ(modoDoPedaco(guardado, 0), 'L');
    EXPECT_TRUE(lerComoAntes(guardado) == texto);
}

// The same data gives the same bytes whatever the helper threads and the sizes of the writes.
TEST(ArquivoXZEscrita, OsBytesDependemSoDosDados) {
    Bytes dados = juntar({abaixoDe(200000, 192, 9), aleatorios(100000, 10),
                          abaixoDe(100000, 224, 11), misturados(60000, 12)});
    ARQUIVO_xz_mudarAjudantesDoEscritor(0);
    Bytes referencia = comprimido(dados, dados.size());
    struct Caso {
        int ajudantes;
        size_t pedaco;
    } casos[] = {{0, 4096}, {1, 100000}, {3, 1 << 20}};
    for (const Caso& c : casos) {
        ARQUIVO_xz_mudarAjudantesDoEscritor(c.ajudantes);
        EXPECT_TRUE(comprimido(dados, c.pedaco) == referencia)
            << c.ajudantes << " helpers, pieces of " << c.pedaco;
    }
    ARQUIVO_xz_mudarAjudantesDoEscritor(-1);
    EXPECT_TRUE(lerComoAntes(referencia) == dados);
}

} // namespace
