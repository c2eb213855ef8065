// The list stream: one streaming sound source that plays a sequence of windows of sound files,
// with jumps and repetitions between them. Private to the audio module (tests include it).
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/SoundStream.hpp>
#include <SFML/System/InputStream.hpp>

#include "core/engine.h"

// Opens an item's data by name; the list deletes the stream when it no longer needs it.
typedef sf::InputStream* (*lista_carregador)(const char* nome);

struct _lista_item {
    const char* nome; // not owned
    longo inicio;     // ms into the file
    longo duracao;    // ms; 0 = to the end of the file
    unsigned destino;
    longo modo; // -1 jump, -2 next or destino after the last, N >= 0 repeat N times
    longo repeticoes;
};

class Lista;

// The audio library's stream under a list: only made when a sound device opened, since every
// stream touches the device and a missing one is opened again, and again, until it crashes.
class ListaFluxo : public sf::SoundStream {
  public:
    explicit ListaFluxo(Lista& lista) : lista(lista) {}
    ~ListaFluxo() override { sf::SoundStream::stop(); }
    void iniciar(unsigned canais, unsigned taxa) { sf::SoundStream::initialize(canais, taxa); }

  protected:
    bool onGetData(Chunk& bloco) override;
    void onSeek(sf::Time) override {}

  private:
    Lista& lista;
};

class Lista {
  public:
    typedef sf::SoundStream::Chunk Chunk;
    typedef sf::SoundSource::Status Status;
    static const Status Stopped = sf::SoundSource::Stopped, Paused = sf::SoundSource::Paused,
                        Playing = sf::SoundSource::Playing;

    // comSom false: no device; the list keeps its items, rules, state and properties, and
    // plays nothing.
    explicit Lista(lista_carregador carregador, bool comSom = true);
    virtual ~Lista();

    // Appends an item and loads it (stopping and rewinding the list); its index, or -1 if the
    // file cannot be read, in which case the list keeps only its former items.
    longo adicionarItem(const char* nome, longo inicio, longo duracao);
    // Loads the item just appended at indice (always the last one); false if it cannot be read.
    bool carregarItem(unsigned indice);
    // The rule followed after the last item added so far.
    void mudarRegra(unsigned destino, longo modo);
    // Starts a stopped list, resumes a paused one, restarts a playing one from its first item.
    void play();
    // Stops and rewinds: the next play starts at the first item's start.
    void stop();
    // Called once per frame: a list that stopped to switch to another sample format goes on.
    void retomar();
    // Sizes the sample buffer and the stream for the current reader's format.
    void initialize();
    void pause();
    // Stops the stream where it is, without rewinding: its thread is gone when this returns.
    void pararFluxo();
    Status getStatus() const;
    void setVolume(float volume);
    float getVolume() const;
    void setPosition(float x, float y, float z);
    sf::Vector3f getPosition() const;
    unsigned getChannelCount() const { return formatoStream.canais; }
    unsigned getSampleRate() const { return formatoStream.taxa; }
    sf::Time getDuration() const { return duracao; }
    unsigned pegarQuantidadeItens() const { return quantidadeItens; }
    // Whether the list has a stream of the audio library under it (a device opened).
    bool temFluxo() const { return fluxo != nullptr; }
    // Marks the items read from nome to be read again by recarregar().
    void marcarMudanca(const char* nome);
    bool temMudancas() const { return !marcados.empty(); }
    // Reads the marked items again, then stops and rewinds like stop(), so that the next play
    // plays them. Answers the names of the items that no longer read, which keep their sound;
    // nothing happens while the list runs on between items of different formats.
    std::vector<const char*> recarregar();

    // Properties kept for the audio module (main thread only).
    longo velocidade = 1000, volume = 1000, local = 0, x = 0, y = 0, profundidade = 0,
          distancia = 0;

  protected:
    friend class ListaFluxo;
    // The next block of samples, asked for by the streaming thread.
    bool onGetData(Chunk& bloco);

  private:
    struct Formato {
        unsigned taxa, canais;
        bool operator!=(const Formato& o) const { return taxa != o.taxa || canais != o.canais; }
    };

    // A reader to seek to an item's start, on the list's preparation thread.
    struct Preparo {
        unsigned item;
        sf::InputSoundFile* leitor;
        sf::Uint64 amostra;
    };

    // The preparation thread: takes the seeks asked for, in order, until the list goes.
    void preparar();
    static sf::Uint64 amostraDe(longo ms, Formato f);
    static sf::Time duracaoDe(sf::InputSoundFile* leitor, Formato f);
    // Opens item's data at its start into the three; false when it does not read as sound.
    bool abrirItem(const _lista_item& item, sf::InputSoundFile** leitor, sf::InputStream** dados,
                   Formato* formato);
    void prepararItem(unsigned k);
    void esperarPreparacao(unsigned k);
    void tornarAtual(unsigned k);
    void rebobinar();
    void tocarFluxo();
    bool lerAtual(Chunk& bloco);
    unsigned proximoIndice(_lista_item& item);

    lista_carregador carregador;
    std::vector<_lista_item> itens;
    std::vector<sf::InputSoundFile*> arquivos;
    std::vector<sf::InputStream*> fluxos;  // the stream under each reader
    std::vector<Formato> formatos;         // read once, so nobody asks a reader being seeked
    std::vector<unsigned> marcados;        // items whose data changed, to be read again
    // One preparation thread per list, started with the first item and joined by the
    // destructor. pendentes[k]: a seek of item k is asked for or running.
    std::thread preparador;
    std::mutex travaPreparo;
    std::condition_variable preparoMudou;
    std::deque<Preparo> pedidos;
    std::vector<bool> pendentes;
    bool encerrando = false;
    unsigned quantidadeItens = 0;
    unsigned atual = 0;
    longo posicaoItem = 0;
    sf::InputSoundFile* arquivoAtual = nullptr;
    sf::Time duracao;
    std::vector<sf::Int16> amostras;
    Formato formatoStream = {0, 0};
    // Set by the streaming thread when the next item needs another sample format: the stream
    // runs out, and retomar() starts it again in the new format.
    std::atomic<bool> continuar{false};
    std::mutex trava;
    ListaFluxo* fluxo = nullptr; // null without a device
    // Without a device: what the stream would report.
    Status estado = Stopped;
    float volumeFluxo = 100.f;
    sf::Vector3f posicao;
};
