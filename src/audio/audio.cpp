/*
 * The sound module of the engine: it registers a global volume and a sound-list model with their
 * property tables, keeps each list in a slot of an engine persistent vector, and forwards the
 * public calls to Lista. audio_iniciar must run first: it registers the module, tries the sound
 * device once and creates the vector. Each frame, audio_atualizar advances the module clock, runs
 * configurations, hands the platform's file changes to every list, places and scales each list and
 * lets lists that changed sample format go on. A list's volume combines its own volume, its
 * channel's volume and the volume of its place. audio_finalizar deletes every list before it
 * releases the resource that holds the device.
 */
#include "audio/audio.h"

#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <SFML/Audio/Listener.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include "arquivo/plataforma.h"
#include "audio/audio_interno.h"
#include "physics/fisica_tabela.h"
#include "video/video.h"

static const char* AUDIO_FORMATO = "AUDIO - %s";

// These are non-const arrays so that they fit the char* return of the setters and public calls,
// and the char* template parameter of AUDIO_lista_mudarCampo.
static char LISTA_INVALIDA[] = "Lista invalida";
static char LISTA_INVALIDA_VOLUME[] = "Lista invalida ao mudar volume";
static char LISTA_INVALIDA_VELOCIDADE[] = "Lista invalida ao mudar velocidade";
static char LISTA_INVALIDA_LOCAL[] = "Lista invalida ao mudar local";
static char LISTA_INVALIDA_PROFUNDIDADE[] = "Lista invalida ao mudar profundidade";
static char LISTA_INVALIDA_DISTANCIA[] = "Lista invalida ao mudar distancia";
static char SEM_ITENS[] = "Adicione um item antes de pular";
static char PULOS_INVALIDOS[] = "Numero de pulos invalido";
static char CANAL_INVALIDO[] = "Canal invalido";
static const char AUDIO_SEM_DISPOSITIVO[] = "Nenhum dispositivo de som: o jogo segue em sil\xeancio";
// The same for the player without -log, after the game's name, in UTF-8 as every line the
// game prints.
static const char AUDIO_SEM_DISPOSITIVO_AVISO[] =
    "%s: nenhum dispositivo de som: o jogo segue em sil\xc3\xaancio\n";

// One slot of the lists vector; plain data, since the engine frees it.
struct _audio_lista {
    // Owned by the slot. It is deleted by audio_destruirLista, and by audio_finalizar, which
    // leaves it null in a slot that stays, so a loop over the slots must check for null.
    Lista* lista;
    bool pausadaPorTodas; // playing when audio_pausarTudo paused it
    // Index into audio.volumeCanal, always below AUDIO_CANAIS; 0 when the list is created.
    unsigned canal;
};

// The loader used when AUDIO_mudarCarregador gets null.
static sf::InputStream* AUDIO_carregarRecurso(const char* nome) {
    return plataforma_pegarRecurso(nome);
}

static struct {
    char log;
    // Sum of every tempo given to audio_atualizar; configurations run and are applied on this
    // clock.
    ulongo relogioAudio;
    // 0 while the module has not started or failed to register; lookups and list creation check
    // this first.
    unsigned listas; // persistent vector of _audio_lista
    lista_carregador carregador = AUDIO_carregarRecurso;
    audio_calculo calcular = video_calcularAudio;
    bool comSom; // a sound device opened at the start
    sf::SoundBuffer* guarda; // keeps the device open (or its absence known) until the stop
    // Set through AUDIO_mudarSemSom; only audio_iniciar reads it.
    bool forcarSemSom;
    // Per-channel volume on a 0..1000 scale, set to 1000 by audio_iniciar.
    longo volumeCanal[AUDIO_CANAIS];
    unsigned mudancas; // changes of the platform's files taken so far (plataforma_mudancas)
} audio;

static void AUDIO_logar(const char* mensagem, int valor) {
    engine_logar(audio.log, AUDIO_FORMATO, mensagem, valor);
}

// Index 0 never names a list, since the slots are numbered from 1; it and a module without a
// vector give null without asking the engine.
static _audio_lista* AUDIO_pegarRegistro(unsigned lista) {
    if (lista == 0 || audio.listas == 0) return nullptr;
    return (_audio_lista*)engine_vetorPersistente_pegarPonteiro(AUDIO_MODULO, audio.listas, lista);
}

