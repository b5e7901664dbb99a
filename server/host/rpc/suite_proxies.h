// The client side of the suite's data services on the wire: services that implement the suite's
// interfaces over the connection to the office's server, so that a desktop reads the server
// machine's suite. A proxy makes its object in the server on its first Inicializa (every other
// call before that answers E_UNEXPECTED); a server that cannot be reached then gives
// RPC_S_SERVER_UNAVAILABLE_HR. A proxy is used on the thread that created it.
#pragma once

#include <memory>

#include "foundation/suite/banco.h"
#include "foundation/suite/filial.h"
#include "foundation/suite/plano_df.h"
#include "server/host/rpc/proxies.h"
#include "server/host/rpc/wire.h"

namespace rivedu {

// The connection this thread's proxies share with its server (made on first use, and again once
// lost); null when it cannot be made.
std::shared_ptr<ConexaoCliente> ConexaoDoServidor();

// One object of the server's suite, reached through the thread's connection.
template <class Cliente>
class ObjetoSuiteRemoto {
  public:
    ObjetoSuiteRemoto() = default;
    ~ObjetoSuiteRemoto() {
        if (objeto_) {
            objeto_.reset();
            conexao_->Processa();
        }
    }
    ObjetoSuiteRemoto(const ObjetoSuiteRemoto&) = delete;
    ObjetoSuiteRemoto& operator=(const ObjetoSuiteRemoto&) = delete;

    // Makes the object in the server (once) with `cria(suite)`, a creation request sent.
    template <class Cria>
    HRESULT Abre(const Cria& cria) {
        if (objeto_) {
            return S_OK;
        }
        conexao_ = ConexaoDoServidor();
        if (!conexao_) {
            return RPC_S_SERVER_UNAVAILABLE_HR;
        }
        const HRESULT hr = conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
            auto suite = conexao_->Fabrica().suiteRequest().send().getSuite();
            auto resposta = cria(suite).wait(espera);
            if (SUCCEEDED(resposta.getHr())) {
                objeto_ = std::make_unique<Cliente>(resposta.getObjeto());
            }
            return resposta.getHr();
        });
        return hr == RPC_E_DISCONNECTED ? RPC_S_SERVER_UNAVAILABLE_HR : hr;
    }

    // Runs `chamada(objeto, espera)`; E_UNEXPECTED before the object is made.
    template <class Chamada>
    HRESULT Chama(const Chamada& chamada) {
        if (!objeto_) {
            return E_UNEXPECTED;
        }
        return conexao_->Chama(
            [&](kj::WaitScope& espera) -> HRESULT { return chamada(*objeto_, espera); });
    }

  private:
    std::shared_ptr<ConexaoCliente> conexao_;
    std::unique_ptr<Cliente> objeto_;
};

class ProxySuiteFilial final : public ITQCN_Filial {
  public:
    HRESULT ReadParameters(REG_PARAMETROS_FILIAL& reg) override;
    HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                       int32_t lNumeroSessao) override;
    HRESULT CountBranches(uint16_t* n) override;
    HRESULT Le(uint16_t iFilial, REG_FILIAL& reg) override;
    HRESULT CompanyPeriod(uint16_t* iDataInicio, uint16_t* iDataFim) override;

  private:
    ObjetoSuiteRemoto<wire::SuiteFilial::Client> objeto_;
};

class ProxySuitePlano final : public ITQDF_Plano {
  public:
    HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                       int32_t lNumeroSessao) override;
    HRESULT Le(uint32_t lConta, REG_CONTA_PLANO& reg) override;
    HRESULT Existe(const std::string& codigo, uint32_t* lConta, REG_CONTA_PLANO& reg) override;
    HRESULT ListAccounts(int32_t iCaracteristica, const std::string& bsTipos,
                         std::vector<int32_t>& contas) override;

  private:
    ObjetoSuiteRemoto<wire::SuitePlano::Client> objeto_;
};

class ProxySuiteBancos final : public IBankAccounts {
  public:
    HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario, int32_t lNumeroSessao,
                       char cModo) override;
    HRESULT Le(uint32_t lConta, uint32_t campos, _REG_BANCO_ps& reg) override;

  private:
    ObjetoSuiteRemoto<wire::SuiteBancos::Client> objeto_;
};

// When this machine names a remote server (remote_server.h), registers the proxies above and those
// of suite_proxies_cadastro.h and suite_proxies_tesouraria.h in the default service factory in
// place of the services over a local suite database; true then.
bool RegistraServicosSuiteRemotos();

}  // namespace rivedu
