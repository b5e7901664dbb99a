/*
 * Computes a bank account's treasury balance at the start and at the end of a period. It reads the
 * account's opening treasury balance and that balance's date from the bank-account service, then
 * fetches the account's treasury entries from that date to the period's end. Each entry then moves
 * the balances: entries entering the account add and all others subtract. The final balance takes
 * every entry, while the initial balance takes only those available before the period starts. For
 * the company that EmpresaTrocaDatasTesouraria picks out, posting and availability dates are
 * swapped first.
 */
#include "server/reports/tesouraria/saldo_tesouraria.h"

#include <memory>
#include <utility>
#include <vector>

#include "foundation/dates.h"
#include "foundation/suite/saldo_banco.h"
#include "server/reports/comum/servicos_relatorio.h"
#include "server/reports/tesouraria/consulta_tesouraria.h"

namespace {

// Each stage (create the service, initialize it from the session, read the account) fails with its
// own kSaldoTesouraria* code instead of passing on the service's HRESULT.
HRESULT SaldoDeAbertura(const CCNSBase& sessao, uint16_t iConta, REG_CONTA_BANCO* conta) {
    std::unique_ptr<IBankAccountBalances> banco;
    if (FAILED(CriaServico(banco))) {
        return kSaldoTesourariaCriaBanco;
    }
    if (FAILED(banco->Inicializa(RegistroInicializaPlano(sessao)))) {
        return kSaldoTesourariaIniciaBanco;
    }
    return FAILED(banco->ReadAccount(iConta, *conta)) ? kSaldoTesourariaLeBanco : S_OK;
}

}  // namespace

HRESULT GetSaldoConta(CExtratoBase& loja, uint16_t iConta, uint16_t iDataIni, uint16_t iDataFin,
                      CURRENCY* vSaldoInicial, CURRENCY* vSaldoFinal,
                      const std::string& sNomeEmpresa) {
    *vSaldoInicial = CURRENCY{};
    *vSaldoFinal = CURRENCY{};
    REG_CONTA_BANCO conta{};
    if (HRESULT hr = SaldoDeAbertura(loja, iConta, &conta); FAILED(hr)) {
        return hr;
    }
    ITreasury* tesouraria = loja.GetPonteiroTesouraria();
    if (tesouraria == nullptr) {
        return kSaldoTesourariaQuantidade;
    }
    const bool especial = EmpresaTrocaDatasTesouraria(sNomeEmpresa);
    std::vector<tagREG_TESOURARIA_CONCILIACAO> lancamentos;
    if (HRESULT hr = LancamentosDaConta(*tesouraria, iConta, conta.iDataSaldoInicial, iDataFin,
                                        especial ? 'E' : 'D', &lancamentos);
        FAILED(hr)) {
        return hr;
    }
    // Both sums start from the opening balance. Example: opening 100, 30 in and available before
    // iDataIni, 10 out inside the period gives final 100+30-10 = 120 and initial 130.
    CURRENCY inicial = conta.vSaldoInicial;
    CURRENCY final = conta.vSaldoInicial;
    HRESULT hr = S_OK;
    // The loop stops at the first overflow. The outputs were zeroed on entry and are written only
    // after the loop succeeds, so a failure leaves them at zero.
    for (size_t i = 0; SUCCEEDED(hr) && i < lancamentos.size(); ++i) {
        tagREG_TESOURARIA_CONCILIACAO& t = lancamentos[i];
        if (especial) {
            // The swap is made before DataDisponivel is consulted, so the exchanged dates decide
            // which entries count in the initial balance.
            std::swap(t.iDataLancamento, t.iDataDisponibilidade);
        }
        const auto movimenta = t.iPonteiroContaEnt == iConta ? VarCyAdd : VarCySub;
        hr = movimenta(final, t.vValor, &final);
        if (SUCCEEDED(hr) && DataAntes(DataDisponivel(t), iDataIni)) {
            hr = movimenta(inicial, t.vValor, &inicial);
        }
    }
    if (FAILED(hr)) {
        return hr;
    }
    *vSaldoInicial = inicial;
    *vSaldoFinal = final;
    return S_OK;
}
