// Running a game: the switches, every module started in order on the engine's window, the
// frame loop, and the stop in the reverse order. Scripts and recordings are roteiro.cpp's.
#include "core/jogo.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Err.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <memory>

#include "arquivo/arquivo.h"
#include "arquivo/plataforma.h"
#include "audio/audio.h"
#include "core/dados.h"
#include "core/entidades.h"
#include "core/roteiro_interno.h"
#include "core/tempo.h"
#include "input/entrada.h"
#include "physics/fisica.h"
#include "video/video.h"

static struct {
    const _jogo* jogo;
    std::unique_ptr<sf::RenderWindow> janela;
    bool iniciado, nivel, pausado, sair;
    std::chrono::steady_clock::time_point inicio;
    std::streambuf* erroMidia; // the media library's complaints, when they were not muted
    std::string erro;
} motorJogo;

static const char* JOGO_nome(const _jogo* jogo) {
    return jogo->nome ? jogo->nome : "jogo";
}

static const char* JOGO_titulo(const _jogo* jogo) {
    return jogo->titulo ? jogo->titulo : JOGO_nome(jogo);
}

static std::string JOGO_uso(const _jogo* jogo) {
    std::string nome = JOGO_nome(jogo);
    return "Uso: " + nome +
           " [-log] [-telacheia] [-vsyncOff | -semLimite] [-roteiro ARQUIVO | -gravar ARQUIVO]\n"
           "  -log              escreve o registro de cada modulo na saida de erro\n"
           "  -telacheia        comeca em tela cheia\n"
           "  -vsyncOff         desliga a sincronia vertical (quadros limitados ao ritmo da "
           "tela, 60/s)\n"
           "  -semLimite        sem sincronia vertical nem limite de quadros (testes e medidas)\n"
           "  -roteiro ARQUIVO  joga um roteiro, um passo fixo de 16 ms por quadro\n"
           "  -gravar ARQUIVO   grava o jogo num roteiro novo (nunca sobrescreve um arquivo)\n"
           "  -h, --help        mostra este texto\n" +
           (jogo->uso ? jogo->uso : "") +
           "Roteiro: uma acao por linha, 'TEMPO aperta|solta TECLA', 'TEMPO aperta|solta "
           "J0:BOTAO',\n"
           "  'TEMPO eixo J0:EIXO VALOR', 'TEMPO foto ARQUIVO.png', 'TEMPO estado', 'TEMPO "
           "fim'.\n";
}

// A bad command line or script: the message, and exit status 2 before anything starts.
static int JOGO_recusar(const _jogo* jogo, const char* mensagem) {
    fprintf(stderr, "%s: %s\n", JOGO_nome(jogo), engine_utf8(mensagem).c_str());
    return 2;
}

int jogo_lerOpcoes(const _jogo* jogo, int argc, char** argv, _jogo_opcoes* opcoes) {
    *opcoes = {};
    opcoes->log = opcoes->telaCheia = opcoes->passoFixo = opcoes->semJanela = 'N';
    opcoes->vsync = opcoes->limitar = 'S';
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-log") == 0) opcoes->log = 'S';
        else if (strcmp(argv[i], "-telacheia") == 0) opcoes->telaCheia = 'S';
        else if (strcmp(argv[i], "-vsyncOff") == 0) opcoes->vsync = 'N';
        else if (strcmp(argv[i], "-semLimite") == 0) opcoes->vsync = opcoes->limitar = 'N';
        else if (strcmp(argv[i], "-roteiro") == 0 || strcmp(argv[i], "-gravar") == 0) {
            if (i + 1 == argc) return JOGO_recusar(jogo, "-roteiro e -gravar pedem um arquivo");
            (argv[i][1] == 'r' ? opcoes->roteiro : opcoes->gravacao) = argv[i + 1];
            i++;
        } else if (strcmp(argv[i], "-h") == 0 || strcmp(argv[i], "--help") == 0) {
            fputs(JOGO_uso(jogo).c_str(), stdout);
            return 0;
        } else {
            fprintf(stderr, "%s: opcao desconhecida: %s\n%s", JOGO_nome(jogo), argv[i],
                    JOGO_uso(jogo).c_str());
            return 2;
        }
    }
    if (opcoes->roteiro && opcoes->gravacao)
        return JOGO_recusar(jogo, "use -roteiro ou -gravar, nao os dois");
    // Without a desktop the window library would abort the process; before a recording's file
    // is made, too.
    if (const char* erro = video_verificarTela()) {
        fprintf(stderr, "%s\n", engine_utf8(erro).c_str());
        return 1;
    }
    ROTEIRO_mudarNome(JOGO_nome(jogo), JOGO_titulo(jogo));
    if (const char* erro = opcoes->roteiro    ? ROTEIRO_carregar(opcoes->roteiro)
                           : opcoes->gravacao ? ROTEIRO_gravar(opcoes->gravacao)
                                              : nullptr)
        return JOGO_recusar(jogo, erro);
    return -1;
}

static char* JOGO_falhar(const char* erro) {
    motorJogo.erro = erro;
    return &motorJogo.erro[0];
}

