// The list stream, driven block by block as the streaming thread would drive it. The sounds are
// ramps at 1000 frames per second: one sample per millisecond, each holding its own position.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/Lista.h"
#include "audio/sons.h"

namespace {

const unsigned TAXA = 1000;

// Exposes the protected onGetData so the tests can ask for blocks directly, with no streaming
// thread. The loader is sons::carregar, so item names resolve to the sounds stored with
// sons::guardar.
class ListaAberta : public Lista {
  public:
    ListaAberta() : Lista(sons::carregar) {}
    using Lista::onGetData;
};

struct Bloco {
    bool continua;
    std::vector<sf::Int16> amostras;
};

// Copies the chunk's samples into the Bloco, so each block can still be checked after later
// requests. A null samples pointer leaves amostras empty.
Bloco pedir(ListaAberta& lista) {
    sf::SoundStream::Chunk chunk = {nullptr, 0};
    Bloco b;
    b.continua = lista.onGetData(chunk);
    if (chunk.samples) b.amostras.assign(chunk.samples, chunk.samples + chunk.sampleCount);
    return b;
}

// Encodes a ramp with sons::codificar and stores it under nome with sons::guardar. The defaults
// give a mono wav at TAXA, so frame k plays at k ms.
void guardarRampa(const std::string& nome, unsigned quadros, int base, unsigned taxa = TAXA,
                  unsigned canais = 1, const char* extensao = "wav") {
    sons::guardar(nome,
                  sons::codificar(sons::rampa(quadros, canais, base), taxa, canais, extensao));
}

class ListaTeste : public ::testing::Test {
  protected:
    // esquecerTodos runs first, so each test sees only these sounds. "b" starts at 20000 and "c"
    // at 30000, which keeps their samples apart from the ramps that start at 0. "exato" holds
    // exactly the 1000 samples of one full block.
    void SetUp() override {
        sons::esquecerTodos();
        guardarRampa("longo", 5000, 0);
        guardarRampa("a", 1500, 0);
        guardarRampa("curto", 300, 0);
        guardarRampa("b", 700, 20000);
        guardarRampa("c", 200, 30000);
        guardarRampa("exato", 1000, 0);
    }
    void TearDown() override { sons::esquecerTodos(); }
};

// inicio and duracao are milliseconds passed to adicionarItem, and a duracao of 0 takes the whole
// file. destino and modo go to mudarRegra right after that item is added.
struct Item {
    const char* nome;
    longo inicio, duracao;
    unsigned destino;
    longo modo;
};

// One block: whether the stream goes on, and the samples base, base + 1, ... of quantidade.
struct Esperado {
    bool continua;
    int base;
    unsigned quantidade;
};

struct Caso {
    const char* nome;
    std::vector<Item> itens;
    std::vector<Esperado> blocos;
};

// The end of the stream: continua is false and no samples come. As the cases show, the request
// after a FIM starts again at the first item.
const Esperado FIM = {false, 0, 0};

// Traces: the 1.5 s window gives 2000..2999, then 3000..3499, then FIM. 4500 + 2000 ms runs past
// the 5000 ms file, so only 500 samples come. Modo 2 gives three passes of "curto" before "b".
// Modo -1 jumps to destino every time. Modo -2 jumps only from the last item and otherwise goes
// on. A destino past the end stops the list.
const Caso CASOS[] = {
    {"janela de 1,5 s a partir de 2 s",
     {{"longo", 2000, 1500, 0, 0}},
     {{true, 2000, 1000}, {true, 3000, 500}, FIM, {true, 2000, 1000}}},
    {"janela dentro de um bloco", {{"longo", 100, 250, 0, 0}}, {{true, 100, 250}, FIM}},
    {"janela maior que o arquivo", {{"longo", 4500, 2000, 0, 0}}, {{true, 4500, 500}, FIM}},
    {"A, B, para e recomeça em A",
     {{"a", 0, 0, 0, 0}, {"b", 0, 0, 0, 0}},
     {{true, 0, 1000}, {true, 1000, 500}, {true, 20000, 700}, FIM, {true, 0, 1000}}},
    {"um item em laço",
     {{"a", 0, 0, 0, -1}},
     {{true, 0, 1000}, {true, 1000, 500}, {true, 0, 1000}, {true, 1000, 500}, {true, 0, 1000}}},
    {"repete duas vezes e segue, duas passagens",
     {{"curto", 0, 0, 0, 2}, {"b", 0, 0, 0, 0}},
     {{true, 0, 300},
      {true, 0, 300},
      {true, 0, 300},
      {true, 20000, 700},
      FIM,
      {true, 0, 300},
      {true, 0, 300},
      {true, 0, 300},
      {true, 20000, 700},
      FIM}},
    {"modo -2 volta ao destino depois do último",
     {{"curto", 0, 0, 0, 0}, {"b", 0, 0, 0, -2}},
     {{true, 0, 300}, {true, 20000, 700}, {true, 0, 300}, {true, 20000, 700}}},
    {"modo -2 no meio segue para o próximo",
     {{"curto", 0, 0, 2, -2}, {"b", 0, 0, 0, 0}},
     {{true, 0, 300}, {true, 20000, 700}, FIM}},
    {"salto para a frente",
     {{"curto", 0, 0, 2, -1}, {"b", 0, 0, 0, 0}, {"c", 0, 0, 0, 0}},
     {{true, 0, 300}, {true, 30000, 200}, FIM}},
    {"destino além do fim para a lista",
     {{"curto", 0, 0, 5, -1}},
     {{true, 0, 300}, FIM, {true, 0, 300}}},
    {"item de um bloco exato não deixa bloco vazio",
     {{"exato", 0, 0, 0, 0}, {"b", 0, 0, 0, 0}},
     {{true, 0, 1000}, {true, 20000, 700}, FIM}},
    {"item de um bloco exato sozinho para pronto",
     {{"exato", 0, 0, 0, 0}},
     {{true, 0, 1000}, FIM, {true, 0, 1000}}},
    {"lista vazia", {}, {FIM, FIM}},
};

// Each case gets a fresh list. adicionarItem returns the new item's index, or -1 when it refuses
// the file.
TEST_F(ListaTeste, SequenciasDeBlocos) {
    for (const Caso& caso : CASOS) {
        SCOPED_TRACE(caso.nome);
        ListaAberta lista;
        for (const Item& item : caso.itens) {
            ASSERT_GE(lista.adicionarItem(item.nome, item.inicio, item.duracao), 0);
            lista.mudarRegra(item.destino, item.modo);
        }
        for (size_t i = 0; i < caso.blocos.size(); i++) {
            SCOPED_TRACE("bloco " + std::to_string(i));
            const Esperado& e = caso.blocos[i];
            Bloco b = pedir(lista);
            EXPECT_EQ(b.continua, e.continua);
            ASSERT_EQ(b.amostras.size(), e.quantidade);
            for (unsigned k = 0; k < e.quantidade; k++)
                ASSERT_EQ(b.amostras[k], (sf::Int16)(e.base + (int)k)) << "amostra " << k;
        }
    }
}

// The first run plays the window 2000, then 3000, then one pass of "curto". After stop, the window
// starts from 2000 again, and modo 2 still gives all three passes before the end, so the
// repetitions were reset.
TEST_F(ListaTeste, PararVoltaAoInicioDoPrimeiroItemEZeraRepeticoes) {
    ListaAberta lista;
    lista.adicionarItem("longo", 2000, 1500);
    lista.adicionarItem("curto", 0, 0);
    lista.mudarRegra(1, 2);
    EXPECT_EQ(pedir(lista).amostras.front(), 2000);
    EXPECT_EQ(pedir(lista).amostras.front(), 3000);
    EXPECT_EQ(pedir(lista).amostras.size(), 300u); // "curto", first pass
    lista.stop();
    // From the window's start again, and the repetitions count from zero.
    EXPECT_EQ(pedir(lista).amostras.front(), 2000);
    EXPECT_EQ(pedir(lista).amostras.front(), 3000);
    for (int passagem = 0; passagem < 3; passagem++) {
        Bloco b = pedir(lista);
        ASSERT_EQ(b.amostras.size(), 300u) << passagem;
        EXPECT_EQ(b.amostras.front(), 0);
    }
    EXPECT_FALSE(pedir(lista).continua);
}

// The third request is already inside "b". Adding "c" sends the list back, so the next block is
// "a" from sample 0.
TEST_F(ListaTeste, AdicionarItemVoltaAoInicio) {
    ListaAberta lista;
    lista.adicionarItem("a", 0, 0);
    lista.adicionarItem("b", 0, 0);
    pedir(lista);
    pedir(lista);
    pedir(lista); // inside "b" now
    EXPECT_EQ(lista.adicionarItem("c", 0, 0), 2);
    Bloco b = pedir(lista);
    ASSERT_EQ(b.amostras.size(), 1000u);
    EXPECT_EQ(b.amostras.front(), 0);
}

TEST_F(ListaTeste, JanelaEstereoSoEntregaQuadrosInteiros) {
    // 1005 ms at 44100 Hz is 44320.5 frames: the last block must not hold half a frame.
    guardarRampa("estereo", 50000, 0, 44100, 2);
    ListaAberta lista;
    ASSERT_EQ(lista.adicionarItem("estereo", 0, 1005), 0);
    size_t quadros = 0;
    // The loop ends at FIM or at an empty block. Each stereo block must hold an even number of
    // samples, so 1005 ms gives 44320 whole frames and never the half frame.
    for (Bloco b = pedir(lista); b.continua && !b.amostras.empty(); b = pedir(lista)) {
        EXPECT_EQ(b.amostras.size() % 2, 0u);
        quadros += b.amostras.size() / 2;
    }
    EXPECT_EQ(quadros, 44320u);
}

// Windows do not shorten the duration: "a" counts its full 1500 ms despite the window 200..500,
// plus 700 for "b", which makes 2200.
TEST_F(ListaTeste, DuracaoSomaOsArquivosInteiros) {
    ListaAberta lista;
    lista.adicionarItem("a", 200, 300);
    lista.adicionarItem("b", 0, 0);
    EXPECT_EQ(lista.getDuration(), sf::milliseconds(2200));
}

TEST_F(ListaTeste, ArquivosRuinsNaoEntramEAListaContinuaComoEra) {
    std::vector<char> wav = sons::codificar(sons::rampa(1000, 1, 0), TAXA, 1, "wav");
    ASSERT_GT(wav.size(), 44u);
    std::vector<char> taxaAbsurda = wav;
    // The sample rate field of the canonical header.
    uint32_t taxa = 4000000;
    // memcpy writes the value in host byte order at offset 24 of the copy.
    memcpy(&taxaAbsurda[24], &taxa, 4);
    sons::guardar("lixo", std::vector<char>(3000, 'x'));
    sons::guardar("taxa absurda", taxaAbsurda);
    sons::guardar("vazio", {});

    // Counts the loader's live readers before the list exists, so the check after the block can
    // show that refused files were released too.
    int antes = sons::vivos();
    {
        ListaAberta lista;
        ASSERT_EQ(lista.adicionarItem("curto", 0, 0), 0);
        for (const char* nome : {"lixo", "taxa absurda", "vazio", "inexistente"}) {
            SCOPED_TRACE(nome);
            // A refused file returns -1 and leaves the item count at 1. The list still plays
            // "curto" alone and then ends.
            EXPECT_EQ(lista.adicionarItem(nome, 0, 0), -1);
            EXPECT_EQ(lista.pegarQuantidadeItens(), 1u);
        }
        Bloco b = pedir(lista);
        ASSERT_EQ(b.amostras.size(), 300u);
        EXPECT_EQ(b.amostras.front(), 0);
        EXPECT_FALSE(pedir(lista).continua);
    }
    // Every stream the loader gave out was released, the refused ones included.
    EXPECT_EQ(sons::vivos(), antes);
}

TEST_F(ListaTeste, ArquivoTruncadoTerminaOItemMaisCedo) {
    std::vector<char> wav = sons::codificar(sons::rampa(5000, 1, 0), TAXA, 1, "wav");
    // The header still announces 5000 frames; only 2000 are left.
    wav.resize(wav.size() - 3000 * 2);
    sons::guardar("truncado", wav);
    ListaAberta lista;
    ASSERT_EQ(lista.adicionarItem("truncado", 0, 0), 0);
    EXPECT_EQ(pedir(lista).amostras.size(), 1000u);
    Bloco b = pedir(lista);
    ASSERT_EQ(b.amostras.size(), 1000u);
    EXPECT_EQ(b.amostras.front(), 1000);
    EXPECT_FALSE(pedir(lista).continua);
}

TEST_F(ListaTeste, OggDanificadoNoMeioNaoDerrubaALeitura) {
    std::vector<char> ogg =
        sons::codificar(sons::tom(44100, 1, 3.0, 440, {8000}, 1), 44100, 1, "ogg");
    ASSERT_GT(ogg.size(), 4000u);
    // Overwrites 600 bytes in the middle of the encoded data. The bound of 10 blocks turns an
    // endless stream into a failure.
    for (size_t i = ogg.size() / 2; i < ogg.size() / 2 + 600; i++) ogg[i] = (char)(i * 37);
    sons::guardar("danificado", ogg);
    ListaAberta lista;
    ASSERT_EQ(lista.adicionarItem("danificado", 0, 0), 0);
    // Whatever the decoder makes of it, the item ends and the list stops.
    int blocos = 0;
    while (pedir(lista).continua) ASSERT_LT(++blocos, 10);
}

// "curto" is mono at 1000 Hz and "estereo" is stereo at 2000 Hz. The stream starts in the first
// item's format.
TEST_F(ListaTeste, OutroFormatoParaOFluxoEContinuaNoNovo) {
    guardarRampa("estereo", 400, 10000, 2000, 2);
    ListaAberta lista;
    lista.adicionarItem("curto", 0, 0);
    lista.adicionarItem("estereo", 0, 0);
    EXPECT_EQ(lista.getChannelCount(), 1u);
    EXPECT_EQ(lista.getSampleRate(), TAXA);
    EXPECT_EQ(pedir(lista).amostras.size(), 300u);
    // The mono stream cannot take the stereo item: it runs out instead of mixing formats up.
    Bloco b = pedir(lista);
    EXPECT_FALSE(b.continua);
    EXPECT_TRUE(b.amostras.empty());
    EXPECT_EQ(lista.getChannelCount(), 1u);

    // retomar takes up the pending format and plays. stop then returns to the first item and its
    // mono format at 1000 Hz.
    lista.retomar(); // the stream is stopped: it goes on in the new format
    EXPECT_EQ(lista.getChannelCount(), 2u);
    EXPECT_EQ(lista.getSampleRate(), 2000u);
    EXPECT_EQ(lista.getStatus(), sf::SoundSource::Playing);
    lista.stop();
    EXPECT_EQ(lista.getChannelCount(), 1u);
    EXPECT_EQ(lista.getSampleRate(), TAXA);
    EXPECT_EQ(pedir(lista).amostras.size(), 300u);
}

// With no pending format change, retomar leaves the list stopped.
TEST_F(ListaTeste, RetomarSemTrocaDeFormatoNaoToca) {
    ListaAberta lista;
    lista.adicionarItem("curto", 0, 0);
    lista.retomar();
    EXPECT_EQ(lista.getStatus(), sf::SoundSource::Stopped);
}

// An empty list does not start playing, and its duration is zero.
TEST_F(ListaTeste, ListaSemItensNaoToca) {
    ListaAberta lista;
    lista.play();
    EXPECT_EQ(lista.getStatus(), sf::SoundSource::Stopped);
    EXPECT_EQ(lista.getDuration(), sf::Time::Zero);
}

// "a" loops on itself with modo -1, so only the added item can stop it.
TEST_F(ListaTeste, AdicionarItemDuranteAReproducaoPara) {
    ListaAberta lista;
    lista.adicionarItem("a", 0, 0);
    lista.mudarRegra(0, -1);
    lista.play();
    EXPECT_EQ(lista.getStatus(), sf::SoundSource::Playing);
    lista.adicionarItem("b", 0, 0);
    EXPECT_EQ(lista.getStatus(), sf::SoundSource::Stopped);
}

// "a" appears twice, yet there are three live readers, one for each item. All of them are gone
// once the list is destroyed.
TEST_F(ListaTeste, DestruirLiberaCadaLeitorUmaVez) {
    int antes = sons::vivos();
    {
        ListaAberta lista;
        lista.adicionarItem("a", 0, 0);
        lista.adicionarItem("b", 100, 300);
        lista.adicionarItem("a", 0, 0);
        pedir(lista);
        EXPECT_EQ(sons::vivos(), antes + 3);
    }
    EXPECT_EQ(sons::vivos(), antes);
}

// The streaming thread, the preparation threads and the main thread together: short windows
// switch items many times a second while the main thread drives the list. Run under
// ThreadSanitizer, this is where a read overlapping a seek would show.
TEST_F(ListaTeste, TocandoComTrocasRapidasDeItens) {
    // Six windows of 20 ms alternate between "a" and "longo", and modo -1 on item 0 loops them
    // without end. Per cycle of 20 steps the list pauses at 5, plays at 7, stops at 12, plays at
    // 13 and changes item 2's rule at 17. The last step is 59, after the play at 53, so the list
    // ends up playing.
    int antes = sons::vivos();
    {
        ListaAberta lista;
        for (int i = 0; i < 6; i++) lista.adicionarItem(i % 2 ? "longo" : "a", i * 100, 20);
        lista.mudarRegra(0, -1);
        lista.play();
        for (int i = 0; i < 60; i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            lista.setVolume((float)(i % 100));
            switch (i % 20) {
            case 5: lista.pause(); break;
            case 7: lista.play(); break;
            case 12: lista.stop(); break;
            case 13: lista.play(); break;
            case 17: lista.mudarRegra(2, -2); break;
            default: break;
            }
            sf::SoundSource::Status s = lista.getStatus();
            EXPECT_TRUE(s == sf::SoundSource::Playing || s == sf::SoundSource::Paused ||
                        s == sf::SoundSource::Stopped);
        }
        EXPECT_EQ(lista.getStatus(), sf::SoundSource::Playing);
        // Destroyed while playing, with preparations under way.
    }
    // The readers are released even though the list was destroyed while playing.
    EXPECT_EQ(sons::vivos(), antes);
}

} // namespace