Lista* AUDIO_pegarLista(unsigned lista) {
    _audio_lista* registro = AUDIO_pegarRegistro(lista);
    return registro ? registro->lista : nullptr;
}

// Reads again the sounds of the list whose files changed, unless it is paused: a resumed list
// goes on with what it was playing, a new play takes the new sound. Each that no longer reads
// keeps the sound it had.
static void AUDIO_recarregar(Lista* l) {
    if (!l->temMudancas() || l->getStatus() == Lista::Paused) return;
    // recarregar also stops and rewinds the list, so this runs only just before a play or on a
    // list that is already stopped.
    for (const char* nome : l->recarregar())
        engine_avisar(audio.log, AUDIO_FORMATO, "o som %s mudou e não se lê: fica o anterior",
                      nome);
}

// The list's channel volume, as a factor.
static float AUDIO_fatorCanal(unsigned lista) {
    _audio_lista* registro = AUDIO_pegarRegistro(lista);
    // A channel volume of 500 gives 0.5; a missing slot gives 1, so the list's volume is left
    // unscaled.
    return registro ? (float)audio.volumeCanal[registro->canal] * 0.001f : 1.f;
}

void AUDIO_mudarCarregador(lista_carregador carregador) {
    // Only lists created afterwards use the new loader, since each Lista receives audio.carregador
    // when audio_criarLista makes it.
    audio.carregador = carregador ? carregador : AUDIO_carregarRecurso;
}

void AUDIO_mudarSemSom(bool semSom) {
    audio.forcarSemSom = semSom;
}

// The audio library opens the device when its first resource is made and closes it when the
// last one goes; a device that failed to open is tried again with every new stream, and
// repeated failing opens crash inside some systems' sound libraries. So one resource lives for
// the whole run, the device is tried once, and without it no stream is ever made.
static bool AUDIO_abrirDispositivo() {
    // Only the first call makes the resource. Later starts reuse it until audio_finalizar deletes
    // it and sets it to null.
    if (!audio.guarda) {
        // Without -log, what the sound libraries print while the device is tried (the system's
        // sound library, OpenAL Soft, the media library's sf::err) goes nowhere: the module
        // says it in one line. Nothing of the engine's runs on another thread yet.
        int copia = -1;
        if (audio.log != 'S') {
            // Flushing first sends text already buffered to the real stderr before descriptor 2 is
            // replaced.
            fflush(stderr);
            int nada = open("/dev/null", O_WRONLY | O_CLOEXEC);
            // A close-on-exec copy of stderr is kept for restoring. If /dev/null does not open,
            // copia stays -1 and nothing is redirected.
            copia = nada >= 0 ? fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0) : -1;
            if (copia >= 0) dup2(nada, STDERR_FILENO);
            if (nada >= 0) close(nada);
        }
        // Making the library's first resource is what opens the device.
        audio.guarda = new sf::SoundBuffer;
        if (copia >= 0) {
            // The libraries' buffered output goes to /dev/null before the real stderr is put back
            // and the copy is closed.
            fflush(stderr);
            dup2(copia, STDERR_FILENO);
            close(copia);
        }
    }
    // Success is judged by whether OpenAL has a current context, not by the buffer, which is made
    // either way.
    return alcGetCurrentContext() != nullptr;
}

void AUDIO_mudarCalculo(audio_calculo calculo) {
    audio.calcular = calculo ? calculo : video_calcularAudio;
}

// --- Registered properties ---

longo AUDIO_pegarVolumeGlobal(unsigned) {
    // The library keeps 0..100; times 10 gives the module's 0..1000 scale, for example 55.5
    // becomes 555 after truncation.
    return (longo)(sf::Listener::getGlobalVolume() * 10.f);
}

char* AUDIO_mudarVolumeGlobal(unsigned, longo valor) {
    // Values are clamped first: 1500 becomes 1000, which is 100 in the library, and -3 becomes 0.
    if (valor < 0) valor = 0;
    if (valor > 1000) valor = 1000;
    sf::Listener::setGlobalVolume((float)valor * 0.1f);
    return nullptr;
}

