// Statements dated across 31/12/2026 and 04-05/06/2027, where the stored day count wraps, worked
// through a real conciliacao and rivedu with the machine's own clock.
#include <sstream>
#include <string>
#include <vector>

#include "client/cli/linha_de_comando_teste.h"

namespace {

// Test data files are read from CLI_TESTDATA_DIR.
std::string Dados(const std::string& nome) {
    return std::string(CLI_TESTDATA_DIR) + "/" + nome;
}

// The dates of the lines of a "conciliacao extrato --csv" listing, in the order printed.
std::vector<std::string> DatasListadas(const std::string& texto) {
    // Each line's first 8 characters are its DD/MM/AA date; the header line is skipped.
    std::vector<std::string> datas;
    std::istringstream linhas(texto);
    std::string linha;
    std::getline(linhas, linha);  // the header
    while (std::getline(linhas, linha)) {
        datas.push_back(linha.substr(0, 8));
    }
    return datas;
}

// The fixture installs the company from empresa-2027.json, so every command below runs on that
// company.
class DatasAposAVirada : public LinhaDeComando {
  protected:
    DatasAposAVirada() : LinhaDeComando("Empresa Virada", Dados("empresa-2027.json")) {}

    // Lists branch 1, account 3 as CSV, so DatasListadas can read the dates.
    SaidaPrograma Extrato(const std::string& inicio, const std::string& fim) {
        return Conciliacao({"extrato", "--filial", "1", "--conta", "3", "--inicio", inicio, "--fim",
                            fim, "--csv"});
    }
    // Prefixes the fixed command and account, so each call passes only the month or day options.
    SaidaPrograma Saldo(std::vector<std::string> args) {
        args.insert(args.begin(), {"saldo", "--filial", "1", "--conta", "3"});
        return Conciliacao(args);
    }
};

TEST_F(DatasAposAVirada, ImportaListaSaldaEConcilia) {
    const SaidaPrograma csv =
        ImportaCopia("Texto separado por ; (CSV)", Dados("extrato-2027.csv"), "01/12/2026",
                     "31/03/2030", {"--filial", "1", "--conta", "3"});
    ASSERT_EQ(csv.codigo, 0) << csv.texto;
    EXPECT_NE(csv.texto.find("importadas: 5; recusadas: 0"), std::string::npos) << csv.texto;

    const SaidaPrograma tudo = Extrato("01/12/2026", "31/03/2030");
    ASSERT_EQ(tudo.codigo, 0) << tudo.texto;
    // All five dates come back in calendar order across both wrap points, which shows the ordering
    // does not follow the stored day count.
    EXPECT_EQ(
        DatasListadas(tudo.texto),
        (std::vector<std::string>{"30/12/26", "02/01/27", "04/06/27", "05/06/27", "15/03/30"}))
        << tudo.texto;

    struct Periodo {
        const char* inicio;
        const char* fim;
        std::vector<std::string> datas;
    };
    // Both ends of a period are included: the first period drops 30/12/26 but keeps 02/01/27, and
    // the third keeps both days around the June 2027 wrap.
    for (const Periodo& p : {
             Periodo{"31/12/2026", "02/01/2027", {"02/01/27"}},
             Periodo{"15/12/2026", "15/01/2027", {"30/12/26", "02/01/27"}},
             Periodo{"04/06/2027", "05/06/2027", {"04/06/27", "05/06/27"}},
             Periodo{"05/06/2027", "31/12/2099", {"05/06/27", "15/03/30"}},
             Periodo{"01/01/2027", "04/06/2027", {"02/01/27", "04/06/27"}},
         }) {
        const SaidaPrograma lista = Extrato(p.inicio, p.fim);
        ASSERT_EQ(lista.codigo, 0) << lista.texto;
        EXPECT_EQ(DatasListadas(lista.texto), p.datas) << p.inicio << " a " << p.fim;
    }

    ASSERT_EQ(Saldo({"--mes", "12/2026", "--anterior", "5.000,00", "--atual", "6.000,00"}).codigo,
              0);
    const SaidaPrograma junho =
        Saldo({"--mes", "06/2027", "--anterior", "8.000,00", "--atual", "10.600,00"});
    ASSERT_EQ(junho.codigo, 0) << junho.texto;
    EXPECT_NE(junho.texto.find("Saldos de 06/27: anterior 8.000,00; atual 10.600,00"),
              std::string::npos)
        << junho.texto;
    struct SaldoDoDia {
        const char* dia;
        const char* texto;
    };
    // These are start-of-day balances: 11.000,00 on 05/06 drops to 10.600,00 on 06/06, so the
    // 05/06 entry is an outflow of 400,00.
    for (const SaldoDoDia& s : {
             SaldoDoDia{"31/12/2026", "Saldo em 31/12/26: 6.000,00"},
             SaldoDoDia{"03/01/2027", "Saldo em 03/01/27: 8.000,00"},
             SaldoDoDia{"05/06/2027", "Saldo em 05/06/27: 11.000,00"},
             SaldoDoDia{"06/06/2027", "Saldo em 06/06/27: 10.600,00"},
             SaldoDoDia{"16/03/2030", "Saldo em 16/03/30: 15.600,00"},
         }) {
        const SaidaPrograma saldo = Saldo({"--dia", s.dia});
        ASSERT_EQ(saldo.codigo, 0) << saldo.texto;
        EXPECT_NE(saldo.texto.find(s.texto), std::string::npos) << saldo.texto;
    }

    const SaidaPrograma conciliar = Conciliacao({"conciliar", "--filial", "1", "--conta", "3",
                                                 "--inicio", "01/12/2026", "--fim", "31/03/2030"});
    ASSERT_EQ(conciliar.codigo, 0) << conciliar.texto;
    // All five imported entries pair with the treasury, which leaves nothing open afterwards.
    EXPECT_NE(conciliar.texto.find("5 lançamento(s) conciliado(s) agora; 0 em aberto de 5"),
              std::string::npos)
        << conciliar.texto;
    const SaidaPrograma conciliado = Extrato("01/12/2026", "31/03/2030");
    EXPECT_EQ(conciliado.texto.find("em aberto"), std::string::npos) << conciliado.texto;

    // The first half of 2027 holds three of the imported entries, 02/01, 04/06 and 05/06, and the
    // accounting side must show the same three.
    const SaidaPrograma contabil = Conciliacao({"contabil", "--filial", "1", "--conta", "3",
                                                "--inicio", "01/01/2027", "--fim", "30/06/2027"});
    ASSERT_EQ(contabil.codigo, 0) << contabil.texto;
    EXPECT_NE(contabil.texto.find("Lançamentos contábeis: 3"), std::string::npos) << contabil.texto;
    EXPECT_NE(contabil.texto.find("Movimento do extrato: 3"), std::string::npos) << contabil.texto;
    EXPECT_NE(contabil.texto.find("Pendente na contabilidade: entradas 0,00, saídas 0,00"),
              std::string::npos)
        << contabil.texto;
    EXPECT_NE(contabil.texto.find("Pendente no extrato: entradas 0,00, saídas 0,00"),
              std::string::npos)
        << contabil.texto;
}

// A separate OFX import into account 4 checks that its 2027 dates are listed as they were
// imported.
TEST_F(DatasAposAVirada, ImportaOfxDe2027) {
    const SaidaPrograma ofx = ImportaCopia("OFX/OFC", Dados("extrato-2027.ofx"), "01/01/2027",
                                           "30/06/2027", {"--filial", "1", "--conta", "4"});
    ASSERT_EQ(ofx.codigo, 0) << ofx.texto;
    EXPECT_NE(ofx.texto.find("importadas: 2; recusadas: 0"), std::string::npos) << ofx.texto;
    const SaidaPrograma lista = Conciliacao({"extrato", "--filial", "1", "--conta", "4", "--inicio",
                                             "01/01/2027", "--fim", "30/06/2027", "--csv"});
    EXPECT_EQ(DatasListadas(lista.texto), (std::vector<std::string>{"04/01/27", "07/06/27"}))
        << lista.texto;
}

}  // namespace
