// The encrypted layer: stored layout, trailer and padding, windows, seeks, failures.
#include <thread>

#include "arquivo/AES.h"
#include "arquivo_fixture.h"

using namespace teste;

namespace {

Bytes cifrar(const Bytes& dados, const std::vector<uint32_t>& pedacos = {}) {
    Memoria m;
    _arquivo* a = arquivo_criarAES(abrirMemoria(&m, 'N'), CHAVE);
    size_t i = 0, k = 0;
    while (i < dados.size()) {
        size_t n = pedacos.empty() ? dados.size() : pedacos[k++ % pedacos.size()];
        n = std::min(n, dados.size() - i);
        EXPECT_EQ(a->escrever(a, dados.data() + i, (uint32_t)n), n);
        i += n;
    }
    EXPECT_EQ(a->tamanho(a), dados.size());
    a->fechar(a);
    EXPECT_EQ(m.abertos, 0);
    return m.bytes;
}

// The last stored block decrypted with the cipher alone.
Bytes trailer(const Bytes& guardado) {
    Bytes bloco(guardado.end() - 16, guardado.end());
    AES aes;
    aes.makeKey(CHAVE, 128, AES::DIR_DECRYPT);
    aes.decryptBlocks(bloco.data(), 1);
    return bloco;
}

// The classic C-runtime generator, written out here from its rule.
struct LCG {
    uint32_t s;
    unsigned char proximo() {
        s = s * 214013u + 2531011u;
        return (unsigned char)((s >> 16) & 0x7fff);
    }
};

TEST(ArquivoAES, TamanhosGuardadosETrailer) {
    for (size_t tamanho : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u}) {
        Bytes dados = aleatorios(tamanho, 7 + (uint32_t)tamanho);
        Bytes guardado = cifrar(dados);
        size_t n = tamanho % 16;
        ASSERT_EQ(guardado.size(), 16 * (tamanho / 16 + 1)) << tamanho;
        Bytes t = trailer(guardado);
        EXPECT_EQ(t[15], n) << tamanho;
        // The trailer holds the last n data bytes, then padding drawn from the generator
        // seeded with the last byte before it (the seed byte when n is 0).
        EXPECT_TRUE(std::equal(dados.end() - n, dados.end(), t.begin())) << tamanho;
        LCG g{n ? t[n - 1] : t[0]};
        for (size_t i = n ? n : 1; i < 15; i++)
            EXPECT_EQ(t[i], g.proximo()) << tamanho << " byte " << i;
        // Every full block is the plain cipher of its data.
        AES aes;
        aes.makeKey(CHAVE, 128, AES::DIR_ENCRYPT);
        Bytes blocos(dados.begin(), dados.begin() + (tamanho - n));
        aes.encryptBlocks(blocos.data(), blocos.size() / 16);
        EXPECT_TRUE(std::equal(blocos.begin(), blocos.end(), guardado.begin())) << tamanho;

        Memoria m;
        m.bytes = guardado;
        _arquivo* a = arquivo_lerAES(abrirMemoria(&m, 'S'), CHAVE);
        ASSERT_NE(a, nullptr) << tamanho;
        EXPECT_EQ(a->tamanho(a), tamanho);
        EXPECT_EQ(lerTudo(a), dados) << tamanho;
        a->fechar(a);
        EXPECT_EQ(m.abertos, 0);
    }
}

TEST(ArquivoAES, SetentaMilBytesEmPedacosGravamUmaJanelaEOResto) {
    Bytes dados = aleatorios(70000, 3);
    for (std::vector<uint32_t> pedacos :
         std::vector<std::vector<uint32_t>>{{1}, {7, 1000}, {65536}, {70000}, {40000, 3}}) {
        Memoria m;
        _arquivo* a = arquivo_criarAES(abrirMemoria(&m, 'N'), CHAVE);
        size_t i = 0, k = 0;
        while (i < dados.size()) {
            size_t n = std::min<size_t>(pedacos[k++ % pedacos.size()], dados.size() - i);
            a->escrever(a, dados.data() + i, (uint32_t)n);
            i += n;
        }
        EXPECT_EQ(m.escritas, std::vector<uint32_t>({65536})) << pedacos[0];
        a->fechar(a);
        EXPECT_EQ(m.escritas, std::vector<uint32_t>({65536, 4480})) << pedacos[0];
        _arquivo* l = arquivo_lerAES(abrirMemoria(&m, 'S'), CHAVE);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(lerTudo(l, 5000), dados);
        l->fechar(l);
    }
}

