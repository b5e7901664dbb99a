// The errors file of an import: "ArqErros.txt" in the folder of the imported file, Windows-1252,
// one line per entry. It is created (or overwritten) only when the first entry comes; it then
// starts with one "LINHA DESCONSIDERADA - CABEÇALHO" line for each header line the import left
// out, holds every entry whole in the order given, and ends with one "LINHA DESCONSIDERADA -
// RODAPÉ" line for each footer line left out. A line break or another control byte inside an entry
// becomes a blank.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The errors file's path for an imported file: its folder (the current folder for a bare name)
// and the fixed name. Nothing of the imported file's name reaches the name written.
std::string CaminhoArquivoErros(std::string_view arquivoImportado);

class ArquivoErros {
  public:
    ArquivoErros(std::string caminho, uint64_t cabecalhos, uint64_t rodapes);
    ~ArquivoErros();
    ArquivoErros(const ArquivoErros&) = delete;
    ArquivoErros& operator=(const ArquivoErros&) = delete;

    // An entry, Windows-1252 bytes without its line break.
    void Adiciona(std::string_view entrada);
    // Writes the footer lines and closes the file. False when an entry did not reach the disk
    // (the file could not be created or written; a half-written file is removed).
    bool Fecha();

    uint64_t Entradas() const { return entradas_; }
    const std::string& Caminho() const { return caminho_; }
    // The operating-system error that stopped the writing; 0 when none did.
    int Erro() const { return erro_; }

  private:
    bool Abre();
    void Escreve(std::string_view texto);
    void EscreveLinha(std::string_view texto);

    std::string caminho_;
    uint64_t cabecalhos_;
    uint64_t rodapes_;
    uint64_t entradas_ = 0;
    std::FILE* arquivo_ = nullptr;
    int erro_ = 0;
};
