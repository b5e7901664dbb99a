// The treasury pending-items report as people ask for it: a real conciliacao and a real rivedu on
// a small company of known numbers. In June 2010 the statement of account 3 (4.800,00 at the
// start) has two credits and two debits; the treasury has two money-in entries and six money-out
// entries available in June, one reconciled by hand with a number no statement entry carries. The
// automatic reconciliation, run on 03/07/2010, pairs the deposit of 02/06 and the cheque 5001 (an
// entry with three items). The treasury starts at 10.000,00 on 15/05 and gets 500,00 available
// on 25/05; a cheque of 25/06 becomes available only on 05/07.
#include <algorithm>
#include <cstdio>

#include "client/cli/linha_de_comando_teste.h"
#include "client/cli/saida_relatorio_teste.h"
#include "foundation/clock.h"
#include "foundation/registry.h"

namespace {

class RelatorioTesouraria : public LinhaDeComando {
  protected:
    RelatorioTesouraria()
        : LinhaDeComando("Empresa Tesouraria",
                         std::string(CLI_TESTDATA_DIR) + "/empresa-tesouraria.json") {}

    void SetUp() override {
        LinhaDeComando::SetUp();
        FixaRelogioEm3DeJulho();
        const std::vector<std::string> contaEPeriodo = {
            "--filial", "1", "--conta", "3", "--inicio", "01/06/2010", "--fim", "30/06/2010"};
        const SaidaPrograma importar = ImportaCopia(
            "Texto separado por ; (CSV)", std::string(CLI_TESTDATA_DIR) + "/extrato-tesouraria.csv",
            "01/06/2010", "30/06/2010", {"--filial", "1", "--conta", "3"});
        ASSERT_EQ(importar.codigo, 0) << importar.texto;
        const SaidaPrograma saldo =
            Conciliacao({"saldo", "--filial", "1", "--conta", "3", "--mes", "06/2010", "--anterior",
                         "4.800,00", "--atual", "6.187,50"});
        ASSERT_EQ(saldo.codigo, 0) << saldo.texto;
        std::vector<std::string> conciliar = {"conciliar"};
        conciliar.insert(conciliar.end(), contaEPeriodo.begin(), contaEPeriodo.end());
        const SaidaPrograma conciliado = Conciliacao(conciliar);
        ASSERT_EQ(conciliado.codigo, 0) << conciliado.texto;
    }

    // Reconciliations are stamped with the program clock's day.
    static void FixaRelogioEm3DeJulho() {
        SYSTEMTIME real{};
        FileTimeToSystemTime(HoraLocalReal(), &real);
        char valor[96];
        std::snprintf(valor, sizeof valor,
                      "1;03/07/2010;09:00:00:000;%02u/%02u/%04u;%02u:%02u:%02u:000", real.wDay,
                      real.wMonth, real.wYear, real.wHour, real.wMinute, real.wSecond);
        CRegistro reg;
        ASSERT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, kChaveAmbiente), ERROR_SUCCESS);
        ASSERT_EQ(reg.GravaTexto("TQ_DATETIME", valor), ERROR_SUCCESS);
    }

    // Runs the report with the switches given and gives the rows of its CSV file (without the
    // byte order mark).
    std::vector<std::string> Relatorio(const std::vector<std::string>& chaves = {}) {
        std::vector<std::string> comando{"relatorio", "tesouraria", "--empresa", empresa_,
                                         "--filial",  "1",          "--conta",   "3",
                                         "--inicio",  "01/06/2010", "--fim",     "30/06/2010"};
        comando.insert(comando.end(), chaves.begin(), chaves.end());
        ultima = ExecutaPrograma(CONCILIACAO_PATH, comando);
        EXPECT_EQ(ultima.codigo, 0) << ultima.texto;
        return LinhasCsv(Caminho(".csv"));
    }
    // The path of the report file with that extension that the command printed.
    std::string Caminho(const std::string& extensao) const {
        return CaminhoImpresso(ultima.texto, extensao);
    }

    SaidaPrograma ultima;
};

const std::vector<std::string> kCabecalho = {
    "Data;Documento;Descrição;Número;Valor;Tipo;Conc.;Data Conc.;Histórico",
    "Conta:   1.1.01 - BANCO DO BRASIL;;;;;;;;"};

