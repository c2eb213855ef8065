// Caixas: a small game on the Zembrasca engine. A ball rolled with the arrow keys (Space jumps)
// shoves wooden boxes along a floor; a camera follows the ball, a title stays on the screen,
// and every box that lands knocks and throws sparks.
//
//   caixas [-log] [-roteiro ARQUIVO]
//
// A script plays the game on its own, one action per line, times in the game's milliseconds:
//   T aperta TECLA | T solta TECLA   (Left, Right, Space)
//   T estado | T foto ARQUIVO.png | T fim
#include <SFML/Graphics.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "arquivo/arquivo.h"
#include "arquivo/plataforma.h"
#include "audio/audio.h"
#include "core/dados.h"
#include "core/engine.h"
#include "core/entidades.h"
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

// --- Small helpers over the registry ---

longo corpo(unsigned id, unsigned propriedade) {
    return engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO, propriedade, id,
                                         nullptr);
}

void mudarCorpo(unsigned id, unsigned propriedade, longo valor) {
    engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_CORPO, propriedade, id, valor);
}

longo impressao(unsigned id, unsigned propriedade) {
    return engine_propriedade_pegarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, propriedade, id,
                                         nullptr);
}

void mudarImpressao(unsigned id, unsigned propriedade, longo valor) {
    engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, propriedade, id, valor);
}

// A picture of the archive drawn at (x, y) from the entity's body (0: on the screen), largura x
// altura tenths of a pixel, in a layer (higher ones are drawn over lower ones).
unsigned desenho(const char* imagem, unsigned entidade, longo camada, longo x, longo y,
                 longo largura, longo altura) {
    unsigned a = video_criarAnimacao(video_abrirImagem(imagem, 1, 1));
    mudarImpressao(a, VIDEO_IMPRESSAO_ENTIDADE, (longo)entidade);
    mudarImpressao(a, VIDEO_IMPRESSAO_CAMADA, camada);
    mudarImpressao(a, VIDEO_IMPRESSAO_X, x);
    mudarImpressao(a, VIDEO_IMPRESSAO_Y, y);
    mudarImpressao(a, VIDEO_IMPRESSAO_LARGURA, largura);
    mudarImpressao(a, VIDEO_IMPRESSAO_ALTURA, altura);
    return a;
}

// --- The ball: the player ---

void* BOLA_construir(unsigned id) {
    fisica_anexarFigura(id, fisica_criarCirculo((unsigned)RAIO_BOLA), -RAIO_BOLA, -RAIO_BOLA);
    mudarCorpo(id, FISICA_CORPO_DINAMICO, SIM);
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
    mudarCorpo(id, FISICA_CORPO_FORCA_X, direcao * EMPURRAO);
}

void* BOLA_pressionar(unsigned id) {
    if (entrada_pegarDispositivo() != ENTRADA_TECLADO) return nullptr;
    if (entrada_pegarElemento() == ENTRADA_TECLA_ESPACO)
        mudarCorpo(id, FISICA_CORPO_IMPULSO_Y, -PULO);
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
    engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_FIGURA, FISICA_FIGURA_ATRITO, figura,
                                  600);
    fisica_anexarFigura(id, figura, -CAIXA / 2, -CAIXA / 2);
    mudarCorpo(id, FISICA_CORPO_DINAMICO, SIM);
    desenho("caixa.png", id, 10, -CAIXA / 2, -CAIXA / 2, CAIXA, CAIXA);
    fisica_tratarColisoes(id, id, "colisao");

    // Sparks: copies of a small picture, thrown up and falling, fading out in half a second.
    // The system emits only while a burst lasts.
    unsigned faisca = desenho("faisca.png", 0, 15, 0, 0, 80, 80);
    unsigned sistema = video_criarParticulas(faisca);
    mudarImpressao(sistema, VIDEO_IMPRESSAO_ENTIDADE, (longo)id);
    mudarImpressao(sistema, VIDEO_IMPRESSAO_CAMADA, 15);
    mudarImpressao(sistema, VIDEO_IMPRESSAO_LARGURA, CAIXA);
    mudarImpressao(sistema, VIDEO_IMPRESSAO_ALTURA, 100);
    mudarImpressao(sistema, VIDEO_PARTICULAS_VELOCIDADE_Y, -20000);
    mudarImpressao(sistema, VIDEO_PARTICULAS_MARGEM_X, 40000);
    mudarImpressao(sistema, VIDEO_PARTICULAS_MARGEM_Y, 20000);
    mudarImpressao(sistema, VIDEO_PARTICULAS_ACELERACAO_Y, 60000);
    unsigned apagar = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(apagar, 500);
    video_configuracao_impressao_mudarTransparencia(apagar, 1000);
    video_configuracao_impressao_destruirImpressao(apagar);
    mudarImpressao(sistema, VIDEO_PARTICULAS_CONFIGURACAO, (longo)apagar); // given to each new one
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
    mudarImpressao(sistema, VIDEO_PARTICULAS_FREQUENCIA, 400000); // 400 a second...
    tempo_criarEvento(id, "apagar", 60);                    // ...for 60 ms
    return nullptr;
}

