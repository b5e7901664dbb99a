// TQCL_Extrato in process: the statement object behind ITQCL_Extrato and its batch extension
// ITQCL_ExtratoLote, forwarding every method to its CExtratoBase. Methods whose store is not part
// of this build answer E_NOTIMPL.
#pragma once

#include "server/host/typelib/itqcl_extrato.h"
#include "server/host/typelib/itqcl_extrato_lote.h"
#include "server/statements/extrato_base.h"

// One object serves both interfaces with a single set of overrides, and each override forwards to
// base_. Calls through either interface pointer therefore act on the same state.
class TQCL_Extrato : public ITQCL_Extrato, public ITQCL_ExtratoLote {
  public:
    // Defaulted: base_ is built by CExtratoBase's default constructor, and nothing further happens
    // at construction.
    TQCL_Extrato() = default;

    // override makes the compiler check each signature against the interface. A changed parameter
    // type or order must match both the interface and the matching forward.
    HRESULT BuscaApenasPonteirosMovimento(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                          uint16_t iDataFin, int32_t iTamanho,
                                          int32_t* plPonteiros) override;
    HRESULT BuscaQuantidadeMovimento(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                     uint16_t iDataFin, int32_t* iQuantidade) override;
    HRESULT BuscaRegistrosMovimento(uint16_t iFilial, uint16_t iConta, int32_t lTamanho,
                                    int32_t* pListaPosicao,
                                    tagREGEXT_BANPS* pListaRegExtratops) override;
    HRESULT Exclui(int32_t lPosicao) override;
    HRESULT Grava(int32_t lPosicaoIn, const tagREGEXT_BANPS& RegExtratops, int32_t lNumeroSessao,
                  int32_t* lPosicaoOut) override;
    // The name is taken by const reference, and the forward passes the same reference on.
    HRESULT Inicializa(const std::string& bsName, uint16_t iUsuario,
                       int32_t lNumeroSessao) override;
    HRESULT Finaliza() override;
    HRESULT InicializaExtrato(uint16_t iConta, uint16_t iFilial) override;
    HRESULT BuscaQuantidadeFiliais(uint16_t* iQuantidade) override;
    HRESULT Le(int32_t lPosicao, tagREGEXT_BANPS* pRegExtratops) override;
    HRESULT BuscaQuantidadeContas(uint16_t iFilial, uint16_t* iQuantidade) override;
    HRESULT BuscaPonteirosFilial(uint16_t iTamanho,
                                 _REG_INDEX_FILIALPS* pListaIndexFilialps) override;
    HRESULT BuscaPonteirosConta(uint16_t iFilial, uint16_t iTamanho,
                                _REG_INDEX_CONTAPS* pListaIndexContaps) override;
    // The key order is account, month-year, branch, the same as SetSaldo and different from the
    // movement queries.
    HRESULT GetSaldo(uint16_t iConta, uint16_t iMesAno, uint16_t iFilial, CURRENCY* vSaldoAnterior,
                     CURRENCY* vSaldoAtual) override;
    HRESULT GetQuantidadeSaldos(uint16_t* iQuantidade) override;
    HRESULT GetSaldos(uint16_t iQuantidade, REG_SALDOS* pRegSaldos) override;
    HRESULT SetSaldo(uint16_t iConta, uint16_t iMesAno, uint16_t iFilial, CURRENCY vSaldoAnterior,
                     CURRENCY vSaldoAtual) override;
    HRESULT BuscaConciliacao(const std::string& bsModo, const std::string& bsModoExt,
                             uint16_t iDataIni, uint16_t iDataFim, uint16_t iDataLimite,
                             uint16_t iPonteiroBanco, uint16_t iFilial,
                             tagARRAY_CONCILIACAO* ppRegConciliacao) override;
    HRESULT ProcessaConciliacaoAutomatica(uint16_t iDataIni, uint16_t iDataFim,
                                          uint16_t iDataLimite, uint16_t iPonteiroBanco,
                                          uint16_t iFilial, uint8_t cVerificarDocumento,
                                          int32_t* iExtratosRestantes) override;
    // Non-const arrays: the caller's entries are handed to base_ without copying.
    HRESULT ProcessaConciliacaoManual(int32_t lQtdExtratos, tagREGEXT_BANPS* pRegExtrato,
                                      int32_t lQtdTesouraria,
                                      tagREG_TESOURARIA_CONCILIACAO* pRegTesouraria,
                                      uint16_t iPonteiroBanco) override;
    HRESULT ProcessaLancamentosAutomaticos(uint16_t iDataIni, uint16_t iDataFim,
                                           uint16_t iDataLimite, uint16_t iPonteiroBanco,
                                           uint16_t iFilial) override;
    HRESULT GetUltimoNrConciliacao(uint16_t iPonteiroBanco, uint32_t* lNrConciliacao) override;
    HRESULT SalvaArqNumConciliacao(uint16_t iPonteiroBanco, uint32_t lNrConciliacao) override;
    HRESULT BuscaApenasPonteirosMovimentoEx(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                            uint16_t iDataFin, int32_t lTamanho,
                                            tagREG_PONTEIRO_EXTRATOS* plPonteiros) override;
    HRESULT BuscaRegistrosMovimentoEx(uint16_t iFilial, uint16_t iConta, int32_t lTamanho,
                                      tagREG_PONTEIRO_EXTRATOS* plPonteiros,
                                      tagREGEXT_BANPS* pListaRegExtratops) override;
    HRESULT GravaEx(uint16_t iFilial, uint16_t iConta, int32_t lPosicaoIn,
                    const tagREGEXT_BANPS& RegExtratops, int32_t lNumeroSessao,
                    int32_t* lPosicaoOut) override;
    HRESULT EnviaArquivo(const REG_ARQUIVO& RegArquivo) override;
    HRESULT GetSaldoConta(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                          CURRENCY* vSaldo) override;
    HRESULT GetChave(tagREG_TABELAPS* pRegTabelaps) override;
    HRESULT GravaConcCN(const tagREG_CONCCNPS& RegConcCNps) override;
    HRESULT BuscaConcCN(std::string* bsConcCN, uint16_t iDataIni, uint16_t iDataFim) override;
    HRESULT ExcluiConcCN(const tagREG_CONCCNPS& RegConcCNps) override;
    // lNumeroSessao is named here but is unnamed in the definition and never reaches base_.
    HRESULT GravaLote(uint16_t iFilial, uint16_t iConta, int32_t lQuantidade,
                      const tagREGEXT_BANPS* pRegExtratops, int32_t lNumeroSessao,
                      HRESULT* phrResultados, int32_t* plPosicoes) override;
    // Gives in-process code direct access to the owned CExtratoBase, outside the interface
    // methods. The reference is valid only while this object lives. Changes made through it are
    // seen by every forward, since they share base_.
    CExtratoBase& Base() { return base_; }

  private:
    // Held by value, so each TQCL_Extrato has its own base and its own state.
    CExtratoBase base_;
};
