/*
 * Writes the statement report. It fetches the period's statement entries through the
 * reconciliation base, opens the builder under the EXT code with the period and the branch and
 * account header, then writes one line per entry with the columns the model chose. When the
 * running-balance column is chosen, the entries are first put in date order and each gets a
 * running balance, and the builder's own orderings are dropped so that order stays. Column details
 * are declared only with the first line.
 */
#include "server/reports/extrato/relatorio_extrato.h"

#include <algorithm>
#include <vector>

#include "foundation/dates.h"
#include "server/reports/comum/servicos_relatorio.h"
#include "server/reports/extrato/cabecalho_adicional.h"
#include "server/statements/extrato_base.h"

namespace {

constexpr int32_t kSaldoAtual = 107;

// True when any column chosen in the model has the id `coluna`.
bool TemColuna(const CMontaRelatorio& relatorio, int32_t coluna) {
    for (int32_t i = 0; i < relatorio.GetQtdeCampos(); ++i) {
        int32_t id = 0;
        relatorio.GetCampoEscolhido(i, &id);
        if (id == coluna) {
            return true;
        }
    }
    return false;
}

// Puts the entries in date order, each with the account's balance after it.
HRESULT SaldosCorrentes(const CConciliacaoBase& base, const PedidoRelatorio& pedido,
                        std::vector<_SORT_EXTRATO>& extratos) {
    CExtratoBase loja;
    CURRENCY saldo{};
    HRESULT hr = loja.Inicializa(base.NomeEmpresa(), base.Usuario(), base.NumeroSessao());
    if (SUCCEEDED(hr)) {
        // The balance is read at the period's start date, and each entry's balance builds on that
        // amount.
        hr = loja.GetSaldoConta(pedido.iFilial, pedido.iConta, pedido.iDataIni, &saldo);
        loja.Finaliza();
    }
    if (FAILED(hr)) {
        return hr;
    }
    // stable_sort keeps entries of the same date in the order the base returned them.
    std::stable_sort(extratos.begin(), extratos.end(),
                     [](const _SORT_EXTRATO& a, const _SORT_EXTRATO& b) {
                         return OrdemData(a.Data) < OrdemData(b.Data);
                     });
    for (_SORT_EXTRATO& e : extratos) {
        // '+' adds and any other nature subtracts. For example, a start of 100.00, then +30.00 and
        // a 20.00 debit, gives 130.00 and then 110.00. An out-of-range CURRENCY result fails the
        // whole step.
        hr =
            e.Natureza == '+' ? VarCyAdd(saldo, e.Valor, &saldo) : VarCySub(saldo, e.Valor, &saldo);
        if (FAILED(hr)) {
            return hr;
        }
        e.vSaldoAtual = saldo;
    }
    return S_OK;
}

struct Campo {
    int32_t tipo;
    int32_t tamanho;
};

// Appends one value per chosen column, in model order. Ids not handled here are skipped, with
// neither a value nor a detail.
HRESULT EscreveLinha(CMontaRelatorio& relatorio, const _SORT_EXTRATO& e, bool primeira) {
    if (HRESULT hr = relatorio.InicializaLinha(); FAILED(hr)) {
        return hr;
    }
    const std::string codigo = TextoDoCampo(e.cCodigoMvtoBco);
    const std::string historico = TextoDoCampo(e.cHistBco);
    const char natureza[2] = {e.Natureza, '\0'};
    // A text field's size is its length plus the terminator.
    const auto texto = [](const std::string& s) {
        return Campo{kTipoCampoTexto, static_cast<int32_t>(s.size() + 1)};
    };
    for (int32_t i = 0; i < relatorio.GetQtdeCampos(); ++i) {
        int32_t id = 0;
        relatorio.GetCampoEscolhido(i, &id);
        const void* valor = nullptr;
        Campo campo{};
        int32_t declarado = 0;
        switch (id) {
            case 101:
                valor = &e.Data;
                campo = {kTipoCampoData, 2};
                break;
            case 102:
                valor = &e.Documento;
                campo = {kTipoCampoInteiro, 4};
                break;
            case 103:
                valor = &e.Valor;
                campo = {kTipoCampoValor, 8};
                break;
            case 104:
                valor = codigo.c_str();
                campo = texto(codigo);
                // The detail declares the larger of this width and the actual size. For example, a
                // 4-character code has size 5 but is declared with width 10.
                declarado = 10;
                break;
            case 105:
                valor = historico.c_str();
                campo = texto(historico);
                declarado = 50;
                break;
            case 106:
                valor = natureza;
                campo = {kTipoCampoTexto, 2};
                break;
            case kSaldoAtual:
                valor = &e.vSaldoAtual;
                campo = {kTipoCampoValor, 8};
                break;
            default:
                continue;
        }
        HRESULT hr = relatorio.Adiciona(valor, campo.tamanho);
        // Details go only with the first line, so the builder learns the column layout once.
        if (SUCCEEDED(hr) && primeira) {
            hr = relatorio.AdicionaDetalhe(id, campo.tipo, std::max(declarado, campo.tamanho), 0,
                                           "", true);
        }
        if (FAILED(hr)) {
            return hr;
        }
    }
    return relatorio.FinalizaLinha();
}

}  // namespace

HRESULT GeraRelatorioExtrato(CConciliacaoBase& base, CMontaRelatorio& relatorio,
                             const PedidoRelatorio& pedido) {
    std::vector<_SORT_EXTRATO> extratos;
    if (HRESULT hr =
            base.BuscaExtratoOrdenado(pedido.iFilial, pedido.iConta, kOrigemArquivosContabeis,
                                      pedido.iDataIni, pedido.iDataFin, extratos);
        FAILED(hr)) {
        return hr;
    }
    if (HRESULT hr = relatorio.Inicializa(base.NomeEmpresa(), base.Usuario(), base.NumeroSessao(),
                                          pedido.bsNomeEmpresa, "CL", "EXT", pedido.bsArquivoTexto,
                                          pedido.bsArquivoSelecionado, 0);
        FAILED(hr)) {
        return hr;
    }
    relatorio.SetCabecalhoPeriodo(pedido.iDataIni, pedido.iDataFin, 0);
    std::string cabecalho;
    if (HRESULT hr = GetCabecalhoAdicional(base, pedido.iFilial, pedido.iConta, cabecalho);
        FAILED(hr)) {
        return hr;
    }
    relatorio.SetCabecalhoAdicional(cabecalho);
    if (TemColuna(relatorio, kSaldoAtual)) {
        if (HRESULT hr = SaldosCorrentes(base, pedido, extratos); FAILED(hr)) {
            return hr;
        }
        // Drops the builder's orderings so the date order and running balances are not reshuffled.
        relatorio.RemoveTodasOrdenacoes();
    }
    for (size_t i = 0; i < extratos.size(); ++i) {
        if (HRESULT hr = EscreveLinha(relatorio, extratos[i], i == 0); FAILED(hr)) {
            return hr;
        }
    }
    if (HRESULT hr = relatorio.GeraRelatorio(); FAILED(hr)) {
        return hr;
    }
    // The entry count doubles as the success code. A count of 0 still means the report was
    // written.
    return static_cast<HRESULT>(extratos.size());
}
