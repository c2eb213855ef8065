// Lists whose sounds are read from a folder of members: a sound whose file changes is read
// again for the next play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arquivo/arquivo_fixture.h"
#include "arquivo/pasta_teste.h"
#include "audio/audio.h"
#include "audio/audio_interno.h"
#include "audio/sons.h"

namespace {

class LeitorDeBlocos : public Lista {
  public:
    // The first sample of the list's next block; -1 when none.
    static int primeira(Lista* lista) {
        bool (Lista::*onGetData)(Chunk&) = &LeitorDeBlocos::onGetData;
        Chunk chunk = {nullptr, 0};
        (lista->*onGetData)(chunk);
        return chunk.samples && chunk.sampleCount ? chunk.samples[0] : -1;
    }
};

std::string wav(unsigned quadros, int base) {
    std::vector<char> b = sons::codificar(sons::rampa(quadros, 1, base), 1000, 1, "wav");
    return std::string(b.begin(), b.end());
}

class AudioPasta : public teste::Arquivos {
  protected:
    void SetUp() override {
        teste::Arquivos::SetUp();
        pasta.gravar("sons/rampa.wav", wav(3000, 0));
        ASSERT_EQ(pasta.iniciar(), nullptr);
        ASSERT_EQ(audio_iniciar('N'), 1);
        AUDIO_mudarCarregador(nullptr); // the platform's own loader
        lista = audio_criarLista();
        ASSERT_NE(lista, 0u);
        ASSERT_EQ(audio_lista_adicionarItem(lista, "sons/rampa.wav", 0, 0), 0u);
        l = AUDIO_pegarLista(lista);
        ASSERT_EQ(l->getDuration(), sf::milliseconds(3000));
    }
    void TearDown() override {
        audio_destruirLista(lista);
        audio_finalizar();
    }
    teste::PastaDeMembros pasta;
    unsigned lista = 0;
    Lista* l = nullptr;
};

TEST_F(AudioPasta, SomParadoQueMudaELidoDeNovo) {
    pasta.gravar("sons/rampa.wav", wav(2000, 5000));
    teste::PastaDeMembros::olhar();
    audio_atualizar(16);
    EXPECT_EQ(l->getDuration(), sf::milliseconds(2000));
    EXPECT_EQ(LeitorDeBlocos::primeira(l), 5000);
}

// A playing list goes on with what it plays; its next play takes the new sound.
TEST_F(AudioPasta, SomTocandoMudaNaProximaVez) {
    ASSERT_EQ(audio_lista_reproduzir(lista), nullptr);
    ASSERT_EQ(l->getStatus(), sf::SoundSource::Playing);
    pasta.gravar("sons/rampa.wav", wav(2000, 5000));
    teste::PastaDeMembros::olhar();
    audio_atualizar(16);
    EXPECT_EQ(l->getStatus(), sf::SoundSource::Playing);
    EXPECT_EQ(l->getDuration(), sf::milliseconds(3000));
    ASSERT_EQ(audio_lista_reproduzir(lista), nullptr);
    EXPECT_EQ(l->getDuration(), sf::milliseconds(2000));
    l->stop();
    EXPECT_EQ(LeitorDeBlocos::primeira(l), 5000);
}

size_t vezes(const std::string& texto, const std::string& trecho) {
    size_t n = 0;
    for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) n++;
    return n;
}

// A file cut short or no sound at all keeps the sound there was, with one warning; the next
// good file is taken.
TEST_F(AudioPasta, ArquivoQueNaoSeLeGuardaOSomAnterior) {
    std::string inteiro = wav(2000, 7000);
    struct Caso {
        const char* nome;
        std::string bytes;
    } casos[] = {{"sons/metade.wav", inteiro.substr(0, 30)}, {"sons/nada.wav", "nada"}};
    for (const Caso& c : casos) {
        pasta.gravar(c.nome, wav(3000, 0));
        unsigned outra = audio_criarLista();
        ASSERT_EQ(audio_lista_adicionarItem(outra, c.nome, 0, 0), 0u);
        Lista* o = AUDIO_pegarLista(outra);
        pasta.gravar(c.nome, c.bytes);
        teste::PastaDeMembros::olhar();
        testing::internal::CaptureStderr();
        audio_atualizar(16);
        audio_atualizar(16);
        EXPECT_EQ(vezes(testing::internal::GetCapturedStderr(),
                        std::string("AUDIO - Aviso: o som ") + c.nome +
                            " mudou e não se lê: fica o anterior\n"),
                  1u);
        EXPECT_EQ(o->getDuration(), sf::milliseconds(3000));
        EXPECT_EQ(LeitorDeBlocos::primeira(o), 0);
        o->stop();

        pasta.gravar(c.nome, inteiro);
        teste::PastaDeMembros::olhar();
        audio_atualizar(16);
        EXPECT_EQ(LeitorDeBlocos::primeira(o), 7000);
        audio_destruirLista(outra);
    }
}

} // namespace
