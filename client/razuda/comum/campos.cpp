/*
 * Builds the shared edit fields and labels. Dates and months rely on an input mask and the
 * date/month text helpers. Amounts rely on a validator that accepts partial Brazilian-formatted
 * text, and the field reformats the amount when it is left. The branch and account fields turn a
 * typed code into the internal number by reading the document's branch object or chart connection;
 * the reverse lookup shows the code for a number. CampoData can refuse an impossible date when the
 * focus leaves it, but only after RecusaDataInvalidaAoSair has set a message.
 */
#include "client/razuda/comum/campos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QValidator>

#include <cstring>

#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/sessao/documento.h"
#include "foundation/dates.h"
#include "foundation/money_text.h"
#include "foundation/text.h"

namespace {

// Accepts what an amount may be while typed: digits grouped or not by ".", at most `inteiros`
// digits before the "," and `decimais` after it, and a leading "-" when negatives are allowed.
class ValidadorValor : public QValidator {
  public:
    ValidadorValor(int decimais, int inteiros, bool negativo, QObject* pai)
        : QValidator(pai), decimais_(decimais), inteiros_(inteiros), negativo_(negativo) {}

    State validate(QString& texto, int& /*posicao*/) const override {
        int digitosInteiros = 0;
        int digitosDecimais = 0;
        bool virgula = false;
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const QChar c = texto[i];
            // Only ASCII digits count; each one goes to the integer or decimal tally depending on
            // whether the comma was already seen.
            if (c.isDigit() && c.unicode() < 128) {
                ++(virgula ? digitosDecimais : digitosInteiros);
            } else if (c == u'.' && !virgula) {
                continue;
            } else if (c == u',' && !virgula && decimais_ > 0) {
                virgula = true;
            } else if (!(c == u'-' && i == 0 && negativo_)) {
                return Invalid;
            }
        }
        // With decimais 2 and inteiros 10, "1.234,567" tallies 4 and 3 digits and is Invalid;
        // "1.234,56" is Acceptable.
        return digitosInteiros <= inteiros_ && digitosDecimais <= decimais_ ? Acceptable : Invalid;
    }

  private:
    int decimais_;
    int inteiros_;
    bool negativo_;
};

}  // namespace

QLabel* RotuloCampo(const QString& texto, QWidget* pai) {
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return rotulo;
}

QLabel* RotuloDiscreto(QWidget* pai, int caracteres) {
    auto* rotulo = new QLabel(pai);
    QPalette cores = rotulo->palette();
    cores.setColor(QPalette::WindowText, cores.color(QPalette::PlaceholderText));
    rotulo->setPalette(cores);
    rotulo->setMinimumWidth(rotulo->fontMetrics().averageCharWidth() * caracteres);
    // Ignored lets the layout size the label freely, so a long name does not widen the form beyond
    // the minimum width.
    rotulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return rotulo;
}

CampoData::CampoData(QWidget* pai) : QLineEdit(pai) {
    // '9' requires an ASCII digit in each slot; '_' is shown for the empty slots.
    setInputMask(QStringLiteral("99/99/9999;_"));
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
}

bool CampoData::Vazio() const {
    // Counts only digits, so the mask's "/" separators alone still read as empty.
    return QString::fromStdString(ApenasDigitos(text().toStdString())).isEmpty();
}

uint16_t CampoData::Data() const {
    const std::string texto = text().toStdString();
    // A text that is not a real date, such as 31/06/2010, gives 0 instead of a converted number.
    return DataTextoValida(texto) ? TextoParaData(texto) : 0;
}

void CampoData::SetData(uint16_t data) {
    uint16_t dia = 0, mes = 0, ano = 0;
    DecodificaData(data, &dia, &mes, &ano);
    // 0 clears the field; any other number is shown as DD/MM/AAAA with zero padding.
    setText(data == 0
                ? QString()
                : QString::asprintf("%02u/%02u/%04u", unsigned(dia), unsigned(mes), unsigned(ano)));
}

void CampoData::focusOutEvent(QFocusEvent* evento) {
    // The base handler runs first so the line edit finishes its own focus-out work before any
    // message.
    QLineEdit::focusOutEvent(evento);
    const Qt::FocusReason razao = evento->reason();
    // Taken as the widget receiving the focus, so a move to a button skips the check.
    const QWidget* destino = QApplication::focusWidget();
    // Nothing is refused when no message is set, a message is already showing, the field is empty
    // or holds a valid date, or the focus left for another window or a popup.
    if (mensagemInvalida_ == 0 || avisando_ || Vazio() || Data() != 0 ||
        razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason ||
        qobject_cast<const QAbstractButton*>(destino) != nullptr) {
        return;
    }
    // The message box takes the focus away and causes another focus-out; avisando_ makes that
    // nested call return early instead of showing the message again.
    avisando_ = true;
    MostraMensagemCL(mensagemInvalida_);
    avisando_ = false;
    // Takes the focus back and selects the bad text so the next keystroke replaces it.
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

CampoMes::CampoMes(QWidget* pai) : QLineEdit(pai) {
    // MM/AA: two digits for the month and two for the year.
    setInputMask(QStringLiteral("99/99;_"));
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/000")) + 16);
}

uint16_t CampoMes::MesAno() const {
    return TextoParaMesAno(text().toStdString());
}

void CampoMes::SetMesAno(uint16_t mesAno) {
    // 0 clears the field.
    setText(mesAno == 0 ? QString() : QString::fromStdString(MesAnoParaTexto(mesAno)));
}

CampoValor::CampoValor(QWidget* pai, int decimais, int digitosInteiros, bool negativo)
    : QLineEdit(pai), decimais_(decimais) {
    setAlignment(Qt::AlignRight);
    setValidator(new ValidadorValor(decimais, digitosInteiros, negativo, this));
    // Starts showing a formatted zero rather than an empty text.
    SetValor(CURRENCY{});
}

CURRENCY CampoValor::Valor() const {
    // Typed here, "." only groups thousands: "1.000" is one thousand, not one.
    return TextoParaValor(QString(text()).remove(u'.').toStdString());
}

void CampoValor::SetValor(CURRENCY valor) {
    // Formats with the decimals the field was built with, so SetValor(Valor()) normalises what was
    // typed.
    setText(QString::fromStdString(FormataValorDecimais(valor, decimais_)));
}

void CampoValor::focusInEvent(QFocusEvent* evento) {
    QLineEdit::focusInEvent(evento);
    // The selection is deferred until the current event is done, so the cursor placed by the click
    // that gave the focus does not undo it.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void CampoValor::focusOutEvent(QFocusEvent* evento) {
    // Reformats the typed amount before the base handler runs, e.g. "1000" becomes the formatted
    // text for one thousand.
    SetValor(Valor());
    QLineEdit::focusOutEvent(evento);
}

CampoFilial::CampoFilial(CRAZUDADoc* documento, QWidget* pai) : QLineEdit(pai), doc_(documento) {
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), this));
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
}

