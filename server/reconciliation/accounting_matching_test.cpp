// The matching of the accounting reconciliation over lists built by hand, and the indexed
// one-to-one passes against the plain walk over random lists.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "foundation/dates.h"
#include "server/reconciliation/accounting_matching.h"

namespace {

// Day d of June 2010, the month of every ordinary date in these tests.
uint16_t Dia(unsigned d) {
    return CodificaData(d, 6, 2010);
}

// The entry is value-initialised, so Conciliado and PeriodoAnterior start at 0. The document and
// the complement flag default to 0, which gives a debit matched without the document test.
_SORT_LANCAMENTOS L(unsigned dia, int64_t valor, char natureza, int32_t documento = 0,
                    int32_t verifica = 0) {
    _SORT_LANCAMENTOS l{};
    l.Data = Dia(dia);
    l.Valor = CURRENCY{valor};
    l.Natureza = natureza;
    l.Documento = documento;
    l.VerificarComplemento = verifica;
    return l;
}

// The statement counterpart of L; statement entries carry no complement flag.
_SORT_EXTRATO E(unsigned dia, int64_t valor, char natureza, int32_t documento = 0) {
    _SORT_EXTRATO e{};
    e.Data = Dia(dia);
    e.Valor = CURRENCY{valor};
    e.Natureza = natureza;
    e.Documento = documento;
    return e;
}

// The turn of the date count: 31/12/2026, then 04/06/2027 (number 65535) and 05/06/2027 (1).
const uint16_t kFimDe2026 = CodificaData(31, 12, 2026);
// DataAntes must put kUltimoNumero before kPrimeiroNumero even though its number is larger, as
// OrdemDasListas checks.
const uint16_t kUltimoNumero = CodificaData(4, 6, 2027);
const uint16_t kPrimeiroNumero = CodificaData(5, 6, 2027);

// The entry moved to another date.
template <class T>
T Em(uint16_t data, T x) {
    // Sets dates that Dia cannot make, keeping the other fields from L or E.
    x.Data = data;
    return x;
}

// "1" for each matched entry, "0" for the others, "p" for one matched across the period start.
template <class T>
std::string Marcas(const std::vector<T>& lista) {
    // 'p' is tested first because an entry matched across the period start also has Conciliado
    // set.
    std::string marcas;
    for (const T& x : lista) {
        marcas += x.PeriodoAnterior == 1 ? 'p' : x.Conciliado == 1 ? '1' : '0';
    }
    return marcas;
}

// One hand-built case: the lists, the options, the expected marks of each list in list order, and
// the amount ConciliaListas must add to *diferenca.
struct Caso {
    const char* nome;
    std::vector<_SORT_LANCAMENTOS> lancamentos;
    std::vector<_SORT_EXTRATO> extratos;
    OpcoesConciliacaoContabil opcoes;
    const char* marcasL;
    const char* marcasE;
    int64_t diferenca;
};

// The arguments follow the field order of OpcoesConciliacaoContabil. An inicio of 0 gives a period
// start of 0, under which the cases expect no previous-period entries; any other value is that day
// of June 2010.
OpcoesConciliacaoContabil Opcoes(bool positivos, bool anterior = false, bool total = false,
                                 unsigned inicio = 0) {
    return {inicio ? Dia(inicio) : uint16_t{0}, positivos, anterior, total};
}

TEST(ConciliacaoContabil, CasosDeUmParaUmEGrupos) {
    // ConciliaListas does not sort, so each list is written already in its sort order. In "o
    // periodo primeiro" the first pass skips the day-8 entry (before the day-10 start), so the
    // day-12 entry takes the only statement entry. In "grupo na virada das datas" the start is
    // kUltimoNumero: the kFimDe2026 debit falls before it and stays out, while the entry numbered
    // 1 joins the 2000 to close 5000.
    const Caso casos[] = {
        {"credito no mesmo dia", {L(5, 100, '+')}, {E(5, 100, '+')}, Opcoes(true), "1", "1", 0},
        {"credito em outro dia sem verificar",
         {L(7, 100, '+')},
         {E(5, 100, '+')},
         Opcoes(false),
         "1",
         "1",
         0},
        {"credito em outro dia verificando",
         {L(7, 100, '+')},
         {E(5, 100, '+')},
         Opcoes(true),
         "0",
         "0",
         0},
        {"natureza diferente", {L(5, 100, '+')}, {E(5, 100, '-')}, Opcoes(false), "0", "0", 0},
        {"debito com o documento do complemento",
         {L(9, 80, '-', 55, 1)},
         {E(2, 80, '-', 55)},
         Opcoes(true),
         "1",
         "1",
         0},
        {"debito com outro documento",
         {L(9, 80, '-', 54, 1)},
         {E(2, 80, '-', 55)},
         Opcoes(true),
         "0",
         "0",
         0},
        {"debito de historico nao escolhido",
         {L(9, 80, '-', 54)},
         {E(2, 80, '-', 55)},
         Opcoes(true),
         "1",
         "1",
         0},
        {"o primeiro da lista leva",
         {L(5, 100, '+')},
         {E(5, 100, '+'), E(5, 100, '+')},
         Opcoes(false),
         "1",
         "10",
         0},
        {"grupo de documento",
         {L(3, 2000, '-', 900, 1), L(4, 3000, '-', 900, 1)},
         {E(5, 5000, '-', 900)},
         Opcoes(false),
         "11",
         "1",
         0},
        {"grupo de documento que nao fecha",
         {L(3, 2000, '-', 900, 1), L(4, 3000, '-', 900, 1)},
         {E(5, 4000, '-', 900)},
         Opcoes(false),
         "00",
         "0",
         0},
        {"total do dia",
         {L(3, 1000, '+'), L(3, 1500, '+')},
         {E(3, 2500, '+')},
         Opcoes(false, false, true),
         "11",
         "1",
         0},
        {"total do dia sem pedir",
         {L(3, 1000, '+'), L(3, 1500, '+')},
         {E(3, 2500, '+')},
         Opcoes(false),
         "00",
         "0",
         0},
        {"periodo anterior credito",
         {L(8, 100, '+')},
         {E(12, 100, '+')},
         Opcoes(false, true, false, 10),
         "p",
         "p",
         100},
        {"periodo anterior debito",
         {L(8, 100, '-')},
         {E(12, 100, '-')},
         Opcoes(false, true, false, 10),
         "p",
         "p",
         -100},
        {"periodo anterior sem pedir",
         {L(8, 100, '+')},
         {E(12, 100, '+')},
         Opcoes(false, false, false, 10),
         "0",
         "0",
         0},
        {"ambos do periodo anterior",
         {L(8, 100, '+')},
         {E(9, 100, '+')},
         Opcoes(false, true, false, 10),
         "1",
         "1",
         0},
        {"o periodo primeiro",
         {L(8, 100, '+'), L(12, 100, '+')},
         {E(12, 100, '+')},
         Opcoes(false, true, false, 10),
         "01",
         "1",
         0},
        {"anterior fora do grupo",
         {L(8, 1000, '-', 900, 1), L(12, 2000, '-', 900, 1), L(13, 3000, '-', 900, 1)},
         {E(14, 5000, '-', 900)},
         Opcoes(false, false, false, 10),
         "011",
         "1",
         0},
        {"periodo anterior na virada das datas",
         {Em(kUltimoNumero, L(1, 100, '+'))},
         {Em(kPrimeiroNumero, E(1, 100, '+'))},
         {kPrimeiroNumero, false, true, false},
         "p",
         "p",
         100},
        {"grupo na virada das datas",
         {Em(kFimDe2026, L(1, 1000, '-', 900, 1)), Em(kUltimoNumero, L(1, 2000, '-', 900, 1)),
          Em(kPrimeiroNumero, L(1, 3000, '-', 900, 1))},
         {Em(kPrimeiroNumero, E(1, 5000, '-', 900))},
         {kUltimoNumero, false, false, false},
         "011",
         "1",
         0},
    };
    // Each case works on copies because casos is const and the lists are marked in place.
    for (const Caso& c : casos) {
        auto lancamentos = c.lancamentos;
        auto extratos = c.extratos;
        // Starting from 7 rather than 0 checks that the difference is added to *diferenca, not
        // written over it.
        CURRENCY diferenca{7};
        ConciliaListas(lancamentos, extratos, c.opcoes, &diferenca);
        EXPECT_EQ(Marcas(lancamentos), c.marcasL) << c.nome;
        EXPECT_EQ(Marcas(extratos), c.marcasE) << c.nome;
        EXPECT_EQ(diferenca.int64, 7 + c.diferenca) << c.nome;
    }
}

// Sorting alone: the complement-verified debit of 90 comes first despite the largest amount, then
// 10, then the entries of 50 by calendar date across the turn.
TEST(ConciliacaoContabil, OrdemDasListas) {
    std::vector<_SORT_LANCAMENTOS> lancamentos = {Em(kPrimeiroNumero, L(1, 50, '+')),
                                                  L(2, 50, '+'),
                                                  Em(kUltimoNumero, L(1, 50, '+')),
                                                  L(1, 50, '+'),
                                                  L(9, 90, '-', 1, 1),
                                                  L(1, 10, '+')};
    OrdenaLancamentos(lancamentos);
    EXPECT_EQ(lancamentos[0].Valor.int64, 90);
    EXPECT_EQ(lancamentos[1].Valor.int64, 10);
    EXPECT_EQ(lancamentos[2].Data, Dia(1));
    EXPECT_EQ(lancamentos[3].Data, Dia(2));
    EXPECT_EQ(lancamentos[4].Data, kUltimoNumero);
    EXPECT_EQ(lancamentos[5].Data, kPrimeiroNumero);
    std::vector<_SORT_EXTRATO> extratos = {Em(kPrimeiroNumero, E(1, 50, '-')), E(2, 50, '+'),
                                           Em(kFimDe2026, E(1, 50, '+')), E(1, 50, '-'),
                                           E(1, 10, '+')};
    OrdenaExtratos(extratos);
    // Sorting marks nothing.
    EXPECT_EQ(Marcas(extratos), "00000");
    EXPECT_EQ(extratos[0].Valor.int64, 10);
    // Direction plays no part in the statement order: the day-1 debit of 50 comes before the day-2
    // credit.
    EXPECT_EQ(extratos[1].Data, Dia(1));
    EXPECT_EQ(extratos[2].Data, Dia(2));
    EXPECT_EQ(extratos[3].Data, kFimDe2026);
    EXPECT_EQ(extratos[4].Data, kPrimeiroNumero);
}

// The documented walk: every accounting entry scans the statement list from its start.
void CaminhadaSimples(std::vector<_SORT_LANCAMENTOS>& ls, std::vector<_SORT_EXTRATO>& es,
                      const OpcoesConciliacaoContabil& o, int64_t& diferenca) {
    // Without bPeriodoAnterior the second pass repeats the first with the same filter and can add
    // no match, since every entry still open already failed against every statement entry still
    // open.
    for (int passo = 0; passo < 2; ++passo) {
        const bool todos = passo == 1 && o.bPeriodoAnterior;
        for (auto& l : ls) {
            // Dates are compared through OrdemData, not through their raw numbers.
            if (!todos && OrdemData(l.Data) < OrdemData(o.iInicioPeriodo)) {
                continue;
            }
            for (auto& e : es) {
                if (l.Conciliado == 1 || e.Conciliado == 1 ||
                    (!todos && OrdemData(e.Data) < OrdemData(o.iInicioPeriodo))) {
                    continue;
                }
                if (e.Valor.int64 == l.Valor.int64 && e.Natureza == l.Natureza) {
                    if (l.Natureza == '-' && l.VerificarComplemento == 1 &&
                        l.Documento != e.Documento) {
                        continue;
                    }
                    if (l.Natureza == '+' && o.bVerificarPositivos && l.Data != e.Data) {
                        continue;
                    }
                    if (OrdemData(l.Data) < OrdemData(o.iInicioPeriodo) &&
                        OrdemData(e.Data) >= OrdemData(o.iInicioPeriodo)) {
                        diferenca += l.Natureza == '+' ? l.Valor.int64 : -l.Valor.int64;
                        l.PeriodoAnterior = e.PeriodoAnterior = 1;
                    }
                    l.Conciliado = e.Conciliado = 1;
                    break;
                }
                // The walk stops once amounts exceed l's, which relies on the statement list being
                // sorted by amount; entries of equal amount that fail the tests are passed over.
                if (e.Valor.int64 > l.Valor.int64) {
                    break;
                }
            }
        }
    }
}

TEST(ConciliacaoContabil, PassosIndexadosIguaisACaminhadaSimples) {
    // A fixed seed makes every round repeatable, and the round number is printed on failure.
    std::mt19937 gerador(20100601);
    auto sorteio = [&](int n) { return static_cast<int>(gerador() % static_cast<unsigned>(n)); };
    for (int rodada = 0; rodada < 300; ++rodada) {
        std::vector<_SORT_LANCAMENTOS> ls;
        std::vector<_SORT_EXTRATO> es;
        // Up to 60 entries per list, drawn from five amounts, six days, three documents and both
        // directions, so equal amounts and competing pairs are frequent.
        const int n = 1 + sorteio(60);
        for (int i = 0; i < n; ++i) {
            ls.push_back(L(1 + sorteio(6), 100 * (1 + sorteio(5)), sorteio(2) ? '+' : '-',
                           sorteio(3), sorteio(2)));
            es.push_back(
                E(1 + sorteio(6), 100 * (1 + sorteio(5)), sorteio(2) ? '+' : '-', sorteio(3)));
        }
        OrdenaLancamentos(ls);
        OrdenaExtratos(es);
        // bEntradasTotal stays false because only the one-to-one passes are compared. The start is
        // day 3 or none, and the date check and previous-period options are drawn at random.
        const OpcoesConciliacaoContabil o =
            Opcoes(sorteio(2) == 1, sorteio(2) == 1, false, sorteio(2) ? 3 : 0);
        // The reference walks copies of the same sorted lists.
        auto lsSimples = ls;
        auto esSimples = es;
        int64_t diferencaSimples = 0;
        CaminhadaSimples(lsSimples, esSimples, o, diferencaSimples);
        CURRENCY diferenca{0};
        ConciliaUmParaUm(ls, es, o, &diferenca);
        ASSERT_EQ(Marcas(ls), Marcas(lsSimples)) << rodada;
        ASSERT_EQ(Marcas(es), Marcas(esSimples)) << rodada;
        ASSERT_EQ(diferenca.int64, diferencaSimples) << rodada;
    }
}

}  // namespace

