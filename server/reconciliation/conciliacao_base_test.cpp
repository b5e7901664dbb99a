// The accounting reconciliation of a company session: statement entries written through the
// statement store, history picks through the history codes store, journal files written in the
// company's accounting folder, and stand-ins of the suite's user and permission servers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "foundation/dates.h"
#include "foundation/registry.h"
#include "foundation/suite/servicos_falsos.h"
#include "foundation/test_support.h"
#include "server/reconciliation/conciliacao_base.h"
#include "server/reconciliation/diario_teste.h"
#include "server/settings/historicos_base.h"
#include "server/statements/extrato_base.h"

namespace {

constexpr uint16_t kBanco = 3;
// The month-year key of June 2010, under which the journal files of the tests are written.
const uint16_t kJunho = CodificaMesAno(6, 2010);

uint16_t Dia(unsigned d) {
    return CodificaData(d, 6, 2010);
}

// Builds an unmatched statement entry ('N') whose date text is "dd/06/10" for the given day, with
// fixed bank description and movement code.
tagREGEXT_BANPS Entrada(unsigned dia, int64_t valor, char natureza, int32_t documento = 0) {
    tagREGEXT_BANPS e{};
    e.Valor = CURRENCY{valor};
    std::snprintf(e.Data, sizeof e.Data, "%02u/06/10", dia);
    e.Natureza = natureza;
    e.Conciliado = 'N';
    e.Documento = documento;
    std::strcpy(e.cHistBco, "DEPOSITO");
    std::strcpy(e.cCodigoMvtoBco, "0123");
    return e;
}

class Conciliacao : public ::testing::Test {
  protected:
    // Both the session and the history store read from a history source that knows no history. The
    // accounting folder sits inside the temporary hive folder.
    Conciliacao()
        : servicos{1, 2},
          contabil(hives.Pasta().Em("cn")),
          diario(contabil),
          base(FabricaFonteHistoricosVazia()),
          historicos(FabricaFonteHistoricosVazia()) {}

    // Registers the company with its CL and CN folders and a permission server with no restricted
    // history, then initialises the statement store, the history store and the session in that
    // order.
    void SetUp() override {
        std::filesystem::create_directories(contabil);
        CRegistro reg;
        ASSERT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Empresas\\EMPRESA"),
                  ERROR_SUCCESS);
        reg.GravaTexto("CL", hives.Pasta().Caminho());
        reg.GravaTexto("CN", contabil);
        RegistraPermissoesFalsas(servicos.Fabrica(), std::make_shared<std::vector<int16_t>>());
        ASSERT_EQ(extrato.Inicializa("EMPRESA", 1, 1), S_OK);
        ASSERT_EQ(historicos.Inicializa("EMPRESA", 1, 1), S_OK);
        ASSERT_EQ(base.Inicializa("EMPRESA", 1, 1), S_OK);
    }
    void Extrato(uint16_t filial, const tagREGEXT_BANPS& e) {
        int32_t posicao = 0;
        ASSERT_EQ(extrato.GravaEx(filial, kBanco, 0, e, 1, &posicao), S_OK);
    }
    void Escolhe(int32_t historico, uint16_t complemento) {
        _REGEXTHISPS pick{};
        pick.iIndHis = historico;
        pick.iNroComplemento = complemento;
        int32_t posicao = 0;
        ASSERT_EQ(historicos.Grava(0, pick, 1, &posicao), S_OK);
    }
    // The counts start at 0xFFFF so a success that left them unwritten would be caught. The call
    // passes source 0, bPeriodoAnterior 1 and bEntradasTotal 0.
    HRESULT Concilia(uint16_t filial = 1, uint16_t conta = kBanco, uint16_t ini = Dia(1),
                     uint16_t fin = Dia(30)) {
        uint16_t lan = 0xFFFF;
        uint16_t mov = 0xFFFF;
        const HRESULT hr = base.Concilia(filial, conta, ini, fin, &lan, &mov, 0, 1, 0);
        if (SUCCEEDED(hr)) {
            EXPECT_EQ(lan, base.Lancamentos().size());
            EXPECT_EQ(mov, base.Movimento().size());
        }
        return hr;
    }

    HivesTemporarios hives;
    ServicosFalsos servicos;
    std::string contabil;
    DiarioTeste diario;
    CConciliacaoBase base;
    CExtratoBase extrato;
    CPropriedadesCBNBase historicos;
};

