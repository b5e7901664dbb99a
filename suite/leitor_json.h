// Reading the JSON files given to vozsuite: a parse that refuses duplicate keys, and typed
// access to values that names the field path (e.g. "filiais[1].codigo") in every refusal.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/currency.h"

// A refused value: where it is and why (in Portuguese, for the person who wrote the file).
struct ErroJson {
    std::string caminho;
    std::string motivo;
};

// Parses the text; throws ErroJson for malformed JSON (naming its line) and duplicate keys.
nlohmann::json LeJsonSemDuplicatas(const std::string& texto);

class NoJson {
  public:
    NoJson(const nlohmann::json& valor, std::string caminho)
        : valor_(&valor), caminho_(std::move(caminho)) {}

    const std::string& Caminho() const { return caminho_; }
    [[noreturn]] void Falha(const std::string& motivo) const;

    // An object whose fields are all among `nomes`.
    void SomenteCampos(std::initializer_list<const char*> nomes) const;
    NoJson Campo(const char* nome) const;  // required
    std::optional<NoJson> Opcional(const char* nome) const;
    std::vector<NoJson> Lista() const;

    int64_t Inteiro(int64_t minimo, int64_t maximo) const;
    bool Logico() const;
    // The text in Windows-1252, at most `maximo` bytes; characters Windows-1252 cannot hold are
    // refused.
    std::string Texto(std::size_t maximo) const;
    // "DD/MM/AAAA", a real date from 01/01/1927 to 31/12/2099.
    uint16_t Data() const;
    // "1.234,56": optional "-", thousands grouped by "." (or not at all), up to four decimals
    // after ",".
    CURRENCY Valor() const;

    // The optional field's value, or the default when the field is missing.
    int64_t InteiroOu(const char* nome, int64_t padrao, int64_t minimo, int64_t maximo) const;
    bool LogicoOu(const char* nome, bool padrao) const;
    std::string TextoOu(const char* nome, std::size_t maximo) const;
    uint16_t DataOu(const char* nome, uint16_t padrao) const;
    CURRENCY ValorOu(const char* nome) const;
    std::vector<NoJson> ListaOu(const char* nome) const;

  private:
    const nlohmann::json* valor_;
    std::string caminho_;
};
