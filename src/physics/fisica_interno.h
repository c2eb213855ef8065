// Physics internals shared by the world, figure and collision files (and by tests).
#pragma once

#include "physics/fisica.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btConvex2dShape.h>

// --- Records (calloc'd plain data kept in engine vectors) ---

struct _fisica_corpo {
    btRigidBody* rigido;
    char dinamico;
    longo massa;
    longo forcaX, forcaY;
    longo torcao;
    unsigned configuracoes; // integer vector of applied-configuration ids
    unsigned tratadores;    // pointer vector of _fisica_tratador
};

enum { FISICA_RETANGULO = 0, FISICA_CIRCULO = 1, FISICA_LINHA = 2, FISICA_POLIGONO = 3 };

struct _fisica_figura {
    int tipo;
    btConvexShape* forma; // shared by every attachment
    longo densidade;
    longo atrito;
    longo amortecimento;
    unsigned anexos; // pointer vector of _fisica_anexo, oldest first
};

// The wrapper's user pointer leads back here; it is cleared before the record dies.
struct _fisica_anexo {
    unsigned figura;
    unsigned corpo;
    btConvex2dShape* forma;
};

struct _fisica_tratador {
    unsigned entidade;
    const char* funcao; // referenced, not copied
};

// Room for "body-figure-body-figure" with four 10-digit numbers.
enum { FISICA_TAMANHO_CHAVE = 48 };

struct _fisica_colisao {
    ulongo tempo;
    unsigned figura1, corpo1;
    longo x1, y1;
    unsigned figura2, corpo2;
    longo x2, y2;
    longo angulo;
    btScalar normalX, normalY; // the direction angulo was worked out from
    longo anguloAvisado;
    longo impactoX, impactoY;
    char cancelada;
    char chave[FISICA_TAMANHO_CHAVE]; // "corpo1-figura1-corpo2-figura2": orders the ending scan
};

// Library value to an engine integer: truncated toward zero, saturated, NaN as 0.
inline longo FISICA_truncar(double valor) {
    if (!(valor == valor)) return 0;
    if (valor >= 2147483647.0) return 2147483647;
    if (valor <= -2147483648.0) return -2147483647 - 1;
    return (longo)valor;
}

// --- World and bodies (fisica.cpp) ---

int FISICA_logar(const char* mensagem, int valor);
ulongo FISICA_relogio();
// The library world, null while the module is stopped.
btDiscreteDynamicsWorld* FISICA_mundo();
// The body with this id, or null.
_fisica_corpo* FISICA_corpo(unsigned id);
// Where the body is drawn: its motion state, between steps too.
btTransform FISICA_transformacao(btRigidBody* rigido);
// Slots of the body table: ids 1 to this, some of them empty.
unsigned FISICA_quantidadeCorpos();
// Removes a child from a compound and deletes it; held back while the world steps.
void FISICA_compostoRemover(btCompoundShape* composto, btCollisionShape* filho);

longo FISICA_pegarX(unsigned id);
char* FISICA_mudarX(unsigned id, longo valor);
longo FISICA_pegarY(unsigned id);
char* FISICA_mudarY(unsigned id, longo valor);
longo FISICA_pegarRotacao(unsigned id);
char* FISICA_mudarRotacao(unsigned id, longo valor);
longo FISICA_pegarVelocidadeX(unsigned id);
char* FISICA_mudarVelocidadeX(unsigned id, longo valor);
longo FISICA_pegarVelocidadeY(unsigned id);
char* FISICA_mudarVelocidadeY(unsigned id, longo valor);
longo FISICA_pegarVelocidadeRot(unsigned id);
char* FISICA_mudarVelocidadeRot(unsigned id, longo valor);
longo FISICA_pegarForcaX(unsigned id);
char* FISICA_mudarForcaX(unsigned id, longo valor);
longo FISICA_pegarForcaY(unsigned id);
char* FISICA_mudarForcaY(unsigned id, longo valor);
longo FISICA_pegarTorcao(unsigned id);
char* FISICA_mudarTorcao(unsigned id, longo valor);
longo FISICA_pegarImpulsoX(unsigned id);
char* FISICA_mudarImpulsoX(unsigned id, longo valor);
longo FISICA_pegarImpulsoY(unsigned id);
char* FISICA_mudarImpulsoY(unsigned id, longo valor);
longo FISICA_pegarImpulsoRot(unsigned id);
char* FISICA_mudarImpulsoRot(unsigned id, longo valor);
longo FISICA_pegarDificuldadeMov(unsigned id);
char* FISICA_mudarDificuldadeMov(unsigned id, longo valor);
longo FISICA_pegarDificuldadeRot(unsigned id);
char* FISICA_mudarDificuldadeRot(unsigned id, longo valor);
longo FISICA_pegarMassa(unsigned id);
char* FISICA_mudarMassa(unsigned id, longo valor);
longo FISICA_pegarDinamico(unsigned id);
char* FISICA_mudarDinamico(unsigned id, longo valor);
longo FISICA_pegarPodeRodar(unsigned id);
char* FISICA_mudarPodeRodar(unsigned id, longo valor);

// --- Figures (fisica_figuras.cpp) ---

void FISICA_figuras_criarTabela();
void FISICA_figuras_registrar();
// Releases every figure, attachment and shape; reiniciar: the engine vectors are already gone.
void FISICA_figuras_liberar(bool reiniciar);
// The figure with this id, or null.
_fisica_figura* FISICA_figura(unsigned id);

longo FISICA_figura_pegarDensidade(unsigned id);
char* FISICA_figura_mudarDensidade(unsigned id, longo valor);
longo FISICA_figura_pegarAtrito(unsigned id);
char* FISICA_figura_mudarAtrito(unsigned id, longo valor);
longo FISICA_figura_pegarAmortecimento(unsigned id);
char* FISICA_figura_mudarAmortecimento(unsigned id, longo valor);

// --- Collisions (fisica_colisoes.cpp) ---

// Current collision 0, both flags 'N'.
void FISICA_colisoes_reiniciar();
void FISICA_colisoes_criarTabelas();
void FISICA_colisoes_liberar(bool reiniciar);
// Puts the module's near callback on the dispatcher (see the contact-discard note there).
void FISICA_colisoes_instalar(btCollisionDispatcher* despachante);
// The contact-added callback.
bool FISICA_contatoAdicionado(btManifoldPoint& ponto, const btCollisionObjectWrapper* objeto0,
                              int parte0, int indice0, const btCollisionObjectWrapper* objeto1,
                              int parte1, int indice1);
// Ends at most one collision whose pair stopped touching.
void FISICA_colisoes_encerrar();
// Slots of the collision table: ids 1 to this, some of them empty.
unsigned FISICA_colisoes_quantidade();

// How collision handlers reach entity functions; tests may swap it (null restores the default).
typedef char* (*fisica_chamador)(unsigned entidade, const char* funcao);
void FISICA_mudarChamador(fisica_chamador chamador);
