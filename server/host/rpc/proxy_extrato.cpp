/*
 * Client-side stubs for the extrato remote object. Most methods fill a request on objeto_ inside
 * conexao_->Chama, block on the WaitScope that Chama supplies, copy any outputs back into the
 * caller's pointers and return the server's HRESULT. Scalar and single-record output pointers work
 * in both directions: their current value is sent, then overwritten from the reply, and a null
 * pointer skips both steps. Record lists requested by position go through EmPartes, which hands
 * each lambda a start and a count. When a manual reconciliation list exceeds MaiorListaManual(),
 * the call switches to a group protocol spread over several calls. When a helper that reads the
 * reply reports failure, the method returns E_INVALIDARG instead of the server's hr.
 */
#include "server/host/rpc/proxies.h"

#include <algorithm>

#include "server/host/rpc/wire.h"

namespace rivedu {

// Fills plPonteiros with up to iTamanho integers. The caller's current array is also sent, sized
// by TamanhoInteiros with kMaiorListaPonteiros as an extra bound, and the reply list is copied
// back through RecebeInteiros. If that read fails, the method returns E_INVALIDARG even when the
// server reported success.
HRESULT ProxyExtrato::BuscaApenasPonteirosMovimento(uint16_t iFilial, uint16_t iConta,
                                                    uint16_t iDataIni, uint16_t iDataFin,
                                                    int32_t iTamanho, int32_t* plPonteiros) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaApenasPonteirosMovimentoRequest();
        // Nulos is built from the output pointers before any value is set. The value fields for a
        // null pointer are left unset below, so the request reflects which outputs the caller
        // supplied.
        pedido.setNulos(Nulos({plPonteiros}));
        pedido.setIFilial(iFilial);
        pedido.setIConta(iConta);
        pedido.setIDataIni(iDataIni);
        pedido.setIDataFin(iDataFin);
        pedido.setITamanho(iTamanho);
        EnviaInteiros(plPonteiros, iTamanho,
                      pedido.initPlPonteiros(
                          TamanhoInteiros<int32_t>(plPonteiros, iTamanho, kMaiorListaPonteiros)));
        auto resposta = pedido.send().wait(espera);
        if (!RecebeInteiros(resposta.getPlPonteiros(), iTamanho, plPonteiros))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

// Counts movement entries for the filial, conta and date range. The current *iQuantidade is sent
// and then replaced by the reply's value. A null iQuantidade skips both steps, and the call still
// returns the server's hr.
HRESULT ProxyExtrato::BuscaQuantidadeMovimento(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                               uint16_t iDataFin, int32_t* iQuantidade) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaQuantidadeMovimentoRequest();
        pedido.setNulos(Nulos({iQuantidade}));
        pedido.setIFilial(iFilial);
        pedido.setIConta(iConta);
        pedido.setIDataIni(iDataIni);
        pedido.setIDataFin(iDataFin);
        if (iQuantidade)
            pedido.setIQuantidade(*iQuantidade);
        auto resposta = pedido.send().wait(espera);
        if (iQuantidade)
            *iQuantidade = resposta.getIQuantidade();
        return resposta.getHr();
    });
}

// Fetches lTamanho movement records in slices from EmPartes. For each slice, both arrays are
// offset by inicio with Desde, and lTamanho is set to that slice's quantidade rather than the full
// count. Only the records are read back; pListaPosicao is input only.
HRESULT ProxyExtrato::BuscaRegistrosMovimento(uint16_t iFilial, uint16_t iConta, int32_t lTamanho,
                                              int32_t* pListaPosicao,
                                              tagREGEXT_BANPS* pListaRegExtratops) {
    return EmPartes(lTamanho, [&](int32_t inicio, int32_t quantidade) {
        int32_t* posicoes = Desde(pListaPosicao, inicio);
        tagREGEXT_BANPS* registros = Desde(pListaRegExtratops, inicio);
        return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
            auto pedido = objeto_->buscaRegistrosMovimentoRequest();
            // Nulos sees the offset pointers from Desde, not the caller's original pointers.
            pedido.setNulos(Nulos({posicoes, registros}));
            pedido.setIFilial(iFilial);
            pedido.setIConta(iConta);
            pedido.setLTamanho(quantidade);
            EnviaInteiros(posicoes, quantidade,
                          pedido.initPListaPosicao(TamanhoInteiros<int32_t>(posicoes, quantidade)));
            EnviaRegistros(registros, quantidade,
                           pedido.initPListaRegExtratops(
                               TamanhoRegistros<tagREGEXT_BANPS>(registros, quantidade)));
            auto resposta = pedido.send().wait(espera);
            // A read failure in one slice returns E_INVALIDARG from that slice's call; how slices
            // combine is decided by EmPartes.
            if (!RecebeRegistros(resposta.getPListaRegExtratops(), quantidade, registros))
                return E_INVALIDARG;
            return resposta.getHr();
        });
    });
}

