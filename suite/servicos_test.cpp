// The services over the example company, read through the interfaces at the documented offsets.
#include <gtest/gtest.h>

#include <array>

#include "foundation/dates.h"
#include "foundation/suite/campos_texto.h"
#include "foundation/suite/conexao_banco.h"
#include "foundation/suite/conexao_documentos.h"
#include "foundation/suite/conexao_filial.h"
#include "foundation/suite/conexao_historico.h"
#include "foundation/suite/conexao_plano.h"
#include "foundation/suite/itens_tesouraria.h"
#include "foundation/suite/lancamentos_contabeis.h"
#include "foundation/suite/parametros_empresa.h"
#include "foundation/suite/permissao_historico.h"
#include "foundation/suite/saldo_banco.h"
#include "foundation/suite/saldo_contabil.h"
#include "foundation/suite/saldo_inicial.h"
#include "foundation/suite/sessao_usuario.h"
#include "foundation/suite/usuario.h"
#include "foundation/text.h"
#include "suite/instalacao_teste.h"

namespace {

// Dates in 2010, the year covered by the example company's period.
uint16_t D(unsigned dia, unsigned mes) {
    return CodificaData(dia, mes, 2010);
}
// Month-year key for June 2010, the month read by the treasury and entry tests.
const uint16_t kJunho = CodificaMesAno(6, 2010);

// Uses EXPECT rather than ASSERT because gtest's ASSERT works only in functions returning void; a
// failed step is recorded and the test goes on.
template <class I, class... Args>
std::unique_ptr<I> Inicializado(Args... args) {
    std::unique_ptr<I> s;
    EXPECT_EQ(CriaServico(s), S_OK);
    EXPECT_EQ(s->Inicializa(args...), S_OK);
    return s;
}

// The company field is CP-1252, hence the conversion; the record uses user 1 and mode 'C'.
REG_INICIALIZA_PLANO InicioPlano() {
    REG_INICIALIZA_PLANO r{};
    CopiaCampo(r.cEmpresa, Utf8ParaCp1252(kEmpresaExemplo));
    r.iUsuario = 1;
    r.cModo = 'C';
    return r;
}

using Servicos = InstalacaoExemplo;

// User 2 sees only branch 1, user 1 sees both, and user 9 is unknown. The table holds a 16-bit
// count at offset 0 and one flag byte per branch at offset 2 + branch number. Filling it with 0xEE
// first shows that the zero for branch 2 was written and not left over.
TEST_F(Servicos, UsuarioDaAsFiliaisVisiveisEOsHistoricosRestritos) {
    REG_INICIALIZA_USUARIO ini{};
    CopiaCampo(ini.cEmpresa, Utf8ParaCp1252(kEmpresaExemplo));
    ini.iUsuario = 2;
    auto usuarios = Inicializado<ITQCN_Usuario>(ini);
    TABELA_FILIAIS tabela;
    tabela.fill(0xEE);
    ASSERT_EQ(usuarios->ActiveBranches(2, tabela), S_OK);
    EXPECT_EQ(Campo<uint16_t>(tabela, 0), 1);
    EXPECT_EQ(tabela[2 + 1], 1);
    EXPECT_EQ(tabela[2 + 2], 0);
    ASSERT_EQ(usuarios->ActiveBranches(1, tabela), S_OK);
    EXPECT_EQ(tabela[2 + 1] + tabela[2 + 2], 2);
    EXPECT_EQ(usuarios->ActiveBranches(9, tabela), SUITE_E_NAOENCONTRADO);
    REG_USUARIO u;
    ASSERT_EQ(usuarios->ReadUser(1, u), S_OK);
    EXPECT_EQ(u.sNome, "Ana Supervisora");
    EXPECT_TRUE(u.bSupervisor);
    EXPECT_EQ(u.acessos, (std::vector<uint16_t>{2, 3}));

    auto permissoes = Inicializado<IHistoryPermissions>(kEmpresaExemplo);
    std::array<int16_t, 100> codigos;
    // Filled with -1 so that the 0 after history 40 shows a terminator is written; user 1 has no
    // restricted history.
    codigos.fill(-1);
    ASSERT_EQ(permissoes->RestrictedHistories(2, codigos), S_OK);
    EXPECT_EQ(codigos[0], 40);
    EXPECT_EQ(codigos[1], 0);
    ASSERT_EQ(permissoes->RestrictedHistories(1, codigos), S_OK);
    EXPECT_EQ(codigos[0], 0);

    // An unknown company makes Inicializa fail with SUITE_E_EMPRESA and leaves the service
    // unusable: later calls return E_UNEXPECTED.
    std::unique_ptr<ITQCN_Usuario> outra;
    ASSERT_EQ(CriaServico(outra), S_OK);
    CopiaCampo(ini.cEmpresa, "NINGUEM");
    EXPECT_EQ(outra->Inicializa(ini), SUITE_E_EMPRESA);
    EXPECT_EQ(outra->ActiveBranches(1, tabela), E_UNEXPECTED);
}

// The connection's Le returns 0 on success, while the interface's Le reports a missing branch,
// here 3, with S_FALSE. A branch record has its code at offset 0 and its name at offset 6.
TEST_F(Servicos, FiliaisEParametrosDaEmpresa) {
    CConexaoFilial conexao;
    conexao.Inicializa(kEmpresaExemplo, 1, 1);
    ASSERT_EQ(conexao.CriaServidor(), S_OK);
    ITQCN_Filial* filiais = conexao.GetInterface();
    REG_PARAMETROS_FILIAL parametros;
    ASSERT_EQ(filiais->ReadParameters(parametros), S_OK);
    EXPECT_EQ(Campo<uint8_t>(parametros, 16), 1);
    uint16_t n = 0, inicio = 0, fim = 0;
    ASSERT_EQ(filiais->CountBranches(&n), S_OK);
    EXPECT_EQ(n, 2);
    REG_FILIAL filial;
    ASSERT_EQ(conexao.Le(2, filial), 0);
    EXPECT_EQ(Campo<uint16_t>(filial, 0), 20);
    EXPECT_EQ(TextoNo(filial, 6), "FILIAL CENTRO");
    EXPECT_EQ(filiais->Le(3, filial), S_FALSE);
    ASSERT_EQ(filiais->CompanyPeriod(&inicio, &fim), S_OK);
    EXPECT_EQ(inicio, CodificaData(1, 1, 2010));
    EXPECT_EQ(fim, CodificaData(31, 12, 2010));

    // Both users read the same company data; only Permission differs, giving 1 for user 1 and 0
    // for user 2.
    for (const auto& [usuario, permissao] : {std::pair{1, 1}, std::pair{2, 0}}) {
        auto empresa = Inicializado<ICompanyParameters>(kEmpresaExemplo, uint16_t(usuario), 0);
        ASSERT_EQ(empresa->Refresh(), S_OK);
        REG_EMPRESA reg;
        ASSERT_EQ(empresa->ReadCompany(reg), S_OK);
        EXPECT_EQ(Campo<uint16_t>(reg, 10), D(1, 5));
        EXPECT_EQ(Cp1252ParaUtf8(TextoNo(reg, 12)), "Empresa Demonstração Ltda.");
        int32_t flag = -1;
        ASSERT_EQ(empresa->Permission(&flag), S_OK);
        EXPECT_EQ(flag, permissao);
        ASSERT_EQ(empresa->FourDigitYear(&flag), S_OK);
        EXPECT_EQ(flag, 0);
        ASSERT_EQ(empresa->PeriodEnd(&fim), S_OK);
        EXPECT_EQ(fim, CodificaData(31, 12, 2010));
    }
}

// Account 4 read through LeEspecial has its classification at offset 14 and again at 132, the
// reduced code at 46, the name at 58 in CP-1252 and the type at 110.
TEST_F(Servicos, PlanoDeContasNosDeslocamentosDocumentados) {
    std::unique_ptr<ITQCN_Plano> plano;
    ASSERT_EQ(CriaServico(plano), S_OK);
    ASSERT_EQ(plano->Inicializa(InicioPlano()), S_OK);
    REG_CONTA_PLANO conta;
    ASSERT_EQ(plano->LeEspecial(4, conta), S_OK);
    EXPECT_EQ(TextoNo(conta, 14), "1.1.02");
    EXPECT_EQ(TextoNo(conta, 46), "102");
    EXPECT_EQ(Cp1252ParaUtf8(TextoNo(conta, 58)), "CAIXA ECONÔMICA");
    EXPECT_EQ(Campo<char>(conta, 110), 'A');
    EXPECT_EQ(TextoNo(conta, 132), "1.1.02");
    EXPECT_EQ(plano->LeEspecial(99, conta), SUITE_E_NAOENCONTRADO);
    REG_PARAMETROS_PLANO parametros;
    ASSERT_EQ(plano->ReadParameters(parametros), S_OK);
    // The two bytes after offset 280 hold 'D' and then 'C'.
    EXPECT_EQ(Campo<char>(parametros, 280 + 2), 'C');
    EXPECT_EQ(Campo<char>(parametros, 280 + 1), 'D');
    int32_t n = 0;
    ASSERT_EQ(plano->CountAccounts(&n), S_OK);
    EXPECT_EQ(n, 13);

    // Filter G with level 2 finds four accounts, X with level 0 finds all thirteen, and the
    // unknown filter Q is rejected.
    ASSERT_EQ(plano->QueryAccounts("G", 2, &n), S_OK);
    ASSERT_EQ(n, 4);  // 1.1.01, 1.1.02, 1.1.03 and 1.1.03.001
    std::vector<REG_ITEM_LISTA_CONTAS> itens(n);
    ASSERT_EQ(plano->FetchAccounts(n, itens.data()), S_OK);
    EXPECT_EQ(Campo<uint32_t>(itens[2], 0) & 0xFFFF, 5u);
    EXPECT_EQ(Campo<uint32_t>(itens[2], 0) >> 24, 0u);  // a group takes no entries
    EXPECT_EQ(Campo<uint32_t>(itens[3], 0), 6u | 1u << 24);
    EXPECT_EQ(TextoNo(itens[3], 4), "1103001");
    ASSERT_EQ(plano->QueryAccounts("X", 0, &n), S_OK);
    EXPECT_EQ(n, 13);
    EXPECT_EQ(plano->QueryAccounts("Q", 0, &n), E_INVALIDARG);

    // Existe finds an account by its classification and returns its number; ListAccounts with 2
    // and A gives accounts 3 and 4.
    CConexaoPlano conexao;
    ASSERT_EQ(conexao.Inicializa(kEmpresaExemplo, 1, 1, 'C', '0', '0'), S_OK);
    uint32_t numero = 0;
    ASSERT_TRUE(conexao.Existe("1.1.03.001", &numero, conta));
    EXPECT_EQ(numero, 6u);
    EXPECT_EQ(TextoNo(conta, 58), "CLIENTE ALFA LTDA");
    EXPECT_FALSE(conexao.Existe("9.9", &numero, conta));
    EXPECT_EQ(conexao.Le(3, conta), 0);
    std::vector<int32_t> bancos;
    ASSERT_EQ(conexao.GetInterface()->ListAccounts(2, "A", bancos), S_OK);
    EXPECT_EQ(bancos, (std::vector<int32_t>{3, 4}));
}

// Bank 3 read with Le has no branch list, and LeEx on bank 4 fills it with branches 1 and 2. Bank
// 6 does not exist, so Le returns non-zero and LeEx a negative value.
TEST_F(Servicos, ContasBancariasESeusSaldosDeTesouraria) {
    CConexaoBanco banco;
    ASSERT_EQ(banco.Inicializa(kEmpresaExemplo, 1, 1, 'C'), S_OK);
    _REG_BANCO_ps reg;
    ASSERT_EQ(banco.Le(3, reg), 0);
    EXPECT_EQ(reg.cCodigoBanco, "001");
    EXPECT_EQ(reg.cAgencia, "1234-5");
    EXPECT_EQ(reg.cNumeroConta, "12345-6");
    EXPECT_EQ(reg.iQtdFiliais, 0);
    ASSERT_EQ(banco.LeEx(4, 15, reg), S_OK);
    EXPECT_EQ(reg.iQtdFiliais, 2);
    EXPECT_EQ(reg.filiais, (std::vector<uint16_t>{1, 2}));
    EXPECT_NE(banco.Le(6, reg), 0);
    EXPECT_LT(banco.LeEx(6, 15, reg), 0);

    std::unique_ptr<IBankAccountBalances> saldos;
    ASSERT_EQ(CriaServico(saldos), S_OK);
    ASSERT_EQ(saldos->Inicializa(InicioPlano()), S_OK);
    REG_CONTA_BANCO conta;
    ASSERT_EQ(saldos->ReadAccount(3, conta), S_OK);
    // Amounts are currency scaled by 10.000, so 10000'0000 is 10.000,00; the date at offset 232 is
    // 31/05/2010.
    EXPECT_EQ(Campo<int64_t>(conta, 0), 10000'0000);
    EXPECT_EQ(Campo<uint16_t>(conta, 232), D(31, 5));
}

TEST_F(Servicos, HistoricosDocumentosEItensDaTesouraria) {
    CConexaoHistorico conexao;
    ASSERT_EQ(conexao.Inicializa(kEmpresaExemplo, 1, 1), S_OK);
    REG_HISTORICO historico;
    // History 12 exists and 13 does not; the name sits at offset 10 and the code at 86.
    ASSERT_EQ(conexao.Le(12, historico), 0);
    EXPECT_EQ(Cp1252ParaUtf8(TextoNo(historico, 10)), "TRANSFERÊNCIA ENTRE CONTAS");
    EXPECT_EQ(TextoNo(historico, 86), "012");
    EXPECT_NE(conexao.Le(13, historico), 0);

    auto historicos = Inicializado<ITQCN_Historico>(kEmpresaExemplo, uint16_t(1), 1);
    int32_t n = 0;
    ASSERT_EQ(historicos->GetQuantidadeHistoricos(&n), S_OK);
    EXPECT_EQ(n, 40);
    std::string nome;
    // LeEspecial before AbreEspecial is refused with E_UNEXPECTED. The loop then reads n + 1
    // entries, 0 to 40: entry 0 has an empty name, and 1 to 40 are the 40 histories counted above.
    EXPECT_EQ(historicos->LeEspecial(1), E_UNEXPECTED);
    ASSERT_EQ(historicos->AbreEspecial(), S_OK);
    std::vector<std::string> nomes;
    for (int32_t i = 0; i <= n; ++i) {
        ASSERT_EQ(historicos->LeEspecial(i), S_OK);
        historicos->GetNome(&nome);
        nomes.push_back(nome);
    }
    EXPECT_EQ(historicos->FechaEspecial(), S_OK);
    EXPECT_EQ(nomes[0], "");
    EXPECT_EQ(nomes[1], "PAGTO *N REF *MA");
    EXPECT_EQ(nomes[40], "FOLHA DE PAGAMENTO");
    ASSERT_EQ(historicos->SelectHistory(3), S_OK);
    historicos->GetNome(&nome);
    EXPECT_EQ(nome, "TARIFA BANCÁRIA");

    // Payment form 1 is CHEQUE, with its name at offset 8. Document type 3 is RECIBO, with its
    // name at 42, and type 4 does not exist.
    CConexaoFormaPagamento formas;
    CConexaoCadastroDocumento tipos;
    ASSERT_EQ(formas.Inicializa(kEmpresaExemplo, 1, 1), S_OK);
    ASSERT_EQ(tipos.Inicializa(kEmpresaExemplo, 1, 1), S_OK);
    _REG_DOCUMENTOPS forma;
    tagREG_CADDOCPS tipo;
    ASSERT_EQ(formas.Le(1, forma), 0);
    EXPECT_EQ(TextoNo(forma, 8), "CHEQUE");
    ASSERT_EQ(tipos.Le(3, tipo), 0);
    EXPECT_EQ(TextoNo(tipo, 42), "RECIBO");
    EXPECT_NE(tipos.Le(4, tipo), 0);

    // June 2010 gives two items with argument 2 and none with argument 1. In each item the amount
    // is at offset 12 (200'0000 is 200,00) and the date at 328, and the text at 372. The 32-bit
    // value at offset 0 is the position that ReadItem takes back, and the complement comes back
    // with its line feed kept.
    auto itens = Inicializado<ITreasuryItems>(kEmpresaExemplo, uint16_t(1), 1);
    uint16_t quantos = 0;
    ASSERT_EQ(itens->CountItems(kJunho, 2, &quantos), S_OK);
    ASSERT_EQ(quantos, 2);
    std::vector<REG_ITEM_TESOURARIA> lidos(quantos);
    ASSERT_EQ(itens->ReadItems(quantos, lidos.data()), S_OK);
    EXPECT_EQ(Campo<int64_t>(lidos[0], 12), 200'0000);
    EXPECT_EQ(Campo<int32_t>(lidos[0], 258), 13);
    EXPECT_EQ(Campo<uint16_t>(lidos[0], 328), D(2, 6));
    EXPECT_EQ(Campo<uint16_t>(lidos[0], 344), 1);
    EXPECT_EQ(Campo<uint16_t>(lidos[0], 358), 1);
    EXPECT_EQ(TextoNo(lidos[0], 372), "NF 123");
    REG_ITEM_TESOURARIA item;
    std::string complemento;
    ASSERT_EQ(itens->ReadItem(Campo<int32_t>(lidos[0], 0), kJunho, &item, &complemento), S_OK);
    EXPECT_EQ(complemento, "123\n06/10");
    ASSERT_EQ(itens->CountItems(kJunho, 1, &quantos), S_OK);
    EXPECT_EQ(quantos, 0);
}

TEST_F(Servicos, SaldosContabeisSaldosIniciaisEConfiguracoes) {
    auto saldos = Inicializado<IAccountingBalances>(kEmpresaExemplo, uint16_t(1), 1, 0);
    REG_SALDO_CONTABIL consulta{};
    consulta.iConta = 3;
    consulta.iDataLimite = D(1, 5);
    consulta.iDataInicial = D(1, 6);
    consulta.iDataFinal = D(30, 6);
    // The previous balance lands at offset 8 of the record and the final balance at offset 32.
    ASSERT_EQ(saldos->ReadBalance(consulta), S_OK);
    // 10.000,00 opening + 200,00 on 31/05; June: +1.500,00 -350,00 -1.000,00 -45,90 (the deleted
    // entry does not count).
    EXPECT_EQ(Campo<int64_t>(consulta, 8), 10200'0000);
    EXPECT_EQ(Campo<int64_t>(consulta, 32), 10304'1000);

    BUFFER_CONFIGURACAO buffer;
    // For suppliers the settings hold 01/06 and 30/06 at offsets 2 and 4, then 8 and 0 at offsets
    // 6 and 8, and flag bytes at 36, 37 and 39.
    ASSERT_EQ(saldos->ReadReportSettings(kConfiguracaoFornecedores, buffer), S_OK);
    EXPECT_EQ(Campo<uint16_t>(buffer, 2), D(1, 6));
    EXPECT_EQ(Campo<uint16_t>(buffer, 4), D(30, 6));
    EXPECT_EQ(Campo<uint16_t>(buffer, 6), 8);
    EXPECT_EQ(Campo<uint16_t>(buffer, 8), 0);
    EXPECT_EQ(buffer[36], 1);
    EXPECT_EQ(buffer[37], 0);
    EXPECT_EQ(buffer[39], 1);
    EXPECT_EQ(saldos->ReadReportSettings(14, buffer), E_INVALIDARG);

    // Opening balance 4 has its debit at offset 0 and its credit at 8, which differ by -800,00.
    // Only four rows exist, so Read(5) is not found.
    auto iniciais = Inicializado<IOpeningBalances>(kEmpresaExemplo);
    ASSERT_EQ(iniciais->Open(), S_OK);
    REG_SALDO_INICIAL reg;
    ASSERT_EQ(iniciais->Read(4, reg), S_OK);
    EXPECT_EQ(Campo<int64_t>(reg, 0) - Campo<int64_t>(reg, 8), -800'0000);
    EXPECT_EQ(Campo<uint16_t>(reg, 32), 9);
    EXPECT_EQ(Campo<uint16_t>(reg, 34), 2);
    EXPECT_EQ(iniciais->Read(5, reg), SUITE_E_NAOENCONTRADO);
    EXPECT_EQ(iniciais->Close(), S_OK);
}

TEST_F(Servicos, SaldoContabilELancamentosAtravessamAViradaDoNumeroDaData) {
    // 05/06/2027 is date number 1, the day after 04/06/2027 (65535).
    const std::string arquivo = Variante([](nlohmann::json& j) {
        // Variante edits a copy of the example company's data, and CarregaEmpresa loads it in
        // place of the example. The copy holds one opening debit of 1.000,00 on account 3 and four
        // entries around the date-number turn.
        j["saldos_contabeis"] = nlohmann::json::array(
            {{{"conta", 3}, {"filial", 1}, {"data", "31/12/2026"}, {"debito", "1.000,00"}}});
        const auto lancamento = [](const char* data, const char* valor, int debito, int credito) {
            return nlohmann::json{{"data", data},
                                  {"valor", valor},
                                  {"debito", debito},
                                  {"credito", credito},
                                  {"filial", 1}};
        };
        j["lancamentos_contabeis"] = {
            lancamento("04/06/2027", "100,00", 3, 11), lancamento("05/06/2027", "20,00", 12, 3),
            lancamento("10/06/2027", "5,00", 3, 11), lancamento("02/01/2028", "7,00", 3, 11)};
    });
    std::string erro;
    ASSERT_EQ(CarregaEmpresa(kEmpresaExemplo, arquivo, erro), S_OK) << erro;

    // Previous balance as of 04/06/2027: 1.000,00 + 100,00 = 1.100,00. Final balance as of
    // 31/12/2027: 1.100,00 - 20,00 + 5,00 = 1.085,00, since the entry of 02/01/2028 falls after
    // the end.
    auto saldos = Inicializado<IAccountingBalances>(kEmpresaExemplo, uint16_t(1), 1, 0);
    REG_SALDO_CONTABIL consulta{};
    consulta.iConta = 3;
    consulta.iDataInicial = CodificaData(5, 6, 2027);
    consulta.iDataFinal = CodificaData(31, 12, 2027);
    ASSERT_EQ(saldos->ReadBalance(consulta), S_OK);
    EXPECT_EQ(consulta.vSaldoAnterior.int64, 1100'0000);
    EXPECT_EQ(consulta.vSaldoFinal.int64, 1085'0000);

    auto lancamentos = Inicializado<IAccountingEntries>(kEmpresaExemplo, uint16_t(1), 1);
    REG_LANCAMENTO_CONTABIL reg;
    // Entry 2 of June 2027 is the one dated 05/06/2027, so positions follow the calendar across
    // the turn as well.
    ASSERT_EQ(lancamentos->ReadEntry(2, CodificaMesAno(6, 2027), reg), S_OK);
    EXPECT_EQ(reg.iData, CodificaData(5, 6, 2027));
}

TEST_F(Servicos, LancamentosContabeisPelaPosicao) {
    auto lancamentos = Inicializado<IAccountingEntries>(kEmpresaExemplo, uint16_t(1), 1);
    int32_t posicao = 0;
    ASSERT_EQ(lancamentos->CurrentPosition(kJunho, 2, &posicao), S_OK);
    EXPECT_EQ(posicao, 2);
    REG_LANCAMENTO_CONTABIL reg;
    // Entry 6 is deleted yet still readable, with both accounts 0, and position 7 lies past the
    // last entry for both ReadEntry and CurrentPosition.
    ASSERT_EQ(lancamentos->ReadEntry(2, kJunho, reg), S_OK);
    EXPECT_EQ(Campo<uint16_t>(reg, 32), 9);
    EXPECT_EQ(Campo<uint16_t>(reg, 34), 3);
    EXPECT_EQ(Campo<uint16_t>(reg, 42), D(2, 6));
    ASSERT_EQ(lancamentos->ReadEntry(6, kJunho, reg), S_OK);  // deleted: no accounts
    EXPECT_EQ(Campo<uint16_t>(reg, 32), 0);
    EXPECT_EQ(Campo<uint16_t>(reg, 34), 0);
    EXPECT_EQ(lancamentos->ReadEntry(7, kJunho, reg), SUITE_E_NAOENCONTRADO);
    EXPECT_EQ(lancamentos->CurrentPosition(kJunho, 7, &posicao), SUITE_E_NAOENCONTRADO);
    EXPECT_EQ(lancamentos->Finaliza(), S_OK);
}

// WriteUsageLog with position 0 adds a row and returns its position. A non-zero position rewrites
// that row and returns the same position, and an unknown position gives SUITE_E_NAOENCONTRADO.
// Ending a session a second time gives S_FALSE.
TEST_F(Servicos, SessoesERegistroDeUso) {
    auto sessoes = Inicializado<IUserSessions>(kEmpresaExemplo);
    int32_t sessao = 0, posicao = 0;
    ASSERT_EQ(sessoes->StartSession(1, &sessao), S_OK);
    EXPECT_GT(sessao, 0);
    REG_USO_SESSAO uso{};
    uso.iUsuario = 1;
    ASSERT_EQ(sessoes->WriteUsageLog(uso, 0, &posicao), S_OK);
    EXPECT_GT(posicao, 0);
    int32_t mesma = 0;
    uso.iInclusoes = 3;
    ASSERT_EQ(sessoes->WriteUsageLog(uso, posicao, &mesma), S_OK);
    EXPECT_EQ(mesma, posicao);
    EXPECT_EQ(sessoes->WriteUsageLog(uso, posicao + 100, &mesma), SUITE_E_NAOENCONTRADO);
    EXPECT_EQ(sessoes->EndSession(sessao), S_OK);
    EXPECT_EQ(sessoes->EndSession(sessao), S_FALSE);
}

}  // namespace
