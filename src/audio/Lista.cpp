#include "audio/Lista.h"

#include <algorithm>
#include <cstring>

// A damaged header must not size the sample buffer from nonsense.
static const unsigned LISTA_TAXA_MAXIMA = 384000;
static const unsigned LISTA_CANAIS_MAXIMO = 8;

bool ListaFluxo::onGetData(Chunk& bloco) {
    return lista.onGetData(bloco);
}

Lista::Lista(lista_carregador carregador, bool comSom) : carregador(carregador) {
    if (!comSom) return;
    fluxo = new ListaFluxo(*this);
    fluxo->setLoop(false);
    // Loudness comes from the module's placement, never from the distance.
    fluxo->setAttenuation(0.f);
}

Lista::~Lista() {
    // Before anything goes: the streaming thread calls back into this object.
    delete fluxo;
    {
        std::lock_guard<std::mutex> guarda(travaPreparo);
        encerrando = true;
        preparoMudou.notify_all();
    }
    if (preparador.joinable()) preparador.join();
    for (size_t i = 0; i < arquivos.size(); i++) {
        delete arquivos[i];
        delete fluxos[i];
    }
}

longo Lista::adicionarItem(const char* nome, longo inicio, longo duracaoItem) {
    // The streaming thread reads the items: it must be gone before they move.
    pararFluxo();
    itens.push_back({nome, inicio, duracaoItem, 0, 0, 0});
    quantidadeItens++;
    if (carregarItem(quantidadeItens - 1)) return (longo)(quantidadeItens - 1);
    itens.pop_back();
    quantidadeItens--;
    stop();
    return -1;
}

bool Lista::carregarItem(unsigned indice) {
    pararFluxo();
    continuar = false;
    for (_lista_item& item : itens) item.repeticoes = 0;
    atual = 0;
    posicaoItem = 0;

    sf::InputSoundFile* leitor;
    sf::InputStream* fluxo;
    Formato formato;
    if (!abrirItem(itens[indice], &leitor, &fluxo, &formato)) return false;
    arquivos.push_back(leitor);
    fluxos.push_back(fluxo);
    formatos.push_back(formato);
    {
        std::lock_guard<std::mutex> guarda(travaPreparo);
        pendentes.push_back(false);
    }
    duracao += duracaoDe(leitor, formato);

    // Every addition rewinds to the first item, prepared and ready to play.
    rebobinar();
    if (formatos[0] != formatoStream) initialize();
    return true;
}

bool Lista::abrirItem(const _lista_item& item, sf::InputSoundFile** leitor, sf::InputStream** dados,
                      Formato* formato) {
    sf::InputStream* fluxo = carregador(item.nome);
    auto* l = new sf::InputSoundFile;
    if (!fluxo || !l->openFromStream(*fluxo)) {
        delete l;
        delete fluxo;
        return false;
    }
    Formato f = {l->getSampleRate(), l->getChannelCount()};
    if (f.taxa == 0 || f.taxa > LISTA_TAXA_MAXIMA || f.canais == 0 ||
        f.canais > LISTA_CANAIS_MAXIMO) {
        delete l;
        delete fluxo;
        return false;
    }
    l->seek(amostraDe(item.inicio, f));
    *leitor = l;
    *dados = fluxo;
    *formato = f;
    return true;
}

sf::Time Lista::duracaoDe(sf::InputSoundFile* leitor, Formato f) {
    return sf::microseconds((sf::Int64)(leitor->getSampleCount() * 1000000 / (f.taxa * f.canais)));
}

void Lista::marcarMudanca(const char* nome) {
    for (unsigned k = 0; k < quantidadeItens; k++)
        if (strcmp(itens[k].nome, nome) == 0 &&
            std::find(marcados.begin(), marcados.end(), k) == marcados.end())
            marcados.push_back(k);
}

std::vector<const char*> Lista::recarregar() {
    std::vector<const char*> falhas;
    if (marcados.empty() || continuar) return falhas;
    // The streaming thread reads the items: it must be gone before they change.
    pararFluxo();
    for (unsigned k : marcados) {
        sf::InputSoundFile* leitor;
        sf::InputStream* dados;
        Formato formato;
        if (!abrirItem(itens[k], &leitor, &dados, &formato)) {
            falhas.push_back(itens[k].nome);
            continue;
        }
        // The preparation thread may be seeking the old reader.
        esperarPreparacao(k);
        duracao -= duracaoDe(arquivos[k], formatos[k]);
        delete arquivos[k];
        delete fluxos[k];
        arquivos[k] = leitor;
        fluxos[k] = dados;
        formatos[k] = formato;
        duracao += duracaoDe(leitor, formato);
    }
    marcados.clear();
    stop();
    return falhas;
}

void Lista::mudarRegra(unsigned destino, longo modo) {
    std::lock_guard<std::mutex> guarda(trava);
    if (itens.empty()) return;
    itens.back().destino = destino;
    itens.back().modo = modo;
}

void Lista::play() {
    if (quantidadeItens == 0) return;
    Status estado = getStatus();
    if (estado == Playing) {
        stop();
    } else if (estado == Stopped) {
        // Joins a streaming thread that has just run out before its format is touched.
        pararFluxo();
        continuar = false;
        if (formatos[atual] != formatoStream) initialize();
    }
    tocarFluxo();
}

void Lista::stop() {
    pararFluxo();
    continuar = false;
    for (_lista_item& item : itens) item.repeticoes = 0;
    rebobinar();
    if (quantidadeItens > 0 && formatos[0] != formatoStream) initialize();
}

void Lista::retomar() {
    if (!continuar || getStatus() != Stopped) return;
    continuar = false;
    pararFluxo();
    initialize();
    tocarFluxo();
}

