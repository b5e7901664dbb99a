/*
 * Creates the document registers on Inicializa and reads payment forms and document types through
 * them, zeroing each record before the read.
 */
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

HRESULT CConexaoCadastroDocumento::Le(uint16_t iTipo, tagREG_CADDOCPS& reg) {
    std::memset(&reg, 0, sizeof reg);
    if (!registros_) {
        return E_UNEXPECTED;
    }
    const HRESULT hr = registros_->ReadDocumentType(iTipo, reg);
    // Zeroed again so that any result other than S_OK, S_FALSE included, returns an empty record.
    if (hr != S_OK) {
        std::memset(&reg, 0, sizeof reg);
    }
    // S_FALSE from the service becomes SUITE_E_NAOENCONTRADO, so callers see a failure code for a
    // missing type.
    return hr == S_FALSE ? SUITE_E_NAOENCONTRADO : hr;
}
