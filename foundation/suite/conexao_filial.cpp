/*
 * Keeps the session on Inicializa and creates the branch server on first use through GetInterface
 * or Le; Finaliza releases it.
 */
#include "foundation/suite/conexao_filial.h"

#include <cstring>

int CConexaoFilial::Inicializa(const std::string& empresa, uint16_t iUsuario,
                               int32_t lNumeroSessao) {
    empresa_ = empresa;
    usuario_ = iUsuario;
    sessao_ = lNumeroSessao;
    return S_OK;
}

int CConexaoFilial::CriaServidor() {
    return CriaEInicializa(
        servidor_, [&](ITQCN_Filial& s) { return s.Inicializa(empresa_, usuario_, sessao_); });
}

ITQCN_Filial* CConexaoFilial::GetInterface() {
    if (!servidor_) {
        // A failed creation leaves servidor_ empty, so the next call tries again.
        CriaServidor();
    }
    return servidor_.get();
}

int CConexaoFilial::Le(uint16_t iFilial, REG_FILIAL& reg) {
    std::memset(&reg, 0, sizeof reg);
    ITQCN_Filial* servidor = GetInterface();
    // Nonzero both when the server cannot be made and when the read fails.
    return servidor != nullptr && servidor->Le(iFilial, reg) == S_OK ? 0 : 1;
}

void CConexaoFilial::Finaliza() {
    servidor_.reset();
}
