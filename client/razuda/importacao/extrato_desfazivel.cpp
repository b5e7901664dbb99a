/*
 * Wraps a statement object, extrato_, so that an import can be rolled back. Each successful Grava
 * or GravaEx with lPosicaoIn of zero, and each successful item of GravaLote, appends its account,
 * branch and returned position to gravados_. Desfaz later deletes those entries newest first.
 * conta_ and filial_ hold the statement last selected and are shared by the write methods,
 * InicializaExtrato and Desfaz, so Grava records against whichever of them selected last. Once
 * cancelada_ is set, Grava, GravaEx, GravaLote and InicializaExtrato return kImportacaoCancelada,
 * while the methods from BuscaApenasPonteirosMovimento onward forward unchanged to extrato_.
 */
#include "client/razuda/importacao/extrato_desfazivel.h"

// Undoes recorded writes newest first and returns how many could not be removed, storing the first
// failing HRESULT in *falha, which must not be null. Each entry is popped whether or not its
// deletion works, so the list is empty afterwards and failures are not retried. With an empty list
// it returns 0, leaves *falha at S_OK and never calls progresso.
size_t ExtratoDesfazivel::Desfaz(const std::function<void(size_t, size_t)>& progresso,
                                 HRESULT* falha) {
    const size_t total = gravados_.size();
    size_t naoRemovidos = 0;
    bool selecionado = false;
    *falha = S_OK;
    // feitos counts from 1, so with three entries progresso sees (1,3), (2,3) and (3,3), and the
    // last call reports the full total.
    for (size_t feitos = 1; !gravados_.empty(); ++feitos) {
        const Gravado g = gravados_.back();
        gravados_.pop_back();
        HRESULT hr = S_OK;
        // Reselects only when no selection has succeeded yet or the entry's account or branch
        // differs from the current one. For example, five consecutive entries on the same account
        // and branch cost a single InicializaExtrato call.
        if (!selecionado || g.conta != conta_ || g.filial != filial_) {
            hr = extrato_.InicializaExtrato(g.conta, g.filial);
            // A failed selection clears selecionado, so the next entry retries it even on the same
            // account. The current entry then skips Exclui and is counted as not removed.
            selecionado = SUCCEEDED(hr);
            // conta_ and filial_ change even when selection failed, and a later Grava records
            // against these values.
            conta_ = g.conta;
            filial_ = g.filial;
        }
        if (SUCCEEDED(hr)) {
            hr = extrato_.Exclui(g.posicao);
        }
        if (FAILED(hr)) {
            ++naoRemovidos;
            // Only the first error is kept; later ones just raise the count.
            if (SUCCEEDED(*falha)) {
                *falha = hr;
            }
        }
        progresso(feitos, total);
    }
    return naoRemovidos;
}

// Only writes that succeed with lPosicaoIn of zero are recorded, under conta_ and filial_ rather
// than any argument. A write with a nonzero lPosicaoIn is never recorded, so Desfaz does not
// delete it.
HRESULT ExtratoDesfazivel::Grava(int32_t lPosicaoIn, const tagREGEXT_BANPS& RegExtratops,
                                 int32_t lNumeroSessao, int32_t* lPosicaoOut) {
    if (cancelada_) {
        return kImportacaoCancelada;
    }
    int32_t posicao = 0;
    const HRESULT hr = extrato_.Grava(lPosicaoIn, RegExtratops, lNumeroSessao, &posicao);
    if (SUCCEEDED(hr) && lPosicaoIn == 0) {
        gravados_.push_back({conta_, filial_, posicao});
    }
    // lPosicaoOut may be null. Otherwise it receives posicao even when the write failed, which
    // stays 0 unless extrato_ set it.
    if (lPosicaoOut) {
        *lPosicaoOut = posicao;
    }
    return hr;
}

