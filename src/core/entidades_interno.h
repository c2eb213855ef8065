// Entities module internals.
#pragma once

// The module's log line, tag "ENTIDADES - %s".
void ENTIDADES_logar(const char* mensagem, int valor);
// Whether entity id has a function nome; if not, a warning naming the call that keeps the name
// (chamada), the entity, its model and the name.
bool ENTIDADES_verificarFuncao(unsigned id, const char* nome, const char* chamada);
