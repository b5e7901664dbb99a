// What the reports ask of the suite for a company session: the chart of accounts opened for the
// session and an account's code and name as people read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/session_base.h"
#include "foundation/suite/plano.h"

// The 32-byte record that initialises the chart of accounts (and the bank-account balances) for
// the session: company name, user, session, 'C'.
REG_INICIALIZA_PLANO RegistroInicializaPlano(const std::string& empresa, uint16_t usuario,
                                             int32_t sessao);
REG_INICIALIZA_PLANO RegistroInicializaPlano(const CCNSBase& sessao);

// Creates and initialises the chart of accounts for the session; the HRESULT of the failing step.
HRESULT AbrePlano(const CCNSBase& sessao, std::unique_ptr<ITQCN_Plano>& plano);
HRESULT AbrePlano(const std::string& empresa, uint16_t usuario, int32_t sessao,
                  std::unique_ptr<ITQCN_Plano>& plano);

struct ContaLida {
    std::string codigo;  // UTF-8
    std::string nome;    // UTF-8
};

// Reads account `iConta`; the chart's HRESULT, with empty texts when it failed.
HRESULT LeConta(ITQCN_Plano& plano, uint16_t iConta, ContaLida& conta);

// The text of a zero-terminated Windows-1252 record field, in UTF-8 and without trailing blanks.
std::string TextoDoCampo(const char* campo, size_t tamanho);

template <size_t N, class T>
std::string TextoDoCampo(const T (&campo)[N]) {
    return TextoDoCampo(reinterpret_cast<const char*>(campo), N);
}
