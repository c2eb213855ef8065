// Mínimo: the smallest game on the engine. The arrows move a ball; Space knocks.
#include "audio/audio.h"
#include "core/jogo.h"
#include "input/entrada.h"
#include "video/video.h"

static unsigned bola, batida;
static longo x = 6000; // in tenths of a pixel, as every length: the screen is 12800 x 7200
static bool espaco;    // Space held in the last frame

// A property of the ball's drawable, by its name.
static void mudar(unsigned propriedade, longo valor) {
    engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, propriedade, bola, valor);
}

// Run once at start-up, where a game makes its pictures, sounds and entities.
static char* registrar() {
    bola = video_criarAnimacao(video_abrirImagem("bola.png", 1, 1)); // a member of minimo.dad
    mudar(VIDEO_IMPRESSAO_X, x);
    mudar(VIDEO_IMPRESSAO_Y, 3200);
    batida = audio_criarLista();
    audio_lista_adicionarItem(batida, "batida.ogg", 0, 0);
    return nullptr;
}

static bool tecla(unsigned t) {
    return entrada_pegarBotaoPressionado(ENTRADA_TECLADO, t) == 'S';
}

// After every frame, with its milliseconds: a held arrow moves the ball 300 pixels a second.
static void quadro(int ms) {
    x += 3 * ms * (tecla(ENTRADA_TECLA_DIREITA) - tecla(ENTRADA_TECLA_ESQUERDA));
    mudar(VIDEO_IMPRESSAO_X, x);
    if (tecla(ENTRADA_TECLA_ESPACO) && !espaco) audio_lista_reproduzir(batida);
    espaco = tecla(ENTRADA_TECLA_ESPACO);
}

static void estado(std::string* campos) {
    *campos += "x=" + std::to_string(x);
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
