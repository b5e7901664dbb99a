/*
 * Connects the Filial, Plano and Bancos proxies to objects that the server's Suite creates, and
 * registers these and other Suite proxies with the default service factory. Each Inicializa hands
 * InicializaRemoto a lambda that sends the Suite's creation request, plus the arguments for the
 * new object. The other methods call through objeto_. Every one of them runs a single blocking
 * request through objeto_.Chama on the created client and copies the answered fields into the
 * caller's outputs. It returns the server's HRESULT, or the code RecebeRegistro derives when a
 * record comes back.
 */
#include "server/host/rpc/remote_server.h"
#include "server/host/rpc/suite_proxies.h"
#include "server/host/rpc/suite_proxies_cadastro.h"
#include "server/host/rpc/suite_proxies_molde.h"
#include "server/host/rpc/suite_proxies_sessao.h"
#include "server/host/rpc/suite_proxies_tesouraria.h"
#include "server/host/rpc/wire.h"

namespace rivedu {

HRESULT ProxySuiteFilial::Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                                     int32_t lNumeroSessao) {
    return InicializaRemoto(
        objeto_, [](wire::Suite::Client& s) { return s.criaFilialRequest().send(); }, bsEmpresa,
        iUsuario, lNumeroSessao);
}

HRESULT ProxySuiteFilial::ReadParameters(REG_PARAMETROS_FILIAL& reg) {
    return objeto_.Chama([&](wire::SuiteFilial::Client& o, kj::WaitScope& espera) -> HRESULT {
        auto resposta = o.readParametersRequest().send().wait(espera);
        // RecebeRegistro gets both the answered bytes and the server's code, so the method's
        // result comes from it rather than straight from getHr.
        return RecebeRegistro(resposta.getReg(), resposta.getHr(), reg);
    });
}

HRESULT ProxySuiteFilial::CountBranches(uint16_t* n) {
    return objeto_.Chama([&](wire::SuiteFilial::Client& o, kj::WaitScope& espera) -> HRESULT {
        auto resposta = o.countBranchesRequest().send().wait(espera);
        *n = resposta.getN();
        return resposta.getHr();
    });
}

HRESULT ProxySuiteFilial::Le(uint16_t iFilial, REG_FILIAL& reg) {
    return objeto_.Chama([&](wire::SuiteFilial::Client& o, kj::WaitScope& espera) -> HRESULT {
        auto pedido = o.leRequest();
        pedido.setIFilial(iFilial);
        auto resposta = pedido.send().wait(espera);
        return RecebeRegistro(resposta.getReg(), resposta.getHr(), reg);
    });
}

HRESULT ProxySuiteFilial::CompanyPeriod(uint16_t* iDataInicio, uint16_t* iDataFim) {
    return objeto_.Chama([&](wire::SuiteFilial::Client& o, kj::WaitScope& espera) -> HRESULT {
        auto resposta = o.companyPeriodRequest().send().wait(espera);
        *iDataInicio = resposta.getIDataInicio();
        *iDataFim = resposta.getIDataFim();
        return resposta.getHr();
    });
}

HRESULT ProxySuitePlano::Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                                    int32_t lNumeroSessao) {
    return InicializaRemoto(
        objeto_, [](wire::Suite::Client& s) { return s.criaPlanoRequest().send(); }, bsEmpresa,
        iUsuario, lNumeroSessao);
}

HRESULT ProxySuitePlano::Le(uint32_t lConta, REG_CONTA_PLANO& reg) {
    return objeto_.Chama([&](wire::SuitePlano::Client& o, kj::WaitScope& espera) -> HRESULT {
        auto pedido = o.leRequest();
        pedido.setLConta(lConta);
        auto resposta = pedido.send().wait(espera);
        return RecebeRegistro(resposta.getReg(), resposta.getHr(), reg);
    });
}

