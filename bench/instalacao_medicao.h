// For the report benchmarks: a real suite installation in a temporary folder with one company
// loaded from a company file and the default report models; and the process's peak resident
// memory as the counter "pico_rss_mb" (runs go from the smallest up, so each figure covers the
// runs before it too).
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "foundation/test_support.h"
#include "server/reports/builder/default_models.h"
#include "server/reports/tqcl_conciliacao.h"
#include "suite/instalacao_temporaria.h"
#include "suite/registra_servicos.h"

struct InstalacaoMedicao {
    // `falha` tells what went wrong; empty when the installation is ready.
    InstalacaoMedicao(const std::string& empresa, const std::string& cadastroJson) {
        RegistraServicosSuite();
        std::string erro;
        const std::string cadastro = hives.Pasta().Em("empresa.json");
        GravaArquivo(cadastro, cadastroJson);
        if (FAILED(InstalaComEmpresa(hives.Pasta(), empresa, cadastro, erro)) ||
            FAILED(CriaModelosPadrao(hives.Pasta().Em("instalacao/Relatorios")))) {
            falha = erro.empty() ? "a instalação falhou" : erro;
        }
    }
    // The company's data folder.
    std::string Dados() const { return hives.Pasta().Em("dados"); }

    HivesTemporarios hives;
    std::string falha;
};

inline void RegistraPicoMemoria(benchmark::State& state) {
    rusage uso{};
    ::getrusage(RUSAGE_SELF, &uso);
    state.counters["pico_rss_mb"] = static_cast<double>(uso.ru_maxrss) / 1024.0;
}

// Runs `relatorio(conciliacao)` once per iteration on a TQCL_Conciliacao of the company; the run
// stops with an error when the installation failed or a report gives another result than
// `esperado`. Then records the peak memory.
template <class Relatorio>
void MedeRelatorio(benchmark::State& state, const InstalacaoMedicao& instalacao,
                   const std::string& empresa, HRESULT esperado, Relatorio relatorio) {
    if (!instalacao.falha.empty()) {
        state.SkipWithError(instalacao.falha.c_str());
        return;
    }
    TQCL_Conciliacao conciliacao;
    conciliacao.Inicializa(empresa, 1, 1);
    for (auto _ : state) {
        const HRESULT hr = relatorio(conciliacao);
        if (hr != esperado) {
            state.SkipWithError(("o relatório falhou: " + std::to_string(hr)).c_str());
            break;
        }
    }
    RegistraPicoMemoria(state);
}
