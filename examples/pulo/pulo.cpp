// Pulo: a platformer's jump on the Zembrasca engine. The arrows walk, Space jumps, and only from
// the ground: the player knows it stands on something by counting the contacts of its feet.
//
//   pulo [-log] [-roteiro ARQUIVO] ...   (jogo_rodar's switches)
#include <string>

#include "audio/audio.h"
#include "core/entidades.h"
#include "core/jogo.h"
#include "input/entrada.h"
#include "physics/fisica.h"
#include "video/video.h"

// Lengths in tenths of a pixel (the screen is 12800 x 7200); velocities are written in tenths
// of a pixel a second and read back in pixels a second.
const longo LARGURA = 400, ALTURA = 600, PES = 150; // the player; its feet are the lowest PES
const longo ANDAR = 2500, PULO = 7000;              // 250 and 700 pixels a second

static struct {
    unsigned jogador, pes, somPulo;
    longo noChao; // contacts of the feet going on now
    longo pulos, recusados;
} pulo;

// A figure that never bounces: with the default a landing would bounce and start and end its
// contact several times. Friction in thousandths: the player's figures have none, or it would
// hang on a wall it walks into while in the air.
unsigned figura(longo largura, longo altura, longo atrito) {
    unsigned f = fisica_criarRetangulo(largura, altura);
    fisica_figura_mudar(f, FISICA_FIGURA_AMORTECIMENTO_QUIQUE, 1000);
    fisica_figura_mudar(f, FISICA_FIGURA_ATRITO, atrito);
    return f;
}

// A picture of the archive drawn over the entity's body from its corner (entity 0: on the screen),
// at the given size, in a layer (higher ones are drawn over lower ones).
void desenho(const char* imagem, unsigned entidade, longo camada, longo largura, longo altura) {
    unsigned d = video_criarAnimacao(video_abrirImagem(imagem, 1, 1));
    video_impressao_mudar(d, VIDEO_IMPRESSAO_ENTIDADE, (longo)entidade);
    video_impressao_mudar(d, VIDEO_IMPRESSAO_CAMADA, camada);
    video_impressao_mudar(d, VIDEO_IMPRESSAO_LARGURA, largura);
    video_impressao_mudar(d, VIDEO_IMPRESSAO_ALTURA, altura);
}

// --- The player ---

void* JOGADOR_construir(unsigned id) {
    // The trunk is wider than the feet, so a wall touched from the side is no ground.
    fisica_anexarFigura(id, figura(LARGURA, ALTURA - PES, 0), 0, 0);
    pulo.pes = figura(LARGURA - 100, PES, 0);
    fisica_anexarFigura(id, pulo.pes, 50, ALTURA - PES);
    fisica_corpo_mudar(id, FISICA_CORPO_PODE_RODAR, 'N');
    fisica_corpo_mudar(id, FISICA_CORPO_DINAMICO, 'S');
    desenho("jogador.png", id, 20, LARGURA, ALTURA);
    pulo.somPulo = audio_criarLista();
    audio_lista_adicionarItem(pulo.somPulo, "pulo.ogg", 0, 0);
    entrada_criarEventoPressionar(id, "tecla");
    fisica_tratarColisoes(id, id, "colisao");
    return nullptr;
}

// A resting contact is heard once when it starts and once when it ends, so the feet stand on
// something while more contacts started than ended.
void* JOGADOR_colisao(unsigned id) {
    if (fisica_colisao_comFigura(fisica_colisaoDoEvento(), id, pulo.pes) != 'S') return nullptr;
    if (fisica_iniciandoColisao() == 'S') pulo.noChao++;
    if (fisica_terminandoColisao() == 'S') pulo.noChao--;
    return nullptr;
}

void* JOGADOR_tecla(unsigned id) {
    if (entrada_pegarDispositivo() != ENTRADA_TECLADO ||
        entrada_pegarElemento() != ENTRADA_TECLA_ESPACO)
        return nullptr;
    if (pulo.noChao == 0) {
        pulo.recusados++;
        return nullptr;
    }
    fisica_corpo_mudar(id, FISICA_CORPO_VELOCIDADE_Y, -PULO);
    audio_lista_reproduzir(pulo.somPulo);
    pulo.pulos++;
    return nullptr;
}

bool apertada(unsigned tecla) {
    return entrada_pegarBotaoPressionado(ENTRADA_TECLADO, tecla) == 'S';
}

// Every frame the arrows held set the walking speed, in the air too.
void quadro(int) {
    longo direcao = apertada(ENTRADA_TECLA_DIREITA) - apertada(ENTRADA_TECLA_ESQUERDA);
    fisica_corpo_mudar(pulo.jogador, FISICA_CORPO_VELOCIDADE_X, direcao * ANDAR);
}

// --- The level: the sky, the floor and two platforms ---

void plataforma(unsigned modelo, longo x, longo y, longo largura, longo altura) {
    unsigned p = entidades_criarEntidade(modelo, x, y); // a body without figures, kinematic
    fisica_anexarFigura(p, figura(largura, altura, 500), 0, 0);
    desenho("plataforma.png", p, 10, largura, altura);
}

char* registrar() {
    desenho("ceu.png", 0, 0, video_pegarLarguraInterna() * 10, video_pegarAlturaInterna() * 10);
    unsigned modelo = entidades_criarModelo(nullptr);
    plataforma(modelo, 0, 6400, 12800, 800);
    plataforma(modelo, 3500, 5000, 3000, 300);
    plataforma(modelo, 7500, 3600, 3000, 300);
    unsigned jogador = entidades_criarModelo(JOGADOR_construir);
    entidades_modelo_criarFuncao(jogador, "colisao", JOGADOR_colisao);
    entidades_modelo_criarFuncao(jogador, "tecla", JOGADOR_tecla);
    pulo.jogador = entidades_criarEntidade(jogador, 1000, 6400 - ALTURA);
    return nullptr;
}

void estado(std::string* campos) {
    *campos += "x=" + std::to_string(fisica_corpo_pegar(pulo.jogador, FISICA_CORPO_X)) +
               " y=" + std::to_string(fisica_corpo_pegar(pulo.jogador, FISICA_CORPO_Y)) + " vy=" +
               std::to_string(fisica_corpo_pegar(pulo.jogador, FISICA_CORPO_VELOCIDADE_Y)) +
               " chao=" + std::to_string(pulo.noChao) + " pulos=" + std::to_string(pulo.pulos) +
               " recusados=" + std::to_string(pulo.recusados);
}

int main(int argc, char** argv) {
    _jogo jogo = {};
    jogo.nome = "pulo";
    jogo.titulo = "Pulo";
    jogo.recursos = "pulo.dad";
    jogo.uso = "Teclas: setas andam, Espaço pula.\n";
    jogo.registrar = registrar;
    jogo.quadro = quadro;
    jogo.estado = estado;
    return jogo_rodar(&jogo, argc, argv);
}
