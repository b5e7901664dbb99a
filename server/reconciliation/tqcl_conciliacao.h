// TQCL_Conciliacao in process: the accounting reconciliation and reports object behind
// ITQCL_Conciliacao. The session opens and closes; the reconciliation and the reports are not part
// of this build and answer E_NOTIMPL.
#pragma once

#include "foundation/session_base.h"
#include "server/host/typelib/itqcl_conciliacao.h"

// Declared final, so calls made through this type reach these overrides. Its only state is base_,
// built by the defaulted constructor and driven through Inicializa and Finaliza.
class TQCL_Conciliacao final : public ITQCL_Conciliacao {
  public:
    TQCL_Conciliacao() = default;

    HRESULT Inicializa(const std::string& bsNome, uint16_t iUsuario,
                       int32_t lNumeroSessao) override;
    HRESULT Finaliza() override;
    HRESULT Concilia(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t*, uint16_t*) override;
    HRESULT BuscaMovimentoConciliado(int32_t, _SORT_EXTRATO*) override;
    HRESULT BuscaLancamentosConciliados(int32_t, _SORT_LANCAMENTOS*) override;
    HRESULT GeraRelatorioConciliacao(const std::string&, const std::string&, const std::string&,
                                     uint16_t, uint16_t, uint16_t, uint16_t, int32_t, uint8_t,
                                     int32_t, int32_t) override;
    HRESULT GeraRelatorioConcClientes(const std::string&, std::string*, const std::string&,
                                      uint16_t, uint16_t, uint16_t, int32_t, int32_t, int32_t,
                                      int32_t) override;
    HRESULT GeraRelatorioExtrato(const std::string&, const std::string&, const std::string&,
                                 uint16_t, uint16_t, uint16_t, uint16_t) override;
    HRESULT GeraRelatorioConcTesouraria(const std::string&, const std::string&, const std::string&,
                                        uint16_t, uint16_t, uint16_t, uint16_t, int32_t, uint8_t,
                                        int32_t, int32_t, int32_t, int32_t) override;

  private:
    // Receives the Inicializa and Finaliza calls unchanged. None of the reconciliation or report
    // methods reads or changes it.
    CCNSBase base_;
};
