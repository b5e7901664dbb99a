/*
 * Implements each ITQCL_Mestre method by calling the method of the same name on the CMestreBase
 * member, with the arguments unchanged, and returning its HRESULT as is. All validation, storage
 * and any required call order therefore belong to CMestreBase.
 */
#include "server/settings/tqcl_mestre.h"

HRESULT TQCL_Mestre::Inicializa(const std::string& bsNome, uint16_t iUsuario,
                                int32_t lNumeroSessao) {
    return m_base.Inicializa(bsNome, iUsuario, lNumeroSessao);
}
HRESULT TQCL_Mestre::Finaliza() {
    return m_base.Finaliza();
}
HRESULT TQCL_Mestre::GravaFormatoData(uint8_t cFormatoData) {
    return m_base.GravaFormatoData(cFormatoData);
}
HRESULT TQCL_Mestre::GravaHisCCF(_REG_CONC_CLI_FOR_PS* RegCCF) {
    return m_base.GravaHisCCF(RegCCF);
}
HRESULT TQCL_Mestre::Le(_REG_MESTRE* RegMes) {
    return m_base.Le(RegMes);
}
// The count iQtde and the RegMovimentos array are passed together; any rule that ties the count to
// the array's length is enforced by CMestreBase, not here.
HRESULT TQCL_Mestre::GravaPropTesBan(uint16_t iQtde, _REG_PROP_CONC_TESBAN_PS* RegMovimentos) {
    return m_base.GravaPropTesBan(iQtde, RegMovimentos);
}
HRESULT TQCL_Mestre::BuscaQuantProTesBan(uint16_t* iQtdTesBan) {
    return m_base.BuscaQuantProTesBan(iQtdTesBan);
}
HRESULT TQCL_Mestre::BuscaRegistrosTesBan(uint16_t iQtde, _REG_PROP_CONC_TESBAN_PS* RegMovimentos) {
    return m_base.BuscaRegistrosTesBan(iQtde, RegMovimentos);
}
HRESULT TQCL_Mestre::Grava(const _REG_MESTRE& regMestre) {
    return m_base.Grava(regMestre);
}
