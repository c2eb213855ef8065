// Properties of the video module (3): model 1, every drawable (animations, texts and particle
// systems share it; a property of one kind reads 0 and is refused on another), model 2, the
// camera references, and model 3, the cameras. Rows as core/tabela.h describes them.
#pragma once

#include "core/tabela.h"

// Model numbers that tell the three property sets of VIDEO_MODULO apart. Each is handed to
// ENGINE_PROPRIEDADES below, and VIDEO_MODELO_IMPRESSAO also to engine_registrarTabela in
// video_texto.cpp. A property number therefore means something only together with its model, which
// is why each table below counts from 1 again.
enum : unsigned {
    VIDEO_MODELO_IMPRESSAO = 1,
    VIDEO_MODELO_REFERENCIA = 2,
    VIDEO_MODELO_CAMERA = 3
};

// One row per drawable property, in this argument order: group, name, number, unit, lowest,
// highest, range mode, access letters and description. Numbers run 1 to 38 with no gap, grouped by
// kind, and every kind shares this one numbering. The ESCRITURA rows (4 to 9) are matched one by
// one, in this order, against VIDEO_ACESSOS_ESCRITURA in video_texto.cpp. A static_assert there
// checks it, so adding, removing or moving an ESCRITURA row needs that array changed too. The
// TAMANHO range 1 to 1000 repeats VIDEO_TAMANHO_MAXIMO in video_texto.cpp, and the two must agree.
// Rows marked "e" alone are the configuration commands and DESTRUIR, and QUANTAS alone is marked
// "l".
#define VIDEO_TABELA_IMPRESSAO(P)                                                                  \
    P(ANIMACAO, TEXTURA, 1, "texture id", 0, 0, ENGINE_SEM_FAIXA, "le",                            \
      "The animation's picture (video_abrirImagem).")                                              \
    P(ANIMACAO, QUADRO_X, 2, "column", 0, 0, ENGINE_SEM_FAIXA, "le",                               \
      "Frame column shown, from 0; a configuration stepping it plays the animation.")              \
    P(ANIMACAO, QUADRO_Y, 3, "row", 0, 0, ENGINE_SEM_FAIXA, "le", "Frame row shown, from 0.")      \
    P(ESCRITURA, FONTE, 4, "font id", 0, 0, ENGINE_SEM_FAIXA, "le",                                \
      "The text's font (video_abrirFonte).")                                                       \
    P(ESCRITURA, TAMANHO, 5, "px", 1, 1000, ENGINE_FAIXA_RECUSADA, "le", "Character size.")        \
    P(ESCRITURA, NEGRITO, 6, "'S'/'N'", 0, 0, ENGINE_SEM_FAIXA, "le", "Bold.")                     \
    P(ESCRITURA, ITALICO, 7, "'S'/'N'", 0, 0, ENGINE_SEM_FAIXA, "le", "Italic.")                   \
    P(ESCRITURA, SUBLINHADO, 8, "'S'/'N'", 0, 0, ENGINE_SEM_FAIXA, "le", "Underlined.")            \
    P(ESCRITURA, TEXTO, 9, "text", 0, 0, ENGINE_SEM_FAIXA, "le",                                   \
      "Read and set through video_escritura_pegarTexto and video_escritura_mudarTexto: a "         \
      "text does not fit a 32-bit value.")                                                         \
    P(PARTICULAS, BASE, 10, "drawable id", 0, 0, ENGINE_SEM_FAIXA, "le",                           \
      "The drawable every particle is a copy of.")                                                 \
    P(PARTICULAS, CONFIGURACAO, 11, "configuration id", 0, 0, ENGINE_SEM_FAIXA, "e",               \
      "Adds a drawable configuration applied to every new particle (its fading and end).")         \
    P(PARTICULAS, REMOVER_CONFIGURACAO, 12, "configuration id", 0, 0, ENGINE_SEM_FAIXA, "e",       \
      "Removes a configuration added with CONFIGURACAO.")                                          \
    P(PARTICULAS, LIMPAR_CONFIGURACOES, 13, "any", 0, 0, ENGINE_SEM_FAIXA, "e",                    \
      "Removes every configuration added with CONFIGURACAO.")                                      \
    P(PARTICULAS, AREA, 14, "0 or other", 0, 0, ENGINE_SEM_FAIXA, "le",                            \
      "Emission area, the drawable's box: 0 (at creation) an ellipse in it, other values the "     \
      "whole rectangle.")                                                                          \
    P(PARTICULAS, CENTRALIDADE, 15, "1/1000", -1000, 1000, ENGINE_FAIXA_LIVRE, "le",               \
      "Where in the area particles appear: 1000 at the centre, 0 evenly, -1000 on the edge.")      \
    P(PARTICULAS, VELOCIDADE_X, 16, "1/100 px/s", 0, 0, ENGINE_SEM_FAIXA, "le",                    \
      "Mean initial velocity x of a particle.")                                                    \
    P(PARTICULAS, VELOCIDADE_Y, 17, "1/100 px/s", 0, 0, ENGINE_SEM_FAIXA, "le",                    \
      "Mean initial velocity y (negative: up).")                                                   \
    P(PARTICULAS, MARGEM_X, 18, "1/100 px/s", 0, 0, ENGINE_SEM_FAIXA, "le",                        \
      "Spread of the initial velocity x around the mean (the whole width).")                       \
    P(PARTICULAS, MARGEM_Y, 19, "1/100 px/s", 0, 0, ENGINE_SEM_FAIXA, "le",                        \
      "Spread of the initial velocity y.")                                                         \
    P(PARTICULAS, ESTAGNACAO, 20, "1/1000", -1000, 1000, ENGINE_FAIXA_LIVRE, "le",                 \
      "How velocities spread within the margins: 1000 all at the mean, -1000 all at the edge.")    \
    P(PARTICULAS, ACELERACAO_X, 21, "1/10000 px/s^2", 0, 0, ENGINE_SEM_FAIXA, "le",                \
      "Acceleration x of every particle.")                                                         \
    P(PARTICULAS, ACELERACAO_Y, 22, "1/10000 px/s^2", 0, 0, ENGINE_SEM_FAIXA, "le",                \
      "Acceleration y of every particle (positive: falling).")                                     \
    P(PARTICULAS, FREQUENCIA, 23, "1/1000 particle/s", 0, 0, ENGINE_SEM_FAIXA, "le",               \
      "Emission rate: 1000 is one particle a second. 0 (at creation) emits nothing.")              \
    P(PARTICULAS, CONSTANCIA, 24, "1/1000", 0, 1000, ENGINE_FAIXA_RECUSADA, "le",                  \
      "Regularity of the emission: 1000 (at creation) the same count every frame, lower "          \
      "values vary it around the same mean.")                                                      \
    P(PARTICULAS, QUANTAS, 25, "particles", 0, 0, ENGINE_SEM_FAIXA, "l",                           \
      "Live particles of the system.")                                                             \
    P(IMPRESSAO, ENTIDADE, 26, "entity id", 0, 0, ENGINE_SEM_FAIXA, "le",                          \
      "The entity whose body the drawable follows (turning with it), through the cameras; 0 "      \
      "(at creation): fixed on the screen. Destroying the entity leaves the drawable (a particle " \
      "system goes on emitting) for the next entity given that id: video_destruirImpressao "       \
      "first.")                                                                                    \
    P(IMPRESSAO, CAMADA, 27, "layer", 0, 65535, ENGINE_FAIXA_RECUSADA, "le",                       \
      "Layer (10000 at creation): higher layers are drawn over lower ones.")                       \
    P(IMPRESSAO, X, 28, "1/10 px", 0, 0, ENGINE_SEM_FAIXA, "le",                                   \
      "Offset x from the body, or from the screen's corner.")                                      \
    P(IMPRESSAO, Y, 29, "1/10 px", 0, 0, ENGINE_SEM_FAIXA, "le", "Offset y.")                      \
    P(IMPRESSAO, LARGURA, 30, "1/10 px", 0, 0, ENGINE_SEM_FAIXA, "le",                             \
      "Width; negative mirrors the drawable.")                                                     \
    P(IMPRESSAO, ALTURA, 31, "1/10 px", 0, 0, ENGINE_SEM_FAIXA, "le",                              \
      "Height; negative mirrors the drawable.")                                                    \
    P(IMPRESSAO, ROTACAO, 32, "1/10 degree", 0, 0, ENGINE_SEM_FAIXA, "le",                         \
      "Own rotation, added to the body's.")                                                        \
    P(IMPRESSAO, COR, 33, "0xRRGGBB", 0, 0xFFFFFF, ENGINE_FAIXA_LIVRE, "le",                       \
      "The colour as one number; sets VERMELHO, VERDE and AZUL.")                                  \
    P(IMPRESSAO, VERMELHO, 34, "1/1000", 0, 1000, ENGINE_FAIXA_LIVRE, "le",                        \
      "Red factor multiplying the picture (1000 at creation: unchanged). Stored as given; "        \
      "only the low 8 bits of the colour it makes are drawn.")                                     \
    P(IMPRESSAO, VERDE, 35, "1/1000", 0, 1000, ENGINE_FAIXA_LIVRE, "le",                           \
      "Green factor, as VERMELHO.")                                                                \
    P(IMPRESSAO, AZUL, 36, "1/1000", 0, 1000, ENGINE_FAIXA_LIVRE, "le",                            \
      "Blue factor, as VERMELHO.")                                                                 \
    P(IMPRESSAO, TRANSPARENCIA, 37, "1/1000", 0, 1000, ENGINE_FAIXA_LIVRE, "le",                   \
      "Transparency: 0 (at creation) opaque, 1000 invisible. Stored as given, as VERMELHO.")       \
    P(IMPRESSAO, DESTRUIR, 38, "any", 0, 0, ENGINE_SEM_FAIXA, "e",                                 \
      "Writing destroys the drawable (the end of a particle's configuration).")

