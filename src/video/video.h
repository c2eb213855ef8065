// Video (module 3): the window, textures, drawables, layers and cameras.
#pragma once

#include "core/engine.h"

namespace sf {
class RenderWindow;
}

// Stores the settings and the window (owned by the caller); null or the registry's message.
char* video_iniciar(char log, char telaCheia, char vsync, sf::RenderWindow* janela);
// Opens (or re-opens) the window in the configured mode. Always 0.
int video_criarJanela();
// Advances configurations, draws every layer and presents the frame.
int video_atualizar(int tempo);
int video_finalizar();
