// Devices and elements of the input module (9), which has no properties: what
// entrada_pegarDispositivo and entrada_pegarElemento answer and the pegar functions ask.
// A row E(grupo, NOME, numero, significado) names ENTRADA_ + grupo + _ + NOME. Keys are the
// window library's key codes (SFML 2.5), named in the table by the key's English name.
#pragma once

#include "core/tabela.h"

// Devices: a joystick n (0..7) is ENTRADA_JOYSTICK + n.
enum : unsigned {
    // The keyboard is device 0. Keys are asked for on this device by their ENTRADA_TECLA_ number.
    ENTRADA_TECLADO = 0,
    // The mouse is device 1. Its axes and buttons come from the mouse table below.
    ENTRADA_MOUSE = 1,
    // This is the first joystick's device number, not a count. For example, joystick 0 is device 2
    // and joystick 7 is device 9, so the devices run from 0 to 9.
    ENTRADA_JOYSTICK = 2,
    // ENTRADA_JOYSTICKS is the number of joysticks, not a device. The largest valid joystick
    // device is ENTRADA_JOYSTICK + ENTRADA_JOYSTICKS - 1, which is 9. Testing a device against
    // ENTRADA_JOYSTICKS itself would wrongly take 8 for the last joystick.
    ENTRADA_JOYSTICKS = 8
};

