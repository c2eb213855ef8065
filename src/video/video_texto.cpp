// Texts: a line of text in an archive font, stretched to the drawable's size.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "video/video_interno.h"

static char VIDEO_ESCRITURA_INVALIDA[] = "Escritura invalida";
static char VIDEO_FONTE_INVALIDA[] = "Fonte invalida";
static char VIDEO_TEXTO_INVALIDO[] = "Texto invalido";

// Largest character size, in pixels: already taller than the screen, and a glyph's bitmap
// grows with its square (far larger sizes exhaust memory or the glyph texture).
static const longo VIDEO_TAMANHO_MAXIMO = 1000;

static bool VIDEO_tamanhoValido(int64_t tamanho) {
    return tamanho >= 1 && tamanho <= VIDEO_TAMANHO_MAXIMO;
}

static _video_escritura* VIDEO_escrituraDe(unsigned id) {
    _video_impressao* impressao = VIDEO_pegarImpressao(id);
    if (!impressao || impressao->tipo != VIDEO_ESCRITURA) return nullptr;
    return (_video_escritura*)impressao->dados;
}

// The font the text object was built with, or null once that font has been closed: the
// text object must not be touched then, as it still points at the released font.
static const sf::Font* VIDEO_fonteViva(const _video_escritura* escritura) {
    _video_fonte* fonte = VIDEO_pegarFonte(escritura->fonte);
    if (!fonte || !escritura->texto || escritura->texto->getFont() != fonte->fonte) return nullptr;
    return fonte->fonte;
}

// Builds a text object from the fields. The engine's texts are Latin-1, so each byte is the
// character of the same code, whatever the process locale.
static sf::Text* VIDEO_construirTexto(const _video_escritura* escritura, const sf::Font& fonte) {
    const char* conteudo = escritura->conteudo ? escritura->conteudo : "";
    sf::String texto = sf::String::fromUtf32((const unsigned char*)conteudo,
                                             (const unsigned char*)conteudo + strlen(conteudo));
    auto* objeto = new sf::Text(texto, fonte, escritura->tamanho);
    sf::Uint32 estilo = sf::Text::Regular;
    if (escritura->negrito == 'S') estilo |= sf::Text::Bold;
    if (escritura->italico == 'S') estilo |= sf::Text::Italic;
    if (escritura->sublinhado == 'S') estilo |= sf::Text::Underlined;
    objeto->setStyle(estilo);
    return objeto;
}

// A new text object from the fields, with largura and altura from its bounds.
static char* VIDEO_reconstruir(_video_impressao* impressao, _video_escritura* escritura) {
    _video_fonte* fonte = VIDEO_pegarFonte(escritura->fonte);
    if (!fonte) return VIDEO_FONTE_INVALIDA;
    sf::Text* novo = VIDEO_construirTexto(escritura, *fonte->fonte);
    delete escritura->texto;
    escritura->texto = novo;
    sf::FloatRect limites = novo->getLocalBounds();
    impressao->largura = (longo)(limites.width * 10);
    impressao->altura = (longo)(limites.height * 10);
    return nullptr;
}

// --- Interface ---

// Texts are copied: the caller's may be a literal, or a buffer it goes on using.
unsigned video_criarEscritura(unsigned fonte, const char* texto, unsigned tamanho) {
    if (!VIDEO_pegarFonte(fonte)) {
        if (fonte || !video.fonteAusente)
            VIDEO_avisar("video_criarEscritura: a fonte %u não existe", fonte);
        return 0;
    }
    if (!VIDEO_tamanhoValido(tamanho)) return 0;
    auto* escritura = (_video_escritura*)calloc(1, sizeof(_video_escritura));
    if (!escritura) return 0;
    escritura->conteudo = strdup(texto ? texto : "");
    if (!escritura->conteudo) {
        free(escritura);
        return 0;
    }
    escritura->fonte = fonte;
    escritura->tamanho = tamanho;
    escritura->negrito = escritura->italico = escritura->sublinhado = 'N';
    unsigned id = VIDEO_criarImpressao(VIDEO_ESCRITURA, escritura);
    if (!id) {
        free(escritura->conteudo);
        free(escritura);
        return 0;
    }
    VIDEO_reconstruir(VIDEO_pegarImpressao(id), escritura);
    return id;
}

