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

// Why the chain over arquivo did not open, aesAbriu telling whether the encrypted layer did.
// The first chunk starts with an xz block header that carries a CRC32: when it decrypts to one,
// the key is right, and a layer that refuses the archive found damage.
static ArquivoMotivo CADEIA_motivo(_arquivo* arquivo, const unsigned char* chave, bool aesAbriu) {
    if (arquivo->tamanho(arquivo) == 0) return ARQUIVO_VAZIO;
    unsigned char inicio[1024];
    uint32_t n = chave ? ARQUIVO_AES_decifrarInicio(arquivo, chave, inicio, sizeof inicio) : 0;
    if (!ARQUIVO_xz_comecaPedaco(inicio, n)) return ARQUIVO_CHAVE_OU_FORMATO;
    return aesAbriu ? ARQUIVO_DANIFICADO : ARQUIVO_TRUNCADO;
}

unsigned ARQUIVO_lerCadeia(_arquivo* arquivo, const unsigned char* chave, _arquivo** conteudo,
                           ArquivoMotivo* motivo) {
    ArquivoMotivo m = ARQUIVO_ABERTO;
    _arquivo* aes = arquivo_lerAES(arquivo, chave);
    _arquivo* xz = aes ? arquivo_lerXZ(aes) : nullptr;
    unsigned id = xz ? arquivo_lerArquivos(xz) : 0;
    if (!id) {
        m = arquivo ? CADEIA_motivo(arquivo, chave, aes != nullptr) : ARQUIVO_VAZIO;
        // Each layer that opened owns the ones below it.
        if (xz)
            xz->fechar(xz);
        else if (aes)
            aes->fechar(aes);
        else if (arquivo)
            arquivo->fechar(arquivo);
        xz = nullptr;
    }
    if (conteudo) *conteudo = xz;
    if (motivo) *motivo = m;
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
