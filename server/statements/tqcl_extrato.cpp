/*
 * Implements each TQCL_Extrato method as one call to the same-named method of its CExtratoBase
 * member base_. The arguments go through unchanged and in the same order, and the result is that
 * method's HRESULT. No state lives here: opening, reading, writing, balances and reconciliation
 * all happen in base_. Any call order or error reporting the base requires therefore holds
 * unchanged for callers of this object. GravaLote's session number is the one argument not passed
 * on.
 */
#include "server/statements/tqcl_extrato.h"

// The branch comes before the account here and in the other movement queries, but
// InicializaExtrato, GetSaldo and SetSaldo take the account first. The arguments share types, so a
// swap still compiles; keep each order when editing a forward.
HRESULT TQCL_Extrato::BuscaApenasPonteirosMovimento(uint16_t iFilial, uint16_t iConta,
                                                    uint16_t iDataIni, uint16_t iDataFin,
                                                    int32_t iTamanho, int32_t* plPonteiros) {
    return base_.BuscaApenasPonteirosMovimento(iFilial, iConta, iDataIni, iDataFin, iTamanho,
                                               plPonteiros);
}

// base_ writes the count through iQuantidade; this layer adds no check on the pointer.
HRESULT TQCL_Extrato::BuscaQuantidadeMovimento(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                               uint16_t iDataFin, int32_t* iQuantidade) {
    return base_.BuscaQuantidadeMovimento(iFilial, iConta, iDataIni, iDataFin, iQuantidade);
}

// Both lists are caller-owned arrays handed to base_ as they are, together with lTamanho as given.
HRESULT TQCL_Extrato::BuscaRegistrosMovimento(uint16_t iFilial, uint16_t iConta, int32_t lTamanho,
                                              int32_t* pListaPosicao,
                                              tagREGEXT_BANPS* pListaRegExtratops) {
    return base_.BuscaRegistrosMovimento(iFilial, iConta, lTamanho, pListaPosicao,
                                         pListaRegExtratops);
}

// The position is the only argument. No branch or account is passed, unlike the Ex methods.
HRESULT TQCL_Extrato::Exclui(int32_t lPosicao) {
    return base_.Exclui(lPosicao);
}

// Both lPosicaoIn and lPosicaoOut are forwarded, so base_ decides whether this adds an entry or
// updates an existing one. GravaEx is the variant that also names the branch and account.
HRESULT TQCL_Extrato::Grava(int32_t lPosicaoIn, const tagREGEXT_BANPS& RegExtratops,
                            int32_t lNumeroSessao, int32_t* lPosicaoOut) {
    return base_.Grava(lPosicaoIn, RegExtratops, lNumeroSessao, lPosicaoOut);
}

// Every later call reaches this same base_, so whatever Inicializa sets up there is what they work
// with.
HRESULT TQCL_Extrato::Inicializa(const std::string& bsName, uint16_t iUsuario,
                                 int32_t lNumeroSessao) {
    return base_.Inicializa(bsName, iUsuario, lNumeroSessao);
}

// This layer only forwards; base_ itself stays a member until the object is destroyed.
HRESULT TQCL_Extrato::Finaliza() {
    return base_.Finaliza();
}

// Account comes before branch here, the reverse of the movement queries.
HRESULT TQCL_Extrato::InicializaExtrato(uint16_t iConta, uint16_t iFilial) {
    return base_.InicializaExtrato(iConta, iFilial);
}

HRESULT TQCL_Extrato::BuscaQuantidadeFiliais(uint16_t* iQuantidade) {
    return base_.BuscaQuantidadeFiliais(iQuantidade);
}

HRESULT TQCL_Extrato::Le(int32_t lPosicao, tagREGEXT_BANPS* pRegExtratops) {
    return base_.Le(lPosicao, pRegExtratops);
}

HRESULT TQCL_Extrato::BuscaQuantidadeContas(uint16_t iFilial, uint16_t* iQuantidade) {
    return base_.BuscaQuantidadeContas(iFilial, iQuantidade);
}

