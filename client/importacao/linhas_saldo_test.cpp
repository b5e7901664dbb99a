/*
 * Runs LinhaDeSaldo over a table of descriptions and document numbers. Each label form counts as a
 * balance only with document 0. A balance label with a document, or "SALDO" inside other words,
 * does not count.
 */
#include "client/importacao/linhas_saldo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(LinhasSaldo, RotulosDeSaldoSemDocumento) {
    struct Caso {
        const char* descricao;
        int32_t documento;
        bool saldo;
    };
    // The cases vary case, an accented byte, blanks inside and around the words, and a trailing
    // ':' or '.'. An empty description is also refused.
    for (const Caso& c : {
             Caso{"SALDO", 0, true},
             Caso{"SALDO ANTERIOR", 0, true},
             Caso{"Saldo do dia", 0, true},
             Caso{"  SALDO   FINAL: ", 0, true},
             Caso{"Saldo Dispon\xEDvel", 0, true},
             Caso{"SALDO INICIAL.", 0, true},
             Caso{"SALDO ATUAL", 0, true},
             Caso{"SALDO TOTAL", 0, true},
             Caso{"SALDO ANTERIOR", 123, false},
             Caso{"SALDO APLICACAO AUTOMATICA", 0, false},
             Caso{"RESGATE SALDO", 0, false},
             Caso{"TARIFA", 0, false},
             Caso{"", 0, false},
         }) {
        tagREGEXT_BANPS r{};
        // At most size - 1 bytes are copied into the zeroed record, so the last byte always ends
        // the description.
        std::strncpy(r.cHistBco, c.descricao, sizeof r.cHistBco - 1);
        r.Documento = c.documento;
        EXPECT_EQ(LinhaDeSaldo(r), c.saldo) << c.descricao;
    }
}

}  // namespace
