// The items of a customer or supplier report: one per journal entry and reported account (an
// entry between two reported accounts gives two), read from the accounting module's monthly
// files, each month's file once. An item's key is the document number the entry's complement
// carries on the line its history names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/currency.h"

class CContextoClientes;
class ComplementosDoDiario;
struct ContasClientes;

struct ItemCliente {
    CURRENCY valor{};  // the entry's value, as stored
    int32_t posicao = 0;
    int32_t documento = 0;
    std::string chave;
    uint16_t data = 0;
    uint16_t conta = 0;  // the reported account the item belongs to
    char lado = 'D';     // 'D' when `conta` is the entry's debit account, 'C' its credit account
    bool conciliado = false;
    bool liquidouAnterior = false;  // dated before the period and settled by an item of it
    // What the report lines show of the entry.
    uint16_t contaDebito = 0;
    uint16_t contaCredito = 0;
    int16_t historico = 0;
    int16_t filial = 0;
    uint32_t complemento = 0;
};

// The complement line (from 1) that holds the document number, per history code; 0: none.
using LinhasDocumento = std::vector<uint8_t>;

// The period read: every entry of the months from that of `iDataInicial` to that of
// `iDataFinal`, the last month up to that day.
struct PeriodoLido {
    uint16_t iDataInicial = 0;
    uint16_t iDataFinal = 0;
};

// Reads the items of the reported accounts from the live entries the context's user may see
// (visible branch, history not restricted). A month without a journal file has no entries; the
// months after it are read all the same.
void LeItens(const CContextoClientes& contexto, const PeriodoLido& periodo,
             const ContasClientes& contas, const LinhasDocumento& linhas,
             ComplementosDoDiario& complementos, std::vector<ItemCliente>& itens);

// The key of a complement (bytes up to its end): line `linha` (lines end at a line feed; the
// text ends at a carriage return), up to its first blank, at most 15 characters, in capitals,
// without leading zeros, cut at the first '-'. "000123-01" gives "123".
std::string ChaveDoComplemento(std::string_view complemento, int linha);
