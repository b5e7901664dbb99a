/*
 * Implements ProxyConciliacao by turning each interface call into one request on the remote
 * Conciliacao capability, built and awaited inside a lambda passed to ConexaoCliente::Chama. Each
 * lambda fills the request from the arguments, waits for the reply with the wait scope Chama gives
 * it, copies any out-values back into the caller's pointers and returns the server's HRESULT.
 * Pointer arguments that may be null are flagged through a Nulos list, and only non-null ones are
 * sent or written back. A reply that does not fit the caller's buffers gives E_INVALIDARG in place
 * of the server's result.
 */
#include "server/host/rpc/proxies.h"

#include <algorithm>

#include "server/host/rpc/wire.h"

namespace rivedu {

HRESULT ProxyConciliacao::Inicializa(const std::string& bsNome, uint16_t iUsuario,
                                     int32_t lNumeroSessao) {
    // The lambda captures the arguments by reference, so it has to run and finish before Chama
    // returns. The text setters copy the strings into the request message.
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->inicializaRequest();
        pedido.setBsNome(bsNome);
        pedido.setIUsuario(iUsuario);
        pedido.setLNumeroSessao(lNumeroSessao);
        // wait runs this thread's event loop until the reply arrives. If the exchange fails, the
        // exception leaves the lambda and goes into Chama, so no line after this one runs.
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

HRESULT ProxyConciliacao::Finaliza() {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->finalizaRequest();
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

HRESULT ProxyConciliacao::Concilia(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                   uint16_t iDataFin, uint16_t* iQtdLan, uint16_t* iQtdMov) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->conciliaRequest();
        // Nulos records which of the two pointers are null, in this order. Each value is then set
        // and read back only for a non-null pointer, so a null one is never dereferenced.
        pedido.setNulos(Nulos({iQtdLan, iQtdMov}));
        pedido.setIFilial(iFilial);
        pedido.setIConta(iConta);
        pedido.setIDataIni(iDataIni);
        pedido.setIDataFin(iDataFin);
        if (iQtdLan)
            pedido.setIQtdLan(*iQtdLan);
        if (iQtdMov)
            pedido.setIQtdMov(*iQtdMov);
        auto resposta = pedido.send().wait(espera);
        // Out-values are written once the reply is in, whatever HRESULT it carries, so the
        // caller's counters change even when the server reports a failure.
        if (iQtdLan)
            *iQtdLan = resposta.getIQtdLan();
        if (iQtdMov)
            *iQtdMov = resposta.getIQtdMov();
        return resposta.getHr();
    });
}

HRESULT ProxyConciliacao::BuscaMovimentoConciliado(int32_t lTamanho, _SORT_EXTRATO* pListaExtrato) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaMovimentoConciliadoRequest();
        pedido.setNulos(Nulos({pListaExtrato}));
        pedido.setLTamanho(lTamanho);
        // TamanhoRegistros sizes the request list from the array and lTamanho, and EnviaRegistros
        // copies the caller's records into it. The array therefore goes to the server with its
        // current contents and comes back filled.
        EnviaRegistros(
            pListaExtrato, lTamanho,
            pedido.initPListaExtrato(TamanhoRegistros<_SORT_EXTRATO>(pListaExtrato, lTamanho)));
        auto resposta = pedido.send().wait(espera);
        // RecebeRegistros copies the reply's records back into the caller's array, bounded by
        // lTamanho. When it refuses the reply, E_INVALIDARG replaces the server's HRESULT.
        if (!RecebeRegistros(resposta.getPListaExtrato(), lTamanho, pListaExtrato))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

HRESULT ProxyConciliacao::BuscaLancamentosConciliados(int32_t lTamanho,
                                                      _SORT_LANCAMENTOS* pListaLancamentos) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->buscaLancamentosConciliadosRequest();
        pedido.setNulos(Nulos({pListaLancamentos}));
        pedido.setLTamanho(lTamanho);
        EnviaRegistros(pListaLancamentos, lTamanho,
                       pedido.initPListaLancamentos(
                           TamanhoRegistros<_SORT_LANCAMENTOS>(pListaLancamentos, lTamanho)));
        auto resposta = pedido.send().wait(espera);
        if (!RecebeRegistros(resposta.getPListaLancamentos(), lTamanho, pListaLancamentos))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

