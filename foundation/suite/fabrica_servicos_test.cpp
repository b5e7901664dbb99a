/*
 * Tests for the service factory and the connection wrappers built on it. Each test makes a
 * FabricaServicosTemporaria current, registers fake servers under their interface's class, and
 * then drives a connection such as CConexaoFilial or CConexaoBanco that creates its server through
 * that factory. The fakes answer only a few fixed keys. This lets the tests check how a server's
 * HRESULTs turn into the wrapper's return values and records, including when the class was never
 * registered.
 */
#include "foundation/suite/fabrica_servicos.h"

#include <gtest/gtest.h>

#include "foundation/dates.h"
#include "foundation/suite/campos_texto.h"
#include "foundation/suite/conexao_banco.h"
#include "foundation/suite/conexao_filial.h"
#include "foundation/suite/conexao_plano.h"
#include "foundation/suite/diario_contabil.h"

namespace {

class FilialFalsa : public ITQCN_Filial {
  public:
    // Static, because the connection creates its own instance that the test cannot reach. The
    // value carries over between tests.
    static inline std::string empresaVista;

    HRESULT ReadParameters(REG_PARAMETROS_FILIAL&) override { return S_OK; }
    // An empty company name fails with SUITE_E_EMPRESA, which the test expects CriaServidor to
    // pass on.
    HRESULT Inicializa(const std::string& bsEmpresa, uint16_t, int32_t) override {
        empresaVista = bsEmpresa;
        return bsEmpresa.empty() ? SUITE_E_EMPRESA : S_OK;
    }
    HRESULT CountBranches(uint16_t* n) override {
        *n = 1;
        return S_OK;
    }
    // Only branch 1 exists here. Any other number gives S_FALSE and leaves the record untouched.
    HRESULT Le(uint16_t iFilial, REG_FILIAL& reg) override {
        if (iFilial != 1) {
            return S_FALSE;
        }
        reg.iCodigo = 10;
        CopiaCampo(reg.cNome, "MATRIZ");
        return S_OK;
    }
    HRESULT CompanyPeriod(uint16_t*, uint16_t*) override { return S_OK; }
};

class BancoFalso : public IBankAccounts {
  public:
    HRESULT Inicializa(const std::string&, uint16_t, int32_t, char) override { return S_OK; }
    // Only account 5 exists. The branch list is filled only when the field mask includes
    // kBancoFiliais.
    HRESULT Le(uint32_t lConta, uint32_t campos, _REG_BANCO_ps& reg) override {
        if (lConta != 5) {
            return SUITE_E_NAOENCONTRADO;
        }
        reg.cAgencia = "1234";
        if (campos & kBancoFiliais) {
            reg.filiais = {1, 3};
            reg.iQtdFiliais = 2;
        }
        return S_OK;
    }
};

TEST(FabricaServicos, CriaPelaClasseEAceitaFalsasNoLugar) {
    std::unique_ptr<ITQCN_Filial> filial;
    {
        FabricaServicosTemporaria fabrica;
        EXPECT_EQ(CriaServico(filial), REGDB_E_CLASSNOTREG);
        fabrica.Registra<ITQCN_Filial, FilialFalsa>();
        ASSERT_EQ(CriaServico(filial), S_OK);
        std::unique_ptr<ITQCN_Plano> plano;
        // The factory returns a branch server under the chart's class, so the cast to ITQCN_Plano
        // fails with E_NOINTERFACE and the pointer stays null.
        fabrica.Registra(ITQCN_Plano::kClasse,
                         [] { return std::unique_ptr<ServicoSuite>(new FilialFalsa()); });
        EXPECT_EQ(CriaServico(plano), E_NOINTERFACE);
        EXPECT_EQ(plano, nullptr);
    }
    // Destroying the temporary factory at the end of the block makes the default factory current
    // again.
    EXPECT_EQ(&FabricaServicosAtual(), &FabricaServicosPadrao());
}

TEST(FabricaServicos, ConexaoFilialLeOsRegistrosDoServidor) {
    FabricaServicosTemporaria fabrica;
    fabrica.Registra<ITQCN_Filial, FilialFalsa>();
    CConexaoFilial conexao;
    REG_FILIAL reg{};
    ASSERT_EQ(conexao.Inicializa("EMPRESA 1", 3, 7), S_OK);
    ASSERT_EQ(conexao.CriaServidor(), S_OK);
    EXPECT_EQ(FilialFalsa::empresaVista, "EMPRESA 1");
    ASSERT_NE(conexao.GetInterface(), nullptr);
    EXPECT_EQ(conexao.Le(1, reg), 0);
    EXPECT_EQ(reg.iCodigo, 10);
    EXPECT_EQ(TextoCampo(reg.cNome), "MATRIZ");
    // A missing branch gives a nonzero result, and the record reads back zeroed (iCodigo 0, not
    // 10).
    EXPECT_NE(conexao.Le(2, reg), 0);
    EXPECT_EQ(reg.iCodigo, 0);

    CConexaoFilial semEmpresa;
    semEmpresa.Inicializa("", 3, 7);
    EXPECT_EQ(semEmpresa.CriaServidor(), SUITE_E_EMPRESA);
    EXPECT_EQ(semEmpresa.GetInterface(), nullptr);
}

TEST(FabricaServicos, ConexoesInformamFalhaComoOSistemaEspera) {
    FabricaServicosTemporaria fabrica;
    fabrica.Registra<IBankAccounts, BancoFalso>();
    CConexaoBanco banco;
    ASSERT_EQ(banco.Inicializa("E", 1, 1, 'C'), S_OK);
    _REG_BANCO_ps reg;
    EXPECT_EQ(banco.Le(5, reg), 0);
    EXPECT_EQ(reg.cAgencia, "1234");
    // Plain Le does not ask for the branch field, so the list stays empty. The mask 15 passed to
    // LeEx includes that bit.
    EXPECT_TRUE(reg.filiais.empty());
    EXPECT_EQ(banco.LeEx(5, 15, reg), S_OK);
    EXPECT_EQ(reg.filiais, (std::vector<uint16_t>{1, 3}));
    EXPECT_NE(banco.Le(6, reg), 0);
    EXPECT_LT(banco.LeEx(6, 15, reg), 0);

    CConexaoPlano plano;  // no chart registered: a negative start, then empty answers
    EXPECT_EQ(plano.Inicializa("E", 1, 1), REGDB_E_CLASSNOTREG);
    REG_CONTA_PLANO conta;
    uint32_t numero = 9;
    EXPECT_NE(plano.Le(1, conta), 0);
    EXPECT_FALSE(plano.Existe("1.1.01", &numero, conta));
    // Existe clears the account number, here from 9 to 0, even though no server exists.
    EXPECT_EQ(numero, 0u);
}

TEST(DiarioContabil, NomesDosArquivosMensais) {
    // Month 3 of 2010 becomes "0310": two-digit month, then two-digit year. Zero gives an empty
    // name.
    EXPECT_EQ(NomeArquivoLancamentos(CodificaMesAno(3, 2010)), "CNLC0310.DAT");
    EXPECT_EQ(NomeArquivoComplementos(CodificaMesAno(12, 2009)), "CNLH1209.DAT");
    EXPECT_EQ(NomeArquivoLancamentos(0), "");
}

}  // namespace
