// The treasury pending-items report (CBT) of a year of one bank account with 1,000 and with
// 100,000 statement entries and as many treasury entries (half money in, half money out, half of
// them reconciled, one in ten described by two items), the three files written, on a real suite
// installation. The counter "pico_rss_mb" is the process's peak resident memory after the run.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ano_de_lancamentos.h"
#include "bench/instalacao_medicao.h"

namespace {

constexpr uint16_t kBanco = 3;
constexpr const char* kEmpresa = "BENCH";

constexpr const char* kCadastro = R"({
  "empresa": {"razao_social": "Empresa de Medição Ltda.", "periodo_inicial": "01/01/2010",
              "periodo_final": "31/12/2010"},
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
  "formas_pagamento": [{"numero": 1, "nome": "CHEQUE"}],
  "tipos_documento": [{"numero": 1, "nome": "NOTA FISCAL"}],
  "contas_bancarias": [{"conta": 3, "banco": "001", "numero": "1", "filiais": [1],
                        "saldo_inicial": "1.000,00", "data_saldo_inicial": "31/12/2009"}],
  "tesouraria": [)";

// One treasury entry a day of 2010 in turn, with the statement's amounts and documents.
std::string Tesouraria(int n) {
    std::string json;
    for (int i = 0; i < n; ++i) {
        const bool entrada = i % 2 == 0;
        const std::string data = DataParaTexto(CodificaData(1 + i % 28, 1 + i % 12, 2010));
        const std::string dia = data.substr(0, 6) + "2010";
        const std::string valor = std::to_string(1 + i % 997) + ",00";
        json += std::string(i == 0 ? "" : ",\n") + R"({"data_lancamento": ")" + dia +
                R"(", "data_disponibilidade": ")" + dia + R"(", "documento": ")" +
                std::to_string(i) + R"(", "valor": ")" + valor + R"(", "filial": 1, )" +
                (entrada ? R"("conta_entrada": 3)" : R"("conta_saida": 3, "cheque": 1)") +
                R"(, "historico": 1, "complemento": "NF )" + std::to_string(i) +
                R"(\n12/10", "forma_pagamento": 1)";
        if (i % 4 < 2) {
            json += std::string(R"(, ")") +
                    (entrada ? "conciliacao_entrada" : "conciliacao_saida") + R"(": {"numero": )" +
                    std::to_string(i + 1) + R"(, "tipo": "A"})";
        }
        if (i % 10 == 5) {
            json += R"(, "tipo_documento_transacao": 3, "itens": [)"
                    R"({"conta": 6, "valor": "1,00", "historico": 1, "tipo_documento": 1, )"
                    R"("documento": "NF 1", "complemento": "1\n12/10"}, )"
                    R"({"conta": 9, "valor": "2,00", "tipo_documento": 1, "documento": "NF 2"}])";
        }
        json += "}";
    }
    return json + "]}";
}

struct Cenario {
    explicit Cenario(int n) : instalacao(kEmpresa, kCadastro + Tesouraria(n)) {
        if (instalacao.falha.empty()) {
            GravaAnoDeLancamentos(instalacao.Dados(), kBanco, n);
        }
    }

    InstalacaoMedicao instalacao;
};

void RelatorioTesouraria(benchmark::State& state) {
    const Cenario cenario(static_cast<int>(state.range(0)));
    MedeRelatorio(state, cenario.instalacao, kEmpresa, 1, [](TQCL_Conciliacao& conciliacao) {
        return conciliacao.GeraRelatorioConcTesouraria(
            "CBT-bench.txt", "Empresa de Medição Ltda.", "", 1, kBanco, CodificaData(1, 1, 2010),
            CodificaData(31, 12, 2010), 1, 0, 1, 0, 0, 1);
    });
}
BENCHMARK(RelatorioTesouraria)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
