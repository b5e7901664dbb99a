// Treasury reconciliation, the statement session and the account balance, against the suite's
// stand-in loaded with the example company (its treasury marks land in suite.db).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "foundation/clock.h"
#include "foundation/dates.h"
#include "foundation/registry.h"
#include "foundation/suite/servicos_falsos.h"
#include "foundation/suite/tesouraria.h"
#include "foundation/suite/tesouraria_em_memoria.h"
#include "server/settings/mestre_base.h"
#include "server/statements/extrato_base.h"
#include "server/statements/reconciliation_counter.h"
#include "suite/instalacao_teste.h"

namespace {

// Account numbers used as the bank. In most tests kBanco holds branch 1's entries. kOutroBanco
// holds those of branches 1 and 2 in the manual, visibility and balance tests.
constexpr uint16_t kBanco = 3;
constexpr uint16_t kOutroBanco = 4;

// Builds one unreconciled ('N') statement entry. valor is in CURRENCY units of one ten-thousandth,
// so 15000000 is 1.500,00, and data is dd/mm/yy text.
tagREGEXT_BANPS Entrada(const char* data, int64_t valor, char natureza, int32_t documento) {
    tagREGEXT_BANPS e{};
    e.Valor = CURRENCY{valor};
    // At most sizeof Data - 1 bytes are copied, so the last byte keeps its zero from e{} and the
    // date text is always terminated.
    std::strncpy(e.Data, data, sizeof e.Data - 1);
    e.Natureza = natureza;
    e.Conciliado = 'N';
    e.Documento = documento;
    return e;
}

// Encodes a day of 2010 as the 16-bit date number that the queries and runs take.
uint16_t Dia(unsigned d, unsigned m) {
    return CodificaData(d, m, 2010);
}

// Each test starts from the example company's installation, with the program clock on 21/06/2010
// and one open statement session. The clock is fixed first, so every reconciliation made in a test
// is dated 21/06, as the first test checks.
class Tesouraria : public InstalacaoExemplo {
  protected:
    void SetUp() override {
        InstalacaoExemplo::SetUp();
        FixaRelogio(21, 6);
        ASSERT_EQ(extrato.Inicializa(kEmpresaExemplo, 1, 1), S_OK);
    }
    // The program clock reads the given day of June 2010 (at about the real time of day).
    void FixaRelogio(unsigned dia, unsigned mes) {
        const SYSTEMTIME agora = GetCurrentTime_SystemTime();
        SYSTEMTIME real = agora;
        FILETIME ft = HoraLocalReal();
        FileTimeToSystemTime(ft, &real);
        char valor[96];
        // The value holds the wanted day at 09:00, followed by the real local date and time read
        // just now; for example, 21/06/2010 09:00 paired with the moment SetUp ran.
        std::snprintf(valor, sizeof valor,
                      "1;%02u/%02u/2010;09:00:00:000;%02u/%02u/%04u;%02u:%02u:%02u:000", dia, mes,
                      real.wDay, real.wMonth, real.wYear, real.wHour, real.wMinute, real.wSecond);
        CRegistro reg;
        // An ASSERT here returns only from FixaRelogio. SetUp goes on, but the test is already
        // marked failed.
        ASSERT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, kChaveAmbiente), ERROR_SUCCESS);
        ASSERT_EQ(reg.GravaTexto("TQ_DATETIME", valor), ERROR_SUCCESS);
        (void)agora;
    }
    // Returns the record position that GravaEx gave the entry, or 0 if GravaEx never set it. It
    // checks with EXPECT, so the test goes on after a failed write.
    int32_t Grava(uint16_t filial, uint16_t conta, const tagREGEXT_BANPS& e) {
        int32_t posicao = 0;
        EXPECT_EQ(extrato.GravaEx(filial, conta, 0, e, 1, &posicao), S_OK);
        return posicao;
    }
    // The reconciliation query from 01/06 (the treasury window is on the availability date).
    tagARRAY_CONCILIACAO Consulta(uint16_t banco, const char* modoExt = "T",
                                  uint16_t fim = Dia(30, 6)) {
        // modoExt picks the statement entries: as the first test shows, "C" lists only reconciled
        // ones and "N" only open ones. Both windows start on 01/06.
        tagARRAY_CONCILIACAO r;
        EXPECT_EQ(extrato.BuscaConciliacao("T", modoExt, Dia(1, 6), fim, Dia(1, 6), banco, 0, &r),
                  S_OK);
        return r;
    }
    // Returns the first treasury row whose value matches, or nullptr. The pointer points into r
    // and is only good while r lives.
    static const tagREG_TESOURARIA_CONCILIACAO* PorValor(const tagARRAY_CONCILIACAO& r,
                                                         int64_t valor) {
        for (const auto& t : r.pListaTesouraria) {
            if (t.vValor.int64 == valor) {
                return &t;
            }
        }
        return nullptr;
    }

    CExtratoBase extrato;
};

