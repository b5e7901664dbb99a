#include "server/host/rpc/proxies.h"

#include "server/host/rpc/wire.h"

namespace rivedu {

HRESULT ProxyImportacaoCBN::Inicializa() {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->inicializaRequest();
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

HRESULT ProxyImportacaoCBN::Finaliza() {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->finalizaRequest();
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

HRESULT ProxyImportacaoCBN::BuscaApenasPonteirosLayFixo(int32_t lPosLeiaute, int32_t iTamanho,
                                                        int32_t* plPonteiros) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaApenasPonteirosLayFixoRequest();
        pedido.setLPosLeiaute(lPosLeiaute);
        pedido.setITamanho(iTamanho);
        EnviaInteiros(plPonteiros, iTamanho,
                      pedido.initPlPonteiros(TamanhoInteiros<int32_t>(plPonteiros, iTamanho)));
        auto resposta = pedido.send().wait(espera);
        if (!RecebeInteiros(resposta.getPlPonteiros(), iTamanho, plPonteiros))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

HRESULT ProxyImportacaoCBN::BuscaQuantidadeCamposLayFixo(int32_t lPosLeiaute,
                                                         uint16_t* iQuantidade) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaQuantidadeCamposLayFixoRequest();
        pedido.setLPosLeiaute(lPosLeiaute);
        if (iQuantidade)
            pedido.setIQuantidade(*iQuantidade);
        auto resposta = pedido.send().wait(espera);
        if (iQuantidade)
            *iQuantidade = resposta.getIQuantidade();
        return resposta.getHr();
    });
}

HRESULT ProxyImportacaoCBN::BuscaRegistrosLayFixo(int32_t lPosLeiaute, int32_t lTamanho,
                                                  int32_t* pListaPosicao,
                                                  _REGEXTLAYFIXOPS* pListaRegLayFixops) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaRegistrosLayFixoRequest();
        pedido.setLPosLeiaute(lPosLeiaute);
        pedido.setLTamanho(lTamanho);
        EnviaInteiros(pListaPosicao, lTamanho,
                      pedido.initPListaPosicao(TamanhoInteiros<int32_t>(pListaPosicao, lTamanho)));
        EnviaRegistros(pListaRegLayFixops, lTamanho,
                       pedido.initPListaRegLayFixops(
                           TamanhoRegistros<_REGEXTLAYFIXOPS>(pListaRegLayFixops, lTamanho)));
        auto resposta = pedido.send().wait(espera);
        if (!RecebeRegistros(resposta.getPListaRegLayFixops(), lTamanho, pListaRegLayFixops))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

HRESULT ProxyImportacaoCBN::Exclui(int32_t lPosicao) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->excluiRequest();
        pedido.setLPosicao(lPosicao);
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

HRESULT ProxyImportacaoCBN::Grava(int32_t lPosLeiaute, int32_t lPosicaoIn,
                                  const _REGEXTLAYFIXOPS& RegLayFixops, int32_t* lPosicaoOut) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->gravaRequest();
        pedido.setLPosLeiaute(lPosLeiaute);
        pedido.setLPosicaoIn(lPosicaoIn);
        pedido.setRegLayFixops(BytesDe(RegLayFixops));
        if (lPosicaoOut)
            pedido.setLPosicaoOut(*lPosicaoOut);
        auto resposta = pedido.send().wait(espera);
        if (lPosicaoOut)
            *lPosicaoOut = resposta.getLPosicaoOut();
        return resposta.getHr();
    });
}

HRESULT ProxyImportacaoCBN::Le(int32_t lPosicao, _REGEXTLAYFIXOPS* pRegLayFixops) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->leRequest();
        pedido.setLPosicao(lPosicao);
        if (pRegLayFixops)
            pedido.setPRegLayFixops(BytesDe(*pRegLayFixops));
        else
            pedido.setPRegLayFixops(BytesDe(_REGEXTLAYFIXOPS{}));
        auto resposta = pedido.send().wait(espera);
        if (pRegLayFixops && !LeRegistro(resposta.getPRegLayFixops(), pRegLayFixops))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

