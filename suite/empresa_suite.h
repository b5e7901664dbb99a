// The suite's database opened for one company: what every service holds after its
// initialisation.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/suite/erros_suite.h"
#include "suite/banco_suite.h"

// The company's id in suite.db: S_OK, SUITE_E_EMPRESA when it is not registered, SUITE_E_BANCO.
HRESULT IdEmpresa(BancoSuite& banco, std::string_view nome, int64_t* id);

class EmpresaSuite {
  public:
    // Opens suite.db of the installation and finds the company: S_OK, SUITE_E_BANCO when the
    // database cannot be opened, SUITE_E_EMPRESA when the company is not registered there.
    HRESULT Abre(const std::string& empresa);
    bool Aberta() const { return banco_ != nullptr; }
    int64_t Id() const { return id_; }
    BancoSuite& Banco() { return *banco_; }

    // Runs `sql`, whose parameter 1 is the company and the next ones `chaves`, and copies the
    // first column of its first row into `reg`. S_OK; SUITE_E_NAOENCONTRADO (record zeroed)
    // without a row; SUITE_E_BANCO on failure or a stored record of another size; E_UNEXPECTED
    // before Abre.
    template <class Registro, class... Chaves>
    HRESULT LeRegistro(std::string_view sql, Registro& reg, Chaves... chaves) {
        reg = Registro{};
        if (!Aberta()) {
            return E_UNEXPECTED;
        }
        Comando cmd = Prepara(sql, chaves...);
        if (cmd.Proximo()) {
            return cmd.Registro(0, reg) ? S_OK : SUITE_E_BANCO;
        }
        return cmd.Falhou() ? SUITE_E_BANCO : SUITE_E_NAOENCONTRADO;
    }

    // The same for a number in the first column of the first row; 0 without a row.
    template <class... Chaves>
    HRESULT LeNumero(std::string_view sql, int64_t* valor, Chaves... chaves) {
        *valor = 0;
        if (!Aberta()) {
            return E_UNEXPECTED;
        }
        Comando cmd = Prepara(sql, chaves...);
        if (cmd.Proximo()) {
            *valor = cmd.Inteiro(0);
        }
        return cmd.Falhou() ? SUITE_E_BANCO : S_OK;
    }

  private:
    template <class... Chaves>
    Comando Prepara(std::string_view sql, Chaves... chaves) {
        Comando cmd = banco_->Prepara(sql);
        cmd.Liga(1, id_);
        int indice = 2;
        (cmd.Liga(indice++, static_cast<int64_t>(chaves)), ...);
        return cmd;
    }

    std::unique_ptr<BancoSuite> banco_;
    int64_t id_ = 0;
};
