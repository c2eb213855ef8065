// Draws Pulo's pictures and synthesises its sound into a folder, which the build packs with
// arquivar.
//   gerar_pulo PASTA
#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

static sf::Color misturar(sf::Color a, sf::Color b, float t) {
    auto c = [t](sf::Uint8 x, sf::Uint8 y) { return (sf::Uint8)(x + (y - x) * t); };
    return {c(a.r, b.r), c(a.g, b.g), c(a.b, b.b), c(a.a, b.a)};
}

// The player, 40 x 60 pixels: a red body with a darker belt, a round head with two eyes
// looking right, transparent around.
static sf::Image jogador() {
    const unsigned L = 40, A = 60;
    sf::Image img;
    img.create(L, A, sf::Color::Transparent);
    for (unsigned y = 0; y < A; y++)
        for (unsigned x = 0; x < L; x++) {
            float cabeca = std::hypot(x - 19.5f, y - 13.0f);
            if (cabeca < 12)
                img.setPixel(x, y, misturar({250, 214, 170}, {214, 168, 120}, cabeca / 12));
            else if (y >= 24 && y < 48 && x >= 4 && x < 36)
                img.setPixel(x, y,
                             y >= 38 && y < 42 ? sf::Color(90, 30, 30) : sf::Color(200, 50, 50));
            else if (y >= 48 && ((x >= 7 && x < 17) || (x >= 23 && x < 33)))
                img.setPixel(x, y, sf::Color(50, 60, 110)); // the legs
        }
    for (unsigned x : {22u, 29u})
        for (unsigned y = 9; y < 14; y++) img.setPixel(x, y, {20, 20, 30});
    return img;
}

// A platform's section, stretched to any size: grass over earth that darkens downwards.
static sf::Image plataforma() {
    const unsigned A = 40;
    sf::Image img;
    img.create(4, A);
    for (unsigned y = 0; y < A; y++)
        for (unsigned x = 0; x < 4; x++)
            img.setPixel(x, y,
                         y < 6 ? sf::Color(90, 170, 70)
                               : misturar({135, 95, 60}, {80, 55, 35}, (y - 6) / (A - 7.0f)));
    return img;
}

// The sky behind everything: a vertical gradient.
static sf::Image ceu() {
    sf::Image img;
    img.create(4, 256);
    for (unsigned y = 0; y < 256; y++)
        for (unsigned x = 0; x < 4; x++)
            img.setPixel(x, y, misturar({90, 150, 225}, {215, 235, 245}, y / 255.0f));
    return img;
}

// A jump: a short rising chirp, 0.15 s at 44.1 kHz, written as Ogg Vorbis.
static bool somPulo(const std::string& caminho) {
    const unsigned TAXA = 44100, N = TAXA * 15 / 100;
    std::vector<sf::Int16> amostras(N);
    float fase = 0;
    for (unsigned i = 0; i < N; i++) {
        float t = (float)i / TAXA;
        fase += 2 * 3.14159265f * (300 + 3000 * t) / TAXA;
        amostras[i] = (sf::Int16)(9000 * (std::sin(fase) > 0 ? 1 : -1) * std::exp(-t * 12));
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
    bool certo = !erro && jogador().saveToFile((pasta / "jogador.png").string()) &&
                 plataforma().saveToFile((pasta / "plataforma.png").string()) &&
                 ceu().saveToFile((pasta / "ceu.png").string()) &&
                 somPulo((pasta / "pulo.ogg").string());
    if (!certo) fprintf(stderr, "gerar_pulo: não foi possível escrever em %s\n", argv[1]);
    return certo ? 0 : 1;
}
