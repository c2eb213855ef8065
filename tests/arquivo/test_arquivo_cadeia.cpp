// The whole chain (file, encrypted, compressed, container): round trips, members read on
// several threads at once, and damaged archives.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "arquivo/plataforma.h"
#include "arquivo_fixture.h"

using namespace teste;

namespace {

Membros membrosDeTeste() {
    return {{"imagens/heroi.png", misturados(150000, 81)},
            {"sons/pulo.ogg", aleatorios(90000, 82)},
            {"vazio.txt", {}},
            {"textos/creditos.txt", repetitivos(300000)},
            {"Fonte.ttf", misturados(20000, 83)}};
}

TEST_F(Arquivos, IdaEVoltaPelaCadeiaInteira) {
    Membros membros = membrosDeTeste();
    Memoria m;
    escreverArquivo(&m, membros, CHAVE, 7777);
    EXPECT_EQ(m.abertos, 0);
    EXPECT_EQ(m.bytes.size() % 16, 0u);
    unsigned id = lerArquivo(&m);
    ASSERT_NE(id, 0u);
    for (const auto& membro : membros) {
        _arquivo* a = arquivo_lerArquivo(id, membro.first.c_str());
        ASSERT_NE(a, nullptr) << membro.first;
        EXPECT_EQ(a->tamanho(a), membro.second.size());
        EXPECT_TRUE(lerTudo(a, 3000) == membro.second) << membro.first;
        a->fechar(a);
    }
    // Random access inside a member goes through every layer's seek.
    _arquivo* a = arquivo_lerArquivo(id, "IMAGENS/HEROI.PNG");
    ASSERT_NE(a, nullptr);
    const Bytes& heroi = membros[0].second;
    for (uint32_t p : {149000u, 3u, 70000u, 65535u, 0u}) {
        a->irPara(a, p);
        Bytes b(500);
        b.resize(a->ler(a, b.data(), 500));
        EXPECT_TRUE(
            b == Bytes(heroi.begin() + p, heroi.begin() + std::min<size_t>(p + 500, heroi.size())))
            << p;
    }
    a->fechar(a);
    EXPECT_EQ(lerArquivo(&m, (const unsigned char*)"vQ7mK2pX9rL4wN8Z"), 0u);
}

// The format's writer fills every chunk to 65536 stored bytes whatever data it holds, so a few
// megabytes of zeros share one chunk with their neighbours. Such an archive opens, and every
// member reads back, the 3-byte one beside the zeros too.
TEST_F(Arquivos, ChunksSemTetoDoEscritorDoFormatoAbrem) {
    Membros membros = {{"tres.txt", Bytes(3, '3')},
                       {"zeros.bin", Bytes(3u << 20, 0)},
                       {"texto.txt", repetitivos(1u << 20)},
                       {"imagem.png", misturados(200000, 84)},
                       {"fim.txt", Bytes(1, 'f')}};
    ARQUIVO_xz_mudarTetoDados(UINT32_MAX);
    Bytes comprimido = conteudoComprimido(membros);
    ARQUIVO_xz_mudarTetoDados(ARQUIVO_XZ_DADOS_MAXIMO);
    std::vector<uint32_t> tabela = tabelaDePedacos(comprimido);
    EXPECT_GT(tabela[0], 4u << 20) << "the zeros and the text fill one chunk";
    Memoria m;
    m.bytes = emAES(comprimido);
    unsigned id = lerArquivo(&m);
    ASSERT_NE(id, 0u);
    for (const auto& membro : membros) {
        _arquivo* a = arquivo_lerArquivo(id, membro.first.c_str());
        ASSERT_NE(a, nullptr) << membro.first;
        EXPECT_TRUE(lerTudo(a, 100000) == membro.second) << membro.first;
        a->fechar(a);
    }
}

// Hundreds of megabytes in one chunk, through the whole chain: the members on either side read
// back, and the zeros start where they should (the compressed layer's tests read them through).
TEST_F(Arquivos, CentenasDeMegabytesNumPedacoPelaCadeia) {
    const ArquivoDeZeros& z = arquivoDeZeros();
    Memoria m;
    m.bytes = emAES(z.comprimido);
    unsigned id = lerArquivo(&m);
    ASSERT_NE(id, 0u);
    for (const auto& membro : z.pequenos) {
        _arquivo* a = arquivo_lerArquivo(id, membro.first.c_str());
        ASSERT_NE(a, nullptr) << membro.first;
        EXPECT_TRUE(lerTudo(a) == membro.second) << membro.first;
        a->fechar(a);
    }
    _arquivo* a = arquivo_lerArquivo(id, "zeros.bin");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tamanho(a), ArquivoDeZeros::ZEROS);
    Bytes inicio(1 << 20, 1);
    ASSERT_EQ(a->ler(a, inicio.data(), (uint32_t)inicio.size()), inicio.size());
    EXPECT_EQ(inicio, Bytes(1 << 20, 0));
    a->fechar(a);
    ARQUIVO_descartarArquivos(id);
    EXPECT_EQ(m.abertos, 0);
}

