// The cost of a refresh that scans many small record files, as the statement tree does for every
// account: each scan opens a file, reads it to its end and closes it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/test_support.h"
#include "server/storage/record_file.h"

namespace {

constexpr int kArquivos = 50;
constexpr uint32_t kRegistros = 100;
constexpr size_t kTamanho = 24;

// Temporary hives (the error mark's home) and kArquivos files of kRegistros records.
struct Pasta {
    Pasta() {
        const std::vector<char> registro(kTamanho, 'x');
        for (int i = 1; i <= kArquivos; ++i) {
            char nome[16];
            std::snprintf(nome, sizeof nome, "CLE%05d.001", i);
            caminhos.push_back(hives.Pasta().Em(nome));
            CArquivoDados arquivo;
            arquivo.Abre(caminhos.back(), 'G', kTamanho, true);
            for (uint32_t n = 1; n <= kRegistros; ++n) {
                uint32_t posicao = 0;
                arquivo.GravaRegistro(registro.data(), &posicao, kTamanho);
            }
        }
    }

    HivesTemporarios hives;
    std::vector<std::string> caminhos;
};

void VarreArquivosAteOFim(benchmark::State& state) {
    static Pasta pasta;
    for (auto _ : state) {
        uint32_t total = 0;
        for (const std::string& caminho : pasta.caminhos) {
            CArquivoDados arquivo;
            arquivo.Abre(caminho, 'L', kTamanho, false);
            const char* registros = nullptr;
            uint32_t quantidade = 0;
            for (uint32_t n = 1; arquivo.LeRegistros(n, &registros, &quantidade) == 0;
                 n += quantidade) {
                total += quantidade;
            }
        }
        benchmark::DoNotOptimize(total);
    }
}

BENCHMARK(VarreArquivosAteOFim)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
