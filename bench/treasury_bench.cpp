// The automatic treasury reconciliation with 1,000 and with 100,000 statement entries against as
// many treasury entries (half credits, half debits, most of them pairing).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "foundation/dates.h"
#include "foundation/registry.h"
#include "foundation/suite/servicos_falsos.h"
#include "foundation/suite/tesouraria_em_memoria.h"
#include "foundation/test_support.h"
#include "server/statements/extrato_base.h"
#include "server/statements/statement_records.h"

namespace {

constexpr uint16_t kBanco = 3;

struct Cenario {
    explicit Cenario(int n) : servicos{1} {
        CRegistro reg;
        reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Empresas\\BENCH");
        reg.GravaTexto("CL", hives.Pasta().Caminho());
        reg.GravaTexto("DF", hives.Pasta().Caminho());
        std::string mestre(512, '\0');
        mestre[4] = 2;
        GravaArquivo(hives.Pasta().Em("CLMESTRE.DAT"), mestre);
        const uint16_t inicio = CodificaData(1, 1, 2010);
        for (int i = 0; i < n; ++i) {
            const bool credito = i % 2 == 0;
            RegistroExtrato e{};
            e.Valor.int64 = 100 * (1 + i % 997);
            e.Documento = i;
            e.iData = SomaDias(inicio, i % 300);
            e.cFlags = credito ? 1 : 0;
            e.cVersao = 1;
            extratos.push_back(e);
            tagREG_TESOURARIA_CONCILIACAO t{};
            t.vValor = e.Valor;
            std::snprintf(t.cNumeroDocumento, sizeof t.cNumeroDocumento, "%d",
                          i % 10 == 9 ? -5 : i);
            t.iDataLancamento = e.iData;
            (credito ? t.iPonteiroContaEnt : t.iPonteiroContaSai) = kBanco;
            t.iPonteiroFilial = 1;
            t.lPosicaoReg = i + 1;
            tesouraria->push_back(t);
        }
        auto lista = tesouraria;
        servicos.Fabrica().Registra(
            ITreasury::kClasse, [lista] { return std::make_unique<TesourariaEmMemoria>(lista); });
    }
    // Statement files as they were before any run.
    void Restaura() {
        std::ofstream cle(hives.Pasta().Em("CLE00003.001"), std::ios::binary | std::ios::trunc);
        std::ofstream clc(hives.Pasta().Em("CLC00003.001"), std::ios::binary | std::ios::trunc);
        const RegistroExtrato zero{};
        const RegistroComplemento zeroC{};
        cle.write(reinterpret_cast<const char*>(&zero), sizeof zero);
        clc.write(reinterpret_cast<const char*>(&zeroC), sizeof zeroC);
        for (const auto& e : extratos) {
            cle.write(reinterpret_cast<const char*>(&e), sizeof e);
        }
        std::remove(hives.Pasta().Em("CLNrCons.DAT").c_str());
    }

    HivesTemporarios hives;
    ServicosFalsos servicos;
    std::vector<RegistroExtrato> extratos;
    std::shared_ptr<std::vector<tagREG_TESOURARIA_CONCILIACAO>> tesouraria =
        std::make_shared<std::vector<tagREG_TESOURARIA_CONCILIACAO>>();
};

void Automatica(benchmark::State& state) {
    Cenario cenario(static_cast<int>(state.range(0)));
    CExtratoBase extrato;
    extrato.Inicializa("BENCH", 1, 1);
    for (auto _ : state) {
        state.PauseTiming();
        cenario.Restaura();
        state.ResumeTiming();
        int32_t restantes = 0;
        extrato.ProcessaConciliacaoAutomatica(CodificaData(1, 1, 2010), CodificaData(31, 12, 2010),
                                              0, kBanco, 1, 0, &restantes);
        benchmark::DoNotOptimize(restantes);
    }
}
BENCHMARK(Automatica)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
