// CConciliaDlg: the branch, bank account and period of a report of one account (bank
// reconciliation, statement, treasury pending items), with the options of that report. It
// starts from the tree's current branch, account and month (the company period when no month is
// selected) and closes with OK only when the branch exists, the account is a bank account and the
// period is a valid one inside the company period.
#pragma once

#include <QDialog>

#include <cstdint>

class CRAZUDADoc;
class CampoConta;
class CampoData;
class CampoFilial;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

enum class RelatorioDaConta { Conciliacao, Extrato, Tesouraria };

struct PedidoRelatorioConta {
    uint16_t filial = 0;  // branch number
    uint16_t conta = 0;   // account pointer
    uint16_t inicio = 0;
    uint16_t fim = 0;
    bool totalizacao = true;
    // Treasury pending items only.
    uint8_t situacao = 0;  // 0 every entry, 1 reconciled, 2 pending
    bool somenteResumo = false;
    bool resumoSimplificado = false;
    bool conciliacoesPosteriores = true;
    bool extratosPosteriores = true;
};

class CConciliaDlg : public QDialog {
    Q_OBJECT

  public:
    CConciliaDlg(CRAZUDADoc* documento, RelatorioDaConta relatorio, QWidget* pai);

    PedidoRelatorioConta Pedido() const;

    // With the document's Enter-advances setting and the focus elsewhere than on OK, moves the
    // focus on; otherwise checks the fields and closes when they are right.
    void accept() override;

  private:
    void FilialDeixada();
    void ContaDeixada();
    bool Valida();

    CRAZUDADoc* doc_;
    CampoFilial* filial_;
    QLabel* nomeFilial_;
    CampoConta* conta_;
    QLabel* descricaoConta_;
    CampoData* inicio_;
    CampoData* fim_;
    QCheckBox* totalizacao_ = nullptr;
    QComboBox* situacao_ = nullptr;
    QCheckBox* somenteResumo_ = nullptr;
    QCheckBox* resumoSimplificado_ = nullptr;
    QCheckBox* conciliacoesPosteriores_ = nullptr;
    QCheckBox* extratosPosteriores_ = nullptr;
    QPushButton* ok_;
};

// The messages of a report period's start and end that are no dates.
inline constexpr uint32_t kDataInicialInvalidaRelatorio = 504;
inline constexpr uint32_t kDataFinalInvalidaRelatorio = 505;

// Checks a report period typed in two date fields against the company period of the document:
// messages 504 and 505 for a start or end that is no date or lies outside it, 5839 for a start
// after the end; the focus goes to the field in error. True when the period is right.
bool PeriodoDoRelatorioValido(CRAZUDADoc* doc, CampoData* inicio, CampoData* fim);

// The date fields' starting period: the tree's current period when it lies inside the company
// period, the company period otherwise.
void PeriodoInicialDoRelatorio(CRAZUDADoc* doc, CampoData* inicio, CampoData* fim);

// The Enter-advances rule of the report dialogs: true (focus moved to the next enabled control)
// when the setting is on and the focus is not on `ok`.
bool AvancaComEnter(CRAZUDADoc* doc, QDialog* dialogo, QPushButton* ok);
