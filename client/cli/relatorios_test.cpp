// The reports as people ask for them: a real conciliacao and a real rivedu on a small company of
// known numbers. The bank statement of June 2010 (account 3, opening balance 4.800,00) and the
// journal (5.000,00 before June) pair on three entries, one of them the deposit of 28/05 that
// reached the bank on 02/06; a fee and a PIX stay open on the statement, a deposit in transit and
// a cheque not yet cleared in the journal. The reconciliation closes with nothing unexplained.
#include <algorithm>
#include <filesystem>

#include "client/cli/linha_de_comando_teste.h"
#include "client/cli/saida_relatorio_teste.h"

namespace {

// Each test starts from the company loaded from its JSON, with June 2010 of branch 1, account 3
// imported and its month balances recorded. The reconciliation itself is never run here, so the
// pairings come from the imported data.
class Relatorios : public LinhaDeComando {
  protected:
    Relatorios()
        : LinhaDeComando("Empresa Relatorios",
                         std::string(CLI_TESTDATA_DIR) + "/empresa-relatorios.json") {}

    void SetUp() override {
        LinhaDeComando::SetUp();
        const SaidaPrograma importar = ImportaCopia(
            "Texto separado por ; (CSV)", std::string(CLI_TESTDATA_DIR) + "/extrato-relatorios.csv",
            "01/06/2010", "30/06/2010", {"--filial", "1", "--conta", "3"});
        ASSERT_EQ(importar.codigo, 0) << importar.texto;
        // The closing balance has to match the statement: 4.800,00 + 200,00 + 1.000,00 - 300,00 -
        // 12,50 + 250,00 = 5.937,50, the last running balance the extrato test expects.
        const SaidaPrograma saldo =
            Conciliacao({"saldo", "--filial", "1", "--conta", "3", "--mes", "06/2010", "--anterior",
                         "4.800,00", "--atual", "5.937,50"});
        ASSERT_EQ(saldo.codigo, 0) << saldo.texto;
    }

    // Runs the report and gives the rows of its CSV file (without the byte order mark).
    std::vector<std::string> Relatorio(std::vector<std::string> args) {
        // args.front() is the report name and must exist. The remaining words go after the fixed
        // branch and June period, so a test can add --conta, --situacao or --modelo.
        std::vector<std::string> comando{"relatorio", args.front(), "--empresa", empresa_,
                                         "--filial",  "1",          "--inicio",  "01/06/2010",
                                         "--fim",     "30/06/2010"};
        comando.insert(comando.end(), args.begin() + 1, args.end());
        // Kept in ultima so that Caminho and TextoPdf read the file paths printed by the last run.
        ultima = ExecutaPrograma(CONCILIACAO_PATH, comando);
        EXPECT_EQ(ultima.codigo, 0) << ultima.texto;
        return LinhasCsv(Caminho(".csv"));
    }
    std::string TextoPdf() { return TextoDoPdf(Caminho(".pdf")); }
    std::string Caminho(const std::string& extensao) const {
        return CaminhoImpresso(ultima.texto, extensao);
    }
    // The folder where tests drop .modelo files for --modelo and where FalhaNaoDeixaArquivos looks
    // for leftover report files.
    std::string PastaRelatorios() const { return hives.Pasta().Em("instalacao/Relatorios"); }

