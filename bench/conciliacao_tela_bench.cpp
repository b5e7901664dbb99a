// The reconciliation screen with a year (2010) of one bank account: 10,000 statement entries and
// 10,000 treasury entries (each statement entry has its treasury entry, a quarter of the treasury
// already reconciled), on the demo company's installation with a real rivedu.
//
// - BuscaConciliacaoComoALinhaDeComando: the query as the command-line client makes it (its
//   session code, through the server), the reference.
// - AbreListasDaTela: what opening the screen's treasury tab costs: the same query, both lists
//   into the screen's models and tables, their totals, and the first drawing of the window (the
//   descriptions of the rows in view read from the treasury server).
// - TotalizaMilEscolhas / EscolheMilLinhasNaTabela: 1,000 rows chosen one by one with the
//   choice's totals worked out after each, by the totalling alone and through a table's ticks.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "bench/ano_de_lancamentos.h"
#include "bench/instalacao_medicao.h"
#include "client/razuda/conciliacao/modelo_conciliacao.h"
#include "client/razuda/conciliacao/operacoes_conciliacao.h"
#include "client/razuda/conciliacao/tabela_conciliacao.h"
#include "client/razuda/conciliacao/totais_conciliacao.h"
#include "client/sessao/sessao_cliente.h"
#include "foundation/money_text.h"

namespace {

constexpr int kLancamentos = 10000;
constexpr int kEscolhas = 1000;
constexpr uint16_t kBanco = 3;
constexpr const char* kEmpresa = "BENCH";

// The treasury entries of GravaAnoDeLancamentos' statement: the same day, amount and document,
// money in for its credits and money out for its debits.
std::string TesourariaDoAno() {
    std::ostringstream json;
    for (int i = 0; i < kLancamentos; ++i) {
        const bool entrada = i % 2 == 0;
        const int centavos = 1 + i % 997;
        char data[16];
        std::snprintf(data, sizeof data, "%02d/%02d/2010", 1 + i % 28, 1 + i % 12);
        char valor[16];
        std::snprintf(valor, sizeof valor, "%d,%02d", centavos / 100, centavos % 100);
        json << "{\"data_lancamento\": \"" << data << "\", \"data_disponibilidade\": \"" << data
             << "\", \"documento\": \"" << i << "\", \"valor\": \"" << valor
             << "\", \"filial\": 1, " << (entrada ? "\"conta_entrada\": " : "\"conta_saida\": ")
             << kBanco << ", \"historico\": 1, \"complemento\": \"LANCAMENTO " << i << "\"";
        if (i % 4 == 1) {
            json << ", \"conciliacao_saida\": {\"numero\": " << i + 1 << ", \"tipo\": \"A\"}";
        }
        json << "},\n";
    }
    return json.str();
}

// The demo company with the year's treasury entries before its own.
std::string Cadastro() {
    std::ifstream arquivo(std::string(VOZ_SHARE_DIR) + "/exemplos/empresa-demo.json");
    std::stringstream texto;
    texto << arquivo.rdbuf();
    std::string json = texto.str();
    const std::string marca = "\"tesouraria\": [";
    const std::size_t onde = json.find(marca);
    if (onde != std::string::npos) {
        json.insert(onde + marca.size(), TesourariaDoAno());
    }
    return json;
}

struct Ambiente {
    Ambiente() : instalacao(kEmpresa, Cadastro()) {
        if (!instalacao.falha.empty()) {
            return;
        }
        GravaAnoDeLancamentos(instalacao.Dados(), kBanco, kLancamentos);
        UsaSocketTemporario(instalacao.hives.Pasta());
        ExecutaPrograma(RIVEDU_PATH, {"-RegServer"});
        if (FAILED(AbreExtrato({kEmpresa, 1, 1}, &extrato))) {
            instalacao.falha = "o servidor não abriu a empresa";
        }
        CriaEInicializa(tesouraria, [](ITreasury& t) { return t.Inicializa(kEmpresa, 1, 1); });
    }

