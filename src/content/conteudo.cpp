#include "content/conteudo.h"

char* conteudo_registrar_entidades() { return nullptr; }
