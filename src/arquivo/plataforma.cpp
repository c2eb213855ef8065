#include "arquivo/plataforma.h"

#include <cstdio>

static const char* PLATAFORMA_FORMATO = "PLATAFORMA - %s";
static char ERRO_ABRIR_RECURSOS[] = "Erro ao abrir arquivo de recursos";

static struct {
    char log;
    FILE* recursos;
} plataforma;

static void PLATAFORMA_logar(const char* mensagem, int valor) {
    engine_logar(plataforma.log, PLATAFORMA_FORMATO, mensagem, valor);
}

char* plataforma_iniciar(char log) {
    plataforma.log = log;
    PLATAFORMA_logar("Iniciando m\xf3" "dulo de plataforma", -1);
    plataforma.recursos = fopen("recursos.dad", "rb");
    if (!plataforma.recursos) {
        PLATAFORMA_logar(ERRO_ABRIR_RECURSOS, -1);
        return ERRO_ABRIR_RECURSOS;
    }
    PLATAFORMA_logar("M\xf3" "dulo de plataforma iniciado com sucesso", -1);
    return nullptr;
}

void plataforma_atualizar() {}

void plataforma_finalizar() {}