void* CAIXA_apagar(unsigned id) {
    mudarImpressao((unsigned)dados_pegarVariavel(id, "faiscas", 0), VIDEO_PARTICULAS_FREQUENCIA, 0);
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
    mudarImpressao(titulo, VIDEO_IMPRESSAO_CAMADA, 30);
    mudarImpressao(titulo, VIDEO_IMPRESSAO_X, 400);
    mudarImpressao(titulo, VIDEO_IMPRESSAO_Y, 300);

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

// --- Scripted play ---

struct Acao {
    unsigned long tempo;
    std::string verbo, argumento;
};

// A script plays on a fixed step of game time per frame, so it moves the bodies the same way
// however fast the machine draws.
const int PASSO = 16;

static struct {
    std::vector<Acao> acoes;
    size_t proxima;
    unsigned long quadros;
    sf::RenderWindow* janela;
    bool falhou; // a picture could not be saved
} roteiro;

const struct {
    const char* nome;
    sf::Keyboard::Key tecla;
} TECLAS[] = {
    {"Left", sf::Keyboard::Left}, {"Right", sf::Keyboard::Right}, {"Space", sf::Keyboard::Space}};

int tecla(const std::string& nome) {
    for (const auto& t : TECLAS)
        if (nome == t.nome) return t.tecla;
    return -1;
}

// Reads and checks a script; "" or what is wrong, naming the line.
std::string carregar(const char* caminho) {
    std::ifstream arquivo(caminho);
    if (!arquivo) return std::string(caminho) + ": nao foi possivel abrir";
    std::string linha;
    unsigned numero = 0;
    while (std::getline(arquivo, linha)) {
        numero++;
        std::istringstream campos(linha.substr(0, linha.find('#')));
        Acao a;
        std::string sobra;
        if (!(campos >> a.tempo)) {
            if (campos.eof()) continue; // blank or a comment
            return std::string(caminho) + ":" + std::to_string(numero) + ": tempo invalido";
        }
        campos >> a.verbo >> a.argumento >> sobra;
        bool eTecla = a.verbo == "aperta" || a.verbo == "solta";
        bool certa = eTecla ? tecla(a.argumento) >= 0
                     : a.verbo == "foto"
                         ? !a.argumento.empty()
                         : (a.verbo == "estado" || a.verbo == "fim") && a.argumento.empty();
        if (!certa || !sobra.empty())
            return std::string(caminho) + ":" + std::to_string(numero) + ": acao invalida";
        if (!roteiro.acoes.empty() && a.tempo < roteiro.acoes.back().tempo)
            return std::string(caminho) + ":" + std::to_string(numero) + ": o tempo volta";
        roteiro.acoes.push_back(a);
    }
    if (roteiro.acoes.empty() || roteiro.acoes.back().verbo != "fim")
        return std::string(caminho) + ": falta a acao fim";
    return "";
}

// The input module's events while a script plays: the window's own (closing it still quits),
// without keys and focus, then the script's keys that are due.
bool fonteDoRoteiro(sf::Event* evento) {
    while (roteiro.janela->pollEvent(*evento)) {
        sf::Event::EventType t = evento->type;
        if (t != sf::Event::KeyPressed && t != sf::Event::KeyReleased &&
            t != sf::Event::LostFocus && t != sf::Event::GainedFocus)
            return true;
    }
    if (roteiro.proxima == roteiro.acoes.size()) return false;
    const Acao& a = roteiro.acoes[roteiro.proxima];
    if (a.tempo > roteiro.quadros * PASSO || (a.verbo != "aperta" && a.verbo != "solta"))
        return false;
    roteiro.proxima++;
    *evento = sf::Event();
    evento->type = a.verbo == "aperta" ? sf::Event::KeyPressed : sf::Event::KeyReleased;
    evento->key.code = (sf::Keyboard::Key)tecla(a.argumento);
    return true;
}

void imprimirEstado() {
    unsigned bola = (unsigned)dados_pegarVariavel(0, "bola", 0);
    printf("t=%lu bola=%d,%d caixas=", roteiro.quadros * PASSO, (int)corpo(bola, FISICA_CORPO_X),
           (int)corpo(bola, FISICA_CORPO_Y));
    longo faiscas = 0;
    for (unsigned i = 1; i <= CAIXAS; i++) {
        unsigned caixa = (unsigned)dados_pegarVariavel(0, "caixas", 1, i);
        printf("%s%d,%d", i > 1 ? ";" : "", (int)corpo(caixa, FISICA_CORPO_X),
               (int)corpo(caixa, FISICA_CORPO_Y));
        faiscas +=
            impressao((unsigned)dados_pegarVariavel(caixa, "faiscas", 0), VIDEO_PARTICULAS_QUANTAS);
    }
    printf(" batidas=%d faiscas=%d\n", (int)dados_pegarVariavel(0, "batidas", 0), (int)faiscas);
    fflush(stdout);
}

// After a frame: the states, pictures and end that are due; false when the run is over.
bool depoisDoQuadro() {
    while (roteiro.proxima < roteiro.acoes.size()) {
        const Acao& a = roteiro.acoes[roteiro.proxima];
        if (a.tempo > roteiro.quadros * PASSO || a.verbo == "aperta" || a.verbo == "solta")
            return true;
        roteiro.proxima++;
        if (a.verbo == "fim") return false;
        if (a.verbo == "estado") {
            imprimirEstado();
        } else if (char* erro = video_salvarTela(a.argumento.c_str())) {
            fprintf(stderr, "caixas: %s: %s\n", a.argumento.c_str(), erro);
            roteiro.falhou = true;
            return false;
        }
    }
    return true;
}

int main(int argc, char** argv) {
    char log = 'N';
    const char* script = nullptr;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-log") == 0) {
            log = 'S';
        } else if (strcmp(argv[i], "-roteiro") == 0 && i + 1 < argc) {
            script = argv[++i];
        } else {
            fprintf(stderr, "Uso: caixas [-log] [-roteiro ARQUIVO]\n");
            return 2;
        }
    }
    if (script) {
        std::string erro = carregar(script);
        if (!erro.empty()) {
            fprintf(stderr, "caixas: %s\n", erro.c_str());
            return 2;
        }
    }

    // The game's own content and archive, looked up in the working folder, beside the program
    // and in ../share/caixas/.
    entidades_mudarRegistro(registrar);
    plataforma_mudarRecursos("caixas.dad", "caixas");

    // The modules start in this order; the archive is the only start that can fail the game.
    sf::RenderWindow janela;
    engine_iniciar(true);
    tempo_iniciar(log, 1000);
    fisica_iniciar(log, 1000);
    video_iniciar(log, 'N', script ? 'N' : 'S', &janela);
    audio_iniciar(log);
    dados_iniciar(log);
    entrada_iniciar(log, &janela);
    arquivo_iniciar(log);
    int status = 0;
    if (char* erro = plataforma_iniciar(log)) {
        fprintf(stderr, "%s\n", erro);
        status = 1;
    } else {
        entidades_iniciar(log);
        video_mudarTitulo("Caixas");
        video_criarJanela();
        if (script) {
            roteiro.janela = &janela;
            entrada_mudarFonte(fonteDoRoteiro);
        }
        while (janela.isOpen()) {
            int d = (int)tempo_aguardar();
            if (script) {
                d = PASSO;
                roteiro.quadros++;
            }
            plataforma_atualizar();
            entrada_atualizar();
            dados_atualizar(d);
            fisica_atualizar(d);
            video_atualizar(d);
            audio_atualizar(d);
            if (script && !depoisDoQuadro()) break;
        }
        entidades_finalizar();
    }
    arquivo_finalizar();
    dados_finalizar();
    audio_finalizar();
    video_finalizar();
    fisica_finalizar();
    return status ? status : roteiro.falhou ? 1 : 0;
}
