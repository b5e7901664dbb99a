/*
 * Checks the 16-bit day numbers: the expected values count days from 01/01/1927 = 28856 up to
 * 65535 on 04/06/2027, wrap to 1 the next day and end at 26508 on 31/12/2099, with 0 meaning no
 * date. Ordering and day arithmetic go through OrdemData, which keeps days in sequence across that
 * wrap. Text forms read two-digit years as strptime reads %y. Month-year values are a separate
 * count that rises by one each month.
 */
#include "foundation/dates.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Each case is checked three ways: encoding the calendar day, printing the number with a two-digit
// year, and decoding it back.
TEST(Datas, NumerosETextos) {
    struct Caso {
        unsigned dia, mes, ano;
        uint16_t numero;
        const char* texto;
    };
    for (const Caso& c : {
             // The first case has the same text as 01/01/2027, because two-digit output drops the
             // century; that is why reading printed text back is only checked for 1969–2068.
             Caso{1, 1, 1927, 28856, "01/01/27"},
             Caso{31, 12, 1999, 55518, "31/12/99"},
             Caso{1, 1, 2000, 55519, "01/01/00"},
             Caso{29, 2, 2000, 55578, "29/02/00"},
             Caso{1, 3, 2001, 55944, "01/03/01"},
             Caso{18, 6, 2010, 59340, "18/06/10"},
             Caso{31, 12, 2026, 65380, "31/12/26"},
             Caso{1, 1, 2027, 65381, "01/01/27"},
             Caso{4, 6, 2027, 65535, "04/06/27"},
             Caso{5, 6, 2027, 1, "05/06/27"},
             Caso{29, 2, 2028, 270, "29/02/28"},
             Caso{31, 12, 2099, 26508, "31/12/99"},
         }) {
        EXPECT_EQ(CodificaData(c.dia, c.mes, c.ano), c.numero)
            << c.dia << "/" << c.mes << "/" << c.ano;
        EXPECT_EQ(DataParaTexto(c.numero), c.texto) << c.numero;
        uint16_t d, m, a;
        DecodificaData(c.numero, &d, &m, &a);
        // Packing day, month and year-1900 into one integer reports a whole-date mismatch in one
        // failure; 18/06/2010 becomes 180000 + 600 + 110 = 180710.
        EXPECT_EQ(d * 10000 + m * 100 + (a - 1900), c.dia * 10000 + c.mes * 100 + (c.ano - 1900))
            << c.numero;
    }
    // A day past the month's end is clamped: 29/02/2001 gives 55943, one before 01/03/2001
    // (55944), which is 28/02/2001.
    EXPECT_EQ(CodificaData(29, 2, 2001), 55943);
    EXPECT_EQ(CodificaData(29, 2, 2027), CodificaData(28, 2, 2027));
    EXPECT_EQ(CodificaData(31, 4, 2010), CodificaData(30, 4, 2010));
    // All-zero input is the empty date 0, not an error.
    EXPECT_EQ(CodificaData(0, 0, 0), 0);
}

// Years under 100 are read as in strptime's %y: 0–68 become 2000–2068 and 69–99 become 1969–1999,
// for both day and month-year encoding.
TEST(Datas, AnosDeDoisDigitosComoStrptime) {
    struct Caso {
        unsigned ano;
        unsigned completo;
    };
    for (const Caso& c : {Caso{0, 2000}, Caso{26, 2026}, Caso{27, 2027}, Caso{68, 2068},
                          Caso{69, 1969}, Caso{99, 1999}}) {
        EXPECT_EQ(CodificaData(15, 3, c.ano), CodificaData(15, 3, c.completo)) << c.ano;
        EXPECT_EQ(CodificaMesAno(3, c.ano), CodificaMesAno(3, c.completo)) << c.ano;
    }
    // Four-digit years are taken as written, so "01/01/1927" is the window's first day while
    // "01/01/50" falls in 2050.
    EXPECT_EQ(TextoParaData("01/01/1927"), 28856);
    EXPECT_EQ(TextoParaData("01011950"), CodificaData(1, 1, 1950));
    EXPECT_EQ(TextoParaData("01/01/50"), CodificaData(1, 1, 2050));
    // 2149 is the month-year of 01/2027, so a two-digit "27" means 2027.
    EXPECT_EQ(TextoParaMesAno("01/27"), 2149);
    EXPECT_EQ(TextoParaMesAno("01/69"), CodificaMesAno(1, 1969));
}

