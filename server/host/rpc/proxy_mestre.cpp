/*
 * Forwards each ProxyMestre call to its server object as one blocking RPC: the method builds the
 * matching request inside conexao_->Chama, fills it from its arguments, waits on the given
 * WaitScope and returns the server's HRESULT. Pointer arguments travel both ways: a Nulos mask
 * goes with every call that takes them, the pointed-to data is sent, and what the server answers
 * is copied back. When an answered record or list cannot be read back into the caller's buffer,
 * the method returns E_INVALIDARG instead of the server's code.
 */
#include "server/host/rpc/proxies.h"

#include "server/host/rpc/wire.h"

namespace rivedu {

HRESULT ProxyMestre::Inicializa(const std::string& bsNome, uint16_t iUsuario,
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

HRESULT ProxyMestre::Finaliza() {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->finalizaRequest();
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

HRESULT ProxyMestre::GravaFormatoData(uint8_t cFormatoData) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->gravaFormatoDataRequest();
        pedido.setCFormatoData(cFormatoData);
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

HRESULT ProxyMestre::GravaHisCCF(_REG_CONC_CLI_FOR_PS* RegCCF) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->gravaHisCCFRequest();
        // The mask lets the server tell a null RegCCF from a sent record; with a null pointer
        // nothing is sent and nothing is written back.
        pedido.setNulos(Nulos({RegCCF}));
        if (RegCCF)
            pedido.setRegCCF(BytesDe(*RegCCF));
        auto resposta = pedido.send().wait(espera);
        if (RegCCF && !LeRegistro(resposta.getRegCCF(), RegCCF))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

HRESULT ProxyMestre::Le(_REG_MESTRE* RegMes) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->leRequest();
        pedido.setNulos(Nulos({RegMes}));
        if (RegMes)
            pedido.setRegMes(BytesDe(*RegMes));
        auto resposta = pedido.send().wait(espera);
        if (RegMes && !LeRegistro(resposta.getRegMes(), RegMes))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

HRESULT ProxyMestre::GravaPropTesBan(uint16_t iQtde, _REG_PROP_CONC_TESBAN_PS* RegMovimentos) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->gravaPropTesBanRequest();
        pedido.setNulos(Nulos({RegMovimentos}));
        pedido.setIQtde(iQtde);
        // Only sends the iQtde records; the answer's list is never read, so RegMovimentos is left
        // unchanged, unlike in BuscaRegistrosTesBan.
        EnviaRegistros(RegMovimentos, iQtde,
                       pedido.initRegMovimentos(
                           TamanhoRegistros<_REG_PROP_CONC_TESBAN_PS>(RegMovimentos, iQtde)));
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

HRESULT ProxyMestre::BuscaQuantProTesBan(uint16_t* iQtdTesBan) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaQuantProTesBanRequest();
        // iQtdTesBan is in-out: its current value goes with the request and is replaced by the
        // answered count, both only when it is not null.
        pedido.setNulos(Nulos({iQtdTesBan}));
        if (iQtdTesBan)
            pedido.setIQtdTesBan(*iQtdTesBan);
        auto resposta = pedido.send().wait(espera);
        if (iQtdTesBan)
            *iQtdTesBan = resposta.getIQtdTesBan();
        return resposta.getHr();
    });
}

HRESULT ProxyMestre::BuscaRegistrosTesBan(uint16_t iQtde, _REG_PROP_CONC_TESBAN_PS* RegMovimentos) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaRegistrosTesBanRequest();
        pedido.setNulos(Nulos({RegMovimentos}));
        pedido.setIQtde(iQtde);
        // The buffer's current records are sent too, so the server receives the same iQtde-record
        // list it is asked to refill.
        EnviaRegistros(RegMovimentos, iQtde,
                       pedido.initRegMovimentos(
                           TamanhoRegistros<_REG_PROP_CONC_TESBAN_PS>(RegMovimentos, iQtde)));
        auto resposta = pedido.send().wait(espera);
        // Copies the answered list back into RegMovimentos; a list that RecebeRegistros rejects
        // yields E_INVALIDARG even when the server succeeded.
        if (!RecebeRegistros(resposta.getRegMovimentos(), iQtde, RegMovimentos))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

HRESULT ProxyMestre::Grava(const _REG_MESTRE& regMestre) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->gravaRequest();
        // The record is passed by reference, so there is no null mask and nothing comes back but
        // the HRESULT.
        pedido.setRegMestre(BytesDe(regMestre));
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

}  // namespace rivedu