TEST(ArquivoAES, AberturasRecusadas) {
    Bytes bom = cifrar(aleatorios(40, 1));
    AES aes;
    aes.makeKey(CHAVE, 128, AES::DIR_ENCRYPT);
    auto comTrailer = [&](Bytes t) {
        aes.encryptBlocks(t.data(), 1);
        Bytes b = bom;
        std::copy(t.begin(), t.end(), b.end() - 16);
        return b;
    };
    Bytes contagemAlta = trailer(bom);
    contagemAlta[15] = 16;
    Bytes preenchimentoErrado = trailer(bom);
    preenchimentoErrado[14] ^= 1;
    unsigned char outraChave[16] = {'v', 'Q', '7', 'm', 'K', '2', 'p', 'X',
                                    '9', 'r', 'L', '4', 'w', 'N', '8', 'Z'};
    struct Caso {
        const char* nome;
        Bytes guardado;
        const unsigned char* chave;
    } casos[] = {
        {"vazio", {}, CHAVE},
        {"15 bytes", Bytes(15, 1), CHAVE},
        {"24 bytes", Bytes(24, 1), CHAVE},
        {"fora de multiplo", Bytes(bom.begin(), bom.end() - 1), CHAVE},
        {"outra chave", bom, outraChave},
        {"sem chave", bom, nullptr},
        {"contagem acima de 15", comTrailer(contagemAlta), CHAVE},
        {"preenchimento errado", comTrailer(preenchimentoErrado), CHAVE},
    };
    for (const Caso& c : casos) {
        Memoria m;
        m.bytes.assign(c.guardado.begin(), c.guardado.end());
        _arquivo* fonte = abrirMemoria(&m, 'S');
        EXPECT_EQ(arquivo_lerAES(fonte, c.chave), nullptr) << c.nome;
        fonte->fechar(fonte); // a refused source stays with the caller
        EXPECT_EQ(m.abertos, 0) << c.nome;
    }
    EXPECT_EQ(arquivo_lerAES(nullptr, CHAVE), nullptr);
    EXPECT_EQ(arquivo_criarAES(nullptr, CHAVE), nullptr);
}

TEST(ArquivoAES, LogDaAberturaRecusada) {
    engine_iniciar(true);
    testing::internal::CaptureStderr();
    arquivo_iniciar('S');
    testing::internal::GetCapturedStderr();
    Memoria m;
    m.bytes = Bytes(24, 0);
    _arquivo* fonte = abrirMemoria(&m, 'S');
    testing::internal::CaptureStderr();
    EXPECT_EQ(arquivo_lerAES(fonte, CHAVE), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ARQUIVO - Abrindo arquivo encriptado para leitura\n"
              "ARQUIVO - Erro ao abrir arquivo encriptado para leitura\n");
    fonte->fechar(fonte);
    m.bytes = cifrar(Bytes(5, 9));
    fonte = abrirMemoria(&m, 'S');
    testing::internal::CaptureStderr();
    _arquivo* a = arquivo_lerAES(fonte, CHAVE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ARQUIVO - Abrindo arquivo encriptado para leitura\n"
              "ARQUIVO - Arquivo encriptado aberto para leitura com sucesso\n");
    a->fechar(a);
    arquivo_iniciar('N');
}

TEST(ArquivoAES, TamanhoDasLeiturasNaoMudaOsBytes) {
    for (size_t tamanho : {100u, 200000u}) {
        Bytes dados = misturados(tamanho, 11);
        Memoria m;
        m.bytes = cifrar(dados);
        for (uint32_t pedaco : {1u, 3u, 7u, 4096u, 65536u, 70001u, (uint32_t)tamanho}) {
            _arquivo* a = arquivo_lerAES(abrirMemoria(&m, 'S'), CHAVE);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(lerTudo(a, pedaco), dados) << tamanho << " in reads of " << pedaco;
            EXPECT_EQ(a->posicao(a), tamanho);
            a->fechar(a);
        }
    }
}

