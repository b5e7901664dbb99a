/*
 * Exercises CMontaRelatorio end to end against a temporary report folder. Each test starts a
 * report, feeds it header, lines and typed fields, calls GeraRelatorio, and reads back the CSV,
 * PDF and XLSX files written beside the model, using pdftotext and unzip. The fixture writes the
 * small model before each test, and Pequeno builds the content most tests share. Other tests check
 * the call-order rules, the refusal of unsafe file and model names, and that a full disk or a
 * read-only folder leaves only the model in the folder.
 */
#include "server/reports/builder/monta_relatorio.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <regex>

#include "foundation/dates.h"
#include "server/reports/builder/report_test_support.h"
#include "server/statements/report_folder_file.h"

namespace {

// Dates travel as 16-bit codes from CodificaData(day, month, year); these two bound the period
// printed in the header.
const uint16_t kPrimeiro = CodificaData(1, 2, 2010);
const uint16_t kUltimo = CodificaData(28, 2, 2010);

std::string TextoPdf(const std::string& pdf) {
    return ExecutaPrograma("pdftotext", {"-layout", pdf, "-"}).texto;
}

std::string Planilha(const std::string& xlsx) {
    return ExecutaPrograma("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"}).texto;
}

class Relatorio : public ::testing::Test {
  protected:
    void SetUp() override { inst.GravaModelo("CBN.modelo", kModeloPequeno); }

    // The small report: a header, two lines, a subordinate line, rules and texts.
    void Pequeno(CMontaRelatorio& m) {
        ASSERT_EQ(IniciaPequeno(m), S_OK);
        ASSERT_EQ(m.SetCabecalhoPeriodo(kPrimeiro, kUltimo, 0), S_OK);
        ASSERT_EQ(m.SetCabecalhoAdicional("FILIAL: 1 MATRIZ CONTA: 1.1.01 BANCO"), S_OK);
        ASSERT_EQ(m.AdicionaLinhaEspecial(kLinhaDupla), S_OK);
        ASSERT_EQ(m.AdicionaLinha("Conta:   1.1.01 - BANCO"), S_OK);
        // 12'345'600 comes out as 1.234,56, so values are carried in ten-thousandths of the
        // currency unit.
        ASSERT_EQ(LinhaPequena(m, kPrimeiro, 123, 12'345'600, "TARIFA", true), S_OK);
        ASSERT_EQ(m.InicializaLinha(), S_OK);
        const uint16_t data = CodificaData(2, 2, 2010);
        const int32_t documento = 4711;
        // -5'000'050 is -500,005 and is printed rounded to -500,01.
        const int64_t valor = -5'000'050;
        ASSERT_EQ(m.Adiciona(&data, 2), S_OK);
        ASSERT_EQ(m.Adiciona(&documento, 4), S_OK);
        ASSERT_EQ(m.Adiciona(&valor, 8), S_OK);
        // Only the text before the NUL reaches the report; its semicolon and quotes make the CSV
        // quote the field and double each quote.
        ASSERT_EQ(m.Adiciona("DEP;\"OSITO\"\0lixo", 16), S_OK);
        ASSERT_EQ(m.InicializaLinhaSubordinada(), S_OK);
        // Three empty texts and then one, so in the CSV the subordinate line fills only the fourth
        // field.
        for (const char* texto : {"", "", "", "=cont. da linha"}) {
            ASSERT_EQ(m.AdicionaSubordinada(texto, 40), S_OK);
        }
        ASSERT_EQ(m.FinalizaLinhaSubordinada(), S_OK);
        ASSERT_EQ(m.FinalizaLinha(), S_OK);
        ASSERT_EQ(m.AdicionaLinhaEspecial(kLinhaSeparadora), S_OK);
        ASSERT_EQ(m.AdicionaLinhaEspecial(kLinhaEspaco), S_OK);
        // A single-byte Windows-1252 text, which the expected CSV shows converted to UTF-8.
        ASSERT_EQ(m.AdicionaLinha("Hist\xF3rico em Windows-1252"), S_OK);
    }

    InstalacaoRelatorios inst;
};

