// What the rooms share: their pictures, and the chamber where a player who can no longer solve
// the puzzle is caught.
#include "content/conteudo_interno.h"

#include "core/tempo.h"
#include "physics/fisica.h"

// Creates one animation per drawing, attached to the room at the drawing's layer and offset. A
// zero width or height leaves that print size unset. When ids is given, it must hold quantidade
// entries and receives each animation's id in table order.
void SALA_desenhar(unsigned sala, const _nivel_desenho* desenhos, size_t quantidade,
                   unsigned* ids) {
    for (size_t i = 0; i < quantidade; i++) {
        const _nivel_desenho& d = desenhos[i];
        unsigned a = CONTEUDO_animacao(d.imagem, 1, 1, sala, d.camada, d.x, d.y);
        if (d.largura) CONTEUDO_mudarImpressao(a, VIDEO_IMPRESSAO_LARGURA, d.largura);
        if (d.altura) CONTEUDO_mudarImpressao(a, VIDEO_IMPRESSAO_ALTURA, d.altura);
        if (ids) ids[i] = a;
    }
}

// Places the block at the room body's position plus the table offset. "dist" is set before
// "iniciar" is called, so the block's start-up code already sees its travel distance.
unsigned SALA_criarBloco(unsigned sala, ConteudoModelo modelo, const _nivel_bloco& b) {
    unsigned bloco = CONTEUDO_criar(modelo, CONTEUDO_corpo(sala, FISICA_CORPO_X) + b.x,
                                    CONTEUDO_corpo(sala, FISICA_CORPO_Y) + b.y);
    CONTEUDO_mudarVar(bloco, "dist", b.distancia);
    CONTEUDO_chamar(bloco, "iniciar");
    return bloco;
}

// The chamber is an empty body in the room with the single figure as its shape. Its collisions are
// routed to the room's "camara" function, which in each room calls SALA_camara.
void SALA_criarCamara(unsigned sala, _nivel_ponto onde, const _nivel_figura& area) {
    unsigned camara = CONTEUDO_vazio(sala, onde.x, onde.y, 0, &area, 1);
    fisica_tratarColisoes(sala, camara, "camara");
}

// While the player stays inside, the room tests every second whether it can still be solved.
void SALA_camara(unsigned sala) {
    // When a contact starts, the collision is cancelled. If the player is in it, the room's
    // pending "evento" is replaced by a "teste" due in 1000 ms. When the player's contact ends,
    // that pending test is cancelled.
    if (CONTEUDO_iniciando()) {
        CONTEUDO_cancelarColisao();
        if (CONTEUDO_jogadorNaColisao()) CONTEUDO_trocarEvento(sala, "evento", "teste", 1000);
    } else if (CONTEUDO_terminando() && CONTEUDO_jogadorNaColisao()) {
        CONTEUDO_cancelarEvento(sala, "evento");
    }
}

// When the room is open, the next test is scheduled 1000 ms ahead and its id is kept in "evento",
// so SALA_camara can cancel it. When it is closed, the entity stored as "morte" in scope 0
// receives "morte", and "evento" is cleared, so no test is left pending.
void SALA_testar(unsigned sala, bool aberto) {
    if (aberto) {
        CONTEUDO_mudarVar(sala, "evento", (longo)tempo_criarEvento(sala, "teste", 1000));
        return;
    }
    CONTEUDO_chamar((unsigned)CONTEUDO_var(0, "morte"), "morte");
    CONTEUDO_mudarVar(sala, "evento", 0);
}

// Open when any of three holds: the block is below room Y + margin, the named door in scope 0 is
// open, or keys remain. With room Y 0 and margin 1499, a block at Y 1500 keeps the room open.
void SALA_testarComChaves(unsigned sala, longo margem, const char* porta) {
    unsigned bloco = (unsigned)CONTEUDO_var(sala, "bloco");
    SALA_testar(sala, CONTEUDO_corpo(sala, FISICA_CORPO_Y) + margem <
                              CONTEUDO_corpo(bloco, FISICA_CORPO_Y) ||
                          CONTEUDO_var((unsigned)CONTEUDO_var(0, porta), "aberta") != 0 ||
                          CONTEUDO_var(0, "quantidade_de_chaves") != 0);
}
