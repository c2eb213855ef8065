#include "core/entidades.h"

#include "content/conteudo.h"
#include "core/dados.h"

static const char* ENTIDADES_FORMATO = "ENTIDADES - %s";

static struct {
    char log;
} entidades;

static void ENTIDADES_logar(const char* mensagem, int valor) {
    engine_logar(entidades.log, ENTIDADES_FORMATO, mensagem, valor);
}

char* entidades_iniciar(char log) {
    entidades.log = log;
    ENTIDADES_logar("Iniciando m\xf3" "dulo de entidades", -1);
    if (char* erro = engine_registrarModulo(ENTIDADES_MODULO)) {
        char prefixo[] = "N\xe3o foi possivel registrar o modulo de entidades: ";
        return dados_texto_concatenar(prefixo, erro);
    }
    if (char* texto = conteudo_registrar_entidades()) ENTIDADES_logar(texto, -1);
    return nullptr;
}

int entidades_finalizar() { return 0; }

char* entidades_entidade_chamarFuncao(unsigned, const char*) {
    static char invalida[] = "Entidade invalida";
    return invalida;
}
