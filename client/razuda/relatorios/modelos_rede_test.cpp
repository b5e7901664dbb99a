// The report models a desktop offers are its office server's (client/cli/escritorio_rede_teste.h),
// where the reports are built and where the desktop writes new models.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/cli/escritorio_rede_teste.h"
#include "client/razuda/relatorios/modelos_relatorio.h"
#include "server/host/rpc/activation.h"
#include "server/host/rpc/suite_proxies.h"
#include "server/host/rpc/suite_proxies_sessao.h"
#include "server/host/typelib/report_errors.h"

namespace {

std::vector<std::string> Arquivos(const std::vector<ModeloDisponivel>& modelos) {
    std::vector<std::string> arquivos;
    for (const ModeloDisponivel& m : modelos) {
        arquivos.push_back(m.arquivo);
    }
    return arquivos;
}

TEST_F(EscritorioEmRede, ModelosDeRelatorioSaoOsDoServidor) {
    // A model only the server's installation has, and a report it wrote.
    const std::string relatorios = servidor_->Pasta().Em("instalacao/Relatorios/");
    GravaArquivo(relatorios + "resumo.modelo", LeArquivo(relatorios + "CBN.modelo"));
    GravaArquivo(relatorios + "junho.csv", "Data;Valor\n");
    EXPECT_EQ(Arquivos(ModelosDoRelatorio("CBN")), std::vector<std::string>{"CBN.modelo"});

    ASSERT_TRUE(rivedu::RegistraServicosSuiteRemotos());
    EXPECT_EQ(Arquivos(ModelosDoRelatorio("CBN")),
              (std::vector<std::string>{"CBN.modelo", "resumo.modelo"}));
    EXPECT_EQ(ConfereNomeModelo("RESUMO", "CBN").situacao, NomeNovoModelo::Situacao::Existente);
    EXPECT_EQ(ConfereNomeModelo("RESUMO", "CBN").arquivo, "resumo.modelo");
    ModeloRelatorio resumo;
    ASSERT_EQ(LeModelo("resumo.modelo", "CBN", &resumo), S_OK);
    EXPECT_FALSE(resumo.colunas.empty());

    // A model the desktop writes through the server is offered at once.
    std::unique_ptr<ITQCL_Extrato> extrato;
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &extrato), S_OK);
    ASSERT_EQ(extrato->Inicializa(kEmpresa, 1, 1), S_OK);
    resumo.titulo = "Só as colunas do resumo";
    ASSERT_EQ(GravaModelo(*extrato, "novo.modelo", resumo), S_OK);
    EXPECT_EQ(Arquivos(ModelosDoRelatorio("CBN")),
              (std::vector<std::string>{"CBN.modelo", "novo.modelo", "resumo.modelo"}));
    ModeloRelatorio novo;
    ASSERT_EQ(LeModelo("novo.modelo", "CBN", &novo), S_OK);
    EXPECT_EQ(novo.titulo, "Só as colunas do resumo");
    EXPECT_FALSE(
        std::filesystem::exists(desktop_->Pasta().Em("instalacao/Relatorios/novo.modelo")));

    // Nothing but a model is listed or read from the server's folder.
    rivedu::ProxyModelosRelatorio modelos;
    std::vector<std::string> nomes;
    ASSERT_EQ(modelos.ListModels(nomes), S_OK);
    EXPECT_EQ(std::count(nomes.begin(), nomes.end(), "junho.csv"), 0);
    std::string bytes;
    for (const char* nome : {"junho.csv", "../instalacao/Relatorios/CBN.modelo",
                             "Relatorios/CBN.modelo", ".modelo", "CBN.modelo\xff"}) {
        EXPECT_EQ(modelos.ReadModel(nome, bytes), E_INVALIDARG) << nome;
        EXPECT_TRUE(bytes.empty()) << nome;
    }
    EXPECT_EQ(modelos.ReadModel("ausente.modelo", bytes), kModeloRelatorioAusente);
}

}  // namespace