HRESULT ProxyExtrato::Exclui(int32_t lPosicao) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->excluiRequest();
        pedido.setLPosicao(lPosicao);
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

// Writes one record at lPosicaoIn, copying the whole struct as raw bytes with BytesDe. The stored
// position is returned in *lPosicaoOut when that pointer is non-null.
HRESULT ProxyExtrato::Grava(int32_t lPosicaoIn, const tagREGEXT_BANPS& RegExtratops,
                            int32_t lNumeroSessao, int32_t* lPosicaoOut) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->gravaRequest();
        pedido.setNulos(Nulos({lPosicaoOut}));
        pedido.setLPosicaoIn(lPosicaoIn);
        pedido.setRegExtratops(BytesDe(RegExtratops));
        pedido.setLNumeroSessao(lNumeroSessao);
        if (lPosicaoOut)
            pedido.setLPosicaoOut(*lPosicaoOut);
        auto resposta = pedido.send().wait(espera);
        if (lPosicaoOut)
            *lPosicaoOut = resposta.getLPosicaoOut();
        return resposta.getHr();
    });
}

// Input-only call: the name, user and session number go out, and only the hr comes back.
HRESULT ProxyExtrato::Inicializa(const std::string& bsName, uint16_t iUsuario,
                                 int32_t lNumeroSessao) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->inicializaRequest();
        pedido.setBsName(bsName);
        pedido.setIUsuario(iUsuario);
        pedido.setLNumeroSessao(lNumeroSessao);
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

HRESULT ProxyExtrato::Finaliza() {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->finalizaRequest();
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

// Input-only call; conta is set before filial, the reverse of the parameter order elsewhere, which
// has no effect on the named request fields.
HRESULT ProxyExtrato::InicializaExtrato(uint16_t iConta, uint16_t iFilial) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->inicializaExtratoRequest();
        pedido.setIConta(iConta);
        pedido.setIFilial(iFilial);
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

// Same send-then-overwrite exchange as BuscaQuantidadeMovimento, with no filter arguments.
HRESULT ProxyExtrato::BuscaQuantidadeFiliais(uint16_t* iQuantidade) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaQuantidadeFiliaisRequest();
        pedido.setNulos(Nulos({iQuantidade}));
        if (iQuantidade)
            pedido.setIQuantidade(*iQuantidade);
        auto resposta = pedido.send().wait(espera);
        if (iQuantidade)
            *iQuantidade = resposta.getIQuantidade();
        return resposta.getHr();
    });
}

// Reads the record at lPosicao into *pRegExtratops, and the struct's current bytes are sent as
// well. When the pointer is non-null and LeRegistro fails, E_INVALIDARG replaces the server's hr.
// With a null pointer nothing is read and the server's hr is returned as is.
HRESULT ProxyExtrato::Le(int32_t lPosicao, tagREGEXT_BANPS* pRegExtratops) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->leRequest();
        pedido.setNulos(Nulos({pRegExtratops}));
        pedido.setLPosicao(lPosicao);
        if (pRegExtratops)
            pedido.setPRegExtratops(BytesDe(*pRegExtratops));
        auto resposta = pedido.send().wait(espera);
        if (pRegExtratops && !LeRegistro(resposta.getPRegExtratops(), pRegExtratops))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

HRESULT ProxyExtrato::BuscaQuantidadeContas(uint16_t iFilial, uint16_t* iQuantidade) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaQuantidadeContasRequest();
        pedido.setNulos(Nulos({iQuantidade}));
        pedido.setIFilial(iFilial);
        if (iQuantidade)
            pedido.setIQuantidade(*iQuantidade);
        auto resposta = pedido.send().wait(espera);
        if (iQuantidade)
            *iQuantidade = resposta.getIQuantidade();
        return resposta.getHr();
    });
}

