// ITQCL_ImportacaoCBN: import layouts and their field chains.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/hresult.h"
#include "server/host/typelib/records_settings.h"

// Each layout (_REGEXTNOMEPS) owns a chain of fixed-width field records linked through
// PosicaoProx. lPosLeiaute selects the layout whose fields are read or written.
class ITQCL_ImportacaoCBN {
  public:
    virtual ~ITQCL_ImportacaoCBN() = default;

    virtual HRESULT Inicializa() = 0;
    virtual HRESULT Finaliza() = 0;
    // iTamanho is the uint16_t count from BuscaQuantidadeCamposLayFixo for the same layout,
    // widened to int32_t.
    virtual HRESULT BuscaApenasPonteirosLayFixo(int32_t lPosLeiaute, int32_t iTamanho,
                                                int32_t* plPonteiros) = 0;
    virtual HRESULT BuscaQuantidadeCamposLayFixo(int32_t lPosLeiaute, uint16_t* iQuantidade) = 0;
    virtual HRESULT BuscaRegistrosLayFixo(int32_t lPosLeiaute, int32_t lTamanho,
                                          int32_t* pListaPosicao,
                                          _REGEXTLAYFIXOPS* pListaRegLayFixops) = 0;
    virtual HRESULT Exclui(int32_t lPosicao) = 0;
    // Field records are written within the layout given by lPosLeiaute, and the written record
    // number comes back in lPosicaoOut.
    virtual HRESULT Grava(int32_t lPosLeiaute, int32_t lPosicaoIn,
                          const _REGEXTLAYFIXOPS& RegLayFixops, int32_t* lPosicaoOut) = 0;
    virtual HRESULT Le(int32_t lPosicao, _REGEXTLAYFIXOPS* pRegLayFixops) = 0;
    // Writes a layout header record. BuscaQuantidadeLeiautes, BuscaApenasPonteirosLeiaute and
    // BuscaRegistrosLeiaute read such headers back with the same count-then-fill pattern.
    virtual HRESULT GravaNomeLeiaute(int32_t lPosicaoIn, const _REGEXTNOMEPS& RegExtNomeps,
                                     int32_t* lPosicaoOut) = 0;
    virtual HRESULT BuscaQuantidadeLeiautes(uint16_t* iQuantidade) = 0;
    virtual HRESULT BuscaApenasPonteirosLeiaute(int32_t iTamanho, int32_t* plPonteiros) = 0;
    virtual HRESULT BuscaRegistrosLeiaute(int32_t lTamanho, int32_t* pListaPosicao,
                                          _REGEXTNOMEPS* pListaRegExtNomeps) = 0;
    virtual HRESULT LeLeiaute(int32_t lPosicao, _REGEXTNOMEPS* pRegExtNomeps) = 0;
    virtual HRESULT ExcluiLeiaute(int32_t lPosicao) = 0;
    // Looks a layout up by its code, giving its record number and header. The last parameter is a
    // _REGEXTNOMEPS despite its name.
    virtual HRESULT ExisteLayout(const std::string& bsCodigo, int32_t* lPosicaoOut,
                                 _REGEXTNOMEPS* pRegExtratops) = 0;
};
