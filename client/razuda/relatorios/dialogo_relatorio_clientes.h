// CRelatorioClientesDlg: the period and options of the customer (or supplier) reconciliation
// report. It closes with OK only for a valid period inside the company period.
#pragma once

#include <QDialog>

#include <cstdint>

class CRAZUDADoc;
class CampoData;
class QCheckBox;
class QComboBox;
class QPushButton;

struct PedidoRelatorioClientes {
    uint16_t inicio = 0;
    uint16_t fim = 0;
    int32_t situacao = 0;  // 0 every entry, 1 reconciled, 2 pending
    bool conciliarPeriodoAnterior = false;
    bool ordemAlfabetica = false;
    bool ordenarPorDocumento = false;
};

class CRelatorioClientesDlg : public QDialog {
    Q_OBJECT

  public:
    CRelatorioClientesDlg(CRAZUDADoc* documento, bool fornecedores, QWidget* pai);

    PedidoRelatorioClientes Pedido() const;
    void accept() override;

  private:
    CRAZUDADoc* doc_;
    CampoData* inicio_;
    CampoData* fim_;
    QComboBox* situacao_;
    QCheckBox* periodoAnterior_;
    QCheckBox* alfabetica_;
    QCheckBox* porDocumento_;
    QPushButton* ok_;
};
