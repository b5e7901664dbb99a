/*
 * Forwards every call of the import-layout interface to its CImportacaoCBNBase member with the
 * arguments unchanged and returns that HRESULT as is, keeping no state of its own. Layouts and
 * their fields therefore live only in m_base, and the tests call Inicializa before any other
 * method.
 */
#include "server/settings/tqcl_importacao.h"

HRESULT TQCL_ImportacaoCBN::Inicializa() {
    return m_base.Inicializa();
}
HRESULT TQCL_ImportacaoCBN::Finaliza() {
    return m_base.Finaliza();
}
// In the tests, layout 1 with room for 3 gives 1, 3, 0: its chain from field 1 skips deleted field
// 2 and leaves the last slot unused.
HRESULT TQCL_ImportacaoCBN::BuscaApenasPonteirosLayFixo(int32_t lPosLeiaute, int32_t iTamanho,
                                                        int32_t* plPonteiros) {
    return m_base.BuscaApenasPonteirosLayFixo(lPosLeiaute, iTamanho, plPonteiros);
}
HRESULT TQCL_ImportacaoCBN::BuscaQuantidadeCamposLayFixo(int32_t lPosLeiaute,
                                                         uint16_t* iQuantidade) {
    return m_base.BuscaQuantidadeCamposLayFixo(lPosLeiaute, iQuantidade);
}
HRESULT TQCL_ImportacaoCBN::BuscaRegistrosLayFixo(int32_t lPosLeiaute, int32_t lTamanho,
                                                  int32_t* pListaPosicao,
                                                  _REGEXTLAYFIXOPS* pListaRegLayFixops) {
    return m_base.BuscaRegistrosLayFixo(lPosLeiaute, lTamanho, pListaPosicao, pListaRegLayFixops);
}
// Takes a field record number; ExcluiLeiaute is the layout counterpart.
HRESULT TQCL_ImportacaoCBN::Exclui(int32_t lPosicao) {
    return m_base.Exclui(lPosicao);
}
// lPosLeiaute is the layout that owns the field; in the tests a position of 0 writes each field as
// the next record.
HRESULT TQCL_ImportacaoCBN::Grava(int32_t lPosLeiaute, int32_t lPosicaoIn,
                                  const _REGEXTLAYFIXOPS& RegLayFixops, int32_t* lPosicaoOut) {
    return m_base.Grava(lPosLeiaute, lPosicaoIn, RegLayFixops, lPosicaoOut);
}
HRESULT TQCL_ImportacaoCBN::Le(int32_t lPosicao, _REGEXTLAYFIXOPS* pRegLayFixops) {
    return m_base.Le(lPosicao, pRegLayFixops);
}
// With lPosicaoIn 0 the tests see the layouts written as consecutive records from 1.
HRESULT TQCL_ImportacaoCBN::GravaNomeLeiaute(int32_t lPosicaoIn, const _REGEXTNOMEPS& RegExtNomeps,
                                             int32_t* lPosicaoOut) {
    return m_base.GravaNomeLeiaute(lPosicaoIn, RegExtNomeps, lPosicaoOut);
}
// In the tests a deleted layout is not counted.
HRESULT TQCL_ImportacaoCBN::BuscaQuantidadeLeiautes(uint16_t* iQuantidade) {
    return m_base.BuscaQuantidadeLeiautes(iQuantidade);
}
HRESULT TQCL_ImportacaoCBN::BuscaApenasPonteirosLeiaute(int32_t iTamanho, int32_t* plPonteiros) {
    return m_base.BuscaApenasPonteirosLeiaute(iTamanho, plPonteiros);
}
HRESULT TQCL_ImportacaoCBN::BuscaRegistrosLeiaute(int32_t lTamanho, int32_t* pListaPosicao,
                                                  _REGEXTNOMEPS* pListaRegExtNomeps) {
    return m_base.BuscaRegistrosLeiaute(lTamanho, pListaPosicao, pListaRegExtNomeps);
}
HRESULT TQCL_ImportacaoCBN::LeLeiaute(int32_t lPosicao, _REGEXTNOMEPS* pRegExtNomeps) {
    return m_base.LeLeiaute(lPosicao, pRegExtNomeps);
}
HRESULT TQCL_ImportacaoCBN::ExcluiLeiaute(int32_t lPosicao) {
    return m_base.ExcluiLeiaute(lPosicao);
}
HRESULT TQCL_ImportacaoCBN::ExisteLayout(const std::string& bsCodigo, int32_t* lPosicaoOut,
                                         _REGEXTNOMEPS* pRegExtratops) {
    return m_base.ExisteLayout(bsCodigo, lPosicaoOut, pRegExtratops);
}