// Many small members in few chunks: opening one opens nothing below the compressed layer, and
// each chunk is read and decoded once however many of its members are read, at once or in turn.
TEST_F(Arquivos, MuitosMembrosPequenosNaoReabremACadeia) {
    Membros membros;
    for (int i = 0; i < 3000; i++) {
        char nome[32];
        snprintf(nome, sizeof nome, "pecas/%05d.bin", i);
        membros.push_back({nome, aleatorios(16, (uint32_t)i + 1)});
    }
    Memoria m;
    escreverArquivo(&m, membros);
    _arquivo* conteudo = nullptr;
    unsigned id = ARQUIVO_lerCadeia(abrirMemoria(&m, 'S'), CHAVE, &conteudo);
    ASSERT_NE(id, 0u);
    size_t janelas = (m.bytes.size() + 65535) / 65536;
    m.leituras.clear();
    std::vector<_arquivo*> abertos;
    for (size_t i = 0; i < membros.size(); i += 3) {
        abertos.push_back(arquivo_lerArquivo(id, membros[i].first.c_str()));
        ASSERT_NE(abertos.back(), nullptr);
    }
    EXPECT_EQ(m.abertos, 1);
    for (size_t k = 0; k < abertos.size(); k++) {
        EXPECT_TRUE(lerTudo(abertos[k]) == membros[3 * k].second) << membros[3 * k].first;
        abertos[k]->fechar(abertos[k]);
    }
    for (const auto& membro : membros) {
        _arquivo* a = arquivo_lerArquivo(id, membro.first.c_str());
        ASSERT_TRUE(a && lerTudo(a) == membro.second) << membro.first;
        a->fechar(a);
    }
    EXPECT_LE(m.leituras.size(), janelas) << "each stored window read once";
    ARQUIVO_descartarArquivos(id);
}

// An archive in a real file, its members read on several threads at once.
class ArquivoEmDisco : public Arquivos {
  protected:
    void SetUp() override {
        Arquivos::SetUp();
        char modelo[] = "/tmp/zembrasca-cadeia-XXXXXX";
        int fd = mkstemp(modelo);
        ASSERT_GE(fd, 0);
        close(fd);
        caminho = modelo;
        membros = membrosDeTeste();
        Memoria m;
        escreverArquivo(&m, membros);
        FILE* f = fopen(caminho.c_str(), "wb");
        fwrite(m.bytes.data(), 1, m.bytes.size(), f);
        fclose(f);
        _arquivo* xz = arquivo_lerXZ(arquivo_lerAES(plataforma_lerArquivo(caminho.c_str()), CHAVE));
        ASSERT_NE(xz, nullptr);
        id = arquivo_lerArquivos(xz);
        ASSERT_NE(id, 0u);
    }
    void TearDown() override { unlink(caminho.c_str()); }
    std::string caminho;
    Membros membros;
    unsigned id = 0;
};

TEST_F(ArquivoEmDisco, DoisMembrosLidosAoMesmoTempoEmDuasThreads) {
    bool ok[2] = {false, false};
    std::thread t0([&] {
        _arquivo* a = arquivo_lerArquivo(id, "sons/pulo.ogg");
        ok[0] = a && lerTudo(a, 1000) == membros[1].second;
        if (a) a->fechar(a);
    });
    std::thread t1([&] {
        _arquivo* a = arquivo_lerArquivo(id, "textos/creditos.txt");
        ok[1] = a && lerTudo(a, 999) == membros[3].second;
        if (a) a->fechar(a);
    });
    t0.join();
    t1.join();
    EXPECT_TRUE(ok[0]);
    EXPECT_TRUE(ok[1]);
}

