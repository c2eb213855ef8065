// Physics (module 2): the world, bodies bound to entities, figures and collisions.
#pragma once

#include "core/engine.h"

// Builds the world; 1 started, 0 failed. The integer has no effect.
int fisica_iniciar(char log, int);
// One physics frame of tempo milliseconds. Always 1.
int fisica_atualizar(int tempo);
// Releases the world. Always 1.
int fisica_finalizar();
// Creates the body of entity id at engine position (x, y); the id, or 0.
unsigned fisica_criarCorpo(unsigned id, longo x, longo y);
// 'S' if a body with this id exists.
char fisica_existeCorpo(unsigned id);
