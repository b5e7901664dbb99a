// TQCL_Mestre: the business object of the master record and the automatic-posting rules; every
// method is CMestreBase's.
#pragma once

#include "server/host/typelib/itqcl_mestre.h"
#include "server/settings/mestre_base.h"

class TQCL_Mestre : public ITQCL_Mestre {
  public:
    // Defaulted, so constructing one only default-constructs m_base; it receives no name, user or
    // session until Inicializa is called.
    TQCL_Mestre() = default;

    HRESULT Inicializa(const std::string& bsNome, uint16_t iUsuario,
                       int32_t lNumeroSessao) override;
    HRESULT Finaliza() override;
    HRESULT GravaFormatoData(uint8_t cFormatoData) override;
    HRESULT GravaHisCCF(_REG_CONC_CLI_FOR_PS* RegCCF) override;
    HRESULT Le(_REG_MESTRE* RegMes) override;
    HRESULT GravaPropTesBan(uint16_t iQtde, _REG_PROP_CONC_TESBAN_PS* RegMovimentos) override;
    HRESULT BuscaQuantProTesBan(uint16_t* iQtdTesBan) override;
    HRESULT BuscaRegistrosTesBan(uint16_t iQtde, _REG_PROP_CONC_TESBAN_PS* RegMovimentos) override;
    HRESULT Grava(const _REG_MESTRE& regMestre) override;

  private:
    // Held by value, so each TQCL_Mestre owns a separate CMestreBase, and any state kept between
    // Inicializa and Finaliza belongs to that object alone.
    CMestreBase m_base;
};