char* video_escritura_mudarTexto(unsigned id, const char* texto) {
    _video_escritura* escritura = VIDEO_escrituraDe(id);
    if (!escritura) return VIDEO_ESCRITURA_INVALIDA;
    if (!VIDEO_pegarFonte(escritura->fonte)) return VIDEO_FONTE_INVALIDA;
    // Copied before the old text goes: it may be the very text handed in.
    char* copia = strdup(texto ? texto : "");
    if (!copia) return VIDEO_TEXTO_INVALIDO;
    free(escritura->conteudo);
    escritura->conteudo = copia;
    return VIDEO_reconstruir(VIDEO_pegarImpressao(id), escritura);
}

const char* video_escritura_pegarTexto(unsigned id) {
    _video_escritura* escritura = VIDEO_escrituraDe(id);
    return escritura ? escritura->conteudo : nullptr;
}

// --- Properties 4 to 9 ---

static longo VIDEO_escritura_pegarFonte(unsigned id) {
    _video_escritura* escritura = VIDEO_escrituraDe(id);
    return escritura ? (longo)escritura->fonte : 0;
}

static char* VIDEO_escritura_mudarFonte(unsigned id, longo fonte) {
    if (!VIDEO_pegarFonte((unsigned)fonte)) return VIDEO_FONTE_INVALIDA;
    _video_escritura* escritura = VIDEO_escrituraDe(id);
    if (!escritura) return VIDEO_ESCRITURA_INVALIDA;
    escritura->fonte = (unsigned)fonte;
    return VIDEO_reconstruir(VIDEO_pegarImpressao(id), escritura);
}

template <class T, T _video_escritura::*campo> static longo VIDEO_escritura_pegar(unsigned id) {
    _video_escritura* escritura = VIDEO_escrituraDe(id);
    return escritura ? (longo)(escritura->*campo) : 0;
}

template <class T, T _video_escritura::*campo>
static char* VIDEO_escritura_mudar(unsigned id, longo valor) {
    _video_escritura* escritura = VIDEO_escrituraDe(id);
    if (!escritura) return VIDEO_ESCRITURA_INVALIDA;
    if (!VIDEO_pegarFonte(escritura->fonte)) return VIDEO_FONTE_INVALIDA;
    escritura->*campo = (T)valor; // flags keep the low byte
    return VIDEO_reconstruir(VIDEO_pegarImpressao(id), escritura);
}

static char* VIDEO_escritura_mudarTamanho(unsigned id, longo tamanho) {
    if (!VIDEO_tamanhoValido(tamanho)) return VIDEO_ESCRITURA_INVALIDA;
    return VIDEO_escritura_mudar<unsigned, &_video_escritura::tamanho>(id, tamanho);
}

// A text pointer does not fit a 32-bit registry value: the text is read and set through
// video_escritura_pegarTexto and video_escritura_mudarTexto instead.
static longo VIDEO_escritura_pegarTexto(unsigned) {
    return 0;
}

static char* VIDEO_escritura_mudarTextoValor(unsigned, longo) {
    return VIDEO_TEXTO_INVALIDO;
}

static constexpr engine_acesso VIDEO_ACESSOS_ESCRITURA[] = {
    {VIDEO_ESCRITURA_FONTE, VIDEO_escritura_pegarFonte, VIDEO_escritura_mudarFonte, 'S'},
    {VIDEO_ESCRITURA_TAMANHO, VIDEO_escritura_pegar<unsigned, &_video_escritura::tamanho>,
     VIDEO_escritura_mudarTamanho, 'S'},
    {VIDEO_ESCRITURA_NEGRITO, VIDEO_escritura_pegar<char, &_video_escritura::negrito>,
     VIDEO_escritura_mudar<char, &_video_escritura::negrito>, 'S'},
    {VIDEO_ESCRITURA_ITALICO, VIDEO_escritura_pegar<char, &_video_escritura::italico>,
     VIDEO_escritura_mudar<char, &_video_escritura::italico>, 'S'},
    {VIDEO_ESCRITURA_SUBLINHADO, VIDEO_escritura_pegar<char, &_video_escritura::sublinhado>,
     VIDEO_escritura_mudar<char, &_video_escritura::sublinhado>, 'S'},
    {VIDEO_ESCRITURA_TEXTO, VIDEO_escritura_pegarTexto, VIDEO_escritura_mudarTextoValor, 'S'},
};
static_assert(engine_tabela_confere(VIDEO_LINHAS_IMPRESSAO, "VIDEO_ESCRITURA_",
                                    VIDEO_ACESSOS_ESCRITURA),
              "each row of the texts has its functions, in the table's order");