TEST_F(Tesouraria, AutomaticaPareiaCreditosPorDataEDebitosPorDocumento) {
    // Five entries of branch 1. The run should pair the 01/06 credit by date and value and the
    // debit by its document 123, and leave the other three open.
    Grava(1, kBanco, Entrada("01/06/10", 15000000, '+', 0));   // treasury 1.500,00 money in
    Grava(1, kBanco, Entrada("03/06/10", 3500000, '-', 123));  // treasury doc 123, another day
    Grava(1, kBanco, Entrada("25/06/10", 459000, '-', 0));     // treasury side already reconciled
    Grava(1, kBanco, Entrada("10/06/10", 10000000, '-', 0));   // "TRF 1" is no document number
    Grava(1, kBanco, Entrada("02/06/10", 15000000, '+', 0));   // another day: no credit pair
    int32_t restantes = -1;
    ASSERT_EQ(
        extrato.ProcessaConciliacaoAutomatica(Dia(1, 6), Dia(30, 6), 0, kBanco, 1, 0, &restantes),
        S_OK);
    // restantes counts the period's entries that this run did not pair: 5 - 2 = 3.
    EXPECT_EQ(restantes, 3);

    const auto r = Consulta(kBanco);
    ASSERT_EQ(r.pListaExtratos.size(), 5u);
    // The listing keeps recording order: [0] is the 01/06 credit with number 1, [1] is the doc 123
    // debit with 2, and [4] is the unpaired 02/06 credit with no kind.
    EXPECT_EQ(r.pListaExtratos[0].cTipoConciliacao, 'A');
    EXPECT_EQ(r.pListaExtratos[0].lNumeroConciliacao, 1u);
    EXPECT_EQ(r.pListaExtratos[0].Conciliado, 'S');
    // The date comes from the fixed clock, not from the entry.
    EXPECT_EQ(r.pListaExtratos[0].iDataConciliacao, Dia(21, 6));
    EXPECT_EQ(r.pListaExtratos[1].lNumeroConciliacao, 2u);
    EXPECT_EQ(r.pListaExtratos[4].cTipoConciliacao, 0);
    const auto* credito = PorValor(r, 15000000);
    ASSERT_TRUE(credito);
    EXPECT_EQ(credito->lNumeroConciliacaoEnt, 1);
    EXPECT_EQ(credito->cTipoConciliacaoE, 'A');
    const auto* debito = PorValor(r, 3500000);
    ASSERT_TRUE(debito);
    EXPECT_EQ(debito->lNumeroConciliacaoSai, 2);
    EXPECT_EQ(debito->iDataDisponibilidade, Dia(3, 6));  // moved to the statement's date

    uint32_t numero = 0;
    ASSERT_EQ(extrato.GetUltimoNrConciliacao(kBanco, &numero), S_OK);
    // The bank's counter holds the last number handed out.
    EXPECT_EQ(numero, 2u);

    // A second run pairs nothing again.
    restantes = -1;
    ASSERT_EQ(
        extrato.ProcessaConciliacaoAutomatica(Dia(1, 6), Dia(30, 6), 0, kBanco, 1, 0, &restantes),
        S_OK);
    // Nothing is paired this time, so all 5 entries count as left and no number is reserved.
    EXPECT_EQ(restantes, 5);
    ASSERT_EQ(extrato.GetUltimoNrConciliacao(kBanco, &numero), S_OK);
    EXPECT_EQ(numero, 2u);

    // 2 reconciled and 3 open entries make up the 5.
    EXPECT_EQ(Consulta(kBanco, "C").pListaExtratos.size(), 2u);
    EXPECT_EQ(Consulta(kBanco, "N").pListaExtratos.size(), 3u);
}