HRESULT ProxySuitePlano::Existe(const std::string& codigo, uint32_t* lConta, REG_CONTA_PLANO& reg) {
    return objeto_.Chama([&](wire::SuitePlano::Client& o, kj::WaitScope& espera) -> HRESULT {
        auto pedido = o.existeRequest();
        pedido.setCodigo(BytesDeTexto(codigo));
        auto resposta = pedido.send().wait(espera);
        *lConta = resposta.getLConta();
        return RecebeRegistro(resposta.getReg(), resposta.getHr(), reg);
    });
}

HRESULT ProxySuitePlano::ListAccounts(int32_t iCaracteristica, const std::string& bsTipos,
                                      std::vector<int32_t>& contas) {
    // Cleared before the call so the vector keeps no entries from an earlier listing; after an
    // answer it holds the answered accounts in server order.
    contas.clear();
    return objeto_.Chama([&](wire::SuitePlano::Client& o, kj::WaitScope& espera) -> HRESULT {
        auto pedido = o.listAccountsRequest();
        pedido.setICaracteristica(iCaracteristica);
        pedido.setBsTipos(BytesDeTexto(bsTipos));
        auto resposta = pedido.send().wait(espera);
        for (int32_t conta : resposta.getContas()) {
            contas.push_back(conta);
        }
        return resposta.getHr();
    });
}

HRESULT ProxySuiteBancos::Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                                     int32_t lNumeroSessao, char cModo) {
    return InicializaRemoto(
        objeto_, [](wire::Suite::Client& s) { return s.criaBancosRequest().send(); },
        [&](auto& pedido) {
            pedido.setBsEmpresa(bsEmpresa);
            pedido.setIUsuario(iUsuario);
            pedido.setLNumeroSessao(lNumeroSessao);
            // cModo is sent as its raw byte value; a negative char such as -1 arrives as 255.
            pedido.setCModo(static_cast<uint8_t>(cModo));
        });
}

HRESULT ProxySuiteBancos::Le(uint32_t lConta, uint32_t campos, _REG_BANCO_ps& reg) {
    return objeto_.Chama([&](wire::SuiteBancos::Client& o, kj::WaitScope& espera) -> HRESULT {
        auto pedido = o.leRequest();
        pedido.setLConta(lConta);
        pedido.setCampos(campos);
        auto resposta = pedido.send().wait(espera);
        reg.cCodigoBanco = TextoDeBytes(resposta.getCCodigoBanco());
        reg.cAgencia = TextoDeBytes(resposta.getCAgencia());
        reg.cNumeroConta = TextoDeBytes(resposta.getCNumeroConta());
        // iQtdFiliais comes from its own answer field, not from the length of the filiais list
        // copied below.
        reg.iQtdFiliais = resposta.getIQtdFiliais();
        // Clearing first keeps branches from an earlier read out of reg.
        reg.filiais.clear();
        for (uint16_t filial : resposta.getFiliais()) {
            reg.filiais.push_back(filial);
        }
        return resposta.getHr();
    });
}

bool RegistraServicosSuiteRemotos() {
    // Without a registered remote server nothing is registered and false is returned, leaving the
    // factory as it was.
    if (!ServidorRemotoRegistrado()) {
        return false;
    }
    FabricaServicos& f = FabricaServicosPadrao();
    f.Registra<ITQCN_Filial, ProxySuiteFilial>();
    f.Registra<ITQDF_Plano, ProxySuitePlano>();
    f.Registra<IBankAccounts, ProxySuiteBancos>();
    f.Registra<ICompanyParameters, ProxySuiteParametros>();
    f.Registra<ITQCN_Historico, ProxySuiteHistorico>();
    f.Registra<IHistoryPermissions, ProxySuitePermissaoHistorico>();
    f.Registra<ITreasury, ProxySuiteTesouraria>();
    f.Registra<ITreasuryItems, ProxySuiteItensTesouraria>();
    // Session, user, company, complement, report model and import lock proxies are added to the
    // same factory by RegistraSessaoRemota.
    RegistraSessaoRemota(f);
    return true;
}

}  // namespace rivedu