// Plain fields of a list: one getter and one setter shape serve them all.
template <longo Lista::*campo> static longo AUDIO_lista_pegarCampo(unsigned id) {
    Lista* l = AUDIO_pegarLista(id);
    return l ? l->*campo : 0;
}
template <longo Lista::*campo, char* erro>
static char* AUDIO_lista_mudarCampo(unsigned id, longo valor) {
    Lista* l = AUDIO_pegarLista(id);
    if (!l) return erro;
    l->*campo = valor;
    return nullptr;
}

longo AUDIO_lista_pegarVolume(unsigned id) {
    return AUDIO_lista_pegarCampo<&Lista::volume>(id);
}
longo AUDIO_lista_pegarVelocidade(unsigned id) {
    return AUDIO_lista_pegarCampo<&Lista::velocidade>(id);
}
longo AUDIO_lista_pegarLocal(unsigned id) {
    return AUDIO_lista_pegarCampo<&Lista::local>(id);
}
longo AUDIO_lista_pegarX(unsigned id) {
    return AUDIO_lista_pegarCampo<&Lista::x>(id);
}
longo AUDIO_lista_pegarY(unsigned id) {
    return AUDIO_lista_pegarCampo<&Lista::y>(id);
}
longo AUDIO_lista_pegarProfundidade(unsigned id) {
    return AUDIO_lista_pegarCampo<&Lista::profundidade>(id);
}
longo AUDIO_lista_pegarDistancia(unsigned id) {
    return AUDIO_lista_pegarCampo<&Lista::distancia>(id);
}
// The action is an event, not a state.
longo AUDIO_lista_pegarAcao(unsigned) {
    // Always 0, so a read never reports an action that happened earlier.
    return 0;
}

char* AUDIO_lista_mudarVolume(unsigned id, longo valor) {
    char* erro = AUDIO_lista_mudarCampo<&Lista::volume, LISTA_INVALIDA_VOLUME>(id, valor);
    // Only volume reaches the stream at once: 800 on channel volume 500 gives 800 × 0.1 × 0.5 =
    // 40. The next audio_atualizar recomputes it with the place's volume.
    if (!erro) AUDIO_pegarLista(id)->setVolume((float)valor * 0.1f * AUDIO_fatorCanal(id));
    return erro;
}
char* AUDIO_lista_mudarVelocidade(unsigned id, longo valor) {
    // Speed, body, x, y, depth and distance are only stored here; AUDIO_posicionar reads them back
    // each frame.
    return AUDIO_lista_mudarCampo<&Lista::velocidade, LISTA_INVALIDA_VELOCIDADE>(id, valor);
}
char* AUDIO_lista_mudarLocal(unsigned id, longo valor) {
    return AUDIO_lista_mudarCampo<&Lista::local, LISTA_INVALIDA_LOCAL>(id, valor);
}
char* AUDIO_lista_mudarX(unsigned id, longo valor) {
    // x and y share the error message of the body.
    return AUDIO_lista_mudarCampo<&Lista::x, LISTA_INVALIDA_LOCAL>(id, valor);
}
char* AUDIO_lista_mudarY(unsigned id, longo valor) {
    return AUDIO_lista_mudarCampo<&Lista::y, LISTA_INVALIDA_LOCAL>(id, valor);
}
char* AUDIO_lista_mudarProfundidade(unsigned id, longo valor) {
    return AUDIO_lista_mudarCampo<&Lista::profundidade, LISTA_INVALIDA_PROFUNDIDADE>(id, valor);
}
char* AUDIO_lista_mudarDistancia(unsigned id, longo valor) {
    return AUDIO_lista_mudarCampo<&Lista::distancia, LISTA_INVALIDA_DISTANCIA>(id, valor);
}
char* AUDIO_lista_mudarAcao(unsigned id, longo valor) {
    Lista* l = AUDIO_pegarLista(id);
    if (!l) return LISTA_INVALIDA;
    // Playing reloads changed sounds first, as audio_lista_reproduzir does. Unknown values are
    // ignored and still answer null.
    switch (valor) {
    case AUDIO_ACAO_REPRODUZIR:
        AUDIO_recarregar(l);
        l->play();
        break;
    case AUDIO_ACAO_PAUSAR: l->pause(); break;
    case AUDIO_ACAO_PARAR: l->stop(); break;
    default: break;
    }
    return nullptr;
}

