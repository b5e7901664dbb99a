/*
 * Creates the history server on Inicializa, reads standard histories through it, and releases it
 * on Finaliza.
 */
#include "foundation/suite/conexao_historico.h"

#include <cstring>

int CConexaoHistorico::Inicializa(const std::string& empresa, uint16_t iUsuario,
                                  int32_t lNumeroSessao) {
    return CriaEInicializa(historicos_, [&](ITQCN_Historico& s) {
        return s.Inicializa(empresa, iUsuario, lNumeroSessao);
    });
}

int CConexaoHistorico::Le(uint16_t iHistorico, REG_HISTORICO& reg) {
    std::memset(&reg, 0, sizeof reg);
    // Without a server, or on any result other than S_OK, returns 1 with the record zeroed.
    return historicos_ && historicos_->Le(iHistorico, reg) == S_OK ? 0 : 1;
}

void CConexaoHistorico::Finaliza() {
    historicos_.reset();
}
