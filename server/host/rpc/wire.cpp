/*
 * Reads the environment's bound on manual-group entries, and checks text as strict UTF-8. Valid
 * text uses sequences of one to four bytes with proper continuation bytes, no overlong forms, no
 * surrogates and nothing above U+10FFFF.
 */
#include "server/host/rpc/wire.h"

#include <cstdlib>

namespace rivedu {

int64_t MaiorListaManual() {
    const char* valor = std::getenv("VOZ_RIVEDU_MAIOR_LISTA_MANUAL");
    const long long pedido = valor ? std::atoll(valor) : 0;
    // Unset, zero, negative or non-numeric values, and values not below kMaiorLista, give
    // kMaiorLista; for example "500" gives 500 and "999999" gives 400000.
    return pedido > 0 && pedido < kMaiorLista ? static_cast<int64_t>(pedido) : kMaiorLista;
}

bool TextoUtf8Valido(std::string_view texto) {
    size_t i = 0;
    while (i < texto.size()) {
        const auto c = static_cast<unsigned char>(texto[i]);
        size_t extras = 0;
        uint32_t codigo = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extras = 1;
            codigo = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extras = 2;
            codigo = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extras = 3;
            codigo = c & 0x07;
        } else {
            return false;
        }
        // The whole sequence must lie inside the text: a two-byte lead at the last position fails
        // here.
        if (i + extras >= texto.size()) {
            return false;
        }
        for (size_t k = 1; k <= extras; ++k) {
            const auto seguinte = static_cast<unsigned char>(texto[i + k]);
            if ((seguinte & 0xC0) != 0x80) {
                return false;
            }
            codigo = (codigo << 6) | (seguinte & 0x3F);
        }
        // The smallest code point each length may carry; C0 80 decodes to 0, below 0x80, and is
        // rejected as overlong.
        static constexpr uint32_t kMinimo[4] = {0, 0x80, 0x800, 0x10000};
        if (codigo < kMinimo[extras] || codigo > 0x10FFFF ||
            (codigo >= 0xD800 && codigo <= 0xDFFF)) {
            return false;
        }
        i += extras + 1;
    }
    return true;
}

}  // namespace rivedu
