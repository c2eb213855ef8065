#include "core/dados.h"

static const char* DADOS_FORMATO = "DADOS - %s";

static struct {
    char log;
} dados;

static void DADOS_logar(const char* mensagem, int valor) {
    engine_logar(dados.log, DADOS_FORMATO, mensagem, valor);
}

char* dados_iniciar(char log) {
    dados.log = log;
    DADOS_logar("Iniciando m\xf3" "dulo de dados", -1);
    if (char* erro = engine_registrarModulo(DADOS_MODULO)) {
        DADOS_logar("Falha ao iniciar m\xf3" "dulo de dados", -1);
        DADOS_logar(erro, -1);
        return erro;
    }
    DADOS_logar("M\xf3" "dulo de dados iniciado com sucesso", -1);
    return nullptr;
}

void dados_atualizar(int) {}

int dados_finalizar() { return 0; }
