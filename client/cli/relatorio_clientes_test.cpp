// The customer and supplier reconciliation reports as people ask for them: a real conciliacao and
// a real rivedu on a small company of known numbers (June 2010). Bruno's invoice 000123-01 is paid
// on 20/06 (key 123); Ágata Souza's invoice 77 of 100,00 is paid with 60,00 and 40,00; Agata
// Lima's invoice of 250,00 (branch 12) stays open, and her invoice of May is her previous
// balance; Carla Dias has only an opening balance. Zeta Insumos' purchase 4500 is paid; Alfa
// Embalagens' purchase 9 stays open.
#include <filesystem>

#include "client/cli/linha_de_comando_teste.h"
#include "client/cli/saida_relatorio_teste.h"
#include "foundation/dates.h"
#include "server/settings/mestre_base.h"

namespace {

// The fixture loads its company from empresa-clientes.json and keeps the last run in ultima, so
// Caminho can find the file paths that run printed.
class RelatorioClientes : public LinhaDeComando {
  protected:
    RelatorioClientes()
        : LinhaDeComando("Empresa Clientes",
                         std::string(CLI_TESTDATA_DIR) + "/empresa-clientes.json") {}

    // The document number is on line 1 of the complement of every history of the company.
    void SetUp() override {
        // The base SetUp runs first so the company exists before its master record is written.
        LinhaDeComando::SetUp();
        _REG_CONC_CLI_FOR_PS tabelas{};
        tabelas.iTabHisCli[0] = 10;
        tabelas.iTabHisCli[1] = 11;
        tabelas.iTabHisFor[0] = 20;
        tabelas.iTabHisFor[1] = 21;
        // The four position fields are set through one pointer list so all of them get the same
        // value.
        for (uint8_t* posicao : {&tabelas.iPosHisCli[0], &tabelas.iPosHisCli[1],
                                 &tabelas.iPosHisFor[0], &tabelas.iPosHisFor[1]}) {
            *posicao = 1;
        }
        CMestreBase mestre;
        // An ASSERT here aborts the test before any report runs if the master base cannot be
        // opened or saved.
        ASSERT_EQ(mestre.Inicializa(empresa_, 1, 1), S_OK);
        ASSERT_EQ(mestre.GravaHisCCF(&tabelas), S_OK);
    }

    // The command always ends the period on 31/12/2010; extras go after the fixed arguments, and
    // the result is stored in ultima for later Caminho calls.
    SaidaPrograma Executa(const std::string& tipo, std::vector<std::string> extras,
                          const std::string& inicio = "01/01/2010") {
        std::vector<std::string> comando{"relatorio", tipo,   "--empresa", empresa_,
                                         "--inicio",  inicio, "--fim",     "31/12/2010"};
        comando.insert(comando.end(), extras.begin(), extras.end());
        ultima = ExecutaPrograma(CONCILIACAO_PATH, comando);
        return ultima;
    }

    // Runs the report and gives the rows of its CSV file.
    std::vector<std::string> Csv(const std::string& tipo, std::vector<std::string> extras = {}) {
        // The check is non-fatal, so a failed run still goes on to read whatever CSV path its
        // output prints.
        EXPECT_EQ(Executa(tipo, std::move(extras)).codigo, 0) << ultima.texto;
        return LinhasCsv(Caminho(".csv"));
    }
    std::string Caminho(const std::string& extensao) const {
        // This always reads the most recent run, so it must be called after the Executa whose
        // files are wanted.
        return CaminhoImpresso(ultima.texto, extensao);
    }

