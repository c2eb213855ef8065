/*
 * Builds test sounds and serves them to the audio module from memory, in place of the archive.
 * rampa and tom produce interleaved 16-bit samples, codificar turns them into the bytes of a real
 * sound file, and guardar stores those bytes under a name in a map guarded by a mutex. carregar
 * copies the stored bytes into a new Memoria stream. Each Memoria counts itself while alive, so
 * tests can check that lists free the streams they were given.
 */
#include "audio/sons.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <unistd.h>

#include <SFML/Audio/OutputSoundFile.hpp>

#include "leitor_memoria.h"

namespace sons {

namespace {

// Function-local, so that a helper process run before main may use them.
std::map<std::string, std::vector<char>>& arquivos() {
    static std::map<std::string, std::vector<char>> a;
    return a;
}
std::mutex& travaArquivos() {
    static std::mutex m;
    return m;
}
// contaAbertos grows with each stream carregar returns, and contaVivos rises in each Memoria
// constructor and falls in its destructor, so vivos() back at 0 means each stream handed out was
// deleted.
std::atomic<int> contaAbertos{0}, contaVivos{0};

// Counted, so that the tests see lists release the streams they were handed.
class Memoria : public teste::LeitorMemoria {
  public:
    explicit Memoria(std::string dados) : LeitorMemoria(std::move(dados)) { contaVivos++; }
    ~Memoria() override { contaVivos--; }
};

} // namespace

Amostras rampa(unsigned quadros, unsigned canais, int base) {
    Amostras a;
    for (unsigned q = 0; q < quadros; q++) {
        // For example, rampa(3, 2, 5) gives 5, -5, 6, -6, 7, -7.
        int v = base + (int)q;
        for (unsigned c = 0; c < canais; c++) a.push_back((sf::Int16)(c == 0 ? v : -v));
    }
    return a;
}

Amostras tom(unsigned taxa, unsigned canais, double segundos, double hz,
             const std::vector<double>& degraus, double passo) {
    Amostras a;
    // Frame count is rounded; for example, 0.5 s at 1000 Hz gives 500 frames.
    unsigned quadros = (unsigned)std::lround(segundos * taxa);
    for (unsigned q = 0; q < quadros; q++) {
        double t = (double)q / taxa;
        // The step index is t / passo, capped at the last step; with passo 0.1 and t 0.25 it is 2,
        // and any time past the list keeps the last amplitude; expects at least one step.
        size_t d = std::min(degraus.size() - 1, (size_t)(t / passo));
        double v = degraus[d] * std::sin(2 * M_PI * hz * t);
        for (unsigned c = 0; c < canais; c++) a.push_back((sf::Int16)std::lround(v));
    }
    return a;
}

std::vector<char> codificar(const Amostras& amostras, unsigned taxa, unsigned canais,
                            const char* extensao) {
    std::string modelo = std::string("/tmp/motor-som-XXXXXX.") + extensao;
    std::vector<char> caminho(modelo.begin(), modelo.end());
    caminho.push_back('\0');
    // The suffix kept fixed is the dot plus the extension, so only XXXXXX is replaced, and the
    // file keeps the extension that SFML uses to pick the format; the descriptor is closed because
    // the writer opens the path itself.
    int fd = mkstemps(caminho.data(), (int)strlen(extensao) + 1);
    if (fd < 0) return {};
    close(fd);
    {
        sf::OutputSoundFile saida;
        if (!saida.openFromFile(caminho.data(), taxa, canais)) {
            unlink(caminho.data());
            return {};
        }
        saida.write(amostras.data(), amostras.size());
    }
    std::vector<char> bytes;
    if (FILE* f = fopen(caminho.data(), "rb")) {
        char buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
        fclose(f);
    }
    // The temporary file is removed whether or not reading back succeeded.
    unlink(caminho.data());
    return bytes;
}

void guardar(const std::string& nome, const std::vector<char>& bytes) {
    std::lock_guard<std::mutex> g(travaArquivos());
    arquivos()[nome] = bytes;
}

void esquecerTodos() {
    std::lock_guard<std::mutex> g(travaArquivos());
    arquivos().clear();
}

sf::InputStream* carregar(const char* nome) {
    std::string dados;
    {
        std::lock_guard<std::mutex> g(travaArquivos());
        // A null name is looked up as an empty string; an unknown name leaves dados empty, giving
        // a stream of size 0.
        auto it = arquivos().find(nome ? nome : "");
        if (it != arquivos().end()) dados.assign(it->second.begin(), it->second.end());
    }
    contaAbertos++;
    return new Memoria(std::move(dados));
}

int abertos() {
    return contaAbertos;
}
int vivos() {
    return contaVivos;
}

} // namespace sons
