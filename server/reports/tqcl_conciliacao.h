// TQCL_Conciliacao in process: the accounting reconciliation and reports object behind
// ITQCL_Conciliacao. The session and the accounting reconciliation are CConciliacaoBase's (Concilia
// matches previous-period entries and never credits by daily totals). The bank reconciliation and
// statement reports and the treasury pending-items report run on that session with a report
// builder of their own, each call a new one; before a successful Inicializa they answer
// E_UNEXPECTED. The customer and supplier report runs on the report context each Inicializa makes
// anew. The report files are read back and removed (ITQCL_RelatorioArquivo) from the
// installation's "Relatorios" folder, with or without a session.
#pragma once

#include "server/host/typelib/itqcl_conciliacao.h"
#include "server/host/typelib/itqcl_relatorio_arquivo.h"
#include "server/reconciliation/conciliacao_base.h"
#include "server/reports/clientes/contexto_clientes.h"

class TQCL_Conciliacao final : public ITQCL_Conciliacao, public ITQCL_RelatorioArquivo {
  public:
    TQCL_Conciliacao() = default;

    HRESULT Inicializa(const std::string& bsNome, uint16_t iUsuario,
                       int32_t lNumeroSessao) override;
    HRESULT Finaliza() override;
    HRESULT Concilia(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni, uint16_t iDataFin,
                     uint16_t* iQtdLan, uint16_t* iQtdMov) override;
    HRESULT BuscaMovimentoConciliado(int32_t lTamanho, _SORT_EXTRATO* pListaExtrato) override;
    HRESULT BuscaLancamentosConciliados(int32_t lTamanho,
                                        _SORT_LANCAMENTOS* pListaLancamentos) override;
    HRESULT GeraRelatorioConciliacao(const std::string&, const std::string&, const std::string&,
                                     uint16_t, uint16_t, uint16_t, uint16_t, int32_t, uint8_t,
                                     int32_t, int32_t) override;
    HRESULT GeraRelatorioConcClientes(const std::string&, std::string*, const std::string&,
                                      uint16_t, uint16_t, uint16_t, int32_t, int32_t, int32_t,
                                      int32_t) override;
    HRESULT GeraRelatorioExtrato(const std::string&, const std::string&, const std::string&,
                                 uint16_t, uint16_t, uint16_t, uint16_t) override;
    HRESULT GeraRelatorioConcTesouraria(const std::string&, const std::string&, const std::string&,
                                        uint16_t, uint16_t, uint16_t, uint16_t, int32_t, uint8_t,
                                        int32_t, int32_t, int32_t, int32_t) override;
    HRESULT LeArquivoRelatorio(const std::string& bsNome, int64_t lDeslocamento, int32_t lTamanho,
                               std::string* pDados, int64_t* plTotal) override;
    HRESULT RemoveArquivoRelatorio(const std::string& bsNome) override;

  private:
    CConciliacaoBase base_;
    CContextoClientes clientes_;
};
