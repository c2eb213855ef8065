// The pause menu and the player's settings through the real binary: the menu by script lines
// (its pictures, Restart as R, a visit that changes nothing but time, Quit), the logo skipped
// by a key after its first second, and the settings file kept by a player's own runs only.
#include "content/jogo_teste.h"

#include <cmath>
#include <sys/stat.h>

#include "content/ajustes.h"

namespace {

using namespace jogo;

// A press and its release of each key, in order, at time t.
std::string teclas(long t, std::initializer_list<const char*> nomes) {
    std::string s;
    for (const char* nome : nomes)
        s += std::to_string(t) + " aperta " + nome + "\n" + std::to_string(t) + " solta " + nome +
             "\n";
    return s;
}

// Mean brightness of a rectangle of the picture (window pixels).
double brilho(const sf::Image& img, int x0, int y0, int x1, int y1) {
    double soma = 0;
    long n = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2, n++) {
            sf::Color c = pixel(img, x, y);
            soma += (c.r + c.g + c.b) / 3.0;
        }
    return n ? soma / n : 0;
}

// The chosen item's band is gold: red well over blue at its left diamond, drawn at half size
// in a 640 x 360 window (item i's middle at y = (255 + 62 i) / 2, the diamond at x = 192).
bool escolhido(const sf::Image& img, int item) {
    int y = (255 + 62 * item) / 2;
    double r = 0, b = 0;
    for (int dy = -2; dy <= 2; dy++)
        for (int dx = -2; dx <= 2; dx++) {
            sf::Color c = pixel(img, 192 + dx, y + dy);
            r += c.r, b += c.b;
        }
    return r > b + 25 * 40;
}

sf::Image abrir(const std::string& caminho) {
    sf::Image img;
    EXPECT_TRUE(img.loadFromFile(caminho)) << caminho;
    return img;
}

// Esc opens the menu over the dimmed game with Continue chosen; Down and Up move the choice
// (Up from the top wraps to Quit), Left and Right set a volume's bar, F11 switches the full
// screen label; Enter on Quit ends the run in that frame, its state line printed, nothing after.
TEST(Menu, DesenhadoNavegadoESairTerminaARodada) {
    PastaTemporaria pasta;
    std::string roteiro = "5400 foto " + (pasta / "jogo.png") + "\n" + teclas(5500, {"Escape"}) +
                          "5600 foto " + (pasta / "aberto.png") + "\n" +
                          teclas(5700, {"Down", "Down", "Down", "Left", "Left", "Left"}) +
                          "5800 foto " + (pasta / "musica.png") + "\n" +
                          teclas(5900, {"Right", "Up", "Up", "Up", "Up"}) + "6000 foto " +
                          (pasta / "sair.png") + "\n6000 estado\n" + teclas(6100, {"Enter"}) +
                          "6100 estado\n6200 estado\n9000 fim\n";
    Partida p = jogar(roteiro);
    ASSERT_EQ(p.status, 0) << p.erro;
    // Quit: the state of its frame, and nothing after.
    ASSERT_EQ(p.estados.size(), 2u) << p.saida;
    EXPECT_EQ(p.estados[1].n("t"), 6112);
    // The game under the menu stood still.
    EXPECT_EQ(semTempo(p.estados[0]), semTempo(p.estados[1]));

    sf::Image jogo = abrir(pasta / "jogo.png"), aberto = abrir(pasta / "aberto.png"),
              musica = abrir(pasta / "musica.png"), sair = abrir(pasta / "sair.png");
    // The panel's dark edge beside the items, over the game's brighter picture.
    EXPECT_LT(brilho(aberto, 168, 100, 182, 300), 30);
    EXPECT_GT(brilho(jogo, 168, 100, 182, 300), 40);
    EXPECT_TRUE(escolhido(aberto, 0));
    for (int item = 1; item < 6; item++) EXPECT_FALSE(escolhido(aberto, item)) << item;
    EXPECT_TRUE(escolhido(musica, 3));
    EXPECT_FALSE(escolhido(musica, 0));
    EXPECT_TRUE(escolhido(sair, 5));
    // The music bar at 7 of 10 (x 315..432 at half size): its eighth notch dark, its seventh
    // lit; the effects bar full.
    auto aceso = [](const sf::Image& img, int notch, int item) {
        sf::Color c = pixel(img, (620 + 10 + 24 * notch + 9) / 2, (255 + 62 * item + 10) / 2);
        return c.r > 150;
    };
    EXPECT_TRUE(aceso(musica, 6, 3));
    EXPECT_FALSE(aceso(musica, 7, 3));
    EXPECT_TRUE(aceso(musica, 9, 4));
    EXPECT_TRUE(aceso(sair, 7, 3));
    EXPECT_FALSE(aceso(sair, 8, 3));
}

