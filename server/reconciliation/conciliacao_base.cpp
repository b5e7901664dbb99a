/*
 * Implements the session lifecycle and the reconciliation run of CConciliacaoBase. Inicializa and
 * Finaliza set m_bIniciado, which the seven-argument Concilia requires. That Concilia checks its
 * arguments, builds the journal list and the sorted statement list, and hands both to
 * ConciliaListas. Only after that succeeds does it replace the stored lists. The nine-argument
 * Concilia wraps it to report 16-bit counts, and the two Busca methods copy the front of the
 * stored lists into caller buffers.
 */
#include "server/reconciliation/conciliacao_base.h"

#include <algorithm>
#include <limits>

#include "server/reconciliation/accounting_matching.h"

namespace {

// Copies the first `tamanho` entries of the list (no more than it holds).
template <class T>
HRESULT CopiaInicio(const std::vector<T>& lista, int32_t tamanho, T* destino) {
    // A zero or negative size, or an empty list, copies nothing and succeeds even with a null
    // destination, so BuscaMovimentoConciliado(0, nullptr) answers S_OK.
    if (tamanho <= 0 || lista.empty()) {
        return S_OK;
    }
    if (!destino) {
        return E_POINTER;
    }
    // Copies the smaller of the two counts: with 3 entries and tamanho 4, only 3 are written and
    // the fourth slot keeps whatever the caller put there.
    std::copy_n(lista.begin(), std::min(lista.size(), static_cast<size_t>(tamanho)), destino);
    return S_OK;
}

}  // namespace

// Delegates to the factory constructor so both constructors share one initialisation path.
CConciliacaoBase::CConciliacaoBase() : CConciliacaoBase(FabricaFonteHistoricosPadrao()) {}

CConciliacaoBase::CConciliacaoBase(FabricaFonteHistoricos fabrica)
    : m_fabrica(std::move(fabrica)) {}

HRESULT CConciliacaoBase::Inicializa(const std::string& bsNome, uint16_t iUsuario,
                                     int32_t lNumeroSessao) {
    EscopoRastreio escopo(m_pTimer, "CConciliacaoBase::Inicializa");
    const HRESULT hr = CCNSBase::Inicializa(bsNome, iUsuario, lNumeroSessao);
    // The flag follows the base result, so a failed Inicializa leaves Concilia answering
    // E_UNEXPECTED.
    m_bIniciado = SUCCEEDED(hr);
    return hr;
}

HRESULT CConciliacaoBase::Finaliza() {
    EscopoRastreio escopo(m_pTimer, "CConciliacaoBase::Finaliza");
    // Cleared before the base Finaliza, so Concilia is refused afterwards even if the base call
    // fails.
    m_bIniciado = false;
    return CCNSBase::Finaliza();
}

HRESULT CConciliacaoBase::Concilia(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                   uint16_t iDataFin, uint16_t* iQtdLan, uint16_t* iQtdMov,
                                   int32_t iOrigem, int32_t bPeriodoAnterior,
                                   int32_t bEntradasTotal) {
    // Both count pointers are checked before any work, so a null pointer never triggers a run that
    // replaces the lists.
    if (!iQtdLan || !iQtdMov) {
        return E_POINTER;
    }
    const HRESULT hr =
        Concilia(iFilial, iConta, iDataIni, iDataFin, iOrigem, bPeriodoAnterior, bEntradasTotal);
    if (FAILED(hr)) {
        return hr;
    }
    // 65535, the largest count a uint16_t out-parameter can report.
    constexpr size_t kMaiorContagem = std::numeric_limits<uint16_t>::max();
    // With 65536 entries the counts would wrap to 0. Both lists are cleared instead, so a caller
    // never sees a count that disagrees with the lists. The seven-argument overload keeps such
    // lists.
    if (m_lancamentos.size() > kMaiorContagem || m_extratos.size() > kMaiorContagem) {
        m_lancamentos.clear();
        m_extratos.clear();
        return kConciliaListaGrande;
    }
    *iQtdLan = static_cast<uint16_t>(m_lancamentos.size());
    *iQtdMov = static_cast<uint16_t>(m_extratos.size());
    return S_OK;
}

HRESULT CConciliacaoBase::Concilia(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                   uint16_t iDataFin, int32_t iOrigem, int32_t bPeriodoAnterior,
                                   int32_t bEntradasTotal) {
    EscopoRastreio escopo(m_pTimer, "CConciliacaoBase::Concilia");
    // Refuses to run before a successful Inicializa or after Finaliza.
    if (!m_bIniciado) {
        return E_UNEXPECTED;
    }
    int32_t bVerificarPositivos = 0;
    // The setting is read before the arguments are checked, so a store failure is reported even
    // for zero arguments, and the lists are left as they were.
    if (HRESULT hr = LeVerificarPositivos(&bVerificarPositivos); FAILED(hr)) {
        return hr;
    }
    // The checks run in this order, so all-zero arguments answer kConciliaSemFilial. The lists are
    // only cleared further down, so they survive these errors.
    if (iFilial == 0) {
        return kConciliaSemFilial;
    }
    if (iConta == 0) {
        return kConciliaSemConta;
    }
    if (iDataIni == 0) {
        return kConciliaSemDataInicial;
    }
    if (iDataFin == 0) {
        return kConciliaSemDataFinal;
    }
    if (iOrigem != kOrigemArquivosContabeis) {
        return E_INVALIDARG;
    }
    // Cleared here so that any failure from this point on leaves both lists empty rather than
    // stale.
    m_lancamentos.clear();
    m_extratos.clear();
    std::vector<_SORT_LANCAMENTOS> lancamentos;
    if (HRESULT hr = MontaLancamentos(iConta, iDataIni, iDataFin, lancamentos); FAILED(hr)) {
        return hr;
    }
    std::vector<_SORT_EXTRATO> extratos;
    if (HRESULT hr = BuscaExtratoOrdenado(iFilial, iConta, iOrigem, iDataIni, iDataFin, extratos);
        FAILED(hr)) {
        return hr;
    }
    OpcoesConciliacaoContabil opcoes;
    opcoes.iInicioPeriodo = m_iInicioPeriodo;
    // Positive checking is on when the stored setting is nonzero or when bEntradasTotal is exactly
    // 1. For bEntradasTotal any value other than 1 counts as false, while bPeriodoAnterior treats
    // every nonzero value as true.
    opcoes.bVerificarPositivos = bVerificarPositivos != 0 || bEntradasTotal == 1;
    opcoes.bPeriodoAnterior = bPeriodoAnterior != 0;
    opcoes.bEntradasTotal = bEntradasTotal == 1;
    // The previous-period difference is passed by pointer and added to, not reset, so it
    // accumulates across runs until ZeraDiferencaPeriodoAnterior.
    if (HRESULT hr = ConciliaListas(lancamentos, extratos, opcoes, &m_vDiferencaPeriodoAnterior);
        FAILED(hr)) {
        return hr;
    }
    // The new lists are moved in only after matching succeeds.
    m_lancamentos = std::move(lancamentos);
    m_extratos = std::move(extratos);
    return S_OK;
}

HRESULT CConciliacaoBase::BuscaMovimentoConciliado(int32_t lTamanho,
                                                   _SORT_EXTRATO* pListaExtrato) const {
    return CopiaInicio(m_extratos, lTamanho, pListaExtrato);
}

HRESULT CConciliacaoBase::BuscaLancamentosConciliados(int32_t lTamanho,
                                                      _SORT_LANCAMENTOS* pListaLancamentos) const {
    return CopiaInicio(m_lancamentos, lTamanho, pListaLancamentos);
}
