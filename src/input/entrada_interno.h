// Input module internals: the steps of one update, apart from the window, and its hooks.
#pragma once

#include "input/entrada.h"

namespace sf {
class Event;
}

// How a handler is called: entity and function name; null or a message.
typedef char* (*entrada_chamador)(unsigned entidade, const char* funcao);
// Where pasted text comes from: a newly malloc'ed text that the module frees.
typedef char* (*entrada_copiado)();

// Starts an update: empty text buffer, no mouse move seen yet.
void ENTRADA_comecarAtualizacao();
// Handles one window event as entrada_atualizar does for each event it polls.
void ENTRADA_tratarEvento(const sf::Event& evento);
// Replaces the handler call; null restores entidades_entidade_chamarFuncao.
void ENTRADA_mudarChamador(entrada_chamador chamador);
// Replaces the clipboard source; null restores plataforma_pegarTextoCopiado.
void ENTRADA_mudarCopiado(entrada_copiado copiado);
// The module's log line, "ENTRADA - %s". Always 1.
int ENTRADA_logar(const char* mensagem, int valor);
