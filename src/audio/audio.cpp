#include "audio/audio.h"

static const char* AUDIO_FORMATO = "AUDIO - %s";

static struct {
    char log;
} audio;

static void AUDIO_logar(const char* mensagem, int valor) {
    engine_logar(audio.log, AUDIO_FORMATO, mensagem, valor);
}

char* audio_iniciar(char log) {
    audio.log = log;
    AUDIO_logar("Iniciando m\xf3" "dulo de audio", -1);
    if (char* erro = engine_registrarModulo(AUDIO_MODULO)) {
        AUDIO_logar("Falha ao iniciar m\xf3" "dulo de audio", -1);
        AUDIO_logar(erro, -1);
        return erro;
    }
    AUDIO_logar("M\xf3" "dulo de audio iniciado com sucesso", -1);
    return nullptr;
}

int audio_atualizar(int) { return 0; }

int audio_finalizar() {
    AUDIO_logar("Finalizando m\xf3" "dulo de audio", -1);
    return 0;
}
