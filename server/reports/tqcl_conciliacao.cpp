/*
 * Implements the reconciliation object mostly by forwarding. Session and reconciliation calls go
 * to base_ and the customer report goes to clientes_. The bank reconciliation, statement and
 * treasury reports go through NaSessao, which checks base_'s state and supplies a fresh builder.
 * Report files are located through CaminhoRelatorios and need no session.
 */
#include "server/reports/tqcl_conciliacao.h"

#include "foundation/paths.h"

#include "server/reports/clientes/relatorio_clientes.h"
#include "server/reports/conciliacao/relatorio_conciliacao.h"
#include "server/reports/extrato/relatorio_extrato.h"
#include "server/reports/tesouraria/relatorio_tesouraria.h"
#include "server/statements/report_folder_read.h"
#include "server/statements/report_folder_remove.h"

namespace {

// Runs a report on the object's session with a builder of its own; E_UNEXPECTED before a
// successful Inicializa.
template <class Relatorio>
HRESULT NaSessao(const CConciliacaoBase& base, Relatorio relatorio) {
    // Iniciado gates every builder-based report, so none of them touches base_ before its session
    // is up.
    if (!base.Iniciado()) {
        return E_UNEXPECTED;
    }
    // A new builder on each call means no report output or state carries over from an earlier
    // report.
    CMontaRelatorio construtor;
    return relatorio(construtor);
}

}  // namespace

HRESULT TQCL_Conciliacao::Inicializa(const std::string& bsNome, uint16_t iUsuario,
                                     int32_t lNumeroSessao) {
    // clientes_ is initialized before base_, and only base_'s result is returned to the caller.
    clientes_.Inicializa(bsNome, iUsuario, lNumeroSessao);
    return base_.Inicializa(bsNome, iUsuario, lNumeroSessao);
}

HRESULT TQCL_Conciliacao::Finaliza() {
    return base_.Finaliza();
}

HRESULT TQCL_Conciliacao::Concilia(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                   uint16_t iDataFin, uint16_t* iQtdLan, uint16_t* iQtdMov) {
    // The last three arguments are fixed for every reconciliation run from this object; the caller
    // chooses only branch, account and period.
    return base_.Concilia(iFilial, iConta, iDataIni, iDataFin, iQtdLan, iQtdMov,
                          kOrigemArquivosContabeis, 1, 0);
}

HRESULT TQCL_Conciliacao::BuscaMovimentoConciliado(int32_t lTamanho, _SORT_EXTRATO* pListaExtrato) {
    return base_.BuscaMovimentoConciliado(lTamanho, pListaExtrato);
}

HRESULT TQCL_Conciliacao::BuscaLancamentosConciliados(int32_t lTamanho,
                                                      _SORT_LANCAMENTOS* pListaLancamentos) {
    return base_.BuscaLancamentosConciliados(lTamanho, pListaLancamentos);
}

HRESULT TQCL_Conciliacao::GeraRelatorioConciliacao(
    const std::string& bsArquivoTexto, const std::string& bsNomeEmpresa,
    const std::string& bsArquivoSelecionado, uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
    uint16_t iDataFin, int32_t bImprimirTotalizacao, uint8_t cSituacao, int32_t bPeriodoAnterior,
    int32_t bEntradasTotal) {
    // The lambda captures the parameters by reference and runs synchronously inside NaSessao, so
    // the references stay valid. The inner braces build the fields common to all reports (files,
    // company, branch, account, dates), and the outer braces add this report's flags.
    return NaSessao(base_, [&](CMontaRelatorio& relatorio) {
        return ::GeraRelatorioConciliacao(base_, relatorio,
                                          {{bsArquivoTexto, bsNomeEmpresa, bsArquivoSelecionado,
                                            iFilial, iConta, iDataIni, iDataFin},
                                           bImprimirTotalizacao,
                                           cSituacao,
                                           bPeriodoAnterior,
                                           bEntradasTotal});
    });
}

