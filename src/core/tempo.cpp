/*
 * Keeps the game's clock in ticks. Each frame, tempo_aguardar sleeps until a whole period of real
 * microseconds has built up, then counts the ticks that passed. Unless paused, it adds them to the
 * game time, marks chronometer readings stale and fires the events that are due. Events and
 * chronometers are held in two persistent registry vectors that tempo_iniciar creates, so it must
 * run before either kind is created. The clock and the sleep are function pointers that
 * TEMPO_mudarRelogio can replace.
 */
#include "core/tempo.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "core/entidades.h"
#include "core/entidades_interno.h"
#include "core/tempo_interno.h"

static const char* TEMPO_FORMATO = "TEMPO - %s";

// A stall or a clock jump counts as less than two seconds.
static const uint32_t TEMPO_LIMITE_MEDIDA = 1000000;

// A timed call: once the game tick reaches momento, the named function of the entity is called
// once and the event is removed.
struct _tempo_evento {
    unsigned entidade;
    const char* funcao; // the caller's text, not copied
    ulongo momento;
};

// The tick at which the chronometer was created; its reading is the game ticks elapsed since then.
struct _tempo_cronometro {
    ulongo inicioCronometro;
};

static int64_t TEMPO_agoraReal();
static void TEMPO_dormirReal(int64_t microssegundos);

static struct {
    char log;
    longo ultimoSegundos, ultimoMicrossegundos;
    // Defaults of 1000 ticks per second keep the pacing sane even if the start failed.
    longo periodo = 1000;
    // Microseconds measured but short of a whole tick, carried into the next tempo_aguardar so
    // truncation loses no time.
    longo resto;
    // Frames and ticks counted since the last FPS update; janela is one second's worth of ticks.
    ulongo quadros, ticksJanela;
    ulongo janela = 1000;
    longo fps, velocidade;
    ulongo tempoAtual;
    unsigned eventos, cronometros;
    // The event being fired, and whether its handler destroyed it meanwhile.
    unsigned disparando;
    bool disparoDestruido;
    // While paused frames are still paced, but the game's time stands still.
    bool pausado;
    bool iniciado;
    tempo_relogio agora = TEMPO_agoraReal;
    tempo_dormir dormirAte = TEMPO_dormirReal;
    std::mutex trava;
    std::condition_variable sinal;
} tempo;

static int64_t TEMPO_agoraReal() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Nobody signals the condition: the wait ends at its deadline.
static void TEMPO_dormirReal(int64_t microssegundos) {
    using namespace std::chrono;
    // The argument is an absolute moment on the steady clock's scale, the same scale
    // TEMPO_agoraReal returns, not a span.
    steady_clock::time_point prazo{
        duration_cast<steady_clock::duration>(microseconds(microssegundos))};
    std::unique_lock<std::mutex> trava(tempo.trava);
    // A spurious wakeup returns no_timeout, so the wait repeats until the deadline itself has
    // passed.
    while (tempo.sinal.wait_until(trava, prazo) == std::cv_status::no_timeout) {
    }
}

void TEMPO_logar(const char* mensagem, int valor) {
    engine_logar(tempo.log, TEMPO_FORMATO, mensagem, valor);
}

static void TEMPO_lerRelogio(longo* segundos, longo* microssegundos) {
    int64_t agora = tempo.agora();
    *segundos = (longo)(agora / 1000000);
    *microssegundos = (longo)(agora % 1000000);
}

// Microseconds since the last measurement in 32-bit arithmetic; more than a second (or a
// negative span) keeps only the sub-second part plus one second.
static longo TEMPO_medir() {
    longo segundos, micros;
    TEMPO_lerRelogio(&segundos, &micros);
    uint32_t difMicros = (uint32_t)micros - (uint32_t)tempo.ultimoMicrossegundos;
    uint32_t e = ((uint32_t)segundos - (uint32_t)tempo.ultimoSegundos) * 1000000u + difMicros;
    // A stall from 5.5 s to 8.75 s gives e = 3250000, which is over the limit, so it becomes
    // 250000 + 1000000 = 1250000.
    if (e > TEMPO_LIMITE_MEDIDA) e = difMicros + 1000000u;
    tempo.ultimoSegundos = segundos;
    tempo.ultimoMicrossegundos = micros;
    return (longo)e;
}

static longo TEMPO_somar(longo a, longo b) {
    return (longo)((uint32_t)a + (uint32_t)b);
}

// Wrap-safe: a moment up to 2^31 - 1 ticks ahead is still in the future after the wrap.
static bool TEMPO_vencido(ulongo momento) {
    // The difference is cut to 32 bits and read as signed, so a moment 3 ticks ahead gives -3 and
    // is not yet due.
    return (int32_t)(tempo.tempoAtual - momento) >= 0;
}

