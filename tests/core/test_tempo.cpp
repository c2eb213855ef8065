// Frame pacing, chronometers and timed events, on a clock the test controls.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/entidades.h"
#include "core/entidades_interno.h"
#include "core/tempo.h"
#include "core/tempo_interno.h"
#include "physics/fisica.h"

namespace {

// The text tempo_destruirEvento returns for an id that holds no pending event, including one that
// has already fired or been destroyed.
const char* POSICAO_INVALIDA = "Posicao invalida";

// 7000.25 s: a start with a non-zero sub-second part.
const int64_t INICIO = 7000250000;

// The test clock: the sleep records its deadline and jumps the clock there, or short of it
// while early wake-ups are pending.
struct {
    // Current reading in microseconds. Tests move it forward by hand; the sleep only moves it
    // forward.
    int64_t agora;
    // Sleeps still to end 300 us before their deadline. It drops by one on every sleep, so any
    // value of zero or below means every sleep reaches its deadline.
    int acordarCedo;
    // Every deadline handed to the sleep, in call order. Tests count the new entries to learn how
    // many sleeps a call made.
    std::vector<int64_t> prazos;
} relogio;

int64_t agoraTeste() {
    return relogio.agora;
}

// Receives an absolute deadline, not a duration, so a loop that wakes early can sleep again to the
// same deadline.
void dormirTeste(int64_t prazo) {
    relogio.prazos.push_back(prazo);
    int64_t ate = relogio.acordarCedo-- > 0 ? prazo - 300 : prazo;
    // The clock never goes back. A deadline already passed leaves the reading as it is.
    if (ate > relogio.agora) relogio.agora = ate;
}

// Log of handler calls as "letter:id", cleared by SetUp. The tests expect id 2 here for
// entidadeTeste.
std::vector<std::string> chamadas;
unsigned entidadeTeste;
// Ids a handler works on, set by the test.
unsigned alvo;

// One handler per letter. All share one log, and the letter shows which function name the event
// asked for.
template <char F> void* funcao(unsigned id) {
    chamadas.push_back(std::string(1, F) + ":" + std::to_string(id));
    return nullptr;
}

// Creates an event due at once: it must wait for the next frame.
void* criar(unsigned id) {
    // Logs before creating, so the log shows the creation happened inside this call.
    funcao<'C'>(id);
    tempo_criarEvento(id, "b", 0);
    return nullptr;
}

// Destroys another pending event.
void* matar(unsigned id) {
    funcao<'M'>(id);
    // For the log to read only "M:2", alvo must still be pending when this runs. It is, because
    // events of one frame fire from the highest id down.
    EXPECT_EQ(tempo_destruirEvento(alvo), nullptr);
    return nullptr;
}

// Destroys its own event, then creates one that takes the freed slot.
void* renascer(unsigned id) {
    funcao<'R'>(id);
    // alvo holds this handler's own event id, so the next creation is expected to get that same id
    // back.
    EXPECT_EQ(tempo_destruirEvento(alvo), nullptr);
    EXPECT_EQ(tempo_criarEvento(id, "b", 0), alvo);
    return nullptr;
}

// Given to entidades_mudarRegistro. It returns null on every call.
char* registroVazio() {
    return nullptr;
}

// Maps null to "(null)" so a successful null return can be compared against an error text without
// building a string from a null pointer.
std::string texto(const char* c) {
    return c ? c : "(null)";
}

// Each test starts at INICIO on the test clock, with tempo at 1000 ticks per second and one entity
// whose model has the six handlers. Loop tests call SetUp again to reset state for each case.
class Tempo : public ::testing::Test {
  protected:
    void SetUp() override {
        relogio.agora = INICIO;
        relogio.acordarCedo = 0;
        relogio.prazos.clear();
        chamadas.clear();
        // Must come before tempo_iniciar, so the start reading is taken from the test clock at
        // INICIO.
        TEMPO_mudarRelogio(agoraTeste, dormirTeste);
        engine_iniciar(true);
        // 1000 ticks per second makes one tick 1000 us.
        ASSERT_EQ(tempo_iniciar('N', 1000), 1);
        fisica_iniciar('N', 1000);
        entidades_mudarRegistro(registroVazio);
        entidades_iniciar('N');
        unsigned modelo = entidades_criarModelo(nullptr);
        entidades_modelo_criarFuncao(modelo, "a", funcao<'a'>);
        entidades_modelo_criarFuncao(modelo, "b", funcao<'b'>);
        entidades_modelo_criarFuncao(modelo, "c", funcao<'c'>);
        entidades_modelo_criarFuncao(modelo, "criar", criar);
        entidades_modelo_criarFuncao(modelo, "matar", matar);
        entidades_modelo_criarFuncao(modelo, "renascer", renascer);
        entidadeTeste = entidades_criarEntidade(modelo, 0, 0);
    }
    // With nulls, tempo goes back to the real clock, which RelogioRealNuncaAdiantaOsTicks relies
    // on.
    void TearDown() override {
        TEMPO_mudarRelogio(nullptr, nullptr);
        entidades_mudarRegistro(nullptr);
    }
    // Lets microssegundos pass, then runs one frame.
    unsigned quadro(int64_t microssegundos) {
        // Time passes with no sleep, so tempo_aguardar only sleeps if less than a tick is
        // available.
        relogio.agora += microssegundos;
        return tempo_aguardar();
    }
};

// Worked case: 2500 us gives 2 ticks and keeps 500 us. Another 500 us completes a 1000 us tick, so
// the call returns 1 without sleeping.
TEST_F(Tempo, RitmoDosQuadros) {
    struct Passo {
        int64_t avanco; // microseconds before the call
        unsigned ticks; // returned
        size_t sonos;   // sleeps during the call
    };
    struct Caso {
        const char* nome;
        std::vector<Passo> passos;
    } casos[] = {
        {"2,5 ms rendem 2 ticks e guardam 500 us", {{2500, 2, 0}, {500, 1, 0}}},
        {"o resto guardado encurta o sono", {{2500, 2, 0}, {0, 1, 1}, {1000, 1, 0}}},
        {"a primeira chamada conta desde o inicio", {{3000, 3, 0}}},
        {"menos de um tick dorme o que falta", {{400, 1, 1}, {999, 1, 1}, {1001, 1, 0}}},
        {"sem tempo algum dorme um tick", {{0, 1, 1}}},
        {"o resto soma ate virar tick", {{1700, 1, 0}, {1700, 2, 0}, {1600, 2, 0}}},
        // Beyond one second only the sub-second part plus one second counts.
        {"pausa de 10 s", {{10000000, 1000, 0}}},
        {"pausa de 10,7 s", {{10700000, 1700, 0}}},
        {"pausa de 10,9 s passa a virada do segundo", {{10900000, 900, 0}}},
        {"exatamente 1 s conta inteiro", {{1000000, 1000, 0}}},
    };
    for (const Caso& c : casos) {
        // Resets clock and tempo, so every case starts from INICIO with nothing kept over.
        SetUp();
        for (size_t i = 0; i < c.passos.size(); i++) {
            // Deadlines recorded before the call; the difference afterwards is the number of
            // sleeps in it.
            size_t antes = relogio.prazos.size();
            EXPECT_EQ(quadro(c.passos[i].avanco), c.passos[i].ticks) << c.nome << ", passo " << i;
            EXPECT_EQ(relogio.prazos.size() - antes, c.passos[i].sonos)
                << c.nome << ", passo " << i;
        }
    }
}

TEST_F(Tempo, DormeAteUmPrazoAbsolutoEToleraAcordarCedo) {
    // 400 us measured: sleep until 600 us later.
    EXPECT_EQ(quadro(400), 1u);
    ASSERT_EQ(relogio.prazos.size(), 1u);
    EXPECT_EQ(relogio.prazos[0], INICIO + 1000);

    // Woken 300 us early: the loop measures again and sleeps to the same deadline.
    relogio.prazos.clear();
    // The sleep ends at INICIO + 1700, still short. The second sleep therefore targets the same
    // INICIO + 2000.
    relogio.acordarCedo = 1;
    EXPECT_EQ(quadro(0), 1u);
    EXPECT_EQ(relogio.prazos, (std::vector<int64_t>{INICIO + 2000, INICIO + 2000}));
    // One tick per frame over two frames.
    EXPECT_EQ(tempo_tempoAtual(), 2u);
}

TEST_F(Tempo, PausasLongasContamMenosDeDoisSegundos) {
    // Pauses of 1 s to 60 s, in a step that is not a whole number of milliseconds, so the
    // sub-second parts vary from case to case.
    for (int64_t pausa = 1000000; pausa <= 60000000; pausa += 370013) {
        SetUp();
        unsigned ticks = quadro(pausa);
        EXPECT_GE(ticks, 1u) << pausa;
        EXPECT_LE(ticks, 2000u) << pausa;
    }
}

TEST_F(Tempo, OutrasTaxasDeTicks) {
    engine_iniciar(true);
    // tempo_iniciar takes a new start reading, so the clock goes back to INICIO first.
    relogio.agora = INICIO;
    ASSERT_EQ(tempo_iniciar('N', 60), 1);
    // 16666 us per tick: 50000 us are 3 ticks with 2 us left.
    EXPECT_EQ(quadro(50000), 3u);
    // 2 us kept plus 16664 makes 16666: exactly one tick, with nothing left.
    EXPECT_EQ(quadro(16664), 1u);
    EXPECT_EQ(tempo_tempoAtual(), 4u);

    // A rate of 0 and one of 1000001 are both refused with 0.
    for (unsigned ruim : {0u, 1000001u}) EXPECT_EQ(tempo_iniciar('N', ruim), 0) << ruim;
}

TEST_F(Tempo, FpsEVelocidadeDepoisDaPrimeiraJanela) {
    // Frames of 16 ms: the window of 1000 ticks completes at the 63rd frame (1008 ticks).
    for (int i = 1; i <= 62; i++) {
        // 62 frames of 16 ticks make 992 ticks. The first window is still short of 1000 ticks, so
        // FPS and speed read 0.
        ASSERT_EQ(quadro(16000), 16u);
        EXPECT_EQ(tempo_pegarFPS(), 0) << i;
        EXPECT_EQ(tempo_pegarVelocidade(), 0) << i;
    }
    quadro(16000);
    EXPECT_EQ(tempo_pegarFPS(), 63);
    EXPECT_EQ(tempo_pegarVelocidade(), 1008);
    EXPECT_EQ(tempo_tempoAtual(), 1008u);

    // The next window, of 4 frames of 250 ms, replaces both at its end only.
    for (int i = 0; i < 3; i++) quadro(250000);
    EXPECT_EQ(tempo_pegarFPS(), 63);
    // The fourth frame of 250 ticks brings the window to 1000 ticks, giving 4 frames and 1000
    // ticks.
    quadro(250000);
    EXPECT_EQ(tempo_pegarFPS(), 4);
    EXPECT_EQ(tempo_pegarVelocidade(), 1000);
}

// Worked case: a delay of 2000 from tick 5000 with 700 ms frames reaches 5700, 6400 and then 7100,
// so it fires on the third frame.
TEST_F(Tempo, EventosDisparamNoPrimeiroQuadroQueAlcancaOMomento) {
    struct Caso {
        longo atraso;
        std::vector<int64_t> quadros; // microseconds of each frame
        size_t quadroDoDisparo;       // 1-based
    } casos[] = {
        {0, {1000}, 1},
        {-50, {1000}, 1},
        {1, {1000}, 1},
        {2, {1000, 1000}, 2},
        {2000, {700000, 700000, 700000}, 3},
        {2000, {1000000, 999000, 1000, 1000}, 3},
    };
    for (const Caso& c : casos) {
        SetUp();
        // Created at tick 5000.
        for (int i = 0; i < 5; i++) quadro(1000000);
        ASSERT_EQ(tempo_tempoAtual(), 5000u);
        unsigned id = tempo_criarEvento(entidadeTeste, "a", c.atraso);
        ASSERT_NE(id, 0u);
        for (size_t q = 1; q <= c.quadros.size(); q++) {
            quadro(c.quadros[q - 1]);
            // The count must stay at 1 after firing, so an event fires only once.
            bool devia = q >= c.quadroDoDisparo;
            EXPECT_EQ(chamadas.size(), devia ? 1u : 0u)
                << "atraso " << c.atraso << ", quadro " << q << ", tempo " << tempo_tempoAtual();
        }
        // Fired events are removed.
        EXPECT_EQ(texto(tempo_destruirEvento(id)), POSICAO_INVALIDA);
    }
}

TEST_F(Tempo, EventosDoMesmoQuadroDisparamDoMaiorIdParaOMenor) {
    unsigned a = tempo_criarEvento(entidadeTeste, "a", 0);
    unsigned b = tempo_criarEvento(entidadeTeste, "b", 5);
    unsigned c = tempo_criarEvento(entidadeTeste, "c", 0);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(c, 3u);
    // a and c are due. c has the higher id and fires first. b, with a delay of 5, waits.
    quadro(1000);
    EXPECT_EQ(chamadas, (std::vector<std::string>{"c:2", "a:2"}));
    quadro(5000);
    EXPECT_EQ(chamadas, (std::vector<std::string>{"c:2", "a:2", "b:2"}));
    // No event is left to fire again.
    quadro(5000);
    EXPECT_EQ(chamadas.size(), 3u);
}

TEST_F(Tempo, EventoCriadoPorTratadorAcimaDoTamanhoEsperaOProximoQuadro) {
    tempo_criarEvento(entidadeTeste, "criar", 0);
    // The event created during this frame's firing does not fire in the same frame, even though it
    // is already due.
    quadro(1000);
    EXPECT_EQ(chamadas, std::vector<std::string>{"C:2"});
    quadro(1000);
    EXPECT_EQ(chamadas, (std::vector<std::string>{"C:2", "b:2"}));
}

TEST_F(Tempo, TratadorQueDestroiOutroEventoPendente) {
    alvo = tempo_criarEvento(entidadeTeste, "a", 0);
    tempo_criarEvento(entidadeTeste, "matar", 0);
    // The second frame shows that alvo is gone, not merely postponed.
    quadro(1000);
    quadro(1000);
    EXPECT_EQ(chamadas, std::vector<std::string>{"M:2"});
}

TEST_F(Tempo, TratadorQueDestroiOProprioEventoEReusaOId) {
    alvo = tempo_criarEvento(entidadeTeste, "renascer", 0);
    // The new event in the reused id does not fire in the frame that created it.
    quadro(1000);
    EXPECT_EQ(chamadas, std::vector<std::string>{"R:2"});
    // The new event in the reused slot survives its creator's frame.
    quadro(1000);
    EXPECT_EQ(chamadas, (std::vector<std::string>{"R:2", "b:2"}));
}

TEST_F(Tempo, EventoParaFuncaoOuEntidadeAusenteESoRemovido) {
    // The name has no handler in the model, and entity 99 was never created. Both events are
    // dropped when due, without any call.
    unsigned semFuncao = tempo_criarEvento(entidadeTeste, "inexistente", 0);
    unsigned semEntidade = tempo_criarEvento(99, "a", 0);
    quadro(1000);
    EXPECT_TRUE(chamadas.empty());
    EXPECT_EQ(texto(tempo_destruirEvento(semFuncao)), POSICAO_INVALIDA);
    EXPECT_EQ(texto(tempo_destruirEvento(semEntidade)), POSICAO_INVALIDA);
    // A null function name is refused with id 0.
    EXPECT_EQ(tempo_criarEvento(entidadeTeste, nullptr, 0), 0u);
}

TEST_F(Tempo, EventoDestruidoNaoDispara) {
    unsigned id = tempo_criarEvento(entidadeTeste, "a", 10);
    EXPECT_EQ(tempo_destruirEvento(id), nullptr);
    // Past the 10-tick delay, so a surviving event would have fired.
    quadro(20000);
    EXPECT_TRUE(chamadas.empty());
}

TEST_F(Tempo, IdsRuinsDeEventosECronometros) {
    unsigned evento = tempo_criarEvento(entidadeTeste, "a", 100);
    tempo_criarEvento(entidadeTeste, "a", 100);
    unsigned cronometro = tempo_criarCronometro();
    tempo_criarCronometro();
    ASSERT_EQ(tempo_destruirEvento(evento), nullptr);
    ASSERT_EQ(tempo_destruirCronometro(cronometro), nullptr);
    // 0, 3 (one past the two of each kind created), 99, and an id already destroyed. Reading a
    // chronometer through any of these gives 0.
    for (unsigned ruim : {0u, 3u, 99u, evento}) {
        EXPECT_EQ(texto(tempo_destruirEvento(ruim)), POSICAO_INVALIDA) << ruim;
        EXPECT_EQ(texto(tempo_destruirCronometro(ruim)), POSICAO_INVALIDA) << ruim;
        EXPECT_EQ(engine_propriedade_pegarValor(TEMPO_MODULO, TEMPO_MODELO_CRONOMETRO,
                                                TEMPO_CRONOMETRO_TEMPO, ruim, nullptr),
                  0)
            << ruim;
    }
}

TEST_F(Tempo, CronometrosContamDesdeACriacaoENaoMudam) {
    unsigned primeiro = tempo_criarCronometro();
    ASSERT_NE(primeiro, 0u);
    // 1500 ticks pass before segundo exists, so the two differ by exactly 1500.
    quadro(1500000);
    unsigned segundo = tempo_criarCronometro();
    quadro(250000);
    EXPECT_EQ(engine_propriedade_pegarValor(TEMPO_MODULO, TEMPO_MODELO_CRONOMETRO,
                                            TEMPO_CRONOMETRO_TEMPO, primeiro, nullptr),
              1750);
    EXPECT_EQ(engine_propriedade_pegarValor(TEMPO_MODULO, TEMPO_MODELO_CRONOMETRO,
                                            TEMPO_CRONOMETRO_TEMPO, segundo, nullptr),
              250);
    // The write returns no error, yet the next read shows the value unchanged.
    EXPECT_EQ(engine_propriedade_mudarValor(TEMPO_MODULO, TEMPO_MODELO_CRONOMETRO,
                                            TEMPO_CRONOMETRO_TEMPO, primeiro, 0),
              nullptr);
    EXPECT_EQ(engine_propriedade_pegarValor(TEMPO_MODULO, TEMPO_MODELO_CRONOMETRO,
                                            TEMPO_CRONOMETRO_TEMPO, primeiro, nullptr),
              1750);
    // Through a reference too: the registry still reads the running value.
    unsigned ref = engine_criarReferencia(TEMPO_MODULO, TEMPO_MODELO_CRONOMETRO,
                                          TEMPO_CRONOMETRO_TEMPO, segundo);
    ASSERT_NE(ref, 0u);
    // Ten more ticks: 250 + 10 = 260.
    quadro(10000);
    EXPECT_EQ(engine_propriedade_pegarValor(TEMPO_MODULO, TEMPO_MODELO_CRONOMETRO,
                                            TEMPO_CRONOMETRO_TEMPO, segundo, nullptr),
              260);
}

TEST_F(Tempo, PassadoESleepUsamOMesmoRelogio) {
    relogio.agora += 1234;
    // TEMPO_passado gives the microseconds since its previous call, so an immediate second call
    // gives 0.
    EXPECT_EQ(TEMPO_passado(), 1234);
    EXPECT_EQ(TEMPO_passado(), 0);
    // The sleep deadline is the current reading plus 2500, and the test clock jumps there.
    TEMPO_sleep(2500);
    EXPECT_EQ(relogio.prazos, std::vector<int64_t>{INICIO + 1234 + 2500});
    EXPECT_EQ(TEMPO_passado(), 2500);
}

TEST_F(Tempo, RelogioRealNuncaAdiantaOsTicks) {
    using namespace std::chrono;
    // Real clock again; tempo must be restarted after this so its start reading comes from it.
    TEMPO_mudarRelogio(nullptr, nullptr);
    auto inicio = steady_clock::now();
    ASSERT_EQ(tempo_iniciar('N', 1000), 1);
    unsigned total = 0;
    for (int i = 0; i < 3; i++) {
        unsigned n = tempo_aguardar();
        EXPECT_GE(n, 1u);
        total += n;
    }
    // An extra sleep, so the elapsed time must also cover these 2000 us on top of 1000 us per tick
    // returned.
    TEMPO_sleep(2000);
    int64_t passou = duration_cast<microseconds>(steady_clock::now() - inicio).count();
    // Whole-microsecond readings may each lose under 1 us.
    EXPECT_GE(passou + 2, (int64_t)total * 1000 + 2000);
}

} // namespace
