/*
 * Server side of the reconciliation object. Each method reads its parameters from the context,
 * calls the matching method on `impl_`, and writes the HRESULT and any outputs into the results.
 * `inicializado_` becomes true with the first successful inicializa, and until then every other
 * method except finaliza answers E_UNEXPECTED. Text or lists that LeTexto or LeLista reject answer
 * E_INVALIDARG before `impl_` is reached. Optional pointer arguments are passed through Argumento
 * with the client's mask and their slot.
 */
#include "server/host/rpc/servers.h"

#include "server/host/rpc/wire.h"

namespace rivedu {

kj::Promise<void> ServidorConciliacao::inicializa(InicializaContext contexto) {
    auto p = contexto.getParams();
    std::string bsNome;
    if (!(LeTexto(p.getBsNome(), &bsNome))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->Inicializa(bsNome, p.getIUsuario(), p.getLNumeroSessao());
    // Sticky: a later failed inicializa does not clear an earlier success.
    inicializado_ = inicializado_ || SUCCEEDED(hr);
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorConciliacao::finaliza(FinalizaContext contexto) {
    // Not gated by `inicializado_`, and it does not clear it, so calls after finaliza still reach
    // `impl_`.
    const HRESULT hr = impl_->Finaliza();
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorConciliacao::concilia(ConciliaContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    // The counts start from the client's values, so `impl_` sees them as in/out. Mask slots 0 and
    // 1 decide how each one is handed over, and both are sent back whatever hr is.
    uint16_t iQtdLan = p.getIQtdLan();
    uint16_t iQtdMov = p.getIQtdMov();
    const HRESULT hr =
        impl_->Concilia(p.getIFilial(), p.getIConta(), p.getIDataIni(), p.getIDataFin(),
                        Argumento(p.getNulos(), 0, &iQtdLan), Argumento(p.getNulos(), 1, &iQtdMov));
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setIQtdLan(iQtdLan);
    r.setIQtdMov(iQtdMov);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorConciliacao::buscaMovimentoConciliado(
    BuscaMovimentoConciliadoContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::vector<_SORT_EXTRATO> pListaExtrato;
    // With slot 0 set, the list is not read. Otherwise LeLista must accept it against getLTamanho,
    // or the call answers E_INVALIDARG.
    if (!(Nulo(p.getNulos(), 0) ||
          LeLista(p.getPListaExtrato(), p.getLTamanho(), &pListaExtrato))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->BuscaMovimentoConciliado(p.getLTamanho(),
                                                       Argumento(p.getNulos(), 0, &pListaExtrato));
    auto r = contexto.getResults();
    r.setHr(hr);
    // Sent back as raw bytes: element count times record size. For example, 3 records of 40 bytes
    // give 120 bytes, and an empty vector gives an empty blob.
    DevolveRegistros(pListaExtrato,
                     r.initPListaExtrato(pListaExtrato.size() * sizeof(_SORT_EXTRATO)));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorConciliacao::buscaLancamentosConciliados(
    BuscaLancamentosConciliadosContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::vector<_SORT_LANCAMENTOS> pListaLancamentos;
    // Same optional-list rule as buscaMovimentoConciliado, with the same byte-sized answer.
    if (!(Nulo(p.getNulos(), 0) ||
          LeLista(p.getPListaLancamentos(), p.getLTamanho(), &pListaLancamentos))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->BuscaLancamentosConciliados(
        p.getLTamanho(), Argumento(p.getNulos(), 0, &pListaLancamentos));
    auto r = contexto.getResults();
    r.setHr(hr);
    DevolveRegistros(pListaLancamentos,
                     r.initPListaLancamentos(pListaLancamentos.size() * sizeof(_SORT_LANCAMENTOS)));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorConciliacao::geraRelatorioConciliacao(
    GeraRelatorioConciliacaoContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::string bsArquivoTexto;
    std::string bsNomeEmpresa;
    std::string bsArquivoSelecionado;
    // All three texts must read. The first failure stops the rest through &&.
    if (!(LeTexto(p.getBsArquivoTexto(), &bsArquivoTexto) &&
          LeTexto(p.getBsNomeEmpresa(), &bsNomeEmpresa) &&
          LeTexto(p.getBsArquivoSelecionado(), &bsArquivoSelecionado))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->GeraRelatorioConciliacao(
        bsArquivoTexto, bsNomeEmpresa, bsArquivoSelecionado, p.getIFilial(), p.getIConta(),
        p.getIDataIni(), p.getIDataFin(), p.getBImprimirTotalizacao(), p.getCSituacao(),
        p.getBPeriodoAnterior(), p.getBEntradasTotal());
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorConciliacao::geraRelatorioConcClientes(
    GeraRelatorioConcClientesContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::string bArquivoTmp;
    std::string bRelatorio;
    std::string bRazaoSocial;
    // bRelatorio is optional by slot 0 and is also an output. It is written back after the call
    // whatever hr is.
    if (!(LeTexto(p.getBArquivoTmp(), &bArquivoTmp) &&
          (Nulo(p.getNulos(), 0) || LeTexto(p.getBRelatorio(), &bRelatorio)) &&
          LeTexto(p.getBRazaoSocial(), &bRazaoSocial))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->GeraRelatorioConcClientes(
        bArquivoTmp, Argumento(p.getNulos(), 0, &bRelatorio), bRazaoSocial,
        p.getIDataInferiorPeriodo(), p.getIDataSuperiorPeriodo(), p.getCTipo(),
        p.getBConciliarPeriodoAnterior(), p.getLSituacao(), p.getBOrdemAlfabetica(),
        p.getBOrdenarNumDocto());
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setBRelatorio(bRelatorio);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorConciliacao::geraRelatorioExtrato(GeraRelatorioExtratoContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::string bsArquivoTexto;
    std::string bsNomeEmpresa;
    std::string bsArquivoSelecionado;
    if (!(LeTexto(p.getBsArquivoTexto(), &bsArquivoTexto) &&
          LeTexto(p.getBsNomeEmpresa(), &bsNomeEmpresa) &&
          LeTexto(p.getBsArquivoSelecionado(), &bsArquivoSelecionado))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->GeraRelatorioExtrato(bsArquivoTexto, bsNomeEmpresa,
                                                   bsArquivoSelecionado, p.getIFilial(),
                                                   p.getIConta(), p.getIDataIni(), p.getIDataFin());
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorConciliacao::geraRelatorioConcTesouraria(
    GeraRelatorioConcTesourariaContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::string bsArquivoTexto;
    std::string bsNomeEmpresa;
    std::string bsArquivoSelecionado;
    if (!(LeTexto(p.getBsArquivoTexto(), &bsArquivoTexto) &&
          LeTexto(p.getBsNomeEmpresa(), &bsNomeEmpresa) &&
          LeTexto(p.getBsArquivoSelecionado(), &bsArquivoSelecionado))) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->GeraRelatorioConcTesouraria(
        bsArquivoTexto, bsNomeEmpresa, bsArquivoSelecionado, p.getIFilial(), p.getIConta(),
        p.getIDataIni(), p.getIDataFin(), p.getBImprimirTotalizacao(), p.getCSituacao(),
        p.getBPosteriorDataFinal(), p.getBSomenteResumo(), p.getBResumoSimplificado(),
        p.getBExtratoPosterior());
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorConciliacao::leArquivoRelatorio(LeArquivoRelatorioContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    // Report file access is an optional extension of `impl_`. Without it, the call answers
    // E_NOTIMPL before its parameters are looked at.
    ITQCL_RelatorioArquivo* arquivos = ExtensaoArquivo(*impl_);
    if (!arquivos) {
        return Responde(contexto, E_NOTIMPL);
    }
    auto p = contexto.getParams();
    std::string bsNome;
    if (!LeTexto(p.getBsNome(), &bsNome)) {
        return Responde(contexto, E_INVALIDARG);
    }
    std::string dados;
    int64_t lTotal = 0;
    const HRESULT hr = arquivos->LeArquivoRelatorio(bsNome, p.getLDeslocamento(), p.getLTamanho(),
                                                    &dados, &lTotal);
    auto r = contexto.getResults();
    r.setHr(hr);
    // Data and total go back only on success. On failure, the answer carries hr alone.
    if (SUCCEEDED(hr)) {
        // The string's bytes are copied as they are, so binary content reaches the client
        // unchanged.
        r.setDados(kj::arrayPtr(reinterpret_cast<const kj::byte*>(dados.data()), dados.size()));
        r.setLTotal(lTotal);
    }
    return kj::READY_NOW;
}

kj::Promise<void> ServidorConciliacao::removeArquivoRelatorio(
    RemoveArquivoRelatorioContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    // Same extension check as leArquivoRelatorio. The name is the only parameter.
    ITQCL_RelatorioArquivo* arquivos = ExtensaoArquivo(*impl_);
    if (!arquivos) {
        return Responde(contexto, E_NOTIMPL);
    }
    std::string bsNome;
    if (!LeTexto(contexto.getParams().getBsNome(), &bsNome)) {
        return Responde(contexto, E_INVALIDARG);
    }
    return Responde(contexto, arquivos->RemoveArquivoRelatorio(bsNome));
}

}  // namespace rivedu
