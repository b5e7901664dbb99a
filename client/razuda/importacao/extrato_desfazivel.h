// The statement object of one import that can be cancelled and undone. Every call goes on to the
// session's statement object; the entries the import writes are remembered with the statement
// (account and branch) they went into. Once the import is cancelled nothing more reaches the
// server through it: new entries and statement selections are refused with kImportacaoCancelada,
// and Desfaz removes the entries already written, so the statements are left as they were. Lists
// of entries (ITQCL_ExtratoLote) go on as lists when the session's object takes them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "server/host/typelib/itqcl_extrato.h"
#include "server/host/typelib/itqcl_extrato_lote.h"

// The answer to a write asked for after the import was cancelled (the system's E_ABORT).
inline constexpr HRESULT kImportacaoCancelada = static_cast<HRESULT>(0x80004004u);

class ExtratoDesfazivel final : public ITQCL_Extrato, public ITQCL_ExtratoLote {
  public:
    // `cancelada` becomes true when the person cancels; both outlive this object.
    ExtratoDesfazivel(ITQCL_Extrato& extrato, const std::atomic<bool>& cancelada)
        : extrato_(extrato), cancelada_(cancelada) {}

    // Entries written through this object and not removed.
    size_t Gravados() const { return gravados_.size(); }

    // Removes the entries written, the newest first, telling `progresso(removidos, total)` as it
    // goes. The number of entries that could not be removed (they stay written); `*falha` gets
    // the first failure's result.
    size_t Desfaz(const std::function<void(size_t, size_t)>& progresso, HRESULT* falha);

    HRESULT Grava(int32_t lPosicaoIn, const tagREGEXT_BANPS& RegExtratops, int32_t lNumeroSessao,
                  int32_t* lPosicaoOut) override;
    HRESULT InicializaExtrato(uint16_t iConta, uint16_t iFilial) override;
    HRESULT GravaLote(uint16_t iFilial, uint16_t iConta, int32_t lQuantidade,
                      const tagREGEXT_BANPS* pRegExtratops, int32_t lNumeroSessao,
                      HRESULT* phrResultados, int32_t* plPosicoes) override;

    // Passed on unchanged.
    HRESULT BuscaApenasPonteirosMovimento(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                          uint16_t iDataFin, int32_t iTamanho,
                                          int32_t* plPonteiros) override;
    HRESULT BuscaQuantidadeMovimento(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                     uint16_t iDataFin, int32_t* iQuantidade) override;
    HRESULT BuscaRegistrosMovimento(uint16_t iFilial, uint16_t iConta, int32_t lTamanho,
                                    int32_t* pListaPosicao,
                                    tagREGEXT_BANPS* pListaRegExtratops) override;
    HRESULT Exclui(int32_t lPosicao) override;
    HRESULT Inicializa(const std::string& bsName, uint16_t iUsuario,
                       int32_t lNumeroSessao) override;
    HRESULT Finaliza() override;
    HRESULT BuscaQuantidadeFiliais(uint16_t* iQuantidade) override;
    HRESULT Le(int32_t lPosicao, tagREGEXT_BANPS* pRegExtratops) override;
    HRESULT BuscaQuantidadeContas(uint16_t iFilial, uint16_t* iQuantidade) override;
    HRESULT BuscaPonteirosFilial(uint16_t iTamanho,
                                 _REG_INDEX_FILIALPS* pListaIndexFilialps) override;
    HRESULT BuscaPonteirosConta(uint16_t iFilial, uint16_t iTamanho,
                                _REG_INDEX_CONTAPS* pListaIndexContaps) override;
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

  private:
    struct Gravado {
        uint16_t conta;
        uint16_t filial;
        int32_t posicao;
    };

    ITQCL_Extrato& extrato_;
    const std::atomic<bool>& cancelada_;
    std::vector<Gravado> gravados_;
    // The statement selected on the server, which Grava writes into.
    uint16_t conta_ = 0;
    uint16_t filial_ = 0;
};