// The branch comes before the account here, the reverse of InicializaExtrato's order.
HRESULT ExtratoDesfazivel::GravaEx(uint16_t iFilial, uint16_t iConta, int32_t lPosicaoIn,
                                   const tagREGEXT_BANPS& RegExtratops, int32_t lNumeroSessao,
                                   int32_t* lPosicaoOut) {
    if (cancelada_) {
        return kImportacaoCancelada;
    }
    // The server selects the statement named before it writes.
    conta_ = iConta;
    filial_ = iFilial;
    // conta_ and filial_ keep these values even if the write fails, so a following Grava records
    // under them.
    int32_t posicao = 0;
    const HRESULT hr =
        extrato_.GravaEx(iFilial, iConta, lPosicaoIn, RegExtratops, lNumeroSessao, &posicao);
    if (SUCCEEDED(hr) && lPosicaoIn == 0) {
        gravados_.push_back({iConta, iFilial, posicao});
    }
    if (lPosicaoOut) {
        *lPosicaoOut = posicao;
    }
    return hr;
}

// phrResultados and plPosicoes must each hold lQuantidade entries. Every item whose own result
// succeeded is recorded in index order, whatever its position, so Desfaz removes the last item
// first.
HRESULT ExtratoDesfazivel::GravaLote(uint16_t iFilial, uint16_t iConta, int32_t lQuantidade,
                                     const tagREGEXT_BANPS* pRegExtratops, int32_t lNumeroSessao,
                                     HRESULT* phrResultados, int32_t* plPosicoes) {
    if (cancelada_) {
        return kImportacaoCancelada;
    }
    conta_ = iConta;
    filial_ = iFilial;
    // ExtensaoLote yields the batch interface or null. When it is null, GravaUmAUm receives the
    // same arguments and fills the same result arrays.
    ITQCL_ExtratoLote* lote = ExtensaoLote(extrato_);
    const HRESULT hr = lote ? lote->GravaLote(iFilial, iConta, lQuantidade, pRegExtratops,
                                              lNumeroSessao, phrResultados, plPosicoes)
                            : GravaUmAUm(extrato_, iFilial, iConta, lQuantidade, pRegExtratops,
                                         lNumeroSessao, phrResultados, plPosicoes);
    // A failing overall HRESULT ends the loop before any item is read, and a non-positive
    // lQuantidade records nothing.
    for (int32_t i = 0; SUCCEEDED(hr) && i < lQuantidade; ++i) {
        if (SUCCEEDED(phrResultados[i])) {
            gravados_.push_back({iConta, iFilial, plPosicoes[i]});
        }
    }
    return hr;
}

// conta_ and filial_ change only on success, so after a failed selection Grava still records
// against the previous statement.
HRESULT ExtratoDesfazivel::InicializaExtrato(uint16_t iConta, uint16_t iFilial) {
    if (cancelada_) {
        return kImportacaoCancelada;
    }
    const HRESULT hr = extrato_.InicializaExtrato(iConta, iFilial);
    if (SUCCEEDED(hr)) {
        conta_ = iConta;
        filial_ = iFilial;
    }
    return hr;
}

// This and every following method forward straight to extrato_, ignore cancelada_, and leave
// gravados_, conta_ and filial_ untouched.
HRESULT ExtratoDesfazivel::BuscaApenasPonteirosMovimento(uint16_t iFilial, uint16_t iConta,
                                                         uint16_t iDataIni, uint16_t iDataFin,
                                                         int32_t iTamanho, int32_t* plPonteiros) {
    return extrato_.BuscaApenasPonteirosMovimento(iFilial, iConta, iDataIni, iDataFin, iTamanho,
                                                  plPonteiros);
}

HRESULT ExtratoDesfazivel::BuscaQuantidadeMovimento(uint16_t iFilial, uint16_t iConta,
                                                    uint16_t iDataIni, uint16_t iDataFin,
                                                    int32_t* iQuantidade) {
    return extrato_.BuscaQuantidadeMovimento(iFilial, iConta, iDataIni, iDataFin, iQuantidade);
}

HRESULT ExtratoDesfazivel::BuscaRegistrosMovimento(uint16_t iFilial, uint16_t iConta,
                                                   int32_t lTamanho, int32_t* pListaPosicao,
                                                   tagREGEXT_BANPS* pListaRegExtratops) {
    return extrato_.BuscaRegistrosMovimento(iFilial, iConta, lTamanho, pListaPosicao,
                                            pListaRegExtratops);
}