// Credits by date, then debits by document.
const std::vector<std::string> kExtrato = {
    "02/06/2010;;DEPÓSITO CLIENTE ALFA;101;1.500,00;+;S;03/07/2010;DEPÓSITO CLIENTE ALFA",
    "20/06/2010;;TED RECEBIDA CLIENTE BETA;502;250,00;+;N;;TED RECEBIDA CLIENTE BETA",
    "15/06/2010;;TARIFA BANCÁRIA;;12,50;-;N;;TARIFA BANCÁRIA",
    "05/06/2010;;CHEQUE COMPENSADO Nº 5001;5001;350,00;-;S;03/07/2010;CHEQUE COMPENSADO Nº 5001",
};

// Money in by date, then money out by document number (65537 after 7001); the entry of type 2
// without items has no description, the one of type 3 one line per item.
const std::vector<std::string> kTesouraria = {
    "02/06/2010;TED;RECEBIMENTO CLIENTE ALFA;101;1.500,00;Entrada;S;03/07/2010;"
    "RECEBIMENTO CLIENTE ALFA",
    "28/06/2010;TED;RECEBIMENTO CLIENTE GAMA;103;700,00;Entrada;N;;RECEBIMENTO CLIENTE GAMA",
    "14/06/2010;DÉBITO EM CONTA;;;45,00;Saída;N;;",
    "05/06/2010;CHEQUE;MATERIAL DE ESCRITÓRIO - NOTA FISCAL NF 123 - VLR 200,00;5001;350,00;Saída;"
    "S;03/07/2010;PAGTO 123 REF 06/10",
    ";;ALUGUEL - RECIBO REC 7 - VLR 100,00;;;;;;TARIFA BANCÁRIA",
    ";;FORNECEDORES - BOLETO BOL 9 - VLR 50,00;;;;;;",
    "10/06/2010;CHEQUE;PAGTO NF 55 REF 06/10;5002;80,00;Saída;N;;PAGTO NF 55 REF 06/10",
    "18/06/2010;CHEQUE;FORNECEDOR DELTA;5003;120,00;Saída;N;;FORNECEDOR DELTA",
    "26/06/2010;DÉBITO EM CONTA;PAGTO ALUGUEL REF 06/10;7001;60,00;Saída;S;00/00/0000;"
    "PAGTO ALUGUEL REF 06/10",
    "08/06/2010;DÉBITO EM CONTA;TARIFA BANCÁRIA;65537;30,00;Saída;N;;TARIFA BANCÁRIA",
};

std::string Linha(const std::string& rotulo, const std::string& valor) {
    return ";" + rotulo + ";;;" + valor + ";;;;";
}

// The summary; `simplificado` leaves out the rows marked so.
std::vector<std::string> Resumo(bool simplificado = false) {
    const struct {
        std::string linha;
        bool completo;
    } linhas[] = {
        {"RESUMO DO PERÍODO;;;;;;;;", false},
        {"EXTRATO;;;;;;;;", false},
        {Linha("Saldo Inicial", "4.800,00"), false},
        {Linha("     Entradas", "1.750,00"), false},
        {Linha("          Conciliadas", "1.500,00"), false},
        {Linha("          Não Conciliadas", "250,00"), false},
        {Linha("     Saídas", "362,50"), false},
        {Linha("          Conciliadas", "350,00"), false},
        {Linha("          Não Conciliadas", "12,50"), false},
        {Linha("     Entradas - Saídas", "1.387,50"), false},
        {Linha("Saldo Bancário", "6.187,50"), false},
        {Linha("Saldo Bancário - Saídas de Tesouraria Não Conciliadas", "5.912,50"), true},
        {"TESOURARIA;;;;;;;;", false},
        {Linha("Saldo Inicial", "10.500,00"), false},
        {Linha("     Entradas", "2.200,00"), false},
        {Linha("          Conciliadas", "1.500,00"), false},
        {Linha("          Não Conciliadas", "700,00"), false},
        {Linha("     Saídas", "685,00"), false},
        {Linha("          Conciliadas", "410,00"), false},
        {Linha("          Não Conciliadas", "275,00"), false},
        {Linha("          Cheques à Vista (Data Disponibilidade = Data Emissão)", "80,00"), true},
        {Linha("          Cheques a Prazo (Data Disponibilidade > 30/06/2010)", "400,00"), true},
        {Linha("     Entradas - Saídas", "1.515,00"), false},
        {Linha("Saldo Tesouraria", "12.015,00"), false},
        {Linha("Saldo Tesouraria - Saídas de Tesouraria Não Conciliadas", "11.740,00"), true},
        {Linha("Saldo Bancário - Saldo Tesouraria", "-5.827,50"), true},
    };
    std::vector<std::string> resumo;
    for (const auto& l : linhas) {
        if (!(simplificado && l.completo)) {
            resumo.push_back(l.linha);
        }
    }
    return resumo;
}

