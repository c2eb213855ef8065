// Prints the reference page of the engine's properties and input elements, docs/propriedades.md,
// from the same tables that name them in the headers:
//
//   tabelas > docs/propriedades.md
//
// The page is committed so that it reads on the web without a build; a test fails when it no
// longer matches the tables.
#include <cstdio>

#include "audio/audio.h"
#include "core/dados.h"
#include "core/tempo.h"
#include "input/entrada.h"
#include "physics/fisica.h"
#include "video/video.h"

// One section of the page per model: the heading text, the module and model numbers printed under
// it, and the rows of its property table with their count.
struct Modelo {
    const char* titulo;
    unsigned modulo, modelo;
    const engine_linha* linhas;
    unsigned quantidade;
};

// Each array holds the rows of one header's table, expanded through that module's row macro, so
// the page follows whatever the headers list.
static const engine_linha CORPO[] = {FISICA_TABELA_CORPO(FISICA_LINHA)};
static const engine_linha FIGURA[] = {FISICA_TABELA_FIGURA(FISICA_LINHA)};
static const engine_linha IMPRESSAO[] = {VIDEO_TABELA_IMPRESSAO(VIDEO_LINHA)};
static const engine_linha REFERENCIA[] = {VIDEO_TABELA_REFERENCIA(VIDEO_LINHA)};
static const engine_linha CAMERA[] = {VIDEO_TABELA_CAMERA(VIDEO_LINHA)};
static const engine_linha GLOBAL[] = {AUDIO_TABELA_GLOBAL(AUDIO_LINHA)};
static const engine_linha LISTA[] = {AUDIO_TABELA_LISTA(AUDIO_LINHA)};
static const engine_linha VARIAVEL[] = {DADOS_TABELA_VARIAVEL(DADOS_LINHA)};
static const engine_linha ALEATORIO[] = {DADOS_TABELA_ALEATORIO(DADOS_LINHA)};
static const engine_linha CRONOMETRO[] = {TEMPO_TABELA_CRONOMETRO(TEMPO_LINHA)};

// Element count of a real array; given a pointer it would divide the pointer's size instead, so
// only the arrays declared here go through it.
#define TAMANHO(a) (unsigned)(sizeof a / sizeof *a)

// Sections print in this order, so adding a model takes one array above and one entry here, with
// its count from TAMANHO.
static const Modelo MODELOS[] = {
    {"Physics: bodies (`FISICA_MODELO_CORPO`; the position is the entity's id)", FISICA_MODULO,
     FISICA_MODELO_CORPO, CORPO, TAMANHO(CORPO)},
    {"Physics: figures (`FISICA_MODELO_FIGURA`)", FISICA_MODULO, FISICA_MODELO_FIGURA, FIGURA,
     TAMANHO(FIGURA)},
    {"Video: drawables (`VIDEO_MODELO_IMPRESSAO`)", VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, IMPRESSAO,
     TAMANHO(IMPRESSAO)},
    {"Video: camera references (`VIDEO_MODELO_REFERENCIA`)", VIDEO_MODULO, VIDEO_MODELO_REFERENCIA,
     REFERENCIA, TAMANHO(REFERENCIA)},
    {"Video: cameras (`VIDEO_MODELO_CAMERA`)", VIDEO_MODULO, VIDEO_MODELO_CAMERA, CAMERA,
     TAMANHO(CAMERA)},
    {"Audio: the global volume (`AUDIO_MODELO_GLOBAL`, position 1)", AUDIO_MODULO,
     AUDIO_MODELO_GLOBAL, GLOBAL, TAMANHO(GLOBAL)},
    {"Audio: sound lists (`AUDIO_MODELO_LISTA`)", AUDIO_MODULO, AUDIO_MODELO_LISTA, LISTA,
     TAMANHO(LISTA)},
    {"Data: variables (`DADOS_MODELO_VARIAVEL`; the position from "
     "`dados_variavel_pegarPosicao`)",
     DADOS_MODULO, DADOS_MODELO_VARIAVEL, VARIAVEL, TAMANHO(VARIAVEL)},
    {"Data: random numbers (`DADOS_MODELO_ALEATORIO`)", DADOS_MODULO, DADOS_MODELO_ALEATORIO,
     ALEATORIO, TAMANHO(ALEATORIO)},
    {"Time: chronometers (`TEMPO_MODELO_CRONOMETRO`)", TEMPO_MODULO, TEMPO_MODELO_CRONOMETRO,
     CRONOMETRO, TAMANHO(CRONOMETRO)},
};

// Input elements have their own row type, printed with a number, a name and a meaning but no unit,
// range or access.
static const entrada_linha TECLADO[] = {ENTRADA_TABELA_TECLADO(ENTRADA_LINHA)};
static const entrada_linha MOUSE[] = {ENTRADA_TABELA_MOUSE(ENTRADA_LINHA)};
static const entrada_linha JOYSTICK[] = {ENTRADA_TABELA_JOYSTICK(ENTRADA_LINHA)};

