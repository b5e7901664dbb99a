/*
 * Forwards RPC calls to impl_ in a fixed order: check inicializado_, decode the parameters, call
 * impl_, then return the HRESULT and the output values. inicializa and finaliza run at any time.
 * Every other method answers E_UNEXPECTED until some inicializa has succeeded. Optional arguments
 * are picked by index into the nulos flags. In/out scalars are seeded from the request before
 * impl_ may change them.
 */
#include "server/host/rpc/servers.h"

#include "server/host/rpc/wire.h"

namespace rivedu {

kj::Promise<void> ServidorPropriedadesCBN::buscaQuantidadeHistoricos(
    BuscaQuantidadeHistoricosContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    // Seeded from the request, so the value comes back unchanged if impl_ does not write it.
    uint16_t iQuantidade = p.getIQuantidade();
    const HRESULT hr = impl_->BuscaQuantidadeHistoricos(Argumento(p.getNulos(), 0, &iQuantidade));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setIQuantidade(iQuantidade);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorPropriedadesCBN::buscaApenasPonteirosHistoricos(
    BuscaApenasPonteirosHistoricosContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::vector<int32_t> plPonteiros;
    if (!(Nulo(p.getNulos(), 0) ||
          LeLista(p.getPlPonteiros(), p.getITamanho(), &plPonteiros, kMaiorListaPonteiros))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->BuscaApenasPonteirosHistoricos(
        p.getITamanho(), Argumento(p.getNulos(), 0, &plPonteiros));
    auto r = contexto.getResults();
    r.setHr(hr);
    // Unlike the record blobs, this list is sized in elements, with one int32 per pointer.
    DevolveInteiros(plPonteiros, r.initPlPonteiros(static_cast<unsigned>(plPonteiros.size())));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorPropriedadesCBN::buscaRegistrosHistorico(
    BuscaRegistrosHistoricoContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::vector<int32_t> pListaPosicao;
    std::vector<_REGEXTHISPS> pListaRegExtHisps;
    // Both lists use lTamanho as their count, and each has its own null flag (0 and 1). The call
    // is rejected if either non-null list fails to decode.
    if (!((Nulo(p.getNulos(), 0) ||
           LeLista(p.getPListaPosicao(), p.getLTamanho(), &pListaPosicao)) &&
          (Nulo(p.getNulos(), 1) ||
           LeLista(p.getPListaRegExtHisps(), p.getLTamanho(), &pListaRegExtHisps)))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr =
        impl_->BuscaRegistrosHistorico(p.getLTamanho(), Argumento(p.getNulos(), 0, &pListaPosicao),
                                       Argumento(p.getNulos(), 1, &pListaRegExtHisps));
    auto r = contexto.getResults();
    r.setHr(hr);
    // Only the records are returned; pListaPosicao is input only.
    DevolveRegistros(pListaRegExtHisps,
                     r.initPListaRegExtHisps(pListaRegExtHisps.size() * sizeof(_REGEXTHISPS)));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorPropriedadesCBN::inicializa(InicializaContext contexto) {
    auto p = contexto.getParams();
    std::string bsNome;
    if (!(LeTexto(p.getBsNome(), &bsNome))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->Inicializa(bsNome, p.getIUsuario(), p.getLNumeroSessao());
    // Sticky: a later failed Inicializa leaves the server initialized.
    inicializado_ = inicializado_ || SUCCEEDED(hr);
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorPropriedadesCBN::grava(GravaContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    _REGEXTHISPS RegExtHisps{};
    // Read before the record is decoded. It carries the caller's value into impl_ as an in/out
    // argument guarded by null flag 0.
    int32_t lPosicaoOut = p.getLPosicaoOut();
    if (!(LeRegistro(p.getRegExtHisps(), &RegExtHisps))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->Grava(p.getLPosicaoIn(), RegExtHisps, p.getLNumeroSessao(),
                                    Argumento(p.getNulos(), 0, &lPosicaoOut));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setLPosicaoOut(lPosicaoOut);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorPropriedadesCBN::lePropriedade(LePropriedadeContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    // In/out flag: the request value goes in, and whatever impl_ leaves in it is returned.
    int32_t bVerificarPositivos = p.getBVerificarPositivos();
    const HRESULT hr = impl_->LePropriedade(Argumento(p.getNulos(), 0, &bVerificarPositivos));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setBVerificarPositivos(bVerificarPositivos);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorPropriedadesCBN::gravaPropriedade(GravaPropriedadeContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    const HRESULT hr = impl_->GravaPropriedade(p.getBVerificarPositivos());
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorPropriedadesCBN::exclui(ExcluiContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    const HRESULT hr = impl_->Exclui(p.getLPosicao());
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorPropriedadesCBN::finaliza(FinalizaContext contexto) {
    // Runs without checking inicializado_ and leaves the flag set.
    const HRESULT hr = impl_->Finaliza();
    return Responde(contexto, hr);
}

}  // namespace rivedu
