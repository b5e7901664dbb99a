/*
 * Implements each ITQCL_PropriedadesCBN method by forwarding to the CPropriedadesCBNBase member
 * with unchanged arguments and returning its HRESULT as is. Its only logic of its own is
 * construction: the base is built from a FabricaFonteHistoricos, either the default one or one
 * supplied by the caller. That is how a different history source can sit under the same forwarding
 * methods without changing any of them.
 */
#include "server/settings/tqcl_propriedades.h"

// FabricaFonteHistoricosPadrao is called once for each object built this way, and its result is
// handed straight to the base.
TQCL_PropriedadesCBN::TQCL_PropriedadesCBN() : m_base(FabricaFonteHistoricosPadrao()) {}

// The factory is moved into the base rather than copied, so the caller's argument is left in a
// moved-from state.
TQCL_PropriedadesCBN::TQCL_PropriedadesCBN(FabricaFonteHistoricos fabrica)
    : m_base(std::move(fabrica)) {}

HRESULT TQCL_PropriedadesCBN::BuscaQuantidadeHistoricos(uint16_t* iQuantidade) {
    return m_base.BuscaQuantidadeHistoricos(iQuantidade);
}
HRESULT TQCL_PropriedadesCBN::BuscaApenasPonteirosHistoricos(int32_t iTamanho,
                                                             int32_t* plPonteiros) {
    return m_base.BuscaApenasPonteirosHistoricos(iTamanho, plPonteiros);
}
HRESULT TQCL_PropriedadesCBN::BuscaRegistrosHistorico(int32_t lTamanho, int32_t* pListaPosicao,
                                                      _REGEXTHISPS* pListaRegExtHisps) {
    return m_base.BuscaRegistrosHistorico(lTamanho, pListaPosicao, pListaRegExtHisps);
}
HRESULT TQCL_PropriedadesCBN::Inicializa(const std::string& bsNome, uint16_t iUsuario,
                                         int32_t lNumeroSessao) {
    return m_base.Inicializa(bsNome, iUsuario, lNumeroSessao);
}
HRESULT TQCL_PropriedadesCBN::Grava(int32_t lPosicaoIn, const _REGEXTHISPS& RegExtHisps,
                                    int32_t lNumeroSessao, int32_t* lPosicaoOut) {
    return m_base.Grava(lPosicaoIn, RegExtHisps, lNumeroSessao, lPosicaoOut);
}
HRESULT TQCL_PropriedadesCBN::LePropriedade(int32_t* bVerificarPositivos) {
    return m_base.LePropriedade(bVerificarPositivos);
}
HRESULT TQCL_PropriedadesCBN::GravaPropriedade(int32_t bVerificarPositivos) {
    return m_base.GravaPropriedade(bVerificarPositivos);
}
HRESULT TQCL_PropriedadesCBN::Exclui(int32_t lPosicao) {
    return m_base.Exclui(lPosicao);
}
HRESULT TQCL_PropriedadesCBN::Finaliza() {
    return m_base.Finaliza();
}
