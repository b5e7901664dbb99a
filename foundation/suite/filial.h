// Branch server ITQCN_Filial: the company's branches, its working period and branch parameters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/suite/fabrica_servicos.h"

#pragma pack(push, 2)
// Branch parameters (64 bytes).
struct REG_PARAMETROS_FILIAL {
    uint8_t cReservado[16];
    // Not 0: statements carry movement codes and the treasury's transfer marks are kept per side.
    uint8_t cUsaCodigoMovimento;
    uint8_t cResto[47];
};

// One branch (2684 bytes).
struct REG_FILIAL {
    uint16_t iCodigo;  // the code people know the branch by
    uint8_t cReservado[4];
    char cNome[60];  // Windows-1252, zero-terminated
    uint8_t cResto[2618];
};
#pragma pack(pop)
static_assert(sizeof(REG_PARAMETROS_FILIAL) == 64);
static_assert(offsetof(REG_PARAMETROS_FILIAL, cUsaCodigoMovimento) == 16);
static_assert(sizeof(REG_FILIAL) == 2684);
static_assert(offsetof(REG_FILIAL, iCodigo) == 0);
static_assert(offsetof(REG_FILIAL, cNome) == 6);

class ITQCN_Filial : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQCN_Filial";

    // 1st method.
    virtual HRESULT ReadParameters(REG_PARAMETROS_FILIAL& reg) = 0;
    // 3rd method.
    virtual HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                               int32_t lNumeroSessao) = 0;
    // 4th method: the highest branch number, so that 1 ... n covers every branch.
    virtual HRESULT CountBranches(uint16_t* n) = 0;
    // 5th method: branch `iFilial`; a number without a branch gives a zeroed record and S_FALSE.
    virtual HRESULT Le(uint16_t iFilial, REG_FILIAL& reg) = 0;
    // 10th method: the company's working period as two date numbers.
    virtual HRESULT CompanyPeriod(uint16_t* iDataInicio, uint16_t* iDataFim) = 0;
};
