// The bank reconciliation report for periods that start or end inside a month: a real
// conciliacao and a real rivedu on a small company of known numbers. The statement of March 2010
// (account 3, opening balance 1.050,00) has 03/03 -50,00, 05/03 +500,00, 10/03 -200,00 and a fee
// of 20/03 (-30,00) that the journal does not have; the journal (1.050,00 at the start of the
// year) has the first three and a cheque of 25/03 (75,00) that the bank has not cleared.
#include <sstream>

#include "client/cli/linha_de_comando_teste.h"
#include "client/cli/saida_relatorio_teste.h"

namespace {

class ConciliacaoNoMeio : public LinhaDeComando {
  protected:
    ConciliacaoNoMeio()
        : LinhaDeComando("Empresa Periodo",
                         std::string(CLI_TESTDATA_DIR) + "/empresa-periodo.json") {}

    void SetUp() override {
        LinhaDeComando::SetUp();
        const SaidaPrograma importar = ImportaCopia(
            "Texto separado por ; (CSV)", std::string(CLI_TESTDATA_DIR) + "/extrato-periodo.csv",
            "01/03/2010", "31/03/2010", {"--filial", "1", "--conta", "3"});
        ASSERT_EQ(importar.codigo, 0) << importar.texto;
        const SaidaPrograma saldo =
            Conciliacao({"saldo", "--filial", "1", "--conta", "3", "--mes", "03/2010", "--anterior",
                         "1.050,00", "--atual", "1.270,00"});
        ASSERT_EQ(saldo.codigo, 0) << saldo.texto;
    }

    // The report's CSV rows for the period.
    std::vector<std::string> Relatorio(const std::string& inicio, const std::string& fim) {
        const SaidaPrograma saida = ExecutaPrograma(
            CONCILIACAO_PATH, {"relatorio", "conciliacao", "--empresa", empresa_, "--filial", "1",
                               "--conta", "3", "--inicio", inicio, "--fim", fim});
        EXPECT_EQ(saida.codigo, 0) << saida.texto;
        return LinhasCsv(CaminhoImpresso(saida.texto, ".csv"));
    }
};

std::vector<std::string> Campos(const std::string& linha) {
    std::vector<std::string> campos;
    std::istringstream entrada(linha);
    for (std::string campo; std::getline(entrada, campo, ';');) {
        campos.push_back(campo);
    }
    return campos;
}

// The value (column Valor) of the first summary row whose label (column Histórico) holds
// `rotulo`.
std::string ValorDoResumo(const std::vector<std::string>& linhas, const std::string& rotulo) {
    for (const std::string& linha : linhas) {
        const auto campos = Campos(linha);
        if (campos.size() > 4 && campos[4].find(rotulo) != std::string::npos) {
            return campos[2];
        }
    }
    return "(sem a linha " + rotulo + ")";
}

// The balances are those of the period's first and last days, not of whole months: nothing is
// left unexplained.
TEST_F(ConciliacaoNoMeio, PeriodoDentroDoMesFechaSemDiferenca) {
    const struct {
        const char* inicio;
        const char* fim;
        const char* saldoExtrato;
        const char* saldoContabil;
    } casos[] = {
        {"15/03/2010", "31/03/2010", "1.270,00", "1.225,00"},
        {"01/03/2010", "15/03/2010", "1.300,00", "1.300,00"},
        {"11/03/2010", "24/03/2010", "1.270,00", "1.300,00"},
        {"01/03/2010", "31/03/2010", "1.270,00", "1.225,00"},
    };
    for (const auto& caso : casos) {
        const auto linhas = Relatorio(caso.inicio, caso.fim);
        const std::string periodo = std::string(caso.inicio) + " a " + caso.fim;
        EXPECT_EQ(ValorDoResumo(linhas, "Saldo extrato"), caso.saldoExtrato) << periodo;
        EXPECT_EQ(ValorDoResumo(linhas, "Diferença do período anterior"), "0,00") << periodo;
        EXPECT_EQ(ValorDoResumo(linhas, "Saldo contábil"), caso.saldoContabil) << periodo;
        EXPECT_EQ(ValorDoResumo(linhas, "Diferença não localizada"), "0,00") << periodo;
    }
}

}  // namespace