HRESULT ProxyConciliacao::GeraRelatorioConciliacao(
    const std::string& bsArquivoTexto, const std::string& bsNomeEmpresa,
    const std::string& bsArquivoSelecionado, uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
    uint16_t iDataFin, int32_t bImprimirTotalizacao, uint8_t cSituacao, int32_t bPeriodoAnterior,
    int32_t bEntradasTotal) {
    // Only in-parameters: the report is produced on the server, and only its HRESULT comes back.
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->geraRelatorioConciliacaoRequest();
        pedido.setBsArquivoTexto(bsArquivoTexto);
        pedido.setBsNomeEmpresa(bsNomeEmpresa);
        pedido.setBsArquivoSelecionado(bsArquivoSelecionado);
        pedido.setIFilial(iFilial);
        pedido.setIConta(iConta);
        pedido.setIDataIni(iDataIni);
        pedido.setIDataFin(iDataFin);
        pedido.setBImprimirTotalizacao(bImprimirTotalizacao);
        pedido.setCSituacao(cSituacao);
        pedido.setBPeriodoAnterior(bPeriodoAnterior);
        pedido.setBEntradasTotal(bEntradasTotal);
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

HRESULT ProxyConciliacao::GeraRelatorioConcClientes(
    const std::string& bArquivoTmp, std::string* bRelatorio, const std::string& bRazaoSocial,
    uint16_t iDataInferiorPeriodo, uint16_t iDataSuperiorPeriodo, uint16_t cTipo,
    int32_t bConciliarPeriodoAnterior, int32_t lSituacao, int32_t bOrdemAlfabetica,
    int32_t bOrdenarNumDocto) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->geraRelatorioConcClientesRequest();
        // bRelatorio goes both ways. Its current text is sent, and LeTexto replaces it with the
        // reply's text. A null bRelatorio is only flagged, neither sent nor filled.
        pedido.setNulos(Nulos({bRelatorio}));
        pedido.setBArquivoTmp(bArquivoTmp);
        if (bRelatorio)
            pedido.setBRelatorio(*bRelatorio);
        pedido.setBRazaoSocial(bRazaoSocial);
        pedido.setIDataInferiorPeriodo(iDataInferiorPeriodo);
        pedido.setIDataSuperiorPeriodo(iDataSuperiorPeriodo);
        pedido.setCTipo(cTipo);
        pedido.setBConciliarPeriodoAnterior(bConciliarPeriodoAnterior);
        pedido.setLSituacao(lSituacao);
        pedido.setBOrdemAlfabetica(bOrdemAlfabetica);
        pedido.setBOrdenarNumDocto(bOrdenarNumDocto);
        auto resposta = pedido.send().wait(espera);
        // The reply text is copied before the HRESULT is looked at, so it is taken even on
        // failure. LeTexto refusing it turns the result into E_INVALIDARG.
        if (bRelatorio && !LeTexto(resposta.getBRelatorio(), bRelatorio))
            return E_INVALIDARG;
        return resposta.getHr();
    });
}

HRESULT ProxyConciliacao::GeraRelatorioExtrato(const std::string& bsArquivoTexto,
                                               const std::string& bsNomeEmpresa,
                                               const std::string& bsArquivoSelecionado,
                                               uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                               uint16_t iDataFin) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->geraRelatorioExtratoRequest();
        pedido.setBsArquivoTexto(bsArquivoTexto);
        pedido.setBsNomeEmpresa(bsNomeEmpresa);
        pedido.setBsArquivoSelecionado(bsArquivoSelecionado);
        pedido.setIFilial(iFilial);
        pedido.setIConta(iConta);
        pedido.setIDataIni(iDataIni);
        pedido.setIDataFin(iDataFin);
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

HRESULT ProxyConciliacao::GeraRelatorioConcTesouraria(
    const std::string& bsArquivoTexto, const std::string& bsNomeEmpresa,
    const std::string& bsArquivoSelecionado, uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
    uint16_t iDataFin, int32_t bImprimirTotalizacao, uint8_t cSituacao, int32_t bPosteriorDataFinal,
    int32_t bSomenteResumo, int32_t bResumoSimplificado, int32_t bExtratoPosterior) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->geraRelatorioConcTesourariaRequest();
        pedido.setBsArquivoTexto(bsArquivoTexto);
        pedido.setBsNomeEmpresa(bsNomeEmpresa);
        pedido.setBsArquivoSelecionado(bsArquivoSelecionado);
        pedido.setIFilial(iFilial);
        pedido.setIConta(iConta);
        pedido.setIDataIni(iDataIni);
        pedido.setIDataFin(iDataFin);
        pedido.setBImprimirTotalizacao(bImprimirTotalizacao);
        pedido.setCSituacao(cSituacao);
        pedido.setBPosteriorDataFinal(bPosteriorDataFinal);
        pedido.setBSomenteResumo(bSomenteResumo);
        pedido.setBResumoSimplificado(bResumoSimplificado);
        pedido.setBExtratoPosterior(bExtratoPosterior);
        auto resposta = pedido.send().wait(espera);
        return resposta.getHr();
    });
}

HRESULT ProxyConciliacao::LeArquivoRelatorio(const std::string& bsNome, int64_t lDeslocamento,
                                             int32_t lTamanho, std::string* pDados,
                                             int64_t* plTotal) {
    // Checked before any request, so a missing out-pointer returns E_INVALIDARG without a round
    // trip to the server.
    if (!pDados || !plTotal) {
        return E_INVALIDARG;
    }
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->leArquivoRelatorioRequest();
        pedido.setBsNome(bsNome);
        pedido.setLDeslocamento(lDeslocamento);
        pedido.setLTamanho(lTamanho);
        auto resposta = pedido.send().wait(espera);
        const HRESULT hr = resposta.getHr();
        // Out-values are copied only on success; on a failure HRESULT, *pDados and *plTotal keep
        // what the caller had.
        if (SUCCEEDED(hr)) {
            const auto dados = resposta.getDados();
            // Refuses a reply longer than the caller asked for. std::max turns a negative lTamanho
            // into 0, so then any non-empty data is refused. With lTamanho 4096, 4096 bytes are
            // accepted; 4097 returns E_INVALIDARG and leaves both out-values untouched.
            if (dados.size() > static_cast<size_t>(std::max(lTamanho, 0))) {
                return E_INVALIDARG;
            }
            // The size is passed explicitly, so zero bytes inside the data are kept, and pDados
            // holds its own copy once the reply is released.
            pDados->assign(reinterpret_cast<const char*>(dados.begin()), dados.size());
            *plTotal = resposta.getLTotal();
        }
        return hr;
    });
}

HRESULT ProxyConciliacao::RemoveArquivoRelatorio(const std::string& bsNome) {
    return conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto pedido = objeto_->removeArquivoRelatorioRequest();
        pedido.setBsNome(bsNome);
        // The reply is used only for its HRESULT, read straight from the awaited response.
        return pedido.send().wait(espera).getHr();
    });
}

}  // namespace rivedu
