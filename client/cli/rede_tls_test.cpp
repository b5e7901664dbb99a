// The office of escritorio_rede_teste.h, whose desktop's conciliacao does the main job over TLS.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/cli/escritorio_rede_teste.h"
#include "client/cli/saida_relatorio_teste.h"
#include "foundation/suite/conexao_banco.h"
#include "foundation/suite/conexao_filial.h"
#include "foundation/suite/conexao_plano.h"
#include "server/host/rpc/suite_proxies.h"
#include "suite/servicos_sqlite.h"

namespace {

TEST_F(EscritorioEmRede, DesktopImportaConciliaERelataNoServidor) {
    // ASSERT_NO_FATAL_FAILURE stops here if the helper failed fatally, because every later step
    // reads the statements it imports and reconciles.
    ASSERT_NO_FATAL_FAILURE(ImportaGravaSaldoEConcilia());
    const std::vector<std::string> junho = Junho();
    // The accounting-side reconciliation must finish with code 0 and show zero pending inflows and
    // 640,00 of pending outflows.
    const SaidaPrograma contabilidade = ConciliacaoDeJunho("contabil");
    ASSERT_EQ(contabilidade.codigo, 0) << contabilidade.texto;
    EXPECT_NE(contabilidade.texto.find("Pendente na contabilidade: entradas 0,00, saídas 640,00"),
              std::string::npos)
        << contabilidade.texto;

    // The report arguments are the company followed by the same June period the reconciliation
    // used.
    std::vector<std::string> relatorio{"relatorio", "conciliacao", "--empresa", kEmpresa};
    relatorio.insert(relatorio.end(), junho.begin(), junho.end());
    // The report is written on the server machine, in its installation's "Relatorios", and
    // copied into the desktop's current folder.
    const std::string trabalho = desktop_->Pasta().Em("trabalho");
    std::filesystem::create_directories(trabalho);
    const std::filesystem::path antes = std::filesystem::current_path();
    std::filesystem::current_path(trabalho);
    const SaidaPrograma cbn = ExecutaPrograma(CONCILIACAO_PATH, relatorio);
    std::filesystem::current_path(antes);
    ASSERT_EQ(cbn.codigo, 0) << cbn.texto;
    // For each of the three formats, the path the program prints must sit in the work folder and
    // hold the same bytes as the server's file of that name.
    for (const char* extensao : {".pdf", ".xlsx", ".csv"}) {
        const std::filesystem::path copia = CaminhoImpresso(cbn.texto, extensao);
        ASSERT_EQ(copia.parent_path(), trabalho) << cbn.texto;
        const std::string doServidor =
            servidor_->Pasta().Em("instalacao/Relatorios/" + copia.filename().string());
        ASSERT_TRUE(std::filesystem::exists(doServidor)) << cbn.texto;
        EXPECT_EQ(LeArquivo(copia.string()), LeArquivo(doServidor)) << extensao;
    }
    // The desktop's own installation must not hold the PDF, so the report was produced only on the
    // server.
    EXPECT_FALSE(std::filesystem::exists(desktop_->Pasta().Em(
        "instalacao/Relatorios/" +
        std::filesystem::path(CaminhoImpresso(cbn.texto, ".pdf")).filename().string())));

    // --saida names the local folder; a name with a folder cannot be copied.
    const std::string saida = desktop_->Pasta().Em("saida");
    std::filesystem::create_directories(saida);
    // With --arquivo junho.txt the CSV is expected as saida/junho.csv: the base name is kept and
    // the extension becomes the format's.
    relatorio.insert(relatorio.end(), {"--arquivo", "junho.txt", "--saida", saida});
    const SaidaPrograma nomeado = ExecutaPrograma(CONCILIACAO_PATH, relatorio);
    ASSERT_EQ(nomeado.codigo, 0) << nomeado.texto;
    EXPECT_EQ(CaminhoImpresso(nomeado.texto, ".csv"), saida + "/junho.csv") << nomeado.texto;
    EXPECT_EQ(LeArquivo(saida + "/junho.csv"),
              LeArquivo(servidor_->Pasta().Em("instalacao/Relatorios/junho.csv")));
    // A second --arquivo carrying an absolute path is appended to the same arguments, and the run
    // must end with code 2 instead of 0.
    relatorio.insert(relatorio.end(), {"--arquivo", "/tmp/junho.txt"});
    EXPECT_EQ(ExecutaPrograma(CONCILIACAO_PATH, relatorio).codigo, 2);

    // The statements are the server's; the desktop's own company folder got none.
    EXPECT_TRUE(TemExtratos(servidor_->Pasta().Em("dados")));
    EXPECT_FALSE(TemExtratos(desktop_->Pasta().Em("dados")));
}

// What a desktop reads of the suite for the main job: branch 1, the bank accounts and their bank
// data, through the services of the current factory.
std::string CadastroLido() {
    std::string lido;
    CConexaoFilial filiais;
    filiais.Inicializa(kEmpresa, 1, 1);
    uint16_t quantidade = 0;
    ITQCN_Filial* filial = filiais.GetInterface();
    // A missing interface or a failed count returns a marker string, so the comparison fails
    // visibly instead of dereferencing null.
    if (filial == nullptr || FAILED(filial->CountBranches(&quantidade))) {
        return "sem filiais";
    }
    REG_FILIAL registro{};
    // The branch record is appended as raw bytes over its full size, so any differing byte makes
    // the local and remote readings differ; the record starts zeroed so untouched fields compare
    // equal.
    lido += std::to_string(quantidade) + ";" + std::to_string(filial->Le(1, registro)) + ";" +
            std::string(reinterpret_cast<const char*>(&registro), sizeof registro);
    CConexaoPlano plano;
    if (plano.Inicializa(kEmpresa, 1, 1) < 0) {
        return "sem plano";
    }
    std::vector<int32_t> contas;
    // The account numbers listed here drive the loop below; an empty list leaves only the branch
    // part in the result.
    plano.GetInterface()->ListAccounts(2, "A", contas);
    CConexaoBanco bancos;
    if (bancos.Inicializa(kEmpresa, 1, 1) < 0) {
        return "sem bancos";
    }
    for (int32_t conta : contas) {
        REG_CONTA_PLANO reg{};
        _REG_BANCO_ps banco;
        // Each account adds ";number:chart result:name:bank result:bank/agency/account/branch
        // count"; for example, account 3 read with result 0 starts with ";3:0:", which the test
        // below checks.
        lido += ";" + std::to_string(conta) + ":" + std::to_string(plano.Le(conta, reg)) + ":" +
                std::string(reg.cNome) + ":" + std::to_string(bancos.LeEx(conta, 15, banco)) + ":" +
                banco.cCodigoBanco + "/" + banco.cAgencia + "/" + banco.cNumeroConta + "/" +
                std::to_string(banco.iQtdFiliais);
    }
    return lido;
}

TEST_F(EscritorioEmRede, SuiteDoServidorRespondeComoALocal) {
    // The desktop's installation holds the same company: its own services answer what the
    // server's must.
    FabricaServicos& fabrica = FabricaServicosPadrao();
    // The SQLite factories are registered first so the baseline reading comes from the desktop's
    // own suite.db.
    fabrica.Registra(ITQCN_Filial::kClasse, NovaFilialSqlite);
    fabrica.Registra(ITQDF_Plano::kClasse, NovoPlanoDFSqlite);
    fabrica.Registra(IBankAccounts::kClasse, NovosBancosSqlite);
    const std::string local = CadastroLido();
    ASSERT_NE(local.find(";3:0:"), std::string::npos) << local;

    // After switching to the remote services, suite.db is deleted so the second reading can only
    // come from the server, and it must match the local one exactly.
    ASSERT_TRUE(rivedu::RegistraServicosSuiteRemotos());
    std::filesystem::remove(desktop_->Pasta().Em("instalacao/Cadastros/suite.db"));
    EXPECT_EQ(CadastroLido(), local);

    rivedu::ProxySuiteFilial antes;
    uint16_t quantidade = 0;
    // A proxy that was never initialized answers E_UNEXPECTED, and initializing it for an unknown
    // company must fail.
    EXPECT_EQ(antes.CountBranches(&quantidade), E_UNEXPECTED);
    EXPECT_TRUE(FAILED(antes.Inicializa("Empresa que não existe", 1, 1)));
}

TEST_F(EscritorioEmRede, DesktopSemCadastroDaSuiteImportaEConcilia) {
    // With the desktop's suite.db removed, import and a statement query for account 3 must still
    // succeed through the server.
    std::filesystem::remove(desktop_->Pasta().Em("instalacao/Cadastros/suite.db"));
    ASSERT_NO_FATAL_FAILURE(ImportaJunho());
    const SaidaPrograma extrato = Conciliacao({"extrato", "--filial", "1", "--conta", "3",
                                               "--inicio", "01/06/2010", "--fim", "30/06/2010"});
    ASSERT_EQ(extrato.codigo, 0) << extrato.texto;
    // The server's chart says which accounts are bank accounts.
    const SaidaPrograma outra = Conciliacao({"extrato", "--filial", "1", "--conta", "1", "--inicio",
                                             "01/06/2010", "--fim", "30/06/2010"});
    // Account 1 is refused with code 2 and a message saying it is not a registered bank account.
    EXPECT_EQ(outra.codigo, 2) << outra.texto;
    EXPECT_NE(outra.texto.find("não é uma conta bancária cadastrada"), std::string::npos)
        << outra.texto;
    // None of these runs may recreate the local suite.db.
    EXPECT_FALSE(std::filesystem::exists(desktop_->Pasta().Em("instalacao/Cadastros/suite.db")));
}

}  // namespace
