// What a list really sounds like. Each scene plays in a helper process (this same binary, started
// again with MOTOR_OUVIR_CENA set) whose audio library writes what would be heard to a WAV file
// through OpenAL Soft's "wave" output: the output is chosen once per process, and the rest of
// the suite keeps the null one. The scene runs before main and leaves at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <SFML/System/Sleep.hpp>

#include "audio/Lista.h"
#include "audio/sons.h"

extern char** environ;

namespace {

const unsigned TAXA = 44100;
const double HZ = 1000; // whole periods in every length used below: repetitions join seamlessly

// --- Scenes (helper process) ---

enum { CENA_OK = 0, CENA_SEM_SOM = 2, CENA_DEMOROU = 3 };

void guardarTom(const char* nome, double segundos, const std::vector<double>& degraus, double passo,
                const char* extensao = "wav", unsigned taxa = TAXA, unsigned canais = 2) {
    sons::guardar(nome, sons::codificar(sons::tom(taxa, canais, segundos, HZ, degraus, passo), taxa,
                                        canais, extensao));
}

// Waits for the list to stop by itself (bounded), then lets some silence be heard.
bool esperarFim(Lista& lista, int silencioMs) {
    for (int i = 0; lista.getStatus() != sf::SoundSource::Stopped; i++) {
        if (i > 2000) return false;
        sf::sleep(sf::milliseconds(5));
    }
    sf::sleep(sf::milliseconds(silencioMs));
    return true;
}

int cenaJanela() {
    // 16 steps of 250 ms, each louder than the one before: the level tells the time in the file.
    std::vector<double> degraus;
    for (int k = 0; k < 16; k++) degraus.push_back(1500 + 1000 * k);
    guardarTom("degraus", 4.0, degraus, 0.25);
    Lista lista(sons::carregar);
    if (lista.adicionarItem("degraus", 2000, 1500) < 0) return CENA_SEM_SOM;
    lista.play();
    return esperarFim(lista, 200) ? CENA_OK : CENA_DEMOROU;
}

int cenaSequencia() {
    guardarTom("A", 0.6, {8000}, 1, "ogg");
    guardarTom("B", 0.4, {3000}, 1, "ogg");
    Lista lista(sons::carregar);
    if (lista.adicionarItem("A", 0, 0) < 0 || lista.adicionarItem("B", 0, 0) < 0)
        return CENA_SEM_SOM;
    lista.play();
    if (!esperarFim(lista, 300)) return CENA_DEMOROU;
    lista.play(); // stopped and ready: from A again
    return esperarFim(lista, 200) ? CENA_OK : CENA_DEMOROU;
}

int cenaLaco() {
    guardarTom("A", 0.25, {6000}, 1);
    Lista lista(sons::carregar);
    if (lista.adicionarItem("A", 0, 0) < 0) return CENA_SEM_SOM;
    lista.mudarRegra(0, -1);
    lista.play();
    sf::sleep(sf::milliseconds(1300));
    lista.stop();
    sf::sleep(sf::milliseconds(100));
    return CENA_OK;
}

int cenaRepeticao() {
    guardarTom("A", 0.3, {8000}, 1);
    guardarTom("B", 0.3, {3000}, 1);
    Lista lista(sons::carregar);
    if (lista.adicionarItem("A", 0, 0) < 0) return CENA_SEM_SOM;
    lista.mudarRegra(0, 2);
    if (lista.adicionarItem("B", 0, 0) < 0) return CENA_SEM_SOM;
    lista.play();
    if (!esperarFim(lista, 300)) return CENA_DEMOROU;
    lista.play();
    return esperarFim(lista, 200) ? CENA_OK : CENA_DEMOROU;
}

int cenaVolume() {
    guardarTom("A", 0.4, {8000}, 1);
    Lista lista(sons::carregar);
    if (lista.adicionarItem("A", 0, 0) < 0) return CENA_SEM_SOM;
    lista.play();
    if (!esperarFim(lista, 300)) return CENA_DEMOROU;
    // What the audio module sets for volume 500 and a loudness of 1000: 1000 * 500 * 0.0001.
    lista.setVolume(1000 * 500 * 0.0001f);
    lista.play();
    return esperarFim(lista, 200) ? CENA_OK : CENA_DEMOROU;
}

int cenaVazia() {
    Lista lista(sons::carregar);
    lista.play();
    sf::sleep(sf::milliseconds(300));
    return CENA_OK;
}

int cenaFormato() {
    guardarTom("A", 0.4, {12000}, 1, "wav", 22050, 1);
    guardarTom("B", 0.4, {3000}, 1);
    Lista lista(sons::carregar);
    if (lista.adicionarItem("A", 0, 0) < 0 || lista.adicionarItem("B", 0, 0) < 0)
        return CENA_SEM_SOM;
    lista.play();
    // The module's frame loop: retomar() once a frame, until the list has stayed stopped.
    for (int parado = 0, i = 0; parado < 30; i++) {
        if (i > 1000) return CENA_DEMOROU;
        sf::sleep(sf::milliseconds(5));
        lista.retomar();
        parado = lista.getStatus() == sf::SoundSource::Stopped ? parado + 1 : 0;
    }
    return CENA_OK;
}

const struct {
    const char* nome;
    int (*tocar)();
} CENAS[] = {
    {"janela", cenaJanela},       {"sequencia", cenaSequencia}, {"laco", cenaLaco},
    {"repeticao", cenaRepeticao}, {"volume", cenaVolume},       {"vazia", cenaVazia},
    {"formato", cenaFormato},
};

int tocarCenaPedida() {
    const char* pedida = getenv("MOTOR_OUVIR_CENA");
    if (!pedida) return 0;
    for (const auto& cena : CENAS)
        if (strcmp(cena.nome, pedida) == 0) {
            int resultado = cena.tocar();
            fflush(nullptr);
            _exit(resultado);
        }
    _exit(99);
}

[[maybe_unused]] const int CENA_TOCADA = tocarCenaPedida();

// --- Listening (test process) ---

struct Ouvido {
    int status = -1;
    std::vector<sf::Int16> esquerda, direita;
};

Ouvido ouvir(const char* cena) {
    Ouvido o;
    char pasta[] = "/tmp/motor-ouvido-XXXXXX";
    if (!mkdtemp(pasta)) return o;
    std::string conf = std::string(pasta) + "/alsoft.conf";
    std::string wav = std::string(pasta) + "/ouvido.wav";
    if (FILE* f = fopen(conf.c_str(), "w")) {
        fprintf(f,
                "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=%u\n"
                "hrtf=false\noutput-limiter=false\ndither=false\n[wave]\nfile=%s\n",
                TAXA, wav.c_str());
        fclose(f);
    }

    std::vector<std::string> ambiente;
    for (char** e = environ; *e; e++)
        if (strncmp(*e, "ALSOFT_", 7) != 0 && strncmp(*e, "MOTOR_OUVIR_", 12) != 0)
            ambiente.push_back(*e);
    ambiente.push_back("ALSOFT_DRIVERS=wave");
    ambiente.push_back("ALSOFT_CONF=" + conf);
    ambiente.push_back(std::string("MOTOR_OUVIR_CENA=") + cena);
    std::vector<char*> envp;
    for (std::string& s : ambiente) envp.push_back(&s[0]);
    envp.push_back(nullptr);
    char nome[] = "motor_testes";
    char* argv[] = {nome, nullptr};

    pid_t pid;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) == 0) {
        int st = 0;
        waitpid(pid, &st, 0);
        o.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }

    std::vector<char> bytes;
    if (FILE* f = fopen(wav.c_str(), "rb")) {
        char buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
        fclose(f);
    }
    unlink(wav.c_str());
    unlink(conf.c_str());
    rmdir(pasta);
    // Interleaved stereo 16-bit after the "data" tag, to the end of the file.
    for (size_t i = 12; i + 8 <= bytes.size(); i++)
        if (memcmp(&bytes[i], "data", 4) == 0) {
            for (size_t k = i + 8; k + 4 <= bytes.size(); k += 4) {
                sf::Int16 l, r;
                memcpy(&l, &bytes[k], 2);
                memcpy(&r, &bytes[k + 2], 2);
                o.esquerda.push_back(l);
                o.direita.push_back(r);
            }
            break;
        }
    return o;
}

