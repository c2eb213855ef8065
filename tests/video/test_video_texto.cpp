// Texts in DejaVu fonts: size from the bounds, styles, squeezing, the 8-bit characters, cuts,
// setters' refusals, ownership of the text buffer and fonts read from a real archive.
#include "arquivo/arquivo_fixture.h"
#include "video/video_teste.h"

using namespace teste_video;

namespace {

const char* DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* DEJAVU_MONO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Bounds of an independent text object built straight from the font file.
sf::FloatRect limites(const sf::String& texto, unsigned tamanho, sf::Uint32 estilo = 0,
                      const char* arquivo = DEJAVU) {
    static std::map<std::string, sf::Font> fontes;
    sf::Font& fonte = fontes[arquivo];
    if (fonte.getInfo().family.empty()) {
        EXPECT_TRUE(fonte.loadFromFile(arquivo));
    }
    sf::Text t(texto, fonte, tamanho);
    t.setStyle(estilo);
    return t.getLocalBounds();
}

// Smallest rectangle holding every pixel brighter than black.
sf::IntRect caixa(const sf::Image& q) {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    sf::Vector2u t = q.getSize();
    for (unsigned y = 0; y < t.y; y++)
        for (unsigned x = 0; x < t.x; x++) {
            sf::Color p = q.getPixel(x, y);
            if (p.r + p.g + p.b < 60) continue;
            x0 = std::min(x0, (int)x), y0 = std::min(y0, (int)y);
            x1 = std::max(x1, (int)x), y1 = std::max(y1, (int)y);
        }
    return sf::IntRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

bool escuro(const sf::Image& q) {
    return caixa(q).width <= 0;
}

} // namespace

class EscrituraTeste : public VideoTeste {
  protected:
    unsigned fonte = 0;
    void SetUp() override {
        VideoTeste::SetUp();
        arquivos()["DejaVuSans.ttf"] = lerArquivo(DEJAVU);
        arquivos()["DejaVuSansMono.ttf"] = lerArquivo(DEJAVU_MONO);
        fonte = video_abrirFonte("DejaVuSans.ttf");
        ASSERT_NE(0u, fonte);
    }
    longo valor(unsigned id, unsigned propriedade) {
        return engine_propriedade_pegarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, propriedade, id,
                                             nullptr);
    }
    char* mudar(unsigned id, unsigned propriedade, longo v) {
        return engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, propriedade, id,
                                             v);
    }
};

TEST_F(EscrituraTeste, TamanhoVemDosLimitesEAcompanhaEstilos) {
    unsigned t = video_criarEscritura(fonte, "Zembrasca", 40);
    ASSERT_NE(0u, t);
    sf::FloatRect l = limites("Zembrasca", 40);
    EXPECT_EQ((longo)(l.width * 10), impressao(t)->largura);
    EXPECT_EQ((longo)(l.height * 10), impressao(t)->altura);
    EXPECT_EQ(1, impressao(t)->tipo);
    EXPECT_EQ((longo)fonte, valor(t, VIDEO_ESCRITURA_FONTE));
    EXPECT_EQ(40, valor(t, VIDEO_ESCRITURA_TAMANHO));
    EXPECT_EQ('N', valor(t, VIDEO_ESCRITURA_NEGRITO));
    EXPECT_STREQ("Zembrasca", video_escritura_pegarTexto(t));

    longo largura = impressao(t)->largura, altura = impressao(t)->altura;
    ASSERT_EQ(nullptr, mudar(t, VIDEO_ESCRITURA_TAMANHO, 80));
    EXPECT_NEAR(2.0, (double)impressao(t)->largura / largura, 0.1);
    EXPECT_NEAR(2.0, (double)impressao(t)->altura / altura, 0.15);

    ASSERT_EQ(nullptr, mudar(t, VIDEO_ESCRITURA_TAMANHO, 40));
    ASSERT_EQ(nullptr, mudar(t, VIDEO_ESCRITURA_NEGRITO, 'S'));
    EXPECT_EQ('S', valor(t, VIDEO_ESCRITURA_NEGRITO));
    EXPECT_EQ((longo)(limites("Zembrasca", 40, sf::Text::Bold).width * 10), impressao(t)->largura);
    EXPECT_GT(impressao(t)->largura, largura);
    // Only the low byte of a flag is kept.
    ASSERT_EQ(nullptr, mudar(t, VIDEO_ESCRITURA_ITALICO, 0x100 + 'S'));
    EXPECT_EQ('S', valor(t, VIDEO_ESCRITURA_ITALICO));
    ASSERT_EQ(nullptr, mudar(t, VIDEO_ESCRITURA_SUBLINHADO, 'S'));
    EXPECT_EQ(
        (longo)(limites("Zembrasca", 40, sf::Text::Bold | sf::Text::Italic | sf::Text::Underlined)
                    .height *
                10),
        impressao(t)->altura);

    unsigned mono = video_abrirFonte("DejaVuSansMono.ttf");
    ASSERT_EQ(nullptr, mudar(t, VIDEO_ESCRITURA_FONTE, (longo)mono));
    EXPECT_EQ((longo)(limites("Zembrasca", 40,
                              sf::Text::Bold | sf::Text::Italic | sf::Text::Underlined, DEJAVU_MONO)
                          .width *
                      10),
              impressao(t)->largura);
}

