// The bank reconciliation report (CBN) of a year of one bank account with 1,000 and with 100,000
// statement entries against as many journal entries, the three files written, on a real suite
// installation. The counter "pico_rss_mb" is the process's peak resident memory after the run
// (runs go from the smallest up, so each figure covers the runs before it too).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ano_de_lancamentos.h"
#include "bench/instalacao_medicao.h"

namespace {

constexpr uint16_t kBanco = 3;
constexpr const char* kEmpresa = "BENCH";

constexpr const char* kCadastro = R"({
  "empresa": {"razao_social": "Empresa de Medição Ltda.", "periodo_inicial": "01/01/2010",
              "periodo_final": "31/12/2010", "inicio_conciliacao": "01/01/2010"},
  "filiais": [{"numero": 1, "codigo": 1, "nome": "MATRIZ"}],
  "usuarios": [{"numero": 1, "nome": "Ana", "supervisor": true, "permissao_contabil": true,
                "acessos": [2, 3], "filiais": [1]}],
  "historicos": [{"numero": 1, "codigo": "001", "descricao": "PAGTO *N REF *MA"}],
  "plano_contas": [
    {"numero": 3, "classificacao": "1.1.01", "codigo": "1.1.01", "nome": "BANCO", "tipo": "A",
     "caracteristica": 2},
    {"numero": 6, "classificacao": "1.1.03", "codigo": "1.1.03", "nome": "CLIENTES", "tipo": "A"},
    {"numero": 9, "classificacao": "2.1.01", "codigo": "2.1.01", "nome": "FORNECEDORES",
     "tipo": "A", "natureza": "C"}],
  "contas_bancarias": [{"conta": 3, "banco": "001", "numero": "1", "filiais": [1]}]
})";

struct Cenario {
    explicit Cenario(int n) : instalacao(kEmpresa, kCadastro) {
        if (instalacao.falha.empty()) {
            GravaAnoDeLancamentos(instalacao.Dados(), kBanco, n, 1);
        }
    }

    InstalacaoMedicao instalacao;
};

void RelatorioConciliacao(benchmark::State& state) {
    const Cenario cenario(static_cast<int>(state.range(0)));
    MedeRelatorio(state, cenario.instalacao, kEmpresa, static_cast<HRESULT>(2 * state.range(0)),
                  [](TQCL_Conciliacao& conciliacao) {
                      return conciliacao.GeraRelatorioConciliacao(
                          "CBN-bench.txt", "Empresa de Medição Ltda.", "", 1, kBanco,
                          CodificaData(1, 1, 2010), CodificaData(31, 12, 2010), 1, 0, 1, 0);
                  });
}
BENCHMARK(RelatorioConciliacao)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