// Record list of _REG_INDEX_FILIALPS entries, sent with its current contents and replaced from the
// reply. It is sized by TamanhoRegistros with no extra bound, and the uint16_t iTamanho limits the
// count to 65535.
HRESULT ProxyExtrato::BuscaPonteirosFilial(uint16_t iTamanho,
                                           _REG_INDEX_FILIALPS* pListaIndexFilialps) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaPonteirosFilialRequest();
        pedido.setNulos(Nulos({pListaIndexFilialps}));
        pedido.setITamanho(iTamanho);
        EnviaRegistros(pListaIndexFilialps, iTamanho,
                       pedido.initPListaIndexFilialps(
                           TamanhoRegistros<_REG_INDEX_FILIALPS>(pListaIndexFilialps, iTamanho)));
        auto resposta = pedido.send().wait(espera);
        if (!RecebeRegistros(resposta.getPListaIndexFilialps(), iTamanho, pListaIndexFilialps))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

// Same record-list exchange as BuscaPonteirosFilial, restricted to one iFilial.
HRESULT ProxyExtrato::BuscaPonteirosConta(uint16_t iFilial, uint16_t iTamanho,
                                          _REG_INDEX_CONTAPS* pListaIndexContaps) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaPonteirosContaRequest();
        pedido.setNulos(Nulos({pListaIndexContaps}));
        pedido.setIFilial(iFilial);
        pedido.setITamanho(iTamanho);
        EnviaRegistros(pListaIndexContaps, iTamanho,
                       pedido.initPListaIndexContaps(
                           TamanhoRegistros<_REG_INDEX_CONTAPS>(pListaIndexContaps, iTamanho)));
        auto resposta = pedido.send().wait(espera);
        if (!RecebeRegistros(resposta.getPListaIndexContaps(), iTamanho, pListaIndexContaps))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

// Both balances travel as the raw int64 member of CURRENCY, so no scaling happens here. Each
// output pointer is handled on its own, so either one may be null.
HRESULT ProxyExtrato::GetSaldo(uint16_t iConta, uint16_t iMesAno, uint16_t iFilial,
                               CURRENCY* vSaldoAnterior, CURRENCY* vSaldoAtual) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->getSaldoRequest();
        pedido.setNulos(Nulos({vSaldoAnterior, vSaldoAtual}));
        pedido.setIConta(iConta);
        pedido.setIMesAno(iMesAno);
        pedido.setIFilial(iFilial);
        if (vSaldoAnterior)
            pedido.setVSaldoAnterior(vSaldoAnterior->int64);
        if (vSaldoAtual)
            pedido.setVSaldoAtual(vSaldoAtual->int64);
        auto resposta = pedido.send().wait(espera);
        if (vSaldoAnterior)
            vSaldoAnterior->int64 = resposta.getVSaldoAnterior();
        if (vSaldoAtual)
            vSaldoAtual->int64 = resposta.getVSaldoAtual();
        return resposta.getHr();
    });
}

HRESULT ProxyExtrato::GetQuantidadeSaldos(uint16_t* iQuantidade) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->getQuantidadeSaldosRequest();
        pedido.setNulos(Nulos({iQuantidade}));
        if (iQuantidade)
            pedido.setIQuantidade(*iQuantidade);
        auto resposta = pedido.send().wait(espera);
        if (iQuantidade)
            *iQuantidade = resposta.getIQuantidade();
        return resposta.getHr();
    });
}

// The iQuantidade REG_SALDOS records are sent with their current contents and overwritten from the
// reply. A read failure returns E_INVALIDARG.
HRESULT ProxyExtrato::GetSaldos(uint16_t iQuantidade, REG_SALDOS* pRegSaldos) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->getSaldosRequest();
        pedido.setNulos(Nulos({pRegSaldos}));
        pedido.setIQuantidade(iQuantidade);
        EnviaRegistros(
            pRegSaldos, iQuantidade,
            pedido.initPRegSaldos(TamanhoRegistros<REG_SALDOS>(pRegSaldos, iQuantidade)));
        auto resposta = pedido.send().wait(espera);
        if (!RecebeRegistros(resposta.getPRegSaldos(), iQuantidade, pRegSaldos))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

