/*
 * Implements the factory RPC interface. Each create method takes one creator from catalogo_ and
 * passes it to Cria, which builds the matching server wrapper. suite needs no creator and returns
 * a new suite server directly. Every object made here receives the same contador_, so all of them
 * share one counter.
 */
#include "server/host/rpc/servers.h"
#include "server/host/rpc/suite_servers.h"

namespace rivedu {

namespace {

// Answers a creation with a new server object around the implementation, E_OUTOFMEMORY, or the
// server-unavailable code while the process is ending (EntregaObjeto).
template <class Servidor, class Contexto, class Criador>
kj::Promise<void> Cria(Contexto& contexto, const Criador& criador, ContadorObjetos& contador) {
    // An empty creator is treated like a failed creation. In both cases impl stays null and the
    // caller gets E_OUTOFMEMORY as the HRESULT, not an RPC exception.
    auto impl = criador ? criador() : nullptr;
    auto r = contexto.getResults();
    if (!impl) {
        r.setHr(E_OUTOFMEMORY);
        return kj::READY_NOW;
    }
    return EntregaObjeto<Servidor>(r, std::move(impl), contador);
}

}  // namespace

kj::Promise<void> ServidorFabrica::criaConciliacao(CriaConciliacaoContext contexto) {
    return Cria<ServidorConciliacao>(contexto, catalogo_.conciliacao, contador_);
}

kj::Promise<void> ServidorFabrica::criaPropriedadesCBN(CriaPropriedadesCBNContext contexto) {
    return Cria<ServidorPropriedadesCBN>(contexto, catalogo_.propriedades, contador_);
}

kj::Promise<void> ServidorFabrica::criaExtrato(CriaExtratoContext contexto) {
    return Cria<ServidorExtrato>(contexto, catalogo_.extrato, contador_);
}

kj::Promise<void> ServidorFabrica::criaImportacaoCBN(CriaImportacaoCBNContext contexto) {
    return Cria<ServidorImportacaoCBN>(contexto, catalogo_.importacao, contador_);
}

kj::Promise<void> ServidorFabrica::criaMestre(CriaMestreContext contexto) {
    return Cria<ServidorMestre>(contexto, catalogo_.mestre, contador_);
}

kj::Promise<void> ServidorFabrica::suite(SuiteContext contexto) {
    // The suite is built on every call, with no catalog entry and no failure path. It still shares
    // contador_ with the other created objects.
    contexto.getResults().setSuite(kj::heap<ServidorSuite>(contador_));
    return kj::READY_NOW;
}

}  // namespace rivedu
