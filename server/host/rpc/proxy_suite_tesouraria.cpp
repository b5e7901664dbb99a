/*
 * Client-side proxies for two remote treasury objects. Each method packs its arguments into a
 * request on `objeto_`, sends it inside Chama, blocks on the given wait scope until the answer
 * arrives, and copies the answer's values and HRESULT back through the caller's pointers.
 * Inicializa has to run first, because it asks the connection's Suite for the remote object that
 * every later request is made on. Record lists travel as byte blobs sized by TamanhoRegistros,
 * next to a mask that Nulos builds from the caller's pointers.
 */
#include "server/host/rpc/suite_proxies_tesouraria.h"

#include "server/host/rpc/suite_proxies_molde.h"

namespace rivedu {

namespace {

// The answer's list into the caller's (of `contagem` elements, or none when null): a list of
// another size is E_INVALIDARG; a refused call (a failure that carries no list) leaves the
// caller's list as it was and gives the server's code.
template <class T>
HRESULT RecebeLista(capnp::Data::Reader dados, HRESULT hr, int64_t contagem, T* saida) {
    // A failed call that brought back no bytes returns the server's code untouched. This keeps a
    // refusal from ever being reported as E_INVALIDARG.
    if (FAILED(hr) && dados.size() == 0) {
        return hr;
    }
    // When RecebeRegistros rejects the bytes, the server's code is replaced by E_INVALIDARG, even
    // if that code was a success.
    return RecebeRegistros(dados, contagem, saida) ? hr : E_INVALIDARG;
}

}  // namespace

// Asks the Suite for a new treasury object through criaTesourariaRequest. `objeto_` is handed to
// InicializaRemoto together with the company, user and session.
HRESULT ProxySuiteTesouraria::Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                                         int32_t lNumeroSessao) {
    return InicializaRemoto(
        objeto_, [](wire::Suite::Client& s) { return s.criaTesourariaRequest().send(); }, bsEmpresa,
        iUsuario, lNumeroSessao);
}

HRESULT ProxySuiteTesouraria::BuscaComplementoLancamento(int32_t lPosicaoReg, uint16_t iMesAno,
                                                         tagREG_TESOURARIA_CONCILIACAO* reg,
                                                         std::string* bsComplemento) {
    // Both outputs are required. They are reset before the call, so any failure, local or remote,
    // leaves an empty record and empty text.
    if (reg == nullptr || bsComplemento == nullptr) {
        return E_POINTER;
    }
    *reg = tagREG_TESOURARIA_CONCILIACAO{};
    bsComplemento->clear();
    // The record is unpacked first, using the server's code. RecebeTexto then receives
    // RecebeRegistro's result as its code, so the outcome of the record step feeds the final
    // HRESULT.
    return objeto_.Chama([&](wire::SuiteTesouraria::Client& o, kj::WaitScope& espera) {
        auto pedido = o.buscaComplementoLancamentoRequest();
        pedido.setLPosicaoReg(lPosicaoReg);
        pedido.setIMesAno(iMesAno);
        auto resposta = pedido.send().wait(espera);
        return RecebeTexto(resposta.getBsComplemento(),
                           RecebeRegistro(resposta.getReg(), resposta.getHr(), *reg),
                           bsComplemento);
    });
}

HRESULT ProxySuiteTesouraria::BuscaQuantidadeLancamentos(REG_FILTRO_TESOURARIA filtro,
                                                         const std::string& bsBancos,
                                                         int32_t lReservado, int32_t* lQuantidade) {
    // Zeroed first, so a failure inside Chama leaves zero. Once an answer arrives, the server's
    // count replaces it whatever the answer's hr is.
    if (lQuantidade == nullptr) {
        return E_POINTER;
    }
    *lQuantidade = 0;
    return objeto_.Chama([&](wire::SuiteTesouraria::Client& o, kj::WaitScope& espera) {
        auto pedido = o.buscaQuantidadeLancamentosRequest();
        // The filter struct travels as its raw bytes, and the bank text as bytes through
        // BytesDeTexto.
        pedido.setFiltro(BytesDe(filtro));
        pedido.setBsBancos(BytesDeTexto(bsBancos));
        pedido.setLReservado(lReservado);
        auto resposta = pedido.send().wait(espera);
        *lQuantidade = resposta.getLQuantidade();
        return resposta.getHr();
    });
}

HRESULT ProxySuiteTesouraria::BuscaApenasPonteirosLancamentos(int32_t lQuantidade,
                                                              REG_PONTEIRO_TESOURARIA* ponteiros) {
    // `ponteiros` is not checked for null here. Its nullness goes to the server in the mask, and
    // the list goes with the caller's current contents, with kMaiorListaPonteiros passed to
    // TamanhoRegistros as the limit.
    return objeto_.Chama([&](wire::SuiteTesouraria::Client& o, kj::WaitScope& espera) {
        auto pedido = o.buscaApenasPonteirosLancamentosRequest();
        pedido.setNulos(Nulos({ponteiros}));
        pedido.setLQuantidade(lQuantidade);
        EnviaRegistros(
            ponteiros, lQuantidade,
            pedido.initPonteiros(TamanhoRegistros(ponteiros, lQuantidade, kMaiorListaPonteiros)));
        auto resposta = pedido.send().wait(espera);
        // The returned list is written back over `ponteiros` only through RecebeLista's size check
        // against `lQuantidade`.
        return RecebeLista(resposta.getPonteiros(), resposta.getHr(), lQuantidade, ponteiros);
    });
}

