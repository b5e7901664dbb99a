// The customer reconciliation report (COC) of a year: 10 customer accounts with 2,000 journal
// entries and 1,000 accounts with 200,000 entries, in 12 monthly files on a real suite
// installation, the three files written. Every invoice is paid in the same month under its key
// (the complement's first line, 00k-01). The counter "pico_rss_mb" is the
// process's peak resident memory after the run.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/diario_em_memoria.h"
#include "bench/instalacao_medicao.h"
#include "foundation/dates.h"
#include "server/reconciliation/diario_teste.h"
#include "server/settings/mestre_base.h"

namespace {

constexpr const char* kEmpresa = "BENCH";
constexpr uint16_t kCaixa = 3;
constexpr uint16_t kReceita = 4;
constexpr uint16_t kPrimeiroCliente = 10;
constexpr int16_t kHistorico = 1;

std::string Cadastro(int contas) {
    std::string plano =
        R"({"numero": 2, "classificacao": "1.1.03", "codigo": "1.1.03", "nome": "CLIENTES",
            "tipo": "G"},
           {"numero": 3, "classificacao": "1.1.01", "codigo": "1.1.01", "nome": "CAIXA",
            "tipo": "A"},
           {"numero": 4, "classificacao": "3.1.01", "codigo": "3.1.01", "nome": "VENDAS",
            "tipo": "A"})";
    for (int c = 0; c < contas; ++c) {
        const std::string n = std::to_string(c + 1);
        plano += R"(, {"numero": )" + std::to_string(kPrimeiroCliente + c) +
                 R"(, "classificacao": "1.1.03.)" + n + R"(", "codigo": "1.1.03.)" + n +
                 R"(", "codigo_reduzido": ")" + n + R"(", "nome": "Cliente )" + n +
                 R"(", "tipo": "A"})";
    }
    return R"({
  "empresa": {"razao_social": "Empresa de Medição Ltda.", "periodo_inicial": "01/01/2010",
              "periodo_final": "31/12/2010"},
  "filiais": [{"numero": 1, "codigo": 1, "nome": "MATRIZ"}],
  "usuarios": [{"numero": 1, "nome": "Ana", "supervisor": true, "permissao_contabil": true,
                "acessos": [2, 3], "filiais": [1]}],
  "historicos": [{"numero": 1, "codigo": "001", "descricao": "NF *N"}],
  "configuracao_conciliacao": {"clientes": {"periodo_inicial": "01/01/2010",
                                            "periodo_final": "31/12/2010", "grupos": [2]}},
  "plano_contas": [)" +
           plano + "]}";
}

// n entries: invoice k (debit to its customer) and its payment (credit), or one invoice in ten
// paid in two parts.
void GravaDiario(const std::string& pasta, int contas, int n) {
    DiarioEmMemoria diario;
    for (int i = 0; i < n; ++i) {
        const int fatura = i / 2;
        const uint16_t cliente = static_cast<uint16_t>(kPrimeiroCliente + fatura % contas);
        const uint16_t mes = CodificaMesAno(1 + static_cast<unsigned>(fatura % 12), 2010);
        const int64_t valor = 10000 * (100 + fatura % 97);
        const bool pagamento = i % 2 == 1;
        diario.Lanca(
            mes,
            Lancamento(static_cast<uint8_t>(1 + i % 28), valor, pagamento ? kCaixa : cliente,
                       pagamento ? cliente : kReceita, kHistorico, 1, fatura),
            "00" + std::to_string(fatura) + "-01\nPARCELA 1");
    }
    diario.Grava(pasta);
}

// The installation, the history whose complement's first line is the document, the journal.
struct Cenario {
    Cenario(int contas, int lancamentos) : instalacao(kEmpresa, Cadastro(contas)) {
        _REG_CONC_CLI_FOR_PS tabelas{};
        tabelas.iTabHisCli[0] = kHistorico;
        tabelas.iPosHisCli[0] = 1;
        CMestreBase mestre;
        if (instalacao.falha.empty() &&
            (mestre.Inicializa(kEmpresa, 1, 1) != S_OK || mestre.GravaHisCCF(&tabelas) != S_OK)) {
            instalacao.falha = "as tabelas de históricos não foram gravadas";
        }
        GravaDiario(instalacao.Dados(), contas, lancamentos);
    }

    InstalacaoMedicao instalacao;
};

void RelatorioClientes(benchmark::State& state) {
    Cenario cenario(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!cenario.instalacao.falha.empty()) {
        state.SkipWithError(cenario.instalacao.falha.c_str());
        return;
    }
    TQCL_Conciliacao conciliacao;
    conciliacao.Inicializa(kEmpresa, 1, 1);
    for (auto _ : state) {
        std::string modelo = "COC.modelo";
        const HRESULT hr = conciliacao.GeraRelatorioConcClientes(
            "COC-bench.txt", &modelo, "Empresa de Medição Ltda.", CodificaData(1, 1, 2010),
            CodificaData(31, 12, 2010), 'C', 0, 0, 0, 0);
        if (hr < state.range(1)) {
            state.SkipWithError(("o relatório falhou: " + std::to_string(hr)).c_str());
            break;
        }
    }
    RegistraPicoMemoria(state);
}
BENCHMARK(RelatorioClientes)
    ->Args({10, 2000})
    ->Args({1000, 200000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
