// Pictures read from a folder of members, read again when their files change.
#include "arquivo/arquivo_fixture.h"
#include "arquivo/pasta_teste.h"
#include "video/video_teste.h"

using namespace teste_video;

namespace {

// Columns of equal width, one colour each.
sf::Image colunas(unsigned largura, unsigned altura, std::vector<sf::Color> cores) {
    sf::Image imagem;
    imagem.create(largura, altura);
    for (unsigned y = 0; y < altura; y++)
        for (unsigned x = 0; x < largura; x++)
            imagem.setPixel(x, y, cores[x * cores.size() / largura]);
    return imagem;
}

const sf::Color VERMELHO(220, 0, 0), AMARELO(220, 220, 0), AZUL(0, 0, 220), VERDE(0, 220, 0),
    ROSA(220, 0, 220);

class VideoPastaTeste : public VideoTeste {
  protected:
    teste::PastaDeMembros pasta;

    void SetUp() override {
        VideoTeste::SetUp();
        video.carregar = nullptr;
        arquivo_iniciar('N');
        ASSERT_EQ(pasta.iniciar(), nullptr);
        abrirJanela();
    }
    void TearDown() override {
        VideoTeste::TearDown();
        plataforma_mudarPasta(nullptr);
    }

    // A two-frame picture nome showing its second frame at 100 px from the left.
    unsigned mostrar(const char* nome, unsigned* textura) {
        pasta.gravar(nome, png(colunas(40, 20, {VERMELHO, AMARELO})));
        *textura = video_abrirImagem(nome, 2, 1);
        EXPECT_NE(0u, *textura);
        unsigned a = video_criarAnimacao(*textura);
        engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_ANIMACAO_QUADRO_X,
                                      a, 1);
        engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_X, a,
                                      1000);
        video_atualizar(16);
        sf::Image q = quadro();
        EXPECT_TRUE(pixel(q, 102, 5, AMARELO));
        EXPECT_TRUE(pixel(q, 117, 5, AMARELO));
        return a;
    }
};

// Every drawable of the picture shows the new one at once, under the same texture id; frames
// are cut from its size by the same grid, and drawables keep their size.
TEST_F(VideoPastaTeste, ImagemQueMudaELidaDeNovo) {
    unsigned textura = 0;
    unsigned a = mostrar("muda.png", &textura);
    pasta.gravar("muda.png", png(colunas(80, 40, {AZUL, AZUL, VERDE, ROSA})));
    teste::PastaDeMembros::olhar();
    video_atualizar(16);
    sf::Image q = quadro();
    EXPECT_TRUE(pixel(q, 102, 5, VERDE));
    EXPECT_TRUE(pixel(q, 117, 5, ROSA));
    EXPECT_TRUE(pixel(q, 102, 25, PRETO)); // 20 px high, as before
    EXPECT_EQ(VIDEO_pegarTextura(textura)->largura, 80u);
    EXPECT_EQ(VIDEO_pegarImpressao(a)->largura, 200);
    // A drawable made now takes the new frame size, as the first ones took the old.
    EXPECT_EQ(VIDEO_pegarImpressao(video_criarAnimacao(textura))->largura, 400);
    // Taken once: nothing more happens on the next frames.
    video_atualizar(16);
    EXPECT_TRUE(pixel(quadro(), 117, 5, ROSA));
}

// A file cut short (saved half-way) or that is no picture at all keeps the picture there was,
// with one warning; the next good file is taken.
TEST_F(VideoPastaTeste, ArquivoQueNaoSeLeGuardaAImagemAnterior) {
    std::string inteira = png(colunas(80, 40, {AZUL, VERDE}));
    struct Caso {
        const char* nome;
        std::string bytes;
    } casos[] = {{"metade.png", inteira.substr(0, inteira.size() / 2)}, {"nada.png", "nada"}};
    for (const Caso& c : casos) {
        unsigned textura = 0;
        unsigned a = mostrar(c.nome, &textura);
        pasta.gravar(c.nome, c.bytes);
        teste::PastaDeMembros::olhar();
        testing::internal::CaptureStderr();
        video_atualizar(16);
        video_atualizar(16);
        // The media library says why too, on its own error stream.
        std::string erro = testing::internal::GetCapturedStderr(),
                    aviso = std::string("VIDEO - Aviso: a imagem ") + c.nome +
                            " mudou e não se lê: fica a anterior\n";
        size_t primeiro = erro.find(aviso);
        EXPECT_NE(primeiro, std::string::npos) << erro;
        EXPECT_EQ(erro.find(aviso, primeiro + 1), std::string::npos) << erro;
        EXPECT_TRUE(pixel(quadro(), 117, 5, AMARELO)) << c.nome;
        EXPECT_EQ(VIDEO_pegarTextura(textura)->largura, 40u);

        pasta.gravar(c.nome, inteira);
        teste::PastaDeMembros::olhar();
        video_atualizar(16);
        EXPECT_TRUE(pixel(quadro(), 117, 5, VERDE)) << c.nome;
        EXPECT_EQ(video_destruirImpressao(a), nullptr);
    }
}

} // namespace
