// ITQCL_PropriedadesCBN: the statement history codes and the positive-check option.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/hresult.h"
#include "server/host/typelib/records_settings.h"

// History codes follow the count, pointers, records pattern. Each record is 90 bytes and carries
// an Excluido flag.
class ITQCL_PropriedadesCBN {
  public:
    virtual ~ITQCL_PropriedadesCBN() = default;

    // The count is uint16_t, while the matching iTamanho and lTamanho parameters are int32_t.
    virtual HRESULT BuscaQuantidadeHistoricos(uint16_t* iQuantidade) = 0;
    virtual HRESULT BuscaApenasPonteirosHistoricos(int32_t iTamanho, int32_t* plPonteiros) = 0;
    virtual HRESULT BuscaRegistrosHistorico(int32_t lTamanho, int32_t* pListaPosicao,
                                            _REGEXTHISPS* pListaRegExtHisps) = 0;
    virtual HRESULT Inicializa(const std::string& bsNome, uint16_t iUsuario,
                               int32_t lNumeroSessao) = 0;
    virtual HRESULT Grava(int32_t lPosicaoIn, const _REGEXTHISPS& RegExtHisps,
                          int32_t lNumeroSessao, int32_t* lPosicaoOut) = 0;
    // Reads the single int32_t option that GravaPropriedade writes.
    virtual HRESULT LePropriedade(int32_t* bVerificarPositivos) = 0;
    virtual HRESULT GravaPropriedade(int32_t bVerificarPositivos) = 0;
    virtual HRESULT Exclui(int32_t lPosicao) = 0;
    virtual HRESULT Finaliza() = 0;
};
