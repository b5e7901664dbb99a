/*
 * Tests the fixed-point money type, which counts ten-thousandths in a 64-bit integer. The tests
 * cover its conversions from double and its exact multiplication, both rounding halves to even,
 * and CTQCurrencyEx, which cuts or rounds each stored value to its precision and mode. They also
 * cover the report accumulator ValorRelatorio and the Brazilian money text in both directions.
 * Overflow and division by zero are checked to leave values untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/money.h"

namespace {

// Builds a CURRENCY from ten-thousandths: Cy(12345) is 1,2345.
constexpr CURRENCY Cy(int64_t dezMilesimos) {
    return CURRENCY{dezMilesimos};
}

// 0.03125 is 312.5 ten-thousandths and goes down to the even 312. 0.09375 is 937.5 and goes up to
// 938.
TEST(Moeda, ConversaoDeDoubleArredondaAoParMaisProximo) {
    struct Caso {
        double valor;
        int64_t esperado;
    };
    // 1/32 and 3/32 are exact doubles that fall halfway between two ten-thousandths.
    for (const Caso& c : {Caso{1.5, 15000}, Caso{0.03125, 312}, Caso{0.09375, 938},
                          Caso{-0.03125, -312}, Caso{1234.56789, 12345679}, Caso{-0.5, -5000}}) {
        // Starting at 99 shows the result is written on success.
        CURRENCY r{99};
        ASSERT_EQ(VarCyFromR8(c.valor, &r), S_OK);
        EXPECT_EQ(r.int64, c.esperado) << c.valor;
    }
    // Overflow, NaN and infinity all fail with DISP_E_OVERFLOW and leave the output at its
    // previous 7.
    CURRENCY r{7};
    EXPECT_EQ(VarCyFromR8(1e300, &r), DISP_E_OVERFLOW);
    EXPECT_EQ(VarCyFromR8(std::numeric_limits<double>::quiet_NaN(), &r), DISP_E_OVERFLOW);
    EXPECT_EQ(VarCyFromR8(std::numeric_limits<double>::infinity(), &r), DISP_E_OVERFLOW);
    EXPECT_EQ(r.int64, 7);
    double d;
    VarR8FromCy(Cy(12345), &d);
    EXPECT_DOUBLE_EQ(d, 1.2345);
}

// The product is computed exactly before rounding half to even: 0,0005 × 0,5 = 0,00025 goes to 2
// ten-thousandths, and 0,00075 goes to 8.
TEST(Moeda, MultiplicacaoExataComArredondamentoAoPar) {
    CURRENCY r;
    ASSERT_EQ(VarCyMul(Cy(15000), Cy(20000), &r), S_OK);
    EXPECT_EQ(r.int64, 30000);
    ASSERT_EQ(VarCyMul(Cy(5), Cy(5000), &r), S_OK);  // 0.0005 * 0.5 = 0.00025 -> 0.0002
    EXPECT_EQ(r.int64, 2);
    ASSERT_EQ(VarCyMul(Cy(15), Cy(5000), &r), S_OK);  // 0.00075 -> 0.0008
    EXPECT_EQ(r.int64, 8);
    ASSERT_EQ(VarCyMul(Cy(-15), Cy(5000), &r), S_OK);
    EXPECT_EQ(r.int64, -8);
    // 922 trillion squared does not fit.
    EXPECT_EQ(VarCyMul(Cy(INT64_MAX), Cy(20000), &r), DISP_E_OVERFLOW);
}

// Modes as the cases show: 0 rounds halves away from zero (-1,2350 → -1,24), 1 cuts toward zero,
// and 2 rounds halves to even. An unknown mode such as 7 leaves the value as it is. At precision
// 0, mode 0 sends 1,4950 up to 2 but 1,4949 down to 1. Precision 4 leaves every value alone.
TEST(CTQCurrencyEx, NormalizacaoEmTodosOsModosEPrecisoes) {
    struct Caso {
        int precisao;
        int32_t modo;
        int64_t valor;
        int64_t esperado;
    };
    const Caso casos[] = {
        {2, 1, 12399, 12300}, {2, 0, 12399, 12400},   {2, 0, -12350, -12400},
        {2, 2, 12350, 12400}, {2, 2, 12250, 12200},   {2, 2, -12250, -12200},
        {2, 2, 12251, 12300}, {2, 1, -12399, -12300}, {2, 0, 12349, 12300},
        {0, 1, 19999, 10000}, {0, 1, -19999, -10000}, {0, 0, 14950, 20000},
        {0, 0, 14949, 10000}, {0, 0, -15000, -20000}, {0, 2, 25000, 20000},
        {0, 2, 35000, 40000}, {0, 2, 25001, 30000},   {0, 2, -25000, -20000},
        {4, 0, 12345, 12345}, {4, 1, 12345, 12345},   {4, 2, 12345, 12345},
        {2, 7, 12399, 12399},
    };
    // Precision and mode are set before the value, because the assignment is what normalizes.
    for (const Caso& c : casos) {
        CTQCurrencyEx v;
        v.DefinePrecisao(c.precisao);
        v.DefineModo(c.modo);
        v = Cy(c.valor);
        EXPECT_EQ(static_cast<CURRENCY>(v).int64, c.esperado)
            << "precisão " << c.precisao << " modo " << c.modo << " valor " << c.valor;
    }
}

// Defaults are precision 4 and mode 1. In the three-argument constructor, the first flag selects
// two decimals, and the second selects mode 0 when true and mode 1 when false, unless
// kArredondaMeioPar is passed.
TEST(CTQCurrencyEx, ConstrutoresESetters) {
    CTQCurrencyEx padrao;
    EXPECT_EQ(padrao.Precisao(), 4);
    EXPECT_EQ(padrao.Modo(), 1);
    EXPECT_EQ(static_cast<CURRENCY>(padrao).int64, 0);

    // The double constructor rounds to four decimals: 12345.6 ten-thousandths gives 12346.
    EXPECT_EQ(static_cast<CURRENCY>(CTQCurrencyEx(1.23456)).int64, 12346);
    EXPECT_EQ(static_cast<CURRENCY>(CTQCurrencyEx(Cy(12399))).int64, 12399);

    CTQCurrencyEx arred(true, true, Cy(12399));
    EXPECT_EQ(arred.Precisao(), 2);
    EXPECT_EQ(arred.Modo(), 0);
    EXPECT_EQ(static_cast<CURRENCY>(arred).int64, 12400);

    CTQCurrencyEx trunc(true, false, Cy(12399));
    EXPECT_EQ(trunc.Modo(), 1);
    EXPECT_EQ(static_cast<CURRENCY>(trunc).int64, 12300);

    CTQCurrencyEx par(true, CTQCurrencyEx::kArredondaMeioPar, Cy(12250));
    EXPECT_EQ(par.Modo(), 2);
    EXPECT_EQ(static_cast<CURRENCY>(par).int64, 12200);

    CTQCurrencyEx quatro(false, true, Cy(12399));
    EXPECT_EQ(quatro.Precisao(), 4);
    EXPECT_EQ(static_cast<CURRENCY>(quatro).int64, 12399);

    const CTQCurrencyEx copia(arred);
    EXPECT_EQ(copia.Precisao(), 2);
    EXPECT_EQ(copia.Modo(), 0);

    // Precisions 1 and 3 are raised to 2 and 4. Changing precision renormalizes the stored value
    // at once: 1,2399 becomes 1,23, then 1 at precision 0.
    CTQCurrencyEx v(Cy(12399));
    v.DefinePrecisao(1);
    EXPECT_EQ(v.Precisao(), 2);
    EXPECT_EQ(static_cast<CURRENCY>(v).int64, 12300);
    v.DefinePrecisao(3);
    EXPECT_EQ(v.Precisao(), 4);
    v.DefinePrecisao(0);
    EXPECT_EQ(static_cast<CURRENCY>(v).int64, 10000);

    CTQCurrencyEx w(Cy(12399));
    w.DefinePrecisaoArredondamento(true, true);
    EXPECT_EQ(static_cast<CURRENCY>(w).int64, 12400);
    w.DefineArredondamento(false);
    EXPECT_EQ(w.Modo(), 1);
}

// Each compound result is cut to two decimals. Traced: 3,14 × 2 = 6,28; ÷ 3 = 2,0933 → 2,09; × 1,5
// = 3,135 → 3,13; ÷ 2 = 1,565 → 1,56.
TEST(CTQCurrencyEx, OperacoesCompostasNormalizam) {
    CTQCurrencyEx v(true, false, Cy(0));
    v += Cy(12399);
    EXPECT_EQ(static_cast<CURRENCY>(v).int64, 12300);
    v -= Cy(10001);
    EXPECT_EQ(static_cast<CURRENCY>(v).int64, 2200);
    v = 3.14159;
    EXPECT_EQ(static_cast<CURRENCY>(v).int64, 31400);
    v *= Cy(20000);
    EXPECT_EQ(static_cast<CURRENCY>(v).int64, 62800);
    v /= Cy(30000);
    EXPECT_EQ(static_cast<CURRENCY>(v).int64, 20900);
    v *= 1.5;
    EXPECT_EQ(static_cast<CURRENCY>(v).int64, 31300);
    v /= 2.0;
    EXPECT_EQ(static_cast<CURRENCY>(v).int64, 15600);
    EXPECT_DOUBLE_EQ(static_cast<double>(v), 1.56);

    // Assigning from another CTQCurrencyEx takes its value but keeps this object's precision 2 and
    // truncation, so 9,9999 becomes 9,99.
    CTQCurrencyEx outro(Cy(99999));
    v = outro;  // takes the value, keeps its own precision
    EXPECT_EQ(v.Precisao(), 2);
    EXPECT_EQ(static_cast<CURRENCY>(v).int64, 99900);
}

// Division by zero, an overflowing product and a NaN assignment each leave the value unchanged
// instead of raising.
TEST(CTQCurrencyEx, EstouroDeixaOValorComoEstava) {
    CTQCurrencyEx v(Cy(12345));
    v /= Cy(0);
    EXPECT_EQ(static_cast<CURRENCY>(v).int64, 12345);
    v /= 0.0;
    EXPECT_EQ(static_cast<CURRENCY>(v).int64, 12345);
    v *= 1e300;
    EXPECT_EQ(static_cast<CURRENCY>(v).int64, 12345);
    v = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(static_cast<CURRENCY>(v).int64, 12345);
}

// The free operators return plain CURRENCY and do not normalize the result: 1,23 ÷ 2 gives 0,615,
// not 0,61.
TEST(CTQCurrencyEx, OperadoresLivresAceitamOsDoisTipos) {
    const CTQCurrencyEx a(true, false, Cy(12399));  // reads 1,2300
    const CURRENCY b = Cy(10000);
    EXPECT_EQ((a + b).int64, 22300);
    EXPECT_EQ((b + a).int64, 22300);
    EXPECT_EQ((a + a).int64, 24600);
    EXPECT_EQ((b + b).int64, 20000);
    EXPECT_EQ((a - b).int64, 2300);
    EXPECT_EQ((a * Cy(20000)).int64, 24600);
    EXPECT_EQ((a / Cy(20000)).int64, 6150);
    EXPECT_EQ((-a).int64, -12300);
    EXPECT_EQ((-b).int64, -10000);
    EXPECT_TRUE(a == Cy(12300));
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(b < a);
    EXPECT_TRUE(b <= a);
    EXPECT_TRUE(a > b);
    EXPECT_TRUE(a >= a);
    EXPECT_TRUE(Cy(-1) < Cy(0));
}

// Opera applies '+', '-', '*' or '/' to the running value.
TEST(ValorRelatorio, OperacoesEPrecisao) {
    ValorRelatorio total;
    total.Opera('+', Cy(12345));
    total.Opera('+', Cy(10000));
    EXPECT_EQ(total.Valor().int64, 22345);
    total.Opera('-', Cy(345));
    EXPECT_EQ(total.Valor().int64, 22000);
    total.Opera('*', Cy(20000));
    EXPECT_EQ(total.Valor().int64, 44000);
    total.Opera('/', Cy(40000));
    EXPECT_EQ(total.Valor().int64, 11000);
    // Division by zero and an unknown operator both leave the total at 1,1.
    total.Opera('/', Cy(0));
    EXPECT_EQ(total.Valor().int64, 11000);
    total.Opera('?', Cy(1));
    EXPECT_EQ(total.Valor().int64, 11000);

    // With two decimals and the default constructor, results are cut: 1,2399 is kept as 1,23.
    ValorRelatorio centavos;
    centavos.DefineDuasDecimais();
    centavos.Opera('+', Cy(12399));
    EXPECT_EQ(centavos.Valor().int64, 12300);

    // The constructor's second argument makes the two-decimal total round instead: 1,2399 → 1,24,
    // and 1,24 − 2 = -0,76.
    ValorRelatorio arredondado(Cy(0), true);
    arredondado.DefineDuasDecimais();
    arredondado.Opera('+', Cy(12399));
    EXPECT_EQ(arredondado.Valor().int64, 12400);
    arredondado.Opera('-', Cy(20000));
    EXPECT_EQ(arredondado.Valor().int64, -7600);
}

// The fraction keeps at least two and at most four digits. The whole part is grouped by thousands.
// INT64_MIN works because its magnitude is taken as unsigned.
TEST(TextoMonetario, FormataValor) {
    struct Caso {
        int64_t valor;
        const char* texto;
    };
    for (const Caso& c :
         {Caso{0, "0,00"}, Caso{5000, "0,50"}, Caso{12345, "1,2345"}, Caso{12340, "1,234"},
          Caso{12340000, "1.234,00"}, Caso{12345678912, "1.234.567,8912"}, Caso{-120000, "-12,00"},
          Caso{-50, "-0,005"}, Caso{1000000000, "100.000,00"},
          Caso{INT64_MIN, "-922.337.203.685.477,5808"}}) {
        EXPECT_EQ(FormataValor(Cy(c.valor)), c.texto);
    }
}

// Decimals are cut, never rounded, padded with zeros when more are asked for, and omitted for zero
// or fewer.
TEST(TextoMonetario, FormataValorDecimais) {
    EXPECT_EQ(FormataValorDecimais(Cy(12399), 2), "1,23");
    EXPECT_EQ(FormataValorDecimais(Cy(12399), 6), "1,239900");
    EXPECT_EQ(FormataValorDecimais(Cy(12399), 0), "1");
    EXPECT_EQ(FormataValorDecimais(Cy(12399), -1), "1");
    EXPECT_EQ(FormataValorDecimais(Cy(-12345678900), 2), "-1.234.567,89");
    EXPECT_EQ(FormataValorDecimais(Cy(0), 2), "0,00");
}

TEST(TextoMonetario, TextoParaValor) {
    struct Caso {
        const char* texto;
        int64_t valor;
    };
    // "1,234567" has six decimals, so two digits are cut and 12345 remains. A text whose digits
    // overflow gives 0. Only the first 25 characters are read.
    for (const Caso& c :
         {Caso{"1.234,56", 12345600}, Caso{"10.50", 105000}, Caso{"10,50", 105000},
          Caso{"1050", 10500000}, Caso{"10.,50", 105000}, Caso{"-3,2", -32000},
          Caso{"3,2-", -32000}, Caso{"1,234567", 12345}, Caso{"", 0}, Caso{"R$ 1.000,00", 10000000},
          Caso{"0,01", 100}, Caso{"99999999999999999999999", 0},
          Caso{"1234567890123456789012345678", 0}}) {
        EXPECT_EQ(TextoParaValor(c.texto).int64, c.valor) << c.texto;
    }
    // Whatever FormataValor writes, TextoParaValor reads back to the same value.
    for (int64_t v : {int64_t{0}, int64_t{12345600}, int64_t{-987654321}, int64_t{1}}) {
        EXPECT_EQ(TextoParaValor(FormataValor(Cy(v))).int64, v);
    }
}

}  // namespace
