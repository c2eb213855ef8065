// The game on a player's machine, through the real binary: no sound device, recordings that
// never destroy a file, a standing jump beside a rounded corner, the gamepad, the pause, the
// full-screen switch, the letterboxed picture and a failed one, a window losing the focus.
#include "content/jogo_teste.h"

#include <sys/stat.h>

#include <cstring>

namespace {

using namespace jogo;

// The level is built, with its sound lists, and the first states printed.
const char* INICIO = "500 estado\n1500 estado\n1500 fim\n";

// A device that cannot be opened used to be opened again by every new sound stream until the
// system's sound library crashed. The game plays on, silent, to the same states; the log says
// so once. Without -log the terminal gets that one line, not the sound libraries' complaints
// (ALSA's, OpenAL Soft's, the media library's), which stay for the log. The last case is the
// machine as it is: with or without a sound card it must end well, and quietly.
TEST(Jogador, SemDispositivoDeSomOJogoSegueCalado) {
    const std::string linha = "AUDIO - Nenhum dispositivo de som: o jogo segue em silêncio\n";
    const std::string aviso =
        "zembrasca: nenhum dispositivo de som: o jogo segue em sil\xc3\xaancio\n";
    const struct {
        const char *nome, *ambiente, *chaves;
    } casos[] = {{"um driver que nao existe", "ALSOFT_DRIVERS=nenhum", "-log "},
                 {"um driver que nao existe, sem -log", "ALSOFT_DRIVERS=nenhum", ""},
                 {"a maquina como ela e", "env -u ALSOFT_DRIVERS", ""}};
    std::string saida;
    for (const auto& c : casos) {
        Partida p = jogar(INICIO, "640x360", c.ambiente, c.chaves);
        EXPECT_EQ(p.status, 0) << c.nome << ": "
                               << p.erro.substr(p.erro.size() - std::min<size_t>(p.erro.size(), 300));
        ASSERT_EQ(p.estados.size(), 2u) << c.nome;
        EXPECT_EQ(p.estados[1].n("t"), 1504) << c.nome;
        // Sound or not, the same game.
        if (!saida.empty()) {
            EXPECT_EQ(p.saida, saida) << c.nome;
        }
        saida = p.saida;
        if (!*c.chaves) {
            if (strstr(c.ambiente, "nenhum")) {
                EXPECT_EQ(p.erro, aviso) << c.nome;
            } else {
                EXPECT_TRUE(p.erro.empty() || p.erro == aviso) << c.nome << ": " << p.erro;
            }
            continue;
        }
        size_t onde = p.erro.find(linha);
        EXPECT_NE(onde, std::string::npos) << c.nome;
        EXPECT_EQ(p.erro.find(linha, onde + 1), std::string::npos) << "said more than once";
        EXPECT_EQ(p.erro.find(aviso), std::string::npos) << c.nome;
    }
}

// -gravar never writes over a file (it may be the game's own archive): refused with status 2
// and the file left as it was. A recording that cannot be written says so and fails.
TEST(Jogador, GravarNuncaSobrescreveEFalhaAlto) {
    PastaTemporaria pasta;
    const std::string conteudo = "os bytes de alguem\n";
    std::ofstream(pasta / "existente.dad") << conteudo;
    ASSERT_EQ(symlink((pasta / "existente.dad").c_str(), (pasta / "ligacao").c_str()), 0);
    const struct {
        const char *nome, *alvo, *antes, *mensagem;
    } casos[] = {
        {"arquivo existente", "existente.dad", "", "o arquivo ja existe"},
        {"ligacao para um arquivo", "ligacao", "", "o arquivo ja existe"},
        {"dispositivo cheio", "/dev/full", "", "o arquivo ja existe"},
        {"pasta que nao existe", "nao/existe.txt", "", "nao foi possivel criar"},
        // The limit is the game's alone: its messages go through a pipe to the capture.
        {"limite de tamanho", "novo.txt", "ulimit -f 0; ", "nao foi possivel gravar"},
    };
    for (const auto& c : casos) {
        // Refused before any window opens: no display needed.
        teste::Processo p = teste::rodarProcesso(
            pasta.caminho, std::string("(") + c.antes + MOTOR_BINARIO_JOGO +
                               " -gravar " + c.alvo + " 2>&1; echo status=$? ) | cat >&2");
        EXPECT_NE(p.erro.find("status=2\n"), std::string::npos) << c.nome << ": " << p.erro;
        EXPECT_NE(p.erro.find(c.mensagem), std::string::npos) << c.nome << ": " << p.erro;
        EXPECT_NE(p.erro.find(c.alvo), std::string::npos) << c.nome << ": " << p.erro;
    }
    EXPECT_EQ(teste::conteudo(pasta / "existente.dad"), conteudo);
    // Nothing half-written is left behind.
    struct stat s;
    EXPECT_NE(stat((pasta / "novo.txt").c_str(), &s), 0);
}

// A standing jump beside room 1's button, whose top corners are rounded: straight up, a full
// jump, and down where it took off.
TEST(Jogador, PuloParadoAoLadoDeCantoRedondoSobeReto) {
    Partida p = jogarArquivo("pulo_parado.txt");
    ASSERT_EQ(p.status, 0) << p.erro;
    ASSERT_EQ(p.estados.size(), 4u);
    const Estado &parado = p.estados[0], &decolagem = p.estados[1], &pouso = p.estados[3];
    ASSERT_EQ(parado.n("vx"), 0);
    ASSERT_EQ(parado.n("vy"), 0);
    ASSERT_LT(decolagem.n("vy"), -850) << decolagem.linha;
    EXPECT_EQ(decolagem.n("vx"), 0) << decolagem.linha;
    EXPECT_EQ(p.estados[2].n("vx"), 0) << p.estados[2].linha;
    EXPECT_LE(std::abs(pouso.n("x") - parado.n("x")), 20) << pouso.linha;
    EXPECT_LE(std::abs(pouso.n("y") - parado.n("y")), 10) << pouso.linha;
}

// Every keyboard action has its gamepad twin, and a run played on the pad is the run played
// on the keys, state for state: the stick and the D-pad walk past their dead zone (a stick that
// trembles within a direction, or rests inside the dead zone, changes nothing; a second pad
// walks too), button 0 jumps, Start opens the menu as Esc does, where the D-pad moves down
// to Restart (one step however long it is held) and button 0 chooses it as Enter does.
TEST(Jogador, ControleJogaComoOTeclado) {
    std::string estados;
    for (int t = 5000; t <= 9400; t += 200) estados += std::to_string(t) + " estado\n";
    const char* teclado = "5100 aperta Right\n5600 aperta Space\n5700 solta Space\n"
                          "6300 solta Right\n6500 aperta Left\n7000 solta Left\n"
                          "7200 aperta Left\n7400 solta Left\n7500 aperta Escape\n"
                          "7504 solta Escape\n7550 aperta Down\n7554 solta Down\n"
                          "7600 aperta Enter\n7604 solta Enter\n";
    const char* controle = "5100 eixo J0:X 100\n5300 eixo J0:X 80\n5400 eixo J0:X 97\n"
                           "5600 aperta J0:0\n5700 solta J0:0\n6300 eixo J0:X 30\n"
                           "6500 eixo J0:PovX -100\n6700 eixo J0:Y -100\n6800 eixo J0:Y 0\n"
                           "7000 eixo J0:PovX 0\n7200 eixo J1:X -60\n7400 eixo J1:X -10\n"
                           "7500 aperta J0:7\n7504 solta J0:7\n7550 eixo J0:PovY 100\n"
                           "7560 eixo J0:PovY 90\n7580 eixo J0:PovY 0\n7600 aperta J0:0\n"
                           "7604 solta J0:0\n";
    Partida teclas = jogar(ordenado(teclado + estados + "9400 fim\n"));
    Partida pad = jogar(ordenado(controle + estados + "9400 fim\n"));
    ASSERT_EQ(teclas.status, 0) << teclas.erro;
    ASSERT_EQ(pad.status, 0) << pad.erro;
    EXPECT_EQ(pad.saida, teclas.saida);
    // It did play: walked, jumped, turned, and was put back at the start.
    EXPECT_GT(teclas.em(6000).n("x"), teclas.em(5000).n("x") + 500);
    EXPECT_LT(teclas.em(6000).n("vy"), 0);
    EXPECT_EQ(teclas.em(8000).n("direcao"), -1);
    EXPECT_EQ(teclas.em(9400).n("x"), teclas.em(5000).n("x"));
}

// Esc stops the game where it is, Esc again resumes: the run with pauses in the middle ends in
// the state of the run without them, shifted by the pauses, one in the frozen start (the
// logo's timed events) and one in the crouch before a jump (its take-off event pending);
// nothing moves while paused. F11 and Alt+Enter switch the window and back in the same run
// without changing anything.
TEST(Jogador, PausaETelaCheiaNaoMudamOJogo) {
    const long PAUSA = 1008; // whole frames
    const long INICIOS[] = {2000, 5808};
    std::string acoes = "5100 aperta Right\n5600 aperta Space\n5700 solta Space\n"
                        "6300 solta Right\n6400 aperta Left\n7000 solta Left\n";
    std::string base;
    for (int t = 1000; t <= 8000; t += 250) base += std::to_string(t) + " estado\n";
    Partida sem = jogar(ordenado(acoes + base + "8000 fim\n"));
    ASSERT_EQ(sem.status, 0) << sem.erro;

    // Later by the pauses begun before it.
    auto depois = [&](long t) {
        long r = t;
        for (long inicio : INICIOS) r += t >= inicio ? PAUSA : 0;
        return r;
    };
    // Escape first: a key due with a state line before it in the file waits a frame.
    std::string roteiro;
    for (long inicio : INICIOS) {
        long comeco = depois(inicio - 16) + 16, fim = comeco + PAUSA;
        roteiro += std::to_string(comeco) + " aperta Escape\n" + std::to_string(comeco) +
                   " solta Escape\n" + std::to_string(fim) + " aperta Escape\n" +
                   std::to_string(fim) + " solta Escape\n";
        // On whole frames, so none is still due when the resuming Escape is.
        for (long t = comeco + 96; t < fim; t += 288) roteiro += std::to_string(t) + " estado\n";
    }
    roteiro += "5408 aperta F11\n5408 solta F11\n6800 aperta LAlt\n6800 aperta Enter\n"
               "6800 solta Enter\n6850 solta LAlt\n7700 aperta F11\n7700 solta F11\n";
    std::istringstream in(acoes + base);
    for (std::string l; std::getline(in, l);)
        roteiro += std::to_string(depois(std::stol(l))) + l.substr(l.find(' ')) + "\n";
    Partida com = jogar(ordenado(roteiro + std::to_string(depois(8000)) + " fim\n"));
    ASSERT_EQ(com.status, 0) << com.erro;
    for (const Estado& e : sem.estados) {
        long t = e.n("t");
        EXPECT_EQ(semTempo(com.em(depois(t))), semTempo(e)) << "t=" << t;
    }
    for (long inicio : INICIOS) {
        long comeco = depois(inicio - 16) + 16;
        for (long t = comeco + 96; t < comeco + PAUSA; t += 288)
            EXPECT_EQ(semTempo(com.em(t)), semTempo(com.em(comeco + 96))) << "t=" << t;
    }
}

// Full screen on a desktop that is not 16:9 (a window opens in the picture's shape): the
// picture keeps its shape, with black bars above and below. And a script run is for
// automation: a picture that cannot be saved ends it with a failure (one run for both, since
// starting the game is what costs).
TEST(Jogador, ImagemNaoEsticaEFotoQueFalhaTerminaOJogo) {
    PastaTemporaria pasta;
    Partida p = jogar("600 foto " + (pasta / "q.png") +
                          "\n600 foto /nao/existe/quadro.png\n700 estado\n800 fim\n",
                      "640x512", "", "-telacheia ");
    EXPECT_EQ(p.status, 1);
    EXPECT_NE(p.erro.find("/nao/existe/quadro.png"), std::string::npos) << p.erro;
    EXPECT_TRUE(p.estados.empty()) << "the run went on past the failed picture";
    sf::Image q;
    ASSERT_TRUE(q.loadFromFile(pasta / "q.png"));
    ASSERT_EQ(q.getSize(), sf::Vector2u(640, 512));
    // 640 x 360 centred: rows 76 to 435.
    auto linhaPreta = [&](int y) {
        for (int x = 0; x < 640; x += 5)
            if (pixel(q, x, y) != sf::Color::Black) return false;
        return true;
    };
    for (int y : {0, 40, 75, 436, 480, 511}) EXPECT_TRUE(linhaPreta(y)) << "row " << y;
    for (int y : {80, 150, 256, 350, 430}) EXPECT_FALSE(linhaPreta(y)) << "row " << y;
}

// A key held when the window loses the focus is released as a real release would be: the
// character stops, the recording holds the release (and the pause the focus loss made), and
// closing the terminal (SIGHUP) ends the recording as Ctrl+C does, replayable.
TEST(Jogador, FocoPerdidoSoltaATeclaEAGravacaoFechaComSIGHUP) {
    PastaTemporaria pasta;
    std::string gravacao = pasta / "gravado.txt";
    std::string jogador =
        "'" + std::string(MOTOR_BINARIO_JOGO) + " -semLimite -gravar " + gravacao +
        " 2>/dev/null & pid=$!; w=$(xdotool search --sync --name Zembrasca | head -1); "
        "xdotool windowfocus --sync $w; sleep 5.6; xdotool keydown Right; sleep 0.6; "
        "xdotool windowunmap --sync $w; xdotool keyup Right; sleep 0.4; "
        "xdotool windowmap --sync $w; xdotool windowfocus --sync $w; sleep 0.3; "
        "xdotool key Escape; sleep 0.5; kill -HUP $pid; wait $pid'";
    std::string comando = std::string("cd ") + MOTOR_DIR_BUILD +
                          " && ALSOFT_DRIVERS=null timeout 120 xvfb-run -a -s '-screen 0 "
                          "640x360x24' sh -c " +
                          jogador + " >" + (pasta / "saida");
    int st = system(comando.c_str());
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    std::string gravado = teste::conteudo(gravacao);
    size_t aperta = gravado.find(" aperta Right\n"), solta = gravado.find(" solta Right\n");
    ASSERT_NE(aperta, std::string::npos) << gravado;
    ASSERT_NE(solta, std::string::npos) << gravado;
    // The release, then the pause, then the player's own Escape that resumes.
    size_t pausa = gravado.find(" aperta Escape\n", solta);
    ASSERT_NE(pausa, std::string::npos) << gravado;
    EXPECT_NE(gravado.find(" aperta Escape\n", pausa + 1), std::string::npos) << gravado;
    ASSERT_GE(gravado.size(), 4u);
    EXPECT_EQ(gravado.substr(gravado.size() - 4), "fim\n");

    std::string final = teste::conteudo(pasta / "saida");
    EXPECT_NE(final.find(" vx=0 "), std::string::npos) << final;
    Partida repetida = rodar("-semLimite -roteiro " + gravacao);
    ASSERT_EQ(repetida.status, 0) << repetida.erro;
    EXPECT_EQ(repetida.saida, final);
}

} // namespace
