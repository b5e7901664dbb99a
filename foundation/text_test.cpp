/*
 * Checks the conversions with Brazilian and non-Latin text, a round trip over every byte, CSV
 * quoting cases and accent folding.
 */
#include "foundation/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Texto, Cp1252EUtf8) {
    EXPECT_EQ(Cp1252ParaUtf8("Concilia\xE7\xE3o \x80 1.234,56"), "Conciliação € 1.234,56");
    EXPECT_EQ(Utf8ParaCp1252("Conciliação € 1.234,56"), "Concilia\xE7\xE3o \x80 1.234,56");
    // 0x81 is undefined in Windows-1252 and comes out as U+FFFD.
    EXPECT_EQ(Cp1252ParaUtf8("a\x81"
                             "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(Utf8ParaCp1252("日本 ok"), "?? ok");
    // A lone lead byte followed by ASCII gives one '?' and the 'b' is kept.
    EXPECT_EQ(Utf8ParaCp1252("a\xC3"
                             "b"),
              "a?b");
    std::string todos;
    for (int c = 1; c < 256; ++c) {
        // The five undefined bytes are left out because they turn into U+FFFD, which returns as
        // '?', not as the byte.
        if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) {
            todos += static_cast<char>(c);
        }
    }
    // All other bytes 1-255 must survive UTF-8 and back unchanged.
    EXPECT_EQ(Utf8ParaCp1252(Cp1252ParaUtf8(todos)), todos);
}

TEST(Texto, CampoCsvComoRfc4180) {
    EXPECT_EQ(CampoCsv("TARIFA"), "TARIFA");
    EXPECT_EQ(CampoCsv(""), "");
    EXPECT_EQ(CampoCsv("PAGTO; NF 1"), "\"PAGTO; NF 1\"");
    EXPECT_EQ(CampoCsv("PAGTO \"FORNECEDOR\""), "\"PAGTO \"\"FORNECEDOR\"\"\"");
    EXPECT_EQ(CampoCsv("LINHA 1\nLINHA 2\r"), "\"LINHA 1\nLINHA 2\r\"");
}

TEST(Texto, Utf16) {
    // 'ç' is U+00E7, so UTF-16LE gives E7 followed by 00.
    EXPECT_EQ(Utf8ParaUtf16Le("aç"), std::string("a\0\xE7\0", 4));
    EXPECT_EQ(Utf16LeParaUtf8(std::string("a\0\xE7\0", 4)), "aç");
}

}  // namespace

// ×, ÷, ß and Æ are expected to stay as they are, while ÿ folds to y.
TEST(Texto, SemAcentos) {
    EXPECT_EQ(
        Cp1252ParaUtf8(SemAcentos(Utf8ParaCp1252("Conciliação ÇÃO Éramos Ñandú äöü ×÷ ßÿ Æ"))),
        "Conciliacao CAO Eramos Nandu aou ×÷ ßy Æ");
}
