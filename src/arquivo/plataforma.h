// Platform: files of the operating system, the clipboard and the resource archive.
#pragma once

#include <SFML/System/InputStream.hpp>

#include "core/engine.h"

struct _arquivo;

// An input stream of the media library over one archive member. A name that is not in the
// archive gives a stream of size 0; loaders check getSize() first.
class Recurso : public sf::InputStream {
  public:
    explicit Recurso(const char* nome);
    ~Recurso() override;
    sf::Int64 read(void* destino, sf::Int64 quantidade) override;
    sf::Int64 seek(sf::Int64 posicao) override;
    sf::Int64 tell() override;
    sf::Int64 getSize() override;

  private:
    _arquivo* arquivo;
};

// Opens recursos.dad from the working directory; null or "Erro ao abrir arquivo de recursos".
char* plataforma_iniciar(char log);
void plataforma_atualizar();
void plataforma_finalizar();
// A new Recurso over the archive member nome; the caller deletes it.
Recurso* plataforma_pegarRecurso(const char* nome);