TEST_F(Tesouraria, ConsultaComPeriodoPosteriorNosDoisSentidos) {
    Grava(1, kBanco, Entrada("01/06/10", 15000000, '+', 0));
    ASSERT_EQ(
        extrato.ProcessaConciliacaoAutomatica(Dia(1, 6), Dia(30, 6), 0, kBanco, 1, 0, nullptr),
        S_OK);
    // Reconciled on 21/06: seen from a period ending on 20/06.
    for (int32_t posterior : {0, 1}) {
        tagARRAY_CONCILIACAO r;
        // The ninth argument decides whether a reconciliation made after the period's end counts.
        // With 1 the entry reads 'S' and its treasury side 'A'; with 0 both look open.
        ASSERT_EQ(extrato.BuscaConciliacaoEx("T", "T", 0, Dia(20, 6), Dia(1, 6), kBanco, 1, &r,
                                             posterior, 0, 1, ""),
                  S_OK);
        ASSERT_EQ(r.pListaExtratos.size(), 1u);
        EXPECT_EQ(r.pListaExtratos[0].Conciliado, posterior ? 'S' : 'N');
        const auto* t = PorValor(r, 15000000);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->cTipoConciliacaoE, posterior ? 'A' : 0);
    }
    // A money-out reconciled through a statement entry after the period, the master keeping the
    // treasury's availability date (02/06): seen from a period ending on 14/06, the treasury side
    // is open unless statement entries after the period count.
    CMestreBase mestre;
    // cNaoAtualizaDataDisp = 1 makes the next pairing keep the treasury's availability date,
    // instead of moving it to the statement's date as the first test saw.
    ASSERT_EQ(mestre.Inicializa(kEmpresaExemplo, 1, 1), S_OK);
    _REG_MESTRE registro{};
    ASSERT_EQ(mestre.Le(&registro), 0);
    registro.cNaoAtualizaDataDisp = 1;
    ASSERT_EQ(mestre.Grava(registro), 0);
    // Doc 123 again, recorded on 20/06, which is after the 14/06 end used below.
    Grava(1, kBanco, Entrada("20/06/10", 3500000, '-', 123));
    int32_t restantes = -1;
    ASSERT_EQ(
        extrato.ProcessaConciliacaoAutomatica(Dia(1, 6), Dia(30, 6), 0, kBanco, 1, 0, &restantes),
        S_OK);
    EXPECT_EQ(restantes, 1);  // the credit of 01/06 was paired by the first run
    for (int32_t posterior : {0, 1}) {
        tagARRAY_CONCILIACAO r;
        // Here the ninth argument stays 1 and the eleventh varies. Only the 01/06 entry is listed,
        // and the treasury debit, numbered 2 by the second run, carries kind 'A' only when
        // statement entries after the period count.
        ASSERT_EQ(extrato.BuscaConciliacaoEx("T", "T", 0, Dia(14, 6), Dia(1, 6), kBanco, 1, &r, 1,
                                             0, posterior, ""),
                  S_OK);
        ASSERT_EQ(r.pListaExtratos.size(), 1u);
        EXPECT_EQ(DataDoLancamento(r.pListaExtratos[0]), Dia(1, 6));
        const auto* t = PorValor(r, 3500000);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->lNumeroConciliacaoSai, 2);
        EXPECT_EQ(t->cTipoConciliacaoS, posterior ? 'A' : 0) << posterior;
    }
    tagARRAY_CONCILIACAO so;
    // The same query to 30/06, with the seventh argument 0 instead of 1, returns no treasury rows.
    ASSERT_EQ(
        extrato.BuscaConciliacaoEx("T", "T", 0, Dia(30, 6), Dia(1, 6), kBanco, 0, &so, 1, 1, 1, ""),
        S_OK);
    EXPECT_TRUE(so.pListaTesouraria.empty());
}

