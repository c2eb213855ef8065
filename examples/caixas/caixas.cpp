// Caixas: a small game on the Zembrasca engine. A ball rolled with the arrow keys (Space jumps)
// shoves wooden boxes along a floor; a camera follows the ball, a title stays on the screen,
// and every box that lands knocks and throws sparks.
//
//   caixas [-log] [-roteiro ARQUIVO | -gravar ARQUIVO] ... (caixas --help)
//
// The engine runs it (core/jogo.h), scripts and recordings included; its state line is the
// ball's place, each box's, how many boxes knocked and how many sparks fly.
#include <string>

#include "audio/audio.h"
#include "core/dados.h"
#include "core/engine.h"
#include "core/entidades.h"
#include "core/jogo.h"
#include "core/tempo.h"
#include "input/entrada.h"
#include "physics/fisica.h"
#include "video/video.h"

// The registry's flags are the letters.
const longo SIM = 'S';

// The world, in tenths of a pixel: a floor 3000 pixels long with a wall at each end.
const longo MUNDO_LARGURA = 30000, CHAO_Y = 6000, CHAO_ALTURA = 1000, PAREDE = 200;
const longo CAIXA = 600, RAIO_BOLA = 250, EMPURRAO = 400, PULO = 3000;
const int CAIXAS = 3;

// A picture of the archive drawn at (x, y) from the entity's body (0: on the screen), largura x
// altura tenths of a pixel, in a layer (higher ones are drawn over lower ones).
unsigned desenho(const char* imagem, unsigned entidade, longo camada, longo x, longo y,
                 longo largura, longo altura) {
    unsigned a = video_criarAnimacao(video_abrirImagem(imagem, 1, 1));
    video_impressao_mudar(a, VIDEO_IMPRESSAO_ENTIDADE, (longo)entidade);
    video_impressao_mudar(a, VIDEO_IMPRESSAO_CAMADA, camada);
    video_impressao_mudar(a, VIDEO_IMPRESSAO_X, x);
    video_impressao_mudar(a, VIDEO_IMPRESSAO_Y, y);
    video_impressao_mudar(a, VIDEO_IMPRESSAO_LARGURA, largura);
    video_impressao_mudar(a, VIDEO_IMPRESSAO_ALTURA, altura);
    return a;
}

// --- The ball: the player ---

void* BOLA_construir(unsigned id) {
    fisica_anexarFigura(id, fisica_criarCirculo((unsigned)RAIO_BOLA), -RAIO_BOLA, -RAIO_BOLA);
    fisica_corpo_mudar(id, FISICA_CORPO_DINAMICO, SIM);
    desenho("bola.png", id, 20, -RAIO_BOLA, -RAIO_BOLA, 2 * RAIO_BOLA, 2 * RAIO_BOLA);
    entrada_criarEventoPressionar(id, "pressionar");
    entrada_criarEventoSoltar(id, "soltar");
    // The camera keeps the ball with 300 pixels of room on either side.
    unsigned camera = video_criarCamera();
    unsigned referencia = video_criarReferencia(id);
    video_referencia_mudarMargemEsq(referencia, 300);
    video_referencia_mudarMargemDir(referencia, 300);
    video_camera_adicionarReferencia(camera, referencia);
    return nullptr;
}

// The push follows whichever arrows are held now, so releasing one of two keeps the other.
void BOLA_empurrar(unsigned id) {
    longo direcao = (entrada_pegarBotaoPressionado(ENTRADA_TECLADO, ENTRADA_TECLA_DIREITA) == 'S') -
                    (entrada_pegarBotaoPressionado(ENTRADA_TECLADO, ENTRADA_TECLA_ESQUERDA) == 'S');
    fisica_corpo_mudar(id, FISICA_CORPO_FORCA_X, direcao * EMPURRAO);
}

void* BOLA_pressionar(unsigned id) {
    if (entrada_pegarDispositivo() != ENTRADA_TECLADO) return nullptr;
    if (entrada_pegarElemento() == ENTRADA_TECLA_ESPACO)
        fisica_corpo_mudar(id, FISICA_CORPO_IMPULSO_Y, -PULO);
    BOLA_empurrar(id);
    return nullptr;
}

void* BOLA_soltar(unsigned id) {
    if (entrada_pegarDispositivo() == ENTRADA_TECLADO) BOLA_empurrar(id);
    return nullptr;
}

