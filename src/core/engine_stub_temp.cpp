// Temporary until the registry lands.
#include "core/dados.h"
#include <cstdlib>
#include <cstring>
// Marks which module ids 1..15 are registered; engine_iniciar ignores its flag, clears every mark,
// marks id 1 and returns 0, and registering any other id outside 1..15 returns a strdup'd message
// the caller frees.
static bool registrados[16];
int engine_iniciar(bool) { for (bool& r : registrados) r = false; registrados[1] = true; return 0; }
char* engine_registrarModulo(unsigned id) {
    if (id == 0 || id >= 16) return strdup("Erro ao registrar modulo: Posicao invalida");
    registrados[id] = true;
    return nullptr;
}
// A null argument counts as empty; the result is a new malloc'd buffer of na+nb+1 bytes, and a is
// left as it was.
char* dados_texto_concatenar(char* a, const char* b) {
    size_t na = a ? strlen(a) : 0, nb = b ? strlen(b) : 0;
    char* r = (char*)malloc(na + nb + 1);
    memcpy(r, a ? a : "", na); memcpy(r + na, b ? b : "", nb); r[na + nb] = 0;
    return r;
}