TEST_F(EscrituraTeste, BytesAltosSaoOsCaracteresDoLatin1) {
    unsigned t = video_criarEscritura(fonte, "\xc9t\xe9", 30);
    sf::FloatRect l = limites(sf::String(L"\u00c9t\u00e9"), 30);
    EXPECT_EQ((longo)(l.width * 10), impressao(t)->largura);
    EXPECT_EQ((longo)(l.height * 10), impressao(t)->altura);
    // The accents make it taller than the same text without them.
    EXPECT_GT(impressao(t)->altura, (longo)(limites("Ete", 30).height * 10));
}

TEST_F(EscrituraTeste, DesenhaNoLugarEEspremeALargura) {
    abrirJanela();
    unsigned t = video_criarEscritura(fonte, "MMMMMMMM", 50);
    impressao(t)->x = 1000;
    impressao(t)->y = 2000;
    sf::FloatRect l = limites("MMMMMMMM", 50);
    video_atualizar(16);
    sf::IntRect c = caixa(quadro());
    EXPECT_NEAR(100 + l.left, c.left, 1.5);
    EXPECT_NEAR(200 + l.top, c.top, 1.5);
    EXPECT_NEAR(l.width, c.width, 2);
    EXPECT_NEAR(l.height, c.height, 2);

    // Half the width: squeezed about its origin; the offset is not scaled.
    impressao(t)->largura /= 2;
    video_atualizar(16);
    sf::Image q = quadro();
    guardar(q, "texto-espremido");
    c = caixa(q);
    EXPECT_NEAR(100 + l.left / 2, c.left, 1.5);
    EXPECT_NEAR(l.width / 2, c.width, 2);
    EXPECT_NEAR(l.height, c.height, 2);

    // Any rebuild restores the natural width.
    ASSERT_EQ(nullptr, mudar(t, VIDEO_ESCRITURA_SUBLINHADO, 'N'));
    video_atualizar(16);
    c = caixa(quadro());
    EXPECT_NEAR(l.width, c.width, 2);

    // Colour and transparency as for every drawable.
    ASSERT_EQ(nullptr, VIDEO_impressao_mudarCor(t, "FF0000"));
    video_atualizar(16);
    q = quadro();
    sf::Color dentro = q.getPixel((unsigned)(100 + l.left + 4), (unsigned)(200 + l.top + 4));
    EXPECT_EQ(0, dentro.g);
    EXPECT_GT(dentro.r, 200);
    mudar(t, VIDEO_IMPRESSAO_TRANSPARENCIA, 1000);
    video_atualizar(16);
    EXPECT_TRUE(escuro(quadro()));
}

