#include "arquivo/plataforma.h"

#include <cstdio>

static const char* PLATAFORMA_FORMATO = "PLATAFORMA - %s";
static char ERRO_ABRIR_RECURSOS[] = "Erro ao abrir arquivo de recursos";

static struct {
    char log;
    FILE* recursos;
} plataforma;

static void PLATAFORMA_logar(const char* mensagem, int valor) {
    engine_logar(plataforma.log, PLATAFORMA_FORMATO, mensagem, valor);
}

char* plataforma_iniciar(char log) {
    plataforma.log = log;
    PLATAFORMA_logar("Iniciando m\xf3" "dulo de plataforma", -1);
    plataforma.recursos = fopen("recursos.dad", "rb");
    if (!plataforma.recursos) {
        PLATAFORMA_logar(ERRO_ABRIR_RECURSOS, -1);
        return ERRO_ABRIR_RECURSOS;
    }
    PLATAFORMA_logar("M\xf3" "dulo de plataforma iniciado com sucesso", -1);
    return nullptr;
}

void plataforma_atualizar() {}

void plataforma_finalizar() {}

// Until the archive chain lands every member is missing.
Recurso::Recurso(const char*) : arquivo(nullptr) {}
Recurso::~Recurso() {}
sf::Int64 Recurso::read(void*, sf::Int64) { return 0; }
sf::Int64 Recurso::seek(sf::Int64 posicao) { return posicao; }
sf::Int64 Recurso::tell() { return 0; }
sf::Int64 Recurso::getSize() { return 0; }

Recurso* plataforma_pegarRecurso(const char* nome) { return new Recurso(nome); }
