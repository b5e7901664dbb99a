/*
 * Checks the conversion of statement text to Windows-1252: which byte runs count as well-formed
 * UTF-8, how valid lines are converted while invalid ones stay as written, and how an OFX header's
 * UTF-8 declaration lets mixed lines be converted.
 */
#include "client/importacao/codificacao.h"

#include <gtest/gtest.h>

namespace {

TEST(Codificacao, Utf8ValidoRecusaFormasMalFeitas) {
    EXPECT_TRUE(Utf8Valido(""));
    EXPECT_TRUE(Utf8Valido("ASCII puro"));
    EXPECT_TRUE(
        Utf8Valido("Lan\xC3\xA7"
                   "amento \xE2\x82\xAC \xF0\x9F\x98\x80"));
    EXPECT_FALSE(
        Utf8Valido("Lan\xE7"
                   "amento"));
    // A lead byte with nothing after it, and a lead 0xC0 outside C2..DF. Then three forms that
    // decode but are refused: E0 80 AF gives 0x2F, below 0x800 for three bytes; ED A0 80 gives the
    // surrogate 0xD800; F4 90 80 80 gives 0x110000, above 0x10FFFF.
    EXPECT_FALSE(Utf8Valido("\xC3"));
    EXPECT_FALSE(Utf8Valido("\xC0\xAF"));
    EXPECT_FALSE(Utf8Valido("\xE0\x80\xAF"));
    EXPECT_FALSE(Utf8Valido("\xED\xA0\x80"));
    EXPECT_FALSE(Utf8Valido("\xF4\x90\x80\x80"));
    EXPECT_FALSE(Utf8Valido("\xC3\xA7\x80"));
}

TEST(Codificacao, Utf8ComAcentosViraWindows1252) {
    std::string texto =
        "18/06/10;PAGTO CONCESSION\xC3\x81RIA \xE2\x82\xAC \xE2\x80\x9Cok\xE2\x80\x9D";
    ConverteParaCp1252(texto, false);
    EXPECT_EQ(texto, "18/06/10;PAGTO CONCESSION\xC1RIA \x80 \x93ok\x94");
}

TEST(Codificacao, CaractereSemFormaViraInterrogacao) {
    std::string texto = "PIX \xE2\x9C\x93 \xE4\xB8\xAD ok";
    ConverteParaCp1252(texto, false);
    EXPECT_EQ(texto, "PIX ? ? ok");
}

TEST(Codificacao, Windows1252FicaComoEstaEMarcaDeOrdemSai) {
    std::string cp1252 =
        "DEP\xD3SITO em esp\xE9"
        "cie";
    ConverteParaCp1252(cp1252, false);
    EXPECT_EQ(cp1252,
              "DEP\xD3SITO em esp\xE9"
              "cie");

    std::string marcado =
        "\xEF\xBB\xBF"
        "data;valor";
    ConverteParaCp1252(marcado, false);
    EXPECT_EQ(marcado, "data;valor");
}

// One Windows-1252 byte in a UTF-8 file changes the reading of its own line only: every other
// line keeps its UTF-8 reading.
TEST(Codificacao, CadaLinhaTemSuaCodificacao) {
    // The second line's lone byte is a two-byte lead followed by a blank, so that line fails
    // UTF-8. With no OFX declaration it stays as written, while the lines around it are converted.
    std::string texto =
        "01/06/2010;PAGTO \xC3\x81GUA\n"
        "02/06/2010;JOS\xC9 DA SILVA\n"
        "03/06/2010;CONCESS\xC3\x83O \xE2\x82\xAC\n"
        "04/06/2010;SEM ACENTO";
    ConverteParaCp1252(texto, false);
    EXPECT_EQ(texto,
              "01/06/2010;PAGTO \xC1GUA\n"
              "02/06/2010;JOS\xC9 DA SILVA\n"
              "03/06/2010;CONCESS\xC3O \x80\n"
              "04/06/2010;SEM ACENTO");
}

TEST(Codificacao, OfxQueDeclaraUtf8EConvertidoMesmoComBytesRuins) {
    const std::string sgml =
        "OFXHEADER:100\nENCODING:UTF-8\nCHARSET:NONE\n\n<OFX><MEMO>Lan\xC3\xA7 \xFF";
    EXPECT_TRUE(OfxDeclaraUtf8(sgml));
    // The text is upper-cased before comparing, so a lower-case encoding in the XML declaration
    // matches.
    EXPECT_TRUE(OfxDeclaraUtf8("<?xml version=\"1.0\" encoding=\"utf-8\"?><OFX>"));
    EXPECT_FALSE(OfxDeclaraUtf8("OFXHEADER:100\nENCODING:USASCII\nCHARSET:1252\n<OFX>"));
    // "<OFX>" at position 0 leaves an empty header, so a declaration inside the body does not
    // count.
    EXPECT_FALSE(OfxDeclaraUtf8("<OFX><MEMO>ENCODING:UTF-8"));

    // The stray byte of the declared UTF-8 stays a Windows-1252 character.
    std::string ofx = sgml;
    ConverteParaCp1252(ofx, true);
    EXPECT_EQ(ofx.substr(ofx.find("<OFX>")), "<OFX><MEMO>Lan\xE7 \xFF");
    std::string texto = sgml;
    // Without the OFX flag the last line, invalid because of its stray byte, is kept, and the
    // other lines are ASCII, so nothing changes.
    ConverteParaCp1252(texto, false);
    EXPECT_EQ(texto, sgml);
}

}  // namespace