// Input-only counterpart of GetSaldo: the CURRENCY values arrive by value and are sent as their
// int64 member.
HRESULT ProxyExtrato::SetSaldo(uint16_t iConta, uint16_t iMesAno, uint16_t iFilial,
                               CURRENCY vSaldoAnterior, CURRENCY vSaldoAtual) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->setSaldoRequest();
        pedido.setIConta(iConta);
        pedido.setIMesAno(iMesAno);
        pedido.setIFilial(iFilial);
        pedido.setVSaldoAnterior(vSaldoAnterior.int64);
        pedido.setVSaldoAtual(vSaldoAtual.int64);
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

// Returns two lists in *ppRegConciliacao, read with LeListaCompleta into pListaExtratos and then
// pListaTesouraria. The && stops after a failed first list, so pListaTesouraria is not read in
// that case. With a null ppRegConciliacao both reply lists are ignored and only the hr returns.
HRESULT ProxyExtrato::BuscaConciliacao(const std::string& bsModo, const std::string& bsModoExt,
                                       uint16_t iDataIni, uint16_t iDataFim, uint16_t iDataLimite,
                                       uint16_t iPonteiroBanco, uint16_t iFilial,
                                       tagARRAY_CONCILIACAO* ppRegConciliacao) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaConciliacaoRequest();
        pedido.setNulos(Nulos({ppRegConciliacao}));
        pedido.setBsModo(bsModo);
        pedido.setBsModoExt(bsModoExt);
        pedido.setIDataIni(iDataIni);
        pedido.setIDataFim(iDataFim);
        pedido.setIDataLimite(iDataLimite);
        pedido.setIPonteiroBanco(iPonteiroBanco);
        pedido.setIFilial(iFilial);
        auto resposta = pedido.send().wait(espera);
        if (ppRegConciliacao &&
            !(LeListaCompleta(resposta.getExtratos(), &ppRegConciliacao->pListaExtratos) &&
              LeListaCompleta(resposta.getTesouraria(), &ppRegConciliacao->pListaTesouraria))) {
            return E_INVALIDARG;
        }
        return resposta.getHr();
    });
}

// The current *iExtratosRestantes is sent and replaced by the reply's value. The flag
// cVerificarDocumento goes out as a single byte.
HRESULT ProxyExtrato::ProcessaConciliacaoAutomatica(uint16_t iDataIni, uint16_t iDataFim,
                                                    uint16_t iDataLimite, uint16_t iPonteiroBanco,
                                                    uint16_t iFilial, uint8_t cVerificarDocumento,
                                                    int32_t* iExtratosRestantes) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->processaConciliacaoAutomaticaRequest();
        pedido.setNulos(Nulos({iExtratosRestantes}));
        pedido.setIDataIni(iDataIni);
        pedido.setIDataFim(iDataFim);
        pedido.setIDataLimite(iDataLimite);
        pedido.setIPonteiroBanco(iPonteiroBanco);
        pedido.setIFilial(iFilial);
        pedido.setCVerificarDocumento(cVerificarDocumento);
        if (iExtratosRestantes)
            pedido.setIExtratosRestantes(*iExtratosRestantes);
        auto resposta = pedido.send().wait(espera);
        if (iExtratosRestantes)
            *iExtratosRestantes = resposta.getIExtratosRestantes();
        return resposta.getHr();
    });
}

