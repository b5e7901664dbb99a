// CLeiauteForm: the form of one import layout (layouts mode): its name, kind and fields, and the
// header and footer lines to skip, on the tabs "Leiaute" and "Complementos". It edits either a
// new layout ("Inclusão") or the layout last chosen in the list ("Consulta/Alteração"); nothing
// reaches the store before OK, which saves the layout and its fields.
#pragma once

#include <QWidget>

#include <cstdint>

#include "server/host/typelib/records_settings.h"

class CRAZUDADoc;
class CLeiauteDlg;
class CTraillerDlg;
class QLabel;
class QPushButton;
class QTabWidget;

class CLeiauteForm : public QWidget {
    Q_OBJECT

  public:
    CLeiauteForm(CRAZUDADoc* documento, QWidget* pai);
    ~CLeiauteForm() override;

    // Empty form for a new layout ("Inclusão").
    void NovoLeiaute();
    // "Limpar": name, field inputs, kind and counts back to their start; rows stay.
    void Limpa();
    // Disabling also empties both pages and the mode text and selects the "Leiaute" tab.
    void Habilita(bool habilitado);

    // Shows a layout of the store ("Consulta/Alteração"). False when its fields could not be read
    // (the failure was reported): the form is then empty for a new layout.
    bool MostraLeiaute(const _REGEXTNOMEPS& leiaute);
    // OK: checks and saves the layout and its fields, then empties the form for a new layout.
    // False when a check refused it or a write failed; the form then keeps what was typed.
    bool Grava();

    // The position of the layout being edited; 0 for a new one.
    int32_t Posicao() const { return posicao_; }

  signals:
    // The layout was saved (its store position set): the list shows it.
    void LeiauteGravado(const _REGEXTNOMEPS& leiaute);
    // "Procurar..." found a layout: the list makes its row current (which shows it here) and
    // says whether it had it.
    void PosicaoPedida(int32_t posicao, bool* mostrado);

  protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    // Checks the name and the counts; false (after the message) when one is refused.
    bool ConfereEntradas();
    void Cancelar();
    void SetModo(const QString& modo);

    CRAZUDADoc* doc_;
    int32_t posicao_ = 0;

    QTabWidget* abas_;
    CLeiauteDlg* leiaute_;
    CTraillerDlg* complementos_;
    QLabel* modo_;
    QPushButton* ok_;
    QPushButton* cancelar_;
};
