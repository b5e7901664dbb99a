// The statement grid of the desktop client with 100,000 entries, in process: loading them into the
// grid's model, and sorting the rows by a text column ("Descrição Movimento") and by a date column
// ("Data"), each with and without a table view showing the model.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include <cstdio>
#include <cstring>
#include <vector>

#include "client/razuda/extratos/colunas_extrato.h"
#include "client/razuda/extratos/modelo_lancamentos.h"
#include "foundation/dates.h"

namespace {

constexpr int kLancamentos = 100000;

// Two years of entries from 01/07/2026, across the wrap of the date numbers after 2026, with
// histories and amounts in no order.
const std::vector<tagREGEXT_BANPS>& Lancamentos() {
    static const std::vector<tagREGEXT_BANPS> lancamentos = [] {
        std::vector<tagREGEXT_BANPS> v(kLancamentos);
        const uint16_t inicio = CodificaData(1, 7, 2026);
        uint32_t semente = 12345;
        for (int i = 0; i < kLancamentos; ++i) {
            semente = semente * 1103515245u + 12345u;
            tagREGEXT_BANPS& e = v[static_cast<std::size_t>(i)];
            e.Posicao = static_cast<uint32_t>(i + 1);
            DataParaTextoExato(SomaDias(inicio, static_cast<int32_t>(semente % 730)), e.Data);
            e.Valor.int64 = static_cast<int64_t>(semente % 10'000'000) * 100;
            e.Natureza = semente & 1 ? '+' : '-';
            e.Conciliado = 'N';
            std::snprintf(e.cHistBco, sizeof e.cHistBco, "HISTORICO %07u",
                          (semente >> 8) % 1'000'000);
        }
        return v;
    }();
    return lancamentos;
}

void Carrega(benchmark::State& state) {
    ModeloLancamentos modelo;
    QTableView vista;
    if (state.range(0) != 0) {
        vista.setModel(&modelo);
    }
    for (auto _ : state) {
        modelo.Carrega(Lancamentos());
        benchmark::DoNotOptimize(modelo.rowCount());
    }
}
BENCHMARK(Carrega)->ArgName("vista")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void Ordena(benchmark::State& state, int coluna) {
    ModeloLancamentos modelo;
    QTableView vista;
    if (state.range(0) != 0) {
        vista.setModel(&modelo);
    }
    for (auto _ : state) {
        state.PauseTiming();
        modelo.Carrega(Lancamentos());
        state.ResumeTiming();
        modelo.OrdenaPelaColuna(coluna);
        modelo.OrdenaPelaColuna(coluna);
        benchmark::DoNotOptimize(modelo.LancamentoDaLinha(0));
    }
}
BENCHMARK_CAPTURE(Ordena, texto_nos_dois_sentidos, kColDescricaoMovimento)
    ->ArgName("vista")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ordena, data_nos_dois_sentidos, kColData)
    ->ArgName("vista")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