// --- A box: pushed around; knocks and sparks when it lands ---

void* CAIXA_construir(unsigned id) {
    unsigned figura = fisica_criarRetangulo(CAIXA, CAIXA);
    fisica_figura_mudar(figura, FISICA_FIGURA_ATRITO, 600);
    fisica_anexarFigura(id, figura, -CAIXA / 2, -CAIXA / 2);
    fisica_corpo_mudar(id, FISICA_CORPO_DINAMICO, SIM);
    desenho("caixa.png", id, 10, -CAIXA / 2, -CAIXA / 2, CAIXA, CAIXA);
    fisica_tratarColisoes(id, id, "colisao");

    // Sparks: copies of a small picture, thrown up and falling, fading out in half a second.
    // The system emits only while a burst lasts.
    unsigned faisca = desenho("faisca.png", 0, 15, 0, 0, 80, 80);
    unsigned sistema = video_criarParticulas(faisca);
    video_impressao_mudar(sistema, VIDEO_IMPRESSAO_ENTIDADE, (longo)id);
    video_impressao_mudar(sistema, VIDEO_IMPRESSAO_CAMADA, 15);
    video_impressao_mudar(sistema, VIDEO_IMPRESSAO_LARGURA, CAIXA);
    video_impressao_mudar(sistema, VIDEO_IMPRESSAO_ALTURA, 100);
    video_impressao_mudar(sistema, VIDEO_PARTICULAS_VELOCIDADE_Y, -20000);
    video_impressao_mudar(sistema, VIDEO_PARTICULAS_MARGEM_X, 40000);
    video_impressao_mudar(sistema, VIDEO_PARTICULAS_MARGEM_Y, 20000);
    video_impressao_mudar(sistema, VIDEO_PARTICULAS_ACELERACAO_Y, 60000);
    unsigned apagar = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(apagar, 500);
    video_configuracao_impressao_mudarTransparencia(apagar, 1000);
    video_configuracao_impressao_destruirImpressao(apagar);
    video_impressao_mudar(sistema, VIDEO_PARTICULAS_CONFIGURACAO,
                          (longo)apagar); // given to each new one
    dados_mudarVariavel(id, "faiscas", (longo)sistema, 0);
    return nullptr;
}

void* CAIXA_colisao(unsigned id) {
    unsigned colisao = fisica_colisaoDoEvento();
    unsigned mundo = (unsigned)dados_pegarVariavel(0, "mundo", 0);
    if (fisica_iniciandoColisao() != 'S' || fisica_colisao_entreCorpos(colisao, id, mundo) != 'S')
        return nullptr;
    audio_lista_reproduzir((unsigned)dados_pegarVariavel(0, "batida", 0));
    dados_mudarVariavel(0, "batidas", dados_pegarVariavel(0, "batidas", 0) + 1, 0);
    unsigned sistema = (unsigned)dados_pegarVariavel(id, "faiscas", 0);
    video_impressao_mudar(sistema, VIDEO_PARTICULAS_FREQUENCIA, 400000); // 400 a second...
    tempo_criarEvento(id, "apagar", 60);                                 // ...for 60 ms
    return nullptr;
}

void* CAIXA_apagar(unsigned id) {
    video_impressao_mudar((unsigned)dados_pegarVariavel(id, "faiscas", 0),
                          VIDEO_PARTICULAS_FREQUENCIA, 0);
    return nullptr;
}

// --- The world: floor, walls, sky, title, sound; then the ball and the boxes ---

