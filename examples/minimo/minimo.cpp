// Mínimo: the smallest game on the engine. The arrows move a ball; Space knocks.
#include "audio/audio.h"
#include "core/entidades.h"
#include "core/jogo.h"
#include "input/entrada.h"
#include "physics/fisica.h"
#include "video/video.h"

static unsigned bola, batida;
static longo x = 6000; // in tenths of a pixel, as every length: the screen is 12800 x 7200

static void* BOLA_construir(unsigned id) {
    unsigned imagem = video_criarAnimacao(video_abrirImagem("bola.png", 1, 1));
    // The picture follows the entity's body.
    engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_ENTIDADE,
                                  imagem, (longo)id);
    batida = audio_criarLista();
    audio_lista_adicionarItem(batida, "batida.ogg", 0, 0);
    entrada_criarEventoPressionar(id, "tecla"); // calls the model's function of that name
    return nullptr;
}

static void* BOLA_tecla(unsigned) {
    if (entrada_pegarDispositivo() == ENTRADA_TECLADO &&
        entrada_pegarElemento() == ENTRADA_TECLA_ESPACO)
        audio_lista_reproduzir(batida);
    return nullptr;
}

static char* registrar() {
    unsigned modelo = entidades_criarModelo(BOLA_construir);
    entidades_modelo_criarFuncao(modelo, "tecla", BOLA_tecla);
    bola = entidades_criarEntidade(modelo, x, 3200);
    return nullptr;
}

static bool seta(unsigned tecla) {
    return entrada_pegarBotaoPressionado(ENTRADA_TECLADO, tecla) == 'S';
}

// After every frame, with its milliseconds: a held arrow moves the ball 300 pixels a second.
static void quadro(int ms) {
    x += 3 * ms * (seta(ENTRADA_TECLA_DIREITA) - seta(ENTRADA_TECLA_ESQUERDA));
    engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_X, bola, x);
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