TEST_F(ArquivoEmDisco, OitoThreadsAbremELemMembros) {
    std::vector<int> erros(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; t++)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 6; i++) {
                const auto& membro = membros[(t + i) % membros.size()];
                _arquivo* a = arquivo_lerArquivo(id, membro.first.c_str());
                if (!a) {
                    erros[t]++;
                    continue;
                }
                // Some read from the middle first, then everything from the start.
                if (membro.second.size() > 1000 && i % 2) {
                    a->irPara(a, (uint32_t)membro.second.size() / 2);
                    unsigned char b[64];
                    if (a->ler(a, b, 64) != 64 ||
                        memcmp(b, membro.second.data() + membro.second.size() / 2, 64) != 0)
                        erros[t]++;
                    a->irPara(a, 0);
                }
                if (lerTudo(a, 4096 + 1000 * t) != membro.second) erros[t]++;
                a->fechar(a);
            }
        });
    for (auto& t : threads) t.join();
    for (int t = 0; t < 8; t++) EXPECT_EQ(erros[t], 0) << "thread " << t;
}

// --- Damaged archives ---

// The chain tells why an archive does not open: empty, a wrong key (or not an archive at all),
// cut short, or damaged under a key and an end that check. What it opened it closes again.
TEST_F(Arquivos, ACadeiaDizPorQueNaoAbre) {
    for (const ArquivoRuim& caso : arquivosQueNaoAbrem()) {
        Memoria m;
        m.bytes = caso.bytes;
        ArquivoMotivo motivo = ARQUIVO_ABERTO;
        EXPECT_EQ(
            ARQUIVO_lerCadeia(abrirMemoria(&m, 'S'), plataforma_chaveRecursos(), nullptr, &motivo),
            0u)
            << caso.nome;
        EXPECT_EQ(motivo, caso.motivo) << caso.nome;
        EXPECT_EQ(m.abertos, 0) << caso.nome;
    }
    Memoria m;
    escreverArquivo(&m, {{"a", Bytes(5, 'a')}}, plataforma_chaveRecursos());
    ArquivoMotivo motivo = ARQUIVO_VAZIO;
    unsigned id =
        ARQUIVO_lerCadeia(abrirMemoria(&m, 'S'), plataforma_chaveRecursos(), nullptr, &motivo);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(motivo, ARQUIVO_ABERTO);
    ARQUIVO_descartarArquivos(id);
}

TEST_F(Arquivos, ArquivosDanificadosNaoDerrubamNemTravam) {
    Membros membros = {{"a.png", misturados(100000, 91)},
                       {"b.ogg", aleatorios(70000, 92)},
                       {"c.txt", Bytes(10, 'c')}};
    // The compressed layer's bytes, and the same encrypted.
    Bytes comprimido = conteudoComprimido(membros);
    Bytes cifrado = emAES(comprimido);
    EXPECT_EQ(explorar(cifrado), "SXC W W W"); // the intact one first

    uint32_t s = 12345;
    std::vector<Bytes> casos;
    for (size_t corte = 0; corte < cifrado.size(); corte += cifrado.size() / 37 + 1)
        casos.push_back(Bytes(cifrado.begin(), cifrado.begin() + corte));
    for (size_t menos : {1u, 15u, 16u, 17u, 32u})
        casos.push_back(Bytes(cifrado.begin(), cifrado.end() - menos));
    for (int i = 0; i < 30; i++) {
        Bytes b = cifrado;
        b[proximo(&s) % b.size()] ^= (unsigned char)(1u << (proximo(&s) % 8));
        casos.push_back(b);
    }
    casos.push_back(aleatorios(cifrado.size(), 93));
    // Damage below the encryption, where the other layers see it.
    for (size_t corte = 1; corte < comprimido.size(); corte += comprimido.size() / 41 + 1)
        casos.push_back(emAES(Bytes(comprimido.begin(), comprimido.begin() + corte)));
    for (int i = 0; i < 60; i++) {
        Bytes b = comprimido;
        // Half the flips land in the last kilobyte: the chunk table and the directory.
        size_t p = i % 2 ? b.size() - 1 - proximo(&s) % std::min<size_t>(1024, b.size())
                         : proximo(&s) % b.size();
        b[p] ^= (unsigned char)(1u << (proximo(&s) % 8));
        casos.push_back(emAES(b));
    }
    for (int i = 0; i < 10; i++) {
        Bytes b = comprimido, r = aleatorios(200, 100 + i);
        size_t p = proximo(&s) % (b.size() - 200);
        std::copy(r.begin(), r.end(), b.begin() + p);
        casos.push_back(emAES(b));
    }
    casos.push_back(emAES(aleatorios(comprimido.size(), 94)));
    for (const Bytes& caso : casos) explorar(caso);
}

} // namespace
