// Mínimo: the smallest game on the engine. The arrows move a ball; Space knocks.
#include "audio/audio.h"
#include "core/jogo.h"
#include "input/entrada.h"
#include "video/video.h"

static unsigned bola, batida;
static longo x = 6000; // tenths of a pixel, as every length: the screen is 12800 x 7200
static bool espaco;    // Space held in the last frame

static bool tecla(int t) {
    return entrada_pegarBotaoPressionado(ENTRADA_TECLADO, t) == 'S';
}

// Once, at start-up: the game's pictures, sounds and entities.
static char* registrar() {
    bola = video_criarAnimacao(video_abrirImagem("bola.png", 1, 1)); // a member of minimo.dad
    video_impressao_mudar(bola, VIDEO_IMPRESSAO_X, x);
    video_impressao_mudar(bola, VIDEO_IMPRESSAO_Y, 3200);
    batida = audio_criarLista();
    audio_lista_adicionarItem(batida, "batida.ogg", 0, 0);
    return nullptr;
}

// After every frame, with its milliseconds: an arrow held moves the ball 300 pixels a second.
static void quadro(int ms) {
    x += 3 * ms * (tecla(ENTRADA_TECLA_DIREITA) - tecla(ENTRADA_TECLA_ESQUERDA));
    video_impressao_mudar(bola, VIDEO_IMPRESSAO_X, x);
    if (tecla(ENTRADA_TECLA_ESPACO) && !espaco) audio_lista_reproduzir(batida);
    espaco = tecla(ENTRADA_TECLA_ESPACO);
}

// What a script's "estado" line shows.
static void estado(std::string* campos) {
    *campos = "x=" + std::to_string(x);
}

int main(int argc, char** argv) {
    _jogo jogo = {};
    jogo.nome = "minimo";
    jogo.recursos = "minimo.dad"; // bola.png and batida.ogg, made by gerar.cpp
    jogo.registrar = registrar;
    jogo.quadro = quadro;
    jogo.estado = estado;
    return jogo_rodar(&jogo, argc, argv);
}
