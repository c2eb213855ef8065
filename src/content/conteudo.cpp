// Registration: the game's models with their named functions, and the first entities, which
// build the whole level.
#include "content/conteudo_interno.h"

#include <cstdio>
#include <set>
#include <string>

#include "arquivo/plataforma.h"
#include "core/entidades.h"

struct _conteudo_funcao {
    const char* nome;
    entidades_funcao funcao;
};

struct _conteudo_modelo {
    entidades_funcao construtor;
    _conteudo_funcao funcoes[12];
};

#define F(modelo, nome) {#nome, CONTEUDO_##modelo##_##nome}

// In ConteudoModelo's order, which is the registration order.
static const _conteudo_modelo CONTEUDO_MODELOS[MODELO_QUANTIDADE] = {
    {CONTEUDO_fim_inicio, {F(fim, inicio), F(fim, parar), F(fim, terminou), F(fim, encontrou)}},
    {CONTEUDO_sala_3_inicio, {F(sala_3, inicio), F(sala_3, camara), F(sala_3, teste)}},
    {nullptr, {F(bloco_vertical, iniciar), F(bloco_vertical, colisao), F(bloco_vertical, mover)}},
    {CONTEUDO_alavanca_inicio,
     {F(alavanca, inicio), F(alavanca, colisao), F(alavanca, pressionado), F(alavanca, eixo)}},
    {CONTEUDO_porta_inicio,
     {F(porta, inicio), F(porta, abrir_porta), F(porta, fechar), F(porta, colisao)}},
    {nullptr,
     {F(personagem, iniciar), F(personagem, colisao), F(personagem, virar), F(personagem, virou),
      F(personagem, desvirar), F(personagem, desvirou), F(personagem, pular),
      F(personagem, pulou), F(personagem, andar), F(personagem, parar), F(personagem, ligar),
      F(personagem, desligar)}},
    {CONTEUDO_sala_2_inicio, {F(sala_2, inicio), F(sala_2, camara), F(sala_2, teste)}},
    {CONTEUDO_bau_inicio, {F(bau, inicio), F(bau, colisao), F(bau, fechar)}},
    {CONTEUDO_botao_inicio, {F(botao, inicio), F(botao, colisao)}},
    {nullptr, {F(bloco_horizontal, iniciar), F(bloco_horizontal, mover)}},
    {CONTEUDO_jogador_inicio,
     {F(jogador, inicio), F(jogador, pressionar), F(jogador, soltar), F(jogador, parar),
      F(jogador, continuar), F(jogador, eixo), F(jogador, foco), F(jogador, desfocou)}},
    {CONTEUDO_vazio_inicio, {F(vazio, inicio)}},
    {CONTEUDO_morte_inicio,
     {F(morte, inicio), F(morte, morte), F(morte, caiu), F(morte, morreu1), F(morte, morreu2),
      F(morte, morreu3)}},
    {CONTEUDO_reinicio_inicio,
     {F(reinicio, inicio), F(reinicio, pressionado), F(reinicio, intermediario),
      F(reinicio, final), F(reinicio, corrigir)}},
    {CONTEUDO_fundo_inicio, {F(fundo, inicio)}},
    {CONTEUDO_sala_1_inicio,
     {F(sala_1, inicio), F(sala_1, camara), F(sala_1, teste), F(sala_1, gambiarra)}},
    {CONTEUDO_chaves_inicio, {F(chaves, inicio)}},
};

#undef F

static const size_t CONTEUDO_MAXIMO_TEXTOS = 8;

// The members the game cannot do without, and what each is. The character's sprite sheet gives
// its body its size, and its frames drive its state (airborne, turning, crouching): without it
// the character hangs in the air. Every other picture and sound only shows or sounds; the
// game's state is never read from them.
static const char* const CONTEUDO_INDISPENSAVEIS[][2] = {
    {"template.png", "a figura do personagem"},
};

static struct {
    unsigned modelos[MODELO_QUANTIDADE];
    const char* textos[CONTEUDO_MAXIMO_TEXTOS];
    size_t quantidadeTextos;
    std::set<std::string> faltando; // members already named as missing or refused
    std::string erro;
} conteudo;

// The files module's texts are Latin-1; what a person reads here is UTF-8.
static std::string CONTEUDO_utf8(const char* latin1) {
    std::string r;
    for (const unsigned char* c = (const unsigned char*)latin1; *c; c++) {
        if (*c < 0x80) {
            r += (char)*c;
        } else {
            r += (char)(0xc0 | *c >> 6);
            r += (char)(0x80 | (*c & 0x3f));
        }
    }
    return r;
}

// "NOME (why it cannot be used)", or "" when it can.
static std::string CONTEUDO_porQueFalta(const char* nome) {
    const char* erro = plataforma_conferirRecurso(nome);
    return erro ? std::string(nome) + " (" + CONTEUDO_utf8(erro) + ")" : "";
}

unsigned CONTEUDO_modelo(ConteudoModelo modelo) {
    return conteudo.modelos[modelo];
}

unsigned CONTEUDO_criar(ConteudoModelo modelo, longo x, longo y) {
    return entidades_criarEntidade(conteudo.modelos[modelo], x, y);
}