void* MUNDO_construir(unsigned id) {
    dados_mudarVariavel(0, "mundo", (longo)id, 0);
    fisica_anexarFigura(id, fisica_criarRetangulo(MUNDO_LARGURA, CHAO_ALTURA), 0, CHAO_Y);
    fisica_anexarFigura(id, fisica_criarRetangulo(PAREDE, CHAO_Y), 0, 0);
    fisica_anexarFigura(id, fisica_criarRetangulo(PAREDE, CHAO_Y), MUNDO_LARGURA - PAREDE, 0);
    for (longo x = 0; x < MUNDO_LARGURA; x += 2000)
        desenho("chao.png", id, 5, x, CHAO_Y, 2000, 5 * CHAO_ALTURA); // down past the view
    for (longo x : {(longo)0, MUNDO_LARGURA - PAREDE})
        desenho("caixa.png", id, 5, x, 0, PAREDE, CHAO_Y);
    // On the screen, not in the world: the sky and the title.
    desenho("ceu.png", 0, 0, 0, 0, video_pegarLarguraInterna() * 10,
            video_pegarAlturaInterna() * 10);
    unsigned titulo = video_criarEscritura(video_abrirFonte("fonte.ttf"),
                                           "Caixas: setas empurram, Espaco pula", 36);
    video_impressao_mudar(titulo, VIDEO_IMPRESSAO_CAMADA, 30);
    video_impressao_mudar(titulo, VIDEO_IMPRESSAO_X, 400);
    video_impressao_mudar(titulo, VIDEO_IMPRESSAO_Y, 300);

    unsigned batida = audio_criarLista();
    audio_lista_adicionarItem(batida, "batida.ogg", 0, 0);
    dados_mudarVariavel(0, "batida", (longo)batida, 0);

    unsigned modeloBola = (unsigned)dados_pegarVariavel(0, "modeloBola", 0);
    unsigned modeloCaixa = (unsigned)dados_pegarVariavel(0, "modeloCaixa", 0);
    dados_mudarVariavel(0, "bola", (longo)entidades_criarEntidade(modeloBola, 2000, 5500), 0);
    for (int i = 0; i < CAIXAS; i++) {
        unsigned caixa = entidades_criarEntidade(modeloCaixa, 6000 + 3000 * i, 2000 + 1000 * i);
        dados_mudarVariavel(0, "caixas", (longo)caixa, 1, (unsigned)i + 1);
    }
    return nullptr;
}

// The game's registration, run by the entities module at start-up.
char* registrar() {
    unsigned bola = entidades_criarModelo(BOLA_construir);
    entidades_modelo_criarFuncao(bola, "pressionar", BOLA_pressionar);
    entidades_modelo_criarFuncao(bola, "soltar", BOLA_soltar);
    unsigned caixa = entidades_criarModelo(CAIXA_construir);
    entidades_modelo_criarFuncao(caixa, "colisao", CAIXA_colisao);
    entidades_modelo_criarFuncao(caixa, "apagar", CAIXA_apagar);
    dados_mudarVariavel(0, "modeloBola", (longo)bola, 0);
    dados_mudarVariavel(0, "modeloCaixa", (longo)caixa, 0);
    entidades_criarEntidade(entidades_criarModelo(MUNDO_construir), 0, 0);
    return nullptr;
}

// --- The state line of a script: the ball, the boxes, the knocks and the sparks ---

void estado(std::string* campos) {
    unsigned bola = (unsigned)dados_pegarVariavel(0, "bola", 0);
    *campos = "bola=" + std::to_string(fisica_corpo_pegar(bola, FISICA_CORPO_X)) + "," +
              std::to_string(fisica_corpo_pegar(bola, FISICA_CORPO_Y)) + " caixas=";
    longo faiscas = 0;
    for (unsigned i = 1; i <= CAIXAS; i++) {
        unsigned caixa = (unsigned)dados_pegarVariavel(0, "caixas", 1, i);
        *campos += (i > 1 ? ";" : "") + std::to_string(fisica_corpo_pegar(caixa, FISICA_CORPO_X)) +
                   "," + std::to_string(fisica_corpo_pegar(caixa, FISICA_CORPO_Y));
        faiscas += video_impressao_pegar((unsigned)dados_pegarVariavel(caixa, "faiscas", 0),
                                         VIDEO_PARTICULAS_QUANTAS);
    }
    *campos += " batidas=" + std::to_string(dados_pegarVariavel(0, "batidas", 0)) +
               " faiscas=" + std::to_string(faiscas);
}

int main(int argc, char** argv) {
    // The game's own content and archive, looked up in the working folder, beside the program
    // and in ../share/caixas/.
    _jogo jogo = {};
    jogo.nome = "caixas";
    jogo.titulo = "Caixas";
    jogo.recursos = "caixas.dad";
    jogo.uso = "Teclas: setas empurram, Espaco pula.\n";
    jogo.registrar = registrar;
    jogo.estado = estado;
    return jogo_rodar(&jogo, argc, argv);
}
