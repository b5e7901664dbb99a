// ITQCL_Conciliacao: accounting reconciliation and the reconciliation reports.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/hresult.h"
#include "server/host/typelib/records_accounting.h"

// Pure interface whose virtual slot order is fixed. New calls go in a separate interface beside
// it, as ITQCL_RelatorioArquivo does, found with ExtensaoArquivo.
class ITQCL_Conciliacao {
  public:
    virtual ~ITQCL_Conciliacao() = default;

    virtual HRESULT Inicializa(const std::string& bsNome, uint16_t iUsuario,
                               int32_t lNumeroSessao) = 0;
    virtual HRESULT Finaliza() = 0;
    // Dates are uint16_t date numbers, the same kind DataDoLancamento gives for an entry. The two
    // uint16_t out-counts are therefore capped at 65535 each.
    virtual HRESULT Concilia(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                             uint16_t iDataFin, uint16_t* iQtdLan, uint16_t* iQtdMov) = 0;
    // The caller allocates pListaExtrato with lTamanho entries and keeps ownership. With 2-byte
    // packing each entry is 98 bytes, so 10 entries need 980 bytes.
    virtual HRESULT BuscaMovimentoConciliado(int32_t lTamanho, _SORT_EXTRATO* pListaExtrato) = 0;
    // Works like BuscaMovimentoConciliado but fills _SORT_LANCAMENTOS entries, which are 42 bytes
    // each.
    virtual HRESULT BuscaLancamentosConciliados(int32_t lTamanho,
                                                _SORT_LANCAMENTOS* pListaLancamentos) = 0;
    // The report goes to a file in the server's "Relatorios" folder. A client on another machine
    // reads that file back through ITQCL_RelatorioArquivo.
    virtual HRESULT GeraRelatorioConciliacao(const std::string& bsArquivoTexto,
                                             const std::string& bsNomeEmpresa,
                                             const std::string& bsArquivoSelecionado,
                                             uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                             uint16_t iDataFin, int32_t bImprimirTotalizacao,
                                             uint8_t cSituacao, int32_t bPeriodoAnterior,
                                             int32_t bEntradasTotal) = 0;
    // Unlike the other report calls, this one also returns text through the bRelatorio out-string.
    virtual HRESULT GeraRelatorioConcClientes(
        const std::string& bArquivoTmp, std::string* bRelatorio, const std::string& bRazaoSocial,
        uint16_t iDataInferiorPeriodo, uint16_t iDataSuperiorPeriodo, uint16_t cTipo,
        int32_t bConciliarPeriodoAnterior, int32_t lSituacao, int32_t bOrdemAlfabetica,
        int32_t bOrdenarNumDocto) = 0;
    virtual HRESULT GeraRelatorioExtrato(const std::string& bsArquivoTexto,
                                         const std::string& bsNomeEmpresa,
                                         const std::string& bsArquivoSelecionado, uint16_t iFilial,
                                         uint16_t iConta, uint16_t iDataIni, uint16_t iDataFin) = 0;
    virtual HRESULT GeraRelatorioConcTesouraria(
        const std::string& bsArquivoTexto, const std::string& bsNomeEmpresa,
        const std::string& bsArquivoSelecionado, uint16_t iFilial, uint16_t iConta,
        uint16_t iDataIni, uint16_t iDataFin, int32_t bImprimirTotalizacao, uint8_t cSituacao,
        int32_t bPosteriorDataFinal, int32_t bSomenteResumo, int32_t bResumoSimplificado,
        int32_t bExtratoPosterior) = 0;
};