TEST_F(Tesouraria, ManualNumeraOGrupoEConfereAntesDeGravar) {
    // One debit of branch 2 on the other bank. p is its position, checked against the listing
    // after the manual pairing.
    const int32_t p = Grava(2, kOutroBanco, Entrada("15/06/10", 800000, '-', 0));
    // The cheque of 15/06 is available on 05/07.
    const auto antes = Consulta(kOutroBanco, "T", Dia(31, 7));
    ASSERT_EQ(antes.pListaExtratos.size(), 1u);
    const auto* t = PorValor(antes, 800000);
    ASSERT_TRUE(t);

    // Both calls below fail with E_INVALIDARG and leave the entry without a kind. One passes an
    // entry with position 0; the other names kBanco instead of the entry's bank.
    tagREGEXT_BANPS semPosicao = antes.pListaExtratos[0];
    semPosicao.Posicao = 0;
    EXPECT_EQ(extrato.ProcessaConciliacaoManual(1, &semPosicao, 1, t, kOutroBanco), E_INVALIDARG);
    EXPECT_EQ(extrato.ProcessaConciliacaoManual(1, antes.pListaExtratos.data(), 1, t, kBanco),
              E_INVALIDARG);
    EXPECT_EQ(Consulta(kOutroBanco).pListaExtratos[0].cTipoConciliacao, 0);

    // A valid manual pairing takes number 1, the first of this bank's counter, with kind 'M'.
    ASSERT_EQ(extrato.ProcessaConciliacaoManual(1, antes.pListaExtratos.data(), 1, t, kOutroBanco),
              S_OK);
    const auto depois = Consulta(kOutroBanco, "T", Dia(31, 7));
    EXPECT_EQ(depois.pListaExtratos[0].cTipoConciliacao, 'M');
    EXPECT_EQ(depois.pListaExtratos[0].lNumeroConciliacao, 1u);
    EXPECT_EQ(depois.pListaExtratos[0].Posicao, static_cast<uint32_t>(p));
    const auto* marcado = PorValor(depois, 800000);
    ASSERT_TRUE(marcado);
    EXPECT_EQ(marcado->lNumeroConciliacaoSai, 1);
    EXPECT_EQ(marcado->cTipoConciliacaoS, 'M');
    // The availability date moves from 05/07 to the statement entry's 15/06.
    EXPECT_EQ(marcado->iDataDisponibilidade, Dia(15, 6));
}

TEST_F(Tesouraria, FiliaisVisiveisDoUsuario) {
    Grava(1, kOutroBanco, Entrada("15/06/10", 100, '+', 0));
    Grava(2, kOutroBanco, Entrada("15/06/10", 200, '+', 0));
    int32_t n = 0;
    // With branch 0 the count covers the session user's visible branches, so this session sees
    // both entries.
    ASSERT_EQ(extrato.BuscaQuantidadeMovimento(0, kOutroBanco, 0, 0, &n), S_OK);
    EXPECT_EQ(n, 2);
    CExtratoBase bruno;  // sees branch 1 only
    // A session opened with 2 in place of 1 sees only branch 1, so it counts one entry.
    ASSERT_EQ(bruno.Inicializa(kEmpresaExemplo, 2, 1), S_OK);
    ASSERT_EQ(bruno.BuscaQuantidadeMovimento(0, kOutroBanco, 0, 0, &n), S_OK);
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(bruno.FilialAtiva(1));
    EXPECT_FALSE(bruno.FilialAtiva(2));
}

