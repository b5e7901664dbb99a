/*
 * Starts the suite's user server for a company and asks it for one user's visible branches,
 * returning the HRESULT of whichever step fails first.
 */
#include "foundation/suite/usuario.h"

#include "foundation/suite/campos_texto.h"
#include "foundation/text.h"

HRESULT LeFiliaisDoUsuario(const std::string& empresa, uint16_t iUsuario, TABELA_FILIAIS& tabela) {
    std::unique_ptr<ITQCN_Usuario> usuarios;
    REG_INICIALIZA_USUARIO inicio{};
    // The record carries Windows-1252 bytes, so the UTF-8 company name is converted before being
    // copied into the fixed field.
    CopiaCampo(inicio.cEmpresa, Utf8ParaCp1252(empresa));
    inicio.iUsuario = iUsuario;
    const HRESULT hr =
        CriaEInicializa(usuarios, [&](ITQCN_Usuario& u) { return u.Inicializa(inicio); });
    if (FAILED(hr)) {
        return hr;
    }
    return usuarios->ActiveBranches(iUsuario, tabela);
}
