/*
 * Inicializa and Finaliza pass their arguments straight to the CCNSBase member and return its
 * HRESULT unchanged, so the session's state lives only there. The remaining methods leave their
 * parameters unnamed, so no output pointer they receive is written.
 */
#include "server/reconciliation/tqcl_conciliacao.h"

// Nothing in this class besides base_ changes on success or failure.
HRESULT TQCL_Conciliacao::Inicializa(const std::string& bsNome, uint16_t iUsuario,
                                     int32_t lNumeroSessao) {
    return base_.Inicializa(bsNome, iUsuario, lNumeroSessao);
}

HRESULT TQCL_Conciliacao::Finaliza() {
    return base_.Finaliza();
}

// Both uint16_t output pointers are left as the caller set them.
HRESULT TQCL_Conciliacao::Concilia(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t*, uint16_t*) {
    return E_NOTIMPL;
}

HRESULT TQCL_Conciliacao::BuscaMovimentoConciliado(int32_t, _SORT_EXTRATO*) {
    return E_NOTIMPL;
}

HRESULT TQCL_Conciliacao::BuscaLancamentosConciliados(int32_t, _SORT_LANCAMENTOS*) {
    return E_NOTIMPL;
}

HRESULT TQCL_Conciliacao::GeraRelatorioConciliacao(const std::string&, const std::string&,
                                                   const std::string&, uint16_t, uint16_t, uint16_t,
                                                   uint16_t, int32_t, uint8_t, int32_t, int32_t) {
    return E_NOTIMPL;
}

HRESULT TQCL_Conciliacao::GeraRelatorioConcClientes(const std::string&, std::string*,
                                                    const std::string&, uint16_t, uint16_t,
                                                    uint16_t, int32_t, int32_t, int32_t, int32_t) {
    return E_NOTIMPL;
}

HRESULT TQCL_Conciliacao::GeraRelatorioExtrato(const std::string&, const std::string&,
                                               const std::string&, uint16_t, uint16_t, uint16_t,
                                               uint16_t) {
    return E_NOTIMPL;
}

HRESULT TQCL_Conciliacao::GeraRelatorioConcTesouraria(const std::string&, const std::string&,
                                                      const std::string&, uint16_t, uint16_t,
                                                      uint16_t, uint16_t, int32_t, uint8_t, int32_t,
                                                      int32_t, int32_t, int32_t) {
    return E_NOTIMPL;
}
