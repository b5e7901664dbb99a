/*
 * Gathers the sums of the period summary. Statement entries go to credits or debits by their sign,
 * and treasury entries go to money in or money out for conta_. Each sum is split into reconciled
 * and pending, and VarCyAdd reports an overflow through its HRESULT.
 */
#include "server/reports/tesouraria/somas_tesouraria.h"

namespace {

HRESULT Acumula(CURRENCY& soma, CURRENCY valor) {
    return VarCyAdd(soma, valor, &soma);
}

HRESULT Acumula(ConciliadoEPendente& somas, bool conciliado, CURRENCY valor) {
    return Acumula(conciliado ? somas.conciliado : somas.pendente, valor);
}

}  // namespace

HRESULT SomasTesouraria::Soma(const tagREGEXT_BANPS& e) {
    // Only '+' counts as a credit; any other sign is a debit.
    return Acumula(e.Natureza == '+' ? extratoCreditos : extratoDebitos, ExtratoConciliado(e),
                   e.Valor);
}

HRESULT SomasTesouraria::Soma(const tagREG_TESOURARIA_CONCILIACAO& t) {
    const bool conciliado = TesourariaConciliada(t, conta_);
    if (EntradaNaConta(t, conta_)) {
        return Acumula(entradas, conciliado, t.vValor);
    }
    HRESULT hr = Acumula(saidas, conciliado, t.vValor);
    // Pending money out by cheque (nonzero lPonteiroCheque) that is available on its posting day
    // is counted twice: in saidas.pendente and again in chequesAVista.
    if (SUCCEEDED(hr) && !conciliado && t.lPonteiroCheque != 0 &&
        DataDisponivel(t) == t.iDataLancamento) {
        hr = Acumula(chequesAVista, t.vValor);
    }
    return hr;
}
