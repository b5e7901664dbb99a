/*
 * Client-side stubs for the CBN import remote object, covering fixed-layout records and layout
 * name records. Each method sends its request on objeto_ through conexao_->Chama, waits on the
 * supplied WaitScope and copies outputs back to non-null pointers. It returns the server's
 * HRESULT, or E_INVALIDARG when a reply list or record fails to read. Output pointers are sent
 * with their current value and then overwritten. Record lists requested by position go through
 * EmPartes one slice at a time.
 */
#include "server/host/rpc/proxies.h"

#include "server/host/rpc/wire.h"

namespace rivedu {

// No arguments; only the hr returns.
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

// Integer pointer list for the layout at lPosLeiaute. It is sent with its current contents and the
// kMaiorListaPonteiros bound, then replaced from the reply. A read failure gives E_INVALIDARG
// instead of the server's hr.
HRESULT ProxyImportacaoCBN::BuscaApenasPonteirosLayFixo(int32_t lPosLeiaute, int32_t iTamanho,
                                                        int32_t* plPonteiros) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaApenasPonteirosLayFixoRequest();
        pedido.setNulos(Nulos({plPonteiros}));
        pedido.setLPosLeiaute(lPosLeiaute);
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

// The current *iQuantidade is sent and replaced by the reply's value when the pointer is non-null.
HRESULT ProxyImportacaoCBN::BuscaQuantidadeCamposLayFixo(int32_t lPosLeiaute,
                                                         uint16_t* iQuantidade) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaQuantidadeCamposLayFixoRequest();
        pedido.setNulos(Nulos({iQuantidade}));
        pedido.setLPosLeiaute(lPosLeiaute);
        if (iQuantidade)
            pedido.setIQuantidade(*iQuantidade);
        auto resposta = pedido.send().wait(espera);
        if (iQuantidade)
            *iQuantidade = resposta.getIQuantidade();
        return resposta.getHr();
    });
}

// Fetches lTamanho layout records for lPosLeiaute in EmPartes slices. Each slice offsets both
// arrays by inicio with Desde and sends its own quantidade as lTamanho. The positions are only
// sent, while the records are read back slice by slice.
HRESULT ProxyImportacaoCBN::BuscaRegistrosLayFixo(int32_t lPosLeiaute, int32_t lTamanho,
                                                  int32_t* pListaPosicao,
                                                  _REGEXTLAYFIXOPS* pListaRegLayFixops) {
    return EmPartes(lTamanho, [&](int32_t inicio, int32_t quantidade) {
        int32_t* posicoes = Desde(pListaPosicao, inicio);
        _REGEXTLAYFIXOPS* registros = Desde(pListaRegLayFixops, inicio);
        return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
            auto pedido = objeto_->buscaRegistrosLayFixoRequest();
            pedido.setNulos(Nulos({posicoes, registros}));
            pedido.setLPosLeiaute(lPosLeiaute);
            pedido.setLTamanho(quantidade);
            EnviaInteiros(posicoes, quantidade,
                          pedido.initPListaPosicao(TamanhoInteiros<int32_t>(posicoes, quantidade)));
            EnviaRegistros(registros, quantidade,
                           pedido.initPListaRegLayFixops(
                               TamanhoRegistros<_REGEXTLAYFIXOPS>(registros, quantidade)));
            auto resposta = pedido.send().wait(espera);
            if (!RecebeRegistros(resposta.getPListaRegLayFixops(), quantidade, registros))
                return E_INVALIDARG;
            return resposta.getHr();
        });
    });
}

// Deletes by position through excluiRequest; layout name records use ExcluiLeiaute instead.
HRESULT ProxyImportacaoCBN::Exclui(int32_t lPosicao) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->excluiRequest();
        pedido.setLPosicao(lPosicao);
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

// The record goes as raw bytes via BytesDe, and the stored position comes back in *lPosicaoOut
// when that pointer is non-null.
HRESULT ProxyImportacaoCBN::Grava(int32_t lPosLeiaute, int32_t lPosicaoIn,
                                  const _REGEXTLAYFIXOPS& RegLayFixops, int32_t* lPosicaoOut) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->gravaRequest();
        pedido.setNulos(Nulos({lPosicaoOut}));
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

