/*
 * Server side of the bank statement object, in the same shape as the reconciliation server: the
 * `inicializado_` gate, parameter reading that answers E_INVALIDARG on bad input, one call into
 * `impl_`, and results built from the locals that call filled. Output locals start from the values
 * the client sent, so in/out arguments round-trip, and record lists come back as bytes sized by
 * count times record size. Three methods go further. gravaLote writes many records through an
 * optional batch extension or GravaUmAUm, buscaConciliacao refuses answers longer than
 * kMaiorLista, and abreGrupoManual hands out a new capability charged to a byte budget and the
 * object counter.
 */
#include "server/host/rpc/servers.h"

#include "server/host/rpc/manual_group.h"
#include "server/host/rpc/wire.h"

namespace rivedu {

kj::Promise<void> ServidorExtrato::buscaApenasPonteirosMovimento(
    BuscaApenasPonteirosMovimentoContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::vector<int32_t> plPonteiros;
    // Pointer lists are read with kMaiorListaPonteiros as LeLista's limit, where most lists here
    // use the three-argument form.
    if (!(Nulo(p.getNulos(), 0) ||
          LeLista(p.getPlPonteiros(), p.getITamanho(), &plPonteiros, kMaiorListaPonteiros))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->BuscaApenasPonteirosMovimento(
        p.getIFilial(), p.getIConta(), p.getIDataIni(), p.getIDataFin(), p.getITamanho(),
        Argumento(p.getNulos(), 0, &plPonteiros));
    auto r = contexto.getResults();
    r.setHr(hr);
    // Returned as a list of 32-bit ints, not bytes. The cast narrows the vector's size to the
    // unsigned count that initPlPonteiros takes.
    DevolveInteiros(plPonteiros, r.initPlPonteiros(static_cast<unsigned>(plPonteiros.size())));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::buscaQuantidadeMovimento(
    BuscaQuantidadeMovimentoContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    // The count starts as the client's value and is sent back after the call whatever hr is.
    int32_t iQuantidade = p.getIQuantidade();
    const HRESULT hr =
        impl_->BuscaQuantidadeMovimento(p.getIFilial(), p.getIConta(), p.getIDataIni(),
                                        p.getIDataFin(), Argumento(p.getNulos(), 0, &iQuantidade));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setIQuantidade(iQuantidade);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::buscaRegistrosMovimento(
    BuscaRegistrosMovimentoContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::vector<int32_t> pListaPosicao;
    std::vector<tagREGEXT_BANPS> pListaRegExtratops;
    // Each list is optional on its own (slots 0 and 1). When present, both are read against the
    // same getLTamanho, so they must agree in length with it.
    if (!((Nulo(p.getNulos(), 0) ||
           LeLista(p.getPListaPosicao(), p.getLTamanho(), &pListaPosicao)) &&
          (Nulo(p.getNulos(), 1) ||
           LeLista(p.getPListaRegExtratops(), p.getLTamanho(), &pListaRegExtratops)))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->BuscaRegistrosMovimento(
        p.getIFilial(), p.getIConta(), p.getLTamanho(), Argumento(p.getNulos(), 0, &pListaPosicao),
        Argumento(p.getNulos(), 1, &pListaRegExtratops));
    auto r = contexto.getResults();
    r.setHr(hr);
    // Only the records come back; the position list is input only.
    DevolveRegistros(pListaRegExtratops,
                     r.initPListaRegExtratops(pListaRegExtratops.size() * sizeof(tagREGEXT_BANPS)));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::exclui(ExcluiContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    // A plain position argument. Nothing but hr comes back.
    const HRESULT hr = impl_->Exclui(p.getLPosicao());
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorExtrato::grava(GravaContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    tagREGEXT_BANPS RegExtratops{};
    // Starts from the client's value, so `impl_` sees lPosicaoOut as in/out.
    int32_t lPosicaoOut = p.getLPosicaoOut();
    // The record has no null slot and must be present. Any LeRegistro failure is E_INVALIDARG.
    if (!(LeRegistro(p.getRegExtratops(), &RegExtratops))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->Grava(p.getLPosicaoIn(), RegExtratops, p.getLNumeroSessao(),
                                    Argumento(p.getNulos(), 0, &lPosicaoOut));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setLPosicaoOut(lPosicaoOut);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::inicializa(InicializaContext contexto) {
    auto p = contexto.getParams();
    std::string bsName;
    if (!(LeTexto(p.getBsName(), &bsName))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->Inicializa(bsName, p.getIUsuario(), p.getLNumeroSessao());
    // Sticky, as in the reconciliation server: a later failure keeps an earlier success.
    inicializado_ = inicializado_ || SUCCEEDED(hr);
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorExtrato::finaliza(FinalizaContext contexto) {
    // Ungated, and it leaves `inicializado_` as it was.
    const HRESULT hr = impl_->Finaliza();
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorExtrato::inicializaExtrato(InicializaExtratoContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    // Note the argument order passed to `impl_`: account first, then branch.
    const HRESULT hr = impl_->InicializaExtrato(p.getIConta(), p.getIFilial());
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorExtrato::buscaQuantidadeFiliais(BuscaQuantidadeFiliaisContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    // In/out through slot 0, returned whatever hr is.
    uint16_t iQuantidade = p.getIQuantidade();
    const HRESULT hr = impl_->BuscaQuantidadeFiliais(Argumento(p.getNulos(), 0, &iQuantidade));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setIQuantidade(iQuantidade);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::le(LeContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    tagREGEXT_BANPS pRegExtratops{};
    // The record is optional (slot 0) and in/out. It is read when sent, passed to Le, and its
    // bytes always go back. It holds zeros when nothing was read and `impl_` left it unchanged.
    if (!(Nulo(p.getNulos(), 0) || LeRegistro(p.getPRegExtratops(), &pRegExtratops))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->Le(p.getLPosicao(), Argumento(p.getNulos(), 0, &pRegExtratops));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setPRegExtratops(BytesDe(pRegExtratops));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::buscaQuantidadeContas(BuscaQuantidadeContasContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    uint16_t iQuantidade = p.getIQuantidade();
    // Same in/out count as buscaQuantidadeFiliais, for one branch.
    const HRESULT hr =
        impl_->BuscaQuantidadeContas(p.getIFilial(), Argumento(p.getNulos(), 0, &iQuantidade));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setIQuantidade(iQuantidade);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::buscaPonteirosFilial(BuscaPonteirosFilialContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::vector<_REG_INDEX_FILIALPS> pListaIndexFilialps;
    // Optional list against getITamanho, returned as bytes.
    if (!(Nulo(p.getNulos(), 0) ||
          LeLista(p.getPListaIndexFilialps(), p.getITamanho(), &pListaIndexFilialps))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->BuscaPonteirosFilial(
        p.getITamanho(), Argumento(p.getNulos(), 0, &pListaIndexFilialps));
    auto r = contexto.getResults();
    r.setHr(hr);
    DevolveRegistros(pListaIndexFilialps, r.initPListaIndexFilialps(pListaIndexFilialps.size() *
                                                                    sizeof(_REG_INDEX_FILIALPS)));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::buscaPonteirosConta(BuscaPonteirosContaContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::vector<_REG_INDEX_CONTAPS> pListaIndexContaps;
    // Same as buscaPonteirosFilial, with the branch passed first.
    if (!(Nulo(p.getNulos(), 0) ||
          LeLista(p.getPListaIndexContaps(), p.getITamanho(), &pListaIndexContaps))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->BuscaPonteirosConta(p.getIFilial(), p.getITamanho(),
                                                  Argumento(p.getNulos(), 0, &pListaIndexContaps));
    auto r = contexto.getResults();
    r.setHr(hr);
    DevolveRegistros(pListaIndexContaps, r.initPListaIndexContaps(pListaIndexContaps.size() *
                                                                  sizeof(_REG_INDEX_CONTAPS)));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::getSaldo(GetSaldoContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    // Both balances travel as CURRENCY's int64 value, both in and out. Slots 0 and 1 control each
    // one.
    CURRENCY vSaldoAnterior{p.getVSaldoAnterior()};
    CURRENCY vSaldoAtual{p.getVSaldoAtual()};
    const HRESULT hr = impl_->GetSaldo(p.getIConta(), p.getIMesAno(), p.getIFilial(),
                                       Argumento(p.getNulos(), 0, &vSaldoAnterior),
                                       Argumento(p.getNulos(), 1, &vSaldoAtual));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setVSaldoAnterior(vSaldoAnterior.int64);
    r.setVSaldoAtual(vSaldoAtual.int64);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::getQuantidadeSaldos(GetQuantidadeSaldosContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    uint16_t iQuantidade = p.getIQuantidade();
    const HRESULT hr = impl_->GetQuantidadeSaldos(Argumento(p.getNulos(), 0, &iQuantidade));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setIQuantidade(iQuantidade);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::getSaldos(GetSaldosContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::vector<REG_SALDOS> pRegSaldos;
    // The list is read against getIQuantidade, the same count given to `impl_`.
    if (!(Nulo(p.getNulos(), 0) || LeLista(p.getPRegSaldos(), p.getIQuantidade(), &pRegSaldos))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr =
        impl_->GetSaldos(p.getIQuantidade(), Argumento(p.getNulos(), 0, &pRegSaldos));
    auto r = contexto.getResults();
    r.setHr(hr);
    DevolveRegistros(pRegSaldos, r.initPRegSaldos(pRegSaldos.size() * sizeof(REG_SALDOS)));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::setSaldo(SetSaldoContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    // Inputs only; nothing but hr returns.
    const CURRENCY vSaldoAnterior{p.getVSaldoAnterior()};
    const CURRENCY vSaldoAtual{p.getVSaldoAtual()};
    const HRESULT hr =
        impl_->SetSaldo(p.getIConta(), p.getIMesAno(), p.getIFilial(), vSaldoAnterior, vSaldoAtual);
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorExtrato::buscaConciliacao(BuscaConciliacaoContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::string bsModo;
    std::string bsModoExt;
    // Starts empty and is filled only through what Argumento passes for slot 0.
    tagARRAY_CONCILIACAO ppRegConciliacao;
    if (!(LeTexto(p.getBsModo(), &bsModo) && LeTexto(p.getBsModoExt(), &bsModoExt))) {
        return Responde(contexto, E_INVALIDARG);
    }
    HRESULT hr = impl_->BuscaConciliacao(bsModo, bsModoExt, p.getIDataIni(), p.getIDataFim(),
                                         p.getIDataLimite(), p.getIPonteiroBanco(), p.getIFilial(),
                                         Argumento(p.getNulos(), 0, &ppRegConciliacao));
    // The answer is one message: a list longer than the client reads in one is refused whole,
    // never sent to fail on the way or cut.
    if (SUCCEEDED(hr) &&
        (ppRegConciliacao.pListaExtratos.size() > static_cast<size_t>(kMaiorLista) ||
         ppRegConciliacao.pListaTesouraria.size() > static_cast<size_t>(kMaiorLista))) {
        // kLimiteGrande replaces the success and both lists are emptied, so the answer carries
        // only the code. One record over kMaiorLista in either list is enough for this.
        hr = kListaGrande;
        ppRegConciliacao = {};
    }
    auto r = contexto.getResults();
    r.setHr(hr);
    // Both lists are always set, as empty blobs after a refusal or a failure that filled nothing.
    DevolveRegistros(
        ppRegConciliacao.pListaExtratos,
        r.initExtratos(ppRegConciliacao.pListaExtratos.size() * sizeof(tagREGEXT_BANPS)));
    DevolveRegistros(ppRegConciliacao.pListaTesouraria,
                     r.initTesouraria(ppRegConciliacao.pListaTesouraria.size() *
                                      sizeof(tagREG_TESOURARIA_CONCILIACAO)));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::processaConciliacaoAutomatica(
    ProcessaConciliacaoAutomaticaContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    // In/out count of remaining statements, returned whatever hr is.
    int32_t iExtratosRestantes = p.getIExtratosRestantes();
    const HRESULT hr = impl_->ProcessaConciliacaoAutomatica(
        p.getIDataIni(), p.getIDataFim(), p.getIDataLimite(), p.getIPonteiroBanco(), p.getIFilial(),
        p.getCVerificarDocumento(), Argumento(p.getNulos(), 0, &iExtratosRestantes));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setIExtratosRestantes(iExtratosRestantes);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::processaConciliacaoManual(
    ProcessaConciliacaoManualContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::vector<tagREGEXT_BANPS> pRegExtrato;
    std::vector<tagREG_TESOURARIA_CONCILIACAO> pRegTesouraria;
    // Both lists are read with MaiorListaManual() as the limit. If either is rejected, `impl_` is
    // not called and the answer is E_INVALIDARG.
    if (!((Nulo(p.getNulos(), 0) ||
           LeLista(p.getPRegExtrato(), p.getLQtdExtratos(), &pRegExtrato, MaiorListaManual())) &&
          (Nulo(p.getNulos(), 1) || LeLista(p.getPRegTesouraria(), p.getLQtdTesouraria(),
                                            &pRegTesouraria, MaiorListaManual())))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->ProcessaConciliacaoManual(
        p.getLQtdExtratos(), Argumento(p.getNulos(), 0, &pRegExtrato), p.getLQtdTesouraria(),
        Argumento(p.getNulos(), 1, &pRegTesouraria), p.getIPonteiroBanco());
    // Nothing but hr comes back; both lists are inputs.
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorExtrato::processaLancamentosAutomaticos(
    ProcessaLancamentosAutomaticosContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    const HRESULT hr =
        impl_->ProcessaLancamentosAutomaticos(p.getIDataIni(), p.getIDataFim(), p.getIDataLimite(),
                                              p.getIPonteiroBanco(), p.getIFilial());
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorExtrato::getUltimoNrConciliacao(GetUltimoNrConciliacaoContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    // Unsigned in/out number, returned whatever hr is.
    uint32_t lNrConciliacao = p.getLNrConciliacao();
    const HRESULT hr = impl_->GetUltimoNrConciliacao(p.getIPonteiroBanco(),
                                                     Argumento(p.getNulos(), 0, &lNrConciliacao));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setLNrConciliacao(lNrConciliacao);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::salvaArqNumConciliacao(SalvaArqNumConciliacaoContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    const HRESULT hr = impl_->SalvaArqNumConciliacao(p.getIPonteiroBanco(), p.getLNrConciliacao());
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorExtrato::buscaApenasPonteirosMovimentoEx(
    BuscaApenasPonteirosMovimentoExContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::vector<tagREG_PONTEIRO_EXTRATOS> plPonteiros;
    // Same bound as buscaApenasPonteirosMovimento, but the pointers here are records and go back
    // as bytes.
    if (!(Nulo(p.getNulos(), 0) ||
          LeLista(p.getPlPonteiros(), p.getLTamanho(), &plPonteiros, kMaiorListaPonteiros))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->BuscaApenasPonteirosMovimentoEx(
        p.getIFilial(), p.getIConta(), p.getIDataIni(), p.getIDataFin(), p.getLTamanho(),
        Argumento(p.getNulos(), 0, &plPonteiros));
    auto r = contexto.getResults();
    r.setHr(hr);
    DevolveRegistros(plPonteiros,
                     r.initPlPonteiros(plPonteiros.size() * sizeof(tagREG_PONTEIRO_EXTRATOS)));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::buscaRegistrosMovimentoEx(
    BuscaRegistrosMovimentoExContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::vector<tagREG_PONTEIRO_EXTRATOS> plPonteiros;
    std::vector<tagREGEXT_BANPS> pListaRegExtratops;
    // Same two-optional-list rule as buscaRegistrosMovimento, with pointer records in place of
    // 32-bit positions.
    if (!((Nulo(p.getNulos(), 0) || LeLista(p.getPlPonteiros(), p.getLTamanho(), &plPonteiros)) &&
          (Nulo(p.getNulos(), 1) ||
           LeLista(p.getPListaRegExtratops(), p.getLTamanho(), &pListaRegExtratops)))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->BuscaRegistrosMovimentoEx(
        p.getIFilial(), p.getIConta(), p.getLTamanho(), Argumento(p.getNulos(), 0, &plPonteiros),
        Argumento(p.getNulos(), 1, &pListaRegExtratops));
    auto r = contexto.getResults();
    r.setHr(hr);
    DevolveRegistros(pListaRegExtratops,
                     r.initPListaRegExtratops(pListaRegExtratops.size() * sizeof(tagREGEXT_BANPS)));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::gravaEx(GravaExContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    tagREGEXT_BANPS RegExtratops{};
    // In/out as in grava. This variant also takes branch and account.
    int32_t lPosicaoOut = p.getLPosicaoOut();
    if (!(LeRegistro(p.getRegExtratops(), &RegExtratops))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr =
        impl_->GravaEx(p.getIFilial(), p.getIConta(), p.getLPosicaoIn(), RegExtratops,
                       p.getLNumeroSessao(), Argumento(p.getNulos(), 0, &lPosicaoOut));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setLPosicaoOut(lPosicaoOut);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::enviaArquivo(EnviaArquivoContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    REG_ARQUIVO RegArquivo;
    // The file contents go through TextoDeBytes, which has no failure path here. Only the name can
    // make the call E_INVALIDARG.
    RegArquivo.bsDadosArquivo = TextoDeBytes(p.getDadosArquivo());
    if (!(LeTexto(p.getNomeArquivo(), &RegArquivo.bsNomeArquivo))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->EnviaArquivo(RegArquivo);
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorExtrato::getSaldoConta(GetSaldoContaContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    CURRENCY vSaldo{p.getVSaldo()};
    const HRESULT hr = impl_->GetSaldoConta(p.getIFilial(), p.getIConta(), p.getIDataIni(),
                                            Argumento(p.getNulos(), 0, &vSaldo));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setVSaldo(vSaldo.int64);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::getChave(GetChaveContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    tagREG_TABELAPS pRegTabelaps{};
    // The optional in/out record follows the same pattern as le. Its bytes are always returned.
    if (!(Nulo(p.getNulos(), 0) || LeRegistro(p.getPRegTabelaps(), &pRegTabelaps))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->GetChave(Argumento(p.getNulos(), 0, &pRegTabelaps));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setPRegTabelaps(BytesDe(pRegTabelaps));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::gravaConcCN(GravaConcCNContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    tagREG_CONCCNPS RegConcCNps{};
    // Required record, as in grava.
    if (!(LeRegistro(p.getRegConcCNps(), &RegConcCNps))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->GravaConcCN(RegConcCNps);
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorExtrato::buscaConcCN(BuscaConcCNContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::string bsConcCN;
    // Optional in/out text by slot 0, written back whatever hr is.
    if (!(Nulo(p.getNulos(), 0) || LeTexto(p.getBsConcCN(), &bsConcCN))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr =
        impl_->BuscaConcCN(Argumento(p.getNulos(), 0, &bsConcCN), p.getIDataIni(), p.getIDataFim());
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setBsConcCN(bsConcCN);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::excluiConcCN(ExcluiConcCNContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    tagREG_CONCCNPS RegConcCNps{};
    // Same required-record rule as gravaConcCN.
    if (!(LeRegistro(p.getRegConcCNps(), &RegConcCNps))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->ExcluiConcCN(RegConcCNps);
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorExtrato::gravaLote(GravaLoteContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    const int32_t quantidade = p.getLQuantidade();
    std::vector<tagREGEXT_BANPS> entradas;
    // The count is checked before reading. A negative count, or one over kMaiorLoteGravacao, is
    // refused, and otherwise LeLista must accept the records against that count.
    if (quantidade < 0 || quantidade > kMaiorLoteGravacao ||
        !LeLista(p.getRegExtratops(), quantidade, &entradas)) {
        return Responde(contexto, E_INVALIDARG);
    }
    // One result code and one position per entry read, all zero before the call.
    std::vector<HRESULT> resultados(entradas.size());
    std::vector<int32_t> posicoes(entradas.size());
    // When `impl_` offers the batch extension it gets the call. Otherwise GravaUmAUm receives
    // `impl_` and the same arguments and arrays.
    ITQCL_ExtratoLote* lote = ExtensaoLote(*impl_);
    const HRESULT hr =
        lote ? lote->GravaLote(p.getIFilial(), p.getIConta(), quantidade, entradas.data(),
                               p.getLNumeroSessao(), resultados.data(), posicoes.data())
             : GravaUmAUm(*impl_, p.getIFilial(), p.getIConta(), quantidade, entradas.data(),
                          p.getLNumeroSessao(), resultados.data(), posicoes.data());
    auto r = contexto.getResults();
    r.setHr(hr);
    // Per-entry results go back only when the whole call succeeded. On failure, the answer has hr
    // alone.
    if (SUCCEEDED(hr)) {
        DevolveInteiros(resultados, r.initResultados(static_cast<unsigned>(resultados.size())));
        DevolveInteiros(posicoes, r.initPosicoes(static_cast<unsigned>(posicoes.size())));
    }
    return kj::READY_NOW;
}

kj::Promise<void> ServidorExtrato::abreGrupoManual(AbreGrupoManualContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    CabecalhoGrupoManual cabecalho;
    cabecalho.lQtdExtratos = p.getLQtdExtratos();
    cabecalho.lQtdTesouraria = p.getLQtdTesouraria();
    cabecalho.iPonteiroBanco = p.getIPonteiroBanco();
    cabecalho.nulos = p.getNulos();
    // The two counts from the header must sum to no more than kMaiorGrupoManual. For example, with
    // a limit of 1000, 600 statements plus 500 items would be refused.
    if (cabecalho.Extratos() + cabecalho.Tesouraria() > kMaiorGrupoManual) {
        return Responde(contexto, E_INVALIDARG);
    }
    // The header's byte size is reserved from the process budget before anything is made. A full
    // budget answers E_OUTOFMEMORY.
    if (!OrcamentoGruposManuais().Reserva(cabecalho.Bytes())) {
        return Responde(contexto, E_OUTOFMEMORY);
    }
    // If the counter refuses a new object, the reservation is returned before answering. This way
    // the budget is not left charged for a group that was never made.
    if (!Contador().Criado()) {
        OrcamentoGruposManuais().Devolve(cabecalho.Bytes());
        return Responde(contexto, RPC_S_SERVER_UNAVAILABLE_HR);
    }
    auto r = contexto.getResults();
    // The group gets `impl_`, a capability to this server, the counter and the header that sized
    // the reservation. On success, this method gives back neither the reservation nor the counted
    // object.
    r.setGrupo(kj::heap<ServidorGrupoManual>(*impl_, thisCap(), Contador(), cabecalho));
    r.setHr(S_OK);
    return kj::READY_NOW;
}

}  // namespace rivedu
