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

// The largest element of a list of positions (a pointer record; a plain position is 4 bytes).
inline constexpr size_t kMaiorPonteiroDeLista =
    std::max(sizeof(int32_t), sizeof(tagREG_PONTEIRO_EXTRATOS));

// In 8-byte words: the larger of two full lists of the largest records (the treasury query answers
// a list of statement entries beside one of treasury entries) and one full list of positions,
// and room for everything else.
inline constexpr uint64_t kLimiteMensagemPalavras =
    std::max(2 * static_cast<uint64_t>(kMaiorLista) * kMaiorRegistroDeLista,
             static_cast<uint64_t>(kMaiorListaPonteiros) * kMaiorPonteiroDeLista) /
        8 +
    64 * 1024;

}  // namespace rivedu
