// The result of a reconciliation query; the treasury entry record is the treasury's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/suite/tesouraria.h"
#include "server/host/typelib/records_statement.h"

// The statement entries and treasury entries of a reconciliation query; the caller owns both.
struct tagARRAY_CONCILIACAO {
    std::vector<tagREGEXT_BANPS> pListaExtratos;
    std::vector<tagREG_TESOURARIA_CONCILIACAO> pListaTesouraria;
};