    InstalacaoMedicao instalacao;
    std::unique_ptr<ITQCL_Extrato> extrato;
    std::unique_ptr<ITreasury> tesouraria;
    const PeriodoConciliacao periodo{1, kBanco, CodificaData(1, 1, 2010),
                                     CodificaData(31, 12, 2010)};
};

Ambiente& Dados() {
    static Ambiente ambiente;
    return ambiente;
}

bool Pronto(benchmark::State& state) {
    if (!Dados().instalacao.falha.empty()) {
        state.SkipWithError(Dados().instalacao.falha.c_str());
        return false;
    }
    return true;
}

void BuscaConciliacaoComoALinhaDeComando(benchmark::State& state) {
    if (!Pronto(state)) {
        return;
    }
    const PeriodoConciliacao& p = Dados().periodo;
    for (auto _ : state) {
        tagARRAY_CONCILIACAO lista;
        Dados().extrato->BuscaConciliacao("T", "T", p.inicio, p.fim, p.inicio, p.conta, p.filial,
                                          &lista);
        if (lista.pListaExtratos.size() < kLancamentos ||
            lista.pListaTesouraria.size() < kLancamentos) {
            state.SkipWithError("a consulta não trouxe os dois lados inteiros");
            break;
        }
    }
}

// The treasury entry's description as the screen reads it: the first line of its complement.
QString Descricao(const tagREG_TESOURARIA_CONCILIACAO& t) {
    std::string complemento;
    tagREG_TESOURARIA_CONCILIACAO lido{};
    if (Dados().tesouraria) {
        Dados().tesouraria->BuscaComplementoLancamento(
            t.lPosicaoReg, MesAnoDaData(t.iDataLancamento), &lido, &complemento);
    }
    return QString::fromStdString(complemento.substr(0, complemento.find('\n')));
}

void AbreListasDaTela(benchmark::State& state) {
    if (!Pronto(state)) {
        return;
    }
    for (auto _ : state) {
        QWidget janela;
        auto* extratos = new ModeloExtratoConciliacao(&janela);
        auto* tesouraria = new ModeloTesourariaConciliacao(&janela);
        tesouraria->SetDescricao(Descricao);
        auto* tabelaExtrato = new TabelaConciliacao(&janela);
        auto* tabelaTesouraria = new TabelaConciliacao(&janela);
        tabelaExtrato->SetModelo(extratos);
        tabelaTesouraria->SetModelo(tesouraria);
        auto* lado = new QHBoxLayout(&janela);
        lado->addWidget(tabelaExtrato);
        lado->addWidget(tabelaTesouraria);
        janela.resize(1280, 760);

        tagARRAY_CONCILIACAO lista;
        BuscaPeriodo(*Dados().extrato, Dados().periodo, &lista);
        extratos->Carrega(std::move(lista.pListaExtratos));
        tesouraria->SetConta(kBanco);
        tesouraria->Carrega(std::move(lista.pListaTesouraria));
        benchmark::DoNotOptimize(extratos->TotaisVisiveis());
        benchmark::DoNotOptimize(tesouraria->TotaisVisiveis());
        janela.show();
        benchmark::DoNotOptimize(janela.grab());
        if (extratos->rowCount() < kLancamentos || tesouraria->rowCount() < kLancamentos) {
            state.SkipWithError("a tela não mostrou os dois lados inteiros");
            break;
        }
    }
}

// The year's lists in memory, and the 1,000 rows chosen: one in ten.
struct Listas {
    Listas() {
        for (int i = 0; i < kLancamentos; ++i) {
            tagREGEXT_BANPS e{};
            e.Natureza = i % 2 == 0 ? '+' : '-';
            e.Valor.int64 = 100 * (1 + i % 997);
            extratos.push_back(e);
            tagREG_TESOURARIA_CONCILIACAO t{};
            t.vValor = e.Valor;
            (i % 2 == 0 ? t.iPonteiroContaEnt : t.iPonteiroContaSai) = kBanco;
            tesouraria.push_back(t);
        }
    }
    std::vector<tagREGEXT_BANPS> extratos;
    std::vector<tagREG_TESOURARIA_CONCILIACAO> tesouraria;
};

void TotalizaMilEscolhas(benchmark::State& state) {
    const Listas listas;
    for (auto _ : state) {
        std::vector<int> escolhidosExtrato;
        std::vector<int> escolhidosTesouraria;
        for (int i = 0; i < kEscolhas; ++i) {
            (i % 2 == 0 ? escolhidosExtrato : escolhidosTesouraria).push_back(10 * i);
            benchmark::DoNotOptimize(TotalizaSelecao(listas.extratos, escolhidosExtrato,
                                                     listas.tesouraria, escolhidosTesouraria,
                                                     kBanco)
                                         .Diferenca());
        }
    }
}

void EscolheMilLinhasNaTabela(benchmark::State& state) {
    Listas listas;
    for (auto _ : state) {
        ModeloExtratoConciliacao modelo;
        modelo.Carrega(listas.extratos);
        TabelaConciliacao tabela;
        tabela.SetModelo(&modelo);
        for (int i = 0; i < kEscolhas; ++i) {
            modelo.setData(modelo.index(10 * i, 0), Qt::Checked, Qt::CheckStateRole);
            benchmark::DoNotOptimize(
                TotalizaSelecao(modelo.Lista(), tabela.Escolhidos(), {}, {}, kBanco).Diferenca());
        }
    }
}

BENCHMARK(BuscaConciliacaoComoALinhaDeComando)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(AbreListasDaTela)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(TotalizaMilEscolhas)->Unit(benchmark::kMillisecond);
BENCHMARK(EscolheMilLinhasNaTabela)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
