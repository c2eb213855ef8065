// The built recursos.dad read through the engine's own chain (platform module, Recurso): every
// asset the game asks for is there, decodes with SFML from the resource stream, has its grid's
// size and carries the generated file's exact bytes.
#include <gtest/gtest.h>

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "arquivo/arquivo.h"
#include "arquivo/plataforma.h"
#include "core/engine.h"
#include "recursos_esperados.h"

namespace {

class RecursosArquivo : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_iniciar(true);
        arquivo_iniciar('N');
        // The tests run in the build folder, where the build packed the archive.
        ASSERT_EQ(plataforma_iniciar('N'), nullptr);
    }

    static std::string membro(const char* nome) {
        std::unique_ptr<Recurso> r(plataforma_pegarRecurso(nome));
        std::string dados((size_t)std::max<sf::Int64>(0, r->getSize()), '\0');
        sf::Int64 lidos = 0;
        while (lidos < (sf::Int64)dados.size()) {
            sf::Int64 n = r->read(&dados[lidos], (sf::Int64)dados.size() - lidos);
            if (n <= 0) break;
            lidos += n;
        }
        dados.resize((size_t)lidos);
        return dados;
    }
};

TEST_F(RecursosArquivo, CadaFiguraAbreDoArquivoNoTamanhoDaGrade) {
    for (const Figura& f : FIGURAS) {
        std::unique_ptr<Recurso> r(plataforma_pegarRecurso(f.nome));
        ASSERT_GT(r->getSize(), 0) << f.nome;
        sf::Image img;
        ASSERT_TRUE(img.loadFromStream(*r)) << f.nome;
        sf::Vector2u t = img.getSize();
        EXPECT_EQ(t.x % f.colunas, 0u) << f.nome;
        EXPECT_EQ(t.y % f.linhas, 0u) << f.nome;
        if (f.largura) {
            EXPECT_EQ(t.x, f.largura * f.colunas) << f.nome;
            EXPECT_EQ(t.y, f.altura * f.linhas) << f.nome;
        }
    }
}

TEST_F(RecursosArquivo, CadaSomDecodificaDoArquivo) {
    for (const Sonoro& s : SONS) {
        std::unique_ptr<Recurso> r(plataforma_pegarRecurso(s.nome));
        ASSERT_GT(r->getSize(), 0) << s.nome;
        sf::InputSoundFile f;
        ASSERT_TRUE(f.openFromStream(*r)) << s.nome;
        EXPECT_EQ(f.getSampleRate(), 44100u) << s.nome;
        double segundos = (double)f.getSampleCount() / f.getChannelCount() / f.getSampleRate();
        EXPECT_GE(segundos, s.minimo) << s.nome;
        EXPECT_LE(segundos, s.maximo) << s.nome;
        // Read all of it, then seek back into the middle as a playing list does.
        std::vector<sf::Int16> amostras(f.getSampleCount());
        EXPECT_EQ(f.read(amostras.data(), amostras.size()), amostras.size()) << s.nome;
        f.seek(sf::seconds((float)segundos / 2));
        sf::Int16 bloco[1024];
        EXPECT_GT(f.read(bloco, 1024), 0u) << s.nome;
    }
}

TEST_F(RecursosArquivo, MembrosTemOsBytesGerados) {
    for (const Figura& f : FIGURAS) {
        std::ifstream gerado(std::string(RECURSOS_PASTA) + "/" + f.nome, std::ios::binary);
        std::string esperado((std::istreambuf_iterator<char>(gerado)),
                             std::istreambuf_iterator<char>());
        EXPECT_TRUE(membro(f.nome) == esperado) << f.nome;
    }
    for (const Sonoro& s : SONS) {
        std::ifstream gerado(std::string(RECURSOS_PASTA) + "/" + s.nome, std::ios::binary);
        std::string esperado((std::istreambuf_iterator<char>(gerado)),
                             std::istreambuf_iterator<char>());
        EXPECT_TRUE(membro(s.nome) == esperado) << s.nome;
    }
}

TEST_F(RecursosArquivo, BuscarOFimParaNoFim) {
    // The Ogg reader learns a file's length by seeking to its end and asking the position.
    std::unique_ptr<Recurso> r(plataforma_pegarRecurso("quebrou.ogg"));
    sf::Int64 tamanho = r->getSize();
    ASSERT_GT(tamanho, 0);
    EXPECT_EQ(r->seek(tamanho), tamanho);
    EXPECT_EQ(r->tell(), tamanho);
    char b[8];
    EXPECT_EQ(r->read(b, 8), 0);
    EXPECT_EQ(r->seek(0), 0);
    EXPECT_EQ(r->tell(), 0);
    EXPECT_EQ(r->read(b, 4), 4);
    EXPECT_EQ(std::string(b, 4), "OggS");
}

TEST_F(RecursosArquivo, NomeAusenteDaTamanhoZero) {
    std::unique_ptr<Recurso> r(plataforma_pegarRecurso("sala9.png"));
    EXPECT_LE(r->getSize(), 0);
}

} // namespace