TEST_F(Tesouraria, SaldoDaContaNumDia) {
    // Monthly balances for January and March 2010: 1000000 and 9990000 in CURRENCY units.
    ASSERT_EQ(extrato.SetSaldo(kBanco, CodificaMesAno(1, 2010), 1, CURRENCY{1000000}, CURRENCY{0}),
              S_OK);
    ASSERT_EQ(extrato.SetSaldo(kBanco, CodificaMesAno(3, 2010), 1, CURRENCY{9990000}, CURRENCY{0}),
              S_OK);
    Grava(1, kBanco, Entrada("10/01/10", 50000, '+', 0));
    Grava(1, kBanco, Entrada("14/02/10", 20000, '-', 0));
    Grava(1, kBanco, Entrada("15/02/10", 70000, '+', 0));  // the day itself does not count
    CURRENCY saldo{};
    // The balance on 15/02 adds January's balance to the entries before the day: 1000000 + 50000 -
    // 20000 = 1030000. The 15/02 entry is left out.
    ASSERT_EQ(extrato.GetSaldoConta(1, kBanco, CodificaData(15, 2, 2010), &saldo), S_OK);
    EXPECT_EQ(saldo.int64, 1000000 + 50000 - 20000);
    // The balance on 02/03 starts from March's balance, 9990000, and no entries are added to it.
    ASSERT_EQ(extrato.GetSaldoConta(1, kBanco, CodificaData(2, 3, 2010), &saldo), S_OK);
    EXPECT_EQ(saldo.int64, 9990000);
    // Without any balance: every entry before the day; branch 0 adds the user's branches.
    Grava(2, kOutroBanco, Entrada("10/01/10", 300, '+', 0));
    Grava(1, kOutroBanco, Entrada("10/01/10", 100, '-', 0));
    // No balance is set for this account: 300 in on branch 2 less 100 out on branch 1 gives 200
    // over both branches.
    ASSERT_EQ(extrato.GetSaldoConta(0, kOutroBanco, CodificaData(1, 2, 2010), &saldo), S_OK);
    EXPECT_EQ(saldo.int64, 200);
}

TEST_F(Tesouraria, AtualizacaoDasTransferenciasRodaUmaVez) {
    // A 512-byte master file with 1 at offset 4. Opening a session rewrites that byte to 2, and
    // Finaliza drops the treasury pointer the session got.
    std::string mestre(512, '\0');
    mestre[4] = 1;
    GravaArquivo(Em("dados/cl/CLMESTRE.DAT"), mestre);
    CExtratoBase outro;
    ASSERT_EQ(outro.Inicializa(kEmpresaExemplo, 1, 1), S_OK);
    EXPECT_EQ(LeArquivo(Em("dados/cl/CLMESTRE.DAT"))[4], 2);
    EXPECT_TRUE(outro.GetPonteiroTesouraria() != nullptr);
    EXPECT_EQ(outro.Finaliza(), S_OK);
    EXPECT_TRUE(outro.GetPonteiroTesouraria() == nullptr);
}

TEST_F(Tesouraria, LigacoesContabeisComoTexto) {
    std::string texto;
    // With no links, the text is a single first line reading 1.
    ASSERT_EQ(extrato.BuscaConcCN(&texto, 0, 0), S_OK);
    EXPECT_EQ(texto, "1\n");
    const uint16_t junho = CodificaMesAno(6, 2010);
    // Two links for June 2010. The text then starts with 7 and lists each link as the month-year
    // number, a dash, and the link's third field.
    ASSERT_EQ(extrato.GravaConcCN({0, junho, 1, 4}), S_OK);
    ASSERT_EQ(extrato.GravaConcCN({0, junho, 2, 6}), S_OK);
    ASSERT_EQ(extrato.BuscaConcCN(&texto, 0, 0), S_OK);
    EXPECT_EQ(texto, "7\n" + std::to_string(junho) + "-1\n" + std::to_string(junho) + "-2\n");
    // Deleting by month-year and third field leaves the first link, and the first line stays 7.
    ASSERT_EQ(extrato.ExcluiConcCN({0, junho, 2, 0}), S_OK);
    ASSERT_EQ(extrato.BuscaConcCN(&texto, 0, 0), S_OK);
    EXPECT_EQ(texto, "7\n" + std::to_string(junho) + "-1\n");
    // With a day window from 02/06 to 30/06, no link is listed, only the first line.
    ASSERT_EQ(extrato.BuscaConcCN(&texto, Dia(2, 6), Dia(30, 6)), S_OK);
    EXPECT_EQ(texto, "7\n");
}

