/*
 * Checks the program clock: round trips between SYSTEMTIME and FILETIME, the shift that a
 * TQ_DATETIME value applies to a local time, the values that are ignored and the ones that raise
 * CTQException, and that the program's current time follows the registry value at each read. Em
 * and ComoSystemTime build and read the FILETIME values of the cases, and DefineTQDateTime writes
 * the value under kChaveAmbiente in the machine hive.
 */
#include "foundation/clock.h"

#include <gtest/gtest.h>

#include "foundation/dates.h"
#include "foundation/exception.h"
#include "foundation/registry.h"
#include "foundation/test_support.h"

namespace {

// Builds the moment at a whole minute, with seconds and milliseconds at zero; an impossible date
// raises CTQException through Helper_SystemTimeToFileTime.
FILETIME Em(uint16_t dia, uint16_t mes, uint16_t ano, uint16_t hora, uint16_t minuto) {
    SYSTEMTIME st;
    st.wDay = dia;
    st.wMonth = mes;
    st.wYear = ano;
    st.wHour = hora;
    st.wMinute = minuto;
    return Helper_SystemTimeToFileTime(st);
}

SYSTEMTIME ComoSystemTime(const FILETIME& ft) {
    SYSTEMTIME st;
    EXPECT_TRUE(FileTimeToSystemTime(ft, &st));
    return st;
}

void DefineTQDateTime(const std::string& valor) {
    CRegistro reg;
    ASSERT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, kChaveAmbiente), ERROR_SUCCESS);
    ASSERT_EQ(reg.GravaTexto("TQ_DATETIME", valor), ERROR_SUCCESS);
}

TEST(Relogio, ConversoesDeFileTime) {
    SYSTEMTIME st;
    st.wYear = 2010;
    st.wMonth = 6;
    st.wDay = 18;
    st.wHour = 10;
    st.wMinute = 30;
    st.wSecond = 15;
    st.wMilliseconds = 250;
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(st, &ft));
    const SYSTEMTIME volta = ComoSystemTime(ft);
    EXPECT_EQ(volta.wYear, 2010);
    EXPECT_EQ(volta.wMonth, 6);
    EXPECT_EQ(volta.wDay, 18);
    EXPECT_EQ(volta.wDayOfWeek, 5);  // a Friday
    EXPECT_EQ(volta.wSecond, 15);
    EXPECT_EQ(volta.wMilliseconds, 250);

    SYSTEMTIME epoca;
    epoca.wYear = 1601;
    epoca.wMonth = 1;
    epoca.wDay = 1;
    ASSERT_TRUE(SystemTimeToFileTime(epoca, &ft));
    // 01/01/1601 00:00 is the zero of the FILETIME count.
    EXPECT_EQ(ft.Valor(), 0u);

    // Each case breaks one field: 30 February, month 13, hour 24, the year 1600 before the
    // FILETIME zero, and 1000 milliseconds.
    for (SYSTEMTIME ruim :
         {SYSTEMTIME{2010, 2, 0, 30, 0, 0, 0, 0}, SYSTEMTIME{2010, 13, 0, 1, 0, 0, 0, 0},
          SYSTEMTIME{2010, 1, 0, 1, 24, 0, 0, 0}, SYSTEMTIME{1600, 1, 0, 1, 0, 0, 0, 0},
          SYSTEMTIME{2010, 1, 0, 1, 0, 0, 0, 1000}}) {
        EXPECT_FALSE(SystemTimeToFileTime(ruim, &ft));
        EXPECT_THROW(Helper_SystemTimeToFileTime(ruim), CTQException);
    }
}

// S is 01/01/2005 08:00 and R is 18/06/2010 10:00, so the real 10:30 lies 30 minutes past R and
// the program reads 01/01/2005 08:30.
TEST(Relogio, DeslocamentoDocumentado) {
    const FILETIME real = Em(18, 6, 2010, 10, 30);
    const SYSTEMTIME programa = ComoSystemTime(
        AplicaDeslocamento(real, "1;01/01/2005;08:00:00:000;18/06/2010;10:00:00:000"));
    EXPECT_EQ(programa.wDay, 1);
    EXPECT_EQ(programa.wMonth, 1);
    EXPECT_EQ(programa.wYear, 2005);
    EXPECT_EQ(programa.wHour, 8);
    EXPECT_EQ(programa.wMinute, 30);
}

TEST(Relogio, ValoresIgnorados) {
    const FILETIME real = Em(18, 6, 2010, 10, 30);
    // An empty value, an enable of 0, a value whose last field lacks its milliseconds, and text
    // with no fields all leave the real time unchanged.
    for (const char* valor : {"", "0;01/01/2005;08:00:00:000;18/06/2010;10:00:00:000",
                              "1;01/01/2005;08:00:00:000;18/06/2010;10:00:00", "lixo"}) {
        EXPECT_EQ(AplicaDeslocamento(real, valor).Valor(), real.Valor()) << valor;
    }
}

// 31/02 has all fifteen fields, so it is not ignored, and the conversion of S fails.
TEST(Relogio, DataImpossivelLevantaExcecao) {
    const FILETIME real = Em(18, 6, 2010, 10, 30);
    try {
        AplicaDeslocamento(real, "1;31/02/2005;08:00:00:000;18/06/2010;10:00:00:000");
        FAIL() << "sem exceção";
    } catch (const CTQException& e) {
        EXPECT_EQ(e.GetMensagem(), "Helper_SystemTimeToFileTime: SystemTimeToFileTime");
        EXPECT_EQ(e.SistemaOrigem(), 1u);
        EXPECT_NE(e.GetErroSO(), 0u);
    }
}

TEST(Relogio, RelogioDoProgramaLeODeslocamentoDoRegistroACadaLeitura) {
    HivesTemporarios hives;
    SYSTEMTIME agora = GetCurrentTime_LocalTime();
    // The reference R is the real time just read, truncated to the second, so the simulated clock
    // runs only a moment past S and still shows 15/03/2010 at 9 o'clock.
    char ref[64];
    std::snprintf(ref, sizeof ref, "%02u/%02u/%04u;%02u:%02u:%02u:000", agora.wDay, agora.wMonth,
                  agora.wYear, agora.wHour, agora.wMinute, agora.wSecond);

    DefineTQDateTime(std::string("1;15/03/2010;09:00:00:000;") + ref);
    SYSTEMTIME simulado = GetCurrentTime_LocalTime();
    EXPECT_EQ(simulado.wYear, 2010);
    EXPECT_EQ(simulado.wMonth, 3);
    EXPECT_EQ(simulado.wDay, 15);
    EXPECT_EQ(simulado.wHour, 9);
    EXPECT_EQ(DataHoje(), CodificaData(15, 3, 2010));

    // The UTC reading is shifted too: near 09:00 on 15/03/2010, its UTC moment still falls in
    // March 2010.
    SYSTEMTIME utc = GetCurrentTime_SystemTime();
    EXPECT_EQ(utc.wYear, 2010);
    EXPECT_EQ(utc.wMonth, 3);

    DefineTQDateTime(std::string("1;20/12/2026;09:00:00:000;") + ref);
    EXPECT_EQ(DataHoje(), CodificaData(20, 12, 2026));

    // An impossible S written later makes the very next read throw, which shows that the value is
    // read again at each call.
    DefineTQDateTime(std::string("1;31/02/2026;09:00:00:000;") + ref);
    EXPECT_THROW(GetCurrentTime_LocalTime(), CTQException);
}

}  // namespace
