#include "foundation/dates.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(Datas, NumerosDocumentados) {
    struct Caso {
        unsigned dia, mes, ano;
        uint16_t numero;
    };
    for (const Caso& c :
         {Caso{1, 1, 1927, 28856}, Caso{31, 12, 1999, 55518}, Caso{1, 1, 2000, 55519},
          Caso{29, 2, 2000, 55578}, Caso{1, 3, 2001, 55944}, Caso{18, 6, 2010, 59340},
          Caso{31, 12, 2026, 65380}, Caso{1, 1, 27, 28856}, Caso{1, 1, 2027, 28856},
          Caso{31, 12, 26, 65380}, Caso{29, 2, 2001, 55943}, Caso{0, 0, 0, 0}}) {
        EXPECT_EQ(CodificaData(c.dia, c.mes, c.ano), c.numero)
            << c.dia << "/" << c.mes << "/" << c.ano;
    }
    EXPECT_EQ(CodificaData(31, 4, 2010), CodificaData(30, 4, 2010));
}

TEST(Datas, IdaEVoltaPorTodaAJanela) {
    using namespace std::chrono;
    uint16_t esperado = 28856;
    for (sys_days d = sys_days(1927y / January / 1); d <= sys_days(2026y / December / 31);
         d += days(1), ++esperado) {
        const year_month_day ymd(d);
        const unsigned dia = static_cast<unsigned>(ymd.day());
        const unsigned mes = static_cast<unsigned>(ymd.month());
        const unsigned ano = static_cast<unsigned>(static_cast<int>(ymd.year()));
        const uint16_t n = CodificaData(dia, mes, ano);
        ASSERT_EQ(n, esperado) << dia << "/" << mes << "/" << ano;
        uint16_t d2, m2, a2;
        DecodificaData(n, &d2, &m2, &a2);
        ASSERT_EQ(d2, dia);
        ASSERT_EQ(m2, mes);
        ASSERT_EQ(a2, ano);
        ASSERT_EQ(TextoParaData(DataParaTexto(n)), n);
        ASSERT_EQ(MesAnoDaData(n), CodificaMesAno(mes, ano));
    }
    EXPECT_EQ(esperado - 1, 65380);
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

TEST(Datas, Textos) {
    struct Caso {
        const char* texto;
        uint16_t numero;
    };
    for (const Caso& c : {Caso{"18/06/2010", 59340}, Caso{"18/06/10", 59340}, Caso{"180610", 59340},
                          Caso{"18062010", 59340}, Caso{"18/06/1810", 0}, Caso{"00/00/00", 0},
                          Caso{"", 0}, Caso{"31/12/99", 55518}, Caso{"01/01/27", 28856},
                          Caso{"18/06/2010 e mais texto depois", 59340}}) {
        EXPECT_EQ(TextoParaData(c.texto), c.numero) << c.texto;
    }
    EXPECT_EQ(DataParaTexto(0), "00/00/00");
    EXPECT_EQ(DataParaTexto(59340), "18/06/10");
    char buf[9];
    DataParaTexto(55518, buf);
    EXPECT_STREQ(buf, "31/12/99");
}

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
    for (uint16_t v = 949; v <= 2148; ++v) {
        ASSERT_EQ(TextoParaMesAno(MesAnoParaTexto(v)), v);
    }
}

TEST(Datas, DiaDoMesAnoLimitadoAoTamanhoDoMes) {
    EXPECT_EQ(DataDoMesAno(31, CodificaMesAno(2, 2000)), CodificaData(29, 2, 2000));
    EXPECT_EQ(DataDoMesAno(31, CodificaMesAno(2, 2001)), CodificaData(28, 2, 2001));
    EXPECT_EQ(DataDoMesAno(31, CodificaMesAno(4, 2010)), CodificaData(30, 4, 2010));
    EXPECT_EQ(DataDoMesAno(18, 1950), 59340);
}

TEST(Datas, ApenasDigitos) {
    EXPECT_EQ(ApenasDigitos("18/06-2010 x9"), "180620109");
    EXPECT_EQ(ApenasDigitos("abc"), "");
}

TEST(Datas, DataTextoValida) {
    struct Caso {
        const char* texto;
        bool valida;
    };
    for (const Caso& c :
         {Caso{"18/06/2010", true}, Caso{"29/02/2000", true}, Caso{"29/02/2001", false},
          Caso{"28/02/01", true}, Caso{"31/04/10", false}, Caso{"00/01/10", false},
          Caso{"01/13/10", false}, Caso{"01/00/10", false}, Caso{"18/06/1810", false},
          Caso{"", false}, Caso{"310110", true}}) {
        EXPECT_EQ(DataTextoValida(c.texto), c.valida) << c.texto;
    }
}

}  // namespace
