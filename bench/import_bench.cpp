// Statement import costs, in process against the real statement store, with the duplicate check
// on: files of 1,000, 10,000 and 100,000 lines, ";"-separated text and OFX. "Importa" writes every
// line into an empty statement; "Reimporta" imports the same file again into the statement that
// already holds it, so every line is read, validated and refused as a duplicate against a key set
// of the file's size. Lines per second should not fall as the files grow. The "NoServidor" runs
// import through a real rivedu; "ImportaOfxTransacoesNoServidor" counts its size in transactions
// (eight lines each) instead of lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "client/importacao/importacao.h"
#include "client/importacao/importacao_fakes.h"
#include "foundation/dates.h"
#include "server/host/rpc/activation.h"
#include "suite/instalacao_temporaria.h"

namespace {

// Line `i` of a June 2010 statement, ";"-separated: date;document;sign;amount;description.
std::string LinhaCsv(int64_t i) {
    char linha[96];
    std::snprintf(linha, sizeof linha, "%02d/06/2010;%lld;%c;%lld,%02lld;LANCAMENTO %lld\r\n",
                  static_cast<int>(i % 30 + 1), static_cast<long long>(i), i % 3 ? 'C' : 'D',
                  static_cast<long long>(i % 5000 + 1), static_cast<long long>(i % 100),
                  static_cast<long long>(i));
    return linha;
}

// A transaction of eight lines in the SGML form.
std::string TransacaoOfx(int64_t i) {
    char transacao[256];
    std::snprintf(transacao, sizeof transacao,
                  "<STMTTRN>\r\n<TRNTYPE>%s\r\n<DTPOSTED>201006%02d120000[-3:BRT]\r\n"
                  "<TRNAMT>%s%lld.%02lld\r\n<FITID>%lld\r\n<CHECKNUM>%lld\r\n"
                  "<MEMO>LANCAMENTO %lld\r\n</STMTTRN>\r\n",
                  i % 3 ? "CREDIT" : "DEBIT", static_cast<int>(i % 30 + 1), i % 3 ? "" : "-",
                  static_cast<long long>(i % 5000 + 1), static_cast<long long>(i % 100),
                  static_cast<long long>(i), static_cast<long long>(i), static_cast<long long>(i));
    return transacao;
}

constexpr int64_t kLinhasPorTransacao = 8;

std::string Arquivo(uint8_t tipo, int64_t linhas) {
    std::string texto;
    if (tipo == kLeiauteOfx) {
        texto = "OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX>\r\n<BANKTRANLIST>\r\n";
        for (int64_t i = 0; i < linhas / kLinhasPorTransacao; ++i) {
            texto += TransacaoOfx(i);
        }
        texto += "</BANKTRANLIST>\r\n</OFX>\r\n";
    } else {
        for (int64_t i = 0; i < linhas; ++i) {
            texto += LinhaCsv(i);
        }
    }
    return texto;
}

// A company, the layouts and one file to import.
struct Cenario {
    Cenario(uint8_t tipo, int64_t linhas) {
        pedido.posicaoLeiaute =
            tipo == kLeiauteOfx
                ? leiautes.Adiciona(Leiaute("OFX", kLeiauteOfx))
                : leiautes.Adiciona(
                      Leiaute("CSV", 2),
                      {Campo(TipoCampo::Data), Campo(TipoCampo::Documento), Campo(TipoCampo::Sinal),
                       Campo(TipoCampo::Valor), Campo(TipoCampo::Historico)});
        pedido.tipoLeiaute = tipo;
        pedido.filial = 1;
        pedido.dataInicial = CodificaData(1, 6, 2010);
        pedido.dataFinal = CodificaData(30, 6, 2010);
        pedido.opcoes = kVerificaDuplicidade | kDuplicidadeTodos;
        pedido.arquivo = arquivos.Em("extrato");
        GravaArquivo(pedido.arquivo, Arquivo(tipo, linhas));
    }
    ResultadoImportacao Importa(uint32_t conta) {
        pedido.conta = conta;
        return ImportaExtratos(pedido, empresa.Extrato(), leiautes, contas, interacao);
    }

    EmpresaTemporaria empresa;
    PastaTemporaria arquivos;
    LeiautesEmMemoria leiautes;
    ContasEmMemoria contas;
    InteracaoGravada interacao;
    PedidoImportacao pedido;
};

// The same import through a real rivedu (started on demand) on a temporary installation.
struct CenarioServidor {
    CenarioServidor(uint8_t tipo, int64_t linhas) : local(tipo, linhas) {
        UsaSocketTemporario(local.arquivos);
        std::string erro;
        InstalaComEmpresa(local.arquivos, "BENCH",
                          std::string(VOZ_SHARE_DIR) + "/exemplos/empresa-demo.json", erro);
        ExecutaPrograma(RIVEDU_PATH, {"-RegServer"});
        rivedu::CriaInstancia(CLSID_TQCL_Extrato, &extrato);
        extrato->Inicializa("BENCH", 1, 1);
    }
    ResultadoImportacao Importa(uint32_t conta) {
        local.pedido.conta = conta;
        return ImportaExtratos(local.pedido, *extrato, local.leiautes, local.contas,
                               local.interacao);
    }

    Cenario local;
    std::unique_ptr<ITQCL_Extrato> extrato;
};

void Conta(benchmark::State& state, const ResultadoImportacao& r) {
    state.counters["linhas/s"] = benchmark::Counter(static_cast<double>(r.linhasLidas),
                                                    benchmark::Counter::kIsIterationInvariantRate);
    state.counters["gravados"] = static_cast<double>(r.importados);
    state.counters["duplicados"] = static_cast<double>(r.duplicados);
}

void Importa(benchmark::State& state, uint8_t tipo) {
    Cenario cenario(tipo, state.range(0));
    uint32_t conta = 0;
    ResultadoImportacao r;
    for (auto _ : state) {
        r = cenario.Importa(++conta);
    }
    Conta(state, r);
}

void Reimporta(benchmark::State& state, uint8_t tipo) {
    Cenario cenario(tipo, state.range(0));
    cenario.Importa(1);
    ResultadoImportacao r;
    for (auto _ : state) {
        r = cenario.Importa(1);
    }
    Conta(state, r);
}

void ImportaNoServidor(benchmark::State& state, uint8_t tipo, int64_t linhas) {
    CenarioServidor cenario(tipo, linhas);
    uint32_t conta = 0;
    ResultadoImportacao r;
    for (auto _ : state) {
        r = cenario.Importa(++conta);
    }
    Conta(state, r);
}

void ImportaCsvNoServidor(benchmark::State& state) {
    ImportaNoServidor(state, 2, state.range(0));
}
void ImportaOfxNoServidor(benchmark::State& state) {
    ImportaNoServidor(state, kLeiauteOfx, state.range(0));
}

void ImportaOfxTransacoesNoServidor(benchmark::State& state) {
    ImportaNoServidor(state, kLeiauteOfx, state.range(0) * kLinhasPorTransacao);
}

void ImportaCsv(benchmark::State& state) {
    Importa(state, 2);
}
void ImportaOfx(benchmark::State& state) {
    Importa(state, kLeiauteOfx);
}
void ReimportaCsv(benchmark::State& state) {
    Reimporta(state, 2);
}
void ReimportaOfx(benchmark::State& state) {
    Reimporta(state, kLeiauteOfx);
}

}  // namespace

BENCHMARK(ImportaCsv)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportaOfx)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReimportaCsv)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportaCsvNoServidor)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(ImportaOfxNoServidor)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(ImportaOfxTransacoesNoServidor)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(ReimportaOfx)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
