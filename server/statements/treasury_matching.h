// The pairing rules of the automatic treasury reconciliation. For each open statement entry in
// order, the first still-open treasury entry (in treasury order) that satisfies every condition:
//  - a credit pairs with a money-in entry of the bank: same posting date and amount, the branch
//    when one is named, and the document when asked to check it;
//  - a debit pairs with a money-out entry of the bank: same amount and document (always), the
//    money-out branch when one is named; dates are not compared.
// The treasury entries are indexed by their matching keys, so the cost grows with the number of
// entries, not with their product.
#pragma once

#include <cstdint>
#include <vector>

#include "server/host/typelib/records_statement.h"
#include "server/host/typelib/records_treasury.h"

struct ParConciliacao {
    size_t extrato;     // index in the statement list
    size_t tesouraria;  // index in the treasury list
};

struct RegrasPareamento {
    uint16_t iPonteiroBanco = 0;
    uint16_t iFilial = 0;  // 0 = any branch
    bool verificarDocumento = false;
};

// The treasury document number: the text read as a decimal number; 0 (blank or not a number)
// counts as -1, so it matches no statement document.
int32_t DocumentoTesouraria(const tagREG_TESOURARIA_CONCILIACAO& t);

std::vector<ParConciliacao> EmparelhaAutomatico(
    const std::vector<tagREGEXT_BANPS>& extratos,
    const std::vector<tagREG_TESOURARIA_CONCILIACAO>& tesouraria, const RegrasPareamento& regras);
