// TQCL_ImportacaoCBN: the business object of the import layouts; every method is
// CImportacaoCBNBase's.
#pragma once

#include "server/host/typelib/itqcl_importacao.h"
#include "server/settings/leiautes_base.h"

// Wraps one CImportacaoCBNBase held by value, so each object has its own store state; the tests
// build one object per company folder and initialize each after RegistraRelatorios names that
// folder.
class TQCL_ImportacaoCBN : public ITQCL_ImportacaoCBN {
  public:
    // The base starts default-built; the tests call Inicializa before anything else.
    TQCL_ImportacaoCBN() = default;

    HRESULT Inicializa() override;
    HRESULT Finaliza() override;
    HRESULT BuscaApenasPonteirosLayFixo(int32_t lPosLeiaute, int32_t iTamanho,
                                        int32_t* plPonteiros) override;
    HRESULT BuscaQuantidadeCamposLayFixo(int32_t lPosLeiaute, uint16_t* iQuantidade) override;
    HRESULT BuscaRegistrosLayFixo(int32_t lPosLeiaute, int32_t lTamanho, int32_t* pListaPosicao,
                                  _REGEXTLAYFIXOPS* pListaRegLayFixops) override;
    HRESULT Exclui(int32_t lPosicao) override;
    HRESULT Grava(int32_t lPosLeiaute, int32_t lPosicaoIn, const _REGEXTLAYFIXOPS& RegLayFixops,
                  int32_t* lPosicaoOut) override;
    HRESULT Le(int32_t lPosicao, _REGEXTLAYFIXOPS* pRegLayFixops) override;
    HRESULT GravaNomeLeiaute(int32_t lPosicaoIn, const _REGEXTNOMEPS& RegExtNomeps,
                             int32_t* lPosicaoOut) override;
    HRESULT BuscaQuantidadeLeiautes(uint16_t* iQuantidade) override;
    HRESULT BuscaApenasPonteirosLeiaute(int32_t iTamanho, int32_t* plPonteiros) override;
    HRESULT BuscaRegistrosLeiaute(int32_t lTamanho, int32_t* pListaPosicao,
                                  _REGEXTNOMEPS* pListaRegExtNomeps) override;
    HRESULT LeLeiaute(int32_t lPosicao, _REGEXTNOMEPS* pRegExtNomeps) override;
    HRESULT ExcluiLeiaute(int32_t lPosicao) override;
    HRESULT ExisteLayout(const std::string& bsCodigo, int32_t* lPosicaoOut,
                         _REGEXTNOMEPS* pRegExtratops) override;

  private:
    // Target of every forwarded call, created and destroyed with the wrapper, which has no other
    // member.
    CImportacaoCBNBase m_base;
};
