// The size of the largest message a call or its answer may carry, on both ends of the wire.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "foundation/suite/tesouraria.h"
#include "server/host/rpc/wire.h"
#include "server/host/typelib/typelib.h"

namespace rivedu {

// The largest record that travels in a list.
inline constexpr size_t kMaiorRegistroDeLista =
    std::max({sizeof(tagREGEXT_BANPS), sizeof(tagREG_TESOURARIA_CONCILIACAO), sizeof(_SORT_EXTRATO),
              sizeof(_SORT_LANCAMENTOS), sizeof(REG_SALDOS), sizeof(_REGEXTHISPS),
              sizeof(_REGEXTLAYFIXOPS), sizeof(_REGEXTNOMEPS), sizeof(_REG_PROP_CONC_TESBAN_PS)});

// In 8-byte words: two full lists of the largest records (the treasury query answers a list of
// statement entries beside one of treasury entries) and room for everything else.
inline constexpr uint64_t kLimiteMensagemPalavras =
    (2 * static_cast<uint64_t>(kMaiorLista) * kMaiorRegistroDeLista) / 8 + 64 * 1024;

}  // namespace rivedu
