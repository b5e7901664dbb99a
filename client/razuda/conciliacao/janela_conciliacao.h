// CConciliacaoJanela: the reconciliation screen of one branch, bank account and period, chosen in
// the fields at its top. The "Tesouraria" tab reconciles the statement with the treasury; the
// "Contabilidade" tab shows, read-only, the statement beside the account's journal entries. The
// state filter (open, reconciled, all) applies to both. Every reconciliation recorded or undone
// here reloads the main window's statement grid.
#pragma once

#include <QDialog>

#include <cstdint>

#include "client/razuda/conciliacao/modelo_conciliacao.h"
#include "client/razuda/conciliacao/operacoes_conciliacao.h"

class CRAZUDADoc;
class CampoConta;
class CampoData;
class CampoFilial;
class PainelContabil;
class PainelTesouraria;
class QComboBox;
class QLabel;
class QTabWidget;

class CConciliacaoJanela : public QDialog {
    Q_OBJECT

  public:
    // Starts on the document's current branch, account and period (those of `selecionado` when
    // the document has none), loads them when they are complete and chooses `selecionado`.
    CConciliacaoJanela(CRAZUDADoc* documento, QWidget* dono, const tagREGEXT_BANPS* selecionado);
    ~CConciliacaoJanela() override;

    // Reads the fields and loads the tabs; false when a field is not valid (the message was
    // shown and the focus put on it).
    bool Carrega();
    void SetFiltro(FiltroSituacao filtro);

    PainelTesouraria* Tesouraria() const { return tesouraria_; }
    PainelContabil* Contabil() const { return contabil_; }
    QTabWidget* Abas() const { return abas_; }
    CampoFilial* Filial() const { return filial_; }
    CampoConta* Conta() const { return conta_; }
    CampoData* Inicio() const { return inicio_; }
    CampoData* Fim() const { return fim_; }
    const PeriodoConciliacao& Periodo() const { return periodo_; }

  private:
    bool Valida(PeriodoConciliacao* periodo);
    void MostraNomes();
    void AbaMudou(int aba);
    void AtualizaGrade();

    CRAZUDADoc* doc_;
    CampoFilial* filial_;
    QLabel* nomeFilial_;
    CampoConta* conta_;
    QLabel* nomeConta_;
    CampoData* inicio_;
    CampoData* fim_;
    QComboBox* situacao_;
    QTabWidget* abas_;
    PainelTesouraria* tesouraria_;
    PainelContabil* contabil_;
    PeriodoConciliacao periodo_;
    bool contabilEmDia_ = false;
};

// "Consulta Conciliação" (with the grid's single selected entry) and "Conciliar" (null): opens the
// screen over the main window and returns when it is closed.
void AbreConciliacao(CRAZUDADoc* doc, QWidget* dono, const tagREGEXT_BANPS* selecionado);
