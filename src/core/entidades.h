// Entities (module 7): entity models with functions called by name.
//
// Every entity is also the physics body with the same id. Ids start at 2 (body 1 is the
// mouse pointer) and are reused after destruction, oldest freed first: a stale id reaches the
// entity that took its slot next. Function names are case-insensitive (ASCII letters).
#pragma once

#include "core/engine.h"

// A model's constructor or named function; called with the entity id, its result is ignored.
typedef void* (*entidades_funcao)(unsigned id);
// A game's registration: creates its models and first entities; null or a text to log.
typedef char* (*entidades_registro)();

// The registration entidades_iniciar runs: how a game brings in its content. Null restores the
// default, Zembrasca's own when its content is linked into the program, else nothing.
void entidades_mudarRegistro(entidades_registro registro);
// Starts the module and runs the registration; null or an allocated message.
char* entidades_iniciar(char log);
// Stops the module: calls that need it warn until the next start. Always 0.
int entidades_finalizar();
// A new model with an optional constructor and no functions; its id, 0 on failure.
unsigned entidades_criarModelo(entidades_funcao construtor);
// Adds (or replaces) the function nome of a model; the name is copied. Null or a message.
char* entidades_modelo_criarFuncao(unsigned modelo, const char* nome, entidades_funcao funcao);
// Creates an entity and its body at (x, y), then runs the constructor; its id, 0 on failure.
unsigned entidades_criarEntidade(unsigned modelo, longo x, longo y);
// Removes the entity and its physics body so the id can be reused; nothing else: events,
// handlers, variables, drawables bound to the id and links naming it stay and reach the next
// entity with it (destroy them first). Always 0.
int entidades_destruirEntidade(unsigned id);
// Calls the function nome (case-insensitive) of entity id; null or a message.
// Callers (events, input, collisions) keep nome by pointer: it must outlive their records.
char* entidades_entidade_chamarFuncao(unsigned id, const char* nome);
