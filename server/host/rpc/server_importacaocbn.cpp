/*
 * Adapts each RPC call of the import interface, covering layouts and fixed-layout records, to the
 * same-named method of impl_. Each handler decodes its parameters, calls impl_, then writes the
 * HRESULT and any output values into the results. Decoding failures answer E_INVALIDARG without
 * reaching impl_. Until one inicializa has succeeded, every handler except inicializa and finaliza
 * answers E_UNEXPECTED. The nulos field is indexed by argument position and is used both to skip
 * decoding and to build each argument handed to impl_.
 */
#include "server/host/rpc/servers.h"

#include "server/host/rpc/wire.h"

namespace rivedu {

kj::Promise<void> ServidorImportacaoCBN::inicializa(InicializaContext contexto) {
    const HRESULT hr = impl_->Inicializa();
    // The flag latches. A later failing Inicializa, or a finaliza, never clears it, so the other
    // handlers keep accepting calls afterwards.
    inicializado_ = inicializado_ || SUCCEEDED(hr);
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorImportacaoCBN::finaliza(FinalizaContext contexto) {
    const HRESULT hr = impl_->Finaliza();
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorImportacaoCBN::buscaApenasPonteirosLayFixo(
    BuscaApenasPonteirosLayFixoContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::vector<int32_t> plPonteiros;
    // The incoming list is decoded only when nulos slot 0 is not set, with kMaiorListaPonteiros
    // passed as an extra bound. Any decode failure stops the call before impl_ runs.
    if (!(Nulo(p.getNulos(), 0) ||
          LeLista(p.getPlPonteiros(), p.getITamanho(), &plPonteiros, kMaiorListaPonteiros))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->BuscaApenasPonteirosLayFixo(p.getLPosLeiaute(), p.getITamanho(),
                                                          Argumento(p.getNulos(), 0, &plPonteiros));
    auto r = contexto.getResults();
    r.setHr(hr);
    // The reply list is sized from the vector after impl_ returns, so its length is whatever
    // LeLista or impl_ left in plPonteiros. If slot 0 was set and impl_ wrote nothing, the list is
    // empty.
    DevolveInteiros(plPonteiros, r.initPlPonteiros(static_cast<unsigned>(plPonteiros.size())));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorImportacaoCBN::buscaQuantidadeCamposLayFixo(
    BuscaQuantidadeCamposLayFixoContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    // This is an in-out scalar seeded from the request, so the caller's own value comes back if
    // impl_ leaves it untouched.
    uint16_t iQuantidade = p.getIQuantidade();
    const HRESULT hr = impl_->BuscaQuantidadeCamposLayFixo(
        p.getLPosLeiaute(), Argumento(p.getNulos(), 0, &iQuantidade));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setIQuantidade(iQuantidade);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorImportacaoCBN::buscaRegistrosLayFixo(
    BuscaRegistrosLayFixoContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::vector<int32_t> pListaPosicao;
    std::vector<_REGEXTLAYFIXOPS> pListaRegLayFixops;
    // Both lists are read with the same count lTamanho. Slot 0 guards the positions and slot 1
    // guards the records, and a failure in either one rejects the whole call.
    if (!((Nulo(p.getNulos(), 0) ||
           LeLista(p.getPListaPosicao(), p.getLTamanho(), &pListaPosicao)) &&
          (Nulo(p.getNulos(), 1) ||
           LeLista(p.getPListaRegLayFixops(), p.getLTamanho(), &pListaRegLayFixops)))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->BuscaRegistrosLayFixo(
        p.getLPosLeiaute(), p.getLTamanho(), Argumento(p.getNulos(), 0, &pListaPosicao),
        Argumento(p.getNulos(), 1, &pListaRegLayFixops));
    auto r = contexto.getResults();
    r.setHr(hr);
    // Records travel as one raw byte blob whose size is count times the struct size. For example,
    // 3 records give 3 * sizeof(_REGEXTLAYFIXOPS) bytes. Only the record list is written back; the
    // position list is not returned.
    DevolveRegistros(pListaRegLayFixops, r.initPListaRegLayFixops(pListaRegLayFixops.size() *
                                                                  sizeof(_REGEXTLAYFIXOPS)));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorImportacaoCBN::exclui(ExcluiContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    const HRESULT hr = impl_->Exclui(p.getLPosicao());
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorImportacaoCBN::grava(GravaContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    // The record is value-initialised so that any field LeRegistro does not fill is zero.
    _REGEXTLAYFIXOPS RegLayFixops{};
    int32_t lPosicaoOut = p.getLPosicaoOut();
    // No nulos slot guards this record, so it is always required and a bad encoding always rejects
    // the call. Slot 0 applies to lPosicaoOut instead.
    if (!(LeRegistro(p.getRegLayFixops(), &RegLayFixops))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->Grava(p.getLPosLeiaute(), p.getLPosicaoIn(), RegLayFixops,
                                    Argumento(p.getNulos(), 0, &lPosicaoOut));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setLPosicaoOut(lPosicaoOut);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorImportacaoCBN::le(LeContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    _REGEXTLAYFIXOPS pRegLayFixops{};
    if (!(Nulo(p.getNulos(), 0) || LeRegistro(p.getPRegLayFixops(), &pRegLayFixops))) {
        return Responde(contexto, E_INVALIDARG);
    }
    // The record is an in-out argument. The decoded request bytes, or the zeroed default when slot
    // 0 is set, are what impl_ sees and what is sent back if impl_ does not overwrite them.
    const HRESULT hr = impl_->Le(p.getLPosicao(), Argumento(p.getNulos(), 0, &pRegLayFixops));
    auto r = contexto.getResults();
    r.setHr(hr);
    // The whole struct is returned as bytes whatever hr is, so callers should check hr before
    // trusting the contents.
    r.setPRegLayFixops(BytesDe(pRegLayFixops));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorImportacaoCBN::gravaNomeLeiaute(GravaNomeLeiauteContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    _REGEXTNOMEPS RegExtNomeps{};
    int32_t lPosicaoOut = p.getLPosicaoOut();
    // This handler follows the same pattern as grava. The name record is mandatory, and only the
    // output position is gated by nulos slot 0.
    if (!(LeRegistro(p.getRegExtNomeps(), &RegExtNomeps))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->GravaNomeLeiaute(p.getLPosicaoIn(), RegExtNomeps,
                                               Argumento(p.getNulos(), 0, &lPosicaoOut));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setLPosicaoOut(lPosicaoOut);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorImportacaoCBN::buscaQuantidadeLeiautes(
    BuscaQuantidadeLeiautesContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    uint16_t iQuantidade = p.getIQuantidade();
    const HRESULT hr = impl_->BuscaQuantidadeLeiautes(Argumento(p.getNulos(), 0, &iQuantidade));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setIQuantidade(iQuantidade);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorImportacaoCBN::buscaApenasPonteirosLeiaute(
    BuscaApenasPonteirosLeiauteContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::vector<int32_t> plPonteiros;
    if (!(Nulo(p.getNulos(), 0) ||
          LeLista(p.getPlPonteiros(), p.getITamanho(), &plPonteiros, kMaiorListaPonteiros))) {
        return Responde(contexto, E_INVALIDARG);
    }
    // Unlike the fixed-layout variant, no layout position is passed here. The list covers the
    // layouts themselves.
    const HRESULT hr = impl_->BuscaApenasPonteirosLeiaute(p.getITamanho(),
                                                          Argumento(p.getNulos(), 0, &plPonteiros));
    auto r = contexto.getResults();
    r.setHr(hr);
    DevolveInteiros(plPonteiros, r.initPlPonteiros(static_cast<unsigned>(plPonteiros.size())));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorImportacaoCBN::buscaRegistrosLeiaute(
    BuscaRegistrosLeiauteContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::vector<int32_t> pListaPosicao;
    std::vector<_REGEXTNOMEPS> pListaRegExtNomeps;
    // Same two-list rule as buscaRegistrosLayFixo, with name records in place of fixed-layout
    // records.
    if (!((Nulo(p.getNulos(), 0) ||
           LeLista(p.getPListaPosicao(), p.getLTamanho(), &pListaPosicao)) &&
          (Nulo(p.getNulos(), 1) ||
           LeLista(p.getPListaRegExtNomeps(), p.getLTamanho(), &pListaRegExtNomeps)))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr =
        impl_->BuscaRegistrosLeiaute(p.getLTamanho(), Argumento(p.getNulos(), 0, &pListaPosicao),
                                     Argumento(p.getNulos(), 1, &pListaRegExtNomeps));
    auto r = contexto.getResults();
    r.setHr(hr);
    // Name records are returned as a byte blob of count * sizeof(_REGEXTNOMEPS) bytes, and the
    // position list is not echoed back.
    DevolveRegistros(pListaRegExtNomeps,
                     r.initPListaRegExtNomeps(pListaRegExtNomeps.size() * sizeof(_REGEXTNOMEPS)));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorImportacaoCBN::leLeiaute(LeLeiauteContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    _REGEXTNOMEPS pRegExtNomeps{};
    // The record is decoded only when slot 0 is not set. Otherwise impl_ starts from the
    // zero-initialised struct above.
    if (!(Nulo(p.getNulos(), 0) || LeRegistro(p.getPRegExtNomeps(), &pRegExtNomeps))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr =
        impl_->LeLeiaute(p.getLPosicao(), Argumento(p.getNulos(), 0, &pRegExtNomeps));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setPRegExtNomeps(BytesDe(pRegExtNomeps));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorImportacaoCBN::excluiLeiaute(ExcluiLeiauteContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    const HRESULT hr = impl_->ExcluiLeiaute(p.getLPosicao());
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorImportacaoCBN::existeLayout(ExisteLayoutContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::string bsCodigo;
    int32_t lPosicaoOut = p.getLPosicaoOut();
    _REGEXTNOMEPS pRegExtratops{};
    // The code text is always required, since no nulos slot guards it. The argument slots are
    // shifted here: slot 0 applies to lPosicaoOut and only slot 1 guards decoding of the record.
    if (!(LeTexto(p.getBsCodigo(), &bsCodigo) &&
          (Nulo(p.getNulos(), 1) || LeRegistro(p.getPRegExtratops(), &pRegExtratops)))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->ExisteLayout(bsCodigo, Argumento(p.getNulos(), 0, &lPosicaoOut),
                                           Argumento(p.getNulos(), 1, &pRegExtratops));
    auto r = contexto.getResults();
    r.setHr(hr);
    // Both outputs are written back whatever hr is. lPosicaoOut keeps the request value, and the
    // record keeps its decoded or zeroed bytes, unless impl_ overwrote them.
    r.setLPosicaoOut(lPosicaoOut);
    r.setPRegExtratops(BytesDe(pRegExtratops));
    return kj::READY_NOW;
}

}  // namespace rivedu