// Camera-reference properties, model 2, numbered from 1 within their own model. All four margins
// are in whole pixels, unlike the tenths of a pixel used by drawables and cameras.
#define VIDEO_TABELA_REFERENCIA(P)                                                                 \
    P(REFERENCIA, MARGEM_ESQ, 1, "px", 0, 0, ENGINE_SEM_FAIXA, "le",                               \
      "Room the camera keeps left of the followed entity.")                                        \
    P(REFERENCIA, MARGEM_DIR, 2, "px", 0, 0, ENGINE_SEM_FAIXA, "le", "Room kept to its right.")    \
    P(REFERENCIA, MARGEM_CIM, 3, "px", 0, 0, ENGINE_SEM_FAIXA, "le", "Room kept above it.")        \
    P(REFERENCIA, MARGEM_BAI, 4, "px", 0, 0, ENGINE_SEM_FAIXA, "le", "Room kept below it.")

// Camera properties, model 3. X and Y are in tenths of a pixel, as the drawables' offsets are, and
// ZOOM is in thousandths, so 500 would be half of the 1000 a camera starts with.
#define VIDEO_TABELA_CAMERA(P)                                                                     \
    P(CAMERA, X, 1, "1/10 px", 0, 0, ENGINE_SEM_FAIXA, "le",                                       \
      "Widens the camera's view: negative to the left, positive to the right.")                    \
    P(CAMERA, Y, 2, "1/10 px", 0, 0, ENGINE_SEM_FAIXA, "le",                                       \
      "Widens the view: negative upwards, positive downwards.")                                    \
    P(CAMERA, ZOOM, 3, "1/1000", 0, 0, ENGINE_SEM_FAIXA, "le", "Scale: 1000 (at creation) 1:1.")

