#include "physics/fisica.h"

static const char* FISICA_FORMATO = "F\xcdSICA - %s";

static struct {
    char log;
} fisica;

static int FISICA_logar(const char* mensagem, int valor) {
    engine_logar(fisica.log, FISICA_FORMATO, mensagem, valor);
    return 1;
}

int fisica_iniciar(char log, int) {
    fisica.log = log;
    FISICA_logar("Iniciando m\xf3" "dulo de f\xedsica", -1);
    if (char* erro = engine_registrarModulo(FISICA_MODULO)) {
        FISICA_logar("Falha ao iniciar m\xf3" "dulo de f\xedsica", -1);
        FISICA_logar(erro, -1);
        return 0;
    }
    FISICA_logar("M\xf3" "dulo de f\xedsica iniciado com sucesso", -1);
    return 1;
}

int fisica_atualizar(int) { return 1; }

int fisica_finalizar() {
    FISICA_logar("M\xf3" "dulo de f\xedsica finalizado", -1);
    return 1;
}

unsigned fisica_criarCorpo(unsigned id, longo, longo) { return id; }

char fisica_existeCorpo(unsigned) { return 'N'; }
