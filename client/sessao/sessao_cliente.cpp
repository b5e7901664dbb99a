/*
 * Opens the server's business objects that a company session uses and turns failure codes into
 * text for the user. Each opener creates its object through rivedu::CriaInstancia and calls
 * Inicializa only when creation succeeded, so the code returned is that of the first step that
 * failed. DescreveErro chooses the module's message, then the system text, and replaces both with
 * advice when the server does not answer or is not registered.
 */
#include "client/sessao/sessao_cliente.h"

#include <cstdio>
#include <string>

#include "foundation/event_log.h"
#include "foundation/messages.h"
#include "foundation/systems_table.h"
#include "server/host/rpc/activation.h"
#include "server/host/rpc/remote_server.h"

HRESULT AbreExtrato(const IdentidadeSessao& id, std::unique_ptr<ITQCL_Extrato>* extrato) {
    HRESULT hr = rivedu::CriaInstancia(CLSID_TQCL_Extrato, extrato);
    if (SUCCEEDED(hr)) {
        hr = (*extrato)->Inicializa(id.empresa, id.usuario, id.sessao);
    }
    return hr;
}

// Unlike the statement object, the layouts object is initialised without the session identity.
HRESULT AbreLeiautes(std::unique_ptr<ITQCL_ImportacaoCBN>* leiautes) {
    HRESULT hr = rivedu::CriaInstancia(CLSID_TQCL_ImportacaoCBN, leiautes);
    if (SUCCEEDED(hr)) {
        hr = (*leiautes)->Inicializa();
    }
    return hr;
}

std::string DescreveErro(HRESULT hr) {
    char codigo[16];
    // The code is always ten characters, 0x and eight hex digits, which fits in codigo's 16 bytes.
    std::snprintf(codigo, sizeof codigo, "0x%08X", static_cast<uint32_t>(hr));
    std::string texto;
    // A zero from CodigoDeHResult means no module code, so the system text from TextoHResult is
    // used instead.
    if (const uint32_t c = CodigoDeHResult(hr); c != 0) {
        texto = CDEVuzeagem::BuscaTextoMensagem(c, kSistemaConciliacao);
    }
    if (texto.empty()) {
        texto = TextoHResult(hr);
    }
    if (hr == RPC_S_SERVER_UNAVAILABLE_HR) {
        // With a registered remote server the advice names its machine and port; otherwise it
        // points to registering the local server.
        if (const auto remoto = rivedu::ServidorRemotoRegistrado()) {
            texto = "O servidor do escritório (" + remoto->maquina + ", porta " +
                    std::to_string(remoto->porta) +
                    ") não respondeu: verifique se ele está ligado, se o serviço rivedu está ativo "
                    "nele e se a rede deixa passar essa porta.";
        } else {
            texto =
                "O servidor rivedu não respondeu (verifique se está registrado: rivedu "
                "-RegServer).";
        }
    } else if (hr == REGDB_E_CLASSNOTREG) {
        texto = "O servidor rivedu não está registrado (rivedu -RegServer).";
    }
    // When no text was found at all, the result reads "falha" followed by the code in parentheses.
    return (texto.empty() ? std::string("falha") : texto) + " (" + codigo + ")";
}