static constexpr engine_linha AUDIO_LINHAS_GLOBAL[] = {AUDIO_TABELA_GLOBAL(AUDIO_LINHA)};
static constexpr engine_acesso AUDIO_ACESSOS_GLOBAL[] = {
    {AUDIO_GLOBAL_VOLUME, AUDIO_pegarVolumeGlobal, AUDIO_mudarVolumeGlobal, 'S'},
};
// The build fails when a row of the macro table lacks its accessor or the two go out of order, so
// a new property needs both.
static_assert(engine_tabela_confere(AUDIO_LINHAS_GLOBAL, "AUDIO_GLOBAL_", AUDIO_ACESSOS_GLOBAL),
              "each row of the global volume's table has its functions, in the table's order");

static constexpr engine_linha AUDIO_LINHAS_LISTA[] = {AUDIO_TABELA_LISTA(AUDIO_LINHA)};
static constexpr engine_acesso AUDIO_ACESSOS_LISTA[] = {
    {AUDIO_LISTA_VOLUME, AUDIO_lista_pegarVolume, AUDIO_lista_mudarVolume, 'S'},
    {AUDIO_LISTA_VELOCIDADE, AUDIO_lista_pegarVelocidade, AUDIO_lista_mudarVelocidade, 'S'},
    {AUDIO_LISTA_CORPO, AUDIO_lista_pegarLocal, AUDIO_lista_mudarLocal, 'S'},
    {AUDIO_LISTA_X, AUDIO_lista_pegarX, AUDIO_lista_mudarX, 'N'},
    {AUDIO_LISTA_Y, AUDIO_lista_pegarY, AUDIO_lista_mudarY, 'N'},
    {AUDIO_LISTA_PROFUNDIDADE, AUDIO_lista_pegarProfundidade, AUDIO_lista_mudarProfundidade, 'N'},
    {AUDIO_LISTA_DISTANCIA, AUDIO_lista_pegarDistancia, AUDIO_lista_mudarDistancia, 'N'},
    {AUDIO_LISTA_ACAO, AUDIO_lista_pegarAcao, AUDIO_lista_mudarAcao, 'S'},
};
static_assert(engine_tabela_confere(AUDIO_LINHAS_LISTA, "AUDIO_LISTA_", AUDIO_ACESSOS_LISTA),
              "each row of the sound list's table has its functions, in the table's order");

// Each model is registered before the table that describes it.
static void AUDIO_registrar() {
    engine_registrarModelo(AUDIO_MODULO, AUDIO_MODELO_GLOBAL);
    engine_registrarModelo(AUDIO_MODULO, AUDIO_MODELO_LISTA);
    engine_registrarTabela(AUDIO_MODULO, AUDIO_MODELO_GLOBAL, AUDIO_LINHAS_GLOBAL, "AUDIO_GLOBAL_",
                           AUDIO_ACESSOS_GLOBAL);
    engine_registrarTabela(AUDIO_MODULO, AUDIO_MODELO_LISTA, AUDIO_LINHAS_LISTA, "AUDIO_LISTA_",
                           AUDIO_ACESSOS_LISTA);
}

// Reads through the engine's property registry rather than the Lista field directly.
static longo AUDIO_lerLista(unsigned propriedade, unsigned lista) {
    return engine_propriedade_pegarValor(AUDIO_MODULO, AUDIO_MODELO_LISTA, propriedade, lista,
                                         nullptr);
}

// Wrapping sums, as the 32-bit values of the registry.
static longo AUDIO_somar(longo a, longo b) {
    // The unsigned sum avoids signed overflow. With a 32-bit longo, 2147483647 + 1 wraps to
    // -2147483648.
    return (longo)((ulongo)a + (ulongo)b);
}

