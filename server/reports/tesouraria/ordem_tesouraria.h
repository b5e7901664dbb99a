// The order of the treasury pending-items report (CBT): statement credits first, by date and
// amount, then the other statement entries by document and amount; treasury money in first, by
// posting date and amount, then money out by document number and amount. Both orders are stable.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "foundation/suite/tesouraria.h"
#include "server/host/typelib/records_statement.h"

// The number that the leading decimal digits of a treasury document form: leading blanks and a
// sign allowed, 0 when the text does not start with a digit; digits beyond 18 are not read.
int64_t NumeroDocumentoTesouraria(std::string_view documento);

template <size_t N>
int64_t NumeroDocumentoTesouraria(const char (&documento)[N]) {
    return NumeroDocumentoTesouraria(std::string_view(documento, strnlen(documento, N)));
}

void OrdenaExtratos(std::vector<tagREGEXT_BANPS>& extratos);
// `iConta`: the report's account; an entry is money in when it enters that account.
void OrdenaTesouraria(std::vector<tagREG_TESOURARIA_CONCILIACAO>& tesouraria, uint16_t iConta);