static void TEMPO_dispararEventos() {
    unsigned tamanho = engine_vetorPersistente_pegarTamanho(TEMPO_MODULO, tempo.eventos);
    for (unsigned p = tamanho; p >= 1; p--) {
        _tempo_evento* evento =
            (_tempo_evento*)engine_vetorPersistente_pegarPonteiro(TEMPO_MODULO, tempo.eventos, p);
        // Null slots hold destroyed events.
        if (!evento || !TEMPO_vencido(evento->momento)) continue;
        // Marks the slot so that a tempo_destruirEvento on it from inside the handler only sets
        // disparoDestruido, and this loop does not remove the slot a second time.
        tempo.disparando = p;
        tempo.disparoDestruido = false;
        entidades_entidade_chamarFuncao(evento->entidade, evento->funcao);
        tempo.disparando = 0;
        // If the handler destroyed this event its slot may already hold a new one.
        if (!tempo.disparoDestruido)
            engine_vetorPersistente_removerPosicao(TEMPO_MODULO, tempo.eventos, p);
    }
}

static longo TEMPO_cronometro_pegarTempo(unsigned id) {
    _tempo_cronometro* c = (_tempo_cronometro*)engine_vetorPersistente_pegarPonteiro(
        TEMPO_MODULO, tempo.cronometros, id);
    if (!c) return 0;
    // Because this is a difference of ticks, the reading stops growing while the game is paused,
    // since tempoAtual stands still.
    return (longo)(tempo.tempoAtual - c->inicioCronometro);
}

// The elapsed time is read-only.
static char* TEMPO_cronometro_mudarTempo(unsigned, longo) {
    return nullptr;
}

void TEMPO_mudarRelogio(tempo_relogio agora, tempo_dormir dormirAte) {
    // Passing null puts back the real steady clock or the real sleep.
    tempo.agora = agora ? agora : TEMPO_agoraReal;
    tempo.dormirAte = dormirAte ? dormirAte : TEMPO_dormirReal;
}

// Moves the reference point that tempo_aguardar also measures from, so calling it between frames
// shortens the span the next frame sees.
longo TEMPO_passado() {
    return TEMPO_medir();
}

void TEMPO_sleep(longo microssegundos) {
    if (microssegundos <= 0) return;
    tempo.dormirAte(tempo.agora() + microssegundos);
}

static constexpr engine_linha TEMPO_LINHAS_CRONOMETRO[] = {TEMPO_TABELA_CRONOMETRO(TEMPO_LINHA)};
static constexpr engine_acesso TEMPO_ACESSOS_CRONOMETRO[] = {
    {TEMPO_CRONOMETRO_TEMPO, TEMPO_cronometro_pegarTempo, TEMPO_cronometro_mudarTempo, 'S'},
};
static_assert(engine_tabela_confere(TEMPO_LINHAS_CRONOMETRO, "TEMPO_CRONOMETRO_",
                                    TEMPO_ACESSOS_CRONOMETRO),
              "each row of the chronometer's table has its functions, in the table's order");

int tempo_iniciar(char log, unsigned ticksPorSegundo) {
    tempo.log = log;
    tempo.iniciado = false;
    // Refuses 0 and any rate faster than one tick per microsecond, because periodo is a whole
    // number of microseconds. iniciado stays false, so tempo_criarEvento refuses too.
    if (ticksPorSegundo == 0 || ticksPorSegundo > 1000000) return 0;
    if (char* erro = engine_registrarModulo(TEMPO_MODULO)) {
        free(erro);
        return 0;
    }
    // At 60 ticks per second, periodo is 16666, so 60 ticks take 999960 us and game time runs
    // slightly ahead of real time.
    tempo.periodo = (longo)(1000000 / ticksPorSegundo);
    tempo.janela = ticksPorSegundo;
    tempo.resto = 0;
    tempo.quadros = tempo.ticksJanela = 0;
    tempo.fps = tempo.velocidade = 0;
    tempo.tempoAtual = 0;
    tempo.pausado = false;
    tempo.disparando = 0;
    // The first tempo_aguardar measures from this moment.
    TEMPO_lerRelogio(&tempo.ultimoSegundos, &tempo.ultimoMicrossegundos);
    tempo.eventos = engine_criarVetorPersistente(TEMPO_MODULO);
    tempo.cronometros = engine_criarVetorPersistente(TEMPO_MODULO);
    engine_registrarModelo(TEMPO_MODULO, TEMPO_MODELO_CRONOMETRO);
    engine_registrarTabela(TEMPO_MODULO, TEMPO_MODELO_CRONOMETRO, TEMPO_LINHAS_CRONOMETRO,
                           "TEMPO_CRONOMETRO_", TEMPO_ACESSOS_CRONOMETRO);
    tempo.iniciado = true;
    return 1;
}