const size_t JANELA = TAXA / 100; // 10 ms

// Peak of every 10 ms.
std::vector<int> picos(const std::vector<sf::Int16>& canal) {
    std::vector<int> p;
    for (size_t i = 0; i + JANELA <= canal.size(); i += JANELA) {
        int m = 0;
        for (size_t k = i; k < i + JANELA; k++) m = std::max(m, std::abs((int)canal[k]));
        p.push_back(m);
    }
    return p;
}

// Runs of 10 ms windows by level: 'S' silence, 'B' soft, 'A' loud.
struct Trecho {
    char nivel;
    int janelas;
};

std::vector<Trecho> trechos(const std::vector<sf::Int16>& canal, int limiarAlto) {
    std::vector<Trecho> t;
    for (int p : picos(canal)) {
        char nivel = p < 300 ? 'S' : p < limiarAlto ? 'B' : 'A';
        if (!t.empty() && t.back().nivel == nivel)
            t.back().janelas++;
        else
            t.push_back({nivel, 1});
    }
    // Windows that straddle a change of level are their own short runs: fold them in.
    std::vector<Trecho> limpo;
    for (const Trecho& x : t)
        if (x.janelas <= 1 && !limpo.empty())
            limpo.back().janelas += x.janelas;
        else if (!limpo.empty() && limpo.back().nivel == x.nivel)
            limpo.back().janelas += x.janelas;
        else
            limpo.push_back(x);
    return limpo;
}

