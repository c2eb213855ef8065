// The desktop as the X server tells it: whether there is one, the part of it windows may take,
// the display's refresh rate, where a window sits. Apart, so Xlib's macros stay in this file.
#include "video/video_interno.h"

#include <cstdio>
#include <cstdlib>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

static const char VIDEO_SEM_DISPLAY[] =
    "Nenhuma tela para abrir a janela: a variável DISPLAY não está definida";

// One connection for the whole run, never closed: an X server resets when its last client
// leaves, forgetting what was set on it, and this one may be the first to come and go.
static Display* VIDEO_conexao() {
    static Display* x = XOpenDisplay(nullptr);
    return x;
}

// A property of 32-bit items (which Xlib hands over as longs); how many were read.
static unsigned long VIDEO_lerCardinais(Display* x, Window janela, const char* nome, long* itens,
                                        unsigned long maximo) {
    Atom atomo = XInternAtom(x, nome, True);
    if (atomo == 0) return 0;
    Atom tipo;
    int formato;
    unsigned long quantidade = 0, restantes;
    unsigned char* dados = nullptr;
    if (XGetWindowProperty(x, janela, atomo, 0, (long)maximo, False, XA_CARDINAL, &tipo, &formato,
                           &quantidade, &restantes, &dados) != Success ||
        !dados || formato != 32) {
        if (dados) XFree(dados);
        return 0;
    }
    if (quantidade > maximo) quantidade = maximo;
    for (unsigned long i = 0; i < quantidade; i++) itens[i] = ((long*)dados)[i];
    XFree(dados);
    return quantidade;
}

const char* video_verificarTela() {
    static char mensagem[512];
    const char* nome = getenv("DISPLAY");
    if (!nome || !*nome) return VIDEO_SEM_DISPLAY;
    if (!VIDEO_conexao()) {
        snprintf(mensagem, sizeof mensagem,
                 "Nenhuma tela para abrir a janela: a tela %.400s (DISPLAY) não abre", nome);
        return mensagem;
    }
    return nullptr;
}

bool VIDEO_lerDesktop(VIDEO_desktop* desktop) {
    Display* x = VIDEO_conexao();
    if (!x) return false;
    int tela = DefaultScreen(x);
    Window raiz = RootWindow(x, tela);
    int largura = DisplayWidth(x, tela), altura = DisplayHeight(x, tela);
    desktop->tamanho = sf::Vector2u((unsigned)largura, (unsigned)altura);
    desktop->area = sf::IntRect(0, 0, largura, altura);
    desktop->gerenciado = false;
    // A window manager sets the work area of each virtual desktop, four numbers each.
    long atual = 0, area[4 * 32];
    VIDEO_lerCardinais(x, raiz, "_NET_CURRENT_DESKTOP", &atual, 1);
    unsigned long n = VIDEO_lerCardinais(x, raiz, "_NET_WORKAREA", area, 4 * 32);
    if (atual < 0 || (unsigned long)atual * 4 + 4 > n) atual = 0;
    if (n >= 4) {
        sf::IntRect a((int)area[atual * 4], (int)area[atual * 4 + 1], (int)area[atual * 4 + 2],
                      (int)area[atual * 4 + 3]);
        sf::IntRect dentro;
        // One that leaves the screen, or is too small for a window, is not believed.
        if (a.width >= 64 && a.height >= 64 && desktop->area.intersects(a, dentro) && dentro == a) {
            desktop->area = a;
            desktop->gerenciado = true;
        }
    }
    desktop->frequencia = 0;
    int evento, erro;
    if (XRRQueryExtension(x, &evento, &erro)) {
        if (XRRScreenConfiguration* c = XRRGetScreenInfo(x, raiz)) {
            desktop->frequencia = XRRConfigCurrentRate(c);
            XRRFreeScreenConfigInfo(c);
        }
    }
    return true;
}

bool VIDEO_lugarDaJanela(sf::WindowHandle janela, sf::Vector2i* lugar) {
    Display* x = VIDEO_conexao();
    if (!x) return false;
    Window filha;
    int cx, cy;
    bool ok =
        XTranslateCoordinates(x, (Window)janela, DefaultRootWindow(x), 0, 0, &cx, &cy, &filha);
    // A window manager's frame around it: left, right, top, bottom.
    long borda[4] = {0, 0, 0, 0};
    VIDEO_lerCardinais(x, (Window)janela, "_NET_FRAME_EXTENTS", borda, 4);
    *lugar = sf::Vector2i(cx - (int)borda[0], cy - (int)borda[2]);
    return ok;
}