// Restart chosen in the menu is R: opened, moved and chosen in one frame the game never
// pauses, and both runs print the same lines.
TEST(Menu, RecomecarEhOR) {
    std::string estados;
    for (int t = 5000; t <= 9000; t += 250) estados += std::to_string(t) + " estado\n";
    std::string andar = "5100 aperta Right\n6300 solta Right\n";
    Partida r = jogar(ordenado(andar + teclas(6500, {"R"}) + estados + "9000 fim\n"));
    Partida menu =
        jogar(ordenado(andar + teclas(6500, {"Escape", "Down", "Enter"}) + estados + "9000 fim\n"));
    ASSERT_EQ(r.status, 0) << r.erro;
    ASSERT_EQ(menu.status, 0) << menu.erro;
    EXPECT_EQ(menu.saida, r.saida);
    EXPECT_GT(r.em(6250).n("x"), r.em(5000).n("x") + 500);
    EXPECT_EQ(r.em(9000).n("x"), r.em(5000).n("x"));
}

// A visit to the menu changes nothing but time: the run ends in the state of the run without
// it, later by the visit, whatever is set meanwhile (volumes, full screen and back, a choice
// that moves), with the character in the air and a direction held through it. By keys, and by
// a pad (Start opens, the D-pad and stick move and set, button 1 goes back; the stick's push
// is one step however long it is held).
TEST(Menu, VisitaSoAtrasaOJogo) {
    const long VISITA = 1008, INICIO = 5808; // whole frames
    std::string acoes = "5100 aperta Right\n5600 aperta Space\n5700 solta Space\n"
                        "6300 solta Right\n6400 aperta Left\n7000 solta Left\n";
    std::string base;
    for (int t = 5000; t <= 8000; t += 250) base += std::to_string(t) + " estado\n";
    Partida sem = jogar(ordenado(acoes + base + "8000 fim\n"));
    ASSERT_EQ(sem.status, 0) << sem.erro;
    auto depois = [&](long t) { return t >= INICIO ? t + VISITA : t; };
    auto em = [&](long dt, const std::string& linhas) {
        std::string s;
        std::istringstream in(linhas);
        for (std::string l; std::getline(in, l);) s += std::to_string(INICIO + dt) + " " + l + "\n";
        return s;
    };
    const struct {
        const char* nome;
        std::string visita;
    } visitas[] = {
        {"teclado", teclas(INICIO, {"Escape"}) +
                        teclas(INICIO + 96, {"Down", "Down", "Down", "Left", "Down", "Left"}) +
                        teclas(INICIO + 400, {"Up", "Up", "Enter"}) +
                        teclas(INICIO + 600, {"Enter", "Up", "Up", "Down", "Up"}) +
                        teclas(INICIO + VISITA, {"Enter"})},
        {"controle", em(0, "aperta J0:7\nsolta J0:7") +
                         em(96, "eixo J0:PovY 100\neixo J0:PovY 0\neixo J0:Y 100\neixo J0:Y 60") +
                         em(160, "eixo J0:Y 95\neixo J0:Y 0\neixo J0:PovY 100\neixo J0:PovY 0") +
                         em(200, "eixo J0:X -100\neixo J0:X 0\neixo J0:PovX 100\neixo J0:PovX 0") +
                         em(400, "eixo J0:PovY -100\neixo J0:PovY 0\naperta J0:0\nsolta J0:0") +
                         em(600, "aperta J0:0\nsolta J0:0") +
                         em(VISITA, "aperta J0:1\nsolta J0:1")},
    };
    for (const auto& v : visitas) {
        std::string roteiro = v.visita;
        std::istringstream in(acoes + base);
        for (std::string l; std::getline(in, l);)
            roteiro += std::to_string(depois(std::stol(l))) + l.substr(l.find(' ')) + "\n";
        Partida com = jogar(ordenado(roteiro + std::to_string(depois(8000)) + " fim\n"));
        ASSERT_EQ(com.status, 0) << v.nome << ": " << com.erro;
        ASSERT_EQ(com.estados.size(), sem.estados.size()) << v.nome << ": " << com.saida;
        for (size_t i = 0; i < sem.estados.size(); i++)
            EXPECT_EQ(semTempo(com.estados[i]), semTempo(sem.estados[i]))
                << v.nome << " t=" << sem.estados[i].n("t");
    }
}