std::string descrever(const std::vector<Trecho>& t) {
    std::string s;
    for (const Trecho& x : t) s += std::string(1, x.nivel) + std::to_string(x.janelas) + " ";
    return s;
}

// First and last frame louder than the silence threshold.
std::pair<size_t, size_t> extensao(const std::vector<sf::Int16>& canal) {
    size_t primeiro = canal.size(), ultimo = 0;
    for (size_t i = 0; i < canal.size(); i++)
        if (std::abs((int)canal[i]) > 300) {
            primeiro = std::min(primeiro, i);
            ultimo = i;
        }
    return {primeiro, ultimo};
}

// Expected runs: level and length in 10 ms windows; the silence at both ends is not counted.
void conferirTrechos(const std::vector<Trecho>& ouvidos, const std::vector<Trecho>& esperados,
                     int folga) {
    std::vector<Trecho> miolo = ouvidos;
    if (!miolo.empty() && miolo.front().nivel == 'S') miolo.erase(miolo.begin());
    if (!miolo.empty() && miolo.back().nivel == 'S') miolo.pop_back();
    ASSERT_EQ(miolo.size(), esperados.size()) << descrever(ouvidos);
    for (size_t i = 0; i < esperados.size(); i++) {
        EXPECT_EQ(miolo[i].nivel, esperados[i].nivel) << i << ": " << descrever(ouvidos);
        if (esperados[i].janelas > 0)
            EXPECT_NEAR(miolo[i].janelas, esperados[i].janelas, folga)
                << i << ": " << descrever(ouvidos);
        else
            EXPECT_GE(miolo[i].janelas, -esperados[i].janelas) << i << ": " << descrever(ouvidos);
    }
}

TEST(AudioOuvido, JanelaDe1500msA2sDoArquivo) {
    Ouvido o = ouvir("janela");
    ASSERT_EQ(o.status, CENA_OK);
    auto [primeiro, ultimo] = extensao(o.esquerda);
    ASSERT_LT(primeiro, ultimo);
    // The window is counted to the sample; the tolerance is the detection of the tone's first
    // and last loud sample, under one period (1 ms), not a stream buffer.
    EXPECT_NEAR((double)(ultimo - primeiro), 1.5 * TAXA, TAXA / 1000.0);
    // Six steps of 250 ms heard, from step 8 (2 s into the file) to step 13.
    for (int j = 0; j < 6; j++) {
        size_t de = primeiro + j * TAXA / 4 + JANELA, ate = primeiro + (j + 1) * TAXA / 4 - JANELA;
        int pico = 0;
        for (size_t k = de; k < ate; k++) pico = std::max(pico, std::abs((int)o.esquerda[k]));
        EXPECT_NEAR(pico, 1500 + 1000 * (8 + j), 0.02 * (1500 + 1000 * (8 + j))) << "degrau " << j;
    }
    EXPECT_EQ(extensao(o.direita).first, primeiro);
}