TEST_F(EscrituraTeste, CorteGuardaSoOComecoDaLargura) {
    abrirJanela();
    unsigned t = video_criarEscritura(fonte, "MMMMMMMM", 50);
    sf::FloatRect l = limites("MMMMMMMM", 50);
    auto desenhar = [&](longo corte) {
        janela.clear(sf::Color::Black);
        EXPECT_EQ(nullptr, VIDEO_desenharImpressao(t, 2000, 3000, 0, 0, corte, 16));
        janela.display();
        return caixa(quadro());
    };
    sf::IntRect inteiro = desenhar(0);
    EXPECT_NEAR(200 + l.left, inteiro.left, 1.5);
    EXPECT_NEAR(l.width, inteiro.width, 2);
    // 60 pixels from the origin are kept; the height is untouched.
    sf::IntRect cortado = desenhar(600);
    guardar(quadro(), "texto-cortado");
    EXPECT_EQ(inteiro.left, cortado.left);
    EXPECT_NEAR(200 + 60, cortado.left + cortado.width, 1.5);
    EXPECT_NEAR(inteiro.top, cortado.top, 1);
    EXPECT_NEAR(inteiro.height, cortado.height, 1);
}

TEST_F(EscrituraTeste, SettersRecusamOQueNaoEscritura) {
    unsigned t = video_criarEscritura(fonte, "a", 20);
    unsigned a = animacao("a.png", lisa(4, 4, sf::Color::Red));
    EXPECT_EQ(0u, video_criarEscritura(fonte + 7, (char*)"x", 20));
    for (unsigned id : {0u, a, 999u, t + 50}) {
        SCOPED_TRACE(id);
        for (unsigned p = 5; p <= 8; p++) EXPECT_STREQ("Escritura invalida", mudar(id, p, 1));
        EXPECT_STREQ("Escritura invalida", mudar(id, VIDEO_ESCRITURA_FONTE, (longo)fonte));
        EXPECT_STREQ("Escritura invalida", video_escritura_mudarTexto(id, nullptr));
        for (unsigned p = 4; p <= 9; p++) EXPECT_EQ(0, valor(id, p));
        EXPECT_EQ(nullptr, video_escritura_pegarTexto(id));
    }
    // The new font is checked first.
    EXPECT_STREQ("Fonte invalida", mudar(a, VIDEO_ESCRITURA_FONTE, 77));
    EXPECT_STREQ("Fonte invalida", mudar(t, VIDEO_ESCRITURA_FONTE, 77));
    EXPECT_EQ((longo)fonte, valor(t, VIDEO_ESCRITURA_FONTE));
    // A pointer does not fit the registry's 32-bit values.
    EXPECT_STREQ("Texto invalido", mudar(t, VIDEO_ESCRITURA_TEXTO, 1234));
}

TEST_F(EscrituraTeste, FonteFechadaNaoEUsada) {
    abrirJanela();
    unsigned t = video_criarEscritura(fonte, "Zembrasca", 30);
    longo largura = impressao(t)->largura;
    ASSERT_EQ(nullptr, video_fecharFonte(fonte));
    EXPECT_STREQ("Fonte invalida", mudar(t, VIDEO_ESCRITURA_TAMANHO, 60));
    EXPECT_STREQ("Fonte invalida", video_escritura_mudarTexto(t, nullptr));
    EXPECT_EQ(largura, impressao(t)->largura);
    EXPECT_EQ(0u, video_copiarImpressao(t));
    // Drawn with a released font, it would read freed memory: nothing is drawn.
    video_atualizar(16);
    EXPECT_TRUE(escuro(quadro()));
    // A new font in the same slot is not the one the text was built with.
    ASSERT_EQ(fonte, video_abrirFonte("DejaVuSansMono.ttf"));
    video_atualizar(16);
    EXPECT_EQ(nullptr, video_destruirImpressao(t));
}

