#include "content/partida.h"

#include "arquivo/arquivo.h"
#include "arquivo/plataforma.h"
#include "audio/audio.h"
#include "content/conteudo.h"
#include "content/roteiro.h"
#include "core/dados.h"
#include "core/engine.h"
#include "core/entidades.h"
#include "core/tempo.h"
#include "input/entrada.h"
#include "physics/fisica.h"
#include "video/video.h"

static bool nivelIniciado = false;
static bool pausada = false;

char* partida_iniciar(char log, char telaCheia, char vsync, sf::RenderWindow* janela) {
    engine_iniciar(true);
    roteiro_iniciar(janela);
    tempo_iniciar(log, 1000);
    fisica_iniciar(log, 1000);
    video_iniciar(log, telaCheia, vsync, janela);
    audio_iniciar(log);
    dados_iniciar(log);
    entrada_iniciar(log, janela);
    arquivo_iniciar(log);
    if (char* erro = plataforma_iniciar(log)) return erro;
    if (char* erro = conteudo_conferirRecursos()) return erro;
    pausada = false;
    entidades_iniciar(log);
    nivelIniciado = true;
    video_criarJanela();
    return nullptr;
}

bool partida_quadro() {
    roteiro_antesDoQuadro();
    int d = tempo_aguardar();
    plataforma_atualizar();
    entrada_atualizar();
    if (d > 0) {
        dados_atualizar(d);
        fisica_atualizar(d);
        video_atualizar(d);
        audio_atualizar(d);
    } else {
        // Paused: the same moment drawn again, so the window keeps a picture through resizes.
        video_redesenhar();
    }
    return roteiro_depoisDoQuadro();
}

void partida_pausar(bool pausar) {
    pausada = pausar;
    tempo_pausar(pausar ? 'S' : 'N');
    audio_pausarTudo(pausar ? 'S' : 'N');
}

bool partida_pausada() {
    return pausada;
}

void partida_finalizar() {
    if (nivelIniciado) {
        roteiro_finalizar();
        entidades_finalizar();
        nivelIniciado = false;
    }
    arquivo_finalizar();
    dados_finalizar();
    audio_finalizar();
    video_finalizar();
    fisica_finalizar();
}
