// Zembrasca: the engine runs the game; the player's settings are read and kept around the run.
#include "content/ajustes.h"
#include "content/conteudo.h"
#include <cstdio>

#include "core/jogo.h"

static const char USO[] =
    "Teclas: Esquerda/Direita ou A/D andam, Espaco pula, Cima/Baixo ou W/S puxam alavancas,\n"
    "  R recomeca, Esc abre o menu, F11 ou Alt+Enter alterna tela cheia.\n"
    "Controle: direcional ou alavanca esquerda andam (e puxam alavancas), botao 0 pula,\n"
    "  Start (botao 7) abre o menu.\n";

// Every member the game cannot do without, then the player's window size and volumes.
static char* iniciar() {
    if (char* erro = conteudo_conferirRecursos()) return erro;
    ajustes_aplicar();
    return nullptr;
}

int main(int argc, char** argv) {
    _jogo jogo = {};
    jogo.nome = "zembrasca";
    jogo.titulo = "Zembrasca";
    jogo.recursos = "recursos.dad";
    jogo.icone = "icone.png";
    jogo.uso = USO;
    jogo.registrar = conteudo_registrar_entidades;
    jogo.iniciar = iniciar;
    jogo.quadro = [](int) { ajustes_acompanhar(); };
    jogo.estado = conteudo_escreverEstado;
    jogo.finalizar = ajustes_gravarDaPartida;

    _jogo_opcoes opcoes;
    int status = jogo_lerOpcoes(&jogo, argc, argv, &opcoes);
    if (status >= 0) return status;
    // Only a player's own run keeps settings: a script or a recording plays the same anywhere.
    if (!jogo_roteirizado()) ajustes_lerDaPartida(&opcoes.telaCheia);
    // A missing or unreadable archive is a failed start: exit status 1, not 0.
    if (char* erro = jogo_iniciar(&jogo, &opcoes)) {
        fprintf(stderr, "%s\n", engine_utf8(erro).c_str());
        status = 1;
    } else {
        while (jogo_quadro()) {
        }
    }
    jogo_finalizar();
    return status > 0 ? status : jogo_status();
}
