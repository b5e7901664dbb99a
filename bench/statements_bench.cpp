// Statement store costs: counting a statement of 1,000,000 entries against a plain sequential
// read of the same file, and fetching 10,000 entries by position.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "foundation/dates.h"
#include "foundation/registry.h"
#include "foundation/test_support.h"
#include "server/statements/extrato_base.h"
#include "server/statements/statement_records.h"

namespace {

// Each entry i holds the value i*100 and the date 1 Jan 2010 plus i%365 days, so entry 365 falls
// back on 1 Jan and entry 366 on 2 Jan.
constexpr uint32_t kEntradas = 1000000;

// A company with one statement of kEntradas entries, written straight as file bytes.
struct Empresa {
    // Registers company BENCH with its CL folder in the temporary hives, then writes both files. A
    // zeroed record goes first in each, so the generated entries start at the second record.
    Empresa() {
        CRegistro reg;
        reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Empresas\\BENCH");
        reg.GravaTexto("CL", hives.Pasta().Caminho());
        std::ofstream cle(hives.Pasta().Em("CLE00001.001"), std::ios::binary);
        std::ofstream clc(hives.Pasta().Em("CLC00001.001"), std::ios::binary);
        RegistroExtrato zero{};
        RegistroComplemento zeroC{};
        cle.write(reinterpret_cast<const char*>(&zero), sizeof zero);
        clc.write(reinterpret_cast<const char*>(&zeroC), sizeof zeroC);
        const uint16_t inicio = CodificaData(1, 1, 2010);
        for (uint32_t i = 1; i <= kEntradas; ++i) {
            RegistroExtrato r{};
            r.Valor.int64 = i * 100;
            r.iData = SomaDias(inicio, static_cast<int32_t>(i % 365));
            // Odd entries get flag 1 and even entries get 0.
            r.cFlags = i % 2;
            r.cVersao = 1;
            // Entry i points at complement i, which is the i-th record written to the parallel CLC
            // file in the same step.
            GravaPonteiroComplemento(r, i);
            RegistroComplemento c{};
            std::strcpy(c.cHistBco, "LANCAMENTO DE TESTE");
            cle.write(reinterpret_cast<const char*>(&r), sizeof r);
            clc.write(reinterpret_cast<const char*>(&c), sizeof c);
        }
    }
    std::string Principal() const { return hives.Pasta().Em("CLE00001.001"); }

    HivesTemporarios hives;
};

// The fixture is built on the first call and then shared by every benchmark. Each benchmark calls
// this before opening the store, so the registry key and the files already exist.
Empresa& Dados() {
    static Empresa empresa;
    return empresa;
}

// Baseline cost: the main file is read end to end in 64 KiB blocks with raw read calls, and the
// byte total is kept alive.
void LeituraSimples(benchmark::State& state) {
    const std::string caminho = Dados().Principal();
    std::vector<char> bloco(65536);
    for (auto _ : state) {
        const int fd = ::open(caminho.c_str(), O_RDONLY);
        size_t total = 0;
        for (ssize_t n; (n = ::read(fd, bloco.data(), bloco.size())) > 0;) {
            total += static_cast<size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(LeituraSimples)->Unit(benchmark::kMillisecond);

void BuscaQuantidadeMovimento(benchmark::State& state) {
    Dados();
    CExtratoBase extrato;
    extrato.CCNSBase::Inicializa("BENCH", 1, 1);
    for (auto _ : state) {
        int32_t n = 0;
        extrato.BuscaQuantidadeMovimento(1, 1, 0, 0, &n);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BuscaQuantidadeMovimento)->Unit(benchmark::kMillisecond);

void BuscaRegistrosMovimento10000(benchmark::State& state) {
    Dados();
    CExtratoBase extrato;
    extrato.CCNSBase::Inicializa("BENCH", 1, 1);
    std::vector<int32_t> posicoes(10000);
    for (size_t i = 0; i < posicoes.size(); ++i) {
        // The positions run 1, 98, 195, and so on up to 969,904, spread across the whole
        // million-entry file.
        posicoes[i] = static_cast<int32_t>(1 + i * 97);
    }
    std::vector<tagREGEXT_BANPS> registros(posicoes.size());
    for (auto _ : state) {
        extrato.BuscaRegistrosMovimento(1, 1, static_cast<int32_t>(posicoes.size()),
                                        posicoes.data(), registros.data());
        benchmark::DoNotOptimize(registros.data());
    }
}
BENCHMARK(BuscaRegistrosMovimento10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
