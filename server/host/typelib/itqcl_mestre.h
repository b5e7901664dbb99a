// ITQCL_Mestre: the module's master record and the automatic-posting rules.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/hresult.h"
#include "server/host/typelib/records_settings.h"

// The master record is one 512-byte _REG_MESTRE that Le reads and Grava writes whole.
class ITQCL_Mestre {
  public:
    virtual ~ITQCL_Mestre() = default;

    virtual HRESULT Inicializa(const std::string& bsNome, uint16_t iUsuario,
                               int32_t lNumeroSessao) = 0;
    virtual HRESULT Finaliza() = 0;
    virtual HRESULT GravaFormatoData(uint8_t cFormatoData) = 0;
    // Takes 80-entry history tables, which match the 50 + 30 split tables of _REG_MESTRE.
    virtual HRESULT GravaHisCCF(_REG_CONC_CLI_FOR_PS* RegCCF) = 0;
    virtual HRESULT Le(_REG_MESTRE* RegMes) = 0;
    // Rules are counted with BuscaQuantProTesBan, then iQtde records of 58 bytes each are written
    // here or read with BuscaRegistrosTesBan.
    virtual HRESULT GravaPropTesBan(uint16_t iQtde, _REG_PROP_CONC_TESBAN_PS* RegMovimentos) = 0;
    virtual HRESULT BuscaQuantProTesBan(uint16_t* iQtdTesBan) = 0;
    virtual HRESULT BuscaRegistrosTesBan(uint16_t iQtde,
                                         _REG_PROP_CONC_TESBAN_PS* RegMovimentos) = 0;
    virtual HRESULT Grava(const _REG_MESTRE& regMestre) = 0;
};