// Days outside 01/01/1927–31/12/2099, day zero, and years that are neither two-digit nor inside
// the window (1848, 127) all encode to 0 and fail validation.
TEST(Datas, ForaDaJanelaNaoEhData) {
    EXPECT_EQ(CodificaData(1, 1, 2100), 0);
    EXPECT_EQ(CodificaData(31, 12, 1926), 0);
    EXPECT_EQ(CodificaData(0, 1, 1927), 0);
    EXPECT_EQ(CodificaData(1, 1, 1848), 0);
    EXPECT_EQ(CodificaData(1, 1, 127), 0);
    EXPECT_EQ(TextoParaData("01/01/2100"), 0);
    EXPECT_EQ(TextoParaData("31/12/1926"), 0);
    EXPECT_FALSE(DataTextoValida("01/01/2100"));
    EXPECT_FALSE(DataTextoValida("31/12/1926"));
    EXPECT_EQ(CodificaMesAno(1, 2100), 0);
    EXPECT_EQ(CodificaMesAno(12, 1926), 0);
    // Numbers between the last wrapped day and 01/01/1927 are no date.
    for (uint16_t n : {uint16_t{26509}, uint16_t{28855}}) {
        // Outputs are prefilled with 9 so the check proves decoding writes zeros for a non-date
        // instead of leaving them untouched.
        uint16_t d = 9, m = 9, a = 9;
        DecodificaData(n, &d, &m, &a);
        EXPECT_EQ(d + m + a, 0) << n;
        EXPECT_EQ(MesAnoDaData(n), 0) << n;
        // Numbers in the unused range still order after the last real day, 26508.
        EXPECT_GT(OrdemData(n), OrdemData(26508)) << n;
    }
}

// Walks every calendar day in the window with std::chrono, so any gap, duplicate or wrong leap day
// in the encoding breaks the run of consecutive numbers.
TEST(Datas, IdaEVoltaPorTodaAJanela) {
    using namespace std::chrono;
    uint32_t ordem_anterior = 0;
    uint16_t esperado = 28856;
    for (sys_days d = sys_days(1927y / January / 1); d <= sys_days(2099y / December / 31);
         d += days(1)) {
        const year_month_day ymd(d);
        const unsigned dia = static_cast<unsigned>(ymd.day());
        const unsigned mes = static_cast<unsigned>(ymd.month());
        const unsigned ano = static_cast<unsigned>(static_cast<int>(ymd.year()));
        const uint16_t n = CodificaData(dia, mes, ano);
        ASSERT_EQ(n, esperado) << dia << "/" << mes << "/" << ano;
        // OrdemData must rise strictly even across the wrap from 65535 to 1, and DataDaOrdem must
        // invert it.
        ASSERT_GT(OrdemData(n), ordem_anterior) << n;
        ASSERT_EQ(DataDaOrdem(OrdemData(n)), n);
        ordem_anterior = OrdemData(n);
        uint16_t d2, m2, a2;
        DecodificaData(n, &d2, &m2, &a2);
        ASSERT_EQ(d2, dia);
        ASSERT_EQ(m2, mes);
        ASSERT_EQ(a2, ano);
        // Only these years survive a two-digit round trip; 1950 prints as "50" and reads back as
        // 2050.
        if (ano >= 1969 && ano <= 2068) {
            ASSERT_EQ(TextoParaData(DataParaTexto(n)), n);
        }
        char exato[11];
        // The exact text switches to four digits outside 1969–2068, so every day in the window
        // round-trips.
        DataParaTextoExato(n, exato);
        ASSERT_EQ(TextoParaData(exato), n) << exato;
        ASSERT_EQ(MesAnoDaData(n), CodificaMesAno(mes, ano));
        // After 65535 the expected number skips 0, the no-date value, and goes on at 1.
        esperado = esperado == 65535 ? 1 : esperado + 1;
    }
    // One past 31/12/2099's 26508, so the loop did reach the window's last day.
    EXPECT_EQ(esperado, 26509);
}

