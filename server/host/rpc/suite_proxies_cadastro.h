// Proxies of the company's parameters, its standard histories and the histories each user may not
// see, as suite_proxies.h says of every suite proxy. Outputs are emptied before the call, as the
// services over a suite database empty them. A null output pointer gets E_POINTER; a record of the
// wrong size or a text that is not UTF-8 in an answer gets E_INVALIDARG.
#pragma once

#include "foundation/suite/historico.h"
#include "foundation/suite/parametros_empresa.h"
#include "foundation/suite/permissao_historico.h"
#include "server/host/rpc/suite_proxies.h"

namespace rivedu {

class ProxySuiteParametros final : public ICompanyParameters {
  public:
    HRESULT PeriodStart(uint16_t* iData) override;
    HRESULT PeriodEnd(uint16_t* iData) override;
    HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                       int32_t lNumeroSessao) override;
    HRESULT Refresh() override;
    HRESULT ReadCompany(REG_EMPRESA& reg) override;
    HRESULT FourDigitYear(int32_t* bAnoQuatroDigitos) override;
    HRESULT Permission(int32_t* bPermissao) override;

  private:
    ObjetoSuiteRemoto<wire::SuiteParametros::Client> objeto_;
};

class ProxySuiteHistorico final : public ITQCN_Historico {
  public:
    HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                       int32_t lNumeroSessao) override;
    HRESULT Le(uint16_t iHistorico, REG_HISTORICO& reg) override;
    HRESULT GetQuantidadeHistoricos(int32_t* n) override;
    HRESULT SelectHistory(int32_t i) override;
    HRESULT AbreEspecial() override;
    HRESULT LeEspecial(int32_t i) override;
    HRESULT GetNome(std::string* bsNome) override;
    HRESULT FechaEspecial() override;

  private:
    ObjetoSuiteRemoto<wire::SuiteHistorico::Client> objeto_;
};

// More codes than one call carries (kMaiorLista) get E_INVALIDARG, the codes zeroed.
class ProxySuitePermissaoHistorico final : public IHistoryPermissions {
  public:
    HRESULT Inicializa(const std::string& bsEmpresa) override;
    HRESULT RestrictedHistories(uint16_t iUsuario, std::span<int16_t> codigos) override;

  private:
    ObjetoSuiteRemoto<wire::SuitePermissaoHistorico::Client> objeto_;
};

}  // namespace rivedu