HRESULT ProxySuiteTesouraria::BuscaRegistrosLancamentos(int32_t lQuantidade,
                                                        const REG_PONTEIRO_TESOURARIA* ponteiros,
                                                        tagREG_TESOURARIA_CONCILIACAO* registros) {
    // EmPartes calls the lambda with a start and a size for each piece of `lQuantidade`. Each
    // request therefore carries only a slice of both arrays, and Desde offsets each array by
    // `inicio`.
    return EmPartes(lQuantidade, [&](int32_t inicio, int32_t quantidade) {
        const REG_PONTEIRO_TESOURARIA* estes = Desde(ponteiros, inicio);
        tagREG_TESOURARIA_CONCILIACAO* lidos = Desde(registros, inicio);
        return objeto_.Chama([&](wire::SuiteTesouraria::Client& o, kj::WaitScope& espera) {
            auto pedido = o.buscaRegistrosLancamentosRequest();
            // Both slices are flagged in the mask and both are sent. The pointers are input only,
            // while the records also go out with their current contents and come back filled.
            pedido.setNulos(Nulos({estes, lidos}));
            pedido.setLQuantidade(quantidade);
            EnviaRegistros(estes, quantidade,
                           pedido.initPonteiros(TamanhoRegistros(estes, quantidade)));
            EnviaRegistros(lidos, quantidade,
                           pedido.initRegistros(TamanhoRegistros(lidos, quantidade)));
            auto resposta = pedido.send().wait(espera);
            // Only the records come back, into this slice of `registros`.
            return RecebeLista(resposta.getRegistros(), resposta.getHr(), quantidade, lidos);
        });
    });
}

HRESULT ProxySuiteTesouraria::GravaConciliacao(uint16_t iMesAno, int32_t lPosicaoReg,
                                               int32_t lMarca, int32_t lNumero, int32_t lOrigem,
                                               char cLado, uint16_t iDataDisponibilidade) {
    return objeto_.Chama([&](wire::SuiteTesouraria::Client& o, kj::WaitScope& espera) {
        auto pedido = o.gravaConciliacaoRequest();
        pedido.setIMesAno(iMesAno);
        pedido.setLPosicaoReg(lPosicaoReg);
        pedido.setLMarca(lMarca);
        pedido.setLNumero(lNumero);
        pedido.setLOrigem(lOrigem);
        // The side is sent as an unsigned byte, so a negative char such as -1 arrives as 255.
        pedido.setCLado(static_cast<uint8_t>(cLado));
        pedido.setIDataDisponibilidade(iDataDisponibilidade);
        return pedido.send().wait(espera).getHr();
    });
}

HRESULT ProxySuiteItensTesouraria::Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                                              int32_t lNumeroSessao) {
    // Same as ProxySuiteTesouraria::Inicializa, but the object comes from
    // criaItensTesourariaRequest.
    return InicializaRemoto(
        objeto_, [](wire::Suite::Client& s) { return s.criaItensTesourariaRequest().send(); },
        bsEmpresa, iUsuario, lNumeroSessao);
}

HRESULT ProxySuiteItensTesouraria::ReadItem(int32_t lChave, uint16_t iMesAno,
                                            REG_ITEM_TESOURARIA* item, std::string* bsComplemento) {
    // Same contract as BuscaComplementoLancamento: both outputs are required and are reset before
    // the call.
    if (item == nullptr || bsComplemento == nullptr) {
        return E_POINTER;
    }
    *item = REG_ITEM_TESOURARIA{};
    bsComplemento->clear();
    return objeto_.Chama([&](wire::SuiteItensTesouraria::Client& o, kj::WaitScope& espera) {
        auto pedido = o.readItemRequest();
        pedido.setLChave(lChave);
        pedido.setIMesAno(iMesAno);
        auto resposta = pedido.send().wait(espera);
        return RecebeTexto(resposta.getBsComplemento(),
                           RecebeRegistro(resposta.getItem(), resposta.getHr(), *item),
                           bsComplemento);
    });
}

HRESULT ProxySuiteItensTesouraria::CountItems(uint16_t iMesAno, int32_t lPosicaoReg, uint16_t* n) {
    // The output is a 16-bit count. It is zeroed so a failure inside Chama leaves zero, and the
    // server's value replaces it once an answer comes.
    if (n == nullptr) {
        return E_POINTER;
    }
    *n = 0;
    return objeto_.Chama([&](wire::SuiteItensTesouraria::Client& o, kj::WaitScope& espera) {
        auto pedido = o.countItemsRequest();
        pedido.setIMesAno(iMesAno);
        pedido.setLPosicaoReg(lPosicaoReg);
        auto resposta = pedido.send().wait(espera);
        *n = resposta.getN();
        return resposta.getHr();
    });
}

HRESULT ProxySuiteItensTesouraria::ReadItems(uint16_t n, REG_ITEM_TESOURARIA* itens) {
    // `n` is 16-bit, so a call carries at most 65535 items. They go in one request, with no
    // EmPartes splitting as in BuscaRegistrosLancamentos.
    return objeto_.Chama([&](wire::SuiteItensTesouraria::Client& o, kj::WaitScope& espera) {
        auto pedido = o.readItemsRequest();
        pedido.setNulos(Nulos({itens}));
        pedido.setN(n);
        EnviaRegistros(itens, n, pedido.initItens(TamanhoRegistros(itens, n)));
        auto resposta = pedido.send().wait(espera);
        return RecebeLista(resposta.getItens(), resposta.getHr(), n, itens);
    });
}

}  // namespace rivedu