// Sends both lists in one call when each fits within MaiorListaManual(); otherwise the work is
// delegated to the grouped path.
HRESULT ProxyExtrato::ProcessaConciliacaoManual(int32_t lQtdExtratos, tagREGEXT_BANPS* pRegExtrato,
                                                int32_t lQtdTesouraria,
                                                tagREG_TESOURARIA_CONCILIACAO* pRegTesouraria,
                                                uint16_t iPonteiroBanco) {
    // Only a non-null list can force the grouped path: a null pRegExtrato with a large
    // lQtdExtratos still takes the single call. Example with a limit of 100: 250 extratos with 40
    // tesouraria records go to ProcessaGrupoManualEmPartes, while 100 and 100 stay here.
    if ((pRegExtrato && lQtdExtratos > MaiorListaManual()) ||
        (pRegTesouraria && lQtdTesouraria > MaiorListaManual())) {
        return ProcessaGrupoManualEmPartes(lQtdExtratos, pRegExtrato, lQtdTesouraria,
                                           pRegTesouraria, iPonteiroBanco);
    }
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->processaConciliacaoManualRequest();
        pedido.setNulos(Nulos({pRegExtrato, pRegTesouraria}));
        pedido.setLQtdExtratos(lQtdExtratos);
        EnviaRegistros(
            pRegExtrato, lQtdExtratos,
            pedido.initPRegExtrato(TamanhoRegistros<tagREGEXT_BANPS>(pRegExtrato, lQtdExtratos)));
        pedido.setLQtdTesouraria(lQtdTesouraria);
        EnviaRegistros(pRegTesouraria, lQtdTesouraria,
                       pedido.initPRegTesouraria(TamanhoRegistros<tagREG_TESOURARIA_CONCILIACAO>(
                           pRegTesouraria, lQtdTesouraria)));
        pedido.setIPonteiroBanco(iPonteiroBanco);
        auto resposta = pedido.send().wait(espera);
        // Only the hr comes back; no records are read from this reply.
        return resposta.getHr();
    });
}

namespace {

// The records of a list from `inicio` on, at most one part's worth of them (none for a null list
// or past its end).
template <class T>
kj::ArrayPtr<const kj::byte> ParteDoGrupo(const T* registros, int32_t contagem, int64_t inicio) {
    // Because inicio starts at 0, a zero or negative contagem returns nullptr on the first part.
    // Once inicio passes the end of the shorter list, that list sends nullptr in every remaining
    // part.
    if (!registros || inicio >= contagem) {
        return nullptr;
    }
    // contagem - inicio is computed in int64_t. With a limit of 100, contagem 250 and inicio 200
    // give n = 50, so the span covers 50 * sizeof(T) bytes starting at element 200.
    const int64_t n = std::min<int64_t>(MaiorListaManual(), contagem - inicio);
    return kj::arrayPtr(reinterpret_cast<const kj::byte*>(registros + inicio),
                        static_cast<size_t>(n) * sizeof(T));
}

}  // namespace

// Grouped variant for lists over the single-call limit, all inside one Chama. abreGrupoManual
// opens a group with the full counts and the null markers. Each acrescenta call then carries one
// slice of each list, and conclui finishes the group.
HRESULT ProxyExtrato::ProcessaGrupoManualEmPartes(
    int32_t lQtdExtratos, const tagREGEXT_BANPS* pRegExtrato, int32_t lQtdTesouraria,
    const tagREG_TESOURARIA_CONCILIACAO* pRegTesouraria, uint16_t iPonteiroBanco) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->abreGrupoManualRequest();
        pedido.setNulos(Nulos({pRegExtrato, pRegTesouraria}));
        pedido.setLQtdExtratos(lQtdExtratos);
        pedido.setLQtdTesouraria(lQtdTesouraria);
        pedido.setIPonteiroBanco(iPonteiroBanco);
        // send() sits outside the try, so only an exception raised while waiting is examined
        // below.
        auto envio = pedido.send();
        kj::Maybe<capnp::Response<wire::Extrato::AbreGrupoManualResults>> recebida;
        // Only UNIMPLEMENTED is turned into an HRESULT; any other kj::Exception leaves the lambda.
        try {
            recebida = envio.wait(espera);
        } catch (const kj::Exception& e) {
            // A server without groups refuses the group as larger than one call, as it always did.
            if (e.getType() == kj::Exception::Type::UNIMPLEMENTED) {
                return E_INVALIDARG;
            }
            throw;
        }
        // recebida is always set here, because every exception path either returns or rethrows.
        // The final E_UNEXPECTED only covers the empty Maybe.
        KJ_IF_MAYBE (aberto, recebida) {
            // A failed open returns its hr before any part is sent.
            if (FAILED(aberto->getHr())) {
                return aberto->getHr();
            }
            auto grupo = aberto->getGrupo();
            // Null lists count as 0, so the loop length follows the longer non-null list. With a
            // limit of 100, 250 extratos and 40 tesouraria records give parts at inicio 0, 100 and
            // 200. The extratos slices hold 100, 100 and 50 records; the tesouraria slices hold
            // 40, then nothing, then nothing. If both lists are null or non-positive, no part is
            // sent and only conclui goes out.
            const int64_t maior =
                std::max(pRegExtrato ? lQtdExtratos : 0, pRegTesouraria ? lQtdTesouraria : 0);
            for (int64_t inicio = 0; inicio < maior; inicio += MaiorListaManual()) {
                auto parte = grupo.acrescentaRequest();
                parte.setPRegExtrato(ParteDoGrupo(pRegExtrato, lQtdExtratos, inicio));
                parte.setPRegTesouraria(ParteDoGrupo(pRegTesouraria, lQtdTesouraria, inicio));
                // A failed part returns its hr at once, so conclui is only sent after every part
                // succeeded.
                const HRESULT hr = parte.send().wait(espera).getHr();
                if (FAILED(hr)) {
                    return hr;
                }
            }
            // The group's result is the hr returned by conclui.
            return grupo.concluiRequest().send().wait(espera).getHr();
        }
        return E_UNEXPECTED;
    });
}