// Linear search: reads every branch from 1 to the count and returns the first whose code equals
// the typed number.
uint16_t CampoFilial::Filial() const {
    bool numero = false;
    const uint32_t codigo = text().trimmed().toUInt(&numero);
    ITQCN_Filial* filiais = doc_->Filial();
    uint16_t quantidade = 0;
    // Empty or non-numeric text, code 0, a missing branch object or a failed count all give 0.
    if (!numero || codigo == 0 || filiais == nullptr ||
        FAILED(filiais->CountBranches(&quantidade))) {
        return 0;
    }
    // The `f != 0` test ends the loop if ++f wraps past 65535, which happens when the count is
    // UINT16_MAX.
    for (uint16_t f = 1; f != 0 && f <= quantidade; ++f) {
        REG_FILIAL reg{};
        // A branch that fails to read is skipped, not treated as an error.
        if (filiais->Le(f, reg) == S_OK && reg.iCodigo == codigo) {
            return f;
        }
    }
    return 0;
}

void CampoFilial::SetFilial(uint16_t filial) {
    REG_FILIAL reg{};
    ITQCN_Filial* filiais = doc_->Filial();
    // Le is reached only for a nonzero branch number and an existing branch object.
    const bool lida = filial != 0 && filiais != nullptr && filiais->Le(filial, reg) == S_OK;
    setText(lida ? QString::number(reg.iCodigo) : QString());
}

QString CampoFilial::Nome(uint16_t filial) const {
    REG_FILIAL reg{};
    ITQCN_Filial* filiais = doc_->Filial();
    if (filial == 0 || filiais == nullptr || filiais->Le(filial, reg) != S_OK) {
        return QString();
    }
    return QString::fromStdString(
        Cp1252ParaUtf8({reg.cNome, strnlen(reg.cNome, sizeof reg.cNome)}));
}

CampoConta::CampoConta(CRAZUDADoc* documento, Tipos tipos, QWidget* pai)
    : QLineEdit(pai), doc_(documento), tipos_(tipos) {
    // One character less than the code array, to leave room for its terminator.
    setMaxLength(static_cast<int>(sizeof(REG_CONTA_PLANO::cCodigo)) - 1);
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0.0.00.000.0000")) + 16);
}

uint16_t CampoConta::Conta() const {
    // The typed code is converted to Windows-1252 to match the chart's stored codes.
    const std::string codigo = Utf8ParaCp1252(text().trimmed().toStdString());
    uint32_t conta = 0;
    REG_CONTA_PLANO reg{};
    if (codigo.empty() || !doc_->ConexaoPlano().Existe(codigo, &conta, reg)) {
        return 0;
    }
    // Analytic accounts are always accepted; synthetic ones only when the field takes both types.
    const bool tipo =
        reg.cTipo == 'A' || (reg.cTipo == 'S' && tipos_ == Tipos::AnaliticasESinteticas);
    const bool bancaria = reg.iCaracteristica == 2 && tipo;
    // A match that is not a bank account, or whose number does not fit in 16 bits, gives 0.
    return bancaria && conta <= UINT16_MAX ? static_cast<uint16_t>(conta) : 0;
}

void CampoConta::SetConta(uint16_t conta) {
    REG_CONTA_PLANO reg{};
    // Le signals success with 0 here, unlike the S_OK checks on branches.
    const bool lida = conta != 0 && doc_->ConexaoPlano().Le(conta, reg) == 0;
    setText(lida ? QString::fromStdString(
                       Cp1252ParaUtf8({reg.cCodigo, strnlen(reg.cCodigo, sizeof reg.cCodigo)}))
                 : QString());
}

QString CampoConta::Descricao(uint16_t conta) const {
    REG_CONTA_PLANO reg{};
    if (conta == 0 || doc_->ConexaoPlano().Le(conta, reg) != 0) {
        return QString();
    }
    QString descricao =
        QString::fromStdString(Cp1252ParaUtf8({reg.cNome, strnlen(reg.cNome, sizeof reg.cNome)}));
    _REG_BANCO_ps banco;
    // Bank details are appended only when the bank record reads and has an agency.
    if (doc_->ConexaoBanco().Le(conta, banco) == 0 && !banco.cAgencia.empty()) {
        descricao +=
            QString::fromStdString(" - Ag." + banco.cAgencia + " - C/C " + banco.cNumeroConta);
    }
    return descricao;
}