// Turns one row into one enumerator by pasting group and name after "VIDEO_". For example,
// P(ESCRITURA, TAMANHO, 5, ...) becomes VIDEO_ESCRITURA_TAMANHO = 5. Unit, range, access and
// description fall into the variadic part and are dropped here. The trailing comma after the last
// row is allowed inside an enum.
#define VIDEO_NOMEAR(grupo, nome, numero, ...) VIDEO_##grupo##_##nome = numero,
// One enum covers animations, texts, particle systems and the common IMPRESSAO rows, because they
// share model 1. The group prefix keeps names unique, as in VIDEO_IMPRESSAO_X = 28, while
// VIDEO_CAMERA_X = 1 sits in another enum.
enum VideoImpressao : unsigned { VIDEO_TABELA_IMPRESSAO(VIDEO_NOMEAR) };
// Names for model 2, from VIDEO_REFERENCIA_MARGEM_ESQ = 1 to VIDEO_REFERENCIA_MARGEM_BAI = 4.
enum VideoReferencia : unsigned { VIDEO_TABELA_REFERENCIA(VIDEO_NOMEAR) };
// Names for model 3, VIDEO_CAMERA_X = 1 to VIDEO_CAMERA_ZOOM = 3. These numbers overlap those of
// the other two enums, and only the model number passed with them tells them apart.
enum VideoCamera : unsigned { VIDEO_TABELA_CAMERA(VIDEO_NOMEAR) };
// video_impressao_pegar(id, NOME) and video_impressao_mudar(id, NOME, valor): a drawable, with
// the names of the whole first table (VIDEO_IMPRESSAO_X, VIDEO_ANIMACAO_QUADRO_X, ...).
ENGINE_PROPRIEDADES(video_impressao, VideoImpressao, VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO)
// video_referencia_pegar(id, NOME), video_referencia_mudar(id, NOME, valor): a camera reference.
ENGINE_PROPRIEDADES(video_referencia, VideoReferencia, VIDEO_MODULO, VIDEO_MODELO_REFERENCIA)
// video_camera_pegar(id, NOME), video_camera_mudar(id, NOME, valor): a camera.
ENGINE_PROPRIEDADES(video_camera, VideoCamera, VIDEO_MODULO, VIDEO_MODELO_CAMERA)
#undef VIDEO_NOMEAR

// A row as data (core/tabela.h), for the setters' checks and the reference page.
#define VIDEO_LINHA(...) ENGINE_LINHA(VIDEO, __VA_ARGS__)
