// The launcher icon: the character on a ledge, framed by the cave's rock, with the warm light
// of the title screen behind it. Drawn at every size instead of scaled, so small icons stay sharp.
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "materiais.h"
#include "recursos.h"

namespace {

bool criarPastas(const std::string& caminho) {
    for (size_t barra = caminho.find('/', 1);; barra = caminho.find('/', barra + 1)) {
        std::string pasta = caminho.substr(0, barra);
        if (mkdir(pasta.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (barra == std::string::npos) return true;
    }
}

} // namespace

Imagem recursos_icone(int tamanho) {
    float t = (float)tamanho, borda = t / 16, lado = t - 2 * borda;
    Imagem img = imagem_criar(tamanho, tamanho);
    Caminho fundo;
    caminho_retanguloArredondado(fundo, borda, borda, lado, lado, t / 6);
    material_sombra(img, fundo, 0, t / 64, t / 48, 0.6f);
    imagem_preencher(
        img, fundo,
        pintura_linear({0, borda}, cor_hex(paleta::TEAL), {0, t - borda}, cor_hex(paleta::SOMBRA)));
    material_brilho(img, {t / 2, t * 0.42f}, t * 0.45f, cor_hex(0xc98a4a), 0.55f);
    // The ledge the character stands on.
    Caminho chao;
    caminho_retangulo(chao, borda, t * 0.78f, lado, t * 0.22f - borda);
    Imagem pedra = imagem_criar(tamanho, tamanho);
    imagem_preencher(pedra, chao, material_pedra(23, cor_hex(paleta::PEDRA), t / 10));
    imagem_recortarPorMascara(pedra, mascara_caminho(fundo, tamanho, tamanho));
    imagem_compor(img, pedra, 0, 0);
    material_bisel(img, chao, t / 128, 0.8f);
    // The sheet's frames are 128 pixels with the feet near the bottom: standing at rest.
    Imagem personagem = recursos_quadroPersonagem(0, 0, t * 0.8f / 128);
    imagem_compor(img, personagem, (tamanho - personagem.largura) / 2,
                  (int)(t * 0.8f) - personagem.altura);
    material_bisel(img, fundo, t / 96, 0.5f);
    return img;
}

bool recursos_gerarIcones(const std::string& pasta) {
    for (int tamanho : {48, 128, 256}) {
        std::string lado = std::to_string(tamanho);
        std::string destino = pasta + "/hicolor/" + lado + "x" + lado + "/apps";
        if (!criarPastas(destino) ||
            !imagem_salvarPng(recursos_icone(tamanho), destino + "/zembrasca.png"))
            return false;
    }
    return true;
}
