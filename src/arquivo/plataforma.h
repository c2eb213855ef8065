// Platform: files of the operating system, the clipboard and the resource archive.
#pragma once

#include <SFML/System/InputStream.hpp>
#include <string>

#include "core/engine.h"

struct _arquivo;

// An input stream of the media library over one archive member. A name that is not in the
// archive gives a stream of size 0 (and a log line naming it); loaders check getSize() first.
// A member that does not decode ends where the damage starts: the bytes before it are read,
// then the stream stands at its end (tell() is the size, read gives 0) and seek fails. A read
// of 0 bytes short of the size makes a decoder of the media library wait for bytes for ever,
// and a read of -1 makes its FLAC probe read past its buffer. The first time, one line on
// standard error names the member; opened again, it is a stream of size 0.
class Recurso : public sf::InputStream {
  public:
    explicit Recurso(const char* nome);
    ~Recurso() override;
    sf::Int64 read(void* destino, sf::Int64 quantidade) override;
    sf::Int64 seek(sf::Int64 posicao) override;
    sf::Int64 tell() override;
    sf::Int64 getSize() override;
    // When no member of this name was there, what a warning says of it, in UTF-8:
    // "\"NOME\" não existe no arquivo de recursos", or "... na pasta PASTA" reading from a
    // folder (with why the folder refuses the name, if it does); else "". A member found
    // damaged or refused by the integrity list is not missing: those are said on their own.
    std::string ausencia() const;

  private:
    void falhar();

    _arquivo* arquivo;
    std::string nome;
    bool erro = false;
    bool ausente = false;
};

// The same for any stream a module opened a member through: "" when it is not a Recurso.
std::string plataforma_ausencia(sf::InputStream* recurso);

// Which archive a game opens (call before plataforma_iniciar): its file name (null or "":
// "recursos.dad") and its data folder's name under share/ in an install (null: "zembrasca",
// "": none). A name with a '/' is a path, the only place then looked at.
void plataforma_mudarRecursos(const char* nome, const char* pastaDados);
// Reads the members from the files under pasta instead of an archive, for a game's developer
// (call before plataforma_iniciar; null or "": the archive). The environment variable
// ZEMBRASCA_PASTA, when set, wins over this call ("" there means the archive): any game can be
// pointed at its assets without being built again. Member "a/b.png" is the file PASTA/a/b.png,
// letter case included; a name that could leave the folder (absolute, with "..", "." or an empty
// component, a backslash or a control byte) is looked up nowhere and counts as missing. Symbolic
// links inside the folder are followed, as the archive tool follows them when it packs. There is
// no integrity list: ZEMBRASCA_VERIFICAR checks nothing. The files opened are watched (see
// plataforma_atualizar).
void plataforma_mudarPasta(const char* pasta);
// The folder the members are read from (absolute), or null when they come from an archive.
const char* plataforma_pegarPasta();
// Opens the archive from the first of these folders that has a file of its name: the working
// folder, the program's folder, and PROGRAM/../share/DATA/ when that folder exists (an
// installed game). One that is there but does not open is not passed over. Null on success.
// Otherwise a text starting "Erro ao abrir arquivo de recursos", then one line for each path
// tried, saying why it gave no archive (missing, unreadable, not an archive or a wrong key,
// truncated, damaged), or the key's problem. It stays valid until the next call. Reading from a
// folder, the one line is the folder's when it is not there or not a readable folder.
char* plataforma_iniciar(char log);
// Once a frame. Reading from a folder, at most four times a second: the files opened so far are
// looked at (size, time of change, identity); one that changed and then held still until the
// next look is a change, which the modules take from plataforma_mudancas to read it again.
void plataforma_atualizar();
void plataforma_finalizar();
// A new Recurso over the archive member nome; the caller deletes it.
Recurso* plataforma_pegarRecurso(const char* nome);
// Whether the member nome can be used, as a Recurso over it would find: null when it can;
// else PLATAFORMA_RECURSO_AUSENTE, or (with ZEMBRASCA_VERIFICAR=1) why the integrity list
// refuses it, one of the files module's texts (Latin-1).
const char* plataforma_conferirRecurso(const char* nome);
const char PLATAFORMA_RECURSO_AUSENTE[] = "Membro n\xe3o encontrado no arquivo";

// Changes of files in use seen so far in this process (always 0 with an archive); a module
// keeps how many it has taken, starting from the count when it starts.
unsigned plataforma_mudancas();
// The member name of change k (1 to plataforma_mudancas()); null beyond. It stays valid.
const char* plataforma_mudanca(unsigned k);

// A reading stream over the file at caminho ("rb"); null when it cannot be opened.
_arquivo* plataforma_lerArquivo(const char* caminho);
// A writing stream over the file at caminho, created or emptied ("wb"); null on failure.
_arquivo* plataforma_criarArquivo(const char* caminho);

// Puts 8-bit text on the system clipboard; always 0.
int plataforma_copiarTexto(const char* texto);
// The clipboard's text as 8-bit text (malloc, the caller frees); "" when there is none.
char* plataforma_pegarTextoCopiado();

// The 16-byte key of the resource archive: the build's setting (MOTOR_CHAVE_RECURSOS), or the
// environment variable ZEMBRASCA_CHAVE when set; null when that variable is not 16 bytes long.
const unsigned char* plataforma_chaveRecursos();
// What the game and the archive tool say when plataforma_chaveRecursos() is null.
const char PLATAFORMA_ERRO_CHAVE[] = "ZEMBRASCA_CHAVE deve ter exatamente 16 bytes";