// Input-only call with the same date, bank and filial arguments as ProcessaConciliacaoAutomatica,
// minus the document flag; only the hr returns.
HRESULT ProxyExtrato::ProcessaLancamentosAutomaticos(uint16_t iDataIni, uint16_t iDataFim,
                                                     uint16_t iDataLimite, uint16_t iPonteiroBanco,
                                                     uint16_t iFilial) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->processaLancamentosAutomaticosRequest();
        pedido.setIDataIni(iDataIni);
        pedido.setIDataFim(iDataFim);
        pedido.setIDataLimite(iDataLimite);
        pedido.setIPonteiroBanco(iPonteiroBanco);
        pedido.setIFilial(iFilial);
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

// The current *lNrConciliacao is sent and replaced by the reply's value when the pointer is
// non-null.
HRESULT ProxyExtrato::GetUltimoNrConciliacao(uint16_t iPonteiroBanco, uint32_t* lNrConciliacao) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->getUltimoNrConciliacaoRequest();
        pedido.setNulos(Nulos({lNrConciliacao}));
        pedido.setIPonteiroBanco(iPonteiroBanco);
        if (lNrConciliacao)
            pedido.setLNrConciliacao(*lNrConciliacao);
        auto resposta = pedido.send().wait(espera);
        if (lNrConciliacao)
            *lNrConciliacao = resposta.getLNrConciliacao();
        return resposta.getHr();
    });
}

// Input-only counterpart of GetUltimoNrConciliacao for the same bank pointer.
HRESULT ProxyExtrato::SalvaArqNumConciliacao(uint16_t iPonteiroBanco, uint32_t lNrConciliacao) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->salvaArqNumConciliacaoRequest();
        pedido.setIPonteiroBanco(iPonteiroBanco);
        pedido.setLNrConciliacao(lNrConciliacao);
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

// Record-typed variant of BuscaApenasPonteirosMovimento: it uses tagREG_PONTEIRO_EXTRATOS entries
// instead of int32_t, still bounded by kMaiorListaPonteiros and counted by lTamanho.
HRESULT ProxyExtrato::BuscaApenasPonteirosMovimentoEx(uint16_t iFilial, uint16_t iConta,
                                                      uint16_t iDataIni, uint16_t iDataFin,
                                                      int32_t lTamanho,
                                                      tagREG_PONTEIRO_EXTRATOS* plPonteiros) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaApenasPonteirosMovimentoExRequest();
        pedido.setNulos(Nulos({plPonteiros}));
        pedido.setIFilial(iFilial);
        pedido.setIConta(iConta);
        pedido.setIDataIni(iDataIni);
        pedido.setIDataFin(iDataFin);
        pedido.setLTamanho(lTamanho);
        EnviaRegistros(plPonteiros, lTamanho,
                       pedido.initPlPonteiros(TamanhoRegistros<tagREG_PONTEIRO_EXTRATOS>(
                           plPonteiros, lTamanho, kMaiorListaPonteiros)));
        auto resposta = pedido.send().wait(espera);
        if (!RecebeRegistros(resposta.getPlPonteiros(), lTamanho, plPonteiros))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

