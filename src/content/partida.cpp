/*
 * Runs one play session: partida_iniciar starts the engine modules in a fixed order,
 * partida_quadro advances one frame, partida_pausar freezes time and sound, and partida_finalizar
 * shuts everything down. One static record holds the shared state: whether the level is running,
 * paused or asked to quit, the window, and the settings. Settings are used only if
 * partida_lembrarAjustes was called before partida_iniciar. They are read before the video module
 * starts, so full screen can come from the file. They are applied after the entities start, and
 * written back at the end only if something changed or the file must be rewritten.
 */
#include "content/partida.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <cstdio>

#include "arquivo/arquivo.h"
#include "arquivo/plataforma.h"
#include "audio/audio.h"
#include "content/ajustes.h"
#include "content/conteudo.h"
#include "content/conteudo_interno.h"
#include "content/roteiro.h"
#include "core/dados.h"
#include "core/engine.h"
#include "core/entidades.h"
#include "core/tempo.h"
#include "input/entrada.h"
#include "physics/fisica.h"
#include "video/video.h"

static struct {
    bool nivelIniciado, pausada, sair;
    sf::RenderWindow* janela;
    // The settings: whether this run uses them, what was read, whether the file must be written
    // whatever changes (missing or damaged), and the window's last size out of full screen.
    bool comAjustes, regravar;
    std::string caminho;
    _ajustes ajustes;
    sf::Vector2u tamanho;
} partida;

static void PARTIDA_avisar(const char* texto, const std::string& motivo) {
    fprintf(stderr, "zembrasca: %s: %s: %s\n", partida.caminho.c_str(), texto, motivo.c_str());
}

// Read before the window opens; the switch -telacheia wins over the file.
static void PARTIDA_lerAjustes(char* telaCheia) {
    partida.caminho = ajustes_caminho();
    if (partida.caminho.empty()) {
        partida.comAjustes = false;
        return;
    }
    std::string motivo;
    AjustesLeitura leitura = ajustes_ler(partida.caminho, &partida.ajustes, &motivo);
    if (leitura == AJUSTES_RUINS)
        PARTIDA_avisar("ajustes ignorados, o arquivo sera regravado", motivo);
    // Any result other than AJUSTES_LIDOS sets regravar, so a missing or damaged file is written
    // at exit even if no value changed.
    partida.regravar = leitura != AJUSTES_LIDOS;
    // Only an 'S' in the file changes the flag, so a file saying 'N' never turns off full screen
    // already asked for.
    if (partida.ajustes.telaCheia == 'S') *telaCheia = 'S';
}

static void PARTIDA_aplicarAjustes() {
    const _ajustes& a = partida.ajustes;
    // The video module fits a size kept from a larger screen into this one's work area.
    if (a.largura > 0 && a.altura > 0) {
        video_mudarLargura(a.largura);
        video_mudarAltura(a.altura);
    }
    audio_mudarVolumeCanal(CANAL_MUSICA, (int)a.musica);
    audio_mudarVolumeCanal(CANAL_EFEITOS, (int)a.efeitos);
}

static void PARTIDA_gravarAjustes() {
    _ajustes a = partida.ajustes;
    a.telaCheia = video_pegarTelaCheia() == 'S' ? 'S' : 'N';
    // The window size replaces the one read only if partida_quadro recorded a windowed size during
    // the run.
    if (partida.tamanho.x > 0 && partida.tamanho.y > 0) {
        a.largura = (longo)partida.tamanho.x;
        a.altura = (longo)partida.tamanho.y;
    }
    a.musica = audio_pegarVolumeCanal(CANAL_MUSICA);
    a.efeitos = audio_pegarVolumeCanal(CANAL_EFEITOS);
    const _ajustes& b = partida.ajustes;
    // With regravar false and all five values equal to those read, the file is left untouched.
    if (!partida.regravar && a.telaCheia == b.telaCheia && a.largura == b.largura &&
        a.altura == b.altura && a.musica == b.musica && a.efeitos == b.efeitos)
        return;
    std::string erro = ajustes_escrever(partida.caminho, a);
    if (!erro.empty()) PARTIDA_avisar("nao foi possivel gravar os ajustes", erro);
}

void partida_lembrarAjustes() {
    partida.comAjustes = true;
}

void partida_sair() {
    partida.sair = true;
}

char* partida_iniciar(char log, char telaCheia, char vsync, sf::RenderWindow* janela) {
    partida.janela = janela;
    partida.sair = false;
    partida.tamanho = {};
    if (partida.comAjustes) PARTIDA_lerAjustes(&telaCheia);
    engine_iniciar(true);
    roteiro_iniciar(janela);
    tempo_iniciar(log, 1000);
    fisica_iniciar(log, 1000);
    video_iniciar(log, telaCheia, vsync, janela);
    audio_iniciar(log);
    dados_iniciar(log);
    entrada_iniciar(log, janela);
    arquivo_iniciar(log);
    // Startup stops at the first error from the platform or the resource check and returns its
    // message. nivelIniciado then stays false, so partida_finalizar skips the script, settings and
    // entity teardown.
    if (char* erro = plataforma_iniciar(log)) return erro;
    if (char* erro = conteudo_conferirRecursos()) return erro;
    partida.pausada = false;
    entidades_iniciar(log);
    partida.nivelIniciado = true;
    if (partida.comAjustes) PARTIDA_aplicarAjustes();
    video_mudarIcone("icone.png");
    video_criarJanela();
    return nullptr;
}

bool partida_quadro() {
    roteiro_antesDoQuadro();
    int d = tempo_aguardar();
    plataforma_atualizar();
    entrada_atualizar();
    // A step that is not positive, as while paused, advances no module.
    if (d > 0) {
        dados_atualizar(d);
        fisica_atualizar(d);
        video_atualizar(d);
        audio_atualizar(d);
    } else {
        // Paused: the same moment drawn again, so the window keeps a picture through resizes.
        video_redesenhar();
    }
    // The size is taken each frame only out of full screen, so what gets saved is the last
    // windowed size, not the full-screen resolution.
    if (partida.comAjustes && partida.janela && partida.janela->isOpen() &&
        video_pegarTelaCheia() != 'S')
        partida.tamanho = partida.janela->getSize();
    // A Quit in a script still takes the state lines and pictures due in its frame.
    return roteiro_depoisDoQuadro() && !partida.sair;
}

void partida_pausar(bool pausar) {
    partida.pausada = pausar;
    tempo_pausar(pausar ? 'S' : 'N');
    audio_pausarTudo(pausar ? 'S' : 'N');
}

bool partida_pausada() {
    return partida.pausada;
}

void partida_finalizar() {
    // Settings are written after the script stops but before the entities go. The modules closed
    // afterwards go in the reverse of their start order.
    if (partida.nivelIniciado) {
        roteiro_finalizar();
        if (partida.comAjustes) PARTIDA_gravarAjustes();
        entidades_finalizar();
        partida.nivelIniciado = false;
    }
    arquivo_finalizar();
    dados_finalizar();
    audio_finalizar();
    video_finalizar();
    fisica_finalizar();
}