longo CONTEUDO_guardarTexto(const char* texto) {
    for (size_t i = 0; i < conteudo.quantidadeTextos; i++)
        if (conteudo.textos[i] == texto) return (longo)i + 1;
    if (conteudo.quantidadeTextos == CONTEUDO_MAXIMO_TEXTOS) return 0;
    conteudo.textos[conteudo.quantidadeTextos++] = texto;
    return (longo)conteudo.quantidadeTextos;
}

const char* CONTEUDO_texto(longo numero) {
    if (numero < 1 || (size_t)numero > conteudo.quantidadeTextos) return "";
    return conteudo.textos[numero - 1];
}

bool CONTEUDO_recurso(const char* nome) {
    std::string falta = CONTEUDO_porQueFalta(nome);
    if (falta.empty()) return true;
    if (conteudo.faltando.insert(nome).second)
        fprintf(stderr, "zembrasca: recurso inutilizável, o jogo segue sem ele: %s\n",
                falta.c_str());
    return false;
}

char* conteudo_conferirRecursos() {
    conteudo.erro.clear();
    for (const auto& r : CONTEUDO_INDISPENSAVEIS) {
        std::string falta = CONTEUDO_porQueFalta(r[0]);
        if (falta.empty()) continue;
        if (!conteudo.erro.empty()) conteudo.erro += "\n";
        conteudo.erro += std::string("zembrasca: o jogo não começa sem ") + r[1] + ": " + falta;
    }
    return conteudo.erro.empty() ? nullptr : &conteudo.erro[0];
}

char* conteudo_registrar_entidades() {
    conteudo.quantidadeTextos = 0;
    for (int m = 0; m < MODELO_QUANTIDADE; m++) {
        const _conteudo_modelo& modelo = CONTEUDO_MODELOS[m];
        unsigned id = entidades_criarModelo(modelo.construtor);
        conteudo.modelos[m] = id;
        for (const _conteudo_funcao& f : modelo.funcoes)
            if (f.nome) entidades_modelo_criarFuncao(id, f.nome, f.funcao);
    }
    // The keys come first (they zero the count); room 1 builds the level, the controller and
    // the character, which the background and the death entity need.
    CONTEUDO_criar(MODELO_CHAVES, 0, 0);
    CONTEUDO_criar(MODELO_SALA_1, SALA1_ORIGEM.x, SALA1_ORIGEM.y);
    CONTEUDO_criar(MODELO_FUNDO, 0, 0);
    CONTEUDO_criar(MODELO_REINICIO, 0, 0);
    CONTEUDO_criar(MODELO_MORTE, 0, 0);
    return nullptr;
}

static longo CONTEUDO_abertos(const char* lista) {
    longo abertos = 0;
    for (unsigned i = 1; i <= CONTEUDO_tamanho(0, lista); i++)
        abertos += CONTEUDO_var((unsigned)CONTEUDO_elemento(0, lista, i), "aberta") != 0;
    return abertos;
}

static char CONTEUDO_flag(longo valor) {
    return valor == SIM ? 'S' : 'N';
}

_conteudo_estado conteudo_pegarEstado() {
    _conteudo_estado e{};
    unsigned p = CONTEUDO_personagem();
    e.x = CONTEUDO_corpo(p, FISICA_CORPO_X);
    e.y = CONTEUDO_corpo(p, FISICA_CORPO_Y);
    e.vx = CONTEUDO_corpo(p, FISICA_CORPO_VELOCIDADE_X);
    e.vy = CONTEUDO_corpo(p, FISICA_CORPO_VELOCIDADE_Y);
    e.direcao = CONTEUDO_var(p, "direcao");
    e.forca = CONTEUDO_var(p, "força");
    e.chaves = CONTEUDO_var(0, "quantidade_de_chaves");
    e.sala = e.x < SALA2_ORIGEM.x ? "1" : e.x < SALA3_ORIGEM.x ? "2" : e.x < FIM_ORIGEM.x ? "3" : "fim";
    // From the game's variables only: never from a picture, which may be missing.
    e.morreu =
        CONTEUDO_var(0, "morreu") != 0 || CONTEUDO_var(0, "tela_de_morte") == SIM ? 'S' : 'N';
    e.ending = CONTEUDO_flag(CONTEUDO_var(0, "ending"));
    e.parado = CONTEUDO_flag(CONTEUDO_var(CONTEUDO_controlador(), "parado"));
    e.portas = CONTEUDO_abertos("portas");
    e.baus = CONTEUDO_abertos("baus");
    return e;
}

void conteudo_escreverEstado(std::string* campos) {
    _conteudo_estado e = conteudo_pegarEstado();
    char linha[256];
    snprintf(linha, sizeof linha,
             "x=%d y=%d vx=%d vy=%d direcao=%d forca=%d chaves=%d sala=%s morreu=%c ending=%c "
             "parado=%c portas=%d baus=%d",
             (int)e.x, (int)e.y, (int)e.vx, (int)e.vy, (int)e.direcao, (int)e.forca,
             (int)e.chaves, e.sala, e.morreu, e.ending, e.parado, (int)e.portas, (int)e.baus);
    *campos = linha;
}
