// The game: registers its entity models and builds the level.
#pragma once

#include <string>

#include "core/engine.h"

// Called by the entities module at start-up; null or a text to log.
char* conteudo_registrar_entidades();
// After the archive opens, before the level is built: null when every member the game cannot
// do without can be used; else a message naming each that cannot, and the game does not start.
char* conteudo_conferirRecursos();

// What a scripted run reports of the game at one moment.
struct _conteudo_estado {
    longo x, y, vx, vy; // the character's body, as the body getters give them
    longo direcao, forca, chaves;
    const char* sala; // "1", "2", "3" or "fim", by the character's x
    char morreu;      // 'S' while a death is pending or the death screen shows
    char ending, parado;
    longo portas, baus; // how many are open
};

_conteudo_estado conteudo_pegarEstado();
// The same as a state line's fields (the engine's estado hook).
void conteudo_escreverEstado(std::string* campos);
