// Baseline of the game's start-up, memory and frames: SFML alone, with the window the game
// opens (desktop size, vertical sync off, the 1280 x 720 internal screen stretched over it)
// and one full-window sprite drawn per frame. scripts/bench_jogo.sh builds and times it.
// Usage: sprite PICTURE [FRAMES]   (one frame by default)
#include <SFML/Graphics.hpp>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: sprite PICTURE [FRAMES]\n");
        return 2;
    }
    long quadros = argc > 2 ? atol(argv[2]) : 1;
    sf::Texture textura;
    if (!textura.loadFromFile(argv[1])) return 1;
    sf::RenderWindow janela(sf::VideoMode::getDesktopMode(), "Zembrasca", sf::Style::Default);
    janela.setVerticalSyncEnabled(false);
    janela.setView(sf::View(sf::FloatRect(0, 0, 1280, 720)));
    sf::Sprite sprite(textura);
    sprite.setScale(1280.f / textura.getSize().x, 720.f / textura.getSize().y);
    for (long q = 0; q < quadros && janela.isOpen(); q++) {
        sf::Event evento;
        while (janela.pollEvent(evento))
            if (evento.type == sf::Event::Closed) janela.close();
        janela.clear();
        janela.draw(sprite);
        janela.display();
    }
    return 0;
}
