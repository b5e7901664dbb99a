/*
 * Reads a bank account's treasury entries in three calls (count, pointers, records). ChequesAPrazo
 * filters that list to sum the cheques written in a period that become available only after it.
 */
#include "server/reports/tesouraria/consulta_tesouraria.h"

#include <string>
#include <utility>

#include "foundation/dates.h"
#include "server/host/typelib/report_errors.h"

HRESULT LancamentosDaConta(ITreasury& tesouraria, uint16_t iConta, uint16_t desde, uint16_t ate,
                           char seletor, std::vector<tagREG_TESOURARIA_CONCILIACAO>* saida) {
    saida->clear();
    REG_FILTRO_TESOURARIA filtro{};
    filtro.lDataInicial = desde;
    filtro.lDataFinal = ate;
    filtro.cSeletorData = seletor;
    filtro.cSemPrevisao = 'S';
    int32_t quantidade = 0;
    // The account filter is the account number followed by a newline.
    if (FAILED(tesouraria.BuscaQuantidadeLancamentos(filtro, std::to_string(iConta) + "\n", 0,
                                                     &quantidade))) {
        return kSaldoTesourariaQuantidade;
    }
    // A count of zero or less returns an empty list without the pointer and record calls.
    if (quantidade < 1) {
        return S_OK;
    }
    std::vector<REG_PONTEIRO_TESOURARIA> ponteiros(static_cast<size_t>(quantidade));
    if (FAILED(tesouraria.BuscaApenasPonteirosLancamentos(quantidade, ponteiros.data()))) {
        return kSaldoTesourariaPonteiros;
    }
    // The output is sized to the count before the records call writes into it.
    saida->resize(static_cast<size_t>(quantidade));
    return FAILED(tesouraria.BuscaRegistrosLancamentos(quantidade, ponteiros.data(), saida->data()))
               ? kSaldoTesourariaRegistros
               : S_OK;
}

HRESULT ChequesAPrazo(ITreasury& tesouraria, uint16_t iConta, uint16_t iFilial, uint16_t iDataIni,
                      uint16_t iDataFin, bool trocaDatas, CURRENCY* soma) {
    *soma = CURRENCY{};
    std::vector<tagREG_TESOURARIA_CONCILIACAO> lancamentos;
    // The window is on the posting date: 'E', or 'D' where the treasury keeps it as availability.
    HRESULT hr = LancamentosDaConta(tesouraria, iConta, iDataIni, iDataFin, trocaDatas ? 'D' : 'E',
                                    &lancamentos);
    for (size_t i = 0; SUCCEEDED(hr) && i < lancamentos.size(); ++i) {
        tagREG_TESOURARIA_CONCILIACAO& t = lancamentos[i];
        // Swapping first gives both fields their usual meaning before the checks below.
        if (trocaDatas) {
            std::swap(t.iDataLancamento, t.iDataDisponibilidade);
        }
        const bool daFilial =
            iFilial == 0 || t.iPonteiroFilial == iFilial || t.iPonteiroFilialSaida == iFilial;
        // A cheque counts when it belongs to the branch, is not on the account's money-in side,
        // has a cheque pointer, has no money-out reconciliation type, and becomes available after
        // iDataFin.
        if (daFilial && t.iPonteiroContaEnt != iConta && t.lPonteiroCheque != 0 &&
            t.cTipoConciliacaoS == 0 && DataAntes(iDataFin, DataDisponivel(t))) {
            // A failed addition ends the loop, and its HRESULT is returned.
            hr = VarCyAdd(*soma, t.vValor, soma);
        }
    }
    return hr;
}
