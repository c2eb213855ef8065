// A folder of members the platform reads from in place of an archive, and the changes made to
// its files while a test runs.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "arquivo/arquivo_interno.h"
#include "arquivo/plataforma.h"

namespace teste {

class PastaDeMembros {
  public:
    PastaDeMembros() {
        char modelo[] = "/tmp/zembrasca-pasta-XXXXXX";
        EXPECT_NE(mkdtemp(modelo), nullptr);
        raiz = modelo;
        caminho = raiz + "/membros";
        std::filesystem::create_directory(caminho);
        // The environment would win over the folder the test asks for.
        if (const char* v = getenv("ZEMBRASCA_PASTA")) ambiente = v, tinhaAmbiente = true;
        unsetenv("ZEMBRASCA_PASTA");
    }
    ~PastaDeMembros() {
        plataforma_mudarPasta(nullptr);
        if (tinhaAmbiente) setenv("ZEMBRASCA_PASTA", ambiente.c_str(), 1);
        std::filesystem::remove_all(raiz);
    }
    PastaDeMembros(const PastaDeMembros&) = delete;
    PastaDeMembros& operator=(const PastaDeMembros&) = delete;

    // Writes member nome; each write gets a later time of change than the one before, so
    // that a change shows however coarse the file system's clock.
    void gravar(const std::string& nome, const std::string& bytes) {
        std::filesystem::path p = caminho + "/" + nome;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        timespec vezes[2] = {{0, UTIME_OMIT}, {1000000000 + ++escritas, 0}};
        EXPECT_EQ(utimensat(AT_FDCWD, p.c_str(), vezes, 0), 0);
    }

    // Starts the platform over the folder; null on success.
    char* iniciar(char log = 'N') {
        plataforma_mudarPasta(caminho.c_str());
        return plataforma_iniciar(log);
    }

    // Two looks at the files in use: a change is taken once it held still between two.
    static void olhar() {
        PLATAFORMA_olharPasta();
        PLATAFORMA_olharPasta();
    }

    std::string raiz;    // holds the folder and whatever a test puts beside it
    std::string caminho; // the members' folder

  private:
    std::string ambiente;
    bool tinhaAmbiente = false;
    long escritas = 0;
};

} // namespace teste
