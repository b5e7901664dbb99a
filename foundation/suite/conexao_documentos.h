// Connection wrappers for the document registers: CConexaoDFSTDC and CConexaoFormaPagamento
// read payment-form documents, CConexaoCadastroDocumento document types.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/suite/documentos.h"

class CConexaoDocumentos {
  public:
    // The HRESULT of creating and initialising the registers (negative on failure).
    int Inicializa(const std::string& empresa, uint16_t iUsuario, int32_t lNumeroSessao);
    void Finaliza();

  protected:
    std::unique_ptr<IDocumentRegisters> registros_;
};

class CConexaoDFSTDC : public CConexaoDocumentos {
  public:
    // 0 when the document was read, nonzero otherwise (the record is then zeroed).
    int Le(uint16_t iDocumento, _REG_DOCUMENTOPS& reg);
};

class CConexaoFormaPagamento : public CConexaoDFSTDC {};

class CConexaoCadastroDocumento : public CConexaoDocumentos {
  public:
    // 0 (S_OK) when the document type was read, otherwise the failure HRESULT (E_UNEXPECTED before
    // Inicializa); the record is then zeroed.
    HRESULT Le(uint16_t iTipo, tagREG_CADDOCPS& reg);
};