// The drawable keeps copies: a literal or a buffer the caller reuses is never freed by it
// (a literal used to reach free() when the text was replaced), replacing the text frees the
// old copy (the sanitizer build checks that nothing leaks and nothing is freed twice), and
// handing the drawable's own text back keeps it.
TEST_F(EscrituraTeste, TextoTrocadoLiberaOAnterior) {
    abrirJanela();
    unsigned t = video_criarEscritura(fonte, "um", 30);
    ASSERT_NE(0u, t);
    char buffer[] = "dois tres";
    ASSERT_EQ(nullptr, video_escritura_mudarTexto(t, buffer));
    EXPECT_NE(buffer, video_escritura_pegarTexto(t));
    buffer[0] = 'X';
    EXPECT_STREQ("dois tres", video_escritura_pegarTexto(t));
    EXPECT_EQ((longo)(limites("dois tres", 30).width * 10), impressao(t)->largura);
    ASSERT_EQ(nullptr, video_escritura_mudarTexto(t, video_escritura_pegarTexto(t)));
    EXPECT_STREQ("dois tres", video_escritura_pegarTexto(t));
    EXPECT_EQ(nullptr, video_escritura_mudarTexto(t, "quatro"));
    ASSERT_EQ(nullptr, video_escritura_mudarTexto(t, "dois tres"));
    video_atualizar(16);

    // A copy has its own buffer and survives the original.
    impressao(t)->largura /= 2;
    unsigned c = video_copiarImpressao(t);
    ASSERT_NE(0u, c);
    EXPECT_NE(video_escritura_pegarTexto(t), video_escritura_pegarTexto(c));
    EXPECT_STREQ("dois tres", video_escritura_pegarTexto(c));
    EXPECT_EQ(impressao(t)->largura, impressao(c)->largura);
    EXPECT_EQ(30, valor(c, VIDEO_ESCRITURA_TAMANHO));
    EXPECT_EQ(nullptr, video_destruirImpressao(t));
    EXPECT_EQ(nullptr, VIDEO_desenharImpressao(c, 0, 0, 0, 0, 0, 16));
    EXPECT_EQ(nullptr, video_destruirImpressao(c));
    // An empty text has no size and draws nothing.
    unsigned vazio = video_criarEscritura(fonte, "", 30);
    EXPECT_EQ(0, impressao(vazio)->largura);
    video_atualizar(16);
    EXPECT_EQ(nullptr, video_destruirImpressao(vazio));
}

// The font comes from a real archive and its stream stays open: glyphs are read at draw time.
class EscrituraRecursosTeste : public EscrituraTeste {
  protected:
    teste::PastaDeRecursos recursos;
    void SetUp() override {
        VideoTeste::SetUp();
        video.carregar = nullptr;
        arquivo_iniciar('N');
        ASSERT_NO_FATAL_FAILURE(
            recursos.abrir({{"fontes/DejaVuSans.ttf", teste::bytes(lerArquivo(DEJAVU))}}));
    }
};

TEST_F(EscrituraRecursosTeste, FonteDoArquivoDesenhaDepoisDeAberta) {
    abrirJanela();
    unsigned f = video_abrirFonte("fontes/DejaVuSans.ttf");
    ASSERT_NE(0u, f);
    EXPECT_EQ(f, video_abrirFonte("fontes/DejaVuSans.ttf"));
    unsigned t = video_criarEscritura(f, "Zembrasca", 40);
    EXPECT_EQ((longo)(limites("Zembrasca", 40).width * 10), impressao(t)->largura);
    // Glyphs of another size are rasterised now, reading the archive member again.
    ASSERT_EQ(nullptr, engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                     VIDEO_ESCRITURA_TAMANHO, t, 90));
    impressao(t)->y = 1000;
    video_atualizar(16);
    sf::Image q = quadro();
    guardar(q, "texto-do-arquivo");
    sf::FloatRect l = limites("Zembrasca", 90);
    sf::IntRect c = caixa(q);
    EXPECT_NEAR(l.width, c.width, 2);
    EXPECT_NEAR(100 + l.top, c.top, 1.5);
    EXPECT_EQ(0u, video_abrirFonte("fontes/nao-esta.ttf"));
}

