/*
 * Forwards each ProxyPropriedadesCBN call to its server object as a blocking RPC run through
 * conexao_->Chama. Each call returns the server's HRESULT unless an answered list cannot be copied
 * back, which gives E_INVALIDARG. Pointer arguments are announced with a Nulos mask. Scalar
 * out-parameters are sent with their current value and overwritten by the answer, in both cases
 * only when non-null. BuscaRegistrosHistorico is the one method that splits its work: EmPartes
 * drives several calls, each covering a slice of the caller's two parallel arrays.
 */
#include "server/host/rpc/proxies.h"

#include "server/host/rpc/wire.h"

namespace rivedu {

HRESULT ProxyPropriedadesCBN::BuscaQuantidadeHistoricos(uint16_t* iQuantidade) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaQuantidadeHistoricosRequest();
        pedido.setNulos(Nulos({iQuantidade}));
        if (iQuantidade)
            pedido.setIQuantidade(*iQuantidade);
        auto resposta = pedido.send().wait(espera);
        if (iQuantidade)
            *iQuantidade = resposta.getIQuantidade();
        return resposta.getHr();
    });
}

HRESULT ProxyPropriedadesCBN::BuscaApenasPonteirosHistoricos(int32_t iTamanho,
                                                             int32_t* plPonteiros) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaApenasPonteirosHistoricosRequest();
        pedido.setNulos(Nulos({plPonteiros}));
        pedido.setITamanho(iTamanho);
        // The list is sized with kMaiorListaPonteiros as an extra argument to TamanhoInteiros,
        // which BuscaRegistrosHistorico does not pass; the current pointer values are sent so the
        // server gets an iTamanho-entry list to fill.
        EnviaInteiros(plPonteiros, iTamanho,
                      pedido.initPlPonteiros(
                          TamanhoInteiros<int32_t>(plPonteiros, iTamanho, kMaiorListaPonteiros)));
        auto resposta = pedido.send().wait(espera);
        // Answered pointers overwrite plPonteiros; a list RecebeInteiros rejects turns the result
        // into E_INVALIDARG.
        if (!RecebeInteiros(resposta.getPlPonteiros(), iTamanho, plPonteiros))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

HRESULT ProxyPropriedadesCBN::BuscaRegistrosHistorico(int32_t lTamanho, int32_t* pListaPosicao,
                                                      _REGEXTHISPS* pListaRegExtHisps) {
    // Each slice covers quantidade entries starting at inicio; for a slice starting at 100, both
    // arrays are advanced by 100 entries with Desde, so positions and records stay paired index
    // for index.
    return EmPartes(lTamanho, [&](int32_t inicio, int32_t quantidade) {
        int32_t* posicoes = Desde(pListaPosicao, inicio);
        _REGEXTHISPS* registros = Desde(pListaRegExtHisps, inicio);
        return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
            auto pedido = objeto_->buscaRegistrosHistoricoRequest();
            // Both slice pointers go into one mask, so the server can tell which of the two arrays
            // is null.
            pedido.setNulos(Nulos({posicoes, registros}));
            pedido.setLTamanho(quantidade);
            EnviaInteiros(posicoes, quantidade,
                          pedido.initPListaPosicao(TamanhoInteiros<int32_t>(posicoes, quantidade)));
            EnviaRegistros(registros, quantidade,
                           pedido.initPListaRegExtHisps(
                               TamanhoRegistros<_REGEXTHISPS>(registros, quantidade)));
            auto resposta = pedido.send().wait(espera);
            // Only the records come back; the positions are sent but never overwritten.
            if (!RecebeRegistros(resposta.getPListaRegExtHisps(), quantidade, registros))
                return E_INVALIDARG;
            return resposta.getHr();
        });
    });
}

HRESULT ProxyPropriedadesCBN::Inicializa(const std::string& bsNome, uint16_t iUsuario,
                                         int32_t lNumeroSessao) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->inicializaRequest();
        pedido.setBsNome(bsNome);
        pedido.setIUsuario(iUsuario);
        pedido.setLNumeroSessao(lNumeroSessao);
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

HRESULT ProxyPropriedadesCBN::Grava(int32_t lPosicaoIn, const _REGEXTHISPS& RegExtHisps,
                                    int32_t lNumeroSessao, int32_t* lPosicaoOut) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->gravaRequest();
        // lPosicaoIn is the position given to the server, while lPosicaoOut is in-out: sent when
        // non-null and replaced by the position the server answers.
        pedido.setNulos(Nulos({lPosicaoOut}));
        pedido.setLPosicaoIn(lPosicaoIn);
        pedido.setRegExtHisps(BytesDe(RegExtHisps));
        pedido.setLNumeroSessao(lNumeroSessao);
        if (lPosicaoOut)
            pedido.setLPosicaoOut(*lPosicaoOut);
        auto resposta = pedido.send().wait(espera);
        if (lPosicaoOut)
            *lPosicaoOut = resposta.getLPosicaoOut();
        return resposta.getHr();
    });
}

HRESULT ProxyPropriedadesCBN::LePropriedade(int32_t* bVerificarPositivos) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->lePropriedadeRequest();
        pedido.setNulos(Nulos({bVerificarPositivos}));
        // Same in-out rule as the other pointer scalars: a null bVerificarPositivos sends nothing
        // and receives nothing.
        if (bVerificarPositivos)
            pedido.setBVerificarPositivos(*bVerificarPositivos);
        auto resposta = pedido.send().wait(espera);
        if (bVerificarPositivos)
            *bVerificarPositivos = resposta.getBVerificarPositivos();
        return resposta.getHr();
    });
}

HRESULT ProxyPropriedadesCBN::GravaPropriedade(int32_t bVerificarPositivos) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->gravaPropriedadeRequest();
        pedido.setBVerificarPositivos(bVerificarPositivos);
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

HRESULT ProxyPropriedadesCBN::Exclui(int32_t lPosicao) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->excluiRequest();
        pedido.setLPosicao(lPosicao);
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

HRESULT ProxyPropriedadesCBN::Finaliza() {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->finalizaRequest();
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

}  // namespace rivedu