// Deleting here does not drop the position from gravados_, so a recorded entry removed this way is
// still in the list Desfaz walks.
HRESULT ExtratoDesfazivel::Exclui(int32_t lPosicao) {
    return extrato_.Exclui(lPosicao);
}

// Neither this nor Finaliza clears gravados_ or cancelada_.
HRESULT ExtratoDesfazivel::Inicializa(const std::string& bsName, uint16_t iUsuario,
                                      int32_t lNumeroSessao) {
    return extrato_.Inicializa(bsName, iUsuario, lNumeroSessao);
}

HRESULT ExtratoDesfazivel::Finaliza() {
    return extrato_.Finaliza();
}

HRESULT ExtratoDesfazivel::BuscaQuantidadeFiliais(uint16_t* iQuantidade) {
    return extrato_.BuscaQuantidadeFiliais(iQuantidade);
}

HRESULT ExtratoDesfazivel::Le(int32_t lPosicao, tagREGEXT_BANPS* pRegExtratops) {
    return extrato_.Le(lPosicao, pRegExtratops);
}

HRESULT ExtratoDesfazivel::BuscaQuantidadeContas(uint16_t iFilial, uint16_t* iQuantidade) {
    return extrato_.BuscaQuantidadeContas(iFilial, iQuantidade);
}

HRESULT ExtratoDesfazivel::BuscaPonteirosFilial(uint16_t iTamanho,
                                                _REG_INDEX_FILIALPS* pListaIndexFilialps) {
    return extrato_.BuscaPonteirosFilial(iTamanho, pListaIndexFilialps);
}

HRESULT ExtratoDesfazivel::BuscaPonteirosConta(uint16_t iFilial, uint16_t iTamanho,
                                               _REG_INDEX_CONTAPS* pListaIndexContaps) {
    return extrato_.BuscaPonteirosConta(iFilial, iTamanho, pListaIndexContaps);
}

HRESULT ExtratoDesfazivel::GetSaldo(uint16_t iConta, uint16_t iMesAno, uint16_t iFilial,
                                    CURRENCY* vSaldoAnterior, CURRENCY* vSaldoAtual) {
    return extrato_.GetSaldo(iConta, iMesAno, iFilial, vSaldoAnterior, vSaldoAtual);
}

HRESULT ExtratoDesfazivel::GetQuantidadeSaldos(uint16_t* iQuantidade) {
    return extrato_.GetQuantidadeSaldos(iQuantidade);
}

HRESULT ExtratoDesfazivel::GetSaldos(uint16_t iQuantidade, REG_SALDOS* pRegSaldos) {
    return extrato_.GetSaldos(iQuantidade, pRegSaldos);
}

// Balance changes are not recorded, so Desfaz cannot revert them.
HRESULT ExtratoDesfazivel::SetSaldo(uint16_t iConta, uint16_t iMesAno, uint16_t iFilial,
                                    CURRENCY vSaldoAnterior, CURRENCY vSaldoAtual) {
    return extrato_.SetSaldo(iConta, iMesAno, iFilial, vSaldoAnterior, vSaldoAtual);
}

HRESULT ExtratoDesfazivel::BuscaConciliacao(const std::string& bsModo, const std::string& bsModoExt,
                                            uint16_t iDataIni, uint16_t iDataFim,
                                            uint16_t iDataLimite, uint16_t iPonteiroBanco,
                                            uint16_t iFilial,
                                            tagARRAY_CONCILIACAO* ppRegConciliacao) {
    return extrato_.BuscaConciliacao(bsModo, bsModoExt, iDataIni, iDataFim, iDataLimite,
                                     iPonteiroBanco, iFilial, ppRegConciliacao);
}

// Conciliation runs here and below are forwarded without being recorded; Desfaz undoes only
// entries written through the Grava methods.
HRESULT ExtratoDesfazivel::ProcessaConciliacaoAutomatica(uint16_t iDataIni, uint16_t iDataFim,
                                                         uint16_t iDataLimite,
                                                         uint16_t iPonteiroBanco, uint16_t iFilial,
                                                         uint8_t cVerificarDocumento,
                                                         int32_t* iExtratosRestantes) {
    return extrato_.ProcessaConciliacaoAutomatica(iDataIni, iDataFim, iDataLimite, iPonteiroBanco,
                                                  iFilial, cVerificarDocumento, iExtratosRestantes);
}

