// The company's bank accounts, as the Febraban 240 import needs them to find the account and
// branch that each line of a file names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/hresult.h"

struct ContaBancaria {
    uint32_t conta = 0;             // internal account number; its low 16 bits name the statement
    std::string banco;              // bank code text, as registered ("001", "341")
    std::string agencia;            // agency text, with its check digit ("1234-5")
    std::string numero;             // account number text, with its check digit ("12345-6")
    std::vector<uint16_t> filiais;  // branches the account belongs to, the main one first
};

class IContasBancarias {
  public:
    virtual ~IContasBancarias() = default;

    // Every bank account of the company, in the suite's order. A failure leaves *contas empty.
    virtual HRESULT ListaContas(std::vector<ContaBancaria>* contas) = 0;
};