namespace {

// Journal amounts come from outside: sums that leave the range of a CURRENCY are reported or
// match nothing, never wrapped into a false match.
TEST(ConciliacaoContabil, SomasQueEstouramNaoConciliam) {
    // 2^62, so the second addition already reaches 2^63, past the largest int64.
    constexpr int64_t kQuarto = int64_t{1} << 62;
    // Four debits of document 7 whose sum, wrapped, would be the statement's total of 0.
    std::vector<_SORT_LANCAMENTOS> ls(4, L(5, kQuarto, '-', 7, 1));
    std::vector<_SORT_EXTRATO> es = {E(5, 0, '-', 7)};
    // ConciliaGrupos is called directly, so the overflow is met in the group phase alone.
    ConciliaGrupos(ls, es, Opcoes(false));
    EXPECT_EQ(Marcas(ls), "0000");
    EXPECT_EQ(Marcas(es), "0");

    // Previous-period credits matched in the period add up past the range.
    std::vector<_SORT_LANCAMENTOS> anteriores = {L(1, INT64_MAX, '+'), L(2, INT64_MAX, '+')};
    // With the start on day 3, the first pass skips the credits of days 1 and 2. The second pass
    // pairs them with the statement entries of days 5 and 6 and adds INT64_MAX twice.
    std::vector<_SORT_EXTRATO> doPeriodo = {E(5, INT64_MAX, '+'), E(6, INT64_MAX, '+')};
    CURRENCY diferenca{0};
    EXPECT_EQ(ConciliaUmParaUm(anteriores, doPeriodo, Opcoes(false, true, false, 3), &diferenca),
              DISP_E_OVERFLOW);
    // The overflow leaves the caller's difference as it was.
    EXPECT_EQ(diferenca.int64, 0);
}

}  // namespace