TEST(Datas, OrdemDistanciaESomaAtravessamAsViradas) {
    const uint16_t fim2026 = CodificaData(31, 12, 2026);
    const uint16_t inicio2027 = CodificaData(1, 1, 2027);
    const uint16_t antesDaVolta = CodificaData(4, 6, 2027);
    const uint16_t depoisDaVolta = CodificaData(5, 6, 2027);
    const uint16_t ultimo = CodificaData(31, 12, 2099);
    EXPECT_LT(OrdemData(0), OrdemData(28856));
    EXPECT_LT(OrdemData(antesDaVolta), OrdemData(depoisDaVolta));
    // DiasEntre counts from the first argument to the second: 31/12/2026 to 05/06/2027 is 156
    // days, so the reverse order gives -156.
    EXPECT_EQ(DiasEntre(fim2026, inicio2027), 1);
    EXPECT_EQ(DiasEntre(antesDaVolta, depoisDaVolta), 1);
    EXPECT_EQ(DiasEntre(depoisDaVolta, fim2026), -156);
    EXPECT_EQ(SomaDias(antesDaVolta, 1), depoisDaVolta);
    EXPECT_EQ(SomaDias(depoisDaVolta, -1), antesDaVolta);
    EXPECT_EQ(SomaDias(inicio2027, -1), fim2026);
    // Stepping past either end of the window, or starting from the empty date, gives 0.
    EXPECT_EQ(SomaDias(ultimo, 1), 0);
    EXPECT_EQ(SomaDias(28856, -1), 0);
    EXPECT_EQ(SomaDias(0, 3), 0);
    // Arguments are the date, then the first and last day of the period; both ends are inclusive.
    EXPECT_TRUE(DataNoPeriodo(depoisDaVolta, fim2026, CodificaData(15, 3, 2030)));
    EXPECT_TRUE(DataNoPeriodo(fim2026, fim2026, depoisDaVolta));
    EXPECT_FALSE(DataNoPeriodo(fim2026, inicio2027, depoisDaVolta));
    EXPECT_FALSE(DataNoPeriodo(CodificaData(16, 3, 2030), fim2026, CodificaData(15, 3, 2030)));
    // An end of 0 leaves the period open, even though 0 orders before every real date.
    EXPECT_TRUE(DataNoPeriodo(ultimo, inicio2027, 0));
    // DataAntes is strict: a date is not before itself, and 0 is before the first day.
    EXPECT_TRUE(DataAntes(0, 28856));
    EXPECT_TRUE(DataAntes(antesDaVolta, depoisDaVolta));
    EXPECT_FALSE(DataAntes(depoisDaVolta, depoisDaVolta));
}

TEST(Datas, DecodificaAceitaSaidasNulas) {
    uint16_t ano = 0;
    DecodificaData(59340, nullptr, nullptr, &ano);
    EXPECT_EQ(ano, 2010);
    uint16_t d = 9, m = 9, a = 9;
    DecodificaData(0, &d, &m, &a);
    EXPECT_EQ(d + m + a, 0);
}

TEST(Datas, MesForaDoIntervaloNaoEhData) {
    EXPECT_EQ(CodificaData(1, 13, 2010), 0);
    EXPECT_EQ(CodificaData(1, 0, 2010), 0);
    EXPECT_EQ(TextoParaData("01/13/10"), 0);
    EXPECT_EQ(CodificaMesAno(13, 2010), 0);
    EXPECT_EQ(TextoParaMesAno("00/10"), 0);
}

// Text is read as dd/mm/yy, dd/mm/yyyy or the same digits without separators; anything after a
// whole date is ignored.
TEST(Datas, Textos) {
    struct Caso {
        const char* texto;
        uint16_t numero;
    };
    for (const Caso& c :
         {Caso{"18/06/2010", 59340}, Caso{"18/06/10", 59340}, Caso{"180610", 59340},
          Caso{"18062010", 59340}, Caso{"18/06/1810", 0}, Caso{"00/00/00", 0}, Caso{"", 0},
          Caso{"31/12/99", 55518}, Caso{"01/01/27", 65381}, Caso{"01/01/2027", 65381},
          Caso{"15/03/2030", 1015}, Caso{"18/06/2010 e mais texto depois", 59340}}) {
        EXPECT_EQ(TextoParaData(c.texto), c.numero) << c.texto;
    }
    EXPECT_EQ(DataParaTexto(0), "00/00/00");
    struct Exato {
        uint16_t numero;
        const char* texto;
    };
    for (const Exato& c : {Exato{CodificaData(1, 2, 1950), "01/02/1950"},
                           Exato{CodificaData(31, 12, 1968), "31/12/1968"},
                           Exato{CodificaData(1, 1, 1969), "01/01/69"},
                           Exato{CodificaData(31, 12, 2068), "31/12/68"},
                           Exato{CodificaData(1, 1, 2069), "01/01/2069"}, Exato{0, "00/00/00"}}) {
        char exato[11];
        DataParaTextoExato(c.numero, exato);
        EXPECT_STREQ(exato, c.texto);
        EXPECT_EQ(TextoParaData(exato), c.numero) << c.texto;
    }
    EXPECT_EQ(DataParaTexto(59340), "18/06/10");
    char buf[9];
    DataParaTexto(55518, buf);
    EXPECT_STREQ(buf, "31/12/99");
}

