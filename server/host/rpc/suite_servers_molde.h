// What the server objects of the suite share: their creation around the server machine's own
// service, their initialisation, their calls after it and their lists of names.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/suite/fabrica_servicos.h"
#include "server/host/rpc/servers.h"
#include "server/host/rpc/wire.h"

namespace rivedu {

// Answers a creation with a new server object around the machine's own service of interface I,
// the factory's code when it cannot make one, or the server-unavailable code while the process
// is ending.
template <class Servidor, class I, class Contexto>
kj::Promise<void> CriaServicoSuite(Contexto& contexto, ContadorObjetos& contador) {
    std::unique_ptr<I> impl;
    auto r = contexto.getResults();
    if (const HRESULT hr = CriaServico(impl); FAILED(hr)) {
        r.setHr(hr);
        return kj::READY_NOW;
    }
    return EntregaObjeto<Servidor>(r, std::move(impl), contador);
}

// Answers an inicializa: E_INVALIDARG for a company name that is not UTF-8, else what
// `inicia(empresa, params)` gives; the object takes other calls from its first success on.
template <class Contexto, class Inicia>
kj::Promise<void> Inicializa(Contexto& contexto, bool& inicializado, const Inicia& inicia) {
    auto p = contexto.getParams();
    std::string empresa;
    if (!LeTexto(p.getBsEmpresa(), &empresa)) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = inicia(empresa, p);
    inicializado = inicializado || SUCCEEDED(hr);
    return Responde(contexto, hr);
}

// Answers a call of an object that takes calls only after a successful inicializa: E_UNEXPECTED
// before one, else the HRESULT `atende(params, results)` gives (it fills the other results).
template <class Contexto, class Atende>
kj::Promise<void> AtendeInicializado(Contexto& contexto, bool inicializado, const Atende& atende) {
    if (!inicializado) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto r = contexto.getResults();
    r.setHr(atende(contexto.getParams(), r));
    return kj::READY_NOW;
}

// Answers a list of names with those the wire can carry back (UTF-8: another could not be asked
// for), `inicia(n)` making the list of n.
template <class Inicia>
void DevolveNomes(std::vector<std::string> nomes, const Inicia& inicia) {
    std::erase_if(nomes, [](const std::string& nome) { return !TextoUtf8Valido(nome); });
    auto lista = inicia(static_cast<unsigned>(nomes.size()));
    for (unsigned i = 0; i < lista.size(); ++i) {
        lista.set(i, nomes[i]);
    }
}

}  // namespace rivedu
