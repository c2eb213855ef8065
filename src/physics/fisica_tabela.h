// Properties of the physics module (2): model 1, the body (its id is its entity's), and model 2,
// the figure. Rows as core/tabela.h describes them. Engine lengths are tenths of a pixel, ten to
// the library's unit (one pixel); a library mass unit is 1000.
#pragma once

#include "core/tabela.h"

// Declares the physics module's properties once, as two X-macro tables, and expands them in
// several ways. Each P row gives a group, a name, a property number, a unit text, a minimum and
// maximum, a range kind, access letters and a description. FISICA_NOMEAR keeps only the first
// three arguments and turns the rows into the FisicaCorpo and FisicaFigura constants.
// ENGINE_PROPRIEDADES then builds the get and set functions for each model of FISICA_MODULO, and
// FISICA_LINHA passes a whole row on to ENGINE_LINHA. The video module reads a body's X, Y and
// ROTACAO through the engine's property registry under model 1.
enum : unsigned { FISICA_MODELO_CORPO = 1, FISICA_MODELO_FIGURA = 2 };

// Body rows are numbered 1 to 17 in order, and each number is the property id the engine registry
// uses. Every row has access "le" except the three impulse rows, which have "e" alone. Worked
// scales from the units: X 150 is 15 px, FORCA_X 5 reaches the library as 500, IMPULSO_X 3 as 30,
// IMPULSO_ROTACAO 25 as 2.5, and MASSA 1000 is one library mass unit. Only ROTACAO and the two
// damping rows carry a range (-3599..3599 and 0..2000); the rest give 0, 0 with ENGINE_SEM_FAIXA.
#define FISICA_TABELA_CORPO(P)                                                                     \
    P(CORPO, X, 1, "1/10 px", 0, 0, ENGINE_SEM_FAIXA, "le",                                        \
      "Position x. A kinematic body moves there at the next step; a dynamic body is steered, "     \
      "not moved: its velocity x becomes the distance, so it drifts there in about a second "      \
      "while gravity, contacts and damping act on it. Reads back truncated: 7 may read 6.")        \
    P(CORPO, Y, 2, "1/10 px", 0, 0, ENGINE_SEM_FAIXA, "le",                                        \
      "Position y, growing downwards; written as x is.")                                           \
    P(CORPO, ROTACAO, 3, "1/10 degree", -3599, 3599, ENGINE_FAIXA_LIVRE, "le",                     \
      "Angle; reads -3599..3599. Writing turns a kinematic body at once and gives a dynamic "      \
      "one the angular velocity that turns it there in a second.")                                 \
    P(CORPO, VELOCIDADE_X, 4, "written 1/10 px/s, read px/s", 0, 0, ENGINE_SEM_FAIXA, "le",        \
      "Velocity x of a dynamic body (kinematic: refused). Two units: 3000 written reads back "     \
      "as 300.")                                                                                   \
    P(CORPO, VELOCIDADE_Y, 5, "written 1/10 px/s, read px/s", 0, 0, ENGINE_SEM_FAIXA, "le",        \
      "Velocity y of a dynamic body, in the two units of VELOCIDADE_X.")                           \
    P(CORPO, VELOCIDADE_ROTACAO, 6, "written 1/1000 rad/s, read 1/10 rad/s", 0, 0,                 \
      ENGINE_SEM_FAIXA, "le",                                                                      \
      "Angular velocity of a dynamic body (kinematic: refused). Two units: 1000 written (one "     \
      "radian a second) reads back as 10.")                                                        \
    P(CORPO, FORCA_X, 7, "100 library units", 0, 0, ENGINE_SEM_FAIXA, "le",                        \
      "Force x applied every frame while not 0 (value x 100 in the library); dynamic bodies.")     \
    P(CORPO, FORCA_Y, 8, "100 library units", 0, 0, ENGINE_SEM_FAIXA, "le",                        \
      "Force y applied every frame while not 0.")                                                  \
    P(CORPO, TORCAO, 9, "library unit", 0, 0, ENGINE_SEM_FAIXA, "le",                              \
      "Torque applied every frame while not 0 (not scaled).")                                      \
    P(CORPO, IMPULSO_X, 10, "10 library units", 0, 0, ENGINE_SEM_FAIXA, "e",                       \
      "Impulse x, applied once when written (value x 10 in the library); dynamic bodies only.")    \
    P(CORPO, IMPULSO_Y, 11, "10 library units", 0, 0, ENGINE_SEM_FAIXA, "e",                       \
      "Impulse y, applied once when written; a negative one pushes up.")                           \
    P(CORPO, IMPULSO_ROTACAO, 12, "1/10 library unit", 0, 0, ENGINE_SEM_FAIXA, "e",                \
      "Angular impulse, applied once when written (value x 0.1 in the library).")                  \
    P(CORPO, AMORTECIMENTO, 13, "1/2000 per second", 0, 2000, ENGINE_FAIXA_LIMITADA, "le",         \
      "Linear damping: how much of its velocity a body loses every second (2000 = all). 1000 "     \
      "at creation: half of it every second, so a jump rises less and a fall is slower than "      \
      "gravity alone would make them; write 0 for free flight.")                                   \
    P(CORPO, AMORTECIMENTO_ROTACAO, 14, "1/2000 per second", 0, 2000, ENGINE_FAIXA_LIMITADA, "le", \
      "Angular damping, as AMORTECIMENTO.")                                                        \
    P(CORPO, MASSA, 15, "1/1000 library mass", 0, 0, ENGINE_SEM_FAIXA, "le",                       \
      "Mass; attached figures add theirs. Takes effect when the body is dynamic; changing it "     \
      "stops the body.")                                                                           \
    P(CORPO, DINAMICO, 16, "'S'/'N'", 0, 0, ENGINE_SEM_FAIXA, "le",                                \
      "'S': simulated (gravity, contacts, velocity, forces); 'N' (at creation): kinematic, "       \
      "moved only by writing its position.")                                                       \
    P(CORPO, PODE_RODAR, 17, "'S'/'N'", 0, 0, ENGINE_SEM_FAIXA, "le",                              \
      "'S' (at creation): contacts may turn the body; any other value keeps it upright.")

