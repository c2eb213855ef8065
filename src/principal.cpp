// Zembrasca: the engine runs the game; the player's settings are read and kept around the run.
#include "content/ajustes.h"
#include "content/conteudo.h"
#include "core/jogo.h"

static const char USO[] =
    "Teclas: Esquerda/Direita ou A/D andam, Espaco pula, Cima/Baixo ou W/S puxam alavancas,\n"
    "  R recomeca, Esc abre o menu, F11 ou Alt+Enter alterna tela cheia.\n"
    "Controle: direcional ou alavanca esquerda andam (e puxam alavancas), botao 0 pula,\n"
    "  Start (botao 7) abre o menu.\n";

// Only a player's own run keeps settings: a script or a recording plays the same anywhere.
static void preparar(_jogo_opcoes* opcoes) {
    if (!jogo_roteirizado()) ajustes_lerDaPartida(&opcoes->telaCheia);
}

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
    jogo.preparar = preparar;
    jogo.iniciar = iniciar;
    jogo.quadro = [](int) { ajustes_acompanhar(); };
    jogo.estado = conteudo_escreverEstado;
    jogo.finalizar = ajustes_gravarDaPartida;
    return jogo_rodar(&jogo, argc, argv);
}
