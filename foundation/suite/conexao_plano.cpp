/*
 * Creates the chart of accounts on Inicializa, ignoring the mode and option characters, and reads
 * or looks up accounts through it.
 */
#include "foundation/suite/conexao_plano.h"

#include <cstring>

int CConexaoPlano::Inicializa(const std::string& empresa, uint16_t iUsuario, int32_t lNumeroSessao,
                              char, char, char) {
    return CriaEInicializa(
        plano_, [&](ITQDF_Plano& s) { return s.Inicializa(empresa, iUsuario, lNumeroSessao); });
}

int CConexaoPlano::Le(uint32_t lConta, REG_CONTA_PLANO& reg) {
    std::memset(&reg, 0, sizeof reg);
    return plano_ && plano_->Le(lConta, reg) == S_OK ? 0 : 1;
}

bool CConexaoPlano::Existe(const std::string& codigo, uint32_t* lConta, REG_CONTA_PLANO& reg) {
    std::memset(&reg, 0, sizeof reg);
    *lConta = 0;
    return plano_ && plano_->Existe(codigo, lConta, reg) == S_OK;
}

void CConexaoPlano::Finaliza() {
    plano_.reset();
}
