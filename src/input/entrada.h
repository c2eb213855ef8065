// Input (module 9): window, keyboard, mouse and joystick events dispatched to entities.
#pragma once

#include "core/engine.h"

namespace sf {
class RenderWindow;
}

// 1 started, 0 failed.
int entrada_iniciar(char log, sf::RenderWindow* janela);
// Polls and dispatches every pending window event. Always 1.
int entrada_atualizar();
