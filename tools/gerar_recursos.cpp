// Writes the game's pictures and sounds into a folder.
//   gerar_recursos PASTA [NOME...]   every asset, or only those named
//   gerar_recursos --docs PASTA      the README's pictures: contact sheet, character, level
//   gerar_recursos --icones PASTA    the launcher icon, at each installed size
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "recursos.h"

int main(int argc, char** argv) {
    bool opcao = argc >= 2 && (strcmp(argv[1], "--docs") == 0 || strcmp(argv[1], "--icones") == 0);
    if (argc < 2 || (opcao && argc < 3)) {
        fprintf(stderr, "Uso: %s PASTA [NOME...] | --docs PASTA | --icones PASTA\n", argv[0]);
        return 2;
    }
    if (strcmp(argv[1], "--docs") == 0) return recursos_gerarDocs(argv[2]) ? 0 : 1;
    if (strcmp(argv[1], "--icones") == 0) return recursos_gerarIcones(argv[2]) ? 0 : 1;
    std::vector<std::string> nomes(argv + 2, argv + argc);
    return recursos_gerar(argv[1], nomes, true) == 0 ? 0 : 1;
}
