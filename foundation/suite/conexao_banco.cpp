/*
 * Wraps the bank-account service: Inicializa creates it, the reads go through it, and Finaliza
 * releases it.
 */
#include "foundation/suite/conexao_banco.h"

int CConexaoBanco::Inicializa(const std::string& empresa, uint16_t iUsuario, int32_t lNumeroSessao,
                              char cModo) {
    return CriaEInicializa(bancos_, [&](IBankAccounts& s) {
        return s.Inicializa(empresa, iUsuario, lNumeroSessao, cModo);
    });
}

int CConexaoBanco::Le(uint32_t lConta, _REG_BANCO_ps& reg) {
    return LeEx(lConta, kBancoCodigo | kBancoAgencia | kBancoNumeroConta, reg) == S_OK ? 0 : 1;
}

int CConexaoBanco::LeEx(uint32_t lConta, uint32_t campos, _REG_BANCO_ps& reg) {
    // Reset first so that a failed read leaves none of an earlier account's fields; E_UNEXPECTED
    // when no service exists.
    reg = _REG_BANCO_ps{};
    return bancos_ ? bancos_->Le(lConta, campos, reg) : E_UNEXPECTED;
}

void CConexaoBanco::Finaliza() {
    bancos_.reset();
}
