/*
 * Produces the bank reconciliation report of one account and period. Gera has the base reconcile
 * the statement against the accounting entries, from a look-back date to the period end, and sorts
 * both by date and amount. It then writes a header, a statement section, an accounting section
 * and, when totals are requested, a summary that walks from the statement balance to the
 * accounting balance. The sections add what stayed unreconciled into pendentes_, which Total and
 * Resumo read, so the sections must come before the summary.
 */
#include "server/reports/conciliacao/relatorio_conciliacao.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/dates.h"
#include "foundation/money_text.h"
#include "foundation/suite/historico.h"
#include "foundation/suite/parametros_empresa.h"
#include "foundation/suite/saldo_contabil.h"
#include "foundation/text.h"
#include "server/reconciliation/le_lancamento.h"
#include "server/reports/comum/compor_historico.h"
#include "server/reports/comum/linhas_texto.h"
#include "server/reports/comum/referencia_lancamento.h"
#include "server/reports/comum/servicos_relatorio.h"
#include "server/statements/extrato_base.h"

namespace {

// Report column ids. kReferencia carries the drill-down command set in Gera.
constexpr int32_t kData = 101;
constexpr int32_t kDocumento = 102;
constexpr int32_t kValor = 103;
constexpr int32_t kReferencia = 104;
constexpr int32_t kHistorico = 105;
constexpr int32_t kSituacao = 106;
constexpr int32_t kDocumentoContabil = 107;

// Declared sizes; dates carry four-digit years, hence 11 bytes.
const std::map<int32_t, int32_t> kTamanhos = {
    {kData, 11},    {kDocumento, 10},        {kValor, 13}, {kReferencia, 11}, {kHistorico, 512},
    {kSituacao, 2}, {kDocumentoContabil, 16}};

constexpr const char* kComandoLancamento = "ZAVIDO -E\"%1\" -U%2 -L%3 -A\"%4\"";

std::string Data(uint16_t data) {
    return DataParaTextoQuatroDigitos(data);
}

// A document number; none (0) prints blank.
std::string Documento(int32_t documento) {
    return documento != 0 ? std::to_string(documento) : std::string();
}

// A '\0' nature appends nothing, so the amount prints bare.
std::string ValorComNatureza(CURRENCY valor, char natureza) {
    std::string texto = FormataValor(valor);
    if (natureza != '\0') {
        texto.push_back(natureza);
    }
    return texto;
}

// The earlier-period flag wins: an entry marked both ways shows "A".
std::string Situacao(int32_t conciliado, int32_t anterior) {
    return anterior == 1 ? "A" : conciliado == 1 ? "S" : "N";
}

// Situation 1 lists only reconciled entries, 2 only open ones, and any other value lists
// everything.
bool Listado(uint8_t cSituacao, bool conciliado) {
    return cSituacao == 1 ? conciliado : cSituacao == 2 ? !conciliado : true;
}

// Sorts by OrdemData of the date, then by the raw amount. The sort is stable, so ties keep the
// base's order.
template <class Entrada>
void OrdenaPorDataEValor(std::vector<Entrada>& entradas, uint16_t Entrada::*data) {
    std::stable_sort(entradas.begin(), entradas.end(), [data](const Entrada& a, const Entrada& b) {
        const uint32_t da = OrdemData(a.*data);
        const uint32_t db = OrdemData(b.*data);
        return da != db ? da < db : a.Valor.int64 < b.Valor.int64;
    });
}

// Reads the indexes 0 through n, so n + 1 names are appended and a name's index matches CodHis in
// Descricao. On a failing read the name is still appended and the loop stops. FechaEspecial runs
// only when every read succeeded.
HRESULT LeNomesHistoricos(const CCNSBase& sessao, std::vector<std::string>& nomes) {
    std::unique_ptr<ITQCN_Historico> historicos;
    HRESULT hr = CriaEInicializa(historicos, [&](ITQCN_Historico& h) {
        return h.Inicializa(sessao.NomeEmpresa(), sessao.Usuario(), sessao.NumeroSessao());
    });
    int32_t n = -1;
    if (SUCCEEDED(hr)) {
        hr = historicos->GetQuantidadeHistoricos(&n);
    }
    if (SUCCEEDED(hr)) {
        hr = historicos->AbreEspecial();
    }
    for (int32_t i = 0; SUCCEEDED(hr) && i <= n; ++i) {
        std::string nome;
        hr = historicos->LeEspecial(i);
        if (SUCCEEDED(hr)) {
            hr = historicos->GetNome(&nome);
        }
        nomes.push_back(std::move(nome));
    }
    if (SUCCEEDED(hr)) {
        hr = historicos->FechaEspecial();
    }
    return hr;
}

// The first date the reconciliation looks back to; the period start when the company gives none
// or a later one.
uint16_t DataLimite(const CCNSBase& sessao, uint16_t iDataIni) {
    std::unique_ptr<ICompanyParameters> parametros;
    REG_EMPRESA empresa{};
    if (SUCCEEDED(CriaEInicializa(parametros, [&](ICompanyParameters& p) {
            return p.Inicializa(sessao.NomeEmpresa(), 0, 0);
        }))) {
        // A company record that cannot be read stays zeroed, and a zero limit gives the period
        // start.
        parametros->ReadCompany(empresa);
    }
    const uint16_t limite = empresa.iDataInicioConciliacao;
    return limite == 0 || DataAntes(iDataIni, limite) ? iDataIni : limite;
}

// The balances the summary compares.
struct SaldosResumo {
    CURRENCY extratoInicial{};
    CURRENCY extratoFinal{};
    REG_SALDO_CONTABIL contabil{};
};

// What stayed unmatched, summed with the range checked.
struct Pendencias {
    CURRENCY extratoDebitos{};
    CURRENCY extratoCreditos{};
    CURRENCY contabilEntradas{};
    CURRENCY contabilSaidas{};
};

// One generation's state. linhas_ writes into relatorio_ with kTamanhos, limite_ is set in Gera
// before the reconciliation, and pendentes_ grows across both sections.
class Relatorio {
  public:
    Relatorio(CConciliacaoBase& base, CMontaRelatorio& relatorio,
              const PedidoRelatorioConciliacao& pedido)
        : base_(base), relatorio_(relatorio), pedido_(pedido), linhas_(relatorio, kTamanhos) {}