// The logo holds the controls for five seconds; after its first second any key or button but
// R lets go of it at once (a press in the first second does not), and the logo fades.
TEST(Menu, LogoPuladoDepoisDoPrimeiroSegundo) {
    const struct {
        const char* nome;
        std::string roteiro;
        bool pulado;
    } casos[] = {
        {"Space", teclas(1500, {"Space"}), true},
        {"botao 3 do controle", "1500 aperta J0:3\n1500 solta J0:3\n", true},
        {"Right segurado", "1500 aperta Right\n", true},
        {"no primeiro segundo", teclas(800, {"Space"}), false},
        {"R recomeca", teclas(1500, {"R"}), false},
        {"Esc abre o menu", teclas(1500, {"Escape", "Escape"}), false},
    };
    for (const auto& c : casos) {
        PastaTemporaria pasta;
        Partida p =
            jogar(ordenado(c.roteiro + "1400 foto " + (pasta / "antes.png") + "\n2200 foto " +
                           (pasta / "depois.png") + "\n2200 estado\n3000 estado\n3000 fim\n"));
        ASSERT_EQ(p.status, 0) << c.nome << ": " << p.erro;
        ASSERT_EQ(p.estados.size(), 2u) << c.nome;
        EXPECT_EQ(p.em(2200).s("parado"), c.pulado ? "N" : "S") << c.nome;
        sf::Image antes = abrir(pasta / "antes.png"), depois = abrir(pasta / "depois.png");
        // The title's gold in the middle of the logo, gone once skipped.
        double titulo = brilho(antes, 100, 100, 540, 170);
        double agora = brilho(depois, 100, 100, 540, 170);
        if (c.pulado) {
            EXPECT_GT(std::fabs(agora - titulo), 15) << c.nome;
        } else if (std::string(c.nome) != "R recomeca") {
            EXPECT_LT(std::fabs(agora - titulo), 3) << c.nome;
        }
    }
    // Skipped with Right held: the character walks at once.
    Partida p = jogar("1400 estado\n1500 aperta Right\n2500 estado\n2500 fim\n");
    ASSERT_EQ(p.status, 0) << p.erro;
    EXPECT_GT(p.em(2500).n("x"), p.em(1400).n("x") + 500);
}

// --- Settings ---

// A player's run of the game (no script) under a virtual display with its configuration folder
// in pasta; xdotool plays the keys once the window is there, after the command antes ($w is
// the window). The exit status, standard error, and the window's size as xdotool saw it
// before anything.
struct Sessao {
    int status = -1;
    std::string erro, geometria;
};

Sessao jogarComTeclas(const PastaTemporaria& pasta, const std::string& teclasXdotool,
                      const std::string& antes = "true") {
    std::string jogador =
        "'" + std::string(MOTOR_BINARIO_JOGO) + " -vsyncOff 2>" + (pasta / "erro") +
        // The window may be made again as the settings size it: the last one is the game's.
        " & pid=$!; xdotool search --sync --name Zembrasca >/dev/null; sleep 1.5; "
        "w=$(xdotool search --name Zembrasca | tail -1); xdotool windowfocus --sync $w; "
        "xdotool getwindowgeometry $w > " +
        (pasta / "geometria") + "; " + antes + "; for k in " + teclasXdotool +
        "; do xdotool key $k; sleep 0.3; done; wait $pid; echo $? > " + (pasta / "status") + "'";
    std::string comando = std::string("cd ") + MOTOR_DIR_BUILD +
                          " && XDG_CONFIG_HOME=" + (pasta / "config") +
                          " ALSOFT_DRIVERS=null timeout 120 xvfb-run -a -s '-screen 0 "
                          "1280x720x24' sh -c " +
                          jogador;
    EXPECT_EQ(system(comando.c_str()), 0);
    Sessao s;
    std::string status = teste::conteudo(pasta / "status");
    if (!status.empty()) s.status = std::stoi(status);
    s.erro = teste::conteudo(pasta / "erro");
    s.geometria = teste::conteudo(pasta / "geometria");
    return s;
}

void escreverAjustes(const PastaTemporaria& pasta, const std::string& texto) {
    mkdir((pasta / "config").c_str(), 0700);
    mkdir((pasta / "config/zembrasca").c_str(), 0700);
    std::ofstream(pasta / "config/zembrasca/ajustes.conf") << texto;
}

_ajustes lerAjustes(const PastaTemporaria& pasta) {
    _ajustes a{};
    std::string motivo;
    EXPECT_EQ(ajustes_ler(pasta / "config/zembrasca/ajustes.conf", &a, &motivo), AJUSTES_LIDOS)
        << motivo << ": " << teste::conteudo(pasta / "config/zembrasca/ajustes.conf");
    return a;
}

