// PainelContabil: the "Contabilidade" tab of the reconciliation screen, read-only. The accounting
// reconciliation of the branch, bank account and period (run by the server, which writes
// nothing): the statement entries beside the journal entries posted to the account, each matched
// or pending, with the totals of what each side shows.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "client/razuda/conciliacao/modelo_contabil.h"
#include "client/razuda/conciliacao/operacoes_conciliacao.h"
#include "foundation/suite/complementos_lancamentos.h"
#include "foundation/suite/conexao_historico.h"
#include "server/host/typelib/itqcl_conciliacao.h"

class CRAZUDADoc;
class QLabel;
class TabelaConciliacao;

class PainelContabil : public QWidget {
    Q_OBJECT

  public:
    PainelContabil(CRAZUDADoc* documento, QWidget* pai);
    ~PainelContabil() override;

    // Runs the accounting reconciliation of the period; false when the server failed (reported)
    // and the lists were emptied.
    bool Carrega(const PeriodoConciliacao& periodo);
    void Filtra(FiltroSituacao filtro);

    const ModeloContabilExtrato& ModeloExtrato() const { return *extratos_; }
    const ModeloContabilLancamentos& ModeloLancamentos() const { return *lancamentos_; }
    TabelaConciliacao* TabelaExtrato() const { return tabelaExtrato_; }
    TabelaConciliacao* TabelaLancamentos() const { return tabelaLancamentos_; }

  private:
    HRESULT Busca(const PeriodoConciliacao& periodo, std::vector<_SORT_EXTRATO>* extratos,
                  std::vector<_SORT_LANCAMENTOS>* lancamentos, uint32_t* codigo);
    void AtualizaTotais();
    void Finaliza();
    QString NomeConta(uint16_t conta);
    QString NomeHistorico(int16_t historico);
    // The history of the entry with its markers filled from the entry's complement.
    QString Descricao(const _SORT_LANCAMENTOS& lancamento);
    // Opens the company's journal complements (the suite's IEntryComplements: this machine's, or
    // on a desktop its office server's); without them descriptions go without complements.
    void AbreComplementos();

    CRAZUDADoc* doc_;
    std::unique_ptr<ITQCL_Conciliacao> conciliacao_;
    ModeloContabilExtrato* extratos_;
    ModeloContabilLancamentos* lancamentos_;
    TabelaConciliacao* tabelaExtrato_;
    TabelaConciliacao* tabelaLancamentos_;
    QLabel* totaisExtrato_;
    QLabel* totaisLancamentos_;
    std::map<uint16_t, QString> contas_;
    std::map<int16_t, QString> historicos_;
    CConexaoHistorico conexaoHistorico_;
    int historicosProntos_ = -1;  // -1 not tried, 0 failed, 1 ready
    std::unique_ptr<IEntryComplements> complementos_;
    // Descriptions already composed, by month, complement offset and history.
    std::map<std::tuple<uint16_t, int32_t, int16_t>, QString> descricoes_;
};
