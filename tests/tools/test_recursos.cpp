// The assets the build generated (build/recursos/): every name the game asks for, the sizes its
// placements need, sounds that decode, loop and do not clip, and a generator that repeats itself
// byte for byte.
#include <gtest/gtest.h>

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "recursos_esperados.h"

namespace {

// Joins a file name to the folder that RECURSOS_PASTA names, where the build wrote its generated
// assets.
std::string caminho(const std::string& nome) {
    return std::string(RECURSOS_PASTA) + "/" + nome;
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, which the
// byte comparisons in GeradorRepeteCadaByte then catch.
std::string ler(const std::string& arquivo) {
    std::ifstream f(arquivo, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

sf::Image carregar(const std::string& nome) {
    sf::Image img;
    // EXPECT rather than ASSERT, so a failed load only records the failure and hands back an empty
    // image; callers that need a size check it themselves, as CadaFiguraTemOTamanhoDaGrade does
    // with ASSERT_GT.
    EXPECT_TRUE(img.loadFromFile(caminho(nome))) << nome;
    return img;
}

TEST(Recursos, CadaFiguraTemOTamanhoDaGrade) {
    for (const Figura& f : FIGURAS) {
        sf::Image img = carregar(f.nome);
        sf::Vector2u t = img.getSize();
        ASSERT_GT(t.x, 0u) << f.nome;
        EXPECT_EQ(t.x % f.colunas, 0u) << f.nome;
        EXPECT_EQ(t.y % f.linhas, 0u) << f.nome;
        // A zero largura means the table fixes no frame size, so only the divisibility above is
        // checked.
        if (f.largura) {
            EXPECT_EQ(t.x, f.largura * f.colunas) << f.nome;
            EXPECT_EQ(t.y, f.altura * f.linhas) << f.nome;
        }
    }
}

TEST(Recursos, PersonagemCabeNoCorpoENasPortas) {
    sf::Image folha = carregar("template.png");
    // Frame size in tenths of a pixel, as the game measures an animation.
    long w = folha.getSize().x / 31 * 10, h = folha.getSize().y / 4 * 10;
    // For 128-pixel square frames w = h = 1280, the squared difference vanishes and w*h/10 =
    // 163840; times 1000000 over 16384000 this gives exactly 10000.
    long long massa = ((5LL * (w - h) * (w - h)) / 10 + (long long)w * h / 10) * 1000000 / 16384000;
    EXPECT_EQ(massa, 10000);
    // The walking force is scaled by strength/(10000/(mass/100)): 100/100 at full strength.
    EXPECT_EQ(10000 / (massa / 100), 100);
    // Body from the top of its rectangle to the bottom of its circle, against a 1500 door.
    long topo = 10 * h / 51, fundo = 10 * h / 14 + 2 * (w / 8);
    // With w = h = 1280, topo = 12800/51 = 250 and fundo = 12800/14 + 2*160 = 914 + 320 = 1234, so
    // the body is 984 tall.
    EXPECT_LT(fundo - topo, 1500);
    // The drawn figure spans the body: head at about a fifth, feet at the circle's bottom,
    // centred where the body is.
    for (int coluna : {0, 3, 7, 14}) {
        // cima starts below the last row and baixo above the first, so a frame with no opaque
        // pixel fails both comparisons below.
        int cima = 128, baixo = -1;
        double soma = 0, somaX = 0;
        for (int y = 0; y < 128; y++)
            for (int x = 0; x < 128; x++) {
                int a = folha.getPixel(coluna * 128 + x, y).a;
                // Only mostly opaque pixels count, so soft antialiased edges do not stretch the
                // measured extent.
                if (a < 128) continue;
                cima = std::min(cima, y);
                baixo = std::max(baixo, y);
                soma += a;
                // Alpha-weighted horizontal centroid, taken at pixel centres.
                somaX += a * (x + 0.5);
            }
        EXPECT_NEAR(cima, topo / 10.0, 5) << "coluna " << coluna;
        EXPECT_NEAR(baixo + 1, fundo / 10.0, 3) << "coluna " << coluna;
        // For w = 1280 the expected centre is (474 + 160) / 10 = 63.4 pixels from the frame's left
        // edge.
        EXPECT_NEAR(somaX / soma, (10 * w / 27 + w / 8) / 10.0, 4) << "coluna " << coluna;
    }
}

TEST(Recursos, NenhumQuadroDoPersonagemCortadoNaBorda) {
    sf::Image folha = carregar("template.png");
    for (int linha = 0; linha < 4; linha++)
        for (int coluna = 0; coluna < 31; coluna++) {
            int x0 = coluna * 128, y0 = linha * 128;
            int tocando = 0, visivel = 0;
            for (int i = 0; i < 128; i++) {
                // The four border pixels at step i; corners are visited twice, which is harmless
                // because only a total of zero passes.
                for (auto p : {sf::Vector2i(i, 0), sf::Vector2i(i, 127), sf::Vector2i(0, i),
                               sf::Vector2i(127, i)})
                    tocando += folha.getPixel(x0 + p.x, y0 + p.y).a > 0;
                for (int j = 0; j < 128; j++) visivel += folha.getPixel(x0 + i, y0 + j).a > 0;
            }
            EXPECT_EQ(tocando, 0) << "linha " << linha << " coluna " << coluna;
            // Each of the 31 by 4 frames must also hold more than 1500 visible pixels, so no frame
            // is left empty.
            EXPECT_GT(visivel, 1500) << "linha " << linha << " coluna " << coluna;
        }
}

TEST(Recursos, QuadrosDeCadaFolhaSaoDiferentes) {
    // The walking cycle moves, the chest opens stage by stage, the counter shows 0, 1, 2 keys,
    // each menu label differs from the next and from itself chosen, each volume level from the
    // next.
    const struct {
        const char* nome;
        int colunas, linhas, primeiro, ultimo;
        bool porLinha;
    } casos[] = {{"template.png", 31, 4, 31, 40, false},
                 {"bau.png", 4, 1, 0, 3, false},
                 {"chaves.png", 1, 3, 0, 2, true},
                 {"menu.png", 2, 7, 0, 13, false},
                 {"volume.png", 1, 11, 0, 10, true}};
    for (const auto& c : casos) {
        sf::Image img = carregar(c.nome);
        unsigned fw = img.getSize().x / c.colunas, fh = img.getSize().y / c.linhas;
        auto origem = [&](int q) {
            // With porLinha, frames are stacked in one column and frame q sits in row q; otherwise
            // q runs row by row, so in menu.png (2 columns) frame 5 is column 1, row 2.
            int coluna = c.porLinha ? 0 : q % c.colunas, linha = c.porLinha ? q : q / c.colunas;
            return sf::Vector2u(coluna * fw, linha * fh);
        };
        // Each frame is compared with the next one, so ultimo is the last frame touched; for
        // template.png this is frames 31 to 40, the start of the second row.
        for (int q = c.primeiro; q < c.ultimo; q++) {
            sf::Vector2u a = origem(q), b = origem(q + 1);
            long diferentes = 0;
            for (unsigned y = 0; y < fh; y++)
                for (unsigned x = 0; x < fw; x++)
                    diferentes += img.getPixel(a.x + x, a.y + y) != img.getPixel(b.x + x, b.y + y);
            EXPECT_GT(diferentes, 20) << c.nome << " quadro " << q;
        }
    }
}

TEST(Recursos, FundoEmendaDaDireitaParaAEsquerda) {
    sf::Image img = carregar("fundo.png");
    // Mean absolute RGB difference between two whole columns of the 1280 by 720 background.
    auto diferenca = [&](unsigned xa, unsigned xb) {
        double d = 0;
        for (unsigned y = 0; y < 720; y++) {
            sf::Color a = img.getPixel(xa, y), b = img.getPixel(xb, y);
            d += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
        return d / 720;
    };
    double vizinhas = 0;
    // Samples x = 0, 37, …, 1258, which is 35 pairs of neighbouring columns; hence the division by
    // 35.
    for (unsigned x = 0; x + 1 < 1280; x += 37) vizinhas += diferenca(x, x + 1);
    vizinhas /= 35;
    // The wrap from the last column to the first may differ by at most twice a typical
    // neighbouring step, plus one level.
    EXPECT_LE(diferenca(1279, 0), 2 * vizinhas + 1);
    for (unsigned y = 0; y < 720; y += 10) EXPECT_EQ(img.getPixel(640, y).a, 255);
}

TEST(Recursos, CoberturasDeTela) {
    sf::Image visao = carregar("visao.png");
    EXPECT_EQ(visao.getPixel(640, 360).a, 0);
    for (auto p :
         {sf::Vector2u(0, 0), sf::Vector2u(1279, 0), sf::Vector2u(0, 719), sf::Vector2u(1279, 719)})
        EXPECT_EQ(visao.getPixel(p.x, p.y).a, 255);
    sf::Image preto = carregar("preto.png"), vermelho = carregar("vermelho.png");
    for (unsigned y = 0; y < preto.getSize().y; y += 7)
        for (unsigned x = 0; x < preto.getSize().x; x += 7)
            EXPECT_EQ(preto.getPixel(x, y), sf::Color(0, 0, 0, 255));
    sf::Color v = vermelho.getPixel(0, 0);
    EXPECT_GT(v.r, 2 * v.g + 40);
    EXPECT_GT(v.a, 0);
    for (unsigned y = 0; y < vermelho.getSize().y; y += 7)
        for (unsigned x = 0; x < vermelho.getSize().x; x += 7)
            EXPECT_EQ(vermelho.getPixel(x, y), v);
    // ASSERT stops the test at the first transparent pixel instead of reporting thousands of them.
    for (const char* opaca : {"logo.png", "creditos1.png", "creditos2.png"}) {
        sf::Image img = carregar(opaca);
        for (unsigned y = 0; y < 720; y += 9)
            for (unsigned x = 0; x < 1280; x += 9) ASSERT_EQ(img.getPixel(x, y).a, 255) << opaca;
    }
}

TEST(Recursos, SonsDecodificamSemSaturarERepetemSemEmenda) {
    // One slot per entry of SONS, filled in table order through k and checked all together at the
    // end.
    double volumes[3];
    int k = 0;
    for (const Sonoro& s : SONS) {
        sf::InputSoundFile f;
        ASSERT_TRUE(f.openFromFile(caminho(s.nome))) << s.nome;
        EXPECT_EQ(f.getSampleRate(), 44100u) << s.nome;
        if (s.mono) {
            EXPECT_EQ(f.getChannelCount(), 1u) << s.nome;
        }
        unsigned canais = f.getChannelCount();
        // getSampleCount counts interleaved samples over all channels; dividing by canais below
        // gives frames.
        std::vector<sf::Int16> a(f.getSampleCount());
        ASSERT_EQ(f.read(a.data(), a.size()), a.size()) << s.nome;
        size_t quadros = a.size() / canais;
        double segundos = quadros / 44100.0;
        EXPECT_GE(segundos, s.minimo) << s.nome;
        EXPECT_LE(segundos, s.maximo) << s.nome;
        double soma = 0;
        int pico = 0;
        for (sf::Int16 v : a) {
            soma += (double)v * v;
            pico = std::max(pico, std::abs((int)v));
        }
        // Nothing near full scale (a margin for the codec), and a similar loudness for all.
        EXPECT_LT(pico, 29000) << s.nome;
        // RMS level in decibels relative to full scale: an RMS of 3277 gives about -20 dB, inside
        // the -26 to -12 window checked at the end.
        volumes[k++] = 20 * std::log10(std::sqrt(soma / a.size()) / 32768);
        // A loop is accepted when the jump from its last frame back to its first is at most four
        // mean consecutive steps plus 50; a one-shot must instead stay under 330 through its last
        // 441 frames (10 ms at 44100 Hz).
        if (s.repete) {
            double passo = 0, emenda = 0;
            for (unsigned c = 0; c < canais; c++) {
                for (size_t i = 1; i < quadros; i++)
                    passo += std::abs(a[i * canais + c] - a[(i - 1) * canais + c]);
                emenda += std::abs(a[(quadros - 1) * canais + c] - a[c]);
            }
            // Divides by the number of steps summed: quadros - 1 per channel.
            passo /= (quadros - 1) * canais;
            EXPECT_LE(emenda / canais, 4 * passo + 50) << s.nome;
        } else {
            // A one-shot ends in silence.
            for (size_t i = quadros - 441; i < quadros; i++)
                for (unsigned c = 0; c < canais; c++)
                    EXPECT_LT(std::abs(a[i * canais + c]), 330) << s.nome;
        }
    }
    for (double v : volumes) {
        EXPECT_GT(v, -26) << "volume";
        EXPECT_LT(v, -12) << "volume";
    }
}

TEST(Recursos, GeradorRepeteCadaByte) {
    // A new run of the generator gives the files the build made in its own run, byte for byte:
    // the rooms' rock (a picture continuing a tile of another grid), the tile, the light.
    const char* nomes[] = {"bau.png",   "chaves.png", "alavanca-base.png", "quebrou.ogg",
                           "bloco.ogg", "parede.png", "sala1b.png",        "sala3b.png",
                           "fim2.png",  "branco.png"};
    std::string lista;
    for (const char* n : nomes) lista += std::string(" ") + n;
    char pasta[] = "/tmp/zembrasca-recursos-XXXXXX";
    // mkdtemp replaces the XXXXXX with a unique suffix in place and creates the folder.
    ASSERT_NE(mkdtemp(pasta), nullptr);
    std::string comando = std::string(RECURSOS_GERADOR) + " " + pasta + lista + " >/dev/null";
    // The generator takes the output folder followed by the names to produce; a nonzero status
    // fails the test before any comparison.
    ASSERT_EQ(std::system(comando.c_str()), 0);
    for (const char* n : nomes) {
        std::string novo = std::string(pasta) + "/" + n;
        std::string conteudo = ler(novo);
        EXPECT_FALSE(conteudo.empty()) << n;
        EXPECT_TRUE(conteudo == ler(caminho(n))) << n;
        // Each generated copy is deleted so that rmdir below, which only removes empty folders,
        // can succeed.
        std::remove(novo.c_str());
    }
    rmdir(pasta);
}

TEST(Recursos, GeradorRecusaNomeDesconhecido) {
    char pasta[] = "/tmp/zembrasca-recursos-XXXXXX";
    ASSERT_NE(mkdtemp(pasta), nullptr);
    // stderr is discarded as well; only the exit status matters.
    std::string comando = std::string(RECURSOS_GERADOR) + " " + pasta + " nada.png >/dev/null 2>&1";
    int status = std::system(comando.c_str());
    EXPECT_NE(status, 0);
    rmdir(pasta);
}

} // namespace
