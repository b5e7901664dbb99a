// The cost of crossing to a real rivedu on a Unix socket, beside the same work in process:
// 10,000 sequential Le calls, the same calls answered at once by the server's shell (the
// transport alone), and one BuscaRegistrosMovimento of 10,000 entries. The "ComNucleoOcupado"
// variants measure the small calls again while a child process keeps one processor busy (it
// inherits the benchmark's processor affinity: run the benchmark under `taskset -c` on two
// processors to see one of them taken).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "foundation/registry.h"
#include "foundation/test_support.h"
#include "server/host/rpc/activation.h"
#include "server/statements/tqcl_extrato.h"
#include "suite/instalacao_temporaria.h"
#include "suite/registra_servicos.h"

namespace {

constexpr int kEntradas = 10000;

struct Ambiente {
    Ambiente() {
        UsaSocketTemporario(hives.Pasta());
        std::string erro;
        InstalaComEmpresa(hives.Pasta(), "BENCH",
                          std::string(VOZ_SHARE_DIR) + "/exemplos/empresa-demo.json", erro);
        RegistraServicosSuite();
        ExecutaPrograma(RIVEDU_PATH, {"-RegServer"});
        TQCL_Extrato local;
        local.Inicializa("BENCH", 1, 1);
        tagREGEXT_BANPS e{};
        std::strcpy(e.Data, "18/06/10");
        e.Natureza = '+';
        std::strcpy(e.cHistBco, "LANCAMENTO");
        for (int i = 1; i <= kEntradas; ++i) {
            e.Valor.int64 = i;
            int32_t posicao = 0;
            local.GravaEx(1, 1, 0, e, 0, &posicao);
            posicoes.push_back(posicao);
        }
        rivedu::CriaInstancia(CLSID_TQCL_Extrato, &remoto);
        remoto->Inicializa("BENCH", 1, 1);
        remoto->InicializaExtrato(1, 1);
        rivedu::CriaInstancia(CLSID_TQCL_Extrato, &semSessao);
    }

    HivesTemporarios hives;
    std::vector<int32_t> posicoes;
    std::unique_ptr<ITQCL_Extrato> remoto;
    // An object without Inicializa: its server shell answers E_UNEXPECTED with no work at all.
    std::unique_ptr<ITQCL_Extrato> semSessao;
};

Ambiente& Dados() {
    static Ambiente ambiente;
    return ambiente;
}

void Le(benchmark::State& state, ITQCL_Extrato& extrato) {
    tagREGEXT_BANPS e{};
    for (auto _ : state) {
        for (int i = 0; i < kEntradas; ++i) {
            extrato.Le(Dados().posicoes[static_cast<size_t>(i)], &e);
        }
    }
}

void BuscaRegistros(benchmark::State& state, ITQCL_Extrato& extrato) {
    std::vector<tagREGEXT_BANPS> registros(kEntradas);
    for (auto _ : state) {
        extrato.BuscaRegistrosMovimento(1, 1, kEntradas, Dados().posicoes.data(), registros.data());
        benchmark::DoNotOptimize(registros.data());
    }
}

TQCL_Extrato& Local() {
    static TQCL_Extrato local;
    static bool pronto = [] {
        local.Inicializa("BENCH", 1, 1);
        local.InicializaExtrato(1, 1);
        return true;
    }();
    (void)pronto;
    return local;
}

// A child process that spins for as long as the object lives.
class NucleoOcupado {
  public:
    NucleoOcupado() : filho_(::fork()) {
        if (filho_ == 0) {
            for (;;) {
                benchmark::ClobberMemory();
            }
        }
    }
    ~NucleoOcupado() {
        if (filho_ > 0) {
            ::kill(filho_, SIGKILL);
            ::waitpid(filho_, nullptr, 0);
        }
    }
    NucleoOcupado(const NucleoOcupado&) = delete;
    NucleoOcupado& operator=(const NucleoOcupado&) = delete;

  private:
    pid_t filho_;
};

void LeEmProcesso(benchmark::State& s) {
    Dados(), Le(s, Local());
}
void LeNoServidor(benchmark::State& s) {
    Le(s, *Dados().remoto);
}
void ChamadaSemTrabalhoNoServidor(benchmark::State& s) {
    Le(s, *Dados().semSessao);
}
void BuscaRegistrosEmProcesso(benchmark::State& s) {
    Dados(), BuscaRegistros(s, Local());
}
void BuscaRegistrosNoServidor(benchmark::State& s) {
    BuscaRegistros(s, *Dados().remoto);
}

void LeEmProcessoComNucleoOcupado(benchmark::State& s) {
    Dados();
    NucleoOcupado ocupado;
    Le(s, Local());
}
void LeNoServidorComNucleoOcupado(benchmark::State& s) {
    Dados();
    NucleoOcupado ocupado;
    Le(s, *Dados().remoto);
}
void ChamadaSemTrabalhoComNucleoOcupado(benchmark::State& s) {
    Dados();
    NucleoOcupado ocupado;
    Le(s, *Dados().semSessao);
}

BENCHMARK(LeEmProcesso)->Unit(benchmark::kMillisecond);
BENCHMARK(LeNoServidor)->Unit(benchmark::kMillisecond);
BENCHMARK(ChamadaSemTrabalhoNoServidor)->Unit(benchmark::kMillisecond);
BENCHMARK(BuscaRegistrosEmProcesso)->Unit(benchmark::kMillisecond);
BENCHMARK(BuscaRegistrosNoServidor)->Unit(benchmark::kMillisecond);
BENCHMARK(LeEmProcessoComNucleoOcupado)->Unit(benchmark::kMillisecond);
BENCHMARK(LeNoServidorComNucleoOcupado)->Unit(benchmark::kMillisecond);
BENCHMARK(ChamadaSemTrabalhoComNucleoOcupado)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
