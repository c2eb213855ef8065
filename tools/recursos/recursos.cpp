/*
 * Maps each output file name to a function that makes its picture or sound, and writes the
 * requested entries into a folder as PNG or OGG files. recursos_gerar first checks the names
 * against the table, then counts what will be written, then generates in table order, printing
 * progress when asked. recursos_gerarDocs builds the documentation pictures: a contact sheet of
 * screens and objects on checkerboards, the character sheet at half size, and a reduced view of
 * the level saved before and after its figures are outlined.
 */
#include "recursos.h"

#include "materiais.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace {

// Each entry sets exactly one generator: the picture function in the second field or the sound
// function in the third. recursos_gerar picks between them by whether imagem is set. The rooms and
// the icon go through lambdas because their generators take an argument. The table's order is the
// order files are written and numbered.
const std::vector<RecursoGerado> LISTA = {
    {"template.png", recursos_personagem, nullptr},
    {"bloco.png", recursos_bloco, nullptr},
    {"porta.png", recursos_porta, nullptr},
    {"bau.png", recursos_bau, nullptr},
    {"botao.png", recursos_botao, nullptr},
    {"alavanca-base.png", recursos_alavancaBase, nullptr},
    {"alavanca-alavanca.png", recursos_alavancaHaste, nullptr},
    {"chaves.png", recursos_chaves, nullptr},
    {"fundo.png", recursos_fundo, nullptr},
    {"logo.png", recursos_logo, nullptr},
    {"visao.png", recursos_visao, nullptr},
    {"morreu.png", recursos_morreu, nullptr},
    {"pausa.png", recursos_pausa, nullptr},
    {"menu.png", recursos_menu, nullptr},
    {"volume.png", recursos_volume, nullptr},
    {"vermelho.png", recursos_vermelho, nullptr},
    {"preto.png", recursos_preto, nullptr},
    {"creditos1.png", recursos_creditos1, nullptr},
    {"creditos2.png", recursos_creditos2, nullptr},
    {"parede.png", recursos_parede, nullptr},
    {"sala1a.png", [] { return recursos_sala("sala1a.png"); }, nullptr},
    {"sala1b.png", [] { return recursos_sala("sala1b.png"); }, nullptr},
    {"sala2a.png", [] { return recursos_sala("sala2a.png"); }, nullptr},
    {"sala2b.png", [] { return recursos_sala("sala2b.png"); }, nullptr},
    {"sala3a.png", [] { return recursos_sala("sala3a.png"); }, nullptr},
    {"sala3b.png", [] { return recursos_sala("sala3b.png"); }, nullptr},
    {"fim.png", [] { return recursos_sala("fim.png"); }, nullptr},
    {"fim2.png", recursos_fim2, nullptr},
    {"branco.png", recursos_branco, nullptr},
    {"icone.png", [] { return recursos_icone(64); }, nullptr},
    {"fundo.ogg", nullptr, recursos_musica},
    {"bloco.ogg", nullptr, recursos_rumor},
    {"quebrou.ogg", nullptr, recursos_queda},
};

bool criarPasta(const std::string& pasta) {
    // A folder that already exists counts as success. mkdir makes only the last level, so parent
    // folders must already exist.
    return mkdir(pasta.c_str(), 0755) == 0 || errno == EEXIST;
}

// Draws a picture into a cell of a sheet, reduced, over a checkerboard that shows transparency,
// with its name below.
void celula(Imagem& folha, const Imagem& img, int reducao, int x, int y, const char* nome) {
    // A reducao of 0 or 1 keeps the picture as it is; the object cells pass 0.
    Imagem reduzida = reducao > 1 ? imagem_reduzir(img, reducao) : img;
    Imagem xadrez = imagem_criar(reduzida.largura, reduzida.altura);
    imagem_pintarTudo(xadrez, [](float px, float py) {
        // The squares are 8 px in the reduced picture's own pixels, so they have the same size in
        // every cell.
        bool claro = (((int)px / 8) + ((int)py / 8)) % 2 == 0;
        return cor_hex(claro ? 0x3a5557 : 0x2f4749);
    });
    // The picture goes over the checkerboard first, so its transparent parts show the squares.
    // Only then is the result put on the sheet.
    imagem_compor(xadrez, reduzida, 0, 0);
    imagem_compor(folha, xadrez, x, y);
    std::u32string texto(nome, nome + std::char_traits<char>::length(nome));
    // The label is set 18 px below the bottom of the reduced picture, at size 15.
    Mascara m = texto_mascara(recursos_fonteTexto(), 15, texto, (float)x,
                              (float)(y + reduzida.altura + 18), folha.largura, folha.altura);
    imagem_pintarMascara(folha, m, pintura_solida(cor_hex(paleta::TEXTO)));
}

// Each pixel repeated fator times each way, for small pictures on the sheet.
Imagem ampliar(const Imagem& img, int fator) {
    // Nearest-neighbour enlargement. For example, a 2x2 picture with fator 3 becomes 6x6, and
    // output pixel (4,5) reads source pixel (1,1).
    Imagem saida = imagem_criar(img.largura * fator, img.altura * fator);
    for (int j = 0; j < saida.altura; j++)
        for (int i = 0; i < saida.largura; i++)
            for (int c = 0; c < 4; c++)
                saida.px[((size_t)j * saida.largura + i) * 4 + c] =
                    img.px[((size_t)(j / fator) * img.largura + i / fator) * 4 + c];
    return saida;
}

} // namespace

const std::vector<RecursoGerado>& recursos_lista() {
    return LISTA;
}

Fonte* recursos_fonteTitulo() {
    // The font is opened again on every call; nothing is kept here.
    return fonte_abrir(std::string(RECURSOS_DIR_FONTES) + "/DejaVuSerif-Bold.ttf");
}

