#include "foundation/suite/conexao_documentos.h"

#include <cstring>

int CConexaoDocumentos::Inicializa(const std::string& empresa, uint16_t iUsuario,
                                   int32_t lNumeroSessao) {
    return CriaEInicializa(registros_, [&](IDocumentRegisters& s) {
        return s.Inicializa(empresa, iUsuario, lNumeroSessao);
    });
}

void CConexaoDocumentos::Finaliza() {
    registros_.reset();
}

int CConexaoDFSTDC::Le(uint16_t iDocumento, _REG_DOCUMENTOPS& reg) {
    std::memset(&reg, 0, sizeof reg);
    return registros_ && registros_->ReadPaymentForm(iDocumento, reg) == S_OK ? 0 : 1;
}

int CConexaoCadastroDocumento::Le(uint16_t iTipo, tagREG_CADDOCPS& reg) {
    std::memset(&reg, 0, sizeof reg);
    return registros_ && registros_->ReadDocumentType(iTipo, reg) == S_OK ? 0 : 1;
}
