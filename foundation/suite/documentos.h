// Document registers: payment-form documents and document types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/suite/fabrica_servicos.h"

#pragma pack(push, 2)
// A payment-form document (64 bytes).
struct _REG_DOCUMENTOPS {
    uint16_t iNumero;
    uint8_t cReservado[6];
    char cNome[40];  // Windows-1252, zero-terminated
    uint8_t cResto[16];
};

// A document type (96 bytes).
struct tagREG_CADDOCPS {
    uint16_t iNumero;
    uint8_t cReservado[40];
    char cNome[40];  // Windows-1252, zero-terminated
    uint8_t cResto[14];
};
#pragma pack(pop)
static_assert(sizeof(_REG_DOCUMENTOPS) == 64);
static_assert(offsetof(_REG_DOCUMENTOPS, cNome) == 8);
static_assert(sizeof(tagREG_CADDOCPS) == 96);
static_assert(offsetof(tagREG_CADDOCPS, cNome) == 42);

class IDocumentRegisters : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQDF_Documentos";

    virtual HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                               int32_t lNumeroSessao) = 0;
    // SUITE_E_NAOENCONTRADO (record zeroed) when there is none.
    virtual HRESULT ReadPaymentForm(uint16_t iDocumento, _REG_DOCUMENTOPS& reg) = 0;
    virtual HRESULT ReadDocumentType(uint16_t iTipo, tagREG_CADDOCPS& reg) = 0;
};
