// The contents of one registry hive file and its text form (the .reg export format, version 5.00).
//
// Keys are full paths that start with the root name (HKEY_LOCAL_MACHINE\SOFTWARE\...). Key and
// value names compare without regard to case and keep the case they were created with. Texts are
// UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TipoValor : uint32_t {
    Texto = 1,            // REG_SZ
    TextoExpansivel = 2,  // REG_EXPAND_SZ
    Binario = 3,          // REG_BINARY
    Numero32 = 4,         // REG_DWORD
};

struct ValorRegistro {
    std::string nome;  // empty for the key's default value
    TipoValor tipo = TipoValor::Texto;
    std::string dados;  // text (UTF-8) or raw bytes
    uint32_t numero = 0;
};

struct ChaveRegistro {
    std::string caminho;
    std::vector<ValorRegistro> valores;

    ValorRegistro* Valor(std::string_view nome);
    const ValorRegistro* Valor(std::string_view nome) const;
};

class ConteudoHive {
  public:
    ChaveRegistro* Chave(std::string_view caminho);
    const ChaveRegistro* Chave(std::string_view caminho) const;
    // Finds or creates the key and every key above it.
    ChaveRegistro& CriaChave(std::string_view caminho);
    // Removes the key and every key below it; false when it does not exist.
    bool ExcluiChave(std::string_view caminho);
    // Paths of the keys directly below the given one, in creation order.
    std::vector<std::string> Subchaves(std::string_view caminho) const;
    const std::vector<ChaveRegistro>& Chaves() const { return chaves_; }

  private:
    std::vector<ChaveRegistro> chaves_;
};

// A key path with empty components removed ("A\\\B\" becomes "A\B").
std::string NormalizaCaminho(std::string_view caminho);
bool MesmoNome(std::string_view a, std::string_view b);
// True when `caminho` is `chave` itself or a key below it.
bool ChaveDentroDe(std::string_view caminho, std::string_view chave);

struct ErroFormatoHive {
    int linha = 0;
    std::string motivo;
};

// Parses the text of a hive file. An empty text is an empty hive.
std::optional<ConteudoHive> LeHive(std::string_view texto, ErroFormatoHive* erro);
std::string EscreveHive(const ConteudoHive& conteudo);
// The lines of one key in the file's form, without the blank line that follows it.
std::string EscreveChave(const ChaveRegistro& chave);