HRESULT TQCL_Conciliacao::GeraRelatorioConcClientes(
    const std::string& bArquivoTmp, std::string* bRelatorio, const std::string& bRazaoSocial,
    uint16_t iDataInferiorPeriodo, uint16_t iDataSuperiorPeriodo, uint16_t cTipo,
    int32_t bConciliarPeriodoAnterior, int32_t lSituacao, int32_t bOrdemAlfabetica,
    int32_t bOrdenarNumDocto) {
    // This report bypasses NaSessao, so there is neither an Iniciado check nor a builder; its
    // result text is written to bRelatorio.
    return ::GeraRelatorioConcClientes(
        clientes_,
        {bArquivoTmp, bRazaoSocial, iDataInferiorPeriodo, iDataSuperiorPeriodo, cTipo,
         bConciliarPeriodoAnterior, lSituacao, bOrdemAlfabetica, bOrdenarNumDocto},
        bRelatorio);
}

HRESULT TQCL_Conciliacao::GeraRelatorioExtrato(const std::string& bsArquivoTexto,
                                               const std::string& bsNomeEmpresa,
                                               const std::string& bsArquivoSelecionado,
                                               uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                               uint16_t iDataFin) {
    // The statement report takes only the common fields, with no report-specific flags.
    return NaSessao(base_, [&](CMontaRelatorio& relatorio) {
        return ::GeraRelatorioExtrato(base_, relatorio,
                                      {bsArquivoTexto, bsNomeEmpresa, bsArquivoSelecionado, iFilial,
                                       iConta, iDataIni, iDataFin});
    });
}

HRESULT TQCL_Conciliacao::GeraRelatorioConcTesouraria(
    const std::string& bsArquivoTexto, const std::string& bsNomeEmpresa,
    const std::string& bsArquivoSelecionado, uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
    uint16_t iDataFin, int32_t bImprimirTotalizacao, uint8_t cSituacao, int32_t bPosteriorDataFinal,
    int32_t bSomenteResumo, int32_t bResumoSimplificado, int32_t bExtratoPosterior) {
    // Same pattern as the reconciliation report, with the treasury report's six flags after the
    // common fields.
    return NaSessao(base_, [&](CMontaRelatorio& relatorio) {
        return ::GeraRelatorioConcTesouraria(base_, relatorio,
                                             {{bsArquivoTexto, bsNomeEmpresa, bsArquivoSelecionado,
                                               iFilial, iConta, iDataIni, iDataFin},
                                              bImprimirTotalizacao,
                                              cSituacao,
                                              bPosteriorDataFinal,
                                              bSomenteResumo,
                                              bResumoSimplificado,
                                              bExtratoPosterior});
    });
}

HRESULT TQCL_Conciliacao::LeArquivoRelatorio(const std::string& bsNome, int64_t lDeslocamento,
                                             int32_t lTamanho, std::string* pDados,
                                             int64_t* plTotal) {
    // Rejects a negative offset, a chunk size outside 1..kMaiorPedacoRelatorio, or a null output.
    // Example: lTamanho 0 gives E_INVALIDARG before any file access.
    if (lDeslocamento < 0 || lTamanho < 1 || lTamanho > kMaiorPedacoRelatorio || !pDados ||
        !plTotal) {
        return E_INVALIDARG;
    }
    std::string pasta;
    // Any nonzero result while locating the folder is reported as E_ACCESSDENIED.
    if (CaminhoRelatorios(pasta) != 0) {
        return E_ACCESSDENIED;
    }
    return LeArquivoRelatorios(pasta, bsNome, lDeslocamento, lTamanho, pDados, plTotal);
}

// Uses the same folder lookup and error mapping as LeArquivoRelatorio, with no session required.
HRESULT TQCL_Conciliacao::RemoveArquivoRelatorio(const std::string& bsNome) {
    std::string pasta;
    if (CaminhoRelatorios(pasta) != 0) {
        return E_ACCESSDENIED;
    }
    return RemoveArquivoRelatorios(pasta, bsNome);
}