TEST_F(Relatorio, CsvLinhaALinha) {
    CMontaRelatorio m;
    Pequeno(m);
    ASSERT_EQ(m.GeraRelatorio(), S_OK);
    // Besides the model, GeraRelatorio writes the three formats, all named after the output file.
    EXPECT_EQ(inst.Nomes(),
              (std::vector<std::string>{"CBN.modelo", "saida.csv", "saida.pdf", "saida.xlsx"}));
    // The CSV opens with the UTF-8 byte order mark, ends lines with CRLF and separates fields with
    // semicolons. The special lines (rules and space) give no row, and a text line fills the first
    // field. The text starting with = gets a leading apostrophe so a spreadsheet does not read it
    // as a formula.
    EXPECT_EQ(LeArquivo(inst.Em("saida.csv")),
              "\xEF\xBB\xBF"
              "Data;Documento;Valor;Histórico\r\n"
              "Conta:   1.1.01 - BANCO;;;\r\n"
              "01/02/2010;123;1.234,56;TARIFA\r\n"
              "02/02/2010;4711;-500,01;\"DEP;\"\"OSITO\"\"\"\r\n"
              ";;;'=cont. da linha\r\n"
              "Histórico em Windows-1252;;;\r\n");
}

TEST_F(Relatorio, PdfComCabecalhoValoresETextoQuebrado) {
    CMontaRelatorio m;
    Pequeno(m);
    std::string longo;
    // Sixty words in one cell, to check that a text wider than its column wraps with no word lost
    // and no ellipsis.
    for (int i = 10; i < 70; ++i) {
        longo += "palavra" + std::to_string(i) + " ";
    }
    ASSERT_EQ(LinhaPequena(m, kUltimo, 9, 10'000, longo, false), S_OK);
    // Seventy more lines push the report onto exactly two pages.
    for (int i = 0; i < 70; ++i) {
        ASSERT_EQ(LinhaPequena(m, kUltimo, i, 1'000'000, "LINHA " + std::to_string(i), false),
                  S_OK);
    }
    ASSERT_EQ(m.GeraRelatorio(), S_OK);
    const std::string texto = TextoPdf(inst.Em("saida.pdf"));
    for (const char* esperado :
         {"EMPRESA 1", "Conciliação Bancária", "Período: 01/02/2010 a 28/02/2010",
          "FILIAL: 1 MATRIZ CONTA: 1.1.01 BANCO", "Emitido em ", "Página 1 de 2", "Página 2 de 2",
          "1.234,56", "-500,01", "01/02/2010", "Histórico em Windows-1252", "LINHA 69"}) {
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    }
    for (int i = 10; i < 70; ++i) {
        EXPECT_NE(texto.find("palavra" + std::to_string(i)), std::string::npos) << i;
    }
    EXPECT_EQ(texto.find("…"), std::string::npos);
    EXPECT_EQ(texto.find("Página 3"), std::string::npos);
}

TEST_F(Relatorio, XlsxComNumerosEDatas) {
    // A model with column ids 101, 102 and 105, typed date, text and value, for the XLSX typing
    // checks.
    inst.GravaModelo("CBT.modelo",
                     "relatorio=CBT\n"
                     "coluna=101;Data;18;esquerda;data\n"
                     "coluna=102;Documento;50;esquerda;texto\n"
                     "coluna=105;Valor;30;direita;valor\n");
    CMontaRelatorio m;
    // The output name cbt.txt yields cbt.csv and cbt.xlsx.
    ASSERT_EQ(m.Inicializa("EMP", 7, 42, "EMPRESA 1", "CL", "CBT", "cbt.txt", "", 0), S_OK);
    // The values come in two passes: 101 and 105 first, then 102, each declared.
    auto linha = [&](const std::string& data, const std::string& doc, const std::string& valor) {
        ASSERT_EQ(m.InicializaLinha(), S_OK);
        ASSERT_EQ(m.Adiciona(data.c_str(), 10), S_OK);
        ASSERT_EQ(m.AdicionaDetalhe(101, kTipoCampoTexto, 10, 0, "", true), S_OK);
        ASSERT_EQ(m.Adiciona(valor.c_str(), 32), S_OK);
        ASSERT_EQ(m.AdicionaDetalhe(105, kTipoCampoTexto, 32, 0, "", true), S_OK);
        ASSERT_EQ(m.Adiciona(doc.c_str(), 128), S_OK);
        ASSERT_EQ(m.AdicionaDetalhe(102, kTipoCampoTexto, 128, 0, "", true), S_OK);
        ASSERT_EQ(m.FinalizaLinha(), S_OK);
    };
    linha("",
          "\xF2"
          "EXTRATO BANCÁRIO",
          "");
    linha("01/02/10", "TARIFA", "1.234,56-");
    linha("",
          "\xF2"
          "Saldo Inicial",
          "10,00");
    linha("00/00/00", "---", "Total");
    ASSERT_EQ(m.GeraRelatorio(), S_OK);
    // In the CSV the leading byte of the two document texts is gone, and the line that has only a
    // document text shows it in the first field.
    EXPECT_EQ(LeArquivo(inst.Em("cbt.csv")),
              "\xEF\xBB\xBF"
              "Data;Documento;Valor\r\n"
              "EXTRATO BANCÁRIO;;\r\n"
              "01/02/10;TARIFA;1.234,56-\r\n"
              ";Saldo Inicial;10,00\r\n"
              "00/00/00;---;Total\r\n");
    const std::string folha = Planilha(inst.Em("cbt.xlsx"));
    // 40210 is the spreadsheet day serial of 01/02/2010, so the date cell holds a number with a
    // date style.
    EXPECT_TRUE(std::regex_search(folha, std::regex(R"(<c r="A\d+" s="\d+"><v>40210</v></c>)")))
        << folha;
    // The trailing minus of 1.234,56- makes the stored number negative, written with a dot as
    // decimal separator.
    EXPECT_TRUE(std::regex_search(folha, std::regex(R"(<c r="C\d+" s="\d+"><v>-1234.56</v></c>)")))
        << folha;
    EXPECT_TRUE(std::regex_search(folha, std::regex(R"(<c r="C\d+" s="\d+"><v>10</v></c>)")));
    // A date of zeros and the word Total are not numbers, so they stay text cells.
    EXPECT_NE(folha.find("<t>00/00/00</t>"), std::string::npos);
    EXPECT_NE(folha.find("<t>Total</t>"), std::string::npos);
    // The header row is frozen with a split pane.
    EXPECT_NE(folha.find("<pane ySplit="), std::string::npos);
    const std::string estilos =
        ExecutaPrograma("unzip", {"-p", inst.Em("cbt.xlsx"), "xl/styles.xml"}).texto;
    // Values get a format that shows negatives in red, and dates get a day/month/year format.
    EXPECT_NE(estilos.find("#,##0.00;[Red]-#,##0.00"), std::string::npos);
    EXPECT_NE(estilos.find("dd/mm/yyyy"), std::string::npos);
}

TEST_F(Relatorio, ColunaComComandoViraLink) {
    CMontaRelatorio m;
    ASSERT_EQ(IniciaPequeno(m), S_OK);
    ASSERT_EQ(LinhaPequena(m, kPrimeiro, 123, 10'000, "TARIFA", true), S_OK);
    // %1 to %4 take EMP, 7, 42 and the cell text 123. The command is then percent-encoded (space
    // as %20, quote as %22) into a link URI in the PDF.
    ASSERT_EQ(m.SetCmdCallbackCampo(102, "ZAVIDO -E\"%1\" -U%2 -L%3 -A\"%4\""), S_OK);
    // A command for an id outside the model is still accepted.
    ASSERT_EQ(m.SetCmdCallbackCampo(130, "coluna fora do modelo"), S_OK);
    ASSERT_EQ(m.GeraRelatorio(), S_OK);
    const std::string pdf = LeArquivo(inst.Em("saida.pdf"));
    EXPECT_NE(pdf.find("razuda-comando:ZAVIDO%20-E%22EMP%22%20-U7%20-L42%20-A%22123%22"),
              std::string::npos);
}

TEST_F(Relatorio, ChamadasForaDeOrdem) {
    CMontaRelatorio m;
    const int32_t n = 1;
    // Before Inicializa every call fails with E_UNEXPECTED.
    EXPECT_EQ(m.GeraRelatorio(), E_UNEXPECTED);
    EXPECT_EQ(m.InicializaLinha(), E_UNEXPECTED);
    EXPECT_EQ(m.Adiciona(&n, 4), E_UNEXPECTED);
    ASSERT_EQ(IniciaPequeno(m), S_OK);
    EXPECT_EQ(IniciaPequeno(m), E_UNEXPECTED);
    // A field added outside an open line is out of order.
    EXPECT_EQ(m.Adiciona(&n, 4), E_UNEXPECTED);
    EXPECT_EQ(m.FinalizaLinhaSubordinada(), E_UNEXPECTED);
    // 7 is not a special-line code.
    EXPECT_EQ(m.AdicionaLinhaEspecial(7), E_INVALIDARG);
    ASSERT_EQ(LinhaPequena(m, kPrimeiro, 1, 1, "A", true), S_OK);
    ASSERT_EQ(m.InicializaLinha(), S_OK);
    // While a line is open, neither a text line nor generation is allowed.
    EXPECT_EQ(m.AdicionaLinha("x"), E_UNEXPECTED);
    EXPECT_EQ(m.GeraRelatorio(), E_UNEXPECTED);
    // A 4-byte field where Pequeno's lines begin with a 2-byte date gives E_INVALIDARG, not the
    // E_UNEXPECTED of a call in the wrong state.
    EXPECT_EQ(m.Adiciona(&n, 4), E_INVALIDARG);
    EXPECT_EQ(m.Adiciona(nullptr, 4), E_POINTER);
    EXPECT_EQ(m.Adiciona(&n, -1), E_INVALIDARG);
    ASSERT_EQ(m.FinalizaLinha(), S_OK);
    int32_t id = 0;
    // 4 is refused, while 3 names the field with id 105.
    EXPECT_EQ(m.GetCampoEscolhido(4, &id), E_INVALIDARG);
    EXPECT_EQ(m.GetCampoEscolhido(3, &id), S_OK);
    EXPECT_EQ(id, 105);
    // Finaliza drops the fields and writes no output.
    EXPECT_EQ(m.Finaliza(), S_OK);
    EXPECT_EQ(m.GetQtdeCampos(), 0);
    EXPECT_EQ(inst.Nomes(), std::vector<std::string>{"CBN.modelo"});
}

TEST_F(Relatorio, DeclaracaoErradaERecusada) {
    CMontaRelatorio m;
    ASSERT_EQ(IniciaPequeno(m), S_OK);
    ASSERT_EQ(m.InicializaLinha(), S_OK);
    const int64_t valor = 1;
    ASSERT_EQ(m.Adiciona(&valor, 8), S_OK);
    // Each declaration for the 8-byte field is refused: a 2-byte date, id 101 as a value, the id
    // 150 and the type code 9.
    EXPECT_EQ(m.AdicionaDetalhe(101, kTipoCampoData, 2, 0, "", true), E_INVALIDARG);
    EXPECT_EQ(m.AdicionaDetalhe(101, kTipoCampoValor, 8, 0, "", true), E_INVALIDARG);
    EXPECT_EQ(m.AdicionaDetalhe(150, kTipoCampoValor, 8, 0, "", true), E_INVALIDARG);
    EXPECT_EQ(m.AdicionaDetalhe(103, 9, 8, 0, "", true), E_INVALIDARG);
}

TEST_F(Relatorio, ModeloAusenteOuNomeInseguroNaoDeixaNada) {
    // A symlink named like a model that points outside the folder.
    ASSERT_EQ(::symlink("/etc/passwd", inst.Em("link.modelo").c_str()), 0);
    // A real model file one level above the report folder, reachable only through a parent path.
    GravaArquivo(inst.Em("../fora.modelo"), kModeloPequeno);
    const struct {
        std::string arquivo;
        std::string modelo;
        HRESULT esperado;
    } casos[] = {
        {"saida.txt", "outro.modelo", kModeloRelatorioAusente},
        {"saida.txt", "link.modelo", E_ACCESSDENIED},
        {"saida.txt", "../fora.modelo", E_ACCESSDENIED},
        {"saida.txt", inst.Em("../fora.modelo"), E_ACCESSDENIED},
        {"../saida.txt", "", E_ACCESSDENIED},
        {"/tmp/saida.txt", "", E_ACCESSDENIED},
        {"sa\x01ida.txt", "", E_INVALIDARG},
        {".txt", "", E_INVALIDARG},
        {"", "", E_INVALIDARG},
        {std::string(130, 'a') + ".txt", "", kNomeArquivoLongo},
    };
    // No failed start leaves a report that can be generated.
    for (const auto& caso : casos) {
        CMontaRelatorio m;
        EXPECT_EQ(IniciaPequeno(m, caso.arquivo, caso.modelo), caso.esperado) << caso.arquivo;
        EXPECT_EQ(m.GeraRelatorio(), E_UNEXPECTED);
    }
    // Only the fixture's model and the symlink remain; the model above the folder does not count
    // here.
    EXPECT_EQ(inst.Nomes(), (std::vector<std::string>{"CBN.modelo", "link.modelo"}));
    CMontaRelatorio m;
    // A full path inside the report folder is accepted, the model name matches regardless of case,
    // and the PDF takes the output file's base name.
    ASSERT_EQ(IniciaPequeno(m, inst.Em("no.caminho.txt"), inst.Em("cbn.MODELO")), S_OK);
    ASSERT_EQ(m.GeraRelatorio(), S_OK);
    EXPECT_TRUE(std::filesystem::exists(inst.Em("no.caminho.pdf")));
}

TEST_F(Relatorio, DiscoCheioNaoDeixaNada) {
    CMontaRelatorio m;
    Pequeno(m);
    // A 4000-byte RLIMIT_FSIZE makes writes past that size fail. SIGXFSZ is ignored so the process
    // gets the error instead of being killed.
    rlimit anterior{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &anterior), 0);
    const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit pequeno = anterior;
    pequeno.rlim_cur = 4000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &pequeno), 0);
    const HRESULT hr = m.GeraRelatorio();
    ::setrlimit(RLIMIT_FSIZE, &anterior);
    std::signal(SIGXFSZ, sinal);
    // No partial file survives the failed write.
    EXPECT_EQ(hr, kRelatorioNaoGravado);
    EXPECT_EQ(inst.Nomes(), std::vector<std::string>{"CBN.modelo"});
}

// Without the capability that lets the superuser write anywhere, for as long as the object lives.
class SemSuperusuario {
  public:
    SemSuperusuario() {
        ::syscall(SYS_capget, &cabecalho_, antes_);
        // Only the effective set changes, and CAP_DAC_OVERRIDE lies in the first 32-bit word, so
        // the second word is copied unchanged.
        __user_cap_data_struct depois[2] = {antes_[0], antes_[1]};
        depois[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        ::syscall(SYS_capset, &cabecalho_, depois);
    }
    ~SemSuperusuario() { ::syscall(SYS_capset, &cabecalho_, antes_); }

  private:
    // Version 3 headers use two data structs, one per 32 capability bits; pid 0 means the calling
    // thread.
    __user_cap_header_struct cabecalho_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct antes_[2]{};
};

TEST_F(Relatorio, PastaSomenteLeituraNaoDeixaNada) {
    CMontaRelatorio m;
    Pequeno(m);
    // The folder becomes read-only, and dropping CAP_DAC_OVERRIDE makes this hold even when the
    // tests run as root.
    ASSERT_EQ(::chmod(inst.Pasta().c_str(), 0555), 0);
    HRESULT hr;
    {
        const SemSuperusuario sem;
        hr = m.GeraRelatorio();
    }
    ::chmod(inst.Pasta().c_str(), 0755);
    EXPECT_EQ(hr, kRelatorioNaoGravado);
    EXPECT_EQ(inst.Nomes(), std::vector<std::string>{"CBN.modelo"});
    // With permissions back, the same object generates successfully, so a failed write keeps the
    // report's content.
    EXPECT_EQ(m.GeraRelatorio(), S_OK);
}

}  // namespace
