// The statement files byte for byte, built by hand from their layout.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/dates.h"
#include "foundation/registry.h"
#include "foundation/suite/servicos_falsos.h"
#include "foundation/test_support.h"
#include "server/statements/extrato_base.h"

namespace {

// Little-endian, low byte first: 0x1234 at offset o is stored as 0x34 and then 0x12.
void Poe16(std::string& s, size_t o, uint16_t v) {
    s[o] = static_cast<char>(v & 0xFF);
    s[o + 1] = static_cast<char>(v >> 8);
}
void Poe32(std::string& s, size_t o, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        s[o + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}
// The cast to uint64_t makes the shifts work on the two's-complement bits of a negative amount.
void Poe64(std::string& s, size_t o, int64_t v) {
    for (int i = 0; i < 8; ++i) {
        s[o + i] = static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    }
}

// Main record: amount, group, document, date, flags, version 1, pointer.
std::string Principal(int64_t valor, int32_t grupo, int32_t documento, uint16_t data, uint8_t flags,
                      uint32_t ponteiro) {
    // A 24-byte main record: amount at 0, group at 8, document at 12, date at 16, flags at 18,
    // version at 19, a zero byte at 20, the pointer's high byte at 21 and its adjusted low word at
    // 22.
    std::string r(24, '\0');
    Poe64(r, 0, valor);
    Poe32(r, 8, static_cast<uint32_t>(grupo));
    Poe32(r, 12, static_cast<uint32_t>(documento));
    Poe16(r, 16, data);
    r[18] = static_cast<char>(flags);
    r[19] = 1;
    // The same pointer encoding as GravaPonteiroComplemento. Pointers 1 and 2 give high 0 and low
    // 1 and 2; 70000 would give high 1 and low 70001 % 65536 = 4465.
    const uint32_t alto = ponteiro / 65536;
    r[21] = static_cast<char>(alto);
    Poe16(r, 22, static_cast<uint16_t>((ponteiro + alto) % 65536));
    return r;
}

std::string Complemento(uint32_t numero, const char* codigo, const char* historico, char tipo,
                        uint16_t dataConciliacao) {
    // An 80-byte complement record: number at 0, code from 4, history from 14, type at 64 and
    // reconciliation date at 78.
    std::string r(80, '\0');
    Poe32(r, 0, numero);
    std::memcpy(&r[4], codigo, std::strlen(codigo));
    std::memcpy(&r[14], historico, std::strlen(historico));
    r[64] = tipo;
    Poe16(r, 78, dataConciliacao);
    return r;
}

TEST(ArquivosDeExtrato, LeEGravaExatamenteOLeiaute) {
    HivesTemporarios hives;
    ServicosFalsos servicos;
    CRegistro reg;
    ASSERT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Empresas\\EMP"), ERROR_SUCCESS);
    ASSERT_EQ(reg.GravaTexto("CL", hives.Pasta().Caminho()), ERROR_SUCCESS);

    const uint16_t d1 = CodificaData(18, 6, 2010);
    const uint16_t d2 = CodificaData(19, 6, 2010);
    // Each file starts with a zeroed record of its own size, so the entries are records 1 and 2
    // and the main records point to complements 1 and 2. Flags 0x01 are read back as '+' and not
    // reconciled, and 0x00 as '-'.
    const std::string cle = std::string(24, '\0') + Principal(1500000, 0, 4711, d1, 0x01, 1) +
                            Principal(-0 + 987654, 3, 0, d2, 0x00, 2);
    const std::string clc = std::string(80, '\0') + Complemento(0, "101", "DEPOSITO", 0, 0) +
                            Complemento(0, "TAR", "TARIFA BANCARIA MENSAL", 0, 0);
    GravaArquivo(hives.Pasta().Em("CLE00012.001"), cle);
    GravaArquivo(hives.Pasta().Em("CLC00012.001"), clc);

    CExtratoBase extrato;
    // The reads below take the entries of account 12 from the CLE00012.001 and CLC00012.001 files
    // written above.
    ASSERT_EQ(extrato.Inicializa("EMP", 1, 1), S_OK);
    int32_t quantidade = 0;
    ASSERT_EQ(extrato.BuscaQuantidadeMovimento(1, 12, 0, 0, &quantidade), S_OK);
    ASSERT_EQ(quantidade, 2);
    int32_t posicoes[2];
    ASSERT_EQ(extrato.BuscaApenasPonteirosMovimento(1, 12, 0, 0, 2, posicoes), S_OK);
    tagREGEXT_BANPS lidos[2];
    ASSERT_EQ(extrato.BuscaRegistrosMovimento(1, 12, 2, posicoes, lidos), S_OK);
    EXPECT_EQ(lidos[0].Valor.int64, 1500000);
    EXPECT_EQ(lidos[0].Documento, 4711);
    EXPECT_STREQ(lidos[0].Data, "18/06/10");
    EXPECT_EQ(lidos[0].Natureza, '+');
    EXPECT_EQ(lidos[0].Conciliado, 'N');
    EXPECT_EQ(lidos[0].cVersaoRegistro, 1);
    EXPECT_STREQ(lidos[0].cCodigoMvtoBco, "101");
    EXPECT_STREQ(lidos[0].cHistBco, "DEPOSITO");
    EXPECT_EQ(lidos[1].Natureza, '-');
    EXPECT_EQ(lidos[1].DocGrupo, 3);
    EXPECT_STREQ(lidos[1].cHistBco, "TARIFA BANCARIA MENSAL");

    // Written by the store into another account, the files are the hand-built ones.
    for (tagREGEXT_BANPS e : lidos) {
        // With the pointer cleared, the store places each complement itself. The exact match below
        // shows it writes them as records 1 and 2 after a zeroed first record.
        e.iPonteiroComplemento = 0;
        int32_t saida = 0;
        ASSERT_EQ(extrato.GravaEx(1, 13, 0, e, 0, &saida), S_OK);
    }
    // The comparison is byte for byte, so any field the reader drops or the writer adds changes
    // the file. That includes the zero type and date of the complements.
    EXPECT_EQ(LeArquivo(hives.Pasta().Em("CLE00013.001")), cle);
    EXPECT_EQ(LeArquivo(hives.Pasta().Em("CLC00013.001")), clc);
}

}  // namespace
