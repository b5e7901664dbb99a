// PainelTesouraria: the "Tesouraria" tab of the reconciliation screen. The statement entries of a
// branch, bank account and period beside the treasury entries of that account, each with its
// reconciliation, the totals of what each side shows and of what is chosen on both sides
// (credits, debits, net and the difference between them). From here the user runs the automatic
// reconciliation of the period, reconciles a chosen group whose two sides balance, and undoes a
// reconciliation. Every change is re-read from the server before it is shown.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "client/razuda/conciliacao/modelo_conciliacao.h"
#include "client/razuda/conciliacao/operacoes_conciliacao.h"
#include "client/sugestoes/sugestoes_conciliacao.h"
#include "foundation/suite/conexao_historico.h"

class CRAZUDADoc;
class QCheckBox;
class QLabel;
class QuadroSugestao;
class TabelaConciliacao;

class PainelTesouraria : public QWidget {
    Q_OBJECT

  public:
    PainelTesouraria(CRAZUDADoc* documento, QWidget* pai);
    ~PainelTesouraria() override;

    // Reads the period; false when the server failed (reported) and the lists were emptied.
    bool Carrega(const PeriodoConciliacao& periodo);
    void Filtra(FiltroSituacao filtro);
    // Chooses the statement entry and the treasury entries of its reconciliation, and brings
    // them into view.
    void Destaca(const tagREGEXT_BANPS& e);

    // "Conciliação automática" of the period, with the document check when asked.
    void ConciliaAutomatico();
    // "Conciliar selecionados": the chosen entries as one reconciliation, when they balance.
    void ConciliaEscolhidos();
    // "Desfazer conciliação": the reconciliations of the chosen entries, after confirmation.
    void DesfazConciliacao();
    // A suggestion accepted: its entries are chosen on both sides and reconciled as the chosen
    // entries are, with the same checks. The suggestion of the entry in focus is rejected by
    // RejeitaSugestao and gives way to its next best one.
    void AceitaSugestao(const SugestaoConciliacao& sugestao);
    void RejeitaSugestao();
    // "Sugestões...": every suggestion of the period, and the one chosen accepted.
    void ListaSugestoes();
    QuadroSugestao* Quadro() const { return quadro_; }
    const SugestoesConciliacao& Sugestoes() const { return sugestoes_; }

    TabelaConciliacao* TabelaExtrato() const { return tabelaExtrato_; }
    TabelaConciliacao* TabelaTesouraria() const { return tabelaTesouraria_; }
    const ModeloExtratoConciliacao& ModeloExtrato() const { return *extratos_; }
    const ModeloTesourariaConciliacao& ModeloTesouraria() const { return *tesouraria_; }
    QCheckBox* VerificarDocumento() const { return verificarDocumento_; }
    // The chosen entries' totals and the text of their difference.
    TotaisSelecao Selecao() const;
    QString TextoDiferenca() const;
    // What the last action did, as the status line shows it.
    QString Situacao() const;

  signals:
    // Reconciliations were recorded or undone.
    void Alterado();

  private:
    void Mostra(tagARRAY_CONCILIACAO lista);
    bool Recarrega();
    void AtualizaTotais();
    void SelecaoMudou();
    GrupoEscolhido Escolhido() const;
    // The treasury server for the descriptions and for undoing; created on first use. With
    // `informar`, a failure is reported.
    ITreasury* Tesouraria(bool informar);
    QString Descricao(const tagREG_TESOURARIA_CONCILIACAO& t);
    ITQCL_Extrato* Extrato();
    void Informa(const QString& texto);
    void CarregaSugestoes();
    void MostraSugestaoAtual();

    CRAZUDADoc* doc_;
    PeriodoConciliacao periodo_;
    ModeloExtratoConciliacao* extratos_;
    ModeloTesourariaConciliacao* tesouraria_;
    TabelaConciliacao* tabelaExtrato_;
    TabelaConciliacao* tabelaTesouraria_;
    QLabel* totaisExtrato_;
    QLabel* totaisTesouraria_;
    QLabel* selecaoExtrato_[4];
    QLabel* selecaoTesouraria_[4];
    QLabel* diferenca_;
    QLabel* situacao_;
    QCheckBox* verificarDocumento_;
    QuadroSugestao* quadro_;
    SugestoesConciliacao sugestoes_;
    std::unique_ptr<ITreasury> servidorTesouraria_;
    bool tesourariaFalhou_ = false;
    CConexaoHistorico historicos_;
    bool historicosProntos_ = false;
};
