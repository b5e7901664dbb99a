/*
 * Keeps a CTQCurrencyEx value at its precision. Every setter, assignment and arithmetic operator
 * changes the raw CURRENCY or the settings and then calls Normaliza, which rounds the magnitude to
 * the precision's unit by the mode and puts the sign back. Operations on doubles go through
 * AtribuiDouble, which keeps the old value when VarCyFromR8 fails. Addition and subtraction are
 * done in unsigned 64-bit arithmetic, so they wrap rather than fail.
 */
#include "foundation/currency_ex.h"

namespace {

// |v| as unsigned, so that the most negative value has a magnitude too.
uint64_t Magnitude(int64_t v) {
    // Negating in unsigned arithmetic gives INT64_MIN the magnitude 2^63, which a signed negation
    // cannot hold.
    return v < 0 ? 0 - static_cast<uint64_t>(v) : v;
}
int64_t ComSinal(uint64_t magnitude, bool negativo) {
    return static_cast<int64_t>(negativo ? 0 - magnitude : magnitude);
}

}  // namespace

CTQCurrencyEx::CTQCurrencyEx(double valor) {
    AtribuiDouble(valor);
}

CTQCurrencyEx::CTQCurrencyEx(CURRENCY valor) : valor_(valor) {}

// Copies the precision and mode along with the value, then rounds again by them.
CTQCurrencyEx::CTQCurrencyEx(const CTQCurrencyEx& outro)
    : valor_(outro.valor_), precisao_(outro.precisao_), modo_(outro.modo_) {
    Normaliza();
}

CTQCurrencyEx::CTQCurrencyEx(bool duasDecimais, bool arredonda, CURRENCY valor)
    : valor_(valor),
      precisao_(duasDecimais ? 2 : 4),
      modo_(arredonda ? kArredondaMeioAcima : kTrunca) {
    Normaliza();
}

CTQCurrencyEx::CTQCurrencyEx(bool duasDecimais, int32_t modo, CURRENCY valor)
    : valor_(valor), precisao_(duasDecimais ? 2 : 4), modo_(modo) {
    Normaliza();
}

void CTQCurrencyEx::DefinePrecisao(int casas) {
    precisao_ = casas == 0 ? 0 : (casas == 1 || casas == 2) ? 2 : 4;
    Normaliza();
}

void CTQCurrencyEx::DefineArredondamento(bool arredonda) {
    modo_ = arredonda ? kArredondaMeioAcima : kTrunca;
    Normaliza();
}

void CTQCurrencyEx::DefineModo(int32_t modo) {
    modo_ = modo;
    Normaliza();
}

void CTQCurrencyEx::DefinePrecisaoArredondamento(bool duasDecimais, bool arredonda) {
    precisao_ = duasDecimais ? 2 : 4;
    modo_ = arredonda ? kArredondaMeioAcima : kTrunca;
    Normaliza();
}

CTQCurrencyEx& CTQCurrencyEx::operator=(CURRENCY valor) {
    valor_ = valor;
    Normaliza();
    return *this;
}

CTQCurrencyEx& CTQCurrencyEx::operator=(double valor) {
    AtribuiDouble(valor);
    return *this;
}

CTQCurrencyEx& CTQCurrencyEx::operator=(const CTQCurrencyEx& outro) {
    // The other's value is read through its conversion, already rounded to its own settings, and
    // is then rounded again to this object's settings.
    valor_ = static_cast<CURRENCY>(outro);
    Normaliza();
    return *this;
}

CTQCurrencyEx& CTQCurrencyEx::operator+=(CURRENCY valor) {
    // The sum is taken modulo 2^64, so a result past the CURRENCY range wraps around instead of
    // failing.
    valor_.int64 = static_cast<int64_t>(static_cast<uint64_t>(valor_.int64) +
                                        static_cast<uint64_t>(valor.int64));
    Normaliza();
    return *this;
}

CTQCurrencyEx& CTQCurrencyEx::operator-=(CURRENCY valor) {
    valor_.int64 = static_cast<int64_t>(static_cast<uint64_t>(valor_.int64) -
                                        static_cast<uint64_t>(valor.int64));
    Normaliza();
    return *this;
}

CTQCurrencyEx& CTQCurrencyEx::operator*=(CURRENCY valor) {
    CURRENCY produto;
    if (SUCCEEDED(VarCyMul(valor_, valor, &produto))) {
        valor_ = produto;
    }
    Normaliza();
    return *this;
}

CTQCurrencyEx& CTQCurrencyEx::operator/=(CURRENCY valor) {
    // The quotient goes through doubles. A zero divisor gives an infinity or NaN, which
    // VarCyFromR8 rejects, so the value stays as it was.
    AtribuiDouble(ParaDouble(valor_) / ParaDouble(valor));
    return *this;
}

CTQCurrencyEx& CTQCurrencyEx::operator*=(double fator) {
    AtribuiDouble(ParaDouble(valor_) * fator);
    return *this;
}

CTQCurrencyEx& CTQCurrencyEx::operator/=(double divisor) {
    AtribuiDouble(ParaDouble(valor_) / divisor);
    return *this;
}

void CTQCurrencyEx::AtribuiDouble(double valor) {
    CURRENCY convertido;
    if (SUCCEEDED(VarCyFromR8(valor, &convertido))) {
        valor_ = convertido;
    }
    Normaliza();
}

void CTQCurrencyEx::Normaliza() {
    // Precision 4 needs no rounding, since a CURRENCY already holds four decimals.
    if (precisao_ != 0 && precisao_ != 2) {
        return;
    }
    // The unit is one cent (100) at precision 2 and one whole unit (10000) at precision 0.
    const uint64_t unidade = precisao_ == 2 ? 100 : 10000;
    const bool negativo = valor_.int64 < 0;
    uint64_t m = Magnitude(valor_.int64);
    switch (modo_) {
        case kTrunca:
            m -= m % unidade;
            break;
        case kArredondaMeioAcima:
            // At precision 0 the value is rounded to cents first, then to units.
            m += precisao_ == 2 ? 50 : 5050;
            m -= m % unidade;
            break;
        case kArredondaMeioPar: {
            const uint64_t resto = m % unidade;
            m -= resto;
            // At precision 2, 0.0250 leaves a remainder of 50, exactly half, beside an even 2
            // cents, so it stays 0.02; 0.0350 beside an odd 3 cents becomes 0.04.
            if (resto * 2 > unidade || (resto * 2 == unidade && (m / unidade) % 2 != 0)) {
                m += unidade;
            }
            break;
        }
        // An unknown mode leaves the value unrounded.
        default:
            return;
    }
    // Rounding acts on the magnitude, so every mode is symmetric around zero: -1.2350 under mode 0
    // at precision 2 gives -1.24.
    valor_.int64 = ComSinal(m, negativo);
}
