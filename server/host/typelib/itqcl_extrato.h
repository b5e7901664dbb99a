// ITQCL_Extrato: statements, balances, reconciliation numbers and treasury reconciliation.
// Methods in slot order; every one returns an HRESULT. Arrays are allocated by the caller with the
// count that the matching count method gave.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/currency.h"
#include "foundation/hresult.h"
#include "server/host/typelib/records_balance.h"
#include "server/host/typelib/records_links.h"
#include "server/host/typelib/records_statement.h"
#include "server/host/typelib/records_treasury.h"

// Pure interface whose slot order is fixed. Batch writing sits beside it in ITQCL_ExtratoLote,
// found with ExtensaoLote, with GravaUmAUm as the fallback through this interface.
class ITQCL_Extrato {
  public:
    virtual ~ITQCL_Extrato() = default;

    // Call BuscaQuantidadeMovimento first with the same branch, account and dates, then pass its
    // count as iTamanho. Example: a count of 3 means plPonteiros must hold 3 int32_t values.
    virtual HRESULT BuscaApenasPonteirosMovimento(uint16_t iFilial, uint16_t iConta,
                                                  uint16_t iDataIni, uint16_t iDataFin,
                                                  int32_t iTamanho, int32_t* plPonteiros) = 0;
    virtual HRESULT BuscaQuantidadeMovimento(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                             uint16_t iDataFin, int32_t* iQuantidade) = 0;
    // pListaPosicao holds lTamanho record numbers, and pListaRegExtratops receives one 116-byte
    // entry for each.
    virtual HRESULT BuscaRegistrosMovimento(uint16_t iFilial, uint16_t iConta, int32_t lTamanho,
                                            int32_t* pListaPosicao,
                                            tagREGEXT_BANPS* pListaRegExtratops) = 0;
    virtual HRESULT Exclui(int32_t lPosicao) = 0;
    // With lPosicaoIn 0, this writes a new entry into the statement chosen by InicializaExtrato
    // and gives its record number in lPosicaoOut. GravaUmAUm relies on exactly this pairing.
    virtual HRESULT Grava(int32_t lPosicaoIn, const tagREGEXT_BANPS& RegExtratops,
                          int32_t lNumeroSessao, int32_t* lPosicaoOut) = 0;
    virtual HRESULT Inicializa(const std::string& bsName, uint16_t iUsuario,
                               int32_t lNumeroSessao) = 0;
    virtual HRESULT Finaliza() = 0;
    // The account comes before the branch here, the reverse of most calls, which is why GravaUmAUm
    // passes (iConta, iFilial).
    virtual HRESULT InicializaExtrato(uint16_t iConta, uint16_t iFilial) = 0;
    virtual HRESULT BuscaQuantidadeFiliais(uint16_t* iQuantidade) = 0;
    virtual HRESULT Le(int32_t lPosicao, tagREGEXT_BANPS* pRegExtratops) = 0;
    virtual HRESULT BuscaQuantidadeContas(uint16_t iFilial, uint16_t* iQuantidade) = 0;
    // iTamanho is the count from BuscaQuantidadeFiliais. BuscaPonteirosConta likewise takes the
    // count from BuscaQuantidadeContas for that same branch.
    virtual HRESULT BuscaPonteirosFilial(uint16_t iTamanho,
                                         _REG_INDEX_FILIALPS* pListaIndexFilialps) = 0;
    virtual HRESULT BuscaPonteirosConta(uint16_t iFilial, uint16_t iTamanho,
                                        _REG_INDEX_CONTAPS* pListaIndexContaps) = 0;
    // A balance is keyed by the (iConta, iMesAno, iFilial) triple, and SetSaldo takes the same
    // triple in the same order.
    virtual HRESULT GetSaldo(uint16_t iConta, uint16_t iMesAno, uint16_t iFilial,
                             CURRENCY* vSaldoAnterior, CURRENCY* vSaldoAtual) = 0;
    // Gives the count to pass as iQuantidade to GetSaldos, which fills that many 46-byte
    // REG_SALDOS records.
    virtual HRESULT GetQuantidadeSaldos(uint16_t* iQuantidade) = 0;
    virtual HRESULT GetSaldos(uint16_t iQuantidade, REG_SALDOS* pRegSaldos) = 0;
    virtual HRESULT SetSaldo(uint16_t iConta, uint16_t iMesAno, uint16_t iFilial,
                             CURRENCY vSaldoAnterior, CURRENCY vSaldoAtual) = 0;
    // Fills both vectors of the caller-owned tagARRAY_CONCILIACAO with statement entries and
    // treasury entries.
    virtual HRESULT BuscaConciliacao(const std::string& bsModo, const std::string& bsModoExt,
                                     uint16_t iDataIni, uint16_t iDataFim, uint16_t iDataLimite,
                                     uint16_t iPonteiroBanco, uint16_t iFilial,
                                     tagARRAY_CONCILIACAO* ppRegConciliacao) = 0;
    virtual HRESULT ProcessaConciliacaoAutomatica(uint16_t iDataIni, uint16_t iDataFim,
                                                  uint16_t iDataLimite, uint16_t iPonteiroBanco,
                                                  uint16_t iFilial, uint8_t cVerificarDocumento,
                                                  int32_t* iExtratosRestantes) = 0;
    virtual HRESULT ProcessaConciliacaoManual(int32_t lQtdExtratos, tagREGEXT_BANPS* pRegExtrato,
                                              int32_t lQtdTesouraria,
                                              tagREG_TESOURARIA_CONCILIACAO* pRegTesouraria,
                                              uint16_t iPonteiroBanco) = 0;
    virtual HRESULT ProcessaLancamentosAutomaticos(uint16_t iDataIni, uint16_t iDataFim,
                                                   uint16_t iDataLimite, uint16_t iPonteiroBanco,
                                                   uint16_t iFilial) = 0;
    // The last reconciliation number is kept per iPonteiroBanco. SalvaArqNumConciliacao stores the
    // value that this call reads back.
    virtual HRESULT GetUltimoNrConciliacao(uint16_t iPonteiroBanco, uint32_t* lNrConciliacao) = 0;
    virtual HRESULT SalvaArqNumConciliacao(uint16_t iPonteiroBanco, uint32_t lNrConciliacao) = 0;
    // Each 8-byte pointer also carries its branch and account, so one list can span several
    // statements in BuscaRegistrosMovimentoEx.
    virtual HRESULT BuscaApenasPonteirosMovimentoEx(uint16_t iFilial, uint16_t iConta,
                                                    uint16_t iDataIni, uint16_t iDataFin,
                                                    int32_t lTamanho,
                                                    tagREG_PONTEIRO_EXTRATOS* plPonteiros) = 0;
    virtual HRESULT BuscaRegistrosMovimentoEx(uint16_t iFilial, uint16_t iConta, int32_t lTamanho,
                                              tagREG_PONTEIRO_EXTRATOS* plPonteiros,
                                              tagREGEXT_BANPS* pListaRegExtratops) = 0;
    // Takes the branch and account itself. GravaLote is defined as a series of GravaEx(iFilial,
    // iConta, 0, entry, session) calls, which leaves that statement selected.
    virtual HRESULT GravaEx(uint16_t iFilial, uint16_t iConta, int32_t lPosicaoIn,
                            const tagREGEXT_BANPS& RegExtratops, int32_t lNumeroSessao,
                            int32_t* lPosicaoOut) = 0;
    // Places a file (a plain name and its contents) in the reports folder. LeArquivoRelatorio's
    // name-length limit is the one this call accepts.
    virtual HRESULT EnviaArquivo(const REG_ARQUIVO& RegArquivo) = 0;
    virtual HRESULT GetSaldoConta(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                  CURRENCY* vSaldo) = 0;
    virtual HRESULT GetChave(tagREG_TABELAPS* pRegTabelaps) = 0;
    virtual HRESULT GravaConcCN(const tagREG_CONCCNPS& RegConcCNps) = 0;
    virtual HRESULT BuscaConcCN(std::string* bsConcCN, uint16_t iDataIni, uint16_t iDataFim) = 0;
    virtual HRESULT ExcluiConcCN(const tagREG_CONCCNPS& RegConcCNps) = 0;
};
