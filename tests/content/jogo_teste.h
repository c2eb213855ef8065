// Runs the real game binary on a script, on a small virtual display of its own, and reads back
// the state lines it prints.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace jogo {

// One "estado" line: field name to value.
struct Estado {
    std::map<std::string, std::string> campos;
    std::string linha;

    long n(const std::string& campo) const {
        auto it = campos.find(campo);
        return it == campos.end() ? -999999 : std::stol(it->second);
    }
    std::string s(const std::string& campo) const {
        auto it = campos.find(campo);
        return it == campos.end() ? "?" : it->second;
    }
};

struct Partida {
    std::vector<Estado> estados;
    std::string saida, erro;
    int status = -1;

    // The state printed at game time t (the first line at or after it).
    const Estado& em(long t) const {
        for (const Estado& e : estados)
            if (e.n("t") >= t) return e;
        static Estado vazio;
        ADD_FAILURE() << "no state at or after t=" << t;
        return vazio;
    }
};

inline std::string pastaTemporaria() {
    char modelo[] = "/tmp/zembrasca-jogo-XXXXXX";
    return mkdtemp(modelo) ? modelo : "/tmp";
}

inline std::string lerArquivo(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs the game in the build folder (beside recursos.dad) with arguments, on a virtual display
// of the given size, capturing standard output and standard error.
inline Partida rodar(const std::string& argumentos, const std::string& tela = "640x360",
                     const std::string& ambiente = "") {
    std::string pasta = pastaTemporaria();
    std::string comando = std::string("cd ") + MOTOR_DIR_BUILD + " && " + ambiente +
                          " ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 " + tela + "x24' " +
                          MOTOR_BINARIO_JOGO + " " + argumentos + " >" + pasta + "/saida 2>" +
                          pasta + "/erro";
    int st = system(comando.c_str());
    Partida p;
    p.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    p.saida = lerArquivo(pasta + "/saida");
    p.erro = lerArquivo(pasta + "/erro");
    std::istringstream linhas(p.saida);
    std::string linha;
    while (std::getline(linhas, linha)) {
        if (linha.compare(0, 2, "t=") != 0) continue;
        Estado e;
        e.linha = linha;
        std::istringstream campos(linha);
        std::string campo;
        while (campos >> campo)
            if (size_t igual = campo.find('='); igual != std::string::npos)
                e.campos[campo.substr(0, igual)] = campo.substr(igual + 1);
        p.estados.push_back(e);
    }
    unlink((pasta + "/saida").c_str());
    unlink((pasta + "/erro").c_str());
    rmdir(pasta.c_str());
    return p;
}

// A script given as text.
inline Partida jogar(const std::string& roteiro, const std::string& tela = "640x360") {
    std::string pasta = pastaTemporaria();
    std::string caminho = pasta + "/roteiro.txt";
    std::ofstream(caminho) << roteiro;
    Partida p = rodar("-vsyncOff -roteiro " + caminho, tela);
    unlink(caminho.c_str());
    rmdir(pasta.c_str());
    return p;
}

// A script kept in tests/content/roteiros/.
inline Partida jogarArquivo(const std::string& nome, const std::string& tela = "640x360") {
    return rodar(std::string("-vsyncOff -roteiro ") + MOTOR_DIR_FONTES + "/tests/content/roteiros/" +
                     nome,
                 tela);
}

} // namespace jogo