// A run while another one holds the counter waits for it, then takes numbers of its own; one that
// cannot wait long enough gets the sharing code and writes nothing.
TEST_F(Tesouraria, DuasExecucoesNaoTomamOsMesmosNumeros) {
    // One open credit on 01/06, which the run below pairs once it gets the counter.
    Grava(1, kBanco, Entrada("01/06/10", 15000000, '+', 0));
    int pronto[2];
    int liberado[2];
    ASSERT_EQ(pipe(pronto), 0);
    ASSERT_EQ(pipe(liberado), 0);
    // The child opens the counter file and reports 'k', or 'f' on failure. It then waits for the
    // parent's byte on liberado, holds the file 200 ms more, and ends with _exit so that no gtest
    // teardown runs in the child.
    const pid_t filho = fork();
    if (filho == 0) {
        CArquivoDados contador;
        const int rc = contador.Abre(Em("dados/cl/CLNrCons.DAT"), 'G', 16, true);
        char c = rc == 0 ? 'k' : 'f';
        (void)!write(pronto[1], &c, 1);
        (void)!read(liberado[0], &c, 1);
        // Held a little longer, while the run below waits.
        usleep(200 * 1000);
        _exit(0);
    }
    char c = 0;
    // Go on only once the child holds the file.
    ASSERT_EQ(read(pronto[0], &c, 1), 1);
    ASSERT_EQ(c, 'k');
    ContadorConciliacao semEspera;
    // A 50 ms wait cannot outlast the child: the open fails with the sharing code, and the entry
    // stays unmarked.
    EXPECT_EQ(semEspera.Abre(Em("dados/cl/"), kBanco, std::chrono::milliseconds(50)),
              HResultDeCodigo(kErroCompartilhamento));
    EXPECT_EQ(Consulta(kBanco).pListaExtratos[0].cTipoConciliacao, 0);
    (void)!write(liberado[1], "x", 1);
    ASSERT_EQ(
        extrato.ProcessaConciliacaoAutomatica(Dia(1, 6), Dia(30, 6), 0, kBanco, 1, 0, nullptr),
        S_OK);
    // The run ended after the other one let the counter go.
    EXPECT_EQ(waitpid(filho, nullptr, WNOHANG), filho);
    EXPECT_EQ(Consulta(kBanco).pListaExtratos[0].lNumeroConciliacao, 1u);
}

TEST_F(Tesouraria, ContadorGuardadoMesmoQuandoATesourariaFalha) {
    // Two credits on 01/06, of 100 and 200, matching the fake treasury below.
    Grava(1, kBanco, Entrada("01/06/10", 100, '+', 0));
    Grava(1, kBanco, Entrada("01/06/10", 200, '+', 0));
    // A treasury of two money-in entries that fails its second mark.
    auto entradas = std::make_shared<std::vector<tagREG_TESOURARIA_CONCILIACAO>>(2);
    for (int i = 0; i < 2; ++i) {
        (*entradas)[i].vValor.int64 = 100 * (i + 1);
        (*entradas)[i].iPonteiroContaEnt = kBanco;
        (*entradas)[i].iDataLancamento = Dia(1, 6);
        (*entradas)[i].iPonteiroFilial = 1;
    }
    // marcas counts treasury marks; the second mark fails with RPC_S_SERVER_UNAVAILABLE_HR.
    auto marcas = std::make_shared<int>(0);
    ServicosFalsos falsos{1};
    // Registered before the session opens, so comFalha gets this treasury.
    falsos.Fabrica().Registra(ITreasury::kClasse, [entradas, marcas] {
        return std::make_unique<TesourariaEmMemoria>(entradas, [marcas](int32_t) {
            return ++*marcas == 2 ? RPC_S_SERVER_UNAVAILABLE_HR : S_OK;
        });
    });
    CExtratoBase comFalha;
    ASSERT_EQ(comFalha.Inicializa(kEmpresaExemplo, 1, 1), S_OK);
    // The run reports the failure, yet the counter already reads 2: both numbers were reserved and
    // synced before any mark was made.
    EXPECT_EQ(
        comFalha.ProcessaConciliacaoAutomatica(Dia(1, 6), Dia(30, 6), 0, kBanco, 1, 0, nullptr),
        RPC_S_SERVER_UNAVAILABLE_HR);
    uint32_t numero = 0;
    ASSERT_EQ(comFalha.GetUltimoNrConciliacao(kBanco, &numero), S_OK);
    EXPECT_EQ(numero, 2u);
}

