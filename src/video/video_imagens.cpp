// Pictures: decoded on a thread of their own once the first frame is on the screen, waited
// for one by one when a frame needs them sooner, uploaded on the main thread, and kept only as
// the upload afterwards.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "arquivo/plataforma.h"
#include "video/video_interno.h"

// A picture on its way from the archive, shared by its texture and the thread. The thread
// only ever touches one taken off the queue; everything else is under the lock.
struct VIDEO_decodificacao {
    sf::InputStream* recurso; // at its start; deleted by whoever decodes it
    sf::Image* imagem;        // the result, null when it does not decode
    char opaca;               // of the result
    unsigned char* celulas;   // of the result, malloc'd
    enum { NA_FILA, DECODIFICANDO, PRONTA } estado;
    bool abandonada; // its texture is gone: the thread drops it when done
};

static struct VIDEO_decodificador {
    std::mutex trava;
    std::condition_variable mudou;
    std::deque<VIDEO_decodificacao*> fila; // in the order the pictures were opened
    std::thread trabalhador;
    bool liberado = false; // the first frame is on the screen: the thread may work
    unsigned emCurso = 0;  // taken off the queue by the thread and not yet done
    std::atomic<bool> parar{false};

    ~VIDEO_decodificador() { VIDEO_pararDecodificador(); }
} decodificador;

// What the thread reads through: it stops giving bytes when the module stops, so that the
// decoder gives up at once rather than finish a picture nobody will see.
namespace {
class FluxoInterrompivel : public sf::InputStream {
  public:
    explicit FluxoInterrompivel(sf::InputStream* fonte) : fonte(fonte) {}
    sf::Int64 read(void* destino, sf::Int64 quantidade) override {
        return decodificador.parar ? -1 : fonte->read(destino, quantidade);
    }
    sf::Int64 seek(sf::Int64 posicao) override { return fonte->seek(posicao); }
    sf::Int64 tell() override { return fonte->tell(); }
    sf::Int64 getSize() override { return fonte->getSize(); }

  private:
    sf::InputStream* fonte;
};
} // namespace

char VIDEO_medirOpacidade(const sf::Image* imagem, unsigned char** celulas) {
    const unsigned largura = imagem->getSize().x, altura = imagem->getSize().y;
    const unsigned colunas = (largura + VIDEO_CELULA - 1) / VIDEO_CELULA;
    const unsigned linhas = (altura + VIDEO_CELULA - 1) / VIDEO_CELULA;
    // Per square, the alphas ANDed (255 when all opaque) and ORed (0 when all transparent).
    std::vector<sf::Uint8> e((size_t)colunas * linhas, 255), ou((size_t)colunas * linhas, 0);
    const sf::Uint8* p = imagem->getPixelsPtr();
    sf::Uint8 todos = 255;
    for (unsigned y = 0; y < altura; y++) {
        size_t linha = (size_t)(y / VIDEO_CELULA) * colunas;
        for (unsigned c = 0; c < colunas; c++) {
            sf::Uint8 a = 255, o = 0;
            unsigned fim = std::min(largura, (c + 1) * VIDEO_CELULA);
            for (unsigned x = c * VIDEO_CELULA; x < fim; x++) {
                sf::Uint8 alfa = p[4 * ((size_t)y * largura + x) + 3];
                a &= alfa;
                o |= alfa;
            }
            e[linha + c] &= a;
            ou[linha + c] |= o;
            todos &= a;
        }
    }
    *celulas = (unsigned char*)malloc(e.size() ? e.size() : 1);
    if (*celulas)
        for (size_t i = 0; i < e.size(); i++)
            (*celulas)[i] = e[i] == 255  ? VIDEO_OPACA
                            : ou[i] == 0 ? VIDEO_TRANSPARENTE
                                         : VIDEO_MISTA;
    return todos == 255 ? 'S' : 'N';
}

sf::Image* VIDEO_decodificarAgora(sf::InputStream* recurso) {
    auto* imagem = new sf::Image;
    FluxoInterrompivel fluxo(recurso);
    if (!imagem->loadFromStream(fluxo)) {
        delete imagem;
        imagem = nullptr;
    }
    return imagem;
}

bool VIDEO_lerCabecalho(sf::InputStream* recurso, unsigned* largura, unsigned* altura) {
    static const unsigned char PNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char c[24];
    bool lido = recurso->read(c, sizeof c) == (sf::Int64)sizeof c;
    if (recurso->seek(0) != 0 || !lido || memcmp(c, PNG, 8) != 0 || memcmp(c + 12, "IHDR", 4))
        return false;
    auto numero = [&](int k) {
        return (unsigned)c[k] << 24 | (unsigned)c[k + 1] << 16 | (unsigned)c[k + 2] << 8 | c[k + 3];
    };
    *largura = numero(16);
    *altura = numero(20);
    // The limits of the format; anything beyond is no picture.
    return *largura > 0 && *altura > 0 && *largura <= 0x7fffffff && *altura <= 0x7fffffff;
}