HRESULT ExtratoDesfazivel::ProcessaConciliacaoManual(int32_t lQtdExtratos,
                                                     tagREGEXT_BANPS* pRegExtrato,
                                                     int32_t lQtdTesouraria,
                                                     tagREG_TESOURARIA_CONCILIACAO* pRegTesouraria,
                                                     uint16_t iPonteiroBanco) {
    return extrato_.ProcessaConciliacaoManual(lQtdExtratos, pRegExtrato, lQtdTesouraria,
                                              pRegTesouraria, iPonteiroBanco);
}

HRESULT ExtratoDesfazivel::ProcessaLancamentosAutomaticos(uint16_t iDataIni, uint16_t iDataFim,
                                                          uint16_t iDataLimite,
                                                          uint16_t iPonteiroBanco,
                                                          uint16_t iFilial) {
    return extrato_.ProcessaLancamentosAutomaticos(iDataIni, iDataFim, iDataLimite, iPonteiroBanco,
                                                   iFilial);
}

HRESULT ExtratoDesfazivel::GetUltimoNrConciliacao(uint16_t iPonteiroBanco,
                                                  uint32_t* lNrConciliacao) {
    return extrato_.GetUltimoNrConciliacao(iPonteiroBanco, lNrConciliacao);
}

HRESULT ExtratoDesfazivel::SalvaArqNumConciliacao(uint16_t iPonteiroBanco,
                                                  uint32_t lNrConciliacao) {
    return extrato_.SalvaArqNumConciliacao(iPonteiroBanco, lNrConciliacao);
}

HRESULT ExtratoDesfazivel::BuscaApenasPonteirosMovimentoEx(uint16_t iFilial, uint16_t iConta,
                                                           uint16_t iDataIni, uint16_t iDataFin,
                                                           int32_t lTamanho,
                                                           tagREG_PONTEIRO_EXTRATOS* plPonteiros) {
    return extrato_.BuscaApenasPonteirosMovimentoEx(iFilial, iConta, iDataIni, iDataFin, lTamanho,
                                                    plPonteiros);
}

HRESULT ExtratoDesfazivel::BuscaRegistrosMovimentoEx(uint16_t iFilial, uint16_t iConta,
                                                     int32_t lTamanho,
                                                     tagREG_PONTEIRO_EXTRATOS* plPonteiros,
                                                     tagREGEXT_BANPS* pListaRegExtratops) {
    return extrato_.BuscaRegistrosMovimentoEx(iFilial, iConta, lTamanho, plPonteiros,
                                              pListaRegExtratops);
}

HRESULT ExtratoDesfazivel::EnviaArquivo(const REG_ARQUIVO& RegArquivo) {
    return extrato_.EnviaArquivo(RegArquivo);
}

HRESULT ExtratoDesfazivel::GetSaldoConta(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                         CURRENCY* vSaldo) {
    return extrato_.GetSaldoConta(iFilial, iConta, iDataIni, vSaldo);
}

HRESULT ExtratoDesfazivel::GetChave(tagREG_TABELAPS* pRegTabelaps) {
    return extrato_.GetChave(pRegTabelaps);
}

// These records are written and deleted directly on extrato_ and never enter gravados_.
HRESULT ExtratoDesfazivel::GravaConcCN(const tagREG_CONCCNPS& RegConcCNps) {
    return extrato_.GravaConcCN(RegConcCNps);
}

HRESULT ExtratoDesfazivel::BuscaConcCN(std::string* bsConcCN, uint16_t iDataIni,
                                       uint16_t iDataFim) {
    return extrato_.BuscaConcCN(bsConcCN, iDataIni, iDataFim);
}

HRESULT ExtratoDesfazivel::ExcluiConcCN(const tagREG_CONCCNPS& RegConcCNps) {
    return extrato_.ExcluiConcCN(RegConcCNps);
}