HRESULT TQCL_Extrato::BuscaPonteirosFilial(uint16_t iTamanho,
                                           _REG_INDEX_FILIALPS* pListaIndexFilialps) {
    return base_.BuscaPonteirosFilial(iTamanho, pListaIndexFilialps);
}

HRESULT TQCL_Extrato::BuscaPonteirosConta(uint16_t iFilial, uint16_t iTamanho,
                                          _REG_INDEX_CONTAPS* pListaIndexContaps) {
    return base_.BuscaPonteirosConta(iFilial, iTamanho, pListaIndexContaps);
}

// Both balances come back through the two CURRENCY pointers. SetSaldo takes the same key fields in
// the same order.
HRESULT TQCL_Extrato::GetSaldo(uint16_t iConta, uint16_t iMesAno, uint16_t iFilial,
                               CURRENCY* vSaldoAnterior, CURRENCY* vSaldoAtual) {
    return base_.GetSaldo(iConta, iMesAno, iFilial, vSaldoAnterior, vSaldoAtual);
}

HRESULT TQCL_Extrato::GetQuantidadeSaldos(uint16_t* iQuantidade) {
    return base_.GetQuantidadeSaldos(iQuantidade);
}

HRESULT TQCL_Extrato::GetSaldos(uint16_t iQuantidade, REG_SALDOS* pRegSaldos) {
    return base_.GetSaldos(iQuantidade, pRegSaldos);
}

HRESULT TQCL_Extrato::SetSaldo(uint16_t iConta, uint16_t iMesAno, uint16_t iFilial,
                               CURRENCY vSaldoAnterior, CURRENCY vSaldoAtual) {
    return base_.SetSaldo(iConta, iMesAno, iFilial, vSaldoAnterior, vSaldoAtual);
}

// The mode strings go by const reference, and base_ fills the result array through the pointer.
HRESULT TQCL_Extrato::BuscaConciliacao(const std::string& bsModo, const std::string& bsModoExt,
                                       uint16_t iDataIni, uint16_t iDataFim, uint16_t iDataLimite,
                                       uint16_t iPonteiroBanco, uint16_t iFilial,
                                       tagARRAY_CONCILIACAO* ppRegConciliacao) {
    return base_.BuscaConciliacao(bsModo, bsModoExt, iDataIni, iDataFim, iDataLimite,
                                  iPonteiroBanco, iFilial, ppRegConciliacao);
}

HRESULT TQCL_Extrato::ProcessaConciliacaoAutomatica(uint16_t iDataIni, uint16_t iDataFim,
                                                    uint16_t iDataLimite, uint16_t iPonteiroBanco,
                                                    uint16_t iFilial, uint8_t cVerificarDocumento,
                                                    int32_t* iExtratosRestantes) {
    return base_.ProcessaConciliacaoAutomatica(iDataIni, iDataFim, iDataLimite, iPonteiroBanco,
                                               iFilial, cVerificarDocumento, iExtratosRestantes);
}

// Both arrays are non-const pointers, so nothing here stops base_ from writing back into the
// caller's entries.
HRESULT TQCL_Extrato::ProcessaConciliacaoManual(int32_t lQtdExtratos, tagREGEXT_BANPS* pRegExtrato,
                                                int32_t lQtdTesouraria,
                                                tagREG_TESOURARIA_CONCILIACAO* pRegTesouraria,
                                                uint16_t iPonteiroBanco) {
    return base_.ProcessaConciliacaoManual(lQtdExtratos, pRegExtrato, lQtdTesouraria,
                                           pRegTesouraria, iPonteiroBanco);
}

HRESULT TQCL_Extrato::ProcessaLancamentosAutomaticos(uint16_t iDataIni, uint16_t iDataFim,
                                                     uint16_t iDataLimite, uint16_t iPonteiroBanco,
                                                     uint16_t iFilial) {
    return base_.ProcessaLancamentosAutomaticos(iDataIni, iDataFim, iDataLimite, iPonteiroBanco,
                                                iFilial);
}