static void VIDEO_trabalhar() {
    std::unique_lock<std::mutex> trava(decodificador.trava);
    for (;;) {
        decodificador.mudou.wait(trava, [] {
            return decodificador.parar || (decodificador.liberado && !decodificador.fila.empty());
        });
        if (decodificador.parar) return;
        VIDEO_decodificacao* d = decodificador.fila.front();
        decodificador.fila.pop_front();
        d->estado = VIDEO_decodificacao::DECODIFICANDO;
        decodificador.emCurso++;
        trava.unlock();
        sf::Image* imagem = VIDEO_decodificarAgora(d->recurso);
        unsigned char* celulas = nullptr;
        char opaca = imagem && !decodificador.parar ? VIDEO_medirOpacidade(imagem, &celulas) : 0;
        trava.lock();
        decodificador.emCurso--;
        if (d->abandonada || decodificador.parar) free(celulas);
        if (d->abandonada) {
            delete imagem;
            delete d->recurso;
            delete d;
        } else if (decodificador.parar) {
            // Cut short, not broken: back to the head of the queue for whoever needs it.
            delete imagem;
            d->recurso->seek(0);
            d->estado = VIDEO_decodificacao::NA_FILA;
            decodificador.fila.push_front(d);
        } else {
            delete d->recurso;
            d->recurso = nullptr;
            d->imagem = imagem;
            d->opaca = opaca;
            d->celulas = celulas;
            d->estado = VIDEO_decodificacao::PRONTA;
            decodificador.mudou.notify_all();
        }
    }
}

void VIDEO_decodificarDepois(_video_textura* textura, sf::InputStream* recurso) {
    auto* d =
        new VIDEO_decodificacao{recurso, nullptr, 0, nullptr, VIDEO_decodificacao::NA_FILA, false};
    textura->decodificacao = d;
    std::lock_guard<std::mutex> trava(decodificador.trava);
    decodificador.fila.push_back(d);
    if (!decodificador.trabalhador.joinable())
        decodificador.trabalhador = std::thread(VIDEO_trabalhar);
    decodificador.mudou.notify_all();
}

void VIDEO_liberarDecodificador() {
    std::lock_guard<std::mutex> trava(decodificador.trava);
    if (decodificador.liberado) return;
    decodificador.liberado = true;
    decodificador.mudou.notify_all();
}

// The picture's member again, or a note that it is broken.
static sf::InputStream* VIDEO_reabrir(_video_textura* textura) {
    sf::InputStream* recurso = VIDEO_abrirRecurso(textura->caminho);
    if (recurso && recurso->getSize() > 0) return recurso;
    delete recurso;
    textura->quebrada = 'S';
    VIDEO_logar(VIDEO_IMAGEM_INVALIDA, -1);
    return nullptr;
}

void VIDEO_pedirImagem(_video_textura* textura) {
    textura->usada = video.relogio;
    if (textura->grafica || textura->imagem || textura->decodificacao || textura->quebrada == 'S')
        return;
    if (sf::InputStream* recurso = VIDEO_reabrir(textura))
        VIDEO_decodificarDepois(textura, recurso);
}

bool VIDEO_imagemPronta(_video_textura* textura) {
    textura->usada = video.relogio;
    if (textura->imagem) {
        if (!textura->opaca)
            textura->opaca = VIDEO_medirOpacidade(textura->imagem, &textura->celulas);
        return true;
    }
    if (textura->grafica || textura->quebrada == 'S') return false;
    if (!textura->decodificacao) VIDEO_pedirImagem(textura);
    VIDEO_decodificacao* d = textura->decodificacao;
    if (!d) return false;
    std::unique_lock<std::mutex> trava(decodificador.trava);
    if (d->estado == VIDEO_decodificacao::NA_FILA) {
        // Still waiting for its turn: this frame decodes it itself, and nothing else.
        auto& fila = decodificador.fila;
        for (auto it = fila.begin(); it != fila.end(); ++it)
            if (*it == d) {
                fila.erase(it);
                break;
            }
        trava.unlock();
        d->imagem = VIDEO_decodificarAgora(d->recurso);
        delete d->recurso;
        d->recurso = nullptr;
        if (d->imagem) d->opaca = VIDEO_medirOpacidade(d->imagem, &d->celulas);
    } else {
        decodificador.mudou.wait(trava, [d] { return d->estado == VIDEO_decodificacao::PRONTA; });
    }
    textura->imagem = d->imagem;
    // A picture decoded again is the same picture: what is known of it stays.
    if (!textura->opaca) {
        textura->opaca = d->opaca;
        textura->celulas = d->celulas;
    } else {
        free(d->celulas);
    }
    textura->decodificacao = nullptr;
    delete d;
    if (!textura->imagem) {
        textura->quebrada = 'S';
        VIDEO_logar(VIDEO_IMAGEM_INVALIDA, -1);
    }
    return textura->imagem != nullptr;
}

