/*
 * Serves the report models: each call creates an IReportModels service through CriaServico and
 * queries it only if creation succeeded.
 */
#include "server/host/rpc/suite_servers_molde.h"
#include "server/host/rpc/suite_servers.h"
#include "server/host/rpc/wire.h"
#include "server/host/typelib/modelos_instalacao.h"

namespace rivedu {

kj::Promise<void> ServidorSuite::listaModelos(ListaModelosContext contexto) {
    std::unique_ptr<IReportModels> modelos;
    std::vector<std::string> nomes;
    HRESULT hr = CriaServico(modelos);
    if (SUCCEEDED(hr)) {
        hr = modelos->ListModels(nomes);
    }
    auto r = contexto.getResults();
    r.setHr(hr);
    // Names are sent even when hr is a failure; nomes is then empty if the service was never
    // created.
    DevolveNomes(std::move(nomes), [&](unsigned n) { return r.initNomes(n); });
    return kj::READY_NOW;
}

kj::Promise<void> ServidorSuite::leModelo(LeModeloContext contexto) {
    std::string nome;
    // A name that fails to decode is rejected before any service is created.
    if (!LeTexto(contexto.getParams().getNome(), &nome)) {
        return Responde(contexto, E_INVALIDARG);
    }
    std::unique_ptr<IReportModels> modelos;
    std::string bytes;
    HRESULT hr = CriaServico(modelos);
    if (SUCCEEDED(hr)) {
        hr = modelos->ReadModel(nome, bytes);
    }
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setDados(BytesDeTexto(bytes));
    return kj::READY_NOW;
}

}  // namespace rivedu