TEST(AudioOuvido, AEntaoBEntaoSilencioEProntaParaRecomecar) {
    Ouvido o = ouvir("sequencia");
    ASSERT_EQ(o.status, CENA_OK); // the list stopped by itself, both times
    // A 600 ms, B 400 ms, silence, and the same again from A.
    conferirTrechos(trechos(o.esquerda, 5500),
                    {{'A', 60}, {'B', 40}, {'S', -20}, {'A', 60}, {'B', 40}}, 2);
}

TEST(AudioOuvido, LacoDeUmItemSemIntervalo) {
    Ouvido o = ouvir("laco");
    ASSERT_EQ(o.status, CENA_OK);
    auto [primeiro, ultimo] = extensao(o.esquerda);
    ASSERT_LT(primeiro, ultimo);
    // At least four passes of 250 ms in one unbroken tone.
    EXPECT_GT(ultimo - primeiro, TAXA);
    std::vector<int> p = picos(std::vector<sf::Int16>(o.esquerda.begin() + primeiro + JANELA,
                                                      o.esquerda.begin() + ultimo - JANELA));
    for (size_t i = 0; i < p.size(); i++) ASSERT_NEAR(p[i], 6000, 180) << "janela " << i;
    // Not one sample lost or repeated at the joins: upward zero crossings stay a period apart.
    size_t anterior = 0;
    for (size_t i = primeiro + 1; i < ultimo; i++)
        if (o.esquerda[i - 1] < 0 && o.esquerda[i] >= 0) {
            if (anterior) {
                ASSERT_NEAR((double)(i - anterior), TAXA / HZ, 1.5) << "quadro " << i;
            }
            anterior = i;
        }
}

TEST(AudioOuvido, RepeticaoDuasVezesTocaOItemTresVezes) {
    Ouvido o = ouvir("repeticao");
    ASSERT_EQ(o.status, CENA_OK);
    // A three times without a break (900 ms), B, and again after a stop: the count starts over.
    conferirTrechos(trechos(o.esquerda, 5500),
                    {{'A', 90}, {'B', 30}, {'S', -20}, {'A', 90}, {'B', 30}}, 2);
}

TEST(AudioOuvido, Volume500ComAltura1000DaMetadeDaAmplitude) {
    Ouvido o = ouvir("volume");
    ASSERT_EQ(o.status, CENA_OK);
    std::vector<Trecho> t = trechos(o.esquerda, 5500);
    conferirTrechos(t, {{'A', 40}, {'S', -20}, {'B', 40}}, 2);
    std::vector<int> p = picos(o.esquerda);
    int cheio = 0, metade = 0;
    size_t i = 0;
    for (; i < p.size() && p[i] < 300; i++) {
    }
    for (; i < p.size() && p[i] >= 300; i++) cheio = std::max(cheio, p[i]);
    for (; i < p.size() && p[i] < 300; i++) {
    }
    for (; i < p.size() && p[i] >= 300; i++) metade = std::max(metade, p[i]);
    EXPECT_NEAR(cheio, 8000, 160);
    EXPECT_NEAR((double)metade / cheio, 0.5, 0.01);
}

TEST(AudioOuvido, ListaSemItensNaoTocaNada) {
    Ouvido o = ouvir("vazia");
    ASSERT_EQ(o.status, CENA_OK);
    ASSERT_GT(o.esquerda.size(), TAXA / 10); // the output ran
    for (size_t i = 0; i < o.esquerda.size(); i++) {
        ASSERT_EQ(o.esquerda[i], 0) << i;
        ASSERT_EQ(o.direita[i], 0) << i;
    }
}

TEST(AudioOuvido, TrocaDeFormatoTocaOsDoisItens) {
    Ouvido o = ouvir("formato");
    ASSERT_EQ(o.status, CENA_OK);
    // A (mono, 22050 Hz, centred, so a little softer than its 12000) then B (stereo, 3000); the
    // stream restarts in between, so a short silence may separate them.
    std::vector<Trecho> t = trechos(o.esquerda, 5000);
    std::vector<Trecho> som;
    for (const Trecho& x : t)
        if (x.nivel != 'S') som.push_back(x);
    ASSERT_EQ(som.size(), 2u) << descrever(t);
    EXPECT_EQ(som[0].nivel, 'A');
    EXPECT_NEAR(som[0].janelas, 40, 2);
    EXPECT_EQ(som[1].nivel, 'B');
    EXPECT_NEAR(som[1].janelas, 40, 2);
}

} // namespace
