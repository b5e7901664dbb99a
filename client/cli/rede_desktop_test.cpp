// A desktop that keeps nothing of the suite (escritorio_rede_teste.h without the desktop's
// installation): its hive names only its server and certificates, its folder holds no suite
// database and no company; its conciliacao does the main job with the server's companies.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/cli/escritorio_rede_teste.h"
#include "client/cli/saida_relatorio_teste.h"
#include "foundation/registry.h"
#include "foundation/suite/erros_suite.h"
#include "server/host/rpc/suite_proxies_sessao.h"

namespace {

class DesktopSemInstalacao : public EscritorioEmRede {
  protected:
    bool DesktopInstalado() const override { return false; }
};

TEST_F(DesktopSemInstalacao, ImportaConciliaERelataNaEmpresaDoServidor) {
    CRegistro empresas;
    ASSERT_NE(empresas.AbreVozerovire(HKEY_LOCAL_MACHINE, "Empresas"), 0);
    ASSERT_NO_FATAL_FAILURE(ImportaGravaSaldoEConcilia());
    const std::vector<std::string> junho = Junho();

    const std::string saida = desktop_->Pasta().Em("saida");
    std::filesystem::create_directories(saida);
    std::vector<std::string> relatorio{"relatorio", "conciliacao", "--empresa", kEmpresa,
                                       "--arquivo", "junho.txt",   "--saida",   saida};
    relatorio.insert(relatorio.end(), junho.begin(), junho.end());
    const SaidaPrograma cbn = ExecutaPrograma(CONCILIACAO_PATH, relatorio);
    ASSERT_EQ(cbn.codigo, 0) << cbn.texto;
    for (const char* extensao : {".pdf", ".xlsx", ".csv"}) {
        EXPECT_EQ(CaminhoImpresso(cbn.texto, extensao), saida + "/junho" + extensao) << cbn.texto;
        EXPECT_EQ(LeArquivo(saida + "/junho" + extensao),
                  LeArquivo(servidor_->Pasta().Em("instalacao/Relatorios/junho") + extensao))
            << extensao;
    }
    EXPECT_NE(LeArquivo(saida + "/junho.csv").find("Conta:   1.1.01.001 - BANCO DO BRASIL"),
              std::string::npos);

    // All of it lives in the server: the desktop's folder got no suite, company or statement.
    EXPECT_TRUE(TemExtratos(servidor_->Pasta().Em("dados")));
    for (const char* pasta : {"instalacao", "dados"}) {
        EXPECT_FALSE(std::filesystem::exists(desktop_->Pasta().Em(pasta))) << pasta;
    }
}

// Runs `comando` with its output read as it comes: up to a line holding `ate`, then to the end.
class ProgramaEmCurso {
  public:
    explicit ProgramaEmCurso(const std::string& comando) : saida_(::popen(comando.c_str(), "r")) {}
    ~ProgramaEmCurso() {
        if (saida_ != nullptr) {
            ::pclose(saida_);
        }
    }
    // Reads until a line holding `trecho` (true) or the end (false); an empty `trecho` reads to
    // the end.
    bool LeAte(const std::string& trecho) {
        char linha[512];
        while (saida_ != nullptr && std::fgets(linha, sizeof linha, saida_) != nullptr) {
            texto_ += linha;
            if (!trecho.empty() && std::string(linha).find(trecho) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // Reads to the end and waits for the program: its exit code.
    int Termina() {
        LeAte({});
        const int estado = ::pclose(saida_);
        saida_ = nullptr;
        return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    }
    const std::string& Texto() const { return texto_; }

  private:
    FILE* saida_;
    std::string texto_;
};

TEST_F(DesktopSemInstalacao, ATravaDeImportacaoEDoServidor) {
    // Taken on one thread and let go on another, as an import's lock is.
    auto primeira = std::make_unique<rivedu::ProxyTravaImportacao>();
    std::string quem;
    HRESULT tomada = E_FAIL;
    std::thread([&] { tomada = primeira->TryLock(kEmpresa, quem); }).join();
    ASSERT_EQ(tomada, S_OK) << quem;
    // Another import, of this desktop or another one, waits for it.
    auto segunda = std::make_unique<rivedu::ProxyTravaImportacao>();
    EXPECT_EQ(segunda->TryLock(kEmpresa, quem), S_FALSE);
    EXPECT_NE(quem.find("processo"), std::string::npos) << quem;
    primeira.reset();
    HRESULT hr = S_FALSE;
    for (int i = 0; i < 500 && hr == S_FALSE; ++i) {
        hr = segunda->TryLock(kEmpresa, quem);
        if (hr == S_FALSE) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_EQ(hr, S_OK) << quem;

    // The desktop's conciliacao waits while the lock is held, and imports once it is let go.
    const std::string arquivo = desktop_->Pasta().Em("extrato-exemplo.ofx");
    std::filesystem::copy_file(std::string(VOZ_SHARE_DIR) + "/exemplos/extrato-exemplo.ofx",
                               arquivo);
    ProgramaEmCurso importacao(std::string("'") + CONCILIACAO_PATH + "' importar --empresa '" +
                               kEmpresa + "' --leiaute OFX/OFC --arquivo '" + arquivo +
                               "' --inicio 01/06/2010 --fim 30/06/2010 --filial 1 --conta 3 2>&1");
    ASSERT_TRUE(importacao.LeAte("Aguardando o fim de outra importação")) << importacao.Texto();
    EXPECT_FALSE(TemExtratos(servidor_->Pasta().Em("dados")));
    segunda.reset();
    EXPECT_EQ(importacao.Termina(), 0) << importacao.Texto();
    EXPECT_NE(importacao.Texto().find("importadas: 12; recusadas: 0"), std::string::npos)
        << importacao.Texto();

    // Only the server's own companies have a lock there.
    rivedu::ProxyTravaImportacao outra;
    EXPECT_EQ(outra.TryLock("Empresa que não existe", quem), SUITE_E_EMPRESA);
    EXPECT_EQ(outra.TryLock("../Empresa \xff", quem), E_INVALIDARG);
}

}  // namespace
