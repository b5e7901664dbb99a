/*
 * Checks which file names count as temporary report names, including near misses: a short counter,
 * lower case, another extension, an extra suffix or prefix, a path and an empty name.
 */
#include "foundation/nome_relatorio_temporario.h"

#include <gtest/gtest.h>

namespace {

TEST(NomeRelatorioTemporario, SoOsNomesQueODesktopDa) {
    const struct {
        const char* nome;
        bool temporario;
    } casos[] = {
        {"CBNA7Z1.pdf", true},      {"EXT0001234.xlsx", true}, {"COFZZZ9.csv", true},
        {"CBT1AB12.pdf", true},     {"COCX0Y3.csv", true},     {"CBN_junho.pdf", false},
        {"CBNA7Z.pdf", false},      {"CBNa7z1.pdf", false},    {"CBNA7Z1.tmp", false},
        {"CBNA7Z1.pdf.bak", false}, {"xCBNA7Z1.pdf", false},   {"CLE0001.DAT", false},
        {"CBN.modelo", false},      {"../CBNA7Z1.pdf", false}, {"", false},
    };
    // Each failure message names the file name that was misjudged.
    for (const auto& c : casos) {
        EXPECT_EQ(EhNomeRelatorioTemporario(c.nome), c.temporario) << c.nome;
    }
}

}  // namespace
