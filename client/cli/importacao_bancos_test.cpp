// Statement files as Brazilian banks send them, imported by a real conciliacao into a real rivedu:
// a ","-separated statement with quoted amounts and balance rows, an OFX written on one line, an
// OFX of two accounts; and the refusals that must leave the statements untouched.
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "client/cli/linha_de_comando_teste.h"
#include "foundation/text.h"
#include "server/settings/leiautes_base.h"

namespace {

// Joins CLI_TESTDATA_DIR and the file name with a slash, so every sample statement is read from
// the test data folder.
std::string Dados(const std::string& nome) {
    return std::string(CLI_TESTDATA_DIR) + "/" + nome;
}

// Every output check matches a part of the text, not the whole. An empty `parte` always matches,
// because find("") returns 0, so the empty-file case in RecusasQueNaoTocamNosExtratos checks only
// the exit code.
bool Contem(const std::string& texto, const std::string& parte) {
    return texto.find(parte) != std::string::npos;
}

class ImportacaoDeBancos : public LinhaDeComando {
  protected:
    // Registers the "Banco CSV" layout before each test: the name record, then its four fields,
    // then Finaliza. A failed ASSERT here is fatal in SetUp, so the test body does not run against
    // a half-written layout.
    void SetUp() override {
        LinhaDeComando::SetUp();
        // A bank's statement: a line of titles, then date, description, document and amount.
        CImportacaoCBNBase leiautes;
        ASSERT_EQ(leiautes.Inicializa(), S_OK);
        // The {} initialisation zeroes the record, so strncpy with size - 1 always leaves
        // cDescricao terminated, even for a longer name.
        _REGEXTNOMEPS leiaute{};
        std::strncpy(leiaute.cDescricao, "Banco CSV", sizeof leiaute.cDescricao - 1);
        leiaute.cSeparador = 1;
        leiaute.iLinhasIniDesc = 1;
        int32_t posicao = 0;
        // GravaNomeLeiaute returns the new layout's position in `posicao`. Each field record below
        // is written under that position.
        ASSERT_EQ(leiautes.GravaNomeLeiaute(0, leiaute, &posicao), S_OK);
        uint8_t ordem = 0;
        // Loops over pointers to members so one body serves all four fields: the Nth pointer sets
        // its flag to 1 on field N. Fields 1 to 4 thus become date, description, document and
        // amount, in the statement's column order.
        for (int32_t _REGEXTLAYFIXOPS::*tipo :
             {&_REGEXTLAYFIXOPS::EhData, &_REGEXTLAYFIXOPS::EhHistoricoMovimento,
              &_REGEXTLAYFIXOPS::EhDocumento, &_REGEXTLAYFIXOPS::EhValor}) {
            _REGEXTLAYFIXOPS campo{};
            campo.NumeroCampo = ++ordem;
            campo.Tamanho = 10;
            campo.*tipo = 1;
            int32_t gravado = 0;
            ASSERT_EQ(leiautes.Grava(posicao, 0, campo, &gravado), S_OK);
        }
        // Finaliza runs only after every field is written, so the layout is complete before any
        // import uses it.
        ASSERT_EQ(leiautes.Finaliza(), S_OK);
    }
    // Every import in these tests covers June 2010 and reads from the test data folder. `extras`
    // carries the branch and account options.
    SaidaPrograma ImportaJunho(const std::string& leiaute, const std::string& arquivo,
                               std::vector<std::string> extras) {
        return ImportaCopia(leiaute, Dados(arquivo), "01/06/2010", "30/06/2010", extras);
    }
    // The entries of the account in June 2010 as "conciliacao extrato --csv" lists them.
    std::vector<std::string> Lancamentos(const std::string& conta) {
        // EXPECT rather than ASSERT, so a failed listing still returns what it printed and the
        // caller's comparison shows it.
        const SaidaPrograma lista =
            Conciliacao({"extrato", "--filial", "1", "--conta", conta, "--inicio", "01/06/2010",
                         "--fim", "30/06/2010", "--csv"});
        EXPECT_EQ(lista.codigo, 0) << lista.texto;
        std::vector<std::string> linhas;
        std::istringstream texto(lista.texto);
        std::string linha;
        // Discards the first line, the CSV header, so the vector holds entries only.
        std::getline(texto, linha);
        while (std::getline(texto, linha)) {
            linhas.push_back(linha);
        }
        return linhas;
    }
    // ArqErros.txt is read as Windows-1252 and converted to UTF-8, so expected messages with
    // accents can be written as plain UTF-8 literals.
    std::string Erros() { return Cp1252ParaUtf8(LeArquivo(hives.Pasta().Em("ArqErros.txt"))); }
};

TEST_F(ImportacaoDeBancos, CsvComAspasESaldosOfxNumaLinhaEOfxDeDuasContas) {
    const SaidaPrograma csv =
        ImportaJunho("Banco CSV", "extrato-banco.csv", {"--filial", "1", "--conta", "3"});
    // In these tests, exit code 1 means some lines were refused and others imported; 0 means all
    // were imported; 3 means none was.
    EXPECT_EQ(csv.codigo, 1) << csv.texto;
    // The counts add up: 3 imported + 1 refused + 2 balance rows = 6 lines read. The header is
    // reported in the errors file instead.
    EXPECT_TRUE(Contem(csv.texto,
                       "Linhas lidas: 6; importadas: 3; recusadas: 1 (duplicadas: 0); "
                       "desconsideradas (saldos): 2"))
        << csv.texto;
    EXPECT_TRUE(Contem(csv.texto, "Recusas por motivo: Valor inválido: 1")) << csv.texto;
    EXPECT_TRUE(Contem(csv.texto, "Arquivo de erros: " + hives.Pasta().Em("ArqErros.txt")))
        << csv.texto;
    // The terminal never asks whether to open the errors file; it prints the path instead.
    EXPECT_FALSE(Contem(csv.texto, "Deseja visualizar")) << csv.texto;
    // "1,234" is refused rather than guessed: with three digits after the comma, it could be
    // thousands or decimals.
    EXPECT_EQ(Erros(),
              "LINHA DESCONSIDERADA - CABEÇALHO\n"
              "Linha 6: Valor inválido: \"1,234\" é ambíguo: separador de milhar ou de decimais - "
              "\"08/06/2010\",\"TED RECEBIDA\",\"\",\"1,234\"\n");
    // The description with a comma and doubled quotes is stored whole and quoted again in the ";"
    // listing. TARIFA's document shows as 0.
    EXPECT_EQ(Lancamentos("3"), (std::vector<std::string>{
                                    "01/06/10;1;123;;DEPÓSITO EM DINHEIRO;1.500,00;em aberto",
                                    "02/06/10;1;852;;\"PAGTO \"\"FORNECEDOR, LTDA\"\"\";-350,00;em "
                                    "aberto",
                                    "07/06/10;1;0;;TARIFA;-39,90;em aberto"}));

    const SaidaPrograma ofx =
        ImportaJunho("OFX/OFC", "extrato-uma-linha.ofx", {"--filial", "1", "--conta", "4"});
    EXPECT_EQ(ofx.codigo, 0) << ofx.texto;
    EXPECT_TRUE(Contem(ofx.texto, "Transações lidas: 3; importadas: 3; recusadas: 0")) << ofx.texto;
    // Both identical TARIFA PIX rows are stored, so equal transactions within one file are not
    // refused. The second import below refuses all 3 as duplicates of what is already stored.
    EXPECT_EQ(Lancamentos("4"), (std::vector<std::string>{
                                    "10/06/10;1;0;;TARIFA PIX;-2,50;em aberto",
                                    "10/06/10;1;0;;TARIFA PIX;-2,50;em aberto",
                                    "11/06/10;1;0;;PIX RECEBIDO JOSE & MARIA;700,00;em aberto"}));
    const SaidaPrograma denovo =
        ImportaJunho("OFX/OFC", "extrato-uma-linha.ofx", {"--filial", "1", "--conta", "4"});
    // Nothing imported gives exit code 3.
    EXPECT_EQ(denovo.codigo, 3) << denovo.texto;
    EXPECT_TRUE(Contem(denovo.texto, "importadas: 0; recusadas: 3 (duplicadas: 3)"))
        << denovo.texto;

    // The transaction of the other account (bank 341) is refused with its bank, agency and
    // account. The one of account 3 is imported without --outra-conta.
    const SaidaPrograma duas =
        ImportaJunho("OFX/OFC", "extrato-duas-contas.ofx", {"--filial", "1", "--conta", "3"});
    EXPECT_EQ(duas.codigo, 1) << duas.texto;
    EXPECT_TRUE(Contem(duas.texto, "Transações lidas: 2; importadas: 1; recusadas: 1"))
        << duas.texto;
    EXPECT_TRUE(Contem(Erros(),
                       "Transação 1: Extrato de outra conta: Banco \"341\", Agência \"0500\", "
                       "C/C \"77777-7\" - <STMTTRN><TRNTYPE>DEBIT</TRNTYPE>"))
        << Erros();
    // The last line of the listing is the entry this file added to account 3.
    EXPECT_EQ(Lancamentos("3").back(), "20/06/10;1;321;;CHEQUE COMPENSADO;-120,00;em aberto");
}

// One Windows-1252 byte in a UTF-8 statement changes the reading of its own line only: importing
// the mutated copy after the clean one finds every line stored, garbles nothing and stores nothing.
TEST_F(ImportacaoDeBancos, UmByteWindows1252NaoGravaOArquivoDeNovo) {
    const SaidaPrograma limpo =
        ImportaJunho("Banco CSV", "extrato-acentos.csv", {"--filial", "1", "--conta", "3"});
    // ASSERT, because the rest of the test compares against the entries this import stores.
    ASSERT_EQ(limpo.codigo, 0) << limpo.texto;
    const std::vector<std::string> gravados = {
        "01/06/10;1;101;;PAGTO ÁGUA;-89,90;em aberto",
        "02/06/10;1;102;;DEPÓSITO EM DINHEIRO;1.500,00;em aberto",
        "03/06/10;1;0;;TARIFA MANUTENÇÃO;-18,90;em aberto",
        "04/06/10;1;103;;TED RECEBIDA JOSÉ;700,00;em aberto"};
    EXPECT_EQ(Lancamentos("3"), gravados);

    const SaidaPrograma mutado = ImportaJunho("Banco CSV", "extrato-acentos-byte-1252.csv",
                                              {"--filial", "1", "--conta", "3"});
    EXPECT_EQ(mutado.codigo, 3) << mutado.texto;
    // All 4 lines count as duplicates, including the one holding the Windows-1252 byte.
    EXPECT_TRUE(Contem(mutado.texto, "importadas: 0; recusadas: 4 (duplicadas: 4)"))
        << mutado.texto;
    // The same vector as before the second import, so nothing was added or altered.
    EXPECT_EQ(Lancamentos("3"), gravados);
}

// A line with a zero byte, or cut before its last field, is refused whole with its reason and
// line number, and the lines after it are read: nothing is stored as what is left of a line.
TEST_F(ImportacaoDeBancos, LinhaCortadaOuComNuloERecusadaInteira) {
    // Uses the built-in ";" layout, not the one SetUp registers.
    const SaidaPrograma csv = ImportaJunho("Texto separado por ; (CSV)", "extrato-cortado.csv",
                                           {"--filial", "1", "--conta", "3"});
    EXPECT_EQ(csv.codigo, 1) << csv.texto;
    EXPECT_TRUE(Contem(csv.texto, "Linhas lidas: 4; importadas: 2; recusadas: 2")) << csv.texto;
    // Position 23 is counted from 1: "02/06/2010;" is 11 characters, "52104;" 6, "D;" 2 and "2.4"
    // 3, so the zero byte follows "2.4". The quoted line shows it as a blank.
    EXPECT_EQ(
        Erros(),
        "LINHA DESCONSIDERADA - CABEÇALHO\n"
        "Linha 3: Caractere de controle: byte 0x00 na posição 23 - "
        "02/06/2010;52104;D;2.4 00,00;PAGTO FORNECEDOR\n"
        "Linha 5: Linha incompleta: a linha termina no campo 5 de 5 - 08/06/2010;52105;D;2.4\n");
    EXPECT_EQ(Lancamentos("3"),
              (std::vector<std::string>{"01/06/10;1;0;;DEPÓSITO EM DINHEIRO;1.320,00;em aberto",
                                        "07/06/10;1;0;;DEPÓSITO EM DINHEIRO;1.045,00;em aberto"}));

    // A Febraban 240 detail with a zero byte in its description: that line is refused, the rest of
    // the file is read (the sample's other account is not registered: 2 more refusals).
    const SaidaPrograma febraban =
        ImportaJunho("Febraban 240", "extrato-nulo-febraban240.ret", {"--filial", "0"});
    EXPECT_EQ(febraban.codigo, 1) << febraban.texto;
    // The 3 refusals are 1 for the line with the zero byte plus 2 for the sample's unregistered
    // account.
    EXPECT_TRUE(Contem(febraban.texto, "importadas: 8; recusadas: 3")) << febraban.texto;
    EXPECT_TRUE(Contem(Erros(), "Linha 5: Caractere de controle: byte 0x00 na posição 187 - "))
        << Erros();
    const std::vector<std::string> conta15 = Lancamentos("15");
    EXPECT_EQ(conta15.size(), 8u);
    // No stored entry may carry this text, so nothing of the refused line was kept.
    for (const std::string& lancamento : conta15) {
        EXPECT_FALSE(Contem(lancamento, "SISPAG LAT")) << lancamento;
    }
}

// An OFX of the chosen account written as its bank writes it (agency without its check digit) is
// imported without a question; a memo over two lines keeps a blank, and "extrato --csv" quotes a
// description with ";" or quotes.
TEST_F(ImportacaoDeBancos, OfxDaContaEscolhidaComAgenciaSemDigito) {
    // Exit code 0 with no --outra-conta: the agency without its check digit still matches account
    // 3.
    const SaidaPrograma ofx = ImportaJunho("OFX/OFC", "extrato-agencia-sem-digito.ofx",
                                           {"--filial", "1", "--conta", "3"});
    EXPECT_EQ(ofx.codigo, 0) << ofx.texto;
    EXPECT_TRUE(Contem(ofx.texto, "Transações lidas: 2; importadas: 2; recusadas: 0")) << ofx.texto;
    EXPECT_EQ(
        Lancamentos("3"),
        (std::vector<std::string>{"03/06/10;1;0;;PAGTO FORNECEDOR JOSE DA SILVA;-480,00;em aberto",
                                  "04/06/10;1;0;;\"BOLETO; NF \"\"12\"\"\";-75,10;em aberto"}));
}

// Every case must fail before writing anything: afterwards accounts 3 and 4 are empty and no
// errors file exists. Then --simular and --outra-conta are checked against the same files.
TEST_F(ImportacaoDeBancos, RecusasQueNaoTocamNosExtratos) {
    // Copies, so that nothing is ever written beside the test's own files.
    const std::string vazio = hives.Pasta().Em("vazio.csv");
    GravaArquivo(vazio, "");
    const std::string banco = hives.Pasta().Em("banco.csv");
    const std::string umaLinha = hives.Pasta().Em("uma-linha.ofx");
    std::filesystem::copy_file(Dados("extrato-banco.csv"), banco);
    std::filesystem::copy_file(Dados("extrato-uma-linha.ofx"), umaLinha);
    struct Caso {
        std::vector<std::string> argumentos;
        int codigo;
        const char* mensagem;
    };
    const std::vector<std::string> csv = {"importar", "--leiaute",  "Banco CSV", "--arquivo", banco,
                                          "--inicio", "01/06/2010", "--fim",     "30/06/2010"};
    // `base` is taken by value, so csv and ofx stay unchanged for the next cases.
    const auto Com = [](std::vector<std::string> base, std::vector<std::string> extras) {
        base.insert(base.end(), extras.begin(), extras.end());
        return base;
    };
    const std::vector<std::string> ofx = {"importar",   "--leiaute", "OFX/OFC",
                                          "--arquivo",  umaLinha,    "--inicio",
                                          "01/06/2010", "--fim",     "30/06/2010"};
    // Bad options, out-of-range numbers and unknown branches or accounts exit with 2. An account
    // mismatch without --outra-conta, a Febraban layout reading an OFX, and an empty file exit
    // with 3. 65539 is outside 0 to 65535.
    for (const Caso& c : {
             Caso{Com(csv, {"--filial", "1", "--conta", "3", "--nao-existe"}), 2,
                  "opção desconhecida: --nao-existe"},
             Caso{Com(csv, {"--filial", "1", "--conta", "65539"}), 2, "de 0 a 65535"},
             Caso{Com(csv, {"--filial", "1", "--conta", "9"}), 2, "conta 9 não é uma conta"},
             Caso{Com(csv, {"--filial", "7", "--conta", "3"}), 2, "filial 7 não está cadastrada"},
             Caso{Com(csv, {"--filial", "0", "--conta", "3"}), 2, "filial 0 não está cadastrada"},
             Caso{Com(ofx, {"--filial", "1", "--conta", "3"}), 3, "use --outra-conta"},
             Caso{{"importar", "--leiaute", "Febraban 240", "--arquivo", umaLinha, "--inicio",
                   "01/06/2010", "--fim", "30/06/2010", "--filial", "1"},
                  3,
                  "Nenhum lançamento foi lido"},
             Caso{{"importar", "--leiaute", "Banco CSV", "--arquivo", vazio, "--inicio",
                   "01/06/2010", "--fim", "30/06/2010", "--filial", "1", "--conta", "3"},
                  3,
                  ""},
             Caso{{"extrato", "--filial", "1", "--conta", "3", "--inicio", "01/06/2010", "--fim",
                   "30/06/2010", "--todas"},
                  2,
                  "opção desconhecida: --todas"},
             Caso{{"saldo", "--filial", "1", "--conta", "9", "--mes", "06/2010", "--anterior",
                   "1,00", "--atual", "2,00"},
                  2,
                  "conta 9 não é uma conta"},
             Caso{{"saldo", "--filial", "0", "--conta", "3", "--mes", "06/2010", "--anterior",
                   "1,00", "--atual", "2,00"},
                  2,
                  "filial 0 não está cadastrada"},
         }) {
        const SaidaPrograma saida = Conciliacao(c.argumentos);
        EXPECT_EQ(saida.codigo, c.codigo) << saida.texto;
        EXPECT_TRUE(Contem(saida.texto, c.mensagem)) << saida.texto;
    }
    EXPECT_TRUE(Lancamentos("3").empty());
    EXPECT_TRUE(Lancamentos("4").empty());
    // Even the refusals that read the file left no errors file behind.
    EXPECT_FALSE(std::filesystem::exists(hives.Pasta().Em("ArqErros.txt")));

    // A simulation exits with 1 like the real import with one refusal. It prints what it would do
    // with each line and stores nothing.
    const SaidaPrograma simulada =
        Conciliacao(Com(csv, {"--filial", "1", "--conta", "3", "--simular"}));
    EXPECT_EQ(simulada.codigo, 1) << simulada.texto;
    for (const char* parte :
         {"Simulação: nada foi gravado.", "Linha 2: desconsideraria (linha de saldo)",
          "Linha 3: importaria 01/06/2010 C 1.500,00 doc. 123 DEPÓSITO EM DINHEIRO",
          "Linha 6: recusaria: Valor inválido: \"1,234\" é ambíguo",
          "seriam importadas: 3; recusadas: 1"}) {
        EXPECT_TRUE(Contem(simulada.texto, parte)) << parte << "\n" << simulada.texto;
    }
    EXPECT_TRUE(Lancamentos("3").empty());

    // With --outra-conta, the OFX of another account goes into account 3: all 3 transactions, exit
    // code 0.
    const SaidaPrograma outra =
        Conciliacao(Com(ofx, {"--filial", "1", "--conta", "3", "--outra-conta"}));
    EXPECT_EQ(outra.codigo, 0) << outra.texto;
    EXPECT_EQ(Lancamentos("3").size(), 3u);
}

}  // namespace
