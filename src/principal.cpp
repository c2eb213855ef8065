// Zembrasca: starts the engine and its modules, runs the frame loop, stops in order.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <malloc.h>

#include <SFML/Graphics.hpp>

#include "content/partida.h"
#include "content/roteiro.h"

// A bad command line or script: the message, and exit status 2 before anything starts.
static int recusar(const char* mensagem) {
    fprintf(stderr, "zembrasca: %s\n", mensagem);
    return 2;
}

int main(int argc, char** argv) {
    char log = 'N', telaCheia = 'N', vsync = 'S';
    const char* roteiro = nullptr;
    const char* gravacao = nullptr;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-log") == 0) log = 'S';
        else if (strcmp(argv[i], "-telacheia") == 0) telaCheia = 'S';
        else if (strcmp(argv[i], "-vsyncOff") == 0) vsync = 'N';
        else if (strcmp(argv[i], "-roteiro") == 0 || strcmp(argv[i], "-gravar") == 0) {
            if (i + 1 == argc) return recusar("-roteiro e -gravar pedem um arquivo");
            (argv[i][1] == 'r' ? roteiro : gravacao) = argv[i + 1];
            i++;
        }
    }
    if (roteiro && gravacao) return recusar("use -roteiro ou -gravar, nao os dois");
    if (const char* erro = roteiro    ? roteiro_carregar(roteiro)
                           : gravacao ? roteiro_gravar(gravacao)
                                      : nullptr)
        return recusar(erro);
    // Pictures come and go as the view moves: their memory goes back to the system when they
    // are freed, instead of staying in the allocator (which by default keeps blocks the size
    // of the last one it returned).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    sf::RenderWindow janela;

    srand((unsigned)time(nullptr));
    rand();

    // A missing or unreadable archive is a failed start: exit status 1, not 0.
    int status = 0;
    if (char* erro = partida_iniciar(log, telaCheia, vsync, &janela)) {
        fprintf(stderr, "%s\n", erro);
        status = 1;
    } else {
        while (janela.isOpen() && partida_quadro()) {
        }
    }
    partida_finalizar();
    return status;
}