// The record works in both directions: its current bytes are sent and LeRegistro refills them. A
// read failure on a non-null pointer returns E_INVALIDARG.
HRESULT ProxyImportacaoCBN::Le(int32_t lPosicao, _REGEXTLAYFIXOPS* pRegLayFixops) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->leRequest();
        pedido.setNulos(Nulos({pRegLayFixops}));
        pedido.setLPosicao(lPosicao);
        if (pRegLayFixops)
            pedido.setPRegLayFixops(BytesDe(*pRegLayFixops));
        auto resposta = pedido.send().wait(espera);
        if (pRegLayFixops && !LeRegistro(resposta.getPRegLayFixops(), pRegLayFixops))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

// Same exchange as Grava, for a _REGEXTNOMEPS name record with no layout position.
HRESULT ProxyImportacaoCBN::GravaNomeLeiaute(int32_t lPosicaoIn, const _REGEXTNOMEPS& RegExtNomeps,
                                             int32_t* lPosicaoOut) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->gravaNomeLeiauteRequest();
        pedido.setNulos(Nulos({lPosicaoOut}));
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
        pedido.setNulos(Nulos({iQuantidade}));
        if (iQuantidade)
            pedido.setIQuantidade(*iQuantidade);
        auto resposta = pedido.send().wait(espera);
        if (iQuantidade)
            *iQuantidade = resposta.getIQuantidade();
        return resposta.getHr();
    });
}

// Same as BuscaApenasPonteirosLayFixo, without the layout argument.
HRESULT ProxyImportacaoCBN::BuscaApenasPonteirosLeiaute(int32_t iTamanho, int32_t* plPonteiros) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaApenasPonteirosLeiauteRequest();
        pedido.setNulos(Nulos({plPonteiros}));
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

// Sliced like BuscaRegistrosLayFixo, for name records and with no layout argument. Positions are
// input only.
HRESULT ProxyImportacaoCBN::BuscaRegistrosLeiaute(int32_t lTamanho, int32_t* pListaPosicao,
                                                  _REGEXTNOMEPS* pListaRegExtNomeps) {
    return EmPartes(lTamanho, [&](int32_t inicio, int32_t quantidade) {
        int32_t* posicoes = Desde(pListaPosicao, inicio);
        _REGEXTNOMEPS* registros = Desde(pListaRegExtNomeps, inicio);
        return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
            auto pedido = objeto_->buscaRegistrosLeiauteRequest();
            pedido.setNulos(Nulos({posicoes, registros}));
            pedido.setLTamanho(quantidade);
            EnviaInteiros(posicoes, quantidade,
                          pedido.initPListaPosicao(TamanhoInteiros<int32_t>(posicoes, quantidade)));
            EnviaRegistros(registros, quantidade,
                           pedido.initPListaRegExtNomeps(
                               TamanhoRegistros<_REGEXTNOMEPS>(registros, quantidade)));
            auto resposta = pedido.send().wait(espera);
            if (!RecebeRegistros(resposta.getPListaRegExtNomeps(), quantidade, registros))
                return E_INVALIDARG;
            return resposta.getHr();
        });
    });
}

// Name-record counterpart of Le.
HRESULT ProxyImportacaoCBN::LeLeiaute(int32_t lPosicao, _REGEXTNOMEPS* pRegExtNomeps) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->leLeiauteRequest();
        pedido.setNulos(Nulos({pRegExtNomeps}));
        pedido.setLPosicao(lPosicao);
        if (pRegExtNomeps)
            pedido.setPRegExtNomeps(BytesDe(*pRegExtNomeps));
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

// Looks up bsCodigo and fills two optional outputs. *lPosicaoOut is written before the record is
// read, so if LeRegistro fails the method returns E_INVALIDARG with the position already updated.
HRESULT ProxyImportacaoCBN::ExisteLayout(const std::string& bsCodigo, int32_t* lPosicaoOut,
                                         _REGEXTNOMEPS* pRegExtratops) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->existeLayoutRequest();
        pedido.setNulos(Nulos({lPosicaoOut, pRegExtratops}));
        pedido.setBsCodigo(bsCodigo);
        if (lPosicaoOut)
            pedido.setLPosicaoOut(*lPosicaoOut);
        if (pRegExtratops)
            pedido.setPRegExtratops(BytesDe(*pRegExtratops));
        auto resposta = pedido.send().wait(espera);
        if (lPosicaoOut)
            *lPosicaoOut = resposta.getLPosicaoOut();
        if (pRegExtratops && !LeRegistro(resposta.getPRegExtratops(), pRegExtratops))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

}  // namespace rivedu