// Reading the counter here and saving it with SalvaArqNumConciliacao are separate calls, both
// keyed by the bank pointer. A read-then-save therefore spans two calls.
HRESULT TQCL_Extrato::GetUltimoNrConciliacao(uint16_t iPonteiroBanco, uint32_t* lNrConciliacao) {
    return base_.GetUltimoNrConciliacao(iPonteiroBanco, lNrConciliacao);
}

HRESULT TQCL_Extrato::SalvaArqNumConciliacao(uint16_t iPonteiroBanco, uint32_t lNrConciliacao) {
    return base_.SalvaArqNumConciliacao(iPonteiroBanco, lNrConciliacao);
}

// The Ex form fills tagREG_PONTEIRO_EXTRATOS records instead of bare int32_t positions, and
// BuscaRegistrosMovimentoEx takes that same record type as its input list.
HRESULT TQCL_Extrato::BuscaApenasPonteirosMovimentoEx(uint16_t iFilial, uint16_t iConta,
                                                      uint16_t iDataIni, uint16_t iDataFin,
                                                      int32_t lTamanho,
                                                      tagREG_PONTEIRO_EXTRATOS* plPonteiros) {
    return base_.BuscaApenasPonteirosMovimentoEx(iFilial, iConta, iDataIni, iDataFin, lTamanho,
                                                 plPonteiros);
}

HRESULT TQCL_Extrato::BuscaRegistrosMovimentoEx(uint16_t iFilial, uint16_t iConta, int32_t lTamanho,
                                                tagREG_PONTEIRO_EXTRATOS* plPonteiros,
                                                tagREGEXT_BANPS* pListaRegExtratops) {
    return base_.BuscaRegistrosMovimentoEx(iFilial, iConta, lTamanho, plPonteiros,
                                           pListaRegExtratops);
}

HRESULT TQCL_Extrato::GravaEx(uint16_t iFilial, uint16_t iConta, int32_t lPosicaoIn,
                              const tagREGEXT_BANPS& RegExtratops, int32_t lNumeroSessao,
                              int32_t* lPosicaoOut) {
    return base_.GravaEx(iFilial, iConta, lPosicaoIn, RegExtratops, lNumeroSessao, lPosicaoOut);
}

HRESULT TQCL_Extrato::EnviaArquivo(const REG_ARQUIVO& RegArquivo) {
    return base_.EnviaArquivo(RegArquivo);
}

HRESULT TQCL_Extrato::GetSaldoConta(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                    CURRENCY* vSaldo) {
    return base_.GetSaldoConta(iFilial, iConta, iDataIni, vSaldo);
}

HRESULT TQCL_Extrato::GetChave(tagREG_TABELAPS* pRegTabelaps) {
    return base_.GetChave(pRegTabelaps);
}

HRESULT TQCL_Extrato::GravaConcCN(const tagREG_CONCCNPS& RegConcCNps) {
    return base_.GravaConcCN(RegConcCNps);
}

// The result is written into the string bsConcCN points to.
HRESULT TQCL_Extrato::BuscaConcCN(std::string* bsConcCN, uint16_t iDataIni, uint16_t iDataFim) {
    return base_.BuscaConcCN(bsConcCN, iDataIni, iDataFim);
}

HRESULT TQCL_Extrato::ExcluiConcCN(const tagREG_CONCCNPS& RegConcCNps) {
    return base_.ExcluiConcCN(RegConcCNps);
}

// The session-number parameter is unnamed and never forwarded. base_.GravaLote receives only the
// branch, account, count, entries and the two output arrays.
HRESULT TQCL_Extrato::GravaLote(uint16_t iFilial, uint16_t iConta, int32_t lQuantidade,
                                const tagREGEXT_BANPS* pRegExtratops, int32_t,
                                HRESULT* phrResultados, int32_t* plPosicoes) {
    return base_.GravaLote(iFilial, iConta, lQuantidade, pRegExtratops, phrResultados, plPosicoes);
}
