#include "input/entrada.h"

#include <SFML/Graphics.hpp>

static const char* ENTRADA_FORMATO = "ENTRADA - %s";

static struct {
    char log;
    sf::RenderWindow* janela;
} entrada;

static void ENTRADA_logar(const char* mensagem, int valor) {
    engine_logar(entrada.log, ENTRADA_FORMATO, mensagem, valor);
}

int entrada_iniciar(char log, sf::RenderWindow* janela) {
    entrada.log = log;
    ENTRADA_logar("Iniciando módulo de entrada", -1);
    if (char* erro = engine_registrarModulo(ENTRADA_MODULO)) {
        ENTRADA_logar("Falha ao iniciar módulo de entrada", -1);
        ENTRADA_logar(erro, -1);
        return 0;
    }
    entrada.janela = janela;
    ENTRADA_logar("Módulo de entrada iniciado com sucesso", -1);
    return 1;
}

int entrada_atualizar() {
    if (!entrada.janela) return 1;
    sf::Event evento;
    while (entrada.janela->pollEvent(evento)) {
        if (evento.type == sf::Event::Closed) entrada.janela->close();
    }
    return 1;
}
