// Images read from a real resource archive, through the loader the game uses.
#include <climits>
#include <sys/stat.h>

#include "arquivo/arquivo.h"
#include "arquivo/plataforma.h"
#include "video/video_teste.h"

using namespace teste_video;

namespace {

// Writes an archive at caminho holding the members, as the archive tool does.
bool escreverRecursos(const std::string& caminho,
                      const std::map<std::string, std::string>& membros) {
    _arquivo* destino = plataforma_criarArquivo(caminho.c_str());
    _arquivo* aes = arquivo_criarAES(destino, plataforma_chaveRecursos());
    unsigned arquivos = arquivo_criarArquivos(arquivo_criarXZ(aes));
    if (!arquivos) return false;
    for (auto& membro : membros) {
        _arquivo* m = arquivo_criarArquivo(arquivos, membro.first.c_str());
        if (!m) return false;
        m->escrever(m, membro.second.data(), (uint32_t)membro.second.size());
        m->fechar(m);
    }
    return arquivo_finalizarArquivos(arquivos) == nullptr;
}

} // namespace

class VideoRecursosTeste : public VideoTeste {
  protected:
    std::string pasta;
    char anterior[PATH_MAX] = "";

    void SetUp() override {
        VideoTeste::SetUp();
        video.carregar = nullptr;
        arquivo_iniciar('N');
        char modelo[] = "/tmp/zembrasca-recursos-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(modelo));
        pasta = modelo;
    }

    void TearDown() override {
        if (anterior[0]) {
            EXPECT_EQ(0, chdir(anterior));
        }
        unlink((pasta + "/recursos.dad").c_str());
        rmdir(pasta.c_str());
        VideoTeste::TearDown();
    }

    // Packs the members and opens the archive from its folder, as the game does at start-up.
    // Members are opened afresh from the working directory, so the test stays in that folder.
    void abrirRecursos(const std::map<std::string, std::string>& membros) {
        ASSERT_TRUE(escreverRecursos(pasta + "/recursos.dad", membros));
        ASSERT_NE(nullptr, getcwd(anterior, sizeof anterior));
        ASSERT_EQ(0, chdir(pasta.c_str()));
        ASSERT_EQ(nullptr, plataforma_iniciar('N'));
    }
};

TEST_F(VideoRecursosTeste, ImagensVemDoArquivoDeRecursos) {
    sf::Image imagem;
    imagem.create(40, 20);
    for (unsigned y = 0; y < 20; y++)
        for (unsigned x = 0; x < 40; x++)
            imagem.setPixel(x, y, x < 20 ? sf::Color(200, 10 * y, 0) : sf::Color(0, 10 * y, 200));
    abrirRecursos(
        {{"personagem.png", png(imagem)}, {"outra.png", png(lisa(8, 8, sf::Color::Red))}});
    abrirJanela();
    unsigned textura = video_abrirImagem("personagem.png", 2, 1);
    ASSERT_NE(0u, textura);
    unsigned a = video_criarAnimacao(textura);
    EXPECT_EQ(200, VIDEO_pegarImpressao(a)->largura);
    engine_propriedade_mudarValor(VIDEO_MODULO, 1, 2, a, 1);
    VIDEO_pegarImpressao(a)->x = 1000;
    video_atualizar(16);
    sf::Image q = quadro();
    for (unsigned y = 0; y < 20; y++)
        for (unsigned x = 0; x < 20; x++)
            ASSERT_TRUE(pixel(q, 100 + x, y, imagem.getPixel(20 + x, y)));
    EXPECT_TRUE(pixel(q, 99, 0, PRETO));
    EXPECT_TRUE(pixel(q, 120, 0, PRETO));

    video.log = 'S';
    testing::internal::CaptureStderr();
    EXPECT_EQ(0u, video_abrirImagem("nao-esta.png", 1, 1));
    EXPECT_EQ("VIDEO - Caminho para imagem inv\xe1"
              "lido.\n",
              testing::internal::GetCapturedStderr());
}