TEST_F(RelatorioTesouraria, ListaExtratoETesourariaEFechaComOResumo) {
    EXPECT_EQ(Relatorio(), Juntas({kCabecalho,
                                   {"EXTRATO BANCÁRIO;;;;;;;;"},
                                   kExtrato,
                                   {"TESOURARIA;;;;;;;;"},
                                   kTesouraria,
                                   Resumo()}));
    EXPECT_GT(std::filesystem::file_size(Caminho(".xlsx")), 0u);
    const std::string pdf = TextoDoPdf(Caminho(".pdf"));
    for (const char* texto :
         {"Tesouraria & Bancos Ltda.", "Pendências de Tesouraria e Extrato",
          "01/06/2010 a 30/06/2010", "Conc.", "RESUMO DO PERÍODO",
          "ALUGUEL - RECIBO REC 7 - VLR 100,00", "Saldo Bancário - Saldo Tesouraria"}) {
        EXPECT_NE(pdf.find(texto), std::string::npos) << texto << "\n" << pdf;
    }
    GuardaExemplo(Caminho(".pdf"), "relatorio-tesouraria-exemplo");
}

// Whatever is listed, every entry counts in the summary; pending lists get titles of their own.
TEST_F(RelatorioTesouraria, SituacaoEscolheAsLinhasSemMudarOResumo) {
    const auto so = [](const std::vector<std::string>& linhas, std::vector<size_t> indices) {
        std::vector<std::string> escolhidas;
        for (const size_t i : indices) {
            escolhidas.push_back(linhas[i]);
        }
        return escolhidas;
    };
    const struct {
        const char* situacao;
        std::vector<std::string> esperado;
    } casos[] = {
        {"pendentes", Juntas({kCabecalho,
                              {"PENDÊNCIAS DO EXTRATO BANCÁRIO;;;;;;;;"},
                              so(kExtrato, {1, 2}),
                              {"PENDÊNCIAS DA TESOURARIA;;;;;;;;"},
                              so(kTesouraria, {1, 2, 6, 7, 9}),
                              Resumo()})},
        {"conciliados", Juntas({kCabecalho,
                                {"EXTRATO BANCÁRIO;;;;;;;;"},
                                so(kExtrato, {0, 3}),
                                {"TESOURARIA;;;;;;;;"},
                                so(kTesouraria, {0, 3, 4, 5, 8}),
                                Resumo()})},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(Relatorio({"--situacao", caso.situacao}), caso.esperado) << caso.situacao;
    }
}

TEST_F(RelatorioTesouraria, ResumoSozinhoSimplificadoOuNenhum) {
    const struct {
        std::vector<std::string> chaves;
        std::vector<std::string> esperado;
    } casos[] = {
        {{"--somente-resumo"}, Juntas({kCabecalho, Resumo()})},
        {{"--somente-resumo", "--resumo-simplificado"}, Juntas({kCabecalho, Resumo(true)})},
        {{"--somente-resumo", "--sem-totalizacao"}, kCabecalho},
        {{"--sem-totalizacao"},
         Juntas({kCabecalho,
                 {"EXTRATO BANCÁRIO;;;;;;;;"},
                 kExtrato,
                 {"TESOURARIA;;;;;;;;"},
                 kTesouraria})},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(Relatorio(caso.chaves), caso.esperado) << caso.chaves.back();
    }
    const auto simplificado = Resumo(true);
    EXPECT_EQ(std::count_if(simplificado.begin(), simplificado.end(),
                            [](const std::string& l) { return l.starts_with(";"); }),
              18);
}

// Reconciliations made after the end of the period (here on 03/07) count as pending when asked.
TEST_F(RelatorioTesouraria, ConciliacoesPosterioresPodemContarComoPendentes) {
    const auto linhas = Relatorio({"--somente-resumo", "--sem-conciliacoes-posteriores"});
    for (const auto& [rotulo, valor] :
         {std::pair{"Saldo Bancário - Saídas de Tesouraria Não Conciliadas", "5.502,50"},
          std::pair{"Saldo Tesouraria - Saídas de Tesouraria Não Conciliadas", "11.330,00"}}) {
        EXPECT_NE(std::find(linhas.begin(), linhas.end(), Linha(rotulo, valor)), linhas.end())
            << rotulo;
    }
}