static void AUDIO_posicionar(unsigned id, Lista* lista) {
    longo local = AUDIO_lerLista(AUDIO_LISTA_CORPO, id);
    _video_audio* lugar = nullptr;
    // A nonzero body makes x and y offsets from that physics body's position, passed with 'S'.
    // Otherwise x and y are used as they are, with 'N'.
    if (local != 0) {
        longo distancia = AUDIO_lerLista(AUDIO_LISTA_DISTANCIA, id);
        longo profundidade = AUDIO_lerLista(AUDIO_LISTA_PROFUNDIDADE, id);
        longo corpoY = engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO,
                                                     FISICA_CORPO_Y, (unsigned)local, nullptr);
        longo y = AUDIO_lerLista(AUDIO_LISTA_Y, id);
        longo corpoX = engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO,
                                                     FISICA_CORPO_X, (unsigned)local, nullptr);
        longo x = AUDIO_lerLista(AUDIO_LISTA_X, id);
        lugar = audio.calcular(AUDIO_somar(corpoX, x), AUDIO_somar(corpoY, y), profundidade,
                               distancia, 'S');
    } else {
        longo distancia = AUDIO_lerLista(AUDIO_LISTA_DISTANCIA, id);
        longo profundidade = AUDIO_lerLista(AUDIO_LISTA_PROFUNDIDADE, id);
        longo y = AUDIO_lerLista(AUDIO_LISTA_Y, id);
        longo x = AUDIO_lerLista(AUDIO_LISTA_X, id);
        lugar = audio.calcular(x, y, profundidade, distancia, 'N');
    }
    // When the calculation gives null, the list keeps its former position and volume.
    if (!lugar) return;
    lista->setPosition((float)lugar->x, (float)lugar->y, (float)lugar->z);
    // The place's volume and the list volume are both on a 0..1000 scale. 1000 and 1000 give 100,
    // and channel volume 500 halves that to 50.
    lista->setVolume((float)lugar->volume * (float)lista->volume * 0.0001f * AUDIO_fatorCanal(id));
    // The calculation's result is released with free, so any audio.calcular must return memory
    // from malloc.
    free(lugar);
}

// --- Module life ---

int audio_iniciar(char log) {
    audio.log = log;
    AUDIO_logar("Iniciando m\xf3"
                "dulo de audio",
                -1);
    if (char* erro = engine_registrarModulo(AUDIO_MODULO)) {
        AUDIO_logar("Falha ao iniciar m\xf3"
                    "dulo de audio",
                    -1);
        AUDIO_logar(erro, -1);
        free(erro);
        // Leaves the module looking unstarted, so creation and lookups refuse.
        audio.listas = 0;
        return 0;
    }
    audio.relogioAudio = 0;
    // Counting starts at the platform's current count, so changes made before the start are not
    // handed to lists.
    audio.mudancas = plataforma_mudancas();
    for (longo& volume : audio.volumeCanal) volume = 1000;
    // Forcing silence skips the device attempt entirely.
    audio.comSom = !audio.forcarSemSom && AUDIO_abrirDispositivo();
    // With logging on, the absence goes to the log. Otherwise stderr gets one line with the game's
    // name, except when silence was asked for.
    if (!audio.comSom && audio.log == 'S')
        AUDIO_logar(AUDIO_SEM_DISPOSITIVO, -1);
    else if (!audio.comSom && !audio.forcarSemSom)
        fprintf(stderr, AUDIO_SEM_DISPOSITIVO_AVISO, engine_pegarNome());
    audio.listas = engine_criarVetorPersistente(AUDIO_MODULO);
    AUDIO_registrar();
    AUDIO_logar("M\xf3"
                "dulo de audio iniciado com sucesso",
                -1);
    return 1;
}

