// Runs the real game binary on a script, on a small virtual display of its own, and reads back
// the state lines it prints.
#pragma once

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cctype>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "arquivo/processo.h"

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

using teste::PastaTemporaria;

// Runs the game in the build folder (beside recursos.dad) with arguments, on a virtual display
// of the given size, capturing standard output and standard error. Sound goes to the null
// device unless ambiente says otherwise about ALSOFT_DRIVERS. A game that hangs is killed after
// ten minutes, beyond the longest playthrough under a sanitizer.
inline Partida rodar(const std::string& argumentos, const std::string& tela = "640x360",
                     const std::string& ambiente = "") {
    std::string som =
        ambiente.find("ALSOFT_DRIVERS") == std::string::npos ? " ALSOFT_DRIVERS=null" : "";
    teste::Processo r = teste::rodarProcesso(
        MOTOR_DIR_BUILD, ambiente + som + " xvfb-run -a -s '-screen 0 " + tela +
                             "x24' timeout -s KILL 600 " + MOTOR_BINARIO_JOGO + " " + argumentos);
    Partida p;
    p.status = r.status;
    p.saida = r.saida;
    p.erro = r.erro;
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
    return p;
}

// A script given as text; chaves are more switches, before the script's.
inline Partida jogar(const std::string& roteiro, const std::string& tela = "640x360",
                     const std::string& ambiente = "", const std::string& chaves = "") {
    PastaTemporaria pasta;
    std::ofstream(pasta / "roteiro.txt") << roteiro;
    return rodar(chaves + "-semLimite -roteiro " + (pasta / "roteiro.txt"), tela, ambiente);
}

// A script's lines in time order (stable, so lines of the same time keep theirs).
inline std::string ordenado(const std::string& roteiro) {
    std::vector<std::pair<long, std::string>> linhas;
    std::istringstream in(roteiro);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) linhas.emplace_back(std::stol(l), l);
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    std::string s;
    for (auto& l : linhas) s += l.second + "\n";
    return s;
}

// Every field of a state line but the time.
inline std::string semTempo(const Estado& e) {
    return e.linha.substr(e.linha.find(' '));
}

inline std::string roteiroGuardado(const std::string& nome) {
    return std::string(MOTOR_DIR_FONTES) + "/tests/content/roteiros/" + nome;
}

// A script kept in tests/content/roteiros/.
inline Partida jogarArquivo(const std::string& nome, const std::string& tela = "640x360") {
    return rodar("-semLimite -roteiro " + roteiroGuardado(nome), tela);
}

// A kept script with a picture and a state line added at each of the given times (ascending);
// the pictures are saved in pasta as <time>.png.
inline Partida jogarComFotos(const std::string& nome, const std::vector<long>& tempos,
                             const PastaTemporaria& pasta) {
    std::istringstream entrada(teste::conteudo(roteiroGuardado(nome)));
    std::string roteiro, linha;
    size_t proxima = 0;
    while (std::getline(entrada, linha)) {
        bool temTempo = !linha.empty() && isdigit((unsigned char)linha[0]);
        // Before the first later action, so a key at the same time keeps its frame; all before
        // the end.
        bool fim = linha.find(" fim") != std::string::npos;
        for (; temTempo && proxima < tempos.size() && (tempos[proxima] < std::stol(linha) || fim);
             proxima++) {
            std::string t = std::to_string(tempos[proxima]);
            roteiro += t + " foto " + (pasta / (t + ".png")) + "\n" + t + " estado\n";
        }
        roteiro += linha + "\n";
    }
    return jogar(roteiro);
}

// The picture's pixel, or black outside it.
inline sf::Color pixel(const sf::Image& imagem, int x, int y) {
    sf::Vector2u t = imagem.getSize();
    if (x < 0 || y < 0 || (unsigned)x >= t.x || (unsigned)y >= t.y) return sf::Color::Black;
    return imagem.getPixel((unsigned)x, (unsigned)y);
}

} // namespace jogo
