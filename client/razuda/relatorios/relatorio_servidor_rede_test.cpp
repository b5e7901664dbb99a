// A report a desktop runs on its office server (client/cli/escritorio_rede_teste.h): the files the
// server wrote under a temporary name are copied to the desktop and then removed from the server;
// nothing else of the server's "Relatorios" folder can be removed so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/cli/escritorio_rede_teste.h"
#include "client/razuda/relatorios/relatorio_servidor.h"
#include "client/razuda/sessao/documento.h"
#include "foundation/dates.h"
#include "foundation/nome_relatorio_temporario.h"
#include "server/host/rpc/activation.h"
#include "server/host/rpc/suite_proxies.h"
#include "server/host/typelib/itqcl_relatorio_arquivo.h"

namespace {

// Each test runs with the demo data on the server, the remote services registered and a document
// open on the desktop.
class RelatorioNoDesktop : public EscritorioEmRede {
  protected:
    bool DesktopInstalado() const override { return false; }

    void SetUp() override {
        EscritorioEmRede::SetUp();
        // SetUp stops when the data preparation failed, so no test runs against a half-built
        // server.
        ASSERT_NO_FATAL_FAILURE(ImportaGravaSaldoEConcilia());
        // Registered before the document is made, so the document and GeraNoServidor reach the
        // server's objects rather than local ones.
        ASSERT_TRUE(rivedu::RegistraServicosSuiteRemotos());
        CTQParametros parametros;
        parametros.empresa = kEmpresa;
        parametros.iUsuario = 1;
        documento_ = std::make_unique<CRAZUDADoc>(parametros, nullptr);
        ASSERT_TRUE(documento_->NovoDocumento(nullptr));
    }
    void TearDown() override {
        if (documento_) {
            // The document is closed and freed before the base fixture's own TearDown runs.
            documento_->FechaDocumento();
        }
        documento_.reset();
        EscritorioEmRede::TearDown();
    }

    std::string Relatorios(const std::string& nome = "") const {
        return servidor_->Pasta().Em("instalacao/Relatorios/" + nome);
    }
    // The names in the server's Relatorios folder that EhNomeRelatorioTemporario accepts. An empty
    // list after a report means its files were removed.
    std::vector<std::string> TemporariosNoServidor() const {
        std::vector<std::string> nomes;
        for (const auto& arquivo : std::filesystem::directory_iterator(Relatorios())) {
            if (EhNomeRelatorioTemporario(arquivo.path().filename().string())) {
                nomes.push_back(arquivo.path().filename().string());
            }
        }
        return nomes;
    }

    std::unique_ptr<CRAZUDADoc> documento_;
};

TEST_F(RelatorioNoDesktop, OServidorNaoGuardaOsArquivosCopiados) {
    const std::optional<RelatorioGerado> gerado = GeraNoServidor(
        documento_.get(), "CBN", [this](ITQCL_Conciliacao& o, const std::string& arquivo) {
            return o.GeraRelatorioConciliacao(arquivo, documento_->RazaoSocial(), "", 1, 3,
                                              TextoParaData("01/06/2010"),
                                              TextoParaData("30/06/2010"), 1, 0, 1, 0);
        });
    ASSERT_TRUE(gerado.has_value());
    // A positive result is required, since only then are the files copied and the checks below
    // meaningful.
    ASSERT_GT(gerado->hr, 0);
    // The base sits in the desktop's copy folder, not in the server's.
    EXPECT_EQ(std::filesystem::path(gerado->base).parent_path().string(), PastaCopiasRelatorio());
    for (const char* extensao : {".pdf", ".xlsx", ".csv"}) {
        EXPECT_GT(std::filesystem::file_size(gerado->base + extensao), 0U) << extensao;
    }
    // The server-side files are gone once the copies exist.
    EXPECT_EQ(TemporariosNoServidor(), std::vector<std::string>{});
    // Removes the desktop copies.
    RemoveArquivosRelatorio(gerado->base);
}

// Over the wire the server removes a file of a temporary report name and nothing else: not a
// report a user saved, not a module data file, not a name outside the folder, not a link.
TEST_F(RelatorioNoDesktop, RemoveSoArquivosTemporarios) {
    // A file outside Relatorios, reached below both by "../segredo.pdf" and by a link that has a
    // temporary name.
    GravaArquivo(servidor_->Pasta().Em("segredo.pdf"), "fora da pasta");
    // A temporary name, a saved report's name and a data file's name.
    for (const char* nome : {"COFA1B1.csv", "CBN_junho.pdf", "CLE0001.DAT"}) {
        GravaArquivo(Relatorios(nome), "conteudo");
    }
    // A link that passes the temporary-name check but points out of the folder. Neither the link
    // nor its target may be removed.
    ASSERT_EQ(
        ::symlink(servidor_->Pasta().Em("segredo.pdf").c_str(), Relatorios("EXTB2C3.pdf").c_str()),
        0);
    std::unique_ptr<ITQCL_Conciliacao> objeto;
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Conciliacao, &objeto), S_OK);
    ASSERT_EQ(
        objeto->Inicializa(documento_->Empresa(), documento_->Usuario(), documento_->Sessao()),
        S_OK);
    // The object's file-removal interface, through which the removals below go.
    ITQCL_RelatorioArquivo* arquivos = ExtensaoArquivo(*objeto);
    ASSERT_NE(arquivos, nullptr);
    const struct {
        const char* nome;
        HRESULT esperado;
    } casos[] = {
        {"COFA1B1.csv", S_OK},
        {"COFA1B1.csv", kArquivoRelatorioAusente},
        {"CBN_junho.pdf", E_ACCESSDENIED},
        {"CLE0001.DAT", E_ACCESSDENIED},
        {"EXTB2C3.pdf", E_ACCESSDENIED},
        {"../segredo.pdf", E_INVALIDARG},
        {"../x", E_INVALIDARG},
    };
    // The second removal of COFA1B1.csv gives kArquivoRelatorioAusente, which shows the first one
    // deleted it. The other names are refused with E_ACCESSDENIED or E_INVALIDARG.
    for (const auto& c : casos) {
        EXPECT_EQ(arquivos->RemoveArquivoRelatorio(c.nome), c.esperado) << c.nome;
    }
    EXPECT_EQ(objeto->Finaliza(), S_OK);
    // The refused files keep their content, the link stays a link and its target is untouched.
    EXPECT_EQ(LeArquivo(Relatorios("CBN_junho.pdf")), "conteudo");
    EXPECT_EQ(LeArquivo(Relatorios("CLE0001.DAT")), "conteudo");
    EXPECT_TRUE(std::filesystem::is_symlink(Relatorios("EXTB2C3.pdf")));
    EXPECT_EQ(LeArquivo(servidor_->Pasta().Em("segredo.pdf")), "fora da pasta");
}

}  // namespace