int audio_atualizar(int tempo) {
    audio.relogioAudio += (ulongo)tempo;
    AUDIO_logar("Atualizando m\xf3"
                "dulo de audio com tempo atual",
                (int)audio.relogioAudio);
    engine_config_configurar(AUDIO_MODULO, AUDIO_MODELO_GLOBAL, audio.relogioAudio, tempo);
    engine_config_configurar(AUDIO_MODULO, AUDIO_MODELO_LISTA, audio.relogioAudio, tempo);
    unsigned tamanho = engine_vetorPersistente_pegarTamanho(AUDIO_MODULO, audio.listas);
    // Each change since the last frame is taken in turn: with 3 taken and 5 in total, changes 4
    // and 5 are asked for. A null name marks nothing.
    for (unsigned total = plataforma_mudancas(); audio.mudancas < total;) {
        const char* nome = plataforma_mudanca(++audio.mudancas);
        for (unsigned id = 1; nome && id <= tamanho; id++)
            if (Lista* lista = AUDIO_pegarLista(id)) lista->marcarMudanca(nome);
    }
    // The ids run downward and the unsigned loop ends when id reaches 0; with no slots it does not
    // run.
    for (unsigned id = tamanho; id >= 1; id--) {
        Lista* lista = AUDIO_pegarLista(id);
        if (!lista) continue;
        AUDIO_posicionar(id, lista);
        // retomar is called after the list has been placed for this frame.
        lista->retomar();
        // A stopped list plays its changed sounds from its next play.
        if (lista->temMudancas() && lista->getStatus() == Lista::Stopped) AUDIO_recarregar(lista);
    }
    AUDIO_logar("Modulo de audio atualizado com sucesso", -1);
    return 1;
}

int audio_finalizar() {
    AUDIO_logar("Finalizando m\xf3"
                "dulo de audio",
                -1);
    // The lists go with their streaming and preparation threads: none may outlive the audio
    // device at exit. Their slots stay, empty, for the engine to free.
    unsigned tamanho = engine_vetorPersistente_pegarTamanho(AUDIO_MODULO, audio.listas);
    // Deleting a Lista ends its threads. The slot stays with a null pointer.
    for (unsigned id = 1; id <= tamanho; id++) {
        auto* registro =
            (_audio_lista*)engine_vetorPersistente_pegarPonteiro(AUDIO_MODULO, audio.listas, id);
        if (!registro) continue;
        delete registro->lista;
        registro->lista = nullptr;
    }
    // With no list left the device closes here, not in the library's exit handler.
    delete audio.guarda;
    // Set to null so a later audio_iniciar opens the device again.
    audio.guarda = nullptr;
    return 1;
}

char audio_pegarSom() {
    return audio.comSom ? 'S' : 'N';
}

void audio_pausarTudo(char pausar) {
    unsigned tamanho = engine_vetorPersistente_pegarTamanho(AUDIO_MODULO, audio.listas);
    for (unsigned id = 1; id <= tamanho; id++) {
        auto* registro =
            (_audio_lista*)engine_vetorPersistente_pegarPonteiro(AUDIO_MODULO, audio.listas, id);
        if (!registro || !registro->lista) continue;
        // 'S' pauses only lists that are playing and remembers them; any other value resumes only
        // those remembered lists.
        if (pausar == 'S') {
            registro->pausadaPorTodas = registro->lista->getStatus() == Lista::Playing;
            if (registro->pausadaPorTodas) registro->lista->pause();
        } else if (registro->pausadaPorTodas) {
            registro->pausadaPorTodas = false;
            registro->lista->play();
        }
    }
}

// --- Lists ---

unsigned audio_criarLista() {
    AUDIO_logar("Criando lista", -1);
    if (audio.listas == 0) return 0;
    // malloc, because the engine frees the slot as plain data.
    _audio_lista* registro = (_audio_lista*)malloc(sizeof(_audio_lista));
    registro->lista = new Lista(audio.carregador, audio.comSom);
    registro->pausadaPorTodas = false;
    registro->canal = 0;
    unsigned id = engine_vetorPersistente_adicionarPonteiro(AUDIO_MODULO, audio.listas, registro);
    // If the engine refuses the slot, both the list and the slot are released and 0 is returned.
    if (id == 0) {
        delete registro->lista;
        free(registro);
        return 0;
    }
    AUDIO_logar("Lista criada com sucesso com c\xf3"
                "digo",
                (int)id);
    return id;
}

