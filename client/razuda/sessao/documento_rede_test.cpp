// The company session of a desktop that keeps no installation of its own
// (client/cli/escritorio_rede_teste.h): it opens its office server's company.
#include <gtest/gtest.h>

#include "client/cli/escritorio_rede_teste.h"
#include "client/razuda/sessao/documento.h"
#include "foundation/dates.h"
#include "server/host/rpc/suite_proxies.h"

namespace {

class DocumentoNoDesktop : public EscritorioEmRede {
  protected:
    bool DesktopInstalado() const override { return false; }
};

TEST_F(DocumentoNoDesktop, AbreAEmpresaDoServidor) {
    ASSERT_NO_FATAL_FAILURE(ImportaJunho());
    ASSERT_TRUE(rivedu::RegistraServicosSuiteRemotos());
    CTQParametros parametros;
    parametros.empresa = kEmpresa;
    parametros.iUsuario = 1;
    CRAZUDADoc documento(parametros, nullptr);
    ASSERT_TRUE(documento.NovoDocumento(nullptr));
    EXPECT_TRUE(documento.EmpresaAberta());
    EXPECT_EQ(documento.RazaoSocial(), "Empresa Demonstração Ltda.");
    EXPECT_NE(documento.Sessao(), 0);
    EXPECT_LT(documento.InicioEmpresa(), documento.FimEmpresa());
    ASSERT_NE(documento.Extrato(), nullptr);

    // The statement the desktop imported is the server's.
    int32_t quantidade = 0;
    EXPECT_EQ(documento.Extrato()->BuscaQuantidadeMovimento(
                  1, 3, TextoParaData("01/06/2010"), TextoParaData("30/06/2010"), &quantidade),
              S_OK);
    EXPECT_EQ(quantidade, 12);
    documento.FechaDocumento();
}

}  // namespace
