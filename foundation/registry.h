// The registry: keys and values kept in the machine hive and the current user's hive.
//
// The machine hive is the file named by VOZ_REGISTRY_MACHINE (default
// /etc/vozerovire/machine.reg), the user hive the file named by VOZ_REGISTRY_USER (default
// $XDG_CONFIG_HOME/vozerovire/user.reg). HKEY_CLASSES_ROOT is HKEY_LOCAL_MACHINE\SOFTWARE\Classes.
// Nothing is cached: every read sees the file as it is now, every write lands at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/hive_file.h"

enum class Raiz { MaquinaLocal, UsuarioAtual, Classes };

inline constexpr Raiz HKEY_LOCAL_MACHINE = Raiz::MaquinaLocal;
inline constexpr Raiz HKEY_CURRENT_USER = Raiz::UsuarioAtual;
inline constexpr Raiz HKEY_CLASSES_ROOT = Raiz::Classes;

// The suite's key under a root: every installation and company setting lives below it.
inline constexpr std::string_view kChaveVozerovire = "SOFTWARE\\VO Zerovire\\";

// The key's path inside its hive file, root name first (HKEY_CLASSES_ROOT is mapped).
std::string CaminhoNoHive(Raiz raiz, std::string_view chave);
// Path of the hive file that holds a root.
std::string CaminhoHive(Raiz raiz);
// "HKEY_LOCAL_MACHINE\..." form of a key; false for an unknown root name. Accepts the short
// names HKLM, HKCU and HKCR.
bool SeparaChaveCompleta(std::string_view completa, Raiz* raiz, std::string* chave);

class CRegistro {
  public:
    CRegistro() = default;

    // Opens an existing key for reading, or for reading and writing.
    long Abre(Raiz raiz, std::string_view chave, bool escrita = false);
    // Opens the key, creating it and the keys above it when missing; the key is writable.
    long Cria(Raiz raiz, std::string_view chave);
    // Opens "SOFTWARE\VO Zerovire\" + subkey.
    long AbreVozerovire(Raiz raiz, std::string_view subchave, bool escrita = false);
    void Fecha();
    bool Aberta() const { return aberta_; }

    // A string value; an expandable string has its %NAME% references replaced from the
    // environment when `expande` is set.
    long LeTexto(std::string_view nome, std::string& valor, bool expande = false) const;
    // The string value, or `padrao` when it does not exist.
    std::string LeTextoPadrao(std::string_view nome, std::string_view padrao,
                              bool expande = false) const;
    long LeNumero(std::string_view nome, uint32_t& valor) const;
    long LeBinario(std::string_view nome, std::string& bytes) const;

    long GravaTexto(std::string_view nome, std::string_view valor, bool expansivel = false);
    long GravaNumero(std::string_view nome, uint32_t valor);
    long GravaBinario(std::string_view nome, std::string_view bytes);
    long ExcluiValor(std::string_view nome);

    // The key's values and the names of the keys directly below it.
    long Valores(std::vector<ValorRegistro>& valores) const;
    long Subchaves(std::vector<std::string>& nomes) const;

    // What went wrong in the last failed operation, naming the hive file.
    const std::string& Erro() const { return erro_; }

  private:
    long LeValor(std::string_view nome, ValorRegistro& valor) const;
    long GravaValor(ValorRegistro valor);

    bool aberta_ = false;
    bool escrita_ = false;
    Raiz raiz_ = Raiz::MaquinaLocal;
    std::string chave_;  // full path inside the hive, root name first
    mutable std::string erro_;
};

// Opens, reads and closes in one call; `padrao` when the key or value is missing.
std::string LeTextoRegistro(Raiz raiz, std::string_view chave, std::string_view nome,
                            std::string_view padrao = {});
// Removes a key with everything below it.
long ExcluiChaveRegistro(Raiz raiz, std::string_view chave, std::string* erro = nullptr);
// Replaces %NAME% references with the environment's values (unknown names are kept).
std::string ExpandeVariaveis(std::string_view texto);