void Lista::initialize() {
    if (atual >= quantidadeItens) return;
    formatoStream = formatos[atual];
    amostras.assign((size_t)formatoStream.taxa * formatoStream.canais, 0);
    if (fluxo) fluxo->iniciar(formatoStream.canais, formatoStream.taxa);
}

void Lista::pararFluxo() {
    if (fluxo) fluxo->stop();
    estado = Stopped;
}

void Lista::tocarFluxo() {
    if (fluxo) fluxo->play();
    estado = Playing;
}

void Lista::pause() {
    if (fluxo) fluxo->pause();
    if (estado == Playing) estado = Paused;
}

Lista::Status Lista::getStatus() const {
    return fluxo ? fluxo->getStatus() : estado;
}

void Lista::setVolume(float volume) {
    if (fluxo) fluxo->setVolume(volume);
    volumeFluxo = volume;
}

float Lista::getVolume() const {
    return fluxo ? fluxo->getVolume() : volumeFluxo;
}

void Lista::setPosition(float px, float py, float pz) {
    if (fluxo) fluxo->setPosition(px, py, pz);
    posicao = sf::Vector3f(px, py, pz);
}

sf::Vector3f Lista::getPosition() const {
    return fluxo ? fluxo->getPosition() : posicao;
}

bool Lista::onGetData(Chunk& bloco) {
    bloco.samples = nullptr;
    bloco.sampleCount = 0;
    // An item can end on an empty read (its length a whole number of buffers, or a window past
    // the end of its file); the stream takes an empty block for the end, so go on at once.
    for (unsigned passo = 0; passo <= quantidadeItens; passo++) {
        if (atual >= quantidadeItens) {
            rebobinar();
            return false;
        }
        // Another sample format: let the stream run out; retomar() or play() starts it again.
        if (formatos[atual] != formatoStream) return false;
        esperarPreparacao(atual);
        if (!lerAtual(bloco)) return true;
        {
            std::lock_guard<std::mutex> guarda(trava);
            atual = proximoIndice(itens[atual]);
        }
        if (atual < quantidadeItens) {
            tornarAtual(atual);
            if (formatos[atual] != formatoStream) continuar = true;
        }
        if (bloco.sampleCount > 0) return true;
    }
    return true;
}

void Lista::preparar() {
    std::unique_lock<std::mutex> guarda(travaPreparo);
    for (;;) {
        preparoMudou.wait(guarda, [this] { return encerrando || !pedidos.empty(); });
        if (encerrando) return;
        Preparo p = pedidos.front();
        pedidos.pop_front();
        guarda.unlock();
        p.leitor->seek(p.amostra);
        guarda.lock();
        pendentes[p.item] = false;
        preparoMudou.notify_all();
    }
}

sf::Uint64 Lista::amostraDe(longo ms, Formato f) {
    if (ms < 0) ms = 0;
    return (sf::Uint64)ms * f.taxa / 1000 * f.canais;
}

void Lista::prepararItem(unsigned k) {
    std::unique_lock<std::mutex> guarda(travaPreparo);
    // One seek at a time on a reader: the one asked before must be done.
    preparoMudou.wait(guarda, [this, k] { return !pendentes[k]; });
    pendentes[k] = true;
    pedidos.push_back({k, arquivos[k], amostraDe(itens[k].inicio, formatos[k])});
    if (!preparador.joinable()) preparador = std::thread(&Lista::preparar, this);
    preparoMudou.notify_all();
}

void Lista::esperarPreparacao(unsigned k) {
    std::unique_lock<std::mutex> guarda(travaPreparo);
    preparoMudou.wait(guarda, [this, k] { return !pendentes[k]; });
}

void Lista::tornarAtual(unsigned k) {
    arquivoAtual = arquivos[k];
    prepararItem(k);
    posicaoItem = itens[k].inicio;
}

void Lista::rebobinar() {
    atual = 0;
    posicaoItem = 0;
    if (quantidadeItens > 0) tornarAtual(0);
}

bool Lista::lerAtual(Chunk& bloco) {
    std::lock_guard<std::mutex> guarda(trava);
    const _lista_item& item = itens[atual];
    const Formato f = formatoStream;
    sf::Uint64 pedir = amostras.size();
    sf::Int64 restante = 0;
    if (item.duracao != 0) {
        restante = (sf::Int64)item.duracao + item.inicio - posicaoItem;
        if (restante < 1) return true;
        // Whole frames only: the audio library refuses a stereo block of odd length.
        float quadros = (float)restante * ((float)f.taxa / 1000.0f);
        pedir = std::min((sf::Uint64)quadros * f.canais, pedir);
    }
    sf::Uint64 lidas = arquivoAtual->read(amostras.data(), pedir);
    bloco.samples = amostras.data();
    bloco.sampleCount = (std::size_t)lidas;
    bool terminou = lidas != amostras.size();
    sf::Int64 ms = (sf::Int64)(lidas * 1000.0 / ((double)f.taxa * f.canais));
    // The window ends exactly at its length: surplus samples play but are not counted.
    if (item.duracao != 0 && ms >= restante) {
        terminou = true;
        ms = restante;
    }
    posicaoItem = (longo)(posicaoItem + ms);
    return terminou;
}

unsigned Lista::proximoIndice(_lista_item& item) {
    if (item.modo == -1) return item.destino;
    if (item.modo == -2) return atual + 1 < quantidadeItens ? atual + 1 : item.destino;
    if (item.repeticoes < item.modo) {
        item.repeticoes++;
        return item.destino;
    }
    item.repeticoes = 0;
    return atual + 1;
}