HRESULT ProxyImportacaoCBN::GravaNomeLeiaute(int32_t lPosicaoIn, const _REGEXTNOMEPS& RegExtNomeps,
                                             int32_t* lPosicaoOut) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->gravaNomeLeiauteRequest();
        pedido.setLPosicaoIn(lPosicaoIn);
        pedido.setRegExtNomeps(BytesDe(RegExtNomeps));
        if (lPosicaoOut)
            pedido.setLPosicaoOut(*lPosicaoOut);
        auto resposta = pedido.send().wait(espera);
        if (lPosicaoOut)
            *lPosicaoOut = resposta.getLPosicaoOut();
        return resposta.getHr();
    });
}

HRESULT ProxyImportacaoCBN::BuscaQuantidadeLeiautes(uint16_t* iQuantidade) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaQuantidadeLeiautesRequest();
        if (iQuantidade)
            pedido.setIQuantidade(*iQuantidade);
        auto resposta = pedido.send().wait(espera);
        if (iQuantidade)
            *iQuantidade = resposta.getIQuantidade();
        return resposta.getHr();
    });
}

HRESULT ProxyImportacaoCBN::BuscaApenasPonteirosLeiaute(int32_t iTamanho, int32_t* plPonteiros) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaApenasPonteirosLeiauteRequest();
        pedido.setITamanho(iTamanho);
        EnviaInteiros(plPonteiros, iTamanho,
                      pedido.initPlPonteiros(TamanhoInteiros<int32_t>(plPonteiros, iTamanho)));
        auto resposta = pedido.send().wait(espera);
        if (!RecebeInteiros(resposta.getPlPonteiros(), iTamanho, plPonteiros))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

HRESULT ProxyImportacaoCBN::BuscaRegistrosLeiaute(int32_t lTamanho, int32_t* pListaPosicao,
                                                  _REGEXTNOMEPS* pListaRegExtNomeps) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaRegistrosLeiauteRequest();
        pedido.setLTamanho(lTamanho);
        EnviaInteiros(pListaPosicao, lTamanho,
                      pedido.initPListaPosicao(TamanhoInteiros<int32_t>(pListaPosicao, lTamanho)));
        EnviaRegistros(pListaRegExtNomeps, lTamanho,
                       pedido.initPListaRegExtNomeps(
                           TamanhoRegistros<_REGEXTNOMEPS>(pListaRegExtNomeps, lTamanho)));
        auto resposta = pedido.send().wait(espera);
        if (!RecebeRegistros(resposta.getPListaRegExtNomeps(), lTamanho, pListaRegExtNomeps))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

HRESULT ProxyImportacaoCBN::LeLeiaute(int32_t lPosicao, _REGEXTNOMEPS* pRegExtNomeps) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->leLeiauteRequest();
        pedido.setLPosicao(lPosicao);
        if (pRegExtNomeps)
            pedido.setPRegExtNomeps(BytesDe(*pRegExtNomeps));
        else
            pedido.setPRegExtNomeps(BytesDe(_REGEXTNOMEPS{}));
        auto resposta = pedido.send().wait(espera);
        if (pRegExtNomeps && !LeRegistro(resposta.getPRegExtNomeps(), pRegExtNomeps))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

HRESULT ProxyImportacaoCBN::ExcluiLeiaute(int32_t lPosicao) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->excluiLeiauteRequest();
        pedido.setLPosicao(lPosicao);
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

HRESULT ProxyImportacaoCBN::ExisteLayout(const std::string& bsCodigo, int32_t* lPosicaoOut,
                                         _REGEXTNOMEPS* pRegExtratops) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->existeLayoutRequest();
        pedido.setBsCodigo(bsCodigo);
        if (lPosicaoOut)
            pedido.setLPosicaoOut(*lPosicaoOut);
        if (pRegExtratops)
            pedido.setPRegExtratops(BytesDe(*pRegExtratops));
        else
            pedido.setPRegExtratops(BytesDe(_REGEXTNOMEPS{}));
        auto resposta = pedido.send().wait(espera);
        if (lPosicaoOut)
            *lPosicaoOut = resposta.getLPosicaoOut();
        if (pRegExtratops && !LeRegistro(resposta.getPRegExtratops(), pRegExtratops))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

}  // namespace rivedu
