#include "core/entidades.h"

#include <cstdlib>

#include "core/dados.h"
#include "core/entidades_interno.h"
#include "physics/fisica.h"

// Zembrasca's registration, when its content is linked into the program (weak: the engine
// alone does not pull the game in).
__attribute__((weak)) char* conteudo_registrar_entidades();

static const char* ENTIDADES_FORMATO = "ENTIDADES - %s";

static char ENTIDADES_ENTIDADE_INVALIDA[] = "Entidade invalida";
static char ENTIDADES_MODELO_INVALIDO[] = "Modelo invalido";
static char ENTIDADES_FUNCAO_INVALIDA[] = "Funcao invalida";

struct _entidades_modelo {
    entidades_funcao construtor;
    unsigned funcoes; // named index: lower-cased name -> entidades_funcao
};

struct _entidades_entidade {
    unsigned modeloEntidade;
};

static struct {
    char log;
    unsigned modelos, entidades;
    entidades_registro registro = conteudo_registrar_entidades;
} entidades;

void ENTIDADES_logar(const char* mensagem, int valor) {
    engine_logar(entidades.log, ENTIDADES_FORMATO, mensagem, valor);
}

void entidades_mudarRegistro(entidades_registro registro) {
    entidades.registro = registro ? registro : conteudo_registrar_entidades;
}

static _entidades_modelo* ENTIDADES_modelo(unsigned modelo) {
    return (_entidades_modelo*)engine_vetorPersistente_pegarPonteiro(ENTIDADES_MODULO,
                                                                     entidades.modelos, modelo);
}

// Entity id = position + 1, so id 1 (the mouse pointer's body) maps to the invalid position 0.
static _entidades_entidade* ENTIDADES_entidade(unsigned id) {
    if (id < 2) return nullptr;
    return (_entidades_entidade*)engine_vetorPersistente_pegarPonteiro(ENTIDADES_MODULO,
                                                                       entidades.entidades, id - 1);
}

char* entidades_iniciar(char log) {
    entidades.log = log;
    ENTIDADES_logar("Iniciando m\xf3"
                    "dulo de entidades",
                    -1);
    if (char* erro = engine_registrarModulo(ENTIDADES_MODULO)) {
        char prefixo[] = "N\xe3o foi possivel registrar o modulo de entidades: ";
        char* mensagem = dados_texto_concatenar(prefixo, erro);
        free(erro);
        return mensagem;
    }
    entidades.modelos = engine_criarVetorPersistente(ENTIDADES_MODULO);
    entidades.entidades = engine_criarVetorPersistente(ENTIDADES_MODULO);
    if (entidades.registro)
        if (char* texto = entidades.registro()) ENTIDADES_logar(texto, -1);
    return nullptr;
}

int entidades_finalizar() {
    return 0;
}

unsigned entidades_criarModelo(entidades_funcao construtor) {
    _entidades_modelo* modelo = (_entidades_modelo*)malloc(sizeof *modelo);
    if (!modelo) return 0;
    modelo->construtor = construtor;
    modelo->funcoes = engine_criarVetorPonteiro(ENTIDADES_MODULO);
    unsigned id =
        modelo->funcoes
            ? engine_vetorPersistente_adicionarPonteiro(ENTIDADES_MODULO, entidades.modelos, modelo)
            : 0;
    if (!id) {
        if (modelo->funcoes) engine_destruirVetorPonteiro(ENTIDADES_MODULO, modelo->funcoes);
        free(modelo);
    }
    return id;
}

char* entidades_modelo_criarFuncao(unsigned modelo, const char* nome, entidades_funcao funcao) {
    _entidades_modelo* m = ENTIDADES_modelo(modelo);
    if (!m) return ENTIDADES_MODELO_INVALIDO;
    if (!nome || !funcao) return ENTIDADES_FUNCAO_INVALIDA;
    engine_vetorPonteiro_indice_adicionarPonteiro(ENTIDADES_MODULO, m->funcoes, nome,
                                                  (void*)funcao);
    return nullptr;
}

unsigned entidades_criarEntidade(unsigned modelo, longo x, longo y) {
    _entidades_modelo* m = ENTIDADES_modelo(modelo);
    if (!m) return 0;
    _entidades_entidade* entidade = (_entidades_entidade*)malloc(sizeof *entidade);
    if (!entidade) return 0;
    entidade->modeloEntidade = modelo;
    unsigned posicao =
        engine_vetorPersistente_adicionarPonteiro(ENTIDADES_MODULO, entidades.entidades, entidade);
    if (!posicao) {
        free(entidade);
        return 0;
    }
    unsigned id = posicao + 1;
    fisica_criarCorpo(id, x, y);
    if (m->construtor) m->construtor(id);
    return id;
}

int entidades_destruirEntidade(unsigned id) {
    if (!ENTIDADES_entidade(id)) return 0;
    engine_vetorPersistente_removerPosicao(ENTIDADES_MODULO, entidades.entidades, id - 1);
    // The body carries the id: left behind, it would keep colliding and block the id's reuse.
    fisica_destruirCorpo(id);
    return 0;
}

char* entidades_entidade_chamarFuncao(unsigned id, const char* nome) {
    _entidades_entidade* entidade = ENTIDADES_entidade(id);
    if (!entidade) return ENTIDADES_ENTIDADE_INVALIDA;
    _entidades_modelo* modelo = ENTIDADES_modelo(entidade->modeloEntidade);
    if (!modelo) return ENTIDADES_MODELO_INVALIDO;
    if (!nome) return ENTIDADES_FUNCAO_INVALIDA;
    entidades_funcao funcao = (entidades_funcao)engine_vetorPonteiro_indice_pegarPonteiro(
        ENTIDADES_MODULO, modelo->funcoes, nome);
    if (!funcao) return ENTIDADES_FUNCAO_INVALIDA;
    funcao(id);
    return nullptr;
}
