/*
 * Serves a factory and several per-company services. Each criaX method of ServidorSuite builds one
 * service through CriaServicoSuite, naming the server class and the interface it wraps, and every
 * one passes the same contador_. Each created service must have inicializa called first. That call
 * goes through the shared Inicializa helper, which receives inicializado_ and a lambda that calls
 * impl_->Inicializa with the company name. Until then, the other methods answer E_UNEXPECTED.
 */
#include "server/host/rpc/suite_servers.h"

#include "server/host/rpc/criacao_suite.h"

namespace rivedu {

kj::Promise<void> ServidorSuite::criaFilial(CriaFilialContext contexto) {
    return CriaServicoSuite<ServidorSuiteFilial, ITQCN_Filial>(contexto, contador_);
}

kj::Promise<void> ServidorSuite::criaPlano(CriaPlanoContext contexto) {
    return CriaServicoSuite<ServidorSuitePlano, ITQDF_Plano>(contexto, contador_);
}

kj::Promise<void> ServidorSuite::criaBancos(CriaBancosContext contexto) {
    return CriaServicoSuite<ServidorSuiteBancos, IBankAccounts>(contexto, contador_);
}

kj::Promise<void> ServidorSuiteFilial::inicializa(InicializaContext contexto) {
    // The lambda gets the company name from the helper and reads the user and session from the
    // same call parameters.
    return Inicializa(contexto, inicializado_, [&](const std::string& empresa, auto p) {
        return impl_->Inicializa(empresa, p.getIUsuario(), p.getLNumeroSessao());
    });
}

kj::Promise<void> ServidorSuiteFilial::readParameters(ReadParametersContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    // Value-initialized, so any fields impl_ leaves untouched go out as zero.
    REG_PARAMETROS_FILIAL reg{};
    const HRESULT hr = impl_->ReadParameters(reg);
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setReg(BytesDe(reg));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorSuiteFilial::countBranches(CountBranchesContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    // Starts at zero, so 0 is returned unless impl_ writes a value.
    uint16_t n = 0;
    const HRESULT hr = impl_->CountBranches(&n);
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setN(n);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorSuiteFilial::le(LeContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    REG_FILIAL reg{};
    const HRESULT hr = impl_->Le(contexto.getParams().getIFilial(), reg);
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setReg(BytesDe(reg));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorSuiteFilial::companyPeriod(CompanyPeriodContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    uint16_t inicio = 0;
    uint16_t fim = 0;
    const HRESULT hr = impl_->CompanyPeriod(&inicio, &fim);
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setIDataInicio(inicio);
    r.setIDataFim(fim);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorSuitePlano::inicializa(InicializaContext contexto) {
    return Inicializa(contexto, inicializado_, [&](const std::string& empresa, auto p) {
        return impl_->Inicializa(empresa, p.getIUsuario(), p.getLNumeroSessao());
    });
}

kj::Promise<void> ServidorSuitePlano::le(LeContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    REG_CONTA_PLANO reg{};
    const HRESULT hr = impl_->Le(contexto.getParams().getLConta(), reg);
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setReg(BytesDe(reg));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorSuitePlano::existe(ExisteContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    uint32_t conta = 0;
    REG_CONTA_PLANO reg{};
    // The code arrives as bytes and is converted by TextoDeBytes without the LeTexto check used
    // for names, so this method has no E_INVALIDARG path.
    const HRESULT hr = impl_->Existe(TextoDeBytes(contexto.getParams().getCodigo()), &conta, reg);
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setLConta(conta);
    r.setReg(BytesDe(reg));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorSuitePlano::listAccounts(ListAccountsContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::vector<int32_t> contas;
    const HRESULT hr =
        impl_->ListAccounts(p.getICaracteristica(), TextoDeBytes(p.getBsTipos()), contas);
    auto r = contexto.getResults();
    r.setHr(hr);
    // Sized from whatever impl_ put in contas; an empty vector gives an empty list.
    DevolveInteiros(contas, r.initContas(contas.size()));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorSuiteBancos::inicializa(InicializaContext contexto) {
    return Inicializa(contexto, inicializado_, [&](const std::string& empresa, auto p) {
        return impl_->Inicializa(empresa, p.getIUsuario(), p.getLNumeroSessao(),
                                 static_cast<char>(p.getCModo()));
    });
}

kj::Promise<void> ServidorSuiteBancos::le(LeContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    _REG_BANCO_ps reg;
    const HRESULT hr = impl_->Le(p.getLConta(), p.getCampos(), reg);
    auto r = contexto.getResults();
    r.setHr(hr);
    // Text fields are sent as bytes through BytesDeTexto, not as the whole-record blob used
    // elsewhere.
    r.setCCodigoBanco(BytesDeTexto(reg.cCodigoBanco));
    r.setCAgencia(BytesDeTexto(reg.cAgencia));
    r.setCNumeroConta(BytesDeTexto(reg.cNumeroConta));
    // iQtdFiliais is sent as impl_ reported it and is not checked against the length of the
    // filiais list below.
    r.setIQtdFiliais(reg.iQtdFiliais);
    // The list length comes from reg.filiais, and the entries are copied one by one.
    auto filiais = r.initFiliais(static_cast<unsigned>(reg.filiais.size()));
    for (unsigned i = 0; i < filiais.size(); ++i) {
        filiais.set(i, reg.filiais[i]);
    }
    return kj::READY_NOW;
}

}  // namespace rivedu
