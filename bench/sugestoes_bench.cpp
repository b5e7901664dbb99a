// The reconciliation suggestions of one bank account through a real rivedu: 1,000 and 10,000
// open statement entries against about as many open treasury entries, made up as the quality
// test's months are (the same density: a thousand entries in 36 days), on the demo company's
// installation. Each run reads both sides with BuscaConciliacao, the treasury descriptions from
// the treasury server and works every suggestion out, as `conciliacao sugerir` does.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "bench/instalacao_medicao.h"
#include "client/importacao/campos.h"
#include "client/sessao/sessao_cliente.h"
#include "client/sugestoes/descricoes_tesouraria.h"
#include "client/sugestoes/meses_gerados.h"
#include "client/sugestoes/sugestoes_conciliacao.h"
#include "foundation/dates.h"
#include "foundation/money_text.h"
#include "foundation/paths.h"
#include "server/statements/statement_records.h"

namespace {

constexpr uint16_t kBanco = 3;
constexpr const char* kEmpresa = "BENCH";

// The demo company with the month's treasury entries before its own.
std::string Cadastro(const MesGerado& mes) {
    std::ostringstream lancamentos;
    for (const LancamentoGerado& l : mes.tesouraria) {
        lancamentos << "{\"data_lancamento\": \"" << DataQuatroDigitos(l.data)
                    << "\", \"valor\": \"" << FormataValorDecimais(CURRENCY{l.valor}, 2)
                    << "\", \"filial\": 1, "
                    << (l.entrada ? "\"conta_entrada\": " : "\"conta_saida\": ") << kBanco;
        if (l.documento != 0) {
            lancamentos << ", \"documento\": \"" << l.documento << "\"";
        }
        lancamentos << ", \"complemento\": \"" << l.historico << "\"},\n";
    }
    std::ifstream arquivo(std::string(VOZ_SHARE_DIR) + "/exemplos/empresa-demo.json");
    std::stringstream texto;
    texto << arquivo.rdbuf();
    std::string json = texto.str();
    const std::string marca = "\"tesouraria\": [";
    const std::size_t onde = json.find(marca);
    if (onde != std::string::npos) {
        json.insert(onde + marca.size(), lancamentos.str());
    }
    return json;
}

// The month's statement entries straight into the account's files of branch 1.
void GravaExtrato(const std::string& pasta, const MesGerado& mes) {
    std::string cle(sizeof(RegistroExtrato), '\0');
    std::string clc(sizeof(RegistroComplemento), '\0');
    uint32_t complemento = 0;
    for (const LancamentoGerado& l : mes.extrato) {
        RegistroExtrato e{};
        e.Valor.int64 = l.valor;
        e.Documento = l.documento;
        e.iData = l.data;
        e.cFlags = l.entrada ? kFlagCredito : 0;
        e.cVersao = kVersaoRegistro;
        GravaPonteiroComplemento(e, ++complemento);
        cle.append(reinterpret_cast<const char*>(&e), sizeof e);
        RegistroComplemento c{};
        l.historico.copy(c.cHistBco, sizeof c.cHistBco - 1);
        clc.append(reinterpret_cast<const char*>(&c), sizeof c);
    }
    GravaArquivo(JuntaCaminho(pasta, NomeArquivoExtrato("CLE", kBanco, 1)), cle);
    GravaArquivo(JuntaCaminho(pasta, NomeArquivoExtrato("CLC", kBanco, 1)), clc);
}

struct Ambiente {
    explicit Ambiente(int n)
        : inicio(CodificaData(1, 1, 2010)),
          dias(n * 36 / 1000),
          mes(GeraMes(2010, inicio, dias, n)),
          instalacao(kEmpresa, Cadastro(mes)) {
        if (!instalacao.falha.empty()) {
            return;
        }
        GravaExtrato(instalacao.Dados(), mes);
        UsaSocketTemporario(instalacao.hives.Pasta());
        ExecutaPrograma(RIVEDU_PATH, {"-RegServer"});
        if (FAILED(AbreExtrato({kEmpresa, 1, 1}, &extrato))) {
            instalacao.falha = "o servidor não abriu a empresa";
        }
    }

    uint16_t inicio;
    int dias;
    MesGerado mes;
    InstalacaoMedicao instalacao;
    std::unique_ptr<ITQCL_Extrato> extrato;
};

void SugestoesDoPeriodo(benchmark::State& state) {
    // One installation at a time: the socket and hives are the process's.
    static std::unique_ptr<Ambiente> ambiente;
    ambiente.reset();
    ambiente = std::make_unique<Ambiente>(static_cast<int>(state.range(0)));
    if (!ambiente->instalacao.falha.empty()) {
        state.SkipWithError(ambiente->instalacao.falha.c_str());
        return;
    }
    const PeriodoSugestoes periodo{1, kBanco, ambiente->inicio,
                                   SomaDias(ambiente->inicio, ambiente->dias)};
    size_t extratos = 0;
    size_t sugestoes = 0;
    for (auto _ : state) {
        DescricoesTesouraria descricoes(kEmpresa, 1, 1);
        SugestoesConciliacao s;
        const HRESULT hr = s.Carrega(
            *ambiente->extrato, periodo,
            [&](const tagREG_TESOURARIA_CONCILIACAO& t) { return descricoes.Descricao(t); });
        if (FAILED(hr) || s.Sugestoes().empty()) {
            state.SkipWithError("as sugestões não foram feitas");
            break;
        }
        sugestoes = s.Sugestoes().size();
        extratos = ambiente->mes.extrato.size();
    }
    state.counters["extratos"] = static_cast<double>(extratos);
    state.counters["tesouraria"] = static_cast<double>(ambiente->mes.tesouraria.size());
    state.counters["sugestoes"] = static_cast<double>(sugestoes);
    ambiente->extrato->Finaliza();
    ambiente->extrato.reset();
}
BENCHMARK(SugestoesDoPeriodo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