// Only the first two characters decide. A string starting "le" gives read and write, any other
// starting 'l' gives read only, and anything else gives write only, noted as reading 0.
static const char* acesso(const char* a) {
    if (a[0] == 'l' && a[1] == 'e') return "read, write";
    return a[0] == 'l' ? "read" : "write (reads 0)";
}

// Writes only the Range cell, with no line break, so main can finish the same table row after it.
static void faixa(const engine_linha& l) {
    if (l.faixa == ENGINE_SEM_FAIXA) {
        printf("—");
        return;
    }
    // INT32_MAX as the top means no upper bound. For example, minimum 0 prints "0 or more", while
    // 1 and 10 print "1..10".
    if (l.maximo == INT32_MAX)
        printf("%d or more", l.minimo);
    else
        printf("%d..%d", l.minimo, l.maximo);
    // A bounded range takes at most one of these tails, as in "0..100, others refused". Any other
    // faixa value prints the bare range.
    if (l.faixa == ENGINE_FAIXA_RECUSADA) printf(", others refused");
    if (l.faixa == ENGINE_FAIXA_LIMITADA) printf(", others limited to it");
}

// Prints one heading and a three-column table per input device, with rows in the order of the
// device's table.
static void elementos(const char* titulo, const entrada_linha* linhas, unsigned quantidade) {
    printf("\n### %s\n\n| No. | Name | Meaning |\n|---|---|---|\n", titulo);
    for (unsigned i = 0; i < quantidade; i++)
        printf("| %d | `%s` | %s |\n", linhas[i].numero, linhas[i].nome, linhas[i].significado);
}

// Everything goes to standard output in one pass: the introduction, a section for each model, then
// the input devices. It always returns 0.
int main() {
    printf("# Properties and input elements\n\n"
           "<!-- Made by the tabelas tool from the src/*/*_tabela.h tables: edit those, then "
           "run `build/tabelas > docs/propriedades.md`. -->\n\n"
           "Every property is read with `engine_propriedade_pegarValor(module, model, property, "
           "id, nullptr)` and written with `engine_propriedade_mudarValor(module, model, "
           "property, id, value)`, and can be bound to value resources and changed by "
           "configurations (see [the engine's guide](motor.md)). Each module's header names "
           "its models and properties: `FISICA_MODELO_CORPO` and `FISICA_CORPO_X` come with "
           "`physics/fisica.h`. The models most used have calls of their own that take "
           "only their own names (another model's name does not compile): "
           "`fisica_corpo_pegar(id, FISICA_CORPO_X)` and `fisica_corpo_mudar(id, "
           "FISICA_CORPO_X, value)`, and likewise `fisica_figura_`, `video_impressao_`, "
           "`video_referencia_`, `video_camera_`, `audio_lista_` and `tempo_cronometro_`.\n\n"
           "Units: a px is a pixel of the internal screen (1280 × 720), so lengths are mostly "
           "in tenths of a pixel; flags are `'S'` and `'N'`. The range column says which values "
           "mean something; where it says *refused*, the setter returns a message and changes "
           "nothing, where it says *limited*, the nearest bound is kept; elsewhere the value is "
           "stored as given. A property that reads in another unit than it is written says "
           "so in its unit.\n");
    for (const Modelo& m : MODELOS) {
        // Module and model numbers print unsigned, as stored in Modelo, so the reader can use them
        // where the named constants are not at hand.
        printf("\n## %s\n\nModule %u, model %u.\n\n", m.titulo, m.modulo, m.modelo);
        printf("| No. | Name | Unit | Range | Access | Meaning |\n|---|---|---|---|---|---|\n");
        // Each row prints in three pieces because the Range cell comes from faixa between the
        // fixed columns.
        for (unsigned i = 0; i < m.quantidade; i++) {
            const engine_linha& l = m.linhas[i];
            printf("| %u | `%s` | %s | ", l.numero, l.nome, l.unidade);
            faixa(l);
            printf(" | %s | %s |\n", acesso(l.acesso), l.significado);
        }
    }
    // This text gives the device numbering. The tables below give only the element numbers, which
    // are shared by every device number of one kind.
    printf("\n## Input devices and elements\n\n"
           "`entrada_pegarDispositivo()` answers `ENTRADA_TECLADO` (0), `ENTRADA_MOUSE` (1) or "
           "`ENTRADA_JOYSTICK` + n for joystick n (0..7); `entrada_pegarElemento()` answers "
           "one of the elements below, which `entrada_pegarBotaoPressionado(device, element)` "
           "and `entrada_pegarValor(device, element)` take too. Mouse buttons and axes share "
           "numbers: a press or release names a button, an axis event an axis.\n");
    // Joystick elements print once, since the same table serves joystick n for each n from 0 to 7.
    elementos("Keyboard (`ENTRADA_TECLADO`)", TECLADO, TAMANHO(TECLADO));
    elementos("Mouse (`ENTRADA_MOUSE`)", MOUSE, TAMANHO(MOUSE));
    elementos("Joystick (`ENTRADA_JOYSTICK` + n)", JOYSTICK, TAMANHO(JOYSTICK));
    return 0;
}