char* audio_destruirLista(unsigned lista) {
    Lista* l = AUDIO_pegarLista(lista);
    if (!l) {
        engine_avisar(audio.log, AUDIO_FORMATO, "audio_destruirLista: a lista %u não existe",
                      lista);
        return LISTA_INVALIDA;
    }
    // The Lista is deleted before its slot is removed; the engine's answer to the removal is
    // returned.
    delete l;
    return engine_vetorPersistente_removerPosicao(AUDIO_MODULO, audio.listas, lista);
}

unsigned audio_lista_adicionarItem(unsigned lista, const char* nome, longo inicio, longo fim) {
    AUDIO_logar("Adicionando som na lista", (int)lista);
    AUDIO_logar(nome, inicio);
    AUDIO_logar("...at\xe9", fim);
    Lista* l = AUDIO_pegarLista(lista);
    if (!l) {
        AUDIO_logar("Erro: Lista inv\xe1"
                    "lida",
                    -1);
        return 0;
    }
    // The loader opens the data only to check its size, then the probe is deleted. Missing or
    // empty data is rejected, with the platform's reason warned when it gives one.
    sf::InputStream* sonda = nome ? audio.carregador(nome) : nullptr;
    sf::Int64 tamanho = sonda ? sonda->getSize() : 0;
    std::string ausencia = tamanho <= 0 ? plataforma_ausencia(sonda) : "";
    delete sonda;
    if (!ausencia.empty())
        engine_avisar(audio.log, AUDIO_FORMATO, "audio_lista_adicionarItem: %s", ausencia.c_str());
    if (tamanho <= 0) {
        AUDIO_logar("Erro: Som inexistente", -1);
        return 0;
    }
    // A negative start reads from the start of the file.
    if (inicio < 0) inicio = 0;
    // Start 1000 and end 3000 give 2000 ms. An end at or before the start, such as 0, gives 0,
    // which plays to the end of the file.
    longo duracao = fim > inicio ? fim - inicio : 0;
    longo indice = l->adicionarItem(nome, inicio, duracao);
    // A file that does not read as sound answers 0, and the list keeps its former items.
    if (indice < 0) {
        AUDIO_logar("Erro ao adicionar som", -1);
        return 0;
    }
    AUDIO_logar("Som adicionado com sucesso como item numero", indice);
    return (unsigned)indice;
}

char* audio_lista_pularPara(unsigned lista, unsigned destino, longo modo) {
    Lista* l = AUDIO_pegarLista(lista);
    if (!l) return LISTA_INVALIDA;
    // A rule needs at least one item, since mudarRegra applies it after the last item added. Modes
    // below -2 have no meaning.
    if (l->pegarQuantidadeItens() == 0) return SEM_ITENS;
    if (modo < -2) return PULOS_INVALIDOS;
    l->mudarRegra(destino, modo);
    return nullptr;
}

char* audio_lista_reproduzir(unsigned lista) {
    Lista* l = AUDIO_pegarLista(lista);
    if (!l) return LISTA_INVALIDA;
    AUDIO_recarregar(l);
    l->play();
    return nullptr;
}

char* audio_lista_pausar(unsigned lista) {
    Lista* l = AUDIO_pegarLista(lista);
    if (!l) return LISTA_INVALIDA;
    l->pause();
    return nullptr;
}

char* audio_lista_parar(unsigned lista) {
    Lista* l = AUDIO_pegarLista(lista);
    if (!l) return LISTA_INVALIDA;
    l->stop();
    return nullptr;
}

char* audio_mudarVolumeGlobal(int volume) {
    return AUDIO_mudarVolumeGlobal(0, volume);
}

int audio_pegarVolumeGlobal() {
    return AUDIO_pegarVolumeGlobal(0);
}

char* audio_lista_mudarCanal(unsigned lista, unsigned canal) {
    _audio_lista* registro = AUDIO_pegarRegistro(lista);
    if (!registro) return LISTA_INVALIDA;
    // The slot is checked before the channel, so a bad list reports the list error even when the
    // channel is also bad.
    if (canal >= AUDIO_CANAIS) return CANAL_INVALIDO;
    registro->canal = canal;
    return nullptr;
}