// Bound to entity 2 the text is drawn through the camera's view; bound to entity 1 it stays
// on the screen.
TEST_F(EscrituraTeste, LigadaAEntidadeSegueACamera) {
    abrirJanela();
    moverCorpo(1, 1000, 1000);
    moverCorpo(2, 20000, 10000);
    unsigned camera = video_criarCamera();
    video_camera_adicionarReferencia(camera, video_criarReferencia(3));
    unsigned mundo = video_criarEscritura(fonte, "M", 40);
    unsigned tela = video_criarEscritura(fonte, "M", 40);
    VIDEO_impressao_mudarCor(mundo, "FF0000");
    VIDEO_impressao_mudarCor(tela, "00FF00");
    ASSERT_EQ(nullptr, mudar(mundo, VIDEO_IMPRESSAO_ENTIDADE, 2));
    ASSERT_EQ(nullptr, mudar(tela, VIDEO_IMPRESSAO_ENTIDADE, 1));
    sf::FloatRect l = limites("M", 40);
    auto esquerda = [](const sf::Image& q, bool vermelho) {
        for (unsigned x = 0; x < q.getSize().x; x++)
            for (unsigned y = 0; y < q.getSize().y; y++) {
                sf::Color p = q.getPixel(x, y);
                if (vermelho ? p.r > 100 && p.g < 50 : p.g > 100 && p.r < 50) return (int)x;
            }
        return -1;
    };
    for (longo cameraX : {20000, 21000}) {
        moverCorpo(3, cameraX, 10000);
        video_atualizar(16);
        sf::Image q = quadro();
        EXPECT_NEAR(640 - (cameraX - 20000) / 10 + l.left, esquerda(q, true), 1.5) << cameraX;
        EXPECT_NEAR(100 + l.left, esquerda(q, false), 1.5) << cameraX;
    }
}

TEST_F(EscrituraTeste, TamanhoMudaPorConfiguracao) {
    unsigned t = video_criarEscritura(fonte, "Zembrasca", 20);
    unsigned c = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(c, 100);
    ASSERT_EQ(nullptr, video_configuracao_escritura_mudarTamanho(c, 40));
    video_configuracao_impressao_passarTempo(c, 10);
    ASSERT_EQ(nullptr, video_configuracao_escritura_mudarNegrito(c, 'S'));
    ASSERT_NE(0u, video_aplicarConfiguracaoImpressao(c, t));
    video_atualizar(50);
    EXPECT_NEAR(30, valor(t, VIDEO_ESCRITURA_TAMANHO), 1);
    EXPECT_EQ((longo)(limites("Zembrasca", (unsigned)valor(t, VIDEO_ESCRITURA_TAMANHO)).width * 10),
              impressao(t)->largura);
    video_atualizar(60);
    EXPECT_EQ(40, valor(t, VIDEO_ESCRITURA_TAMANHO));
    EXPECT_EQ('S', valor(t, VIDEO_ESCRITURA_NEGRITO));
    EXPECT_EQ((longo)(limites("Zembrasca", 40, sf::Text::Bold).width * 10), impressao(t)->largura);
}

// A character size must be something the font can rasterise: 0, negative values (huge as
// unsigned) and sizes beyond 1000 pixels are refused, at creation and by property 5.
TEST_F(EscrituraTeste, TamanhoForaDoLimiteERecusado) {
    abrirJanela();
    unsigned t = video_criarEscritura(fonte, "Zembrasca", 40);
    ASSERT_NE(0u, t);
    longo largura = impressao(t)->largura;
    for (longo tamanho : {0, -1, -40, 1001, 100000, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(tamanho);
        EXPECT_STREQ("Escritura invalida", mudar(t, VIDEO_ESCRITURA_TAMANHO, tamanho));
        EXPECT_EQ(40, valor(t, VIDEO_ESCRITURA_TAMANHO));
        EXPECT_EQ(largura, impressao(t)->largura);
        EXPECT_EQ(0u, video_criarEscritura(fonte, "Z", (unsigned)tamanho));
    }
    video_atualizar(16);
    EXPECT_FALSE(escuro(quadro()));
    // The ends of the range are accepted.
    for (longo tamanho : {1, 1000}) {
        EXPECT_EQ(nullptr, mudar(t, VIDEO_ESCRITURA_TAMANHO, tamanho));
        EXPECT_EQ(tamanho, valor(t, VIDEO_ESCRITURA_TAMANHO));
        EXPECT_EQ((longo)(limites("Zembrasca", (unsigned)tamanho).width * 10),
                  impressao(t)->largura);
    }
    unsigned grande = video_criarEscritura(fonte, "Z", 1000);
    EXPECT_NE(0u, grande);
}
