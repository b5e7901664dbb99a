// The report builder writing a bank reconciliation report of 1,000 and of 100,000 lines into its
// three files (PDF, XLSX, CSV), with the default model, with and without a drill-down column, as
// the reconciliation report feeds it: every value a text, the first line declaring the columns.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/registry.h"
#include "foundation/test_support.h"
#include "server/reports/builder/default_models.h"
#include "server/reports/builder/monta_relatorio.h"

namespace {

// The text of column `id` on line i.
std::string Valor(int32_t id, int64_t i) {
    // Sized for the longest text any case below writes with snprintf.
    char texto[96];
    switch (id) {
        case 101:
            std::snprintf(texto, sizeof texto, "%02d/%02d/10", static_cast<int>(i % 28 + 1),
                          static_cast<int>(i % 12 + 1));
            return texto;
        case 102:
            return std::to_string(100000 + i);
        case 103:
            std::snprintf(texto, sizeof texto, "%d.%03d,%02d%c", static_cast<int>(i % 90 + 1),
                          static_cast<int>(i % 1000), static_cast<int>(i % 100), i % 2 ? '+' : '-');
            return texto;
        case 104:
            std::snprintf(texto, sizeof texto, "0210-%d", static_cast<int>(i));
            return texto;
        // Every tenth line (i%10 == 0) gets the long description, so column widths vary.
        case 105:
            return i % 10 ? "PAGTO FORNECEDOR NF " + std::to_string(i) + " REF 02/10"
                          : "TRANSFERENCIA ENTRE CONTAS DA MESMA TITULARIDADE CONFORME "
                            "AUTORIZACAO DO DIRETOR FINANCEIRO " +
                                std::to_string(i);
        // One line in three (i%3 == 0) reads "N".
        case 106:
            return i % 3 ? "S" : "N";
        default:
            return std::to_string(i);
    }
}

void Relatorio(benchmark::State& state) {
    HivesTemporarios hives;
    CRegistro reg;
    // The reports folder is recorded under this key and created before the default models are
    // written into it.
    reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire");
    const std::string pasta = hives.Pasta().Em("Relatorios");
    reg.GravaTexto("Relatorios", pasta);
    std::filesystem::create_directories(pasta);
    CriaModelosPadrao(pasta);
    const int64_t linhas = state.range(0);
    for (auto _ : state) {
        // A new builder on each iteration, so no lines carry over between runs.
        CMontaRelatorio m;
        if (FAILED(m.Inicializa("DEMO", 1, 1, "EMPRESA DEMONSTRAÇÃO LTDA", "CL", "CBN",
                                "conciliacao.txt", "", 0))) {
            state.SkipWithError("Inicializa");
            // Return rather than break, so a failed run records no items processed.
            return;
        }
        m.SetCabecalhoPeriodo(28856 + 30000, 28856 + 30027, 0);
        m.AdicionaLinhaEspecial(kLinhaDupla);
        m.AdicionaLinha("Conta:   1.1.01 - BANCO DO BRASIL");
        m.AdicionaLinhaEspecial(kLinhaSeparadora);
        for (int64_t i = 0; i < linhas; ++i) {
            m.InicializaLinha();
            for (int32_t k = 0; k < m.GetQtdeCampos(); ++k) {
                int32_t id = 0;
                // Each field of the model gives the id of its column; Valor builds that column's
                // text for this line.
                m.GetCampoEscolhido(k, &id);
                const std::string texto = Valor(id, i);
                // The size counts the terminating zero byte of the text as well.
                m.Adiciona(texto.c_str(), static_cast<int32_t>(texto.size() + 1));
                // The columns are declared on the first line only, one call per field id.
                if (i == 0) {
                    m.AdicionaDetalhe(id, kTipoCampoTexto, 512, 0, "", true);
                }
            }
            m.FinalizaLinha();
        }
        // The drill-down command is set only after all lines are added, just before the files are
        // generated.
        if (state.range(1) != 0) {
            m.SetCmdCallbackCampo(104, "ZAVIDO -E\"%1\" -U%2 -L%3 -A\"%4\"");
        }
        if (FAILED(m.GeraRelatorio())) {
            state.SkipWithError("GeraRelatorio");
            return;
        }
    }
    // With items counted as iterations × lines, the rate reads as lines per second.
    state.SetItemsProcessed(state.iterations() * linhas);
}
// Second argument: 1 with the drill-down links, 0 without.
BENCHMARK(Relatorio)
    ->ArgsProduct({{1000, 100000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