// Sliced like BuscaRegistrosMovimento, but the pointer list is sent as records. As there, only the
// extrato records are read back from each slice.
HRESULT ProxyExtrato::BuscaRegistrosMovimentoEx(uint16_t iFilial, uint16_t iConta, int32_t lTamanho,
                                                tagREG_PONTEIRO_EXTRATOS* plPonteiros,
                                                tagREGEXT_BANPS* pListaRegExtratops) {
    return EmPartes(lTamanho, [&](int32_t inicio, int32_t quantidade) {
        tagREG_PONTEIRO_EXTRATOS* ponteiros = Desde(plPonteiros, inicio);
        tagREGEXT_BANPS* registros = Desde(pListaRegExtratops, inicio);
        return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
            auto pedido = objeto_->buscaRegistrosMovimentoExRequest();
            pedido.setNulos(Nulos({ponteiros, registros}));
            pedido.setIFilial(iFilial);
            pedido.setIConta(iConta);
            pedido.setLTamanho(quantidade);
            EnviaRegistros(ponteiros, quantidade,
                           pedido.initPlPonteiros(
                               TamanhoRegistros<tagREG_PONTEIRO_EXTRATOS>(ponteiros, quantidade)));
            EnviaRegistros(registros, quantidade,
                           pedido.initPListaRegExtratops(
                               TamanhoRegistros<tagREGEXT_BANPS>(registros, quantidade)));
            auto resposta = pedido.send().wait(espera);
            if (!RecebeRegistros(resposta.getPListaRegExtratops(), quantidade, registros))
                return E_INVALIDARG;
            return resposta.getHr();
        });
    });
}

// Same exchange as Grava, with the filial and conta added to the request.
HRESULT ProxyExtrato::GravaEx(uint16_t iFilial, uint16_t iConta, int32_t lPosicaoIn,
                              const tagREGEXT_BANPS& RegExtratops, int32_t lNumeroSessao,
                              int32_t* lPosicaoOut) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->gravaExRequest();
        pedido.setNulos(Nulos({lPosicaoOut}));
        pedido.setIFilial(iFilial);
        pedido.setIConta(iConta);
        pedido.setLPosicaoIn(lPosicaoIn);
        pedido.setRegExtratops(BytesDe(RegExtratops));
        pedido.setLNumeroSessao(lNumeroSessao);
        if (lPosicaoOut)
            pedido.setLPosicaoOut(*lPosicaoOut);
        auto resposta = pedido.send().wait(espera);
        if (lPosicaoOut)
            *lPosicaoOut = resposta.getLPosicaoOut();
        return resposta.getHr();
    });
}

// The file name is sent as text and the file data as bytes through BytesDeTexto. Nothing but the
// hr comes back.
HRESULT ProxyExtrato::EnviaArquivo(const REG_ARQUIVO& RegArquivo) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->enviaArquivoRequest();
        pedido.setNomeArquivo(RegArquivo.bsNomeArquivo);
        pedido.setDadosArquivo(BytesDeTexto(RegArquivo.bsDadosArquivo));
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

// One CURRENCY output: its int64 is sent and then overwritten when vSaldo is non-null.
HRESULT ProxyExtrato::GetSaldoConta(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                    CURRENCY* vSaldo) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->getSaldoContaRequest();
        pedido.setNulos(Nulos({vSaldo}));
        pedido.setIFilial(iFilial);
        pedido.setIConta(iConta);
        pedido.setIDataIni(iDataIni);
        if (vSaldo)
            pedido.setVSaldo(vSaldo->int64);
        auto resposta = pedido.send().wait(espera);
        if (vSaldo)
            vSaldo->int64 = resposta.getVSaldo();
        return resposta.getHr();
    });
}

// The record works in both directions, like Le but without a position. A LeRegistro failure on a
// non-null pointer returns E_INVALIDARG.
HRESULT ProxyExtrato::GetChave(tagREG_TABELAPS* pRegTabelaps) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->getChaveRequest();
        pedido.setNulos(Nulos({pRegTabelaps}));
        if (pRegTabelaps)
            pedido.setPRegTabelaps(BytesDe(*pRegTabelaps));
        auto resposta = pedido.send().wait(espera);
        if (pRegTabelaps && !LeRegistro(resposta.getPRegTabelaps(), pRegTabelaps))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