    HRESULT Gera();

  private:
    HRESULT Prepara();
    HRESULT Cabecalho();
    HRESULT SecaoExtrato(const std::vector<_SORT_EXTRATO>& extratos);
    HRESULT SecaoContabil(const std::vector<_SORT_LANCAMENTOS>& lancamentos);
    HRESULT Total(CURRENCY entradas, CURRENCY saidas);
    HRESULT Saldos(SaldosResumo* saldos);
    HRESULT Resumo();
    std::string Descricao(const _SORT_LANCAMENTOS& l);

    CConciliacaoBase& base_;
    CMontaRelatorio& relatorio_;
    const PedidoRelatorioConciliacao& pedido_;
    LinhasDeTexto linhas_;
    std::unique_ptr<ITQCN_Plano> plano_;
    CTQLeLancamento leitor_;
    std::vector<std::string> historicos_;
    Pendencias pendentes_;
    uint16_t limite_ = 0;
};

HRESULT Relatorio::Prepara() {
    if (HRESULT hr = AbrePlano(base_, plano_); FAILED(hr)) {
        return hr;
    }
    if (HRESULT hr = leitor_.Abre(base_.NomeEmpresa(), base_.Usuario(), base_.DiretorioContabil(),
                                  pedido_.iDataIni, pedido_.iDataFin);
        FAILED(hr)) {
        return hr;
    }
    if (HRESULT hr = LeNomesHistoricos(base_, historicos_); FAILED(hr)) {
        return hr;
    }
    if (HRESULT hr = relatorio_.Inicializa(base_.NomeEmpresa(), base_.Usuario(),
                                           base_.NumeroSessao(), pedido_.bsNomeEmpresa, "CL", "CBN",
                                           pedido_.bsArquivoTexto, pedido_.bsArquivoSelecionado, 0);
        FAILED(hr)) {
        return hr;
    }
    return relatorio_.SetCabecalhoPeriodo(pedido_.iDataIni, pedido_.iDataFin, 0);
}

HRESULT Relatorio::Cabecalho() {
    ContaLida conta;
    // A failed read leaves the code and name empty, and the header is still written.
    LeConta(*plano_, pedido_.iConta, conta);
    HRESULT hr = relatorio_.AdicionaLinhaEspecial(kLinhaDupla);
    if (SUCCEEDED(hr)) {
        hr = relatorio_.AdicionaLinha("Conta:   " + conta.codigo + " - " + conta.nome);
    }
    if (SUCCEEDED(hr)) {
        hr = relatorio_.AdicionaLinhaEspecial(kLinhaSeparadora);
    }
    return SUCCEEDED(hr) ? linhas_.EmBranco() : hr;
}

// Both sections total what stayed open as their lines read: money in less money out, with the
// sign after the amount.
HRESULT Relatorio::Total(CURRENCY entradas, CURRENCY saidas) {
    if (!pedido_.bImprimirTotalizacao) {
        return S_OK;
    }
    // Total is negated by subtracting it from zero so the range stays checked. Money in of 100
    // against money out of 250 gives 150 followed by '-'; a zero total gets no sign.
    CURRENCY total{};
    HRESULT hr = VarCySub(entradas, saidas, &total);
    CURRENCY absoluto = total;
    if (SUCCEEDED(hr) && total.int64 < 0) {
        hr = VarCySub(CURRENCY{}, total, &absoluto);
    }
    if (SUCCEEDED(hr)) {
        hr = linhas_.Escreve({{kValor, "---------"}});
    }
    if (SUCCEEDED(hr)) {
        const char sinal = total.int64 > 0 ? '+' : total.int64 < 0 ? '-' : '\0';
        hr = linhas_.Escreve({{kHistorico, "Total não conciliado (entradas - saídas)"},
                              {kValor, ValorComNatureza(absoluto, sinal)}});
    }
    return hr;
}

HRESULT Relatorio::SecaoExtrato(const std::vector<_SORT_EXTRATO>& extratos) {
    HRESULT hr = S_OK;
    if (!extratos.empty()) {
        hr = linhas_.Escreve({{kHistorico, "EXTRATO BANCÁRIO"}});
        if (SUCCEEDED(hr)) {
            hr = linhas_.EmBranco();
        }
    }
    for (size_t i = 0; SUCCEEDED(hr) && i < extratos.size(); ++i) {
        const _SORT_EXTRATO& e = extratos[i];
        // Statement lines dated before the period are neither summed nor listed.
        if (DataAntes(e.Data, pedido_.iDataIni)) {
            continue;
        }
        // An earlier-period line is listed as reconciled but is still summed as open unless
        // Conciliado is 1.
        const bool conciliado = e.Conciliado == 1 || e.PeriodoAnterior == 1;
        if (e.Conciliado != 1) {
            // A '-' nature counts as a debit; any other counts as a credit.
            CURRENCY& soma =
                e.Natureza == '-' ? pendentes_.extratoDebitos : pendentes_.extratoCreditos;
            hr = VarCyAdd(soma, e.Valor, &soma);
        }
        if (SUCCEEDED(hr) && Listado(pedido_.cSituacao, conciliado)) {
            hr = linhas_.Escreve({{kData, Data(e.Data)},
                                  {kDocumento, Documento(e.Documento)},
                                  {kValor, ValorComNatureza(e.Valor, e.Natureza)},
                                  {kHistorico, TextoDoCampo(e.cHistBco)},
                                  {kSituacao, Situacao(e.Conciliado, e.PeriodoAnterior)}});
        }
    }
    if (SUCCEEDED(hr)) {
        // Credits are the statement's money in and debits its money out.
        hr = Total(pendentes_.extratoCreditos, pendentes_.extratoDebitos);
    }
    if (SUCCEEDED(hr)) {
        hr = relatorio_.AdicionaLinhaEspecial(kLinhaSeparadora);
    }
    return SUCCEEDED(hr) ? linhas_.EmBranco() : hr;
}

std::string Relatorio::Descricao(const _SORT_LANCAMENTOS& l) {
    // A CodHis outside the names read gives an empty history, so the description is the complement
    // alone.
    const std::string historico =
        l.CodHis >= 0 && static_cast<size_t>(l.CodHis) < historicos_.size()
            ? historicos_[static_cast<size_t>(l.CodHis)]
            : std::string();
    std::string complemento;
    if (l.Complemento != 0) {
        leitor_.TextoComplemento(l.Complemento, MesAnoDaData(l.Data), complemento);
        // Only the text before the first carriage return is kept and converted to UTF-8, so one
        // line at most reaches the markers.
        complemento = Cp1252ParaUtf8(complemento.substr(0, complemento.find('\r')));
    }
    return ComporHistorico(historico, complemento);
}

HRESULT Relatorio::SecaoContabil(const std::vector<_SORT_LANCAMENTOS>& lancamentos) {
    HRESULT hr = S_OK;
    if (!lancamentos.empty()) {
        hr = linhas_.Escreve({{kHistorico, "CONTÁBIL"}});
        if (SUCCEEDED(hr)) {
            hr = linhas_.EmBranco();
        }
    }
    for (size_t i = 0; SUCCEEDED(hr) && i < lancamentos.size(); ++i) {
        const _SORT_LANCAMENTOS& l = lancamentos[i];
        // Accounting entries dated before the period are skipped unless they carry the
        // earlier-period flag.
        if (DataAntes(l.Data, pedido_.iDataIni) && l.PeriodoAnterior != 1) {
            continue;
        }
        const bool conciliado = l.Conciliado == 1 || l.PeriodoAnterior == 1;
        if (l.Conciliado != 1) {
            CURRENCY& soma =
                l.Natureza == '+' ? pendentes_.contabilEntradas : pendentes_.contabilSaidas;
            hr = VarCyAdd(soma, l.Valor, &soma);
        }
        // After a failed sum the loop condition ends the section.
        if (FAILED(hr) || !Listado(pedido_.cSituacao, conciliado)) {
            continue;
        }
        ContaLida contrapartida;
        // Contrapartida 0 leaves the document column empty. A failed read stops the section.
        if (l.Contrapartida != 0) {
            hr = LeConta(*plano_, l.Contrapartida, contrapartida);
        }
        if (SUCCEEDED(hr)) {
            hr = linhas_.Escreve({{kData, Data(l.Data)},
                                  {kDocumento, contrapartida.codigo},
                                  {kValor, ValorComNatureza(l.Valor, l.Natureza)},
                                  {kReferencia, ReferenciaLancamento(l.Data, l.Posicao)},
                                  {kHistorico, Descricao(l)},
                                  {kSituacao, Situacao(l.Conciliado, l.PeriodoAnterior)},
                                  {kDocumentoContabil, Documento(l.Documento)}});
        }
    }
    if (SUCCEEDED(hr)) {
        hr = Total(pendentes_.contabilEntradas, pendentes_.contabilSaidas);
    }
    return SUCCEEDED(hr) ? relatorio_.AdicionaLinhaEspecial(kLinhaSeparadora) : hr;
}

// The statement balances at the start of the period's first day and at the end of its last day,
// and the accounting balances before the period and at its end.
HRESULT Relatorio::Saldos(SaldosResumo* saldos) {
    CExtratoBase extrato;
    HRESULT hr = extrato.Inicializa(base_.NomeEmpresa(), base_.Usuario(), base_.NumeroSessao());
    if (SUCCEEDED(hr)) {
        hr = extrato.GetSaldoConta(pedido_.iFilial, pedido_.iConta, pedido_.iDataIni,
                                   &saldos->extratoInicial);
    }
    if (SUCCEEDED(hr)) {
        hr = extrato.GetSaldoContaFimDoDia(pedido_.iFilial, pedido_.iConta, pedido_.iDataFin,
                                           &saldos->extratoFinal);
    }
    // The statement store is finalised whether or not the balance reads succeeded.
    extrato.Finaliza();
    if (FAILED(hr)) {
        return hr;
    }
    std::unique_ptr<IAccountingBalances> servico;
    hr = CriaEInicializa(servico, [&](IAccountingBalances& s) {
        return s.Inicializa(base_.NomeEmpresa(), base_.Usuario(), base_.NumeroSessao(), 0);
    });
    if (FAILED(hr)) {
        return hr;
    }
    saldos->contabil.iConta = pedido_.iConta;
    // The accounting balance looks back to the same date the reconciliation started from.
    saldos->contabil.iDataLimite = limite_;
    saldos->contabil.iDataInicial = pedido_.iDataIni;
    saldos->contabil.iDataFinal = pedido_.iDataFin;
    return servico->ReadBalance(saldos->contabil);
}

// Starts from the statement's final balance and applies each row's sign to its amount, then shows
// how far the result is from the accounting final balance. For example: 1000 + 0 - 0 + 50 - 20 +
// 10 - 40 = 1000, and an accounting balance of 1000 leaves a difference of 0.
HRESULT Relatorio::Resumo() {
    SaldosResumo saldos;
    if (HRESULT hr = Saldos(&saldos); FAILED(hr)) {
        return hr;
    }
    const CURRENCY extratoInicial = saldos.extratoInicial;
    const CURRENCY extratoFinal = saldos.extratoFinal;
    const REG_SALDO_CONTABIL& contabil = saldos.contabil;
    CURRENCY diferencaAnterior{};
    // The earlier-period difference is the accounting balance before the period less the statement
    // balance at its start.
    HRESULT hr = VarCySub(contabil.vSaldoAnterior, extratoInicial, &diferencaAnterior);
    CURRENCY soma = extratoFinal;
    const struct {
        const char* rotulo;
        CURRENCY valor;
        char operacao;
    } linhas[] = {
        {"Saldo extrato", extratoFinal, '='},
        {"(+) Diferença do período anterior", diferencaAnterior, '+'},
        {"(-) Valor conciliado do período anterior", base_.DiferencaPeriodoAnterior(), '-'},
        {"(+) Débitos não considerados (contábil)", pendentes_.contabilEntradas, '+'},
        {"(-) Créditos não considerados (contábil)", pendentes_.contabilSaidas, '-'},
        {"(+) Débitos não considerados (extrato)", pendentes_.extratoDebitos, '+'},
        {"(-) Créditos não considerados (extrato)", pendentes_.extratoCreditos, '-'},
    };
    if (SUCCEEDED(hr)) {
        hr = linhas_.EmBranco();
    }
    for (const auto& linha : linhas) {
        // The '=' row is printed without changing the sum. Every amount prints unsigned, and its
        // operation shows only in the label.
        if (SUCCEEDED(hr) && linha.operacao != '=') {
            hr = linha.operacao == '+' ? VarCyAdd(soma, linha.valor, &soma)
                                       : VarCySub(soma, linha.valor, &soma);
        }
        if (SUCCEEDED(hr)) {
            hr = linhas_.Escreve({{kHistorico, linha.rotulo}, {kValor, FormataValor(linha.valor)}});
        }
    }
    CURRENCY naoLocalizada{};
    if (SUCCEEDED(hr)) {
        hr = VarCySub(soma, contabil.vSaldoFinal, &naoLocalizada);
    }
    if (SUCCEEDED(hr)) {
        hr = linhas_.Escreve({{kHistorico, "(=) Total"}, {kValor, FormataValor(soma)}});
    }
    if (SUCCEEDED(hr)) {
        hr = linhas_.Escreve(
            {{kHistorico, "Saldo contábil"}, {kValor, FormataValor(contabil.vSaldoFinal)}});
    }
    if (SUCCEEDED(hr)) {
        hr = linhas_.Escreve(
            {{kHistorico, "Diferença não localizada"}, {kValor, FormataValor(naoLocalizada)}});
    }
    return hr;
}

HRESULT Relatorio::Gera() {
    // The base's period start and earlier-period difference are reset before it reconciles; Resumo
    // later reads that difference.
    base_.DefineInicioPeriodo(pedido_.iDataIni);
    base_.ZeraDiferencaPeriodoAnterior();
    if (HRESULT hr = Prepara(); FAILED(hr)) {
        return hr;
    }
    // The look-back date must be known before Concilia, and Saldos reads it again.
    limite_ = DataLimite(base_, pedido_.iDataIni);
    if (HRESULT hr = base_.Concilia(pedido_.iFilial, pedido_.iConta, limite_, pedido_.iDataFin,
                                    kOrigemArquivosContabeis, pedido_.bPeriodoAnterior,
                                    pedido_.bEntradasTotal);
        FAILED(hr)) {
        return hr;
    }
    std::vector<_SORT_EXTRATO> extratos = base_.Movimento();
    std::vector<_SORT_LANCAMENTOS> lancamentos = base_.Lancamentos();
    OrdenaPorDataEValor(extratos, &_SORT_EXTRATO::Data);
    OrdenaPorDataEValor(lancamentos, &_SORT_LANCAMENTOS::Data);
    HRESULT hr = Cabecalho();
    if (SUCCEEDED(hr)) {
        hr = SecaoExtrato(extratos);
    }
    if (SUCCEEDED(hr)) {
        hr = SecaoContabil(lancamentos);
    }
    if (SUCCEEDED(hr) && pedido_.bImprimirTotalizacao) {
        hr = Resumo();
    }
    if (SUCCEEDED(hr)) {
        hr = relatorio_.AdicionaLinhaEspecial(kLinhaSeparadora);
    }
    // The entry reader is closed once the lines are written, whatever the result.
    leitor_.Fecha();
    if (SUCCEEDED(hr)) {
        hr = relatorio_.SetCmdCallbackCampo(kReferencia, kComandoLancamento);
    }
    if (SUCCEEDED(hr)) {
        hr = relatorio_.GeraRelatorio();
    }
    // The count includes entries skipped as dated before the period.
    return FAILED(hr) ? hr : static_cast<HRESULT>(extratos.size() + lancamentos.size());
}

}  // namespace

HRESULT GeraRelatorioConciliacao(CConciliacaoBase& base, CMontaRelatorio& relatorio,
                                 const PedidoRelatorioConciliacao& pedido) {
    return Relatorio(base, relatorio, pedido).Gera();
}
