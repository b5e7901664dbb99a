// The statement store at its limits: a data folder that is not usable, names in other letter case
// (a folder copied from Windows), and amounts too large for a sum.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "foundation/dates.h"
#include "foundation/registry.h"
#include "foundation/suite/servicos_falsos.h"
#include "foundation/test_support.h"
#include "server/statements/extrato_base.h"

namespace {

tagREGEXT_BANPS Credito(const char* data, int64_t valor) {
    tagREGEXT_BANPS e{};
    e.Valor = CURRENCY{valor};
    std::strncpy(e.Data, data, sizeof e.Data);
    e.Natureza = '+';
    e.Conciliado = 'N';
    return e;
}

class LimitesExtrato : public ::testing::Test {
  protected:
    HRESULT Inicializa(const std::string& pasta) {
        CRegistro reg;
        EXPECT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Empresas\\EMP1"),
                  ERROR_SUCCESS);
        EXPECT_EQ(reg.GravaTexto("CL", pasta), ERROR_SUCCESS);
        return extrato.Inicializa("EMP1", 1, 1);
    }

    HivesTemporarios hives;
    ServicosFalsos servicos;
    CExtratoBase extrato;
};

// An empty or relative folder would put the company's files wherever the server runs.
TEST_F(LimitesExtrato, PastaVaziaOuRelativaEhRecusada) {
    const std::string atual = std::filesystem::current_path();
    ASSERT_EQ(::chdir(hives.Pasta().Caminho().c_str()), 0);
    for (const char* pasta : {"", "dados/", "./"}) {
        SCOPED_TRACE(pasta);
        EXPECT_EQ(Inicializa(pasta), HResultDeCodigo(kErroRegistroSistema));
        int32_t posicao = 0;
        EXPECT_TRUE(FAILED(extrato.GravaEx(1, 3, 0, Credito("01/06/10", 100), 0, &posicao)));
    }
    EXPECT_FALSE(std::filesystem::exists(hives.Pasta().Em("CLE00003.001")));
    ASSERT_EQ(::chdir(atual.c_str()), 0);
}

TEST_F(LimitesExtrato, ExtratoComOutraCaixaExiste) {
    ASSERT_EQ(Inicializa(hives.Pasta().Caminho()), S_OK);
    int32_t posicao = 0;
    ASSERT_EQ(extrato.GravaEx(1, 3, 0, Credito("01/06/10", 100), 0, &posicao), S_OK);
    std::filesystem::rename(hives.Pasta().Em("CLE00003.001"), hives.Pasta().Em("cle00003.001"));
    extrato.SetNomeArquivo(3, 1);
    EXPECT_TRUE(extrato.ExisteExtrato());
    extrato.SetNomeArquivo(4, 1);
    EXPECT_FALSE(extrato.ExisteExtrato());
}

// Each amount is bounded; the balance of many large entries reports the overflow instead of
// wrapping.
TEST_F(LimitesExtrato, ValoresLimitadosESomasSemEstouro) {
    ASSERT_EQ(Inicializa(hives.Pasta().Caminho()), S_OK);
    const struct {
        int64_t valor;
        HRESULT esperado;
    } casos[] = {{kMaiorValorLancamento, S_OK},
                 {kMaiorValorLancamento + 1, E_INVALIDARG},
                 {-kMaiorValorLancamento - 1, E_INVALIDARG},
                 {INT64_MAX, E_INVALIDARG}};
    for (const auto& caso : casos) {
        int32_t posicao = 0;
        EXPECT_EQ(extrato.GravaEx(1, 7, 0, Credito("01/06/10", caso.valor), 0, &posicao),
                  caso.esperado)
            << caso.valor;
    }
    // 93 entries of the largest amount pass what a CURRENCY holds.
    for (int i = 0; i < 92; ++i) {
        int32_t posicao = 0;
        ASSERT_EQ(extrato.GravaEx(1, 7, 0, Credito("01/06/10", kMaiorValorLancamento), 0, &posicao),
                  S_OK);
    }
    CURRENCY saldo{12345};
    EXPECT_EQ(extrato.GetSaldoConta(1, 7, CodificaData(2, 6, 2010), &saldo), DISP_E_OVERFLOW);
    EXPECT_EQ(saldo.int64, 12345);
}

}  // namespace