// The whole tagREG_CONCCNPS is sent as raw bytes; only the hr returns.
HRESULT ProxyExtrato::GravaConcCN(const tagREG_CONCCNPS& RegConcCNps) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->gravaConcCNRequest();
        pedido.setRegConcCNps(BytesDe(RegConcCNps));
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

// *bsConcCN works in both directions: its current text is sent, and LeTexto fills it from the
// reply. A read failure on a non-null pointer returns E_INVALIDARG.
HRESULT ProxyExtrato::BuscaConcCN(std::string* bsConcCN, uint16_t iDataIni, uint16_t iDataFim) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaConcCNRequest();
        pedido.setNulos(Nulos({bsConcCN}));
        if (bsConcCN)
            pedido.setBsConcCN(*bsConcCN);
        pedido.setIDataIni(iDataIni);
        pedido.setIDataFim(iDataFim);
        auto resposta = pedido.send().wait(espera);
        if (bsConcCN && !LeTexto(resposta.getBsConcCN(), bsConcCN))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

// Sends the same raw-byte record form as GravaConcCN, through a separate request.
HRESULT ProxyExtrato::ExcluiConcCN(const tagREG_CONCCNPS& RegConcCNps) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->excluiConcCNRequest();
        pedido.setRegConcCNps(BytesDe(RegConcCNps));
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

// Writes up to kMaiorLoteGravacao records in one call and returns one HRESULT and one position per
// record. The checks run before any network call: a negative or too large count, or a positive
// count with any null array, gives E_INVALIDARG. A zero count accepts null arrays. A server that
// lacks this call produces E_NOTIMPL, unlike the grouped path's E_INVALIDARG.
HRESULT ProxyExtrato::GravaLote(uint16_t iFilial, uint16_t iConta, int32_t lQuantidade,
                                const tagREGEXT_BANPS* pRegExtratops, int32_t lNumeroSessao,
                                HRESULT* phrResultados, int32_t* plPosicoes) {
    if (lQuantidade < 0 || lQuantidade > kMaiorLoteGravacao ||
        (lQuantidade > 0 && (!pRegExtratops || !phrResultados || !plPosicoes))) {
        return E_INVALIDARG;
    }
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->gravaLoteRequest();
        pedido.setIFilial(iFilial);
        pedido.setIConta(iConta);
        pedido.setLQuantidade(lQuantidade);
        // The records go as one raw byte block of lQuantidade * sizeof(tagREGEXT_BANPS). The
        // earlier check keeps lQuantidade non-negative, so the size_t cast never turns a negative
        // count into a huge one.
        pedido.setRegExtratops(
            kj::arrayPtr(reinterpret_cast<const kj::byte*>(pRegExtratops),
                         static_cast<size_t>(lQuantidade) * sizeof(tagREGEXT_BANPS)));
        pedido.setLNumeroSessao(lNumeroSessao);
        auto envio = pedido.send();
        kj::Maybe<capnp::Response<wire::Extrato::GravaLoteResults>> recebida;
        try {
            recebida = envio.wait(espera);
        } catch (const kj::Exception& e) {
            if (e.getType() == kj::Exception::Type::UNIMPLEMENTED) {
                return E_NOTIMPL;
            }
            throw;
        }
        // recebida is always set here, since the catch either returns or rethrows.
        KJ_IF_MAYBE (resposta, recebida) {
            // A failed overall hr returns before the per-record arrays are read, so phrResultados
            // and plPosicoes are not written then.
            if (FAILED(resposta->getHr())) {
                return resposta->getHr();
            }
            // phrResultados is filled through an int32_t view. If the results list fails to read,
            // the || short-circuits and the positions list is never read.
            if (!RecebeInteiros(resposta->getResultados(), lQuantidade,
                                reinterpret_cast<int32_t*>(phrResultados)) ||
                !RecebeInteiros(resposta->getPosicoes(), lQuantidade, plPosicoes)) {
                return E_INVALIDARG;
            }
            return resposta->getHr();
        }
        return E_UNEXPECTED;
    });
}

}  // namespace rivedu
