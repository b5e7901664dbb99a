/*
 * Provides a right-aligned line edit for a non-negative whole number. Its validator refuses any
 * text longer than `digitos` characters, any character that is not an ASCII digit, and, when
 * `maximo` is above 0, any value above `maximo`. The validator never answers Intermediate, so a
 * refused keystroke leaves the text as it was. An empty text is Acceptable and reads as 0.
 */
#include "client/razuda/comum/campo_inteiro.h"

#include <QValidator>

namespace {

class ValidadorInteiro : public QValidator {
  public:
    ValidadorInteiro(int digitos, int64_t maximo, QObject* pai)
        : QValidator(pai), digitos_(digitos), maximo_(maximo) {}

    State validate(QString& texto, int&) const override {
        if (texto.size() > digitos_) {
            return Invalid;
        }
        for (QChar c : texto) {
            // isDigit also accepts digits of other scripts; the `> '9'` test keeps only '0' to
            // '9'.
            if (!c.isDigit() || c.unicode() > '9') {
                return Invalid;
            }
        }
        return maximo_ > 0 && texto.toLongLong() > maximo_ ? Invalid : Acceptable;
    }

  private:
    int digitos_;
    int64_t maximo_;
};

}  // namespace

CampoInteiro::CampoInteiro(QWidget* pai, int digitos, int64_t maximo) : QLineEdit(pai) {
    setAlignment(Qt::AlignRight);
    setValidator(new ValidadorInteiro(digitos, maximo, this));
    setMaxLength(digitos);
    // Wide enough for one more digit than allowed, plus 16 pixels of margin.
    setFixedWidth(fontMetrics().horizontalAdvance(QString(digitos + 1, QLatin1Char('0'))) + 16);
}

int64_t CampoInteiro::Numero() const {
    return text().toLongLong();
}

void CampoInteiro::SetNumero(int64_t numero) {
    setText(QString::number(numero));
}