// The demo company's June 2010, as scripts/tarefa-principal.sh runs it: its treasury entries carry
// no availability date, so each is available on its posting date. Each treasury summary starts
// from the account's opening balance of 31/05 (every entry is of June), the cheque 854 that the
// bank has not cleared counts as at sight, and every treasury line shows its date.
class TesourariaDaDemonstracao : public LinhaDeComando {
  protected:
    void SetUp() override {
        LinhaDeComando::SetUp();
        ASSERT_EQ(
            Importa("OFX/OFC", "extrato-exemplo.ofx", {"--filial", "1", "--conta", "3"}).codigo, 0);
        ASSERT_EQ(
            Importa("Febraban 240", "extrato-exemplo-febraban240.ret", {"--filial", "0"}).codigo,
            1);
        ASSERT_EQ(Importa("Texto separado por ; (CSV)", "extrato-exemplo.csv",
                          {"--filial", "2", "--conta", "4"})
                      .codigo,
                  0);
    }

    std::vector<std::string> Relatorio(const char* filial, const char* conta) {
        const std::vector<std::string> junho = {"--conta",    conta,   "--inicio",
                                                "01/06/2010", "--fim", "30/06/2010"};
        std::vector<std::string> conciliar = {"conciliar", "--filial",
                                              std::string(conta) == "4" ? "0" : filial};
        conciliar.insert(conciliar.end(), junho.begin(), junho.end());
        EXPECT_EQ(Conciliacao(conciliar).codigo, 0) << conta;
        std::vector<std::string> relatorio = {"relatorio", "tesouraria", "--empresa",
                                              empresa_,    "--filial",   filial};
        relatorio.insert(relatorio.end(), junho.begin(), junho.end());
        const SaidaPrograma saida = ExecutaPrograma(CONCILIACAO_PATH, relatorio);
        EXPECT_EQ(saida.codigo, 0) << saida.texto;
        return LinhasCsv(CaminhoImpresso(saida.texto, ".csv"));
    }
};

// The rows from the one that starts with `inicio` on.
std::vector<std::string> DesdeALinha(const std::vector<std::string>& linhas,
                                     const std::string& inicio) {
    const auto achou = std::find_if(linhas.begin(), linhas.end(),
                                    [&](const std::string& l) { return l.starts_with(inicio); });
    return {achou, linhas.end()};
}

// The value of the summary's treasury row whose label starts with `rotulo`.
std::string ValorDaTesouraria(const std::vector<std::string>& linhas, const std::string& rotulo) {
    for (const std::string& linha :
         DesdeALinha(DesdeALinha(linhas, "RESUMO DO PERÍODO;"), "TESOURARIA;")) {
        const size_t rotuloFim = linha.find(';', 1);
        if (linha.starts_with(";") && linha.substr(1, rotuloFim - 1).starts_with(rotulo)) {
            const size_t valor = linha.find(';', linha.find(';', rotuloFim + 1) + 1) + 1;
            return linha.substr(valor, linha.find(';', valor) - valor);
        }
    }
    return "(sem a linha " + rotulo + ")";
}

TEST_F(TesourariaDaDemonstracao, DisponibilidadeEmBrancoEhADataDoLancamento) {
    const struct {
        const char* filial;
        const char* conta;
        const char* saldoInicial;
        const char* chequesAVista;
    } casos[] = {
        {"1", "3", "18.430,25", "640,00"},
        {"1", "15", "7.215,60", "0,00"},
        {"2", "4", "2.140,00", "0,00"},
    };
    for (const auto& caso : casos) {
        const auto linhas = Relatorio(caso.filial, caso.conta);
        EXPECT_EQ(ValorDaTesouraria(linhas, "Saldo Inicial"), caso.saldoInicial) << caso.conta;
        EXPECT_EQ(ValorDaTesouraria(linhas, "          Cheques à Vista"), caso.chequesAVista)
            << caso.conta;
        const auto tesouraria = DesdeALinha(linhas, "TESOURARIA;");
        const auto fim = std::find_if(tesouraria.begin(), tesouraria.end(),
                                      [](const std::string& l) { return l.starts_with("RESUMO"); });
        ASSERT_GT(fim - tesouraria.begin(), 1) << caso.conta;
        for (auto linha = tesouraria.begin() + 1; linha != fim; ++linha) {
            EXPECT_TRUE(linha->starts_with(";") || !linha->starts_with("00/00/"))
                << caso.conta << ": " << *linha;
        }
    }
}

}  // namespace
