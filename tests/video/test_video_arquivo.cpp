// Images read from a real resource archive, through the loader the game uses.
#include "arquivo/arquivo_fixture.h"
#include "video/video_teste.h"

using namespace teste_video;

// Fixture whose images are loaded from a resource folder opened by each test, not from the video
// tests' own loader.
class VideoRecursosTeste : public VideoTeste {
  protected:
    teste::PastaDeRecursos recursos;

    void SetUp() override {
        VideoTeste::SetUp();
        // With the test loader cleared, video_abrirImagem must find images in the opened resource
        // archive.
        video.carregar = nullptr;
        arquivo_iniciar('N');
    }
};

TEST_F(VideoRecursosTeste, ImagensVemDoArquivoDeRecursos) {
    sf::Image imagem;
    imagem.create(40, 20);
    // The left 20 columns are red-tinted and the right 20 blue-tinted, and green rises with y, so
    // each frame and row can be told apart.
    for (unsigned y = 0; y < 20; y++)
        for (unsigned x = 0; x < 40; x++)
            imagem.setPixel(x, y, x < 20 ? sf::Color(200, 10 * y, 0) : sf::Color(0, 10 * y, 200));
    ASSERT_NO_FATAL_FAILURE(
        recursos.abrir({{"personagem.png", teste::bytes(png(imagem))},
                        {"outra.png", teste::bytes(png(lisa(8, 8, sf::Color::Red)))}}));
    abrirJanela();
    // Two columns and one row cut the 40 x 20 image into two 20 x 20 frames.
    unsigned textura = video_abrirImagem("personagem.png", 2, 1);
    ASSERT_NE(0u, textura);
    unsigned a = video_criarAnimacao(textura);
    // A 20-pixel frame is 200 units wide: ten units per pixel.
    EXPECT_EQ(200, VIDEO_pegarImpressao(a)->largura);
    engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_ANIMACAO_QUADRO_X, a,
                                  1);
    // 1000 units puts the frame at pixel 100, so columns 100 to 119 show it and columns 99 and 120
    // stay black.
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
    EXPECT_EQ("VIDEO - Aviso: video_abrirImagem: \"nao-esta.png\" não existe no arquivo de "
              "recursos\n"
              "VIDEO - Caminho para imagem inválido.\n",
              testing::internal::GetCapturedStderr());
}