void VIDEO_registrarEscritura() {
    engine_registrarTabela(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_LINHAS_IMPRESSAO,
                           "VIDEO_ESCRITURA_", VIDEO_ACESSOS_ESCRITURA);
}

// --- Drawing ---

char* VIDEO_desenharEscritura(_video_impressao* impressao, _video_escritura* escritura, longo X,
                              longo Y, longo R, unsigned comprimento, unsigned corte) {
    if (!VIDEO_fonteViva(escritura)) return VIDEO_FONTE_INVALIDA;
    sf::Text* texto = escritura->texto;
    sf::FloatRect limites = texto->getLocalBounds();
    float bw = limites.width, bh = limites.height;
    // An empty text has no size to stretch.
    if (bw <= 0 || bh <= 0) return nullptr;
    double h = comprimento ? comprimento * 0.1 : impressao->altura * 0.1;

    // Offset in the text's unscaled frame, then its own turn, then the stretch.
    sf::Transform proprio;
    proprio.translate((float)(impressao->x * 0.1), (float)(impressao->y * 0.1));
    proprio.rotate((float)(impressao->rotacao * 0.1));
    proprio.scale((float)(impressao->largura / (bw * 10.0)), (float)(h / bh));
    sf::Transform ancora;
    ancora.translate((float)(X * 0.1), (float)(Y * 0.1));
    ancora.rotate((float)(R * 0.1));
    texto->setFillColor(VIDEO_cor(impressao));

    if (corte == 0) {
        VIDEO_desenharNasVistas(impressao, *texto, sf::RenderStates(ancora * proprio));
        return nullptr;
    }
    // Cut: only the first corte tenths of a pixel of the width are kept. The text is drawn
    // into a transparent texture that tall, moved down by s so nothing above its origin is lost.
    double s = std::sqrt((double)impressao->largura * impressao->largura / 100.0 + h * h) * 0.5 + 1;
    unsigned largura = (corte + 9) / 10, altura = (unsigned)std::ceil(2 * s);
    sf::RenderTexture alvo;
    if (!alvo.create(largura, altura)) return nullptr;
    alvo.clear(sf::Color::Transparent);
    sf::Transform descer;
    descer.translate(0, (float)s);
    alvo.draw(*texto, sf::RenderStates(descer * proprio));
    alvo.display();
    sf::Sprite recorte(alvo.getTexture());
    recorte.setTextureRect(sf::IntRect(0, 0, (int)largura, (int)altura));
    sf::Transform subir;
    subir.translate(0, (float)-s);
    VIDEO_desenharNasVistas(impressao, recorte, sf::RenderStates(ancora * subir));
    return nullptr;
}

// --- Kind table entries ---

char* VIDEO_escritura_desenhar(_video_impressao* impressao, longo X, longo Y, longo R,
                               unsigned comprimento, longo corte, unsigned) {
    return VIDEO_desenharEscritura(impressao, (_video_escritura*)impressao->dados, X, Y, R,
                                   comprimento, (unsigned)corte);
}

// The copy keeps the source's size, as copies of animations do.
void* VIDEO_escritura_copiar(const _video_impressao* origem, _video_impressao*) {
    auto* fonte = (const _video_escritura*)origem->dados;
    const sf::Font* viva = VIDEO_fonteViva(fonte);
    if (!viva) return nullptr;
    auto* escritura = (_video_escritura*)malloc(sizeof(_video_escritura));
    if (!escritura) return nullptr;
    *escritura = *fonte;
    escritura->conteudo = strdup(fonte->conteudo ? fonte->conteudo : "");
    if (!escritura->conteudo) {
        free(escritura);
        return nullptr;
    }
    escritura->texto = VIDEO_construirTexto(escritura, *viva);
    return escritura;
}

void VIDEO_escritura_liberar(_video_impressao* impressao) {
    auto* escritura = (_video_escritura*)impressao->dados;
    delete escritura->texto;
    escritura->texto = nullptr;
    free(escritura->conteudo);
    escritura->conteudo = nullptr;
}
