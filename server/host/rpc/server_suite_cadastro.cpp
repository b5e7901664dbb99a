/*
 * Adds the parameters, history and history-permission services to the ServidorSuite factory and
 * implements them. Most data methods go through AtendeInicializado, which receives inicializado_
 * and a lambda that takes the params and results. The lambda calls impl_, fills the result fields
 * other than hr, and returns the HRESULT for the helper to report. inicializa uses the shared
 * Inicializa helper, as the other suite services do.
 */
#include "server/host/rpc/suite_servers.h"
#include "server/host/rpc/suite_servers_cadastro.h"
#include "server/host/rpc/suite_servers_molde.h"

#include <vector>

namespace rivedu {

kj::Promise<void> ServidorSuite::criaParametros(CriaParametrosContext contexto) {
    return CriaServicoSuite<ServidorSuiteParametros, ICompanyParameters>(contexto, contador_);
}

kj::Promise<void> ServidorSuite::criaHistorico(CriaHistoricoContext contexto) {
    return CriaServicoSuite<ServidorSuiteHistorico, ITQCN_Historico>(contexto, contador_);
}

kj::Promise<void> ServidorSuite::criaPermissaoHistorico(CriaPermissaoHistoricoContext contexto) {
    return CriaServicoSuite<ServidorSuitePermissaoHistorico, IHistoryPermissions>(contexto,
                                                                                  contador_);
}

kj::Promise<void> ServidorSuiteParametros::inicializa(InicializaContext contexto) {
    return Inicializa(contexto, inicializado_, [&](const std::string& empresa, auto p) {
        return impl_->Inicializa(empresa, p.getIUsuario(), p.getLNumeroSessao());
    });
}

kj::Promise<void> ServidorSuiteParametros::periodStart(PeriodStartContext contexto) {
    // The params are unused, so the lambda ignores its first argument. data starts at zero and is
    // returned as is if impl_ does not set it.
    return AtendeInicializado(contexto, inicializado_, [&](auto, auto r) {
        uint16_t data = 0;
        const HRESULT hr = impl_->PeriodStart(&data);
        r.setIData(data);
        return hr;
    });
}

kj::Promise<void> ServidorSuiteParametros::periodEnd(PeriodEndContext contexto) {
    return AtendeInicializado(contexto, inicializado_, [&](auto, auto r) {
        uint16_t data = 0;
        const HRESULT hr = impl_->PeriodEnd(&data);
        r.setIData(data);
        return hr;
    });
}

kj::Promise<void> ServidorSuiteParametros::refresh(RefreshContext contexto) {
    // Neither params nor results are used; only the HRESULT of Refresh is reported.
    return AtendeInicializado(contexto, inicializado_,
                              [&](auto, auto) { return impl_->Refresh(); });
}

kj::Promise<void> ServidorSuiteParametros::readCompany(ReadCompanyContext contexto) {
    return AtendeInicializado(contexto, inicializado_, [&](auto, auto r) {
        // Value-initialized, so the blob sent back has zeros in any field impl_ does not fill.
        REG_EMPRESA reg{};
        const HRESULT hr = impl_->ReadCompany(reg);
        r.setReg(BytesDe(reg));
        return hr;
    });
}

kj::Promise<void> ServidorSuiteParametros::fourDigitYear(FourDigitYearContext contexto) {
    return AtendeInicializado(contexto, inicializado_, [&](auto, auto r) {
        int32_t quatro = 0;
        const HRESULT hr = impl_->FourDigitYear(&quatro);
        // The flag travels as int32_t, not bool, and is copied without conversion.
        r.setBAnoQuatroDigitos(quatro);
        return hr;
    });
}

kj::Promise<void> ServidorSuiteParametros::permission(PermissionContext contexto) {
    return AtendeInicializado(contexto, inicializado_, [&](auto, auto r) {
        int32_t permissao = 0;
        const HRESULT hr = impl_->Permission(&permissao);
        r.setBPermissao(permissao);
        return hr;
    });
}

kj::Promise<void> ServidorSuiteHistorico::inicializa(InicializaContext contexto) {
    return Inicializa(contexto, inicializado_, [&](const std::string& empresa, auto p) {
        return impl_->Inicializa(empresa, p.getIUsuario(), p.getLNumeroSessao());
    });
}

kj::Promise<void> ServidorSuiteHistorico::le(LeContext contexto) {
    return AtendeInicializado(contexto, inicializado_, [&](auto p, auto r) {
        REG_HISTORICO reg{};
        // The history number comes straight from the request, with no range check here.
        const HRESULT hr = impl_->Le(p.getIHistorico(), reg);
        r.setReg(BytesDe(reg));
        return hr;
    });
}

kj::Promise<void> ServidorSuiteHistorico::getQuantidadeHistoricos(
    GetQuantidadeHistoricosContext contexto) {
    return AtendeInicializado(contexto, inicializado_, [&](auto, auto r) {
        int32_t n = 0;
        const HRESULT hr = impl_->GetQuantidadeHistoricos(&n);
        r.setN(n);
        return hr;
    });
}

kj::Promise<void> ServidorSuiteHistorico::selectHistory(SelectHistoryContext contexto) {
    return AtendeInicializado(contexto, inicializado_,
                              [&](auto p, auto) { return impl_->SelectHistory(p.getI()); });
}

kj::Promise<void> ServidorSuiteHistorico::abreEspecial(AbreEspecialContext contexto) {
    return AtendeInicializado(contexto, inicializado_,
                              [&](auto, auto) { return impl_->AbreEspecial(); });
}

kj::Promise<void> ServidorSuiteHistorico::leEspecial(LeEspecialContext contexto) {
    return AtendeInicializado(contexto, inicializado_,
                              [&](auto p, auto) { return impl_->LeEspecial(p.getI()); });
}

kj::Promise<void> ServidorSuiteHistorico::getNome(GetNomeContext contexto) {
    return AtendeInicializado(contexto, inicializado_, [&](auto, auto r) {
        std::string nome;
        const HRESULT hr = impl_->GetNome(&nome);
        // The name is set directly from the string, without going through BytesDeTexto.
        r.setBsNome(nome);
        return hr;
    });
}

kj::Promise<void> ServidorSuiteHistorico::fechaEspecial(FechaEspecialContext contexto) {
    return AtendeInicializado(contexto, inicializado_,
                              [&](auto, auto) { return impl_->FechaEspecial(); });
}

kj::Promise<void> ServidorSuitePermissaoHistorico::inicializa(InicializaContext contexto) {
    return Inicializa(contexto, inicializado_,
                      [&](const std::string& empresa, auto) { return impl_->Inicializa(empresa); });
}

kj::Promise<void> ServidorSuitePermissaoHistorico::restrictedHistories(
    RestrictedHistoriesContext contexto) {
    return AtendeInicializado(contexto, inicializado_, [&](auto p, auto r) -> HRESULT {
        // The requested size is checked against kMaiorLista before the vector is allocated, so the
        // allocation below is bounded. The E_INVALIDARG returned here is reported through the
        // helper, and the list is left unset.
        if (p.getQuantidade() > kMaiorLista) {
            return E_INVALIDARG;
        }
        // Creates quantidade zeroed codes; for quantidade 5, impl_ receives five zeros to
        // overwrite.
        std::vector<int16_t> codigos(p.getQuantidade());
        const HRESULT hr = impl_->RestrictedHistories(p.getIUsuario(), codigos);
        // The reply length is taken from codigos.size() after the call, so it reflects any resize
        // made by impl_.
        auto lista = r.initCodigos(static_cast<unsigned>(codigos.size()));
        for (unsigned i = 0; i < lista.size(); ++i) {
            lista.set(i, codigos[i]);
        }
        return hr;
    });
}

}  // namespace rivedu
