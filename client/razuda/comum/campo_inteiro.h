// CampoInteiro: an edit for a whole number that cannot be negative, right-aligned, with at most
// a given number of digits and, optionally, a largest value: a keystroke that would break either
// limit is refused and the text stays as it was.
#pragma once

#include <QLineEdit>

#include <cstdint>

class CampoInteiro : public QLineEdit {
    Q_OBJECT

  public:
    // `maximo` 0: only the digits limit.
    CampoInteiro(QWidget* pai, int digitos, int64_t maximo = 0);

    // The number typed; 0 when empty.
    int64_t Numero() const;
    void SetNumero(int64_t numero);
};