    SaidaPrograma ultima;
};

// The header has 13 columns, so every expected row below has exactly 12 semicolons.
const std::string kCabecalho =
    "Data;Histórico;Contrap.;Nome da Contrapartida;Lançamento;Doc.;Filial;Nome da Filial;"
    "Débito;Crédito;Saldo;Valor D/C;Situação";
// The payment text cites the invoice as 123 while the sale cites 000123-01, and both rows must
// still come out reconciled.
const std::vector<std::string> kBruno = {
    "Conta: 101  Bruno Almeida;;;;;;;;;;;;",
    "05/06/2010;VENDA A PRAZO NF 000123-01;30;RECEITA DE VENDAS;0610-1;501;1;MATRIZ;100,00;;"
    "100,00;100,00D;Conciliado",
    "20/06/2010;RECEBIMENTO NF 123;10;CAIXA;0610-2;;1;MATRIZ;;100,00;0,00;100,00C;Conciliado",
    ";Total da conta;;;;;;;100,00;100,00;0,00;;",
};
const std::vector<std::string> kAgataSouza = {
    "Conta: 102  Ágata Souza;;;;;;;;;;;;",
    "03/06/2010;VENDA A PRAZO NF 77;30;RECEITA DE VENDAS;0610-3;502;1;MATRIZ;100,00;;100,00;"
    "100,00D;Conciliado",
    "10/06/2010;RECEBIMENTO NF 77;10;CAIXA;0610-4;;1;MATRIZ;;60,00;40,00;60,00C;Conciliado",
    "15/06/2010;RECEBIMENTO NF 77;10;CAIXA;0610-5;;1;MATRIZ;;40,00;0,00;40,00C;Conciliado",
    ";Total da conta;;;;;;;100,00;100,00;0,00;;",
};
// The previous balance of 30,00 plus the 250,00 sale gives a running balance of 280,00; the total
// row shows 250,00 debit, 0,00 credit and 280,00 balance.
const std::vector<std::string> kAgataLima = {
    "Conta: 103  Agata Lima;;;;;;;;;;;;",
    ";Saldo anterior;;;;;;;;;30,00;;",
    "12/06/2010;VENDA A PRAZO NF 88;30;RECEITA DE VENDAS;0610-6;503;12;FILIAL SUL;250,00;;"
    "280,00;250,00D;Não conciliado",
    ";Total da conta;;;;;;;250,00;0,00;280,00;;",
};
// An account with only an opening balance gets a heading and a previous-balance row, with no
// entries and no total row.
const std::vector<std::string> kCarla = {
    "Conta: 104  Carla Dias;;;;;;;;;;;;",
    ";Saldo anterior;;;;;;;;;50,00;;",
};
const std::string kBranco = ";;;;;;;;;;;;";

// The accounts' rows, a blank row between two accounts.
std::vector<std::string> ContasSeparadas(std::initializer_list<std::vector<std::string>> partes) {
    std::vector<std::string> todas;
    for (const auto& parte : partes) {
        // A blank row is added only before the second and later parts, so four parts give three
        // blanks and none at either end.
        if (!todas.empty()) {
            todas.push_back(kBranco);
        }
        todas.insert(todas.end(), parte.begin(), parte.end());
    }
    return todas;
}

TEST_F(RelatorioClientes, ConciliaPorDocumentoELiquidaCemComSessentaEQuarenta) {
    std::vector<std::string> esperadas = ContasSeparadas({kBruno, kAgataSouza, kAgataLima, kCarla});
    // The header is put at the front only after the parts are joined, so no blank row precedes it.
    esperadas.insert(esperadas.begin(), kCabecalho);
    EXPECT_EQ(Csv("clientes"), esperadas);
    const std::string pdf = TextoDoPdf(Caminho(".pdf"));
    for (const char* texto :
         {"Comércio Ágata & Filhos Ltda.", "Conciliação de Clientes", "01/06/2010 a 30/06/2010",
          "Conta: 102 Ágata Souza", "Não conciliado", "Saldo anterior"}) {
        EXPECT_NE(pdf.find(texto), std::string::npos) << texto << "\n" << pdf;
    }
    // The generated PDF is also kept as a sample output.
    GuardaExemplo(Caminho(".pdf"), "relatorio-clientes-exemplo");
}

// Names that differ only in accents and capitals sort together, before the next letter.
TEST_F(RelatorioClientes, OrdemAlfabeticaComoOLeitorEspera) {
    std::vector<std::string> contas;
    for (const std::string& linha : Csv("clientes", {"--ordem-alfabetica"})) {
        if (linha.starts_with("Conta: ")) {
            // Seven is the length of "Conta: ", so the substring up to the first ';' is, for
            // example, "103  Agata Lima" with its two spaces.
            contas.push_back(linha.substr(7, linha.find(';') - 7));
        }
    }
    // The unaccented "Agata" sorts before "Ágata", and both come before "Bruno".
    EXPECT_EQ(contas, (std::vector<std::string>{"103  Agata Lima", "102  Ágata Souza",
                                                "101  Bruno Almeida", "104  Carla Dias"}));
}

TEST_F(RelatorioClientes, ModoListaDaOProximoNumeroEOsLancamentosListados) {
    // Listed entries are expected as the encoded month, a dash and a sequence number, each on its
    // own line after a first line of "1".
    const auto junho = std::to_string(CodificaMesAno(6, 2010));
    const auto maio = std::to_string(CodificaMesAno(5, 2010));
    const struct {
        std::vector<std::string> opcoes;
        std::string texto;
    } casos[] = {
        {{},
         "1\n" + junho + "-1\n" + junho + "-2\n" + junho + "-3\n" + junho + "-4\n" + junho +
             "-5\n" + junho + "-6\n"},
        {{"--situacao", "pendentes"}, "1\n" + junho + "-6\n"},
        {{"--situacao", "conciliados", "--conciliar-periodo-anterior"},
         "1\n" + junho + "-1\n" + junho + "-2\n" + junho + "-3\n" + junho + "-4\n" + junho +
             "-5\n" + maio + "-1\n"},
    };
    for (const auto& caso : casos) {
        std::vector<std::string> opcoes = caso.opcoes;
        // --lista is always appended last, after each case's filters.
        opcoes.push_back("--lista");
        const SaidaPrograma saida = Executa("clientes", opcoes);
        EXPECT_EQ(saida.codigo, 0) << saida.texto;
        EXPECT_EQ(saida.texto, caso.texto);
    }
}

// Supplier accounts are credit accounts: their balances show as positive amounts owed.
TEST_F(RelatorioClientes, FornecedoresComSaldoCredor) {
    // Supplier purchases post as credits and payments as debits: 500,00 credit then 500,00 debit
    // returns the balance to 0,00, while the open 80,00 purchase totals 0,00 debit and 80,00
    // credit.
    const std::vector<std::string> esperadas = {
        kCabecalho,
        "Conta: 201  Zeta Insumos;;;;;;;;;;;;",
        "08/06/2010;COMPRA NF 4500 DE Zeta Insumos;40;COMPRAS;0610-7;4500;1;MATRIZ;;500,00;"
        "500,00;500,00C;Conciliado",
        "28/06/2010;PAGAMENTO NF 004500;10;CAIXA;0610-8;;1;MATRIZ;500,00;;0,00;500,00D;"
        "Conciliado",
        ";Total da conta;;;;;;;500,00;500,00;0,00;;",
        kBranco,
        "Conta: 202  Alfa Embalagens;;;;;;;;;;;;",
        "18/06/2010;COMPRA NF 9 DE Alfa Embalagens;40;COMPRAS;0610-9;9;1;MATRIZ;;80,00;80,00;"
        "80,00C;Não conciliado",
        ";Total da conta;;;;;;;0,00;80,00;80,00;;",
    };
    EXPECT_EQ(Csv("fornecedores"), esperadas);
}

TEST_F(RelatorioClientes, SemLancamentosNadaEGravado) {
    // Starting on 01/07/2010 leaves no June entries in the period, so the run succeeds yet writes
    // nothing.
    const SaidaPrograma saida = Executa("fornecedores", {}, "01/07/2010");
    EXPECT_EQ(saida.codigo, 0) << saida.texto;
    EXPECT_NE(saida.texto.find("nenhum relatório gravado"), std::string::npos) << saida.texto;
    // No file path is printed, so the PDF lookup gives an empty string.
    EXPECT_TRUE(Caminho(".pdf").empty());
}

}  // namespace