// Month-year values rise by one per month: 949 for 01/1927, 1824 for 12/1999, 1825 for 01/2000.
// Unlike day numbers they do not wrap, and they reach 3024 at 12/2099.
TEST(Datas, MesAno) {
    EXPECT_EQ(CodificaMesAno(1, 1927), 949);
    EXPECT_EQ(CodificaMesAno(12, 1999), 1824);
    EXPECT_EQ(CodificaMesAno(1, 2000), 1825);
    EXPECT_EQ(CodificaMesAno(6, 10), 1950);
    EXPECT_EQ(CodificaMesAno(12, 2026), 2148);
    EXPECT_EQ(CodificaMesAno(0, 0), 0);
    uint16_t m, a;
    DecodificaMesAno(1824, &m, &a);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(a, 1999);
    DecodificaMesAno(1825, &m, &a);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(a, 2000);
    EXPECT_EQ(MesAnoDaData(59340), 1950);
    EXPECT_EQ(MesAnoDaData(0), 0);
    EXPECT_EQ(MesAnoParaTexto(1950), "06/10");
    EXPECT_EQ(TextoParaMesAno("06/10"), 1950);
    EXPECT_EQ(TextoParaMesAno("12/99"), 1824);
    EXPECT_EQ(CodificaMesAno(1, 2027), 2149);
    EXPECT_EQ(CodificaMesAno(12, 2099), 3024);
    // Day number 1 is 05/06/2027, so its month-year is 06/2027.
    EXPECT_EQ(MesAnoDaData(1), CodificaMesAno(6, 2027));
    EXPECT_EQ(MesAnoParaTexto(2149), "01/27");
    for (uint16_t v = 949; v <= 3024; ++v) {
        DecodificaMesAno(v, &m, &a);
        ASSERT_EQ(CodificaMesAno(m, a), v);
        if (a >= 1969 && a <= 2068) {
            ASSERT_EQ(TextoParaMesAno(MesAnoParaTexto(v)), v);
        }
    }
    // One past 12/2099 decodes to zero month and year.
    DecodificaMesAno(3025, &m, &a);
    EXPECT_EQ(m + a, 0);
}

// The day is clamped to the month's length, leap years included: day 31 in 02/2000 becomes 29.
TEST(Datas, DiaDoMesAnoLimitadoAoTamanhoDoMes) {
    EXPECT_EQ(DataDoMesAno(31, CodificaMesAno(2, 2000)), CodificaData(29, 2, 2000));
    EXPECT_EQ(DataDoMesAno(31, CodificaMesAno(2, 2001)), CodificaData(28, 2, 2001));
    EXPECT_EQ(DataDoMesAno(31, CodificaMesAno(4, 2010)), CodificaData(30, 4, 2010));
    EXPECT_EQ(DataDoMesAno(18, 1950), 59340);
    EXPECT_EQ(DataDoMesAno(31, CodificaMesAno(2, 2028)), CodificaData(29, 2, 2028));
    EXPECT_EQ(DataDoMesAno(31, CodificaMesAno(5, 2027)), CodificaData(31, 5, 2027));
}

TEST(Datas, ApenasDigitos) {
    EXPECT_EQ(ApenasDigitos("18/06-2010 x9"), "180620109");
    EXPECT_EQ(ApenasDigitos("abc"), "");
}

// Unlike CodificaData, which clamps 29/02/2001 to 28/02, validation rejects a day past the month's
// end; six undelimited digits are accepted.
TEST(Datas, DataTextoValida) {
    struct Caso {
        const char* texto;
        bool valida;
    };
    for (const Caso& c :
         {Caso{"18/06/2010", true}, Caso{"29/02/2000", true}, Caso{"29/02/2001", false},
          Caso{"28/02/01", true}, Caso{"31/04/10", false}, Caso{"00/01/10", false},
          Caso{"01/13/10", false}, Caso{"01/00/10", false}, Caso{"18/06/1810", false},
          Caso{"", false}, Caso{"310110", true}, Caso{"29/02/2028", true},
          Caso{"29/02/2100", false}, Caso{"31/12/2099", true}}) {
        EXPECT_EQ(DataTextoValida(c.texto), c.valida) << c.texto;
    }
}

}  // namespace
