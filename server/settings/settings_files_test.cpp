// The settings files byte for byte, built by hand from their layout: the stores read them, and
// what the stores write for the same content is the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "foundation/test_support.h"
#include "server/settings/settings_test_support.h"
#include "server/settings/tqcl_importacao.h"
#include "server/settings/tqcl_mestre.h"
#include "server/settings/tqcl_propriedades.h"

namespace {

// U8, U16 and U32 give little-endian bytes, low part first: U16(0x1234) is 0x34 then 0x12, and U32
// puts its low 16 bits before its high 16.
std::string U8(uint8_t v) {
    return std::string(1, static_cast<char>(v));
}
std::string U16(uint16_t v) {
    return U8(v & 0xFF) + U8(v >> 8);
}
std::string U32(uint32_t v) {
    return U16(v & 0xFFFF) + U16(v >> 16);
}
std::string Zeros(size_t n) {
    return std::string(n, '\0');
}
// A text field: the bytes, then zeros up to its size.
std::string Texto(const std::string& bytes, size_t tamanho) {
    // bytes must be no longer than tamanho; Texto("TAR", 5) is TAR followed by two zeros.
    return bytes + Zeros(tamanho - bytes.size());
}

class ArquivosDeConfiguracao : public ::testing::Test {
  protected:
    // Each company gets its own folder for both its CL and DF values, so reading through EMP-A and
    // writing through EMP-B touch separate files.
    void SetUp() override {
        std::filesystem::create_directories(Em("a"));
        std::filesystem::create_directories(Em("b"));
        RegistraEmpresa("EMP-A", Em("a"), Em("a"));
        RegistraEmpresa("EMP-B", Em("b"), Em("b"));
    }
    std::string Em(const std::string& nome) const { return hives.Pasta().Em(nome); }