// The keyboard rows are numbered 0 to 100 with no gaps, in the window library's own key order.
// Renumbering or reordering a row makes its ENTRADA_TECLA_ name point at a different key. A new
// key must take the number the window library gives it.
#define ENTRADA_TABELA_TECLADO(E)                                                                  \
    E(TECLA, A, 0, "A")                                                                            \
    E(TECLA, B, 1, "B")                                                                            \
    E(TECLA, C, 2, "C")                                                                            \
    E(TECLA, D, 3, "D")                                                                            \
    E(TECLA, E, 4, "E")                                                                            \
    E(TECLA, F, 5, "F")                                                                            \
    E(TECLA, G, 6, "G")                                                                            \
    E(TECLA, H, 7, "H")                                                                            \
    E(TECLA, I, 8, "I")                                                                            \
    E(TECLA, J, 9, "J")                                                                            \
    E(TECLA, K, 10, "K")                                                                           \
    E(TECLA, L, 11, "L")                                                                           \
    E(TECLA, M, 12, "M")                                                                           \
    E(TECLA, N, 13, "N")                                                                           \
    E(TECLA, O, 14, "O")                                                                           \
    E(TECLA, P, 15, "P")                                                                           \
    E(TECLA, Q, 16, "Q")                                                                           \
    E(TECLA, R, 17, "R")                                                                           \
    E(TECLA, S, 18, "S")                                                                           \
    E(TECLA, T, 19, "T")                                                                           \
    E(TECLA, U, 20, "U")                                                                           \
    E(TECLA, V, 21, "V")                                                                           \
    E(TECLA, W, 22, "W")                                                                           \
    E(TECLA, X, 23, "X")                                                                           \
    E(TECLA, Y, 24, "Y")                                                                           \
    E(TECLA, Z, 25, "Z")                                                                           \
    E(TECLA, 0, 26, "Num0")                                                                        \
    E(TECLA, 1, 27, "Num1")                                                                        \
    E(TECLA, 2, 28, "Num2")                                                                        \
    E(TECLA, 3, 29, "Num3")                                                                        \
    E(TECLA, 4, 30, "Num4")                                                                        \
    E(TECLA, 5, 31, "Num5")                                                                        \
    E(TECLA, 6, 32, "Num6")                                                                        \
    E(TECLA, 7, 33, "Num7")                                                                        \
    E(TECLA, 8, 34, "Num8")                                                                        \
    E(TECLA, 9, 35, "Num9")                                                                        \
    E(TECLA, ESC, 36, "Escape")                                                                    \
    E(TECLA, CTRL_ESQUERDO, 37, "LControl")                                                        \
    E(TECLA, SHIFT_ESQUERDO, 38, "LShift")                                                         \
    E(TECLA, ALT_ESQUERDO, 39, "LAlt")                                                             \
    E(TECLA, SISTEMA_ESQUERDO, 40, "LSystem")                                                      \
    E(TECLA, CTRL_DIREITO, 41, "RControl")                                                         \
    E(TECLA, SHIFT_DIREITO, 42, "RShift")                                                          \
    E(TECLA, ALT_DIREITO, 43, "RAlt")                                                              \
    E(TECLA, SISTEMA_DIREITO, 44, "RSystem")                                                       \
    E(TECLA, MENU, 45, "Menu")                                                                     \
    E(TECLA, ABRE_COLCHETE, 46, "LBracket")                                                        \
    E(TECLA, FECHA_COLCHETE, 47, "RBracket")                                                       \
    E(TECLA, PONTO_E_VIRGULA, 48, "Semicolon")                                                     \
    E(TECLA, VIRGULA, 49, "Comma")                                                                 \
    E(TECLA, PONTO, 50, "Period")                                                                  \
    E(TECLA, ASPAS, 51, "Quote")                                                                   \
    E(TECLA, BARRA, 52, "Slash")                                                                   \
    E(TECLA, BARRA_INVERTIDA, 53, "Backslash")                                                     \
    E(TECLA, TIL, 54, "Tilde")                                                                     \
    E(TECLA, IGUAL, 55, "Equal")                                                                   \
    E(TECLA, HIFEN, 56, "Hyphen")                                                                  \
    E(TECLA, ESPACO, 57, "Space")                                                                  \
    E(TECLA, ENTER, 58, "Enter")                                                                   \
    E(TECLA, APAGAR, 59, "Backspace")                                                              \
    E(TECLA, TAB, 60, "Tab")                                                                       \
    E(TECLA, PAGINA_ACIMA, 61, "PageUp")                                                           \
    E(TECLA, PAGINA_ABAIXO, 62, "PageDown")                                                        \
    E(TECLA, FIM, 63, "End")                                                                       \
    E(TECLA, INICIO, 64, "Home")                                                                   \
    E(TECLA, INSERIR, 65, "Insert")                                                                \
    E(TECLA, DELETE, 66, "Delete")                                                                 \
    E(TECLA, NUMERICO_MAIS, 67, "Add")                                                             \
    E(TECLA, NUMERICO_MENOS, 68, "Subtract")                                                       \
    E(TECLA, NUMERICO_VEZES, 69, "Multiply")                                                       \
    E(TECLA, NUMERICO_DIVIDIR, 70, "Divide")                                                       \
    E(TECLA, ESQUERDA, 71, "Left")                                                                 \
    E(TECLA, DIREITA, 72, "Right")                                                                 \
    E(TECLA, CIMA, 73, "Up")                                                                       \
    E(TECLA, BAIXO, 74, "Down")                                                                    \
    E(TECLA, NUMERICO_0, 75, "Numpad0")                                                            \
    E(TECLA, NUMERICO_1, 76, "Numpad1")                                                            \
    E(TECLA, NUMERICO_2, 77, "Numpad2")                                                            \
    E(TECLA, NUMERICO_3, 78, "Numpad3")                                                            \
    E(TECLA, NUMERICO_4, 79, "Numpad4")                                                            \
    E(TECLA, NUMERICO_5, 80, "Numpad5")                                                            \
    E(TECLA, NUMERICO_6, 81, "Numpad6")                                                            \
    E(TECLA, NUMERICO_7, 82, "Numpad7")                                                            \
    E(TECLA, NUMERICO_8, 83, "Numpad8")                                                            \
    E(TECLA, NUMERICO_9, 84, "Numpad9")                                                            \
    E(TECLA, F1, 85, "F1")                                                                         \
    E(TECLA, F2, 86, "F2")                                                                         \
    E(TECLA, F3, 87, "F3")                                                                         \
    E(TECLA, F4, 88, "F4")                                                                         \
    E(TECLA, F5, 89, "F5")                                                                         \
    E(TECLA, F6, 90, "F6")                                                                         \
    E(TECLA, F7, 91, "F7")                                                                         \
    E(TECLA, F8, 92, "F8")                                                                         \
    E(TECLA, F9, 93, "F9")                                                                         \
    E(TECLA, F10, 94, "F10")                                                                       \
    E(TECLA, F11, 95, "F11")                                                                       \
    E(TECLA, F12, 96, "F12")                                                                       \
    E(TECLA, F13, 97, "F13")                                                                       \
    E(TECLA, F14, 98, "F14")                                                                       \
    E(TECLA, F15, 99, "F15")                                                                       \
    E(TECLA, PAUSA, 100, "Pause")

