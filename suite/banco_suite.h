// The suite's database (suite.db in the installation's "Cadastros" folder): one SQLite connection
// and its statements. Every value reaches SQL through a bound parameter.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/hresult.h"

struct sqlite3;
struct sqlite3_stmt;

class Comando {
  public:
    Comando(sqlite3* banco, std::string_view sql);
    ~Comando();
    Comando(Comando&& outro) noexcept
        : banco_(outro.banco_), comando_(outro.comando_), falhou_(outro.falhou_) {
        outro.comando_ = nullptr;
    }
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;

    // Parameters are numbered from 1.
    Comando& Liga(int indice, int64_t valor);
    Comando& Liga(int indice, std::string_view texto);
    Comando& LigaBytes(int indice, const void* dados, std::size_t tamanho);
    template <class R>
    Comando& LigaRegistro(int indice, const R& reg) {
        return LigaBytes(indice, &reg, sizeof reg);
    }

    // Runs to the next row: true when there is one; false at the end or on failure (Falhou).
    bool Proximo();
    // Runs a statement that gives no rows; S_OK or SUITE_E_BANCO.
    HRESULT Executa();
    // Makes the statement ready to run again with new parameters.
    void Reinicia();

    int64_t Inteiro(int coluna) const;
    std::string Texto(int coluna) const;
    std::string Bytes(int coluna) const;
    // Copies a column of exactly sizeof(R) bytes; false (record zeroed) otherwise.
    template <class R>
    bool Registro(int coluna, R& reg) const {
        const std::string bytes = Bytes(coluna);
        reg = R{};
        if (bytes.size() != sizeof reg) {
            return false;
        }
        std::memcpy(static_cast<void*>(&reg), bytes.data(), sizeof reg);
        return true;
    }

    bool Falhou() const { return falhou_; }

  private:
    sqlite3* banco_;
    sqlite3_stmt* comando_ = nullptr;
    bool falhou_ = false;
};

class BancoSuite {
  public:
    // Opens the database file; with `criar` a missing file is created. SUITE_E_BANCO with the
    // reason in `erro` on failure.
    static HRESULT Abre(const std::string& caminho, bool criar, std::unique_ptr<BancoSuite>& banco,
                        std::string* erro = nullptr);
    ~BancoSuite();
    BancoSuite(const BancoSuite&) = delete;
    BancoSuite& operator=(const BancoSuite&) = delete;

    Comando Prepara(std::string_view sql) { return Comando(banco_, sql); }
    // Runs statements without parameters (schema, transactions); S_OK or SUITE_E_BANCO.
    HRESULT ExecutaScript(const char* sql);
    // Rows changed by the last statement, and the row id the last insertion gave.
    int Alteradas() const;
    int64_t UltimoId() const;
    // SQLite's text for the last failure.
    std::string Erro() const;

  private:
    explicit BancoSuite(sqlite3* banco) : banco_(banco) {}
    sqlite3* banco_;
};

// The path of suite.db in the installation's "Cadastros" folder; empty when the folder is not
// registered.
std::string CaminhoBancoSuite();