// Figure rows are numbered 1 to 3 and all carry ENGINE_FAIXA_RECUSADA, with ranges 0..INT32_MAX or
// 0..1000. Worked from the descriptions: AMORTECIMENTO_QUIQUE 300 gives a restitution of 700, or
// 0.7. Against a figure of restitution 0.4, the contact takes the square root of 0.28, about 0.53.
// Frictions of 500 and 800 give the square root of 0.4, about 0.63.
#define FISICA_TABELA_FIGURA(P)                                                                    \
    P(FIGURA, DENSIDADE, 1, "1/1000 library mass per px", 0, INT32_MAX, ENGINE_FAIXA_RECUSADA,     \
      "le",                                                                                        \
      "Density (1000 at creation). Attaching adds the shape's bounding radius in px times it "     \
      "to the body's mass; a later change adds the change times the bounding box's area in "       \
      "(1/10 px) squared to every body that carries the figure.")                                  \
    P(FIGURA, ATRITO, 2, "1/1000", 0, INT32_MAX, ENGINE_FAIXA_RECUSADA, "le",                      \
      "Friction coefficient (500 at creation); a contact takes the square root of the two "        \
      "figures' product.")                                                                         \
    P(FIGURA, AMORTECIMENTO_QUIQUE, 3, "1/1000", 0, 1000, ENGINE_FAIXA_RECUSADA, "le",             \
      "How much of a bounce is taken away: the figure's restitution is 1000 minus this (500 at "   \
      "creation, a half bounce). A contact's restitution is the square root of the two "           \
      "figures' restitutions multiplied, so 1000 on either figure stops the bounce.")

// Token pasting turns a row such as P(CORPO, X, 1, ...) into FISICA_CORPO_X = 1, and the variadic
// tail swallows the unit, range and description.
#define FISICA_NOMEAR(grupo, nome, numero, ...) FISICA_##grupo##_##nome = numero,
// Body and figure numbers overlap, since both start at 1, so only the model number passed with
// them tells FISICA_CORPO_X from FISICA_FIGURA_DENSIDADE.
enum FisicaCorpo : unsigned { FISICA_TABELA_CORPO(FISICA_NOMEAR) };
enum FisicaFigura : unsigned { FISICA_TABELA_FIGURA(FISICA_NOMEAR) };
// fisica_corpo_pegar(id, NOME), fisica_corpo_mudar(id, NOME, valor): a body (an entity id).
ENGINE_PROPRIEDADES(fisica_corpo, FisicaCorpo, FISICA_MODULO, FISICA_MODELO_CORPO)
// fisica_figura_pegar(id, NOME), fisica_figura_mudar(id, NOME, valor): a figure.
ENGINE_PROPRIEDADES(fisica_figura, FisicaFigura, FISICA_MODULO, FISICA_MODELO_FIGURA)
#undef FISICA_NOMEAR

// A row as data (core/tabela.h), for the setters' checks and the reference page.
#define FISICA_LINHA(...) ENGINE_LINHA(FISICA, __VA_ARGS__)