// Periods across 31/12/2026 and the turn of the date count (04/06/2027 is number 65535, 05/06/2027
// is 1): the automatic run pairs the statement credits of the period and only those, the listing
// shows them, and the balance at the period's end counts every earlier day.
TEST_F(Tesouraria, PeriodosQueAtravessamAViradaDasDatas) {
    const std::vector<uint16_t> dias = {CodificaData(30, 12, 2026), CodificaData(31, 12, 2026),
                                        CodificaData(4, 6, 2027), CodificaData(5, 6, 2027),
                                        CodificaData(6, 6, 2027)};
    struct Caso {
        const char* nome;
        uint16_t inicio;
        uint16_t fim;
        std::vector<int32_t> pareadas;  // indexes of dias
        int64_t saldoNoFim;
    };
    const Caso casos[] = {
        {"de 2026 a 2027", dias[1], dias[3], {1, 2, 3}, 300},
        {"so o numero 65535", dias[2], dias[2], {2}, 200},
        {"depois da virada", dias[3], dias[4], {3, 4}, 400},
    };
    // One fake service set serves all cases; each case registers its own treasury before opening
    // its session.
    ServicosFalsos falsos{1};
    uint16_t banco = 20;
    for (const Caso& c : casos) {
        // Each case gets a new bank (21, 22, 23), so the entries and counters of earlier cases do
        // not mix in.
        ++banco;
        for (uint16_t dia : dias) {
            // A credit of 100 on every one of the five days, inside and outside the period.
            Grava(1, banco, Entrada(DataParaTexto(dia).c_str(), 100, '+', 0));
        }
        // Money-in entries of the bank, 100 each, one on each day, their position the day's index.
        auto entradas = std::make_shared<std::vector<tagREG_TESOURARIA_CONCILIACAO>>(dias.size());
        for (size_t i = 0; i < dias.size(); ++i) {
            (*entradas)[i].vValor.int64 = 100;
            (*entradas)[i].iPonteiroContaEnt = banco;
            (*entradas)[i].iPonteiroFilial = 1;
            (*entradas)[i].iDataLancamento = dias[i];
            (*entradas)[i].lPosicaoReg = static_cast<int32_t>(i);
        }
        auto marcadas = std::make_shared<std::vector<int32_t>>();
        falsos.Fabrica().Registra(ITreasury::kClasse, [entradas, marcadas] {
            return std::make_unique<TesourariaEmMemoria>(entradas, [marcadas](int32_t posicao) {
                marcadas->push_back(posicao);
                return S_OK;
            });
        });
        CExtratoBase sessao;
        ASSERT_EQ(sessao.Inicializa(kEmpresaExemplo, 1, 1), S_OK);
        int32_t restantes = -1;
        ASSERT_EQ(sessao.ProcessaConciliacaoAutomatica(c.inicio, c.fim, 0, banco, 1, 0, &restantes),
                  S_OK)
            << c.nome;
        // Only days inside the period are marked. For example, the 65535 case marks 04/06/2027
        // alone, even though the next day is number 1.
        EXPECT_EQ(*marcadas, c.pareadas) << c.nome;
        // Every statement entry inside the period was paired, so none is left.
        EXPECT_EQ(restantes, 0) << c.nome;
        tagARRAY_CONCILIACAO r;
        ASSERT_EQ(
            sessao.BuscaConciliacaoEx("T", "T", 0, c.fim, c.inicio, banco, 1, &r, 1, 1, 1, ""),
            S_OK);
        EXPECT_EQ(r.pListaExtratos.size(), c.pareadas.size()) << c.nome;
        CURRENCY saldo{};
        ASSERT_EQ(sessao.GetSaldoConta(1, banco, c.fim, &saldo), S_OK);
        // The balance counts the days before fim. The first case gives 300: 30/12, 31/12 and 04/06
        // all come before 05/06/2027, even though 05/06/2027 is number 1. The second case gives
        // 200 and the third 400.
        EXPECT_EQ(saldo.int64, c.saldoNoFim) << c.nome;
    }
}

}  // namespace
