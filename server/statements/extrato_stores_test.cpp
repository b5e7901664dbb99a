/*
 * Drives CExtratoBase's file stores through temporary registry hives and a temporary data folder.
 * SetUp registers company EMP1 with its data path and creates that folder before initializing the
 * statement object, whose Inicializa checks the data folder. Each test then calls one store's
 * public methods and checks the returned values or the raw file contents and sizes. The stores
 * covered are monthly balances, the per-bank reconciliation counter, pair keys, accounting links
 * and report files sent by name.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/registry.h"
#include "foundation/suite/servicos_falsos.h"
#include "foundation/test_support.h"
#include "server/statements/extrato_base.h"

namespace {

class Lojas : public ::testing::Test {
  protected:
    void SetUp() override {
        CRegistro reg;
        ASSERT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Empresas\\EMP1"),
                  ERROR_SUCCESS);
        ASSERT_EQ(reg.GravaTexto("CL", hives.Pasta().Em("dados")), ERROR_SUCCESS);
        std::filesystem::create_directories(hives.Pasta().Em("dados"));
        ASSERT_EQ(extrato.Inicializa("EMP1", 1, 1), S_OK);
    }

    // hives is declared before extrato, so it is built first and torn down last, outliving the
    // object that uses its paths.
    HivesTemporarios hives;
    ServicosFalsos servicos;
    CExtratoBase extrato;
};

TEST_F(Lojas, SaldosPorMes) {
    CURRENCY anterior{1};
    CURRENCY atual{1};
    // No balance file exists yet, so both outputs come back zeroed and the call still succeeds.
    EXPECT_EQ(extrato.GetSaldo(12, 1950, 1, &anterior, &atual), S_OK);
    EXPECT_EQ(anterior.int64 + atual.int64, 0);
    EXPECT_EQ(extrato.SetSaldo(12, 1950, 1, CURRENCY{1000}, CURRENCY{2000}), S_OK);
    EXPECT_EQ(extrato.SetSaldo(12, 1950, 1, CURRENCY{1500}, CURRENCY{2500}), S_OK);
    EXPECT_EQ(extrato.SetSaldo(12, 1948, 1, CURRENCY{100}, CURRENCY{200}), S_OK);
    EXPECT_EQ(extrato.SetSaldo(13, 1950, 1, CURRENCY{7}, CURRENCY{8}), S_OK);
    uint16_t n = 0;
    EXPECT_EQ(extrato.GetQuantidadeSaldos(&n), S_OK);
    // Four writes give three rows, because the second write for account 12, month 1950 replaced
    // the first.
    EXPECT_EQ(n, 3);
    ASSERT_EQ(extrato.GetSaldo(12, 1950, 1, &anterior, &atual), S_OK);
    EXPECT_EQ(anterior.int64, 1500);
    EXPECT_EQ(atual.int64, 2500);
    REG_SALDOS saldos[3];
    ASSERT_EQ(extrato.GetSaldos(3, saldos), S_OK);
    // Rows stay in order of first write, so month 1948 sits second and account 13 third.
    EXPECT_EQ(saldos[1].iMesAno, 1948);
    EXPECT_EQ(saldos[2].iConta, 13);

    REG_SALDOS procura{};
    procura.iConta = 12;
    procura.iFilial = 1;
    procura.iMesAno = 1949;
    // A limit of 1949 skips 1950 and returns the 1948 row; a limit of 1947 finds nothing and
    // leaves iMesAno at 0.
    ASSERT_EQ(extrato.GetSaldoMaisAtual(&procura), S_OK);
    EXPECT_EQ(procura.iMesAno, 1948);
    EXPECT_EQ(procura.vSaldoInicial.int64, 100);
    procura.iMesAno = 1947;
    ASSERT_EQ(extrato.GetSaldoMaisAtual(&procura), S_OK);
    EXPECT_EQ(procura.iMesAno, 0);
}

TEST_F(Lojas, SetSaldoRelataArquivoQueNaoPodeSerGravado) {
    // A directory standing where CLSALDO.DAT should be makes SetSaldo fail with
    // kErroArquivoInvalido.
    std::filesystem::create_directories(hives.Pasta().Em("dados/CLSALDO.DAT"));
    EXPECT_EQ(extrato.SetSaldo(12, 1950, 1, CURRENCY{1}, CURRENCY{2}),
              HResultDeCodigo(kErroArquivoInvalido));
}

TEST_F(Lojas, ContadorDeConciliacao) {
    uint32_t numero = 99;
    ASSERT_EQ(extrato.GetUltimoNrConciliacao(7, &numero), S_OK);
    EXPECT_EQ(numero, 0u);
    // Asking about an unknown bank returns 0 and already gives the file 16 bytes; once banks 7 and
    // 8 are both saved it holds 48.
    EXPECT_EQ(LeArquivo(hives.Pasta().Em("dados/CLNrCons.DAT")).size(), 16u);
    ASSERT_EQ(extrato.SalvaArqNumConciliacao(7, 1), S_OK);
    ASSERT_EQ(extrato.GetUltimoNrConciliacao(8, &numero), S_OK);
    ASSERT_EQ(extrato.SalvaArqNumConciliacao(8, 40), S_OK);
    ASSERT_EQ(extrato.GetUltimoNrConciliacao(7, &numero), S_OK);
    EXPECT_EQ(numero, 1u);
    ASSERT_EQ(extrato.SalvaArqNumConciliacao(7, 2), S_OK);
    ASSERT_EQ(extrato.GetUltimoNrConciliacao(7, &numero), S_OK);
    EXPECT_EQ(numero, 2u);
    ASSERT_EQ(extrato.GetUltimoNrConciliacao(8, &numero), S_OK);
    EXPECT_EQ(numero, 40u);
    EXPECT_EQ(LeArquivo(hives.Pasta().Em("dados/CLNrCons.DAT")).size(), 48u);
}

TEST_F(Lojas, ChavesDosPares) {
    // New pairs get keys 1, 2, 3 in the order they are asked for, each stored at the position
    // equal to its key.
    for (uint16_t esperado : {1, 2, 3}) {
        tagREG_TABELAPS r{};
        r.iConta = static_cast<uint16_t>(10 + esperado);
        r.iFilial = 1;
        ASSERT_EQ(extrato.GetChave(&r), S_OK);
        EXPECT_EQ(r.iChave, esperado);
        EXPECT_EQ(r.lPosicao, esperado);
    }
    const std::string antes = LeArquivo(hives.Pasta().Em("dados/CLTABELA.DAT"));
    tagREG_TABELAPS segundo{};
    segundo.iConta = 12;
    segundo.iFilial = 1;
    ASSERT_EQ(extrato.GetChave(&segundo), S_OK);
    EXPECT_EQ(segundo.iChave, 2);
    // Asking again for an existing pair returns its key and leaves the file byte for byte the
    // same.
    EXPECT_EQ(LeArquivo(hives.Pasta().Em("dados/CLTABELA.DAT")), antes);
}

TEST_F(Lojas, LigacoesContabeis) {
    tagREG_CONCCNPS a{0, 1950, 17, 5};
    tagREG_CONCCNPS b{0, 1950, 18, 6};
    ASSERT_EQ(extrato.GravaConcCN(a), S_OK);
    ASSERT_EQ(extrato.GravaConcCN(b), S_OK);
    ASSERT_EQ(extrato.ExcluiConcCN(a), S_OK);
    // Removing a link that was never written still succeeds.
    ASSERT_EQ(extrato.ExcluiConcCN(tagREG_CONCCNPS{0, 1, 1, 1}), S_OK);
    const std::string bruto = LeArquivo(hives.Pasta().Em("dados/CLCONCCN.DAT"));
    ASSERT_EQ(bruto.size(), 96u);
    EXPECT_EQ(bruto[32 + 14], 1);
    EXPECT_EQ(bruto[64 + 14], 0);
    EXPECT_EQ(bruto[64 + 6], 18);
}

TEST_F(Lojas, EnviaArquivoSoComNomeSimples) {
    CRegistro reg;
    ASSERT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire"), ERROR_SUCCESS);
    ASSERT_EQ(reg.GravaTexto("Relatorios", hives.Pasta().Em("rel")), ERROR_SUCCESS);
    std::filesystem::create_directories(hives.Pasta().Em("rel"));
    ASSERT_EQ(extrato.EnviaArquivo({"modelo.txt", "primeira versão"}), S_OK);
    ASSERT_EQ(extrato.EnviaArquivo({"modelo.txt", "conciliação"}), S_OK);
    // The second send overwrites the first, and the text lands in the byte form the test spells
    // out.
    EXPECT_EQ(LeArquivo(hives.Pasta().Em("rel/modelo.txt")), "concilia\xE7\xE3o");
    // Empty names, dot paths, separators of either kind, a drive prefix and any name containing
    // two dots are all refused, and nothing is written outside the folder.
    for (const char* ruim : {"", "..", "../fora.txt", "sub/x.txt", "C:x.txt", "a\\b.txt", "a..b"}) {
        EXPECT_EQ(extrato.EnviaArquivo({ruim, "x"}), E_INVALIDARG) << ruim;
    }
    EXPECT_FALSE(std::filesystem::exists(hives.Pasta().Em("fora.txt")));
}

}  // namespace
