// CTQCurrencyEx: a money value kept at a precision (0, 2 or 4 decimals) by a rounding mode
// (0 half away from zero, 1 truncate toward zero, 2 half to even). The value is normalised to its
// precision after every change of value, precision or mode; at precision 4 it never changes.
#pragma once

#include <concepts>
#include <cstdint>

#include "foundation/currency.h"

class CTQCurrencyEx {
  public:
    static constexpr int32_t kArredondaMeioAcima = 0;
    static constexpr int32_t kTrunca = 1;
    static constexpr int32_t kArredondaMeioPar = 2;

    CTQCurrencyEx() = default;
    CTQCurrencyEx(double valor);
    CTQCurrencyEx(CURRENCY valor);
    CTQCurrencyEx(const CTQCurrencyEx& outro);
    // Precision 2 when `duasDecimais`, else 4; mode 0 when `arredonda`, else 1.
    CTQCurrencyEx(bool duasDecimais, bool arredonda, CURRENCY valor);
    CTQCurrencyEx(bool duasDecimais, int32_t modo, CURRENCY valor);
    virtual ~CTQCurrencyEx() = default;

    // 0 -> 0 decimals, 1 or 2 -> 2 decimals, anything else -> 4.
    void DefinePrecisao(int casas);
    void DefineArredondamento(bool arredonda);
    void DefineModo(int32_t modo);
    void DefinePrecisaoArredondamento(bool duasDecimais, bool arredonda);

    CTQCurrencyEx& operator=(CURRENCY valor);
    CTQCurrencyEx& operator=(double valor);
    // Takes the other's value; keeps this object's precision and mode.
    CTQCurrencyEx& operator=(const CTQCurrencyEx& outro);
    CTQCurrencyEx& operator+=(CURRENCY valor);
    CTQCurrencyEx& operator-=(CURRENCY valor);
    CTQCurrencyEx& operator*=(CURRENCY valor);
    CTQCurrencyEx& operator/=(CURRENCY valor);
    CTQCurrencyEx& operator*=(double fator);
    CTQCurrencyEx& operator/=(double divisor);

    operator CURRENCY() const { return valor_; }
    operator double() const { return ParaDouble(valor_); }
    int16_t Precisao() const { return precisao_; }
    int32_t Modo() const { return modo_; }

  private:
    void Normaliza();
    // Assigns a double result; an overflow leaves the value unchanged.
    void AtribuiDouble(double valor);

    CURRENCY valor_{};
    int16_t precisao_ = 4;
    int32_t modo_ = kTrunca;
};

// Money operands of the free operators: a plain CURRENCY or a CTQCurrencyEx (read normalised).
template <class T>
concept OperandoMonetario = std::same_as<T, CURRENCY> || std::same_as<T, CTQCurrencyEx>;

template <OperandoMonetario T>
CURRENCY ValorMonetario(const T& v) {
    return static_cast<CURRENCY>(v);
}

template <OperandoMonetario A, OperandoMonetario B>
CURRENCY operator+(const A& a, const B& b) {
    return {static_cast<int64_t>(static_cast<uint64_t>(ValorMonetario(a).int64) +
                                 static_cast<uint64_t>(ValorMonetario(b).int64))};
}
template <OperandoMonetario A, OperandoMonetario B>
CURRENCY operator-(const A& a, const B& b) {
    return {static_cast<int64_t>(static_cast<uint64_t>(ValorMonetario(a).int64) -
                                 static_cast<uint64_t>(ValorMonetario(b).int64))};
}
// Product and quotient at full precision; an overflow gives the left operand unchanged.
template <OperandoMonetario A, OperandoMonetario B>
CURRENCY operator*(const A& a, const B& b) {
    CTQCurrencyEx r(ValorMonetario(a));
    r *= ValorMonetario(b);
    return r;
}
template <OperandoMonetario A, OperandoMonetario B>
CURRENCY operator/(const A& a, const B& b) {
    CTQCurrencyEx r(ValorMonetario(a));
    r /= ValorMonetario(b);
    return r;
}
template <OperandoMonetario A>
CURRENCY operator-(const A& a) {
    return {static_cast<int64_t>(0 - static_cast<uint64_t>(ValorMonetario(a).int64))};
}
template <OperandoMonetario A, OperandoMonetario B>
bool operator==(const A& a, const B& b) {
    return ValorMonetario(a).int64 == ValorMonetario(b).int64;
}
template <OperandoMonetario A, OperandoMonetario B>
auto operator<=>(const A& a, const B& b) {
    return ValorMonetario(a).int64 <=> ValorMonetario(b).int64;
}
