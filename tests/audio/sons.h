// Sounds made by the tests themselves, and a loader that serves them from memory.
#pragma once

#include <string>
#include <vector>

#include <SFML/Config.hpp>
#include <SFML/System/InputStream.hpp>

namespace sons {

// Interleaved 16-bit samples of frames × channels.
typedef std::vector<sf::Int16> Amostras;

// Every frame's samples hold base + the frame's index (negated on the right channel), so a read
// tells exactly where in which file it came from.
Amostras rampa(unsigned quadros, unsigned canais, int base = 0);
// A sine of hz; the amplitude of each frame comes from degraus: one value per passo seconds.
Amostras tom(unsigned taxa, unsigned canais, double segundos, double hz,
             const std::vector<double>& degraus, double passo);
// Encodes the samples as a sound file of the given extension ("wav", "ogg", "flac").
std::vector<char> codificar(const Amostras& amostras, unsigned taxa, unsigned canais,
                            const char* extensao);

// The files the loader serves; a name not stored gives a stream of size 0, like the archive.
void guardar(const std::string& nome, const std::vector<char>& bytes);
void esquecerTodos();
sf::InputStream* carregar(const char* nome);
// How many streams the loader has handed out and how many are still alive.
int abertos();
int vivos();

} // namespace sons
