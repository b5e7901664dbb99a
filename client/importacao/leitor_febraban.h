// Febraban 240 bank statements ("extrato para conciliação bancária"): each detail record (record
// type '3') names the bank, agency and account it belongs to, which the company's bank accounts
// resolve to a statement (account and branch).
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "client/importacao/contas_bancarias.h"
#include "client/importacao/interacao_importacao.h"
#include "client/importacao/leitor_linhas.h"
#include "server/host/typelib/itqcl_extrato.h"

// Bank code, agency and account number as exact decimal numbers (no leading zeros). Only equal
// triples are the same key.
struct ChaveContaFebraban {
    std::string banco;
    std::string agencia;
    std::string conta;
    auto operator<=>(const ChaveContaFebraban&) const = default;
};

// What the company's bank accounts give a Febraban 240 import before its first line.
struct ContasFebraban {
    // Key of each account's bank data -> internal account number (a later account with the same
    // key replaces an earlier one).
    std::map<ChaveContaFebraban, uint32_t> contaPorChave;
    // Internal account number -> its first branch; only when the import names no branch.
    std::map<uint32_t, uint16_t> filialPorConta;
    // The statements whose stored entries the duplicate check loads: every account (16 bits) and
    // every branch (the import's, or each distinct first branch of an account).
    std::vector<uint16_t> contas;
    std::vector<uint16_t> filiais;
};

// Reads the company's bank accounts; a failure to list them is reported and leaves none.
ContasFebraban PreparaContasFebraban(IContasBancarias& contas, uint16_t filialPedido,
                                     IInteracaoImportacao& interacao);

// Detail records give one entry each: the date (positions 143-150), the amount, digits with two
// implied decimals (151-168; anything else refuses the line), 'D' for a debit (169), the category
// as movement code (170-172), the history text (177-201) and the document number (202-240). Other
// records are skipped. A detail record whose account is not a bank account of the company, or
// whose account has no branch when the import names none, is refused. The positions are those of
// the line as written (a quote is a character like any other). Before each entry the reader
// selects its statement on the server, so that Grava files it there; a line whose statement
// cannot be selected is refused.
class LeitorFebraban : public ILeitorLinhas {
  public:
    LeitorFebraban(const ContasFebraban& contas, uint16_t filialPedido, ITQCL_Extrato& extrato,
                   IInteracaoImportacao& interacao);

    void Le(uint64_t numero, std::string_view linha, IDestinoLeitura& destino) override;

  private:
    HRESULT SelecionaExtrato(uint16_t conta, uint16_t filial);

    const ContasFebraban& contas_;
    uint16_t filialPedido_;
    ITQCL_Extrato& extrato_;
    IInteracaoImportacao& interacao_;
    bool selecionado_ = false;
    uint16_t contaSelecionada_ = 0;
    uint16_t filialSelecionada_ = 0;
    bool falhaInformada_ = false;
};
