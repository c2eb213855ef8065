// What a press means to the game, device by device: keys as ever, a gamepad's jump and Start
// (the menu, as Esc), and mouse buttons nothing (button 0 once walked the character left, as the
// key A).
#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>

#include "content/conteudo_interno.h"
#include "core/jogo.h"
#include "core/engine.h"
#include "core/tempo.h"
#include "input/entrada.h"
#include "input/entrada_interno.h"

namespace {

// Holds the last command seen by ouvir, for the loops below to check.
ConteudoComando ouvido;

// Installed as the input caller. It records the command the content layer reports at the moment
// the event is handled.
char* ouvir(unsigned, const char*) {
    ouvido = CONTEUDO_comando();
    return nullptr;
}

sf::Event tecla(sf::Keyboard::Key k) {
    sf::Event e{};
    e.type = sf::Event::KeyPressed;
    e.key.code = k;
    return e;
}

sf::Event mouse(sf::Mouse::Button b) {
    sf::Event e{};
    e.type = sf::Event::MouseButtonPressed;
    e.mouseButton.button = b;
    return e;
}

sf::Event joystick(unsigned j, unsigned b) {
    sf::Event e{};
    e.type = sf::Event::JoystickButtonPressed;
    e.joystickButton = {j, b};
    return e;
}

TEST(Comandos, CadaDispositivoComoOJogoEntende) {
    // The engine, the clock and input are set up in this order before the caller and the press
    // event are registered.
    engine_iniciar(true);
    tempo_iniciar('N', 1000);
    ASSERT_EQ(entrada_iniciar('N', nullptr), 1);
    ENTRADA_mudarChamador(ouvir);
    ASSERT_NE(entrada_criarEventoPressionar(2, "pressionar"), 0u);
    const struct {
        const char* nome;
        sf::Event evento;
        ConteudoComando comando;
    } casos[] = {
        {"Left", tecla(sf::Keyboard::Left), COMANDO_ESQUERDA},
        {"A", tecla(sf::Keyboard::A), COMANDO_ESQUERDA},
        {"D", tecla(sf::Keyboard::D), COMANDO_DIREITA},
        {"Space", tecla(sf::Keyboard::Space), COMANDO_PULAR},
        {"Up", tecla(sf::Keyboard::Up), COMANDO_CIMA},
        {"S", tecla(sf::Keyboard::S), COMANDO_ALAVANCA},
        {"R", tecla(sf::Keyboard::R), COMANDO_REINICIAR},
        {"K", tecla(sf::Keyboard::K), COMANDO_CHAVES},
        {"Escape", tecla(sf::Keyboard::Escape), COMANDO_MENU},
        {"mouse 0", mouse(sf::Mouse::Left), COMANDO_NENHUM},
        {"mouse 3", mouse(sf::Mouse::XButton1), COMANDO_NENHUM},
        {"J0:0", joystick(0, 0), COMANDO_PULAR},
        {"J3:0", joystick(3, 0), COMANDO_PULAR},
        {"J0:7", joystick(0, 7), COMANDO_MENU},
        {"J0:1", joystick(0, 1), COMANDO_NENHUM},
        {"J0:3", joystick(0, 3), COMANDO_NENHUM},
        {"J0:17", joystick(0, 17), COMANDO_NENHUM},
    };
    for (const auto& c : casos) {
        // The sentinel makes a case fail if the callback never runs, instead of passing on the
        // previous case's command.
        ouvido = (ConteudoComando)-1;
        ENTRADA_tratarEvento(c.evento);
        EXPECT_EQ(ouvido, c.comando) << c.nome;
    }
    // Paused, nothing is a command.
    jogo_pausar(true);
    // While paused, the callback still runs, since ouvido must change from the sentinel to
    // COMANDO_NENHUM for every case.
    for (const auto& c : casos) {
        ouvido = (ConteudoComando)-1;
        ENTRADA_tratarEvento(c.evento);
        EXPECT_EQ(ouvido, COMANDO_NENHUM) << c.nome;
    }
    jogo_pausar(false);
    // Unpausing brings commands back, checked with one key.
    ENTRADA_tratarEvento(tecla(sf::Keyboard::Left));
    EXPECT_EQ(ouvido, COMANDO_ESQUERDA);
    // The caller is removed so later tests do not write into ouvido.
    ENTRADA_mudarChamador(nullptr);
}

} // namespace
