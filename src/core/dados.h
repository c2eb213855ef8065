// Data (module 6): variables, random numbers and the text helpers.
#pragma once

#include "core/engine.h"
#include "core/dados_tabela.h"

// Starts the module; null or the registry's message.
char* dados_iniciar(char log);
// Advances the module clock by d (if positive), redraws referenced random numbers, runs the
// variable configurations.
void dados_atualizar(int d);
// Does nothing. Always 0.
int dados_finalizar();

// --- Variables ---
// A variable is named within a scope (0 = global, an entity id = that entity's) and compared
// case-insensitively. The n arguments after the fixed ones are element numbers (unsigned,
// from 1, at most DADOS_MAXIMO_ELEMENTO) forming a path into nested elements; n = 0 is the
// variable itself. Variable positions are reused after destruction.

enum { DADOS_MAXIMO_ELEMENTO = 65536 };

// Sets a variable or element, creating what is missing; null or a message.
char* dados_mudarVariavel(unsigned escopo, const char* nome, longo valor, unsigned n, ...);
// The value of a variable (through the registry) or element; 0 when missing.
longo dados_pegarVariavel(unsigned escopo, const char* nome, unsigned n, ...);
// The variable's registry position (module 6, model 1, property 1), creating it with value 0.
unsigned dados_variavel_pegarPosicao(unsigned escopo, const char* nome);
// Number of element slots of the variable or element; 0 when missing or without elements.
longo dados_variavel_pegarTamanho(unsigned escopo, const char* nome, unsigned n, ...);
// Removes a variable with its elements, or (with a path) only that element and those below.
int dados_destruirVariavel(unsigned escopo, const char* nome, unsigned n, ...);

// --- Random numbers ---

// A random number between minimo and maximo inclusive (property (6, 2, 1)); 0 on failure.
unsigned dados_criarNumeroAleatorio(longo minimo, longo maximo);
// Its value through the registry: a new draw unless referenced, then one draw per frame.
longo dados_numeroAleatorio_pegarValor(unsigned id);
// Removes a random number; null or the engine's message.
char* dados_destruirNumeroAleatorio(unsigned id);

// --- Configurations of variables (model 1) ---

// A new configuration; its id, 0 on failure.
unsigned dados_configurarVariavel();
// Appends a point duracao ticks after the previous one; null or a message.
char* dados_config_passarTempo(unsigned config, longo duracao);
// Closes the current sequence (destino, modo) and opens a new one; the sequence count or 0.
int dados_config_criarPonto(unsigned config, unsigned destino, longo modo);
// Gives the last point a gradual target value; null or a message.
char* dados_config_mudarValor(unsigned config, longo valor);
// Runs the configuration on a variable (created if missing) from the module clock; id or 0.
unsigned dados_aplicarConfigVariavel(unsigned config, unsigned escopo, const char* nome);
// Stops an application, leaving the value where it is; null or a message.
char* dados_cancelarConfigVariavel(unsigned aplicada);

// --- Text helpers: every returned string is newly allocated (malloc) and owned by the caller. ---

// The one-character string made of c.
char* dados_texto_caractereParaTexto(char c);
// A copy with ASCII letters lower-cased; null for null.
char* dados_texto_paraMinusculo(const char* texto);
// Number of UTF-8 characters; 0 for null.
longo dados_texto_tamanho(const char* texto);
// a followed by b; a leading backspace in b first removes the last byte of a, in place.
char* dados_texto_concatenar(char* a, const char* b);
// Decimal text of numero, zero-padded to largura characters when largura is not 0.
char* dados_texto_numeroParaTexto(longo numero, longo largura);
// Characters [inicio, fim); to the end when fim is not a character at or after inicio.
char* dados_texto_parte(const char* texto, longo inicio, longo fim);
// Character index of busca in texto, searching forward ('F') or backward ('T'); -1 if absent.
longo dados_texto_posicao(const char* texto, const char* busca, longo inicio, char direcao);