// The window opens at the size kept, the size the player gives it and a volume set in the menu
// are kept, and the menu's Quit ends the game (status 0) with the settings written.
TEST(Ajustes, JanelaEVolumeGuardadosEntreRodadas) {
    PastaTemporaria pasta;
    escreverAjustes(pasta, "tela_cheia=nao\nlargura=800\naltura=450\nmusica=30\nefeitos=100\n");
    Sessao s = jogarComTeclas(pasta, "Escape Down Down Down Down Left Escape Escape Up Return",
                              "xdotool windowsize --sync $w 720 405");
    EXPECT_EQ(s.status, 0) << s.erro;
    EXPECT_NE(s.geometria.find("800x450"), std::string::npos) << s.geometria;
    EXPECT_EQ(s.erro.find("ajustes"), std::string::npos) << s.erro;
    _ajustes a = lerAjustes(pasta);
    EXPECT_EQ(a.telaCheia, 'N');
    EXPECT_EQ(a.largura, 720);
    EXPECT_EQ(a.altura, 405);
    EXPECT_EQ(a.musica, 300);
    EXPECT_EQ(a.efeitos, 900);
}

// Full screen is kept, and the menu quits from it with no window manager at all.
TEST(Ajustes, SairDaTelaCheiaPeloMenu) {
    PastaTemporaria pasta;
    escreverAjustes(pasta, "tela_cheia=sim\nlargura=800\naltura=450\n");
    Sessao s = jogarComTeclas(pasta, "Escape Up Return");
    EXPECT_EQ(s.status, 0) << s.erro;
    EXPECT_NE(s.geometria.find("1280x720"), std::string::npos) << s.geometria;
    _ajustes a = lerAjustes(pasta);
    EXPECT_EQ(a.telaCheia, 'S');
    // The size the player had in a window stays for the next windowed run.
    EXPECT_EQ(a.largura, 800);
    EXPECT_EQ(a.altura, 450);
}

// A damaged file is named once on standard error, ignored, and written again whole.
TEST(Ajustes, ArquivoDanificadoAvisadoUmaVezERegravado) {
    PastaTemporaria pasta;
    escreverAjustes(pasta, "tela_cheia=sim\nmusica=muito\n");
    Sessao s = jogarComTeclas(pasta, "Escape Up Return");
    EXPECT_EQ(s.status, 0) << s.erro;
    std::string arquivo = pasta / "config/zembrasca/ajustes.conf";
    size_t aviso = s.erro.find(arquivo + ": ajustes ignorados");
    EXPECT_NE(aviso, std::string::npos) << s.erro;
    EXPECT_EQ(s.erro.find("ajustes", aviso + arquivo.size() + 12), std::string::npos) << s.erro;
    // Ignored whole: not full screen.
    EXPECT_EQ(lerAjustes(pasta).telaCheia, 'N');
}

// Scripts and recordings never read nor write the settings: a damaged file stays as it is,
// unnamed, and none is made where there was none.
TEST(Ajustes, RoteiroNaoLeNemEscreve) {
    PastaTemporaria pasta;
    const std::string danificado = "tela_cheia=talvez\n";
    escreverAjustes(pasta, danificado);
    std::string ambiente = "XDG_CONFIG_HOME=" + (pasta / "config");
    Partida p = jogar(teclas(1500, {"F11"}) + "1600 estado\n1600 fim\n", "640x360", ambiente);
    ASSERT_EQ(p.status, 0) << p.erro;
    EXPECT_EQ(p.erro.find("ajustes"), std::string::npos) << p.erro;
    EXPECT_EQ(teste::conteudo(pasta / "config/zembrasca/ajustes.conf"), danificado);

    PastaTemporaria vazia;
    p = jogar("500 estado\n500 fim\n", "640x360", "XDG_CONFIG_HOME=" + (vazia / "config"));
    ASSERT_EQ(p.status, 0) << p.erro;
    struct stat st;
    EXPECT_NE(stat((vazia / "config").c_str(), &st), 0);

    // A recording, ended by Ctrl+C.
    teste::Processo g = teste::rodarProcesso(
        vazia.caminho, "XDG_CONFIG_HOME=" + (vazia / "config") +
                           " ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 640x360x24' timeout "
                           "-s INT 3 " +
                           MOTOR_BINARIO_JOGO + " -vsyncOff -gravar gravado.txt");
    EXPECT_NE(teste::conteudo(vazia / "gravado.txt").find(" fim\n"), std::string::npos) << g.erro;
    EXPECT_NE(stat((vazia / "config").c_str(), &st), 0);
}

} // namespace
