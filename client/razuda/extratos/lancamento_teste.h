// For the statement grid tests: statement entries as the server gives them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "server/host/typelib/records_statement.h"

// An unreconciled entry of branch 1, account 3: its position, date text, amount in cents, sign
// and bank history.
inline tagREGEXT_BANPS LancamentoDeTeste(uint32_t posicao, std::string_view data, int64_t centavos,
                                         char natureza = '+', std::string_view historico = {}) {
    tagREGEXT_BANPS e{};
    e.Posicao = posicao;
    std::memcpy(e.Data, data.data(), std::min(data.size(), sizeof e.Data - 1));
    e.Valor.int64 = centavos * 100;
    e.Natureza = natureza;
    e.Conciliado = 'N';
    e.iFilial = 1;
    e.iConta = 3;
    std::memcpy(e.cHistBco, historico.data(), std::min(historico.size(), sizeof e.cHistBco - 1));
    return e;
}

// The entry reconciled under `numero`, of kind `tipo` ('A', 'M' or other), on `data`.
inline tagREGEXT_BANPS Conciliado(tagREGEXT_BANPS e, uint32_t numero, char tipo, uint16_t data) {
    e.Conciliado = 'S';
    e.lNumeroConciliacao = numero;
    e.cTipoConciliacao = tipo;
    e.iDataConciliacao = data;
    return e;
}
