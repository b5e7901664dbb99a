/*
 * Adds the treasury and treasury-items services to the ServidorSuite factory and implements them.
 * Every data method runs inside AtendeInicializado. Its lambda decodes the request, calls impl_,
 * fills the results other than hr, and returns the HRESULT. A decode failure returns E_INVALIDARG
 * from the lambda before impl_ runs. Lists are decoded with LeLista using the caller's count, and
 * optional ones are picked by index into nulos. Records go back as byte blobs sized count × record
 * size.
 */
#include "server/host/rpc/suite_servers_tesouraria.h"

#include <vector>

#include "server/host/rpc/suite_servers.h"
#include "server/host/rpc/suite_servers_molde.h"

namespace rivedu {

kj::Promise<void> ServidorSuite::criaTesouraria(CriaTesourariaContext contexto) {
    return CriaServicoSuite<ServidorSuiteTesouraria, ITreasury>(contexto, contador_);
}

kj::Promise<void> ServidorSuite::criaItensTesouraria(CriaItensTesourariaContext contexto) {
    return CriaServicoSuite<ServidorSuiteItensTesouraria, ITreasuryItems>(contexto, contador_);
}

kj::Promise<void> ServidorSuiteTesouraria::inicializa(InicializaContext contexto) {
    return Inicializa(contexto, inicializado_, [&](const std::string& empresa, auto p) {
        return impl_->Inicializa(empresa, p.getIUsuario(), p.getLNumeroSessao());
    });
}

kj::Promise<void> ServidorSuiteTesouraria::buscaComplementoLancamento(
    BuscaComplementoLancamentoContext contexto) {
    return AtendeInicializado(contexto, inicializado_, [&](auto p, auto r) {
        // Value-initialized, so fields impl_ does not fill are sent as zeros, next to whatever
        // complement impl_ left.
        tagREG_TESOURARIA_CONCILIACAO reg{};
        std::string complemento;
        const HRESULT hr = impl_->BuscaComplementoLancamento(p.getLPosicaoReg(), p.getIMesAno(),
                                                             &reg, &complemento);
        r.setReg(BytesDe(reg));
        r.setBsComplemento(complemento);
        return hr;
    });
}

kj::Promise<void> ServidorSuiteTesouraria::buscaQuantidadeLancamentos(
    BuscaQuantidadeLancamentosContext contexto) {
    return AtendeInicializado(contexto, inicializado_, [&](auto p, auto r) -> HRESULT {
        // Decoded from the request; a filter that fails to decode returns E_INVALIDARG, and impl_
        // is not called.
        REG_FILTRO_TESOURARIA filtro;
        if (!LeRegistro(p.getFiltro(), &filtro)) {
            return E_INVALIDARG;
        }
        int32_t quantidade = 0;
        const HRESULT hr = impl_->BuscaQuantidadeLancamentos(filtro, TextoDeBytes(p.getBsBancos()),
                                                             p.getLReservado(), &quantidade);
        // Not reached when decoding fails, so lQuantidade is then left unset.
        r.setLQuantidade(quantidade);
        return hr;
    });
}

kj::Promise<void> ServidorSuiteTesouraria::buscaApenasPonteirosLancamentos(
    BuscaApenasPonteirosLancamentosContext contexto) {
    return AtendeInicializado(contexto, inicializado_, [&](auto p, auto r) -> HRESULT {
        std::vector<REG_PONTEIRO_TESOURARIA> ponteiros;
        if (!(Nulo(p.getNulos(), 0) ||
              LeLista(p.getPonteiros(), p.getLQuantidade(), &ponteiros, kMaiorListaPonteiros))) {
            return E_INVALIDARG;
        }
        const HRESULT hr = impl_->BuscaApenasPonteirosLancamentos(
            p.getLQuantidade(), Argumento(p.getNulos(), 0, &ponteiros));
        DevolveRegistros(ponteiros,
                         r.initPonteiros(ponteiros.size() * sizeof(REG_PONTEIRO_TESOURARIA)));
        return hr;
    });
}

kj::Promise<void> ServidorSuiteTesouraria::buscaRegistrosLancamentos(
    BuscaRegistrosLancamentosContext contexto) {
    return AtendeInicializado(contexto, inicializado_, [&](auto p, auto r) -> HRESULT {
        std::vector<REG_PONTEIRO_TESOURARIA> ponteiros;
        std::vector<tagREG_TESOURARIA_CONCILIACAO> registros;
        // Each list has its own null flag (0 for pointers, 1 for records), and both use
        // lQuantidade as their count. The call is rejected if either non-null list fails to
        // decode.
        if (!((Nulo(p.getNulos(), 0) ||
               LeLista(p.getPonteiros(), p.getLQuantidade(), &ponteiros)) &&
              (Nulo(p.getNulos(), 1) ||
               LeLista(p.getRegistros(), p.getLQuantidade(), &registros)))) {
            return E_INVALIDARG;
        }
        const HRESULT hr = impl_->BuscaRegistrosLancamentos(p.getLQuantidade(),
                                                            Argumento(p.getNulos(), 0, &ponteiros),
                                                            Argumento(p.getNulos(), 1, &registros));
        // Only the records are returned; the pointers are input only.
        DevolveRegistros(registros,
                         r.initRegistros(registros.size() * sizeof(tagREG_TESOURARIA_CONCILIACAO)));
        return hr;
    });
}

kj::Promise<void> ServidorSuiteTesouraria::gravaConciliacao(GravaConciliacaoContext contexto) {
    return AtendeInicializado(contexto, inicializado_, [&](auto p, auto) {
        return impl_->GravaConciliacao(
            p.getIMesAno(), p.getLPosicaoReg(), p.getLMarca(), p.getLNumero(), p.getLOrigem(),
            static_cast<char>(p.getCLado()), p.getIDataDisponibilidade());
    });
}

kj::Promise<void> ServidorSuiteItensTesouraria::inicializa(InicializaContext contexto) {
    return Inicializa(contexto, inicializado_, [&](const std::string& empresa, auto p) {
        return impl_->Inicializa(empresa, p.getIUsuario(), p.getLNumeroSessao());
    });
}

kj::Promise<void> ServidorSuiteItensTesouraria::readItem(ReadItemContext contexto) {
    return AtendeInicializado(contexto, inicializado_, [&](auto p, auto r) {
        REG_ITEM_TESOURARIA item{};
        std::string complemento;
        const HRESULT hr = impl_->ReadItem(p.getLChave(), p.getIMesAno(), &item, &complemento);
        // The item and its complement are returned whatever hr is.
        r.setItem(BytesDe(item));
        r.setBsComplemento(complemento);
        return hr;
    });
}

kj::Promise<void> ServidorSuiteItensTesouraria::countItems(CountItemsContext contexto) {
    return AtendeInicializado(contexto, inicializado_, [&](auto p, auto r) {
        uint16_t n = 0;
        // n starts at zero and is returned as impl_ leaves it.
        const HRESULT hr = impl_->CountItems(p.getIMesAno(), p.getLPosicaoReg(), &n);
        r.setN(n);
        return hr;
    });
}

kj::Promise<void> ServidorSuiteItensTesouraria::readItems(ReadItemsContext contexto) {
    return AtendeInicializado(contexto, inicializado_, [&](auto p, auto r) -> HRESULT {
        std::vector<REG_ITEM_TESOURARIA> itens;
        // The item list is decoded with n as its count, and the same n is then forwarded to impl_.
        if (!(Nulo(p.getNulos(), 0) || LeLista(p.getItens(), p.getN(), &itens))) {
            return E_INVALIDARG;
        }
        const HRESULT hr = impl_->ReadItems(p.getN(), Argumento(p.getNulos(), 0, &itens));
        DevolveRegistros(itens, r.initItens(itens.size() * sizeof(REG_ITEM_TESOURARIA)));
        return hr;
    });
}

}  // namespace rivedu
