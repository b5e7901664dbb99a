// The accounting reconciliation of a bank account over a year with 1,000 and with 100,000 journal
// entries against as many statement entries (half credits, half debits, amounts repeating so that
// many entries share one amount, most of them pairing).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ano_de_lancamentos.h"
#include "foundation/registry.h"
#include "foundation/suite/servicos_falsos.h"
#include "foundation/test_support.h"
#include "server/reconciliation/conciliacao_base.h"

namespace {

constexpr uint16_t kBanco = 3;

struct Cenario {
    explicit Cenario(int n) : servicos{1} {
        CRegistro reg;
        reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Empresas\\BENCH");
        reg.GravaTexto("CL", hives.Pasta().Caminho());
        reg.GravaTexto("CN", hives.Pasta().Caminho());
        RegistraPermissoesFalsas(servicos.Fabrica(), std::make_shared<std::vector<int16_t>>());
        GravaAnoDeLancamentos(hives.Pasta().Caminho(), kBanco, n);
    }

    HivesTemporarios hives;
    ServicosFalsos servicos;
};

void Concilia(benchmark::State& state) {
    Cenario cenario(static_cast<int>(state.range(0)));
    CConciliacaoBase base(FabricaFonteHistoricosVazia());
    base.Inicializa("BENCH", 1, 1);
    for (auto _ : state) {
        const HRESULT hr =
            base.Concilia(1, kBanco, CodificaData(1, 1, 2010), CodificaData(31, 12, 2010),
                          kOrigemArquivosContabeis, 1, 0);
        if (hr != S_OK || base.Lancamentos().size() != static_cast<size_t>(state.range(0))) {
            state.SkipWithError("a conciliação falhou");
            break;
        }
    }
    size_t conciliados = 0;
    for (const auto& e : base.Movimento()) {
        conciliados += e.Conciliado == 1 ? 1 : 0;
    }
    state.counters["conciliados"] = static_cast<double>(conciliados);
}
BENCHMARK(Concilia)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
