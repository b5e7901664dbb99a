// CSaldoExtrato: "Saldo do Extrato Bancário", the opening and closing balances of a bank
// statement month for a branch and account. It shows the stored balances, saves them on OK and,
// with "Verificar", shows how far the month's entries are from closing them: Inicial + entries
// - Final.
#pragma once

#include <QDialog>

#include <cstdint>

#include "foundation/currency.h"

class CRAZUDADoc;
class CampoConta;
class CampoFilial;
class CampoMes;
class CampoValor;
class QLabel;

class CSaldoExtrato : public QDialog {
    Q_OBJECT

  public:
    // Starts from the branch number, account pointer and month-year given (0: empty field).
    CSaldoExtrato(CRAZUDADoc* documento, uint16_t filial, uint16_t conta, uint16_t mesAno,
                  QWidget* pai);

    // Validates and saves the balances; the dialog closes only when they were saved.
    void accept() override;
    // "Verificar": the difference of the month's entries.
    void Verifica();

  private:
    void CampoDeixado();
    void Carrega();
    bool Valida();
    // The sum of the month's entries, credits added and debits subtracted; false when the
    // entries could not be read or their sum does not fit.
    bool SomaDoMes(CURRENCY* soma);

    CRAZUDADoc* doc_;
    CampoFilial* filial_;
    QLabel* nomeFilial_;
    CampoConta* conta_;
    QLabel* nomeConta_;
    CampoMes* mes_;
    CampoValor* inicial_;
    CampoValor* final_;
    QLabel* diferenca_;
    uint16_t filialMostrada_ = 0;
    uint16_t contaMostrada_ = 0;
    uint16_t mesMostrado_ = 0;
};