// Expected order follows the sorting by amount: 4500, 8000, then 10000.
TEST_F(Conciliacao, MontaAsListasEConciliaComAsEscolhasGravadas) {
    diario.Lanca(kJunho, Lancamento(7, 10000, kBanco, 6, 2, 2));  // credit, other day
    diario.Lanca(kJunho, Lancamento(9, 8000, 9, kBanco, 7, 1, 123), "NF 1\n 55\r");
    diario.Lanca(kJunho, Lancamento(9, 4500, 12, kBanco, 8, 1, 77));         // selected, no text
    diario.Lanca(kJunho, Lancamento(9, 4500, 12, kBanco, 0, 5));             // branch not visible
    diario.Lanca(kJunho, Lancamento(9, 4500, 12, 13));                       // other accounts
    diario.Lanca(CodificaMesAno(7, 2010), Lancamento(1, 10000, kBanco, 6));  // after the period
    Escolhe(7, 2);
    Escolhe(8, 1);
    Extrato(1, Entrada(5, 10000, '+'));
    Extrato(1, Entrada(2, 8000, '-', 55));
    // A branch 2 statement entry, which must not appear in the branch 1 reconciliation.
    Extrato(2, Entrada(5, 10000, '+'));

    ASSERT_EQ(Concilia(), S_OK);
    const auto& ls = base.Lancamentos();
    ASSERT_EQ(ls.size(), 3u);
    // History 8 is selected but the entry has no complement text, so Documento drops from 77 to 0
    // while VerificarComplemento is 1.
    EXPECT_EQ(ls[0].Valor.int64, 4500);
    EXPECT_EQ(ls[0].VerificarComplemento, 1);
    EXPECT_EQ(ls[0].Documento, 0);
    EXPECT_EQ(ls[1].Valor.int64, 8000);
    EXPECT_EQ(ls[1].Documento, 55);
    EXPECT_EQ(ls[1].Natureza, '-');
    EXPECT_EQ(ls[1].Conta, kBanco);
    EXPECT_EQ(ls[1].Contrapartida, 9);
    EXPECT_EQ(ls[1].CodHis, 7);
    // Record 2, because each monthly file starts with a zeroed record at position 0 and the entry
    // above the 8000 one is record 1.
    EXPECT_EQ(ls[1].Posicao, 2u);
    EXPECT_NE(ls[1].Complemento, 0);
    EXPECT_EQ(ls[1].Conciliado, 1);
    EXPECT_EQ(ls[2].Natureza, '+');
    EXPECT_EQ(ls[2].Data, Dia(7));
    EXPECT_EQ(ls[2].Documento, 0);
    EXPECT_EQ(ls[2].Conciliado, 1);  // the option is off: the days need not agree
    const auto& es = base.Movimento();
    // Two entries, because branch 2's entry is excluded; they are sorted 8000 then 10000.
    ASSERT_EQ(es.size(), 2u);
    EXPECT_EQ(es[0].Valor.int64, 8000);
    EXPECT_EQ(es[0].Data, Dia(2));
    EXPECT_EQ(es[0].iConta, kBanco);
    EXPECT_EQ(es[0].Posicao, 2u);
    EXPECT_STREQ(reinterpret_cast<const char*>(es[0].cHistBco), "DEPOSITO");
    EXPECT_STREQ(reinterpret_cast<const char*>(es[0].cCodigoMvtoBco), "0123");
    EXPECT_EQ(es[0].Conciliado + es[1].Conciliado, 2);

    // Turns the verify-positives setting on. The 10000 pair, dated day 7 in the journal and day 5
    // on the statement, then stays unmatched on both sides.
    ASSERT_EQ(historicos.GravaPropriedade(1), S_OK);
    ASSERT_EQ(Concilia(), S_OK);
    EXPECT_EQ(base.Lancamentos()[2].Conciliado, 0);
    EXPECT_EQ(base.Movimento()[1].Conciliado, 0);

    // Four slots for three entries: the fourth stays zeroed.
    _SORT_LANCAMENTOS copia[4] = {};
    ASSERT_EQ(base.BuscaLancamentosConciliados(4, copia), S_OK);
    EXPECT_EQ(copia[2].Valor.int64, 10000);
    EXPECT_EQ(copia[3].Valor.int64, 0);
    _SORT_EXTRATO um[2] = {};
    // Asks for one entry only, so the second slot stays zeroed.
    ASSERT_EQ(base.BuscaMovimentoConciliado(1, um), S_OK);
    EXPECT_EQ(um[0].Valor.int64, 8000);
    EXPECT_EQ(um[1].Valor.int64, 0);
    EXPECT_EQ(base.BuscaMovimentoConciliado(0, nullptr), S_OK);
}