unsigned tempo_aguardar() {
    // With periodo 16666, resto 5000 and 20000 measured, acc is 25000: there is no sleep, n is 1
    // and resto becomes 8334 plus whatever the last measurement adds.
    longo acc = TEMPO_somar(TEMPO_medir(), tempo.resto);
    while (acc < tempo.periodo) {
        tempo.dormirAte(tempo.agora() + (tempo.periodo - acc));
        acc = TEMPO_somar(acc, TEMPO_medir());
    }
    // Adds the time spent after the last measurement, in the sleep loop or in its absence, so that
    // time is not lost.
    acc = TEMPO_somar(acc, TEMPO_medir());

    tempo.quadros++;
    tempo.resto = acc % tempo.periodo;
    ulongo n = (ulongo)(acc / tempo.periodo);

    tempo.ticksJanela += n;
    // At 60 ticks per second, if 62 ticks arrive over 31 frames, fps becomes 31 and velocidade
    // becomes 62 * 1000 / 60 = 1033.
    if (tempo.ticksJanela >= tempo.janela) {
        tempo.fps = (longo)tempo.quadros;
        tempo.quadros = 0;
        tempo.velocidade = (longo)(tempo.ticksJanela * 1000u / tempo.janela);
        tempo.ticksJanela = 0;
    }
    // While paused, frames are still paced and FPS is still measured, but the game gains no ticks,
    // no events fire and no chronometer changes.
    if (tempo.pausado) return 0;
    tempo.tempoAtual += n;

    // Chronometers run outside the registry: referenced ones must be re-read.
    unsigned cronometros = engine_vetorPersistente_pegarTamanho(TEMPO_MODULO, tempo.cronometros);
    // Ids start at 1; null slots are destroyed chronometers.
    for (unsigned id = 1; id <= cronometros; id++)
        if (engine_vetorPersistente_pegarPonteiro(TEMPO_MODULO, tempo.cronometros, id))
            engine_propriedade_invalidar(TEMPO_MODULO, TEMPO_MODELO_CRONOMETRO,
                                         TEMPO_CRONOMETRO_TEMPO, id);

    TEMPO_dispararEventos();
    return n;
}

void tempo_pausar(char pausar) {
    tempo.pausado = pausar == 'S';
}

ulongo tempo_tempoAtual() {
    return tempo.tempoAtual;
}

int tempo_pegarFPS() {
    return tempo.fps;
}

int tempo_pegarVelocidade() {
    return tempo.velocidade;
}

unsigned tempo_criarCronometro() {
    _tempo_cronometro* c = (_tempo_cronometro*)malloc(sizeof *c);
    if (!c) return 0;
    c->inicioCronometro = tempo.tempoAtual;
    unsigned id = engine_vetorPersistente_adicionarPonteiro(TEMPO_MODULO, tempo.cronometros, c);
    // An id of 0 means the block was not added, so it is freed here.
    if (!id) free(c);
    return id;
}

char* tempo_destruirCronometro(unsigned id) {
    return engine_vetorPersistente_removerPosicao(TEMPO_MODULO, tempo.cronometros, id);
}

unsigned tempo_criarEvento(unsigned entidade, const char* funcao, longo atraso) {
    if (!funcao) return 0;
    if (!tempo.iniciado) {
        engine_avisar(tempo.log, TEMPO_FORMATO, "tempo_criarEvento antes de tempo_iniciar");
        return 0;
    }
    // Kept all the same: the warning comes again when it would have been called.
    ENTIDADES_verificarFuncao(entidade, funcao, "tempo_criarEvento");
    _tempo_evento* evento = (_tempo_evento*)malloc(sizeof *evento);
    if (!evento) return 0;
    evento->entidade = entidade;
    evento->funcao = funcao;
    // A zero or negative delay makes the event due at the next unpaused tempo_aguardar.
    evento->momento = tempo.tempoAtual + (ulongo)(atraso > 0 ? atraso : 0);
    unsigned id = engine_vetorPersistente_adicionarPonteiro(TEMPO_MODULO, tempo.eventos, evento);
    if (!id) free(evento);
    return id;
}

char* tempo_destruirEvento(unsigned id) {
    char* erro = engine_vetorPersistente_removerPosicao(TEMPO_MODULO, tempo.eventos, id);
    // When the event whose handler is running is destroyed, only this flag is set, so the firing
    // loop does not remove its slot again.
    if (!erro && id == tempo.disparando) tempo.disparoDestruido = true;
    return erro;
}
