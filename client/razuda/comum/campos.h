// Edit fields of the client's forms and dialogs: a date (DD/MM/AAAA), a month (MM/AA), a money
// amount (Brazilian text: "." groups thousands and "," marks the decimals; right-aligned,
// formatted when the field is left), and the branch and bank account typed by the codes people
// know them by.
#pragma once

#include <QLineEdit>
#include <QString>

#include <cstdint>

#include "foundation/currency.h"

class CRAZUDADoc;
class QLabel;

// The label before a field: right-aligned; the text ends in ":".
QLabel* RotuloCampo(const QString& texto, QWidget* pai);
// The muted text beside a field (a branch's name, an account's description), at least
// `caracteres` characters wide.
QLabel* RotuloDiscreto(QWidget* pai, int caracteres);

class CampoData : public QLineEdit {
    Q_OBJECT

  public:
    explicit CampoData(QWidget* pai = nullptr);
    // The date number typed; 0 when empty or not a date.
    uint16_t Data() const;
    void SetData(uint16_t data);
    bool Vazio() const;
    // A typed text that is no date (31/06/2010) is refused when the field is left for another
    // field, with message `mensagem` of the module, and the field keeps the focus. Leaving it for a
    // button (OK checks it itself, Cancelar needs no date), another window or a menu does not
    // check it. 0: checked only by its dialog.
    void RecusaDataInvalidaAoSair(uint32_t mensagem) { mensagemInvalida_ = mensagem; }

  protected:
    void focusOutEvent(QFocusEvent* evento) override;

  private:
    uint32_t mensagemInvalida_ = 0;
    bool avisando_ = false;
};

class CampoMes : public QLineEdit {
    Q_OBJECT

  public:
    explicit CampoMes(QWidget* pai = nullptr);
    // The month-year number typed; 0 when empty or not a month.
    uint16_t MesAno() const;
    void SetMesAno(uint16_t mesAno);
};

class CampoValor : public QLineEdit {
    Q_OBJECT

  public:
    // `decimais` 0 makes it a whole number field; at most `digitosInteiros` digits before the
    // decimals; `negativo` accepts a leading "-".
    explicit CampoValor(QWidget* pai = nullptr, int decimais = 2, int digitosInteiros = 10,
                        bool negativo = false);
    CURRENCY Valor() const;
    void SetValor(CURRENCY valor);

  protected:
    // Entering the field selects its text, so that what is typed replaces the amount.
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

  private:
    int decimais_;
};

// The branch field: the branch code typed, resolved to the branch number through the document's
// branch object.
class CampoFilial : public QLineEdit {
    Q_OBJECT

  public:
    CampoFilial(CRAZUDADoc* documento, QWidget* pai = nullptr);
    // The number of the branch whose code is typed; 0 when empty or no branch has that code.
    uint16_t Filial() const;
    // Shows the code of branch `filial`; empty for 0 or a branch that cannot be read.
    void SetFilial(uint16_t filial);
    // The name of branch `filial`; empty when it cannot be read.
    QString Nome(uint16_t filial) const;

  private:
    CRAZUDADoc* doc_;
};

// The bank account field: the account code typed, accepted only for a bank account of the chart
// (characteristic 2) of the types the field takes.
class CampoConta : public QLineEdit {
    Q_OBJECT

  public:
    // Which account types the field takes: analytic ('A'), or analytic and synthetic ('S').
    enum class Tipos { Analiticas, AnaliticasESinteticas };

    CampoConta(CRAZUDADoc* documento, Tipos tipos, QWidget* pai = nullptr);
    // The account pointer of the code typed; 0 when empty, unknown, not a bank account or of a
    // type the field does not take.
    uint16_t Conta() const;
    // Shows the code of account `conta`; empty for 0 or an account that cannot be read.
    void SetConta(uint16_t conta);
    // The account's name followed, when its bank record has an agency, by " - Ag." agency
    // " - C/C " account number; empty for 0 or an account that cannot be read.
    QString Descricao(uint16_t conta) const;

  private:
    CRAZUDADoc* doc_;
    Tipos tipos_;
};