    HivesTemporarios hives;
};

TEST_F(ArquivosDeConfiguracao, Leiautes) {
    // Name, first field, text position, header and footer lines, flags (deleted, fixed), kind.
    const auto leiaute = [](const std::string& nome, uint16_t primeiro, uint16_t texto,
                            uint16_t cabecalho, uint16_t rodape, uint8_t flags, uint8_t tipo) {
        // 32 + 4×2 + 1 + 1 + 6 = 48 bytes, the size of RegistroLeiaute; flags 2 marks the second
        // layout fixed and 1 marks the third deleted.
        return Texto(nome, 32) + U16(primeiro) + U16(texto) + U16(cabecalho) + U16(rodape) +
               U8(flags) + U8(tipo) + Zeros(6);
    };
    // Number, width, next field, kind byte (bit 0 deleted, one kind bit).
    const auto campo = [](uint8_t numero, uint8_t tamanho, uint16_t proximo, uint8_t tipo) {
        // 1 + 1 + 2 + 1 + 11 = 16 bytes, the size of RegistroCampo.
        return U8(numero) + U8(tamanho) + U16(proximo) + U8(tipo) + Zeros(11);
    };
    // Each file begins with a zero record 0, so the first layout or field is record 1. The name
    // carries a non-ASCII byte.
    const std::string leiautes = Zeros(48) + leiaute("Banco Ita\xFA", 1, 0, 2, 1, 0, 2) +
                                 leiaute("Extrato fixo", 4, 7, 0, 0, 2, 0) +
                                 leiaute("Antigo", 0, 0, 0, 0, 1, 1);
    // Layout 1's fields run 1, 2, 3 through their next numbers, with field 2 deleted; fields 4 and
    // 5 form a second chain.
    const std::string campos = Zeros(16) + campo(1, 10, 2, 2) + campo(2, 6, 3, 4 | 1) +
                               campo(3, 12, 0, 8) + campo(1, 40, 5, 128) + campo(2, 1, 0, 16);
    GravaArquivo(Em("a/CLEXTLAY.DAT"), leiautes);
    GravaArquivo(Em("a/CLEXTLFX.DAT"), campos);

    RegistraRelatorios(Em("a"));
    TQCL_ImportacaoCBN a;
    ASSERT_EQ(a.Inicializa(), S_OK);
    uint16_t n = 0;
    ASSERT_EQ(a.BuscaQuantidadeLeiautes(&n), S_OK);
    // Three layout records but a count of 2: the deleted third one is left out.
    ASSERT_EQ(n, 2);
    std::vector<_REGEXTNOMEPS> lidos(3);
    for (int32_t p = 1; p <= 3; ++p) {
        ASSERT_EQ(a.LeLeiaute(p, &lidos[p - 1]), S_OK);
    }
    EXPECT_STREQ(lidos[0].cDescricao, "Banco Ita\xFA");
    EXPECT_EQ(lidos[0].iPosRegLayFixo, 1);
    EXPECT_EQ(lidos[0].iLinhasIniDesc, 2);
    EXPECT_EQ(lidos[0].iLinhasFinDesc, 1);
    EXPECT_EQ(lidos[0].cSeparador, 2);
    EXPECT_EQ(lidos[1].Fixo, 1);
    EXPECT_EQ(lidos[1].iPosRegLayTexto, 7);
    EXPECT_EQ(lidos[2].Excluido, 1);
    EXPECT_EQ(lidos[2].cSeparador, 1);
    int32_t ponteiros[3] = {};
    // Following layout 1 from field 1 gives 1 and 3, field 2 being deleted; the third slot is left
    // 0.
    ASSERT_EQ(a.BuscaApenasPonteirosLayFixo(1, 3, ponteiros), S_OK);
    EXPECT_EQ(ponteiros[0], 1);
    EXPECT_EQ(ponteiros[1], 3);
    EXPECT_EQ(ponteiros[2], 0);
    std::vector<_REGEXTLAYFIXOPS> lidosCampos(5);
    for (int32_t p = 1; p <= 5; ++p) {
        ASSERT_EQ(a.Le(p, &lidosCampos[p - 1]), S_OK);
    }
    EXPECT_EQ(lidosCampos[0].EhData, 1);
    EXPECT_EQ(lidosCampos[0].Tamanho, 10);
    EXPECT_EQ(lidosCampos[1].EhDocumento, 1);
    EXPECT_EQ(lidosCampos[1].Excluido, 1);
    EXPECT_EQ(lidosCampos[3].EhHistoricoMovimento, 1);
    EXPECT_EQ(lidosCampos[4].EhSinal, 1);

    RegistraRelatorios(Em("b"));
    TQCL_ImportacaoCBN b;
    ASSERT_EQ(b.Inicializa(), S_OK);
    int32_t saida = 0;
    for (const _REGEXTNOMEPS& l : lidos) {
        // Position 0 each time, and the byte comparison below expects the three layouts as records
        // 1 to 3 in read order.
        ASSERT_EQ(b.GravaNomeLeiaute(0, l, &saida), S_OK);
    }
    const int32_t donos[] = {1, 1, 1, 2, 2};
    for (size_t i = 0; i < lidosCampos.size(); ++i) {
        ASSERT_EQ(b.Grava(donos[i], 0, lidosCampos[i], &saida), S_OK);
    }
    // Field 2 is marked deleted through Exclui before the files are compared byte for byte.
    ASSERT_EQ(b.Exclui(2), S_OK);
    EXPECT_EQ(LeArquivo(Em("b/CLEXTLAY.DAT")), leiautes);
    EXPECT_EQ(LeArquivo(Em("b/CLEXTLFX.DAT")), campos);
}

class FonteVazia : public IFonteHistoricos {
  public:
    HRESULT Inicializa(const std::string&, uint16_t, int32_t) override { return S_OK; }
    HRESULT LeHistorico(int32_t, uint8_t*, size_t) override { return S_OK; }
};

TEST_F(ArquivosDeConfiguracao, Historicos) {
    // Record 0 holds the option 1 at offset 4; record 2's 0xFFFFFFFE reads back as iIndHis -2, and
    // its flags byte 1 marks it deleted.
    const std::string historicos = Zeros(4) + U16(1) + Zeros(10) +                   //
                                   U32(17) + U16(3) + U8(0) + Zeros(9) +             //
                                   U32(0xFFFFFFFE) + U16(65535) + U8(1) + Zeros(9);  // deleted
    GravaArquivo(Em("a/CLEXTHIS.Dat"), historicos);
    const auto fabrica = [] { return std::make_unique<FonteVazia>(); };
    TQCL_PropriedadesCBN a(fabrica);
    ASSERT_EQ(a.Inicializa("EMP-A", 1, 1), S_OK);
    int32_t opcao = 0;
    ASSERT_EQ(a.LePropriedade(&opcao), S_OK);
    EXPECT_EQ(opcao, 1);
    uint16_t n = 0;
    ASSERT_EQ(a.BuscaQuantidadeHistoricos(&n), S_OK);
    // Only record 1 counts; record 2 is deleted.
    EXPECT_EQ(n, 1);
    int32_t posicoes[2] = {1, 2};
    _REGEXTHISPS picks[2];
    // Reading by position returns deleted records too, with Excluido set.
    ASSERT_EQ(a.BuscaRegistrosHistorico(2, posicoes, picks), S_OK);
    EXPECT_EQ(picks[0].iIndHis, 17);
    EXPECT_EQ(picks[0].iNroComplemento, 3);
    EXPECT_EQ(picks[1].iIndHis, -2);
    EXPECT_EQ(picks[1].iNroComplemento, 65535);
    EXPECT_EQ(picks[1].Excluido, 1);

    TQCL_PropriedadesCBN b(fabrica);
    ASSERT_EQ(b.Inicializa("EMP-B", 1, 1), S_OK);
    // The option is set before the two histories are written and record 2 deleted, so b's file
    // should equal a's byte for byte.
    ASSERT_EQ(b.GravaPropriedade(1), S_OK);
    int32_t saida = 0;
    for (const _REGEXTHISPS& p : picks) {
        ASSERT_EQ(b.Grava(0, p, 0, &saida), S_OK);
    }
    ASSERT_EQ(b.Exclui(2), S_OK);
    EXPECT_EQ(LeArquivo(Em("b/CLEXTHIS.Dat")), historicos);
}

TEST_F(ArquivosDeConfiguracao, MestreERegras) {
    std::string tabelas;
    // Fifty 16-bit entries 100 to 149, so the last, iTabHisCli[49], reads 149.
    for (uint16_t i = 0; i < 50; ++i) {
        tabelas += U16(100 + i);
    }
    const std::string mestre = U32(1234) + U16(1) + U16(5) + U16(77) + U16(78) + U16(40000) +
                               U16(40365) + U16(3) + "SNS" + "D" + tabelas + Zeros(50) +
                               Zeros(100) + Zeros(50) + U8(1) + Zeros(9) + Zeros(60) + Zeros(30) +
                               U16(900) + Zeros(58) + Zeros(30);
    // Guards the hand-built layout: the master file is one 512-byte record.
    ASSERT_EQ(mestre.size(), 512u);
    const auto regra = [](const char* codigo, const char* descricao, char valor, uint16_t base) {
        // 5 + 26 + 3 bytes, ten 16-bit fields counting up from base, then 3 + 1 bytes: 58 in all,
        // one rule record. DEP's tenth field is 20 + 9 = 29.
        std::string r = Texto(codigo, 5) + Texto(descricao, 26) + U8(0) + U8(valor) + U8(0);
        for (uint16_t k = 0; k < 10; ++k) {
            r += U16(base + k);
        }
        return r + Zeros(3) + Zeros(1);  // filler, then the byte that rounds the record to 58
    };
    const std::string regras =
        Zeros(58) + regra("TAR", "TARIFA BANCARIA", '-', 1) + regra("DEP", "DEPOSITO", '+', 20);
    GravaArquivo(Em("a/CLMESTRE.DAT"), mestre);
    GravaArquivo(Em("a/CLProTes.DAT"), regras);

    TQCL_Mestre a;
    ASSERT_EQ(a.Inicializa("EMP-A", 1, 1), S_OK);
    _REG_MESTRE lido{};
    ASSERT_EQ(a.Le(&lido), 0);
    EXPECT_EQ(lido.lQtdeLancamentos, 1234);
    EXPECT_EQ(lido.iVersaoSistema, 1);
    EXPECT_EQ(lido.iPeriodoFinal, 40365);
    EXPECT_EQ(lido.cTipoSistema, 'N');
    EXPECT_EQ(lido.cFormatoData, 'D');
    EXPECT_EQ(lido.iTabHisCli[49], 149);
    EXPECT_EQ(lido.cNaoAtualizaDataDisp, 1);
    EXPECT_EQ(lido.iTabHisFor2[0], 900);
    std::vector<_REG_PROP_CONC_TESBAN_PS> lidas(3);
    // Read into slots 1 and 2 of a three-slot vector so that slot 0 stays zero; rules come from
    // records 1 on, so TAR lands in slot 1.
    ASSERT_EQ(a.BuscaRegistrosTesBan(2, lidas.data() + 1), S_OK);
    EXPECT_STREQ(lidas[1].cDescricaoMovimento, "TARIFA BANCARIA");
    EXPECT_EQ(lidas[1].cValorLancamento, '-');
    EXPECT_EQ(lidas[1].iPosTransacao, 1);
    EXPECT_EQ(lidas[2].iPosGradeContabilEntrada, 29);
    // Unchanged bytes show that reading found no rule to bring up to date and did not rewrite the
    // file.
    EXPECT_EQ(LeArquivo(Em("a/CLProTes.DAT")), regras);  // already in the current form

    GravaArquivo(Em("b/CLMESTRE.DAT"), Zeros(512));  // made by the suite's company set-up
    TQCL_Mestre b;
    ASSERT_EQ(b.Inicializa("EMP-B", 1, 1), S_OK);
    ASSERT_EQ(b.Grava(lido), 0);
    // GravaPropTesBan writes its elements from record 0, so passing all three slots, the zero one
    // first, rebuilds the same file.
    ASSERT_EQ(b.GravaPropTesBan(3, lidas.data()), S_OK);
    EXPECT_EQ(LeArquivo(Em("b/CLMESTRE.DAT")), mestre);
    EXPECT_EQ(LeArquivo(Em("b/CLProTes.DAT")), regras);
}

}  // namespace
