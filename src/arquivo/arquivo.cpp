#include "arquivo/arquivo.h"

#include <cstdlib>

#include "arquivo/arquivo_interno.h"

static const char* ARQUIVO_FORMATO = "ARQUIVO - %s";

static struct { char log; } arquivo;

int ARQUIVO_logar(const char* mensagem, int valor) {
    engine_logar(arquivo.log, ARQUIVO_FORMATO, mensagem, valor);
    return 1;
}

_arquivo* ARQUIVO_novoArquivo(const _arquivo& modelo, void* estado) {
    _arquivo* a = (_arquivo*)malloc(sizeof(_arquivo));
    if (!a) return nullptr;
    *a = modelo;
    a->estado = estado;
    return a;
}

unsigned ARQUIVO_lerCadeia(_arquivo* arquivo, const unsigned char* chave, _arquivo** conteudo) {
    _arquivo* aes = arquivo_lerAES(arquivo, chave);
    if (!aes) {
        if (arquivo) arquivo->fechar(arquivo);
        return 0;
    }
    _arquivo* xz = arquivo_lerXZ(aes);
    if (!xz) {
        aes->fechar(aes);
        return 0;
    }
    unsigned id = arquivo_lerArquivos(xz);
    if (!id) {
        xz->fechar(xz);
        xz = nullptr;
    }
    if (conteudo) *conteudo = xz;
    return id;
}

void arquivo_iniciar(char log) {
    arquivo.log = log;
    ARQUIVO_logar("Iniciando m\xf3"
                  "dulo de arquivo",
                  -1);
    if (char* erro = engine_registrarModulo(ARQUIVO_MODULO)) {
        ARQUIVO_logar("Falha ao iniciar m\xf3"
                      "dulo de arquivo",
                      -1);
        ARQUIVO_logar(erro, -1);
        return;
    }
    ARQUIVO_logar("M\xf3"
                  "dulo de arquivo iniciado com sucesso",
                  -1);
}

void arquivo_atualizar() {}

void arquivo_finalizar() {
    ARQUIVO_logar("Finalizando m\xf3"
                  "dulo de arquivo",
                  -1);
}
