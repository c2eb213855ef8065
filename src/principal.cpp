// Zembrasca: starts the engine and its modules, runs the frame loop, stops in order.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <malloc.h>

#include <SFML/Graphics.hpp>

#include "content/conteudo.h"
#include "content/partida.h"
#include "content/roteiro.h"
#include "core/entidades.h"
#include "video/video.h"

static const char USO[] =
    "Uso: zembrasca [-log] [-telacheia] [-vsyncOff | -semLimite] [-roteiro ARQUIVO | -gravar "
    "ARQUIVO]\n"
    "  -log              escreve o registro de cada modulo na saida de erro\n"
    "  -telacheia        comeca em tela cheia\n"
    "  -vsyncOff         desliga a sincronia vertical (quadros limitados ao ritmo da tela, 60/s)\n"
    "  -semLimite        sem sincronia vertical nem limite de quadros (testes e medidas)\n"
    "  -roteiro ARQUIVO  joga um roteiro, um passo fixo de 16 ms por quadro\n"
    "  -gravar ARQUIVO   grava o jogo num roteiro novo (nunca sobrescreve um arquivo)\n"
    "  -h, --help        mostra este texto\n"
    "Teclas: Esquerda/Direita ou A/D andam, Espaco pula, Cima/Baixo ou W/S puxam alavancas,\n"
    "  R recomeca, Esc abre o menu, F11 ou Alt+Enter alterna tela cheia.\n"
    "Controle: direcional ou alavanca esquerda andam (e puxam alavancas), botao 0 pula,\n"
    "  Start (botao 7) abre o menu.\n"
    "Roteiro: uma acao por linha, 'TEMPO aperta|solta TECLA', 'TEMPO aperta|solta J0:BOTAO',\n"
    "  'TEMPO eixo J0:EIXO VALOR', 'TEMPO foto ARQUIVO.png', 'TEMPO estado', 'TEMPO fim'.\n";

// A bad command line or script: the message, and exit status 2 before anything starts.
static int recusar(const char* mensagem) {
    fprintf(stderr, "zembrasca: %s\n", engine_utf8(mensagem).c_str());
    return 2;
}

int main(int argc, char** argv) {
    char log = 'N', telaCheia = 'N', vsync = 'S', limitar = 'S';
    const char* roteiro = nullptr;
    const char* gravacao = nullptr;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-log") == 0) log = 'S';
        else if (strcmp(argv[i], "-telacheia") == 0) telaCheia = 'S';
        else if (strcmp(argv[i], "-vsyncOff") == 0) vsync = 'N';
        else if (strcmp(argv[i], "-semLimite") == 0) vsync = limitar = 'N';
        else if (strcmp(argv[i], "-roteiro") == 0 || strcmp(argv[i], "-gravar") == 0) {
            if (i + 1 == argc) return recusar("-roteiro e -gravar pedem um arquivo");
            (argv[i][1] == 'r' ? roteiro : gravacao) = argv[i + 1];
            i++;
        } else if (strcmp(argv[i], "-h") == 0 || strcmp(argv[i], "--help") == 0) {
            fputs(USO, stdout);
            return 0;
        } else {
            fprintf(stderr, "zembrasca: opcao desconhecida: %s\n%s", argv[i], USO);
            return 2;
        }
    }
    if (roteiro && gravacao) return recusar("use -roteiro ou -gravar, nao os dois");
    // Without a desktop the window library would abort the process; before a recording's file
    // is made, too.
    if (const char* erro = video_verificarTela()) {
        fprintf(stderr, "%s\n", engine_utf8(erro).c_str());
        return 1;
    }
    if (const char* erro = roteiro    ? roteiro_carregar(roteiro)
                           : gravacao ? roteiro_gravar(gravacao)
                                      : nullptr)
        return recusar(erro);
    // Pictures come and go as the view moves: their memory goes back to the system when they
    // are freed, instead of staying in the allocator (which by default keeps blocks the size
    // of the last one it returned).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // The media library's complaints (a picture that does not decode, vertical sync that cannot
    // be set) are for the log: the game names what matters to the player in its own lines.
    if (log != 'S') sf::err().rdbuf(nullptr);
    sf::RenderWindow janela;
    entidades_mudarRegistro(conteudo_registrar_entidades);

    // Only a player's own run keeps settings: a script or a recording plays the same anywhere.
    if (!roteiro && !gravacao) partida_lembrarAjustes();

    srand((unsigned)time(nullptr));
    rand();

    // A missing or unreadable archive is a failed start: exit status 1, not 0.
    int status = 0;
    if (char* erro = partida_iniciar(log, telaCheia, vsync, &janela)) {
        fprintf(stderr, "%s\n", engine_utf8(erro).c_str());
        status = 1;
    } else {
        // A recording paces itself to real time, a frame per fixed step: a cap below that rate
        // would make it slower than the player's hands.
        video_mudarLimite(gravacao ? 'N' : limitar);
        while (janela.isOpen() && partida_quadro()) {
        }
    }
    partida_finalizar();
    // A script whose picture, or a recording whose file, could not be written failed.
    return status ? status : roteiro_status();
}
