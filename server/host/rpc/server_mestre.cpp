/*
 * Exposes impl_ as RPC methods: each method unpacks its call parameters, forwards them to impl_,
 * and writes the HRESULT and any output values back to the call context. inicializa must succeed
 * once before the data methods run; until then they answer E_UNEXPECTED without calling impl_.
 * Records travel as byte blobs, decoded by LeRegistro or LeLista on the way in and encoded by
 * BytesDe or DevolveRegistros on the way out. A per-argument flag in nulos lets the caller leave
 * an optional argument out.
 */
#include "server/host/rpc/servers.h"

#include "server/host/rpc/wire.h"

namespace rivedu {

kj::Promise<void> ServidorMestre::inicializa(InicializaContext contexto) {
    auto p = contexto.getParams();
    std::string bsNome;
    // A name that fails to decode is rejected before impl_ is called, and inicializado_ is left as
    // it was.
    if (!(LeTexto(p.getBsNome(), &bsNome))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->Inicializa(bsNome, p.getIUsuario(), p.getLNumeroSessao());
    // The flag is sticky: once one call has succeeded, a later failing Inicializa does not clear
    // it.
    inicializado_ = inicializado_ || SUCCEEDED(hr);
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorMestre::finaliza(FinalizaContext contexto) {
    // Runs without checking inicializado_ and does not reset it, so the data methods keep
    // accepting calls after Finaliza.
    const HRESULT hr = impl_->Finaliza();
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorMestre::gravaFormatoData(GravaFormatoDataContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    const HRESULT hr = impl_->GravaFormatoData(p.getCFormatoData());
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorMestre::gravaHisCCF(GravaHisCCFContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    _REG_CONC_CLI_FOR_PS RegCCF{};
    // When null flag 0 is set, the record is not decoded and stays value-initialized. Otherwise, a
    // record that fails to decode rejects the call.
    if (!(Nulo(p.getNulos(), 0) || LeRegistro(p.getRegCCF(), &RegCCF))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->GravaHisCCF(Argumento(p.getNulos(), 0, &RegCCF));
    auto r = contexto.getResults();
    r.setHr(hr);
    // The record is sent back whatever hr is, so the caller receives any changes impl_ made to it.
    r.setRegCCF(BytesDe(RegCCF));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorMestre::le(LeContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    _REG_MESTRE RegMes{};
    if (!(Nulo(p.getNulos(), 0) || LeRegistro(p.getRegMes(), &RegMes))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->Le(Argumento(p.getNulos(), 0, &RegMes));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setRegMes(BytesDe(RegMes));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorMestre::gravaPropTesBan(GravaPropTesBanContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::vector<_REG_PROP_CONC_TESBAN_PS> RegMovimentos;
    // The list is decoded with iQtde as the expected count, and the same iQtde is then forwarded
    // to impl_.
    if (!(Nulo(p.getNulos(), 0) || LeLista(p.getRegMovimentos(), p.getIQtde(), &RegMovimentos))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr =
        impl_->GravaPropTesBan(p.getIQtde(), Argumento(p.getNulos(), 0, &RegMovimentos));
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorMestre::buscaQuantProTesBan(BuscaQuantProTesBanContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    uint16_t iQtdTesBan = p.getIQtdTesBan();
    const HRESULT hr = impl_->BuscaQuantProTesBan(Argumento(p.getNulos(), 0, &iQtdTesBan));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setIQtdTesBan(iQtdTesBan);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorMestre::buscaRegistrosTesBan(BuscaRegistrosTesBanContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::vector<_REG_PROP_CONC_TESBAN_PS> RegMovimentos;
    if (!(Nulo(p.getNulos(), 0) || LeLista(p.getRegMovimentos(), p.getIQtde(), &RegMovimentos))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr =
        impl_->BuscaRegistrosTesBan(p.getIQtde(), Argumento(p.getNulos(), 0, &RegMovimentos));
    auto r = contexto.getResults();
    r.setHr(hr);
    DevolveRegistros(RegMovimentos,
                     r.initRegMovimentos(RegMovimentos.size() * sizeof(_REG_PROP_CONC_TESBAN_PS)));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorMestre::grava(GravaContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    _REG_MESTRE regMestre{};
    // Unlike le, this record has no null flag and must always decode.
    if (!(LeRegistro(p.getRegMestre(), &regMestre))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->Grava(regMestre);
    return Responde(contexto, hr);
}

}  // namespace rivedu
