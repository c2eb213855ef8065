// Fixture of the video tests: a started engine and video module, bodies of a stand-in physics
// module read through the registry, images served from memory, and a real window under the
// virtual display whose frames can be read back.
#pragma once

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include "core/engine.h"
#include "leitor_memoria.h"
#include "physics/fisica_tabela.h"
#include "video/video_interno.h"

namespace teste_video {

struct Corpo {
    longo x, y, r;
};

inline std::map<unsigned, Corpo>& corpos() {
    static std::map<unsigned, Corpo> c;
    return c;
}

inline void moverCorpo(unsigned id, longo x, longo y, longo r = 0) {
    corpos()[id] = {x, y, r};
}

template <longo Corpo::*campo> longo pegar(unsigned id) {
    auto it = corpos().find(id);
    return it == corpos().end() ? 0 : it->second.*campo;
}

template <longo Corpo::*campo> char* mudar(unsigned id, longo valor) {
    corpos()[id].*campo = valor;
    return nullptr;
}

// Only the registry is read by the video module: module 2, model 1, properties 1 to 3.
inline void registrarFisica() {
    engine_registrarModulo(FISICA_MODULO);
    engine_registrarModelo(FISICA_MODULO, FISICA_MODELO_CORPO);
    engine_registrarPropriedade(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_X,
                                pegar<&Corpo::x>, mudar<&Corpo::x>, 'N');
    engine_registrarPropriedade(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_Y,
                                pegar<&Corpo::y>, mudar<&Corpo::y>, 'N');
    engine_registrarPropriedade(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_ROTACAO,
                                pegar<&Corpo::r>, mudar<&Corpo::r>, 'N');
}

inline std::map<std::string, std::string>& arquivos() {
    static std::map<std::string, std::string> a;
    return a;
}

inline sf::InputStream* carregar(const char* nome) {
    auto it = arquivos().find(nome);
    return new teste::LeitorMemoria(it == arquivos().end() ? std::string() : it->second);
}

inline std::string lerArquivo(const char* caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Keeps a picture a test looked at, when ZEMBRASCA_CAPTURAS names a folder.
inline void guardar(const sf::Image& imagem, const std::string& nome) {
    if (const char* pasta = getenv("ZEMBRASCA_CAPTURAS"))
        imagem.saveToFile(std::string(pasta) + "/" + nome + ".png");
}

// The PNG bytes of an image (the library writes PNG to files only).
inline std::string png(const sf::Image& imagem) {
    char nome[] = "/tmp/zembrasca-video-XXXXXX.png";
    int fd = mkstemps(nome, 4);
    EXPECT_GE(fd, 0);
    close(fd);
    EXPECT_TRUE(imagem.saveToFile(nome));
    std::string bytes = lerArquivo(nome);
    unlink(nome);
    return bytes;
}

inline void servir(const char* nome, const sf::Image& imagem) {
    arquivos()[nome] = png(imagem);
}

inline sf::Image lisa(unsigned largura, unsigned altura, sf::Color cor) {
    sf::Image imagem;
    imagem.create(largura, altura, cor);
    return imagem;
}

inline std::string texto(sf::Color c) {
    char s[48];
    snprintf(s, sizeof s, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return s;
}

// Pixel (x, y) of a frame equals cor within tolerancia on each channel (alpha ignored).
inline ::testing::AssertionResult pixel(const sf::Image& imagem, unsigned x, unsigned y,
                                        sf::Color cor, int tolerancia = 0) {
    sf::Color p = imagem.getPixel(x, y);
    if (abs(p.r - cor.r) <= tolerancia && abs(p.g - cor.g) <= tolerancia &&
        abs(p.b - cor.b) <= tolerancia)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << texto(p) << ", expected " << texto(cor);
}

const sf::Color PRETO(0, 0, 0);

// Keeps every library loaded so far in memory until the process ends. The graphics driver is
// unloaded at exit, and what it leaves behind could not be told apart from our own leaks.
inline void fixarBibliotecas() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace teste_video

class VideoTeste : public ::testing::Test {
  protected:
    sf::RenderWindow janela;

    void SetUp() override {
        engine_iniciar(true);
        teste_video::corpos().clear();
        teste_video::arquivos().clear();
        teste_video::registrarFisica();
        ASSERT_EQ(nullptr, video_iniciar('N', 'N', 'N', &janela));
        video.carregar = teste_video::carregar;
    }

    void TearDown() override { video.carregar = nullptr; }

    // A window of this size shows the internal 1280 x 720 screen scaled to it (16:9 sizes fill
    // it; others get black bars).
    void abrirJanela(longo largura = 1280, longo altura = 720) {
        video.largura = largura;
        video.altura = altura;
        video_criarJanela();
        ASSERT_TRUE(janela.isOpen());
        teste_video::fixarBibliotecas();
    }

    sf::Image quadro() {
        sf::Image imagem;
        EXPECT_TRUE(VIDEO_capturar(&imagem));
        return imagem;
    }

    // A new animation of an image served under nome.
    unsigned animacao(const char* nome, const sf::Image& imagem, unsigned quadrosX = 1,
                      unsigned quadrosY = 1) {
        teste_video::servir(nome, imagem);
        unsigned textura = video_abrirImagem(nome, quadrosX, quadrosY);
        EXPECT_NE(0u, textura);
        return video_criarAnimacao(textura);
    }

    _video_impressao* impressao(unsigned id) { return VIDEO_pegarImpressao(id); }
};