TEST(ArquivoAES, BuscaDentroDaJanelaDecifradaNaoLeDeNovo) {
    Bytes dados = misturados(200000, 5);
    Memoria m;
    m.bytes = cifrar(dados);
    _arquivo* a = arquivo_lerAES(abrirMemoria(&m, 'S'), CHAVE);
    ASSERT_NE(a, nullptr);
    Bytes b(100);
    ASSERT_EQ(a->ler(a, b.data(), 100), 100u);
    ASSERT_EQ(a->ler(a, b.data(), 100), 100u); // decrypted up to 208
    size_t leituras = m.leituras.size();
    a->irPara(a, 10); // backwards, inside what was decrypted
    EXPECT_EQ(a->posicao(a), 10u);
    ASSERT_EQ(a->ler(a, b.data(), 100), 100u);
    EXPECT_TRUE(std::equal(b.begin(), b.end(), dados.begin() + 10));
    EXPECT_EQ(m.leituras.size(), leituras);
    a->irPara(a, 5001); // past the decrypted part: a new window from the block of 5001
    EXPECT_EQ(m.leituras.size(), leituras + 1);
    EXPECT_EQ(m.leituras.back().first, 4992u);
    EXPECT_EQ(a->posicao(a), 5001u);
    ASSERT_EQ(a->ler(a, b.data(), 100), 100u);
    EXPECT_TRUE(std::equal(b.begin(), b.end(), dados.begin() + 5001));
    a->irPara(a, 150000); // another window, then on through the next one
    Bytes resto = lerTudo(a, 30000);
    EXPECT_TRUE(resto == Bytes(dados.begin() + 150000, dados.end()));
    uint32_t fim = a->posicao(a);
    a->irPara(a, (uint32_t)m.bytes.size()); // at or past the stored size: ignored
    a->irPara(a, 0xffffffffu);
    EXPECT_EQ(a->posicao(a), fim);
    EXPECT_EQ(a->ler(a, b.data(), 10), 0u);
    a->fechar(a);
}

TEST(ArquivoAES, OperacoesDoModoErradoECriar) {
    Bytes dados = aleatorios(50, 2);
    Memoria m;
    _arquivo* w = arquivo_criarAES(abrirMemoria(&m, 'N'), CHAVE);
    unsigned char b[8];
    EXPECT_EQ(w->ler(w, b, 8), 0u);
    w->irPara(w, 0);
    w->escrever(w, dados.data(), 50);
    EXPECT_EQ(w->posicao(w), 50u);
    w->fechar(w);
    _arquivo* r = arquivo_lerAES(abrirMemoria(&m, 'S'), CHAVE);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->escrever(r, b, 8), 0u);
    ASSERT_EQ(r->ler(r, b, 8), 8u);
    _arquivo* outro = r->criar(r);
    ASSERT_NE(outro, nullptr);
    EXPECT_EQ(outro->posicao(outro), 0u);
    EXPECT_EQ(lerTudo(outro), dados);
    EXPECT_EQ(r->posicao(r), 8u);
    outro->fechar(outro);
    r->fechar(r);
    EXPECT_EQ(m.abertos, 0);
}

// Opening draws on the padding generator; it must leave the program's rand alone.
TEST(ArquivoAES, NumerosAleatoriosDoProgramaNaoDependemDoArquivo) {
    Memoria m;
    m.bytes = cifrar(Bytes(33, 4));
    srand(1234);
    int antes[5];
    for (int& r : antes) r = rand();
    srand(1234);
    _arquivo* a = arquivo_lerAES(abrirMemoria(&m, 'S'), CHAVE);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cifrar(Bytes(17, 8)).size(), 32u); // a writer's close draws on it too
    for (int r : antes) EXPECT_EQ(rand(), r);
    a->fechar(a);
}

// With one generator shared by all threads, concurrent opens would disturb each other's
// padding checks and fail now and then.
TEST(ArquivoAES, AberturasEmVariasThreadsAoMesmoTempo) {
    std::vector<Memoria> arquivos(16);
    for (size_t k = 0; k < arquivos.size(); k++)
        arquivos[k].bytes = cifrar(aleatorios(k + 1, (uint32_t)k + 1));
    std::vector<int> falhas(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; t++)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; i++) {
                Memoria& m = arquivos[(t * 7 + i) % arquivos.size()];
                Memoria copia;
                copia.bytes = m.bytes;
                _arquivo* a = arquivo_lerAES(abrirMemoria(&copia, 'S'), CHAVE);
                if (!a)
                    falhas[t]++;
                else
                    a->fechar(a);
            }
        });
    for (auto& t : threads) t.join();
    for (int f : falhas) EXPECT_EQ(f, 0);
}

} // namespace
