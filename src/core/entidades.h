// Entities (module 7): entity models with functions called by name.
#pragma once

#include "core/engine.h"

// Starts the module and runs the content's registration; null or an allocated message.
char* entidades_iniciar(char log);
int entidades_finalizar();
// Calls the function nome (case-insensitive) of entity id; null or a message.
char* entidades_entidade_chamarFuncao(unsigned id, const char* nome);