char* jogo_iniciar(const _jogo* jogo, const _jogo_opcoes* opcoes) {
    // The media library would abort the process with no desktop, window or not: its pictures
    // and fonts live in a context of the display.
    if (const char* erro = video_verificarTela()) return JOGO_falhar(erro);
    ROTEIRO_mudarNome(JOGO_nome(jogo), JOGO_titulo(jogo));
    if (!ROTEIRO_ativo()) {
        if (const char* erro = opcoes->roteiro    ? ROTEIRO_carregar(opcoes->roteiro)
                               : opcoes->gravacao ? ROTEIRO_gravar(opcoes->gravacao)
                                                  : nullptr)
            return JOGO_falhar(erro);
    }
    motorJogo.jogo = jogo;
    motorJogo.iniciado = true;
    motorJogo.pausado = motorJogo.sair = false;
    // Pictures come and go as the view moves: their memory goes back to the system when they
    // are freed, instead of staying in the allocator (which by default keeps blocks the size
    // of the last one it returned).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // The media library's complaints (a picture that does not decode, vertical sync that cannot
    // be set) are for the log: the game names what matters to the player in its own lines.
    motorJogo.erroMidia = sf::err().rdbuf();
    if (opcoes->log != 'S') sf::err().rdbuf(nullptr);
    // Particles and the data module draw from rand(): a run on the fixed step always draws the
    // same numbers, so it repeats.
    bool fixo = ROTEIRO_ativo() || opcoes->passoFixo == 'S';
    srand(fixo ? 1u : (unsigned)time(nullptr));
    rand();

    plataforma_mudarRecursos(jogo->recursos, jogo->pastaDados ? jogo->pastaDados : JOGO_nome(jogo));
    entidades_mudarRegistro(jogo->registrar);
    if (opcoes->semJanela != 'S') motorJogo.janela = std::make_unique<sf::RenderWindow>();
    sf::RenderWindow* janela = motorJogo.janela.get();
    char log = opcoes->log;

    engine_iniciar(true);
    ROTEIRO_iniciar(janela, opcoes->passoFixo == 'S', jogo->estado);
    tempo_iniciar(log, 1000);
    fisica_iniciar(log, 1000);
    video_iniciar(log, opcoes->telaCheia, opcoes->vsync, janela);
    audio_iniciar(log);
    dados_iniciar(log);
    entrada_iniciar(log, janela);
    arquivo_iniciar(log);
    if (char* erro = plataforma_iniciar(log)) return erro;
    if (jogo->iniciar)
        if (char* erro = jogo->iniciar()) return erro;
    entidades_iniciar(log);
    motorJogo.nivel = true;
    video_mudarTitulo(JOGO_titulo(jogo));
    if (jogo->icone) video_mudarIcone(jogo->icone);
    video_criarJanela();
    // A recording paces itself to real time, a frame per fixed step: a cap below that rate
    // would make it slower than the player's hands.
    video_mudarLimite(opcoes->gravacao ? 'N' : opcoes->limitar);
    motorJogo.inicio = std::chrono::steady_clock::now();
    return nullptr;
}

bool jogo_quadro() {
    ROTEIRO_antesDoQuadro();
    int d = (int)tempo_aguardar();
    plataforma_atualizar();
    entrada_atualizar();
    if (d > 0) {
        dados_atualizar(d);
        fisica_atualizar(d);
        video_atualizar(d);
        audio_atualizar(d);
    } else {
        // Paused: the same moment drawn again, so the window keeps a picture through resizes.
        video_redesenhar();
    }
    if (motorJogo.jogo->quadro) motorJogo.jogo->quadro(d);
    // A quit in a script still takes the state lines and pictures due in its frame.
    bool seguir = ROTEIRO_depoisDoQuadro() && !motorJogo.sair;
    return seguir && (!motorJogo.janela || motorJogo.janela->isOpen());
}

void jogo_finalizar() {
    ROTEIRO_finalizar(motorJogo.nivel);
    if (!motorJogo.iniciado) return;
    if (motorJogo.nivel) {
        if (motorJogo.jogo->finalizar) motorJogo.jogo->finalizar();
        entidades_finalizar();
        motorJogo.nivel = false;
    }
    arquivo_finalizar();
    dados_finalizar();
    audio_finalizar();
    video_finalizar();
    fisica_finalizar();
    motorJogo.janela.reset();
    sf::err().rdbuf(motorJogo.erroMidia);
    motorJogo.pausado = false;
    motorJogo.iniciado = false;
}

int jogo_rodar(const _jogo* jogo, int argc, char** argv) {
    _jogo_opcoes opcoes;
    int status = jogo_lerOpcoes(jogo, argc, argv, &opcoes);
    if (status >= 0) return status;
    if (jogo->preparar) jogo->preparar(&opcoes);
    // A failed start (a missing or unreadable archive) is exit status 1, not 0.
    if (char* erro = jogo_iniciar(jogo, &opcoes)) {
        fprintf(stderr, "%s\n", engine_utf8(erro).c_str());
        status = 1;
    } else {
        while (jogo_quadro()) {
        }
    }
    jogo_finalizar();
    return status > 0 ? status : jogo_status();
}

void jogo_pausar(bool pausar) {
    motorJogo.pausado = pausar;
    tempo_pausar(pausar ? 'S' : 'N');
    audio_pausarTudo(pausar ? 'S' : 'N');
}

bool jogo_pausado() {
    return motorJogo.pausado;
}

void jogo_sair() {
    motorJogo.sair = true;
}

unsigned long jogo_tempo() {
    if (ROTEIRO_passoFixo()) return ROTEIRO_tempo();
    using namespace std::chrono;
    return (unsigned long)duration_cast<milliseconds>(steady_clock::now() - motorJogo.inicio)
        .count();
}

bool jogo_roteirizado() {
    return ROTEIRO_ativo();
}

void jogo_pausaSemTecla() {
    ROTEIRO_pausaSemTecla();
}

sf::RenderWindow* jogo_janela() {
    return motorJogo.janela.get();
}

int jogo_status() {
    return ROTEIRO_status();
}
