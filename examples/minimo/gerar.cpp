// Draws Mínimo's picture and synthesises its sound into a folder, which the build packs with
// arquivar.
//   gerar_minimo PASTA
#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// An orange ball lit from the top left, transparent around it: 64 x 64 pixels.
static sf::Image bola() {
    const unsigned L = 64;
    sf::Image img;
    img.create(L, L, sf::Color::Transparent);
    for (unsigned y = 0; y < L; y++)
        for (unsigned x = 0; x < L; x++) {
            float r = std::hypot(x - 31.5f, y - 31.5f) / 32;
            if (r >= 1) continue;
            float luz = std::max(0.0f, 1 - std::hypot(x - 22.0f, y - 20.0f) / 40);
            auto tom = [luz](float base) { return (sf::Uint8)std::min(255.0f, base + 140 * luz); };
            img.setPixel(
                x, y,
                {tom(200), tom(90), tom(20), (sf::Uint8)(255 * std::min(1.0f, (1 - r) * 32))});
        }
    return img;
}

// A knock: a falling tone, 0.2 s at 44.1 kHz, written as Ogg Vorbis.
static bool batida(const std::string& caminho) {
    const unsigned TAXA = 44100, N = TAXA / 5;
    std::vector<sf::Int16> amostras(N);
    for (unsigned i = 0; i < N; i++) {
        float t = (float)i / TAXA;
        amostras[i] = (sf::Int16)(14000 * std::sin(2 * 3.14159265f * (440 - 600 * t) * t) *
                                  std::exp(-t * 18));
    }
    sf::OutputSoundFile arquivo;
    if (!arquivo.openFromFile(caminho, TAXA, 1)) return false;
    arquivo.write(amostras.data(), N);
    return true;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "Uso: %s PASTA\n", argv[0]);
        return 2;
    }
    std::filesystem::path pasta = argv[1];
    std::error_code erro;
    std::filesystem::create_directories(pasta, erro);
    bool certo = !erro && bola().saveToFile((pasta / "bola.png").string()) &&
                 batida((pasta / "batida.ogg").string());
    if (!certo) fprintf(stderr, "gerar_minimo: não foi possível escrever em %s\n", argv[1]);
    return certo ? 0 : 1;
}
