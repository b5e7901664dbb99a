// The accounting reconciliation of a bank account over a year with 1,000 and with 100,000 journal
// entries against as many statement entries (half credits, half debits, amounts repeating so that
// many entries share one amount, most of them pairing).
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <string>

#include "foundation/dates.h"
#include "foundation/registry.h"
#include "foundation/suite/servicos_falsos.h"
#include "foundation/test_support.h"
#include "server/reconciliation/conciliacao_base.h"
#include "server/reconciliation/diario_teste.h"
#include "server/statements/statement_records.h"

namespace {

constexpr uint16_t kBanco = 3;

struct Cenario {
    explicit Cenario(int n) : servicos{1} {
        CRegistro reg;
        reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Empresas\\BENCH");
        reg.GravaTexto("CL", hives.Pasta().Caminho());
        reg.GravaTexto("CN", hives.Pasta().Caminho());
        RegistraPermissoesFalsas(servicos.Fabrica(), std::make_shared<std::vector<int16_t>>());
        std::map<uint16_t, std::string> meses;
        std::string cle(sizeof(RegistroExtrato), '\0');
        for (int i = 0; i < n; ++i) {
            const bool credito = i % 2 == 0;
            const uint16_t mes = CodificaMesAno(1 + static_cast<unsigned>(i % 12), 2010);
            const auto dia = static_cast<uint8_t>(1 + i % 28);
            const int64_t valor = 100 * (1 + i % 997);
            const REG_LANCAMENTO_CNLC l =
                Lancamento(dia, i % 10 == 9 ? valor + 1 : valor, credito ? kBanco : 9,
                           credito ? 6 : kBanco, 0, 1, i);
            std::string& arquivo = meses[mes];
            if (arquivo.empty()) {
                arquivo.assign(sizeof l, '\0');
            }
            arquivo.append(reinterpret_cast<const char*>(&l), sizeof l);
            RegistroExtrato e{};
            e.Valor.int64 = valor;
            e.Documento = i;
            e.iData = DataDoMesAno(dia, mes);
            e.cFlags = credito ? kFlagCredito : 0;
            e.cVersao = kVersaoRegistro;
            cle.append(reinterpret_cast<const char*>(&e), sizeof e);
        }
        for (const auto& [mes, bytes] : meses) {
            GravaArquivo(hives.Pasta().Em(NomeArquivoLancamentos(mes)), bytes);
        }
        GravaArquivo(hives.Pasta().Em(NomeArquivoExtrato("CLE", kBanco, 1)), cle);
        GravaArquivo(hives.Pasta().Em(NomeArquivoExtrato("CLC", kBanco, 1)),
                     std::string(sizeof(RegistroComplemento), '\0'));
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
