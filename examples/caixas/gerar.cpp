// Draws the example's pictures, synthesises its sound and copies its font into a folder, which
// the build then packs with arquivar.
//   gerar_caixas PASTA FONTE.ttf
#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const float PI = 3.14159265f;

sf::Color misturar(sf::Color a, sf::Color b, float t) {
    auto c = [t](sf::Uint8 x, sf::Uint8 y) { return (sf::Uint8)(x + (y - x) * t); };
    return {c(a.r, b.r), c(a.g, b.g), c(a.b, b.b), c(a.a, b.a)};
}

// A wooden box: planks with a darker frame and a cross brace.
sf::Image caixa() {
    const unsigned L = 60;
    sf::Image img;
    img.create(L, L);
    for (unsigned y = 0; y < L; y++)
        for (unsigned x = 0; x < L; x++) {
            bool moldura = x < 6 || y < 6 || x >= L - 6 || y >= L - 6;
            bool cruz = std::abs((int)x - (int)y) < 4 || std::abs((int)x + (int)y - (int)L) < 4;
            float veio = 0.5f + 0.5f * std::sin(y * 0.9f + std::sin(x * 0.21f) * 2);
            sf::Color madeira = misturar({168, 115, 63}, {196, 143, 84}, veio);
            if (y % 12 == 0) madeira = {124, 79, 46};
            img.setPixel(x, y, moldura || cruz ? sf::Color(92, 58, 32) : madeira);
        }
    return img;
}

// A glossy blue ball, transparent around it.
sf::Image bola() {
    const unsigned L = 50;
    sf::Image img;
    img.create(L, L, sf::Color::Transparent);
    float c = (L - 1) / 2.0f;
    for (unsigned y = 0; y < L; y++)
        for (unsigned x = 0; x < L; x++) {
            float dx = x - c, dy = y - c, r = std::sqrt(dx * dx + dy * dy) / (L / 2.0f);
            if (r > 1) continue;
            float brilho = std::max(0.0f, 1 - std::hypot(dx + 8, dy + 8) / 14);
            sf::Color cor = misturar({40, 90, 200}, {20, 40, 110}, r);
            cor = misturar(cor, sf::Color::White, brilho * 0.8f);
            cor.a = (sf::Uint8)(255 * std::min(1.0f, (1 - r) * L / 2));
            img.setPixel(x, y, cor);
        }
    return img;
}

// The floor: grass over earth, deeper than the view goes, tileable left to right.
sf::Image chao() {
    const unsigned L = 200, A = 500;
    sf::Image img;
    img.create(L, A);
    for (unsigned y = 0; y < A; y++)
        for (unsigned x = 0; x < L; x++) {
            float borda = 10 + 4 * std::sin(x * 2 * PI / 50);
            sf::Color terra = misturar({120, 84, 52}, {92, 62, 38}, (x * 7 + y * 13) % 17 / 17.0f);
            img.setPixel(x, y, y < borda ? sf::Color(86, 160, 70) : terra);
        }
    return img;
}

// The sky behind everything: a vertical gradient.
sf::Image ceu() {
    sf::Image img;
    img.create(16, 256);
    for (unsigned y = 0; y < 256; y++)
        for (unsigned x = 0; x < 16; x++)
            img.setPixel(x, y, misturar({120, 180, 235}, {235, 240, 220}, y / 255.0f));
    return img;
}

// A spark: a soft yellow dot.
sf::Image faisca() {
    const unsigned L = 8;
    sf::Image img;
    img.create(L, L, sf::Color::Transparent);
    for (unsigned y = 0; y < L; y++)
        for (unsigned x = 0; x < L; x++) {
            float r = std::hypot(x - 3.5f, y - 3.5f) / 4;
            if (r < 1) img.setPixel(x, y, sf::Color(255, 220, 90, (sf::Uint8)(255 * (1 - r))));
        }
    return img;
}

// A wooden knock: a short decaying tone with a click, 0.25 s at 44.1 kHz, written as Ogg Vorbis
// (the sound file writer needs no sound device).
bool batida(const std::string& caminho) {
    const unsigned TAXA = 44100, N = TAXA / 4;
    std::vector<sf::Int16> amostras(N);
    unsigned ruido = 12345;
    for (unsigned i = 0; i < N; i++) {
        float t = (float)i / TAXA;
        ruido = ruido * 1103515245u + 12345u;
        float clique = ((ruido >> 16) / 32768.0f - 1) * std::exp(-t * 400);
        float tom = std::sin(2 * PI * 180 * t) * std::exp(-t * 25);
        amostras[i] = (sf::Int16)(12000 * (0.6f * tom + 0.4f * clique));
    }
    sf::OutputSoundFile arquivo;
    if (!arquivo.openFromFile(caminho, TAXA, 1)) return false;
    arquivo.write(amostras.data(), N);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "Uso: %s PASTA FONTE.ttf\n", argv[0]);
        return 2;
    }
    std::filesystem::path pasta = argv[1];
    std::error_code erro;
    std::filesystem::create_directories(pasta, erro);
    bool certo = !erro && caixa().saveToFile((pasta / "caixa.png").string()) &&
                 bola().saveToFile((pasta / "bola.png").string()) &&
                 chao().saveToFile((pasta / "chao.png").string()) &&
                 ceu().saveToFile((pasta / "ceu.png").string()) &&
                 faisca().saveToFile((pasta / "faisca.png").string()) &&
                 batida((pasta / "batida.ogg").string());
    certo = certo &&
            std::filesystem::copy_file(argv[2], pasta / "fonte.ttf",
                                       std::filesystem::copy_options::overwrite_existing, erro);
    if (!certo) fprintf(stderr, "gerar_caixas: nao foi possivel escrever em %s\n", argv[1]);
    return certo ? 0 : 1;
}
