// Runs a command line as a child process and keeps what it printed, its exit status and the
// most memory it held at once; and a temporary folder to run it in.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace teste {

struct Processo {
    std::string saida, erro;
    int status = -1; // -1 when it did not exit by itself
    long picoKB = 0; // peak resident memory, its children included
};

// A folder of its own under /tmp, removed with everything in it.
struct PastaTemporaria {
    std::string caminho;
    PastaTemporaria() {
        char modelo[] = "/tmp/zembrasca-teste-XXXXXX";
        caminho = mkdtemp(modelo) ? modelo : "";
        EXPECT_FALSE(caminho.empty());
    }
    ~PastaTemporaria() {
        if (!caminho.empty()) std::filesystem::remove_all(caminho);
    }
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;
    std::string operator/(const std::string& nome) const { return caminho + "/" + nome; }
};

inline std::string conteudo(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs linha with sh in the folder pasta, with no standard input.
inline Processo rodarProcesso(const std::string& pasta, const std::string& linha) {
    char saida[] = "/tmp/zembrasca-saida-XXXXXX", erro[] = "/tmp/zembrasca-erro-XXXXXX";
    int fdSaida = mkstemp(saida), fdErro = mkstemp(erro);
    Processo p;
    pid_t pid = fdSaida >= 0 && fdErro >= 0 ? fork() : -1;
    if (pid == 0) {
        int nada = open("/dev/null", O_RDONLY);
        dup2(nada, STDIN_FILENO);
        dup2(fdSaida, STDOUT_FILENO);
        dup2(fdErro, STDERR_FILENO);
        if (chdir(pasta.c_str()) != 0) _exit(127);
        execl("/bin/sh", "sh", "-c", linha.c_str(), (char*)nullptr);
        _exit(127);
    }
    int estado = 0;
    rusage uso = {};
    if (pid > 0 && wait4(pid, &estado, 0, &uso) == pid) {
        p.status = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
        p.picoKB = uso.ru_maxrss;
    }
    for (int fd : {fdSaida, fdErro})
        if (fd >= 0) close(fd);
    p.saida = conteudo(saida);
    p.erro = conteudo(erro);
    unlink(saida);
    unlink(erro);
    return p;
}

} // namespace teste