void VIDEO_esquecerDecodificacao(_video_textura* textura) {
    VIDEO_decodificacao* d = textura->decodificacao;
    if (!d) return;
    textura->decodificacao = nullptr;
    std::lock_guard<std::mutex> trava(decodificador.trava);
    if (d->estado == VIDEO_decodificacao::DECODIFICANDO) {
        d->abandonada = true;
        return;
    }
    auto& fila = decodificador.fila;
    for (auto it = fila.begin(); it != fila.end(); ++it)
        if (*it == d) {
            fila.erase(it);
            break;
        }
    delete d->recurso;
    delete d->imagem;
    free(d->celulas);
    delete d;
}

void VIDEO_pararDecodificador() {
    if (decodificador.trabalhador.joinable()) {
        {
            std::lock_guard<std::mutex> trava(decodificador.trava);
            decodificador.parar = true;
            decodificador.mudou.notify_all();
        }
        decodificador.trabalhador.join();
    }
    std::lock_guard<std::mutex> trava(decodificador.trava);
    decodificador.parar = false;
    decodificador.liberado = false;
}

void VIDEO_esvaziarDecodificador() {
    VIDEO_pararDecodificador();
    std::lock_guard<std::mutex> trava(decodificador.trava);
    for (VIDEO_decodificacao* d : decodificador.fila) {
        delete d->recurso;
        delete d;
    }
    decodificador.fila.clear();
}

unsigned VIDEO_decodificacoesPendentes() {
    std::lock_guard<std::mutex> trava(decodificador.trava);
    return (unsigned)decodificador.fila.size() + decodificador.emCurso;
}

void VIDEO_largarImagensParadas() {
    unsigned n = engine_vetorPersistente_pegarTamanho(VIDEO_MODULO, video.texturas);
    for (unsigned id = 1; id <= n; id++) {
        _video_textura* t = VIDEO_pegarTextura(id);
        if (!t || !(t->grafica || t->imagem || t->decodificacao) ||
            video.relogio - t->usada <= VIDEO_TEMPO_PARADA)
            continue;
        VIDEO_esquecerImagem(id, t);
    }
}

void VIDEO_esquecerImagem(unsigned id, _video_textura* t) {
    // Animations of this texture drop its upload, which goes with it.
    unsigned n = engine_vetorPersistente_pegarTamanho(VIDEO_MODULO, video.impressoes);
    for (unsigned i = 1; i <= n; i++) {
        _video_impressao* impressao = VIDEO_pegarImpressao(i);
        if (!impressao || impressao->tipo != VIDEO_ANIMACAO || !impressao->dados) continue;
        auto* animacao = (_video_animacao*)impressao->dados;
        if (animacao->textura == id) animacao->atualizada = 'N';
    }
    VIDEO_esquecerDecodificacao(t);
    delete t->imagem;
    t->imagem = nullptr;
    delete t->grafica;
    t->grafica = nullptr;
}

sf::Texture* VIDEO_carregarGrafica(_video_textura* textura) {
    textura->usada = video.relogio;
    if (!textura->grafica) {
        if (!VIDEO_imagemPronta(textura)) return nullptr;
        textura->grafica = new sf::Texture;
        textura->grafica->loadFromImage(*textura->imagem);
        // Nothing reads the pixels back: from now on the upload is the picture.
        delete textura->imagem;
        textura->imagem = nullptr;
    }
    return textura->grafica;
}

// The picture of texture id decoded again from its changed file, the id and the grid of frames
// kept: frames are cut from the new picture's size as they were from the first, and drawables
// keep their own size. One that does not decode leaves the picture as it was; when its pixels
// had already been given back, they come from the file when next wanted, as after any change.
static void VIDEO_recarregar(unsigned id, _video_textura* t) {
    sf::InputStream* recurso = VIDEO_abrirRecurso(t->caminho);
    sf::Image* imagem =
        recurso && recurso->getSize() > 0 ? VIDEO_decodificarAgora(recurso) : nullptr;
    delete recurso;
    if (!imagem) {
        VIDEO_avisar("a imagem %s mudou e não se lê: fica a anterior", t->caminho);
        return;
    }
    unsigned char* celulas = nullptr;
    char opaca = VIDEO_medirOpacidade(imagem, &celulas);
    VIDEO_esquecerImagem(id, t);
    free(t->celulas);
    t->imagem = imagem;
    t->largura = imagem->getSize().x;
    t->altura = imagem->getSize().y;
    t->opaca = opaca;
    t->celulas = celulas;
    t->quebrada = 0;
    t->usada = video.relogio;
    VIDEO_logar((std::string("Imagem lida de novo: ") + t->caminho).c_str(), (int)id);
}

void VIDEO_recarregarImagens() {
    for (unsigned total = plataforma_mudancas(); video.mudancas < total;) {
        const char* nome = plataforma_mudanca(++video.mudancas);
        unsigned n = engine_vetorPersistente_pegarTamanho(VIDEO_MODULO, video.texturas);
        for (unsigned id = 1; nome && id <= n; id++) {
            _video_textura* t = VIDEO_pegarTextura(id);
            if (t && strcmp(t->caminho, nome) == 0) VIDEO_recarregar(id, t);
        }
    }
}
