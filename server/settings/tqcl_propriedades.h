// TQCL_PropriedadesCBN: the business object of the statement history codes and the positive-check
// option; every method is CPropriedadesCBNBase's. Built without a factory, it takes its history
// source from FabricaFonteHistoricosPadrao (the suite's history server unless another is set).
#pragma once

#include "server/host/typelib/itqcl_propriedades.h"
#include "server/settings/historicos_base.h"

class TQCL_PropriedadesCBN : public ITQCL_PropriedadesCBN {
  public:
    TQCL_PropriedadesCBN();
    explicit TQCL_PropriedadesCBN(FabricaFonteHistoricos fabrica);

    HRESULT BuscaQuantidadeHistoricos(uint16_t* iQuantidade) override;
    HRESULT BuscaApenasPonteirosHistoricos(int32_t iTamanho, int32_t* plPonteiros) override;
    HRESULT BuscaRegistrosHistorico(int32_t lTamanho, int32_t* pListaPosicao,
                                    _REGEXTHISPS* pListaRegExtHisps) override;
    HRESULT Inicializa(const std::string& bsNome, uint16_t iUsuario,
                       int32_t lNumeroSessao) override;
    HRESULT Grava(int32_t lPosicaoIn, const _REGEXTHISPS& RegExtHisps, int32_t lNumeroSessao,
                  int32_t* lPosicaoOut) override;
    HRESULT LePropriedade(int32_t* bVerificarPositivos) override;
    HRESULT GravaPropriedade(int32_t bVerificarPositivos) override;
    HRESULT Exclui(int32_t lPosicao) override;
    HRESULT Finaliza() override;

  private:
    CPropriedadesCBNBase m_base;
};
