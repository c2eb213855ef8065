// The game's window as a player meets it, through the real binary on a virtual display of its
// own: how fast frames come, where the window opens and at what size, its icon, and the way
// back from full screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "arquivo/processo.h"

namespace {

// A script of that many ms of game time (16 ms a frame) and nothing else.
std::string roteiroDe(const teste::PastaTemporaria& pasta, const std::string& linhas) {
    std::string caminho = pasta / "roteiro.txt";
    std::ofstream(caminho) << linhas;
    return caminho;
}

// Frames drawn per wall-clock second, from the time each frame's log line arrives, past the
// first 60 frames (the start, and the stretch that tells whether vertical sync holds frames).
double quadrosPorSegundo(const std::string& chaves) {
    teste::PastaTemporaria pasta;
    std::string roteiro = roteiroDe(pasta, "4000 fim\n");
    std::string linha = std::string("cd ") + MOTOR_DIR_BUILD +
                        " && ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 640x360x24' timeout "
                        "-s KILL 120 " +
                        MOTOR_BINARIO_JOGO + " " + chaves + " -log -roteiro " + roteiro +
                        " 2>&1 >/dev/null";
    FILE* f = popen(linha.c_str(), "r");
    EXPECT_NE(f, nullptr);
    if (!f) return 0;
    std::vector<std::chrono::steady_clock::time_point> quadros;
    char texto[4096];
    while (fgets(texto, sizeof texto, f))
        if (std::string(texto).rfind("VIDEO - Iniciando impress", 0) == 0)
            quadros.push_back(std::chrono::steady_clock::now());
    EXPECT_EQ(pclose(f), 0) << chaves;
    // 4000 ms of script time at 16 ms a frame.
    EXPECT_EQ(quadros.size(), 250u) << chaves;
    if (quadros.size() < 100) return 0;
    std::chrono::duration<double> s = quadros.back() - quadros[60];
    return (double)(quadros.size() - 61) / s.count();
}

// A virtual display without a window manager runs frames as fast as they are drawn: vertical
// sync is asked for by default and does nothing there. The display's rate (60 a second here)
// caps them all the same, with the sync on or off; -semLimite leaves them free. Only a machine
// that draws well past the cap uncapped can show it (a sanitizer build on a loaded machine may
// not).
TEST(VideoJanela, QuadrosLimitadosAoRitmoDaTela) {
    double livre = quadrosPorSegundo("-semLimite");
    if (livre < 90) GTEST_SKIP() << "uncapped, this machine draws " << livre << " frames/s";
    for (const char* chaves : {"-vsyncOff", ""}) {
        double ritmo = quadrosPorSegundo(chaves);
        EXPECT_GT(ritmo, 0) << chaves;
        EXPECT_LT(ritmo, 75) << chaves;
    }
}

// Where a window shows on the virtual display: left, top, width, height.
struct Lugar {
    int x, y, largura, altura;
    bool operator==(const Lugar& o) const {
        return x == o.x && y == o.y && largura == o.largura && altura == o.altura;
    }
};
std::ostream& operator<<(std::ostream& s, const Lugar& l) {
    return s << l.largura << "x" << l.altura << "+" << l.x << "+" << l.y;
}

struct Observado {
    std::vector<Lugar> lugares; // each change seen while the game ran, in order
    std::string icone;          // the first line of its _NET_WM_ICON
    teste::Processo processo;
};

// Runs a script on a screen of its own (kept from resetting, so what is set on it stays),
// after areaDeTrabalho (if any) is set as a window manager would; once the window shows,
// antes runs with $w its id; then watches the window until the game ends.
Observado observar(const std::string& tela, const std::string& areaDeTrabalho,
                   const std::string& roteiro, const std::string& antes = "") {
    teste::PastaTemporaria pasta;
    std::ofstream(pasta / "roteiro.txt") << roteiro;
    std::ofstream(pasta / "olhar.sh")
        << (areaDeTrabalho.empty()
                ? ""
                : "xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA '" + areaDeTrabalho + "'\n")
        << "cd " << MOTOR_DIR_BUILD << "\n"
        << "timeout -s KILL 60 " << MOTOR_BINARIO_JOGO << " -vsyncOff -roteiro "
        << pasta / "roteiro.txt"
        << " >/dev/null &\n"
        << "p=$!\n"
        << "w=$(timeout 30 xdotool search --sync --name '^Zembrasca$' | head -n 1)\n"
        << "sleep 0.2\n"
        << antes << "\n"
        << "xprop -id \"$w\" _NET_WM_ICON | head -n 1 | cut -c 1-60 > " << pasta / "icone"
        << "\n"
        << "while kill -0 $p 2>/dev/null; do\n"
        << "  for j in $(xdotool search --name '^Zembrasca$' 2>/dev/null); do\n"
        << "    xwininfo -id $j 2>/dev/null | awk '/Absolute upper-left X/{x=$4}"
           " /Absolute upper-left Y/{y=$4} /Width:/{l=$2} /Height:/{a=$2}"
           " /IsViewable/{v=1} END{if (v) print x, y, l, a}'\n"
        << "  done\n"
        << "  sleep 0.05\n"
        << "done\n"
        << "wait $p\n";
    Observado o;
    o.processo =
        teste::rodarProcesso(pasta.caminho, "ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 " +
                                                tela + "x24 -noreset' sh olhar.sh");
    std::istringstream linhas(o.processo.saida);
    Lugar l;
    while (linhas >> l.x >> l.y >> l.largura >> l.altura)
        if (o.lugares.empty() || !(o.lugares.back() == l)) o.lugares.push_back(l);
    o.icone = teste::conteudo(pasta / "icone");
    return o;
}

// The window opens in the picture's shape, as large as the work area takes, centred in it: the
// whole screen without a window manager (it opened 420 px below the top of a 1920 x 1080 one),
// nine tenths of the work area one leaves (the rest for its frame). It shows the game's icon.
TEST(VideoJanela, AbreNaAreaDeTrabalhoCentradaComOIcone) {
    const struct {
        const char *tela, *area;
        Lugar esperado;
    } casos[] = {
        {"1920x1080", "", {0, 0, 1920, 1080}},
        {"1024x768", "", {0, 96, 1024, 576}},
        // A panel on top and one on the left: 1000 x 700 free from (100, 40).
        {"1600x900", "100, 40, 1000, 700", {150, 137, 900, 506}},
        // A work area that leaves the screen is not believed.
        {"1600x900", "0, 0, 3000, 900", {0, 0, 1600, 900}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tela) + " " + c.area);
        Observado o = observar(c.tela, c.area, "2500 fim\n");
        EXPECT_EQ(o.processo.status, 0) << o.processo.erro;
        ASSERT_FALSE(o.lugares.empty()) << o.processo.erro;
        EXPECT_EQ(o.lugares.back(), c.esperado);
        EXPECT_EQ(o.icone, "_NET_WM_ICON(CARDINAL) = \tIcon (64 x 64):\n");
    }
}

// F11 goes full screen and back to the size and place the player gave the window.
TEST(VideoJanela, VoltaDaTelaCheiaComOTamanhoEOLugar) {
    Observado o = observar("1600x900", "100, 40, 1000, 700",
                           "2500 aperta F11\n2600 solta F11\n4000 aperta F11\n4100 solta F11\n"
                           "5500 fim\n",
                           "xdotool windowsize \"$w\" 800 450 windowmove \"$w\" 123 77");
    EXPECT_EQ(o.processo.status, 0) << o.processo.erro;
    // In this order, and last; a window caught between being made and being placed may show
    // in between.
    std::vector<Lugar> esperados = {{123, 77, 800, 450}, {0, 0, 1600, 900}, {123, 77, 800, 450}};
    size_t achados = 0;
    for (const Lugar& l : o.lugares)
        if (achados < esperados.size() && l == esperados[achados]) achados++;
    EXPECT_EQ(achados, esperados.size()) << testing::PrintToString(o.lugares);
    ASSERT_FALSE(o.lugares.empty());
    EXPECT_EQ(o.lugares.back(), esperados.back());
}

} // namespace