// Axis numbers and button numbers overlap here: EIXO_X and ESQUERDO are both 0, and EIXO_Y and
// DIREITO are both 1. A number alone does not say which element it is; it only has meaning once
// you know whether an axis or a button is meant. The wheel steps take 5 and 6, just past the five
// buttons, so they are read as buttons.
#define ENTRADA_TABELA_MOUSE(E)                                                                    \
    E(MOUSE, EIXO_X, 0, "pointer x: -1000 at the window's left edge, 1000 at its right")           \
    E(MOUSE, EIXO_Y, 1, "pointer y: -1000 at the top, 1000 at the bottom")                         \
    E(MOUSE, ESQUERDO, 0, "left button")                                                           \
    E(MOUSE, DIREITO, 1, "right button")                                                           \
    E(MOUSE, MEIO, 2, "middle button")                                                             \
    E(MOUSE, EXTRA_1, 3, "first extra button")                                                     \
    E(MOUSE, EXTRA_2, 4, "second extra button")                                                    \
    E(MOUSE, RODA_LONGE, 5, "a wheel step away from the user: a press and a release, never held")  \
    E(MOUSE, RODA_PERTO, 6, "a wheel step towards the user, as RODA_LONGE")

// The eight axes take 0 to 7, and buttons are numbered separately from 0. BOTOES is a count, not
// an element. With 32, the last valid button is 31, and a button number is tested against BOTOES
// rather than used as an element.
#define ENTRADA_TABELA_JOYSTICK(E)                                                                 \
    E(JOYSTICK, EIXO_X, 0, "axis x (most pads: left stick), -1000..1000")                          \
    E(JOYSTICK, EIXO_Y, 1, "axis y (left stick, down positive)")                                   \
    E(JOYSTICK, EIXO_Z, 2, "axis z")                                                               \
    E(JOYSTICK, EIXO_R, 3, "axis r")                                                               \
    E(JOYSTICK, EIXO_U, 4, "axis u")                                                               \
    E(JOYSTICK, EIXO_V, 5, "axis v")                                                               \
    E(JOYSTICK, EIXO_POV_X, 6, "D-pad x")                                                          \
    E(JOYSTICK, EIXO_POV_Y, 7, "D-pad y")                                                          \
    E(JOYSTICK, BOTOES, 32, "buttons are 0..31, numbered as the pad reports them")

// Each row becomes one enumerator, and the text column is dropped by the variadic tail. For
// example, E(TECLA, A, 0, "A") becomes ENTRADA_TECLA_A = 0, and E(TECLA, 0, 26, "Num0") becomes
// ENTRADA_TECLA_0 = 26. Pasting is what lets a bare digit in the table form a valid name. The
// trailing comma is accepted inside an enum body.
#define ENTRADA_NOMEAR(grupo, nome, numero, ...) ENTRADA_##grupo##_##nome = numero,
// The keyboard names are plain int constants in an unnamed enum. They mix freely with the int
// element numbers the module takes, without casts.
enum : int { ENTRADA_TABELA_TECLADO(ENTRADA_NOMEAR) };
// The mouse names share values with each other, for example ENTRADA_MOUSE_EIXO_X and
// ENTRADA_MOUSE_ESQUERDO are both 0. An enum allows equal values, so this compiles as written.
enum : int { ENTRADA_TABELA_MOUSE(ENTRADA_NOMEAR) };
// This yields ENTRADA_JOYSTICK_EIXO_X through ENTRADA_JOYSTICK_EIXO_POV_Y, plus
// ENTRADA_JOYSTICK_BOTOES as 32. These names differ from the mouse names only by the group part,
// so they cannot collide with them.
enum : int { ENTRADA_TABELA_JOYSTICK(ENTRADA_NOMEAR) };
#undef ENTRADA_NOMEAR

// A row as data, for the reference page.
struct entrada_linha {
    // This is the full constant name as text, for example "ENTRADA_MOUSE_EIXO_Y", built by
    // ENTRADA_LINHA from the row's group and name.
    const char* nome;
    // This is the same value the enum gives the name, so the reference page and the code can never
    // disagree about a number.
    int numero;
    // This is the row's last column as written in the table: a key's name for keyboard rows, or a
    // short description for mouse and joystick rows.
    const char* significado;
};
// This builds one brace initializer per row by stringizing and joining literals. For example,
// E(MOUSE, MEIO, 2, "middle button") becomes {"ENTRADA_MOUSE_MEIO", 2, "middle button"},. The
// trailing comma lets a whole table expand inside the braces of an entrada_linha array.
#define ENTRADA_LINHA(grupo, nome, numero, significado)                                            \
    {"ENTRADA_" #grupo "_" #nome, numero, significado},