char* audio_mudarVolumeCanal(unsigned canal, int volume) {
    if (canal >= AUDIO_CANAIS) return CANAL_INVALIDO;
    // Clamped to 0..1000: 1200 becomes 1000. Lists take the new value when AUDIO_posicionar next
    // runs or when their volume is next set.
    audio.volumeCanal[canal] = volume < 0 ? 0 : volume > 1000 ? 1000 : volume;
    return nullptr;
}

int audio_pegarVolumeCanal(unsigned canal) {
    return canal < AUDIO_CANAIS ? (int)audio.volumeCanal[canal] : 0;
}

// --- Configurations ---

unsigned audio_configurarLista() {
    AUDIO_logar("Configurando lista", -1);
    return engine_criarConfig(AUDIO_MODULO, AUDIO_MODELO_LISTA);
}

char* audio_config_passarTempo(unsigned config, longo duracao) {
    AUDIO_logar("Passando", duracao);
    AUDIO_logar("...na configura\xe7\xe3o", (int)config);
    return engine_config_passarTempo(AUDIO_MODULO, AUDIO_MODELO_LISTA, config, duracao);
}

unsigned audio_config_criarPonto(unsigned config, unsigned destino, longo modo) {
    AUDIO_logar("Criando ponto para a configura\xe7\xe3o de lista", (int)config);
    return engine_config_criarPonto(AUDIO_MODULO, AUDIO_MODELO_LISTA, config, destino, modo);
}

// Volume, speed, x, y, depth and distance go through the continuous call; the body and the actions
// go through the discrete one.
static char* AUDIO_config_continua(unsigned config, unsigned propriedade, longo valor) {
    return engine_config_mudarPropriedadeContinua(AUDIO_MODULO, AUDIO_MODELO_LISTA, config,
                                                  propriedade, valor);
}

static char* AUDIO_config_discreta(unsigned config, unsigned propriedade, longo valor) {
    return engine_config_mudarPropriedadeDiscreta(AUDIO_MODULO, AUDIO_MODELO_LISTA, config,
                                                  propriedade, valor);
}

char* audio_config_mudarVolume(unsigned config, longo valor) {
    return AUDIO_config_continua(config, AUDIO_LISTA_VOLUME, valor);
}
char* audio_config_mudarVelocidade(unsigned config, longo valor) {
    return AUDIO_config_continua(config, AUDIO_LISTA_VELOCIDADE, valor);
}
char* audio_config_mudarX(unsigned config, longo valor) {
    return AUDIO_config_continua(config, AUDIO_LISTA_X, valor);
}
char* audio_config_mudarY(unsigned config, longo valor) {
    return AUDIO_config_continua(config, AUDIO_LISTA_Y, valor);
}
char* audio_config_mudarProfundidade(unsigned config, longo valor) {
    return AUDIO_config_continua(config, AUDIO_LISTA_PROFUNDIDADE, valor);
}
char* audio_config_mudarDistancia(unsigned config, longo valor) {
    return AUDIO_config_continua(config, AUDIO_LISTA_DISTANCIA, valor);
}
char* audio_config_mudarLocal(unsigned config, unsigned corpo) {
    return AUDIO_config_discreta(config, AUDIO_LISTA_CORPO, (longo)corpo);
}
char* audio_config_reproduzir(unsigned config) {
    return AUDIO_config_discreta(config, AUDIO_LISTA_ACAO, AUDIO_ACAO_REPRODUZIR);
}
char* audio_config_pausar(unsigned config) {
    return AUDIO_config_discreta(config, AUDIO_LISTA_ACAO, AUDIO_ACAO_PAUSAR);
}
char* audio_config_parar(unsigned config) {
    return AUDIO_config_discreta(config, AUDIO_LISTA_ACAO, AUDIO_ACAO_PARAR);
}

unsigned audio_aplicarConfigLista(unsigned config, unsigned lista) {
    // A missing list answers 0 without asking the engine. The configuration is applied at the
    // module's current clock.
    if (!AUDIO_pegarLista(lista)) return 0;
    return engine_config_aplicar(AUDIO_MODULO, AUDIO_MODELO_LISTA, config, lista,
                                 audio.relogioAudio);
}

char* audio_cancelarConfigLista(unsigned aplicada) {
    return engine_config_cancelar(AUDIO_MODULO, AUDIO_MODELO_LISTA, aplicada);
}
