#include "video/video.h"

#include <SFML/Graphics.hpp>

static const char* VIDEO_FORMATO = "VIDEO - %s";

static struct {
    char log;
    char telaCheia;
    char vsync;
    longo larguraInterna, alturaInterna;
    longo largura, altura;
    sf::RenderWindow* janela;
} video;

static void VIDEO_logar(const char* mensagem, int valor) {
    engine_logar(video.log, VIDEO_FORMATO, mensagem, valor);
}

char* video_iniciar(char log, char telaCheia, char vsync, sf::RenderWindow* janela) {
    video.log = log;
    VIDEO_logar("Iniciando m\xf3" "dulo de v\xed" "deo", -1);
    if (char* erro = engine_registrarModulo(VIDEO_MODULO)) {
        VIDEO_logar("Falha ao iniciar m\xf3" "dulo de v\xed" "deo", -1);
        VIDEO_logar(erro, -1);
        return erro;
    }
    sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    video.telaCheia = telaCheia;
    video.vsync = vsync;
    video.larguraInterna = 1280;
    video.alturaInterna = 720;
    video.largura = (longo)desktop.width;
    video.altura = (longo)desktop.height;
    video.janela = janela;
    VIDEO_logar("M\xf3" "dulo de v\xed" "deo iniciado com sucesso", -1);
    return nullptr;
}

int video_criarJanela() {
    VIDEO_logar("Criando janela com largura", video.largura);
    VIDEO_logar("... e altura", video.altura);
    if (!video.janela) return 0;
    sf::Uint32 estilo = video.telaCheia == 'S' ? sf::Style::Fullscreen : sf::Style::Default;
    video.janela->create(sf::VideoMode((unsigned)video.largura, (unsigned)video.altura, 32),
                         "Zembrasca", estilo, sf::ContextSettings());
    video.janela->setVerticalSyncEnabled(video.vsync == 'S');
    video.janela->setFramerateLimit(0);
    video.janela->setMouseCursorVisible(false);
    video.janela->setView(sf::View(sf::FloatRect(0, 0, (float)video.larguraInterna,
                                                 (float)video.alturaInterna)));
    video.janela->setKeyRepeatEnabled(false);
    return 0;
}

int video_atualizar(int tempo) {
    if (tempo <= 0 || !video.janela || !video.janela->isOpen()) return 0;
    video.janela->clear();
    video.janela->display();
    return 0;
}

int video_finalizar() {
    VIDEO_logar("Finalizando m\xf3" "dulo de v\xed" "deo", -1);
    return 0;
}