Fonte* recursos_fonteTexto() {
    return fonte_abrir(std::string(RECURSOS_DIR_FONTES) + "/DejaVuSans.ttf");
}

int recursos_gerar(const std::string& pasta, const std::vector<std::string>& nomes, bool mostrar) {
    if (!criarPasta(pasta)) {
        fprintf(stderr, "N\xe3o foi poss\xedvel criar a pasta %s\n", pasta.c_str());
        return 1;
    }
    int falhas = 0;
    // Unknown names are counted as failures but do not stop the known ones from being written.
    for (const std::string& nome : nomes) {
        bool conhecido = false;
        for (const RecursoGerado& r : LISTA) conhecido = conhecido || nome == r.nome;
        if (!conhecido) {
            fprintf(stderr, "Recurso desconhecido: %s\n", nome.c_str());
            falhas++;
        }
    }
    // The total is counted before writing so progress can read [n/total]. Since the count loops
    // over LISTA, a name given twice is counted once.
    int total = 0, feitos = 0;
    for (const RecursoGerado& r : LISTA) {
        bool pedido = nomes.empty();
        for (const std::string& nome : nomes) pedido = pedido || nome == r.nome;
        total += pedido;
    }
    for (const RecursoGerado& r : LISTA) {
        bool pedido = nomes.empty();
        for (const std::string& nome : nomes) pedido = pedido || nome == r.nome;
        if (!pedido) continue;
        std::string caminho = pasta + "/" + r.nome;
        bool ok =
            r.imagem ? imagem_salvarPng(r.imagem(), caminho) : som_salvarOgg(r.som(), caminho);
        // feitos also counts files that failed to save, so the printed numbers can skip.
        feitos++;
        if (!ok) {
            fprintf(stderr, "Erro ao gravar %s\n", caminho.c_str());
            falhas++;
        } else if (mostrar) {
            printf("[%2d/%d] %s\n", feitos, total, r.nome);
            fflush(stdout);
        }
    }
    // 0 means every requested file was written. The early return of 1 is for a folder that could
    // not be made.
    return falhas;
}

bool recursos_gerarDocs(const std::string& pasta) {
    if (!criarPasta(pasta)) return false;
    // Contact sheet: screens at a quarter size, objects at their size or double.
    Imagem folha = imagem_criar(1400, 900, cor_hex(0x13292c));
    const struct {
        const char* nome;
        Imagem (*gerar)();
    } telas[] = {{"fundo.png", recursos_fundo},         {"logo.png", recursos_logo},
                 {"visao.png", recursos_visao},         {"morreu.png", recursos_morreu},
                 {"creditos1.png", recursos_creditos1}, {"creditos2.png", recursos_creditos2},
                 {"vermelho.png", recursos_vermelho},   {"preto.png", recursos_preto}};
    // Four columns 345 px apart and two rows 215 px apart. At reduction 4, a 1280-wide screen
    // takes 320 px of its cell.
    for (int i = 0; i < 8; i++) {
        // The one-colour overlays are tiny; show them at the screen's size like the others.
        Imagem tela = telas[i].gerar();
        // For example, a 10 px wide overlay is enlarged by 128 to reach 1280. A width that does
        // not divide 1280 ends up somewhat narrower.
        if (tela.largura < 1280) tela = ampliar(tela, 1280 / tela.largura);
        celula(folha, tela, 4, 20 + (i % 4) * 345, 20 + (i / 4) * 215, telas[i].nome);
    }
    int y = 460;
    celula(folha, recursos_porta(), 0, 20, y, "porta.png");
    celula(folha, ampliar(recursos_bau(), 2), 0, 100, y, "bau.png");
    celula(folha, recursos_chaves(), 0, 700, y, "chaves.png");
    celula(folha, recursos_bloco(), 2, 1300, y, "bloco.png");
    celula(folha, ampliar(recursos_botao(), 2), 0, 880, y, "botao.png");
    celula(folha, ampliar(recursos_alavancaBase(), 2), 0, 880, y + 110, "alavanca-base.png");
    celula(folha, ampliar(recursos_alavancaHaste(), 2), 0, 1060, y, "alavanca-alavanca.png");
    Imagem personagem = recursos_personagem();
    // Frames are 128 px squares. This takes the 10 frames of the row at y 128; the next call takes
    // the 6 frames of the row at y 384.
    celula(folha, imagem_recortar(personagem, 0, 128, 128 * 10, 128), 2, 20, y + 300,
           "template.png (linha 1)");
    celula(folha, imagem_recortar(personagem, 0, 384, 128 * 6, 128), 2, 700, y + 300,
           "template.png (linha 3)");
    // Once a save fails, the && chain skips the saves after it and false is returned.
    bool ok = imagem_salvarPng(folha, pasta + "/recursos.png");
    // The character sheet at half size.
    Imagem tira = imagem_criar(personagem.largura / 2, personagem.altura / 2, cor_hex(0x2f4749));
    imagem_compor(tira, imagem_reduzir(personagem, 2), 0, 0);
    ok = ok && imagem_salvarPng(tira, pasta + "/personagem.png");
    // The whole level at a sixth of its size.
    const int reducao = 6;
    Imagem nivel = recursos_vistaNivel(mapa_limites(), reducao);
    ok = ok && imagem_salvarPng(nivel, pasta + "/nivel.png");
    // The outlines are drawn into the same image after nivel.png is saved, so the plain view must
    // be written first.
    recursos_contornarFiguras(nivel, mapa_limites(), reducao);
    return ok && imagem_salvarPng(nivel, pasta + "/nivel-figuras.png");
}
