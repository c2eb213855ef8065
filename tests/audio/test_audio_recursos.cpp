// Lists over a real resource archive: items read through plataforma_pegarRecurso, each reader
// over a chain of streams of its own, sought and read on the list's threads.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include <SFML/Audio/InputSoundFile.hpp>

#include "arquivo/arquivo_fixture.h"
#include "arquivo/plataforma.h"
#include "audio/audio.h"
#include "audio/audio_interno.h"
#include "audio/sons.h"

namespace {

class LeitorDeBlocos : public Lista {
  public:
    static std::vector<sf::Int16> ler(Lista* lista) {
        bool (Lista::*onGetData)(Chunk&) = &LeitorDeBlocos::onGetData;
        Chunk chunk = {nullptr, 0};
        (lista->*onGetData)(chunk);
        return chunk.samples
                   ? std::vector<sf::Int16>(chunk.samples, chunk.samples + chunk.sampleCount)
                   : std::vector<sf::Int16>();
    }
};

_video_audio* naoPosicionar(longo, longo, int, int, char) {
    return nullptr;
}

class AudioRecursos : public teste::Arquivos {
  protected:
    void SetUp() override {
        teste::Arquivos::SetUp();
        ogg = sons::codificar(sons::tom(44100, 1, 2.0, 440, {8000}, 1), 44100, 1, "ogg");
        std::vector<char> rampa = sons::codificar(sons::rampa(3000, 1, 0), 1000, 1, "wav");
        ASSERT_NO_FATAL_FAILURE(recursos.abrir(
            {{"sons/rampa.wav", teste::bytes(rampa)}, {"sons/tom.ogg", teste::bytes(ogg)}}));
        ASSERT_EQ(audio_iniciar('N'), 1);
        AUDIO_mudarCarregador(nullptr); // the archive's own loader
    }
    void TearDown() override {
        if (lista) audio_destruirLista(lista);
    }
    teste::PastaDeRecursos recursos;
    std::vector<char> ogg;
    unsigned lista = 0;
};

TEST_F(AudioRecursos, ItensSaoMembrosDoArquivo) {
    lista = audio_criarLista();
    ASSERT_NE(lista, 0u);
    EXPECT_EQ(audio_lista_adicionarItem(lista, "sons/rampa.wav", 500, 1700), 0u);
    EXPECT_EQ(audio_lista_adicionarItem(lista, "SONS/TOM.OGG", 0, 0), 1u);
    EXPECT_EQ(audio_lista_adicionarItem(lista, "sons/nada.wav", 0, 0), 0u);
    Lista* l = AUDIO_pegarLista(lista);
    EXPECT_EQ(l->pegarQuantidadeItens(), 2u);
    EXPECT_EQ(l->getDuration(), sf::milliseconds(5000));

    std::vector<sf::Int16> b = LeitorDeBlocos::ler(l);
    ASSERT_EQ(b.size(), 1000u);
    EXPECT_EQ(b.front(), 500);
    b = LeitorDeBlocos::ler(l);
    ASSERT_EQ(b.size(), 200u);
    EXPECT_EQ(b.front(), 1500);
    EXPECT_EQ(b.back(), 1699);
}

TEST_F(AudioRecursos, JanelaNoMeioDeUmOggDoArquivo) {
    lista = audio_criarLista();
    ASSERT_EQ(audio_lista_adicionarItem(lista, "sons/tom.ogg", 1500, 1600), 0u);
    // The same decoder over the same bytes in memory, sought to 1.5 s.
    sf::InputSoundFile direto;
    ASSERT_TRUE(direto.openFromMemory(ogg.data(), ogg.size()));
    std::vector<sf::Int16> esperado(4410);
    direto.seek(66150);
    ASSERT_EQ(direto.read(esperado.data(), esperado.size()), esperado.size());
    EXPECT_EQ(LeitorDeBlocos::ler(AUDIO_pegarLista(lista)), esperado);
}

TEST_F(AudioRecursos, TocaTrocandoDeMembroMuitasVezes) {
    lista = audio_criarLista();
    // Windows of 30 ms here and there in the same member: a switch, a preparation thread and a
    // seek of the archive chain every few milliseconds, while the stream reads another reader.
    for (int i = 0; i < 6; i++)
        ASSERT_EQ(audio_lista_adicionarItem(lista, "sons/tom.ogg", i * 300, i * 300 + 30),
                  (unsigned)i);
    audio_lista_pularPara(lista, 0, -1);
    AUDIO_mudarCalculo(naoPosicionar);
    ASSERT_EQ(audio_lista_reproduzir(lista), nullptr);
    for (int quadro = 0; quadro < 60; quadro++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        audio_atualizar(5);
    }
    EXPECT_EQ(AUDIO_pegarLista(lista)->getStatus(), sf::SoundSource::Playing);
    AUDIO_mudarCalculo(nullptr);
}

} // namespace