    SaidaPrograma ultima;
};

// Statement rows as the report prints them: the value carries its sign, and the sixth column is
// the situation. The 02/06 deposit (document 499, A) is the one paired with the journal entry of
// 28/05.
const std::vector<std::string> kExtrato = {
    "02/06/2010;499;200,00+;;DEPÓSITO EM CHEQUE;A;",
    "05/06/2010;501;1.000,00+;;DEPÓSITO CLIENTE ALFA;S;",
    "10/06/2010;77;300,00-;;CHEQUE COMPENSADO Nº 77;S;",
    "15/06/2010;;12,50-;;TARIFA PACOTE DE SERVIÇOS;N;",
    "20/06/2010;502;250,00+;;TED RECEBIDA CLIENTE BETA;N;",
};
// The last column is the statement document each entry pairs with: 499, 501 and 77 pair (A, S, S).
// 503 and 78 stay open (N).
const std::vector<std::string> kContabil = {
    "28/05/2010;1.1.03;200,00+;0510-1;RECEBIMENTO DE CLIENTE;A;499",
    "05/06/2010;1.1.03;1.000,00+;0610-1;RECEBIMENTO DE CLIENTE;S;501",
    "10/06/2010;2.1.01;300,00-;0610-2;PAGTO CHEQUE 77 REF 05/10;S;77",
    "25/06/2010;1.1.03;400,00+;0610-3;RECEBIMENTO DE CLIENTE;N;503",
    "28/06/2010;2.1.01;150,00-;0610-4;PAGTO NF 123 REF 06/10;N;78",
};
// The summary closes: 5.937,50 + 200,00 - 200,00 + 400,00 - 150,00 + 12,50 - 250,00 = 5.950,00.
// That equals the journal's 5.000,00 + 1.000,00 - 300,00 + 400,00 - 150,00, so the difference is
// 0,00.
const std::vector<std::string> kResumo = {
    ";;5.937,50;;Saldo extrato;;",
    ";;200,00;;(+) Diferença do período anterior;;",
    ";;200,00;;(-) Valor conciliado do período anterior;;",
    ";;400,00;;(+) Débitos não considerados (contábil);;",
    ";;150,00;;(-) Créditos não considerados (contábil);;",
    ";;12,50;;(+) Débitos não considerados (extrato);;",
    ";;250,00;;(-) Créditos não considerados (extrato);;",
    ";;5.950,00;;(=) Total;;",
    ";;5.950,00;;Saldo contábil;;",
    ";;0,00;;Diferença não localizada;;",
};

TEST_F(Relatorios, ConciliacaoBancariaListaAsDuasSecoesEFechaSemDiferenca) {
    const auto linhas = Relatorio({"conciliacao", "--conta", "3"});
    const std::vector<std::string> cabecalho = {
        "Data;Documento;Valor;Lançamento;Histórico;Situação;Doc. Contábil",
        "Conta:   1.1.01 - BANCO DO BRASIL;;;;;;", ";;;;;;", ";;;;EXTRATO BANCÁRIO;;", ";;;;;;"};
    // Both sections total what stayed open as money in less money out.
    const std::vector<std::string> totalExtrato = {
        ";;---------;;;;", ";;237,50+;;Total não conciliado (entradas - saídas);;", ";;;;;;",
        ";;;;CONTÁBIL;;", ";;;;;;"};
    // Open journal entries: 400,00 in - 150,00 out = 250,00+.
    const std::vector<std::string> totalContabil = {
        ";;---------;;;;", ";;250,00+;;Total não conciliado (entradas - saídas);;", ";;;;;;"};
    // The statement total is 250,00 - 12,50 = 237,50+ from its two N rows. The whole CSV is
    // compared row by row, so any extra or reordered row fails.
    EXPECT_EQ(linhas,
              Juntas({cabecalho, kExtrato, totalExtrato, kContabil, totalContabil, kResumo}));
    // The same run also writes an XLSX, which is only checked to be non-empty.
    EXPECT_GT(std::filesystem::file_size(Caminho(".xlsx")), 0u);

    const std::string pdf = TextoPdf();
    for (const char* texto :
         {"Relatórios & Contas Ltda.", "Conciliação Bancária", "01/06/2010 a 30/06/2010",
          "Página 1 de 1", "PAGTO NF 123 REF 06/10", "Diferença não localizada"}) {
        EXPECT_NE(pdf.find(texto), std::string::npos) << texto << "\n" << pdf;
    }
    GuardaExemplo(Caminho(".pdf"), "relatorio-conciliacao-exemplo");
}

// Whatever is listed, every open entry counts in the totals and the summary.
TEST_F(Relatorios, SituacaoEscolheAsLinhasSemMudarOsTotais) {
    const struct {
        const char* situacao;
        std::vector<std::string> listados;
    } casos[] = {
        {"pendentes", {kExtrato[3], kExtrato[4], kContabil[3], kContabil[4]}},
        {"conciliados",
         {kExtrato[0], kExtrato[1], kExtrato[2], kContabil[0], kContabil[1], kContabil[2]}},
    };
    for (const auto& caso : casos) {
        // Every case uses the same account and period, so only the listed rows should change.
        const auto linhas = Relatorio({"conciliacao", "--conta", "3", "--situacao", caso.situacao});
        std::vector<std::string> lancamentos;
        // A row is an entry exactly when it starts with a dd/mm date, since "/2010;" then sits at
        // index 5. Headers, totals and summary rows never match.
        std::copy_if(linhas.begin(), linhas.end(), std::back_inserter(lancamentos),
                     [](const std::string& l) { return l.find("/2010;") == 5; });
        EXPECT_EQ(lancamentos, caso.listados) << caso.situacao;
        // The summary must still appear as one contiguous block with the same values, even though
        // the pending case lists only the N rows.
        EXPECT_TRUE(std::search(linhas.begin(), linhas.end(), kResumo.begin(), kResumo.end()) !=
                    linhas.end())
            << caso.situacao;
    }
}

TEST_F(Relatorios, SemTotalizacaoNaoHaTotaisNemResumo) {
    const auto linhas = Relatorio({"conciliacao", "--conta", "3", "--sem-totalizacao"});
    // 18 rows: the column header, 4 lines before the statement (account, blank, EXTRATO BANCÁRIO,
    // blank), 5 entries, 3 lines between sections (blank, CONTÁBIL, blank) and 5 journal entries.
    // The dashed and total lines are gone.
    EXPECT_EQ(linhas.size(), 1u + 4 + kExtrato.size() + 3 + kContabil.size()) << ultima.texto;
    for (const auto& linha : linhas) {
        // Neither the column header nor the account line holds "Total" or "Saldo", so any hit
        // means a total or summary row slipped through.
        EXPECT_EQ(linha.find("Total"), std::string::npos) << linha;
        EXPECT_EQ(linha.find("Saldo"), std::string::npos) << linha;
    }
}

// With the running-balance column the statement comes in date order, from the balance at the
// start of the period; without it, in amount order.
TEST_F(Relatorios, ExtratoComSaldoPorDataESemSaldoPorValor) {
    // The Saldo column starts from the 4.800,00 opening balance: 4.800,00 + 200,00 = 5.000,00 on
    // the first row.
    const auto comSaldo = Relatorio({"extrato", "--conta", "3"});
    EXPECT_EQ(comSaldo, (std::vector<std::string>{
                            "Data;Documento;Valor;Cód. Mov.;Histórico;D/C;Saldo",
                            "02/06/2010;499;200,00;;DEPÓSITO EM CHEQUE;+;5.000,00",
                            "05/06/2010;501;1.000,00;;DEPÓSITO CLIENTE ALFA;+;6.000,00",
                            "10/06/2010;77;300,00;;CHEQUE COMPENSADO Nº 77;-;5.700,00",
                            "15/06/2010;;12,50;;TARIFA PACOTE DE SERVIÇOS;-;5.687,50",
                            "20/06/2010;502;250,00;;TED RECEBIDA CLIENTE BETA;+;5.937,50"}));
    const std::string pdf = TextoPdf();
    EXPECT_NE(pdf.find("FILIAL: 1 MATRIZ CONTA: 1.1.01 BANCO DO BRASIL"), std::string::npos) << pdf;
    GuardaExemplo(Caminho(".pdf"), "relatorio-extrato-exemplo");

    // The model keeps only three columns, so the CSV carries just Data, Valor and D/C. Without the
    // Saldo column the rows come in ascending amount: 12,50, 200,00, 250,00, 300,00, 1.000,00.
    GravaArquivo(PastaRelatorios() + "/valores.modelo",
                 "relatorio=EXT\n"
                 "coluna=101;Data;18;esquerda;data\n"
                 "coluna=103;Valor;26;direita;valor\n"
                 "coluna=106;D/C;10;centro;texto\n");
    EXPECT_EQ(Relatorio({"extrato", "--conta", "3", "--modelo", "valores.modelo"}),
              (std::vector<std::string>{"Data;Valor;D/C", "15/06/2010;12,50;-",
                                        "02/06/2010;200,00;+", "20/06/2010;250,00;+",
                                        "10/06/2010;300,00;-", "05/06/2010;1.000,00;+"}));
}

TEST_F(Relatorios, PeriodoSemLancamentosGravaSoOCabecalho) {
    // July has no statement entries. The command still exits 0, prints the notice and writes a PDF
    // that carries the report's title.
    std::vector<std::string> comando{"relatorio", "extrato",    "--empresa", empresa_,
                                     "--filial",  "1",          "--conta",   "3",
                                     "--inicio",  "01/07/2010", "--fim",     "31/07/2010"};
    ultima = ExecutaPrograma(CONCILIACAO_PATH, comando);
    ASSERT_EQ(ultima.codigo, 0) << ultima.texto;
    EXPECT_NE(ultima.texto.find("Nenhum lançamento no período"), std::string::npos);
    EXPECT_NE(TextoPdf().find("Extrato Bancário"), std::string::npos);
}

// A failure writes nothing: no report file appears in the folder.
TEST_F(Relatorios, FalhaNaoDeixaArquivos) {
    // A model whose column line has fewer fields than valores.modelo's, so reading it is expected
    // to fail.
    GravaArquivo(PastaRelatorios() + "/quebrado.modelo", "relatorio=CBN\ncoluna=101;Data;xx\n");
    const struct {
        std::vector<std::string> args;
        const char* mensagem;
    } casos[] = {
        {{"extrato", "--conta", "5"}, "a conta não tem extrato nesta filial"},
        {{"conciliacao", "--conta", "5"}, "a conta não tem extrato nesta filial"},
        {{"conciliacao", "--conta", "3", "--modelo", "nenhum.modelo"},
         "o modelo de relatório não existe"},
        {{"conciliacao", "--conta", "3", "--modelo", "quebrado.modelo"},
         "o modelo de relatório não pôde ser lido"},
        {{"conciliacao", "--conta", "3", "--modelo", "EXT.modelo"},
         "o modelo de relatório não pôde ser lido"},
        {{"conciliacao", "--conta", "3", "--arquivo", "../fora.txt"},
         "não pode ser gravado com esse nome"},
    };
    // Each case must exit with 1 and print its message. Account 5 has no statement in branch 1,
    // and "../fora.txt" is a name outside the folder.
    for (const auto& caso : casos) {
        std::vector<std::string> comando{
            "relatorio", caso.args.front(), "--empresa",  empresa_, "--filial",
            "1",         "--inicio",        "01/06/2010", "--fim",  "30/06/2010"};
        comando.insert(comando.end(), caso.args.begin() + 1, caso.args.end());
        const SaidaPrograma saida = ExecutaPrograma(CONCILIACAO_PATH, comando);
        EXPECT_EQ(saida.codigo, 1) << saida.texto;
        EXPECT_NE(saida.texto.find(caso.mensagem), std::string::npos) << saida.texto;
    }
    // After every failure the folder must hold no PDF, CSV or XLSX and no file whose name starts
    // with a dot.
    for (const auto& arquivo : std::filesystem::directory_iterator(PastaRelatorios())) {
        const std::string nome = arquivo.path().filename().string();
        EXPECT_FALSE(nome.ends_with(".pdf") || nome.ends_with(".csv") || nome.ends_with(".xlsx") ||
                     nome.starts_with("."))
            << nome;
    }
}

}  // namespace
