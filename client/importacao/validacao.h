// Validation of an imported entry and the duplicate check.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "server/host/typelib/records_statement.h"

enum class MotivoRecusa {
    Nenhum,
    DataInvalida,      // Data is not a real calendar date
    ForaDoPeriodo,     // the date lies outside the period of the import
    ValorNaoPositivo,  // the amount is zero (or below)
    LinhaRecusada,     // the sign field asked to refuse the line ('*')
};

// The first test the entry fails, in the order above; Nenhum when it passes them all.
MotivoRecusa ValidaLancamento(const tagREGEXT_BANPS& registro, uint16_t dataInicial,
                              uint16_t dataFinal);

// Keys of the entries the duplicate check compares: the statement (branch and account) and the
// fields the options choose (date, movement code, description, document, amount, sign). Entries
// of one statement with the same key are duplicates. Every look-up and insertion costs the same
// whatever the number of keys.
class ConjuntoChaves {
  public:
    explicit ConjuntoChaves(uint8_t opcoes);

    // Whether an entry of the statement with this key is already in the set.
    bool Contem(const tagREGEXT_BANPS& registro, uint16_t filial, uint16_t conta);
    void Adiciona(const tagREGEXT_BANPS& registro, uint16_t filial, uint16_t conta);

  private:
    const std::string& Monta(const tagREGEXT_BANPS& registro, uint16_t filial, uint16_t conta);

    uint8_t opcoes_;
    std::string chave_;
    std::unordered_set<std::string> chaves_;
};
