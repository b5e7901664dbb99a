// What every proxy of the suite's data services does alike: the creation and Inicializa of its
// object in the server, and the checked receipt of the records and texts the server answers.
#pragma once

#include <cstdint>
#include <string>

#include "server/host/rpc/suite_proxies.h"
#include "server/host/rpc/wire.h"

namespace rivedu {

// Copies a record answered by the server; a record of another size is zeroed and E_INVALIDARG.
// A refused call (a failure that carries no record) zeroes it and gives the server's code.
template <class R>
HRESULT RecebeRegistro(capnp::Data::Reader dados, HRESULT hr, R& reg) {
    reg = R{};
    if (FAILED(hr) && dados.size() == 0) {
        return hr;
    }
    return LeRegistro(dados, &reg) ? hr : E_INVALIDARG;
}

// Copies a text answered by the server; a text that is not UTF-8 is emptied and E_INVALIDARG.
inline HRESULT RecebeTexto(capnp::Text::Reader texto, HRESULT hr, std::string* saida) {
    if (!LeTexto(texto, saida)) {
        saida->clear();
        return E_INVALIDARG;
    }
    return hr;
}

// Makes the object in the server (once) with `cria(suite)` and sends it inicializa, its request
// filled by `preenche(pedido)`.
template <class Cliente, class Cria, class Preenche>
HRESULT InicializaRemoto(ObjetoSuiteRemoto<Cliente>& objeto, const Cria& cria,
                         const Preenche& preenche) {
    if (HRESULT hr = objeto.Abre(cria); FAILED(hr)) {
        return hr;
    }
    return objeto.Chama([&](Cliente& o, kj::WaitScope& espera) -> HRESULT {
        auto pedido = o.inicializaRequest();
        preenche(pedido);
        return pedido.send().wait(espera).getHr();
    });
}

// The same for the usual inicializa of company, user and session.
template <class Cliente, class Cria>
HRESULT InicializaRemoto(ObjetoSuiteRemoto<Cliente>& objeto, const Cria& cria,
                         const std::string& bsEmpresa, uint16_t iUsuario, int32_t lNumeroSessao) {
    return InicializaRemoto(objeto, cria, [&](auto& pedido) {
        pedido.setBsEmpresa(bsEmpresa);
        pedido.setIUsuario(iUsuario);
        pedido.setLNumeroSessao(lNumeroSessao);
    });
}

}  // namespace rivedu