TEST_F(Conciliacao, ErrosDeArgumentoGuardamAsListasEFalhasDepoisDelesAsEsvaziam) {
    // Never initialised, so Concilia must answer E_UNEXPECTED.
    CConciliacaoBase semSessao(FabricaFonteHistoricosVazia());
    uint16_t lan = 0;
    uint16_t mov = 0;
    EXPECT_EQ(semSessao.Concilia(1, kBanco, 1, 2, &lan, &mov, 0, 1, 0), E_UNEXPECTED);

    diario.Lanca(kJunho, Lancamento(5, 10000, kBanco, 6));
    Extrato(1, Entrada(5, 10000, '+'));
    ASSERT_EQ(Concilia(), S_OK);
    const struct {
        uint16_t filial, conta, ini, fin;
        HRESULT hr;
    } casos[] = {
        {0, kBanco, Dia(1), Dia(30), kConciliaSemFilial},
        {1, 0, Dia(1), Dia(30), kConciliaSemConta},
        {1, kBanco, 0, Dia(30), kConciliaSemDataInicial},
        {1, kBanco, Dia(1), 0, kConciliaSemDataFinal},
        {0, 0, 0, 0, kConciliaSemFilial},
    };
    // Each zero argument fails with its own code and leaves the one-entry lists from the run above
    // intact.
    for (const auto& c : casos) {
        EXPECT_EQ(Concilia(c.filial, c.conta, c.ini, c.fin), c.hr);
        EXPECT_EQ(base.Lancamentos().size(), 1u);
        EXPECT_EQ(base.Movimento().size(), 1u);
    }
    // Source 1 is refused with E_INVALIDARG, again keeping the lists.
    EXPECT_EQ(base.Concilia(1, kBanco, Dia(1), Dia(30), &lan, &mov, 1, 1, 0), E_INVALIDARG);
    EXPECT_EQ(base.Movimento().size(), 1u);

    // Branch 2 of account 3 has no statement file, and since this failure comes after the checks,
    // both lists end up empty.
    EXPECT_EQ(Concilia(2), kConciliaSemExtrato);
    EXPECT_TRUE(base.Lancamentos().empty());
    EXPECT_TRUE(base.Movimento().empty());
}

TEST_F(Conciliacao, ListaMaiorQueAContagemNaoEhEntreguePelaMetade) {
    // The file starts with one zeroed record, followed by 65536 copies of the entry: one more than
    // a uint16_t count can tell.
    std::string registros(sizeof(REG_LANCAMENTO_CNLC), '\0');
    const REG_LANCAMENTO_CNLC r = Lancamento(5, 100, kBanco, 6);
    for (int i = 0; i < 65536; ++i) {
        registros.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    GravaArquivo(contabil + "/" + NomeArquivoLancamentos(kJunho), registros);
    Extrato(1, Entrada(5, 100, '+'));
    EXPECT_EQ(Concilia(), kConciliaListaGrande);
    EXPECT_TRUE(base.Lancamentos().empty());
    EXPECT_TRUE(base.Movimento().empty());
    // The seven-argument overload has no count limit and keeps all 65536 entries.
    ASSERT_EQ(base.Concilia(1, kBanco, Dia(1), Dia(30), 0, 1, 0), S_OK);
    EXPECT_EQ(base.Lancamentos().size(), 65536u);
}

TEST_F(Conciliacao, DiferencaDoPeriodoAnteriorSeAcumula) {
    // Day 8 falls before the period start of day 10 set below, so both journal entries belong to
    // the previous period.
    diario.Lanca(kJunho, Lancamento(8, 10000, kBanco, 6));
    diario.Lanca(kJunho, Lancamento(8, 2500, 12, kBanco));
    Extrato(1, Entrada(12, 10000, '+'));
    Extrato(1, Entrada(12, 2500, '-'));
    base.DefineInicioPeriodo(Dia(10));
    ASSERT_EQ(Concilia(), S_OK);
    // Matched against the day 12 statement entries: the 10000 credit up minus the 2500 debit gives
    // 7500.
    EXPECT_EQ(base.DiferencaPeriodoAnterior().int64, 7500);
    ASSERT_EQ(Concilia(), S_OK);
    // The difference was not reset, so the second run adds another 7500.
    EXPECT_EQ(base.DiferencaPeriodoAnterior().int64, 15000);
    EXPECT_EQ(base.Movimento()[0].PeriodoAnterior, 1);
    base.ZeraDiferencaPeriodoAnterior();
    // With bPeriodoAnterior 0 the previous-period entries are not matched, so nothing is added and
    // the first statement entry (2500) stays unmatched.
    ASSERT_EQ(base.Concilia(1, kBanco, Dia(1), Dia(30), 0, 0, 0), S_OK);
    EXPECT_EQ(base.DiferencaPeriodoAnterior().int64, 0);
    EXPECT_EQ(base.Movimento()[0].Conciliado, 0);
}

}  // namespace
