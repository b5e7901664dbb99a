/*
 * Checks that a document's number comes from its leading digits, with blanks and sign, across ten
 * texts.
 */
#include "server/reports/tesouraria/ordem_tesouraria.h"

#include <gtest/gtest.h>

namespace {

TEST(OrdemTesouraria, NumeroDoDocumentoSaoOsDigitosDoInicio) {
    const struct {
        const char* documento;
        int64_t numero;
    } casos[] = {
        {"5001", 5001},   {"  42 A", 42},
        {"-7", -7},       {"+8", 8},
        {"ABC", 0},       {"", 0},
        {"65537", 65537}, {"NF 12", 0},
        {"12/34", 12},    {"123456789012345", 123456789012345},
    };
    for (const auto& caso : casos) {
        // Streaming the text names the failing case.
        EXPECT_EQ(NumeroDocumentoTesouraria(caso.documento), caso.numero) << caso.documento;
    }
}

}  // namespace
