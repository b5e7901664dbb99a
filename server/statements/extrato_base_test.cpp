/*
 * Runs CExtratoBase against a real company folder. The fixture gives each test a fresh registry
 * and data folder and opens a session for EMP1. Tests then write entries through GravaEx and check
 * the results two ways: through the store's own read and search methods, and through the raw sizes
 * and bytes of the CLE, CLC and control files. The expected sizes show one leading record in each
 * statement file ahead of the entries, at 24 bytes per main record and 80 per complement. No
 * branch is active after Inicializa here, so tests that search branch 0 first mark branches with
 * DefineFilialAtiva.
 */
#include "server/statements/extrato_base.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/clock.h"
#include "foundation/dates.h"
#include "foundation/event_log.h"
#include "foundation/registry.h"
#include "foundation/suite/servicos_falsos.h"
#include "foundation/test_support.h"
#include "server/statements/statement_records.h"

namespace {

// Builds an unreconciled entry ('N') with the given date text and raw currency value. Every other
// field stays zero, so iPonteiroComplemento 0 asks for a new complement and lNumeroConciliacao 0
// carries no number.
tagREGEXT_BANPS Entrada(const char* data, int64_t valor, char natureza, int32_t documento = 0,
                        const char* historico = "") {
    tagREGEXT_BANPS e{};
    e.Valor = CURRENCY{valor};
    std::strncpy(e.Data, data, sizeof e.Data);
    e.Natureza = natureza;
    e.Conciliado = 'N';
    e.Documento = documento;
    std::strncpy(e.cHistBco, historico, sizeof e.cHistBco);
    return e;
}

// The event log's entries while the object lives.
class EventosDoTeste : public IRegistroEventos {
  public:
    // Installs itself as the event log sink on construction and removes itself on destruction, so
    // only events raised while an instance lives reach textos.
    EventosDoTeste() { DefineRegistroEventos(this); }
    ~EventosDoTeste() override { DefineRegistroEventos(nullptr); }
    void Registra(uint16_t, uint32_t, const std::string& texto, const std::string&) override {
        textos.push_back(texto);
    }
    std::vector<std::string> textos;
};

class Extrato : public ::testing::Test {
  protected:
    // The company's "CL" value must name the absolute temporary folder before Inicializa, because
    // the session refuses an empty or relative data folder; an ASSERT failure here ends the test
    // before its body runs.
    void SetUp() override {
        CRegistro reg;
        ASSERT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Empresas\\EMP1"),
                  ERROR_SUCCESS);
        ASSERT_EQ(reg.GravaTexto("CL", Pasta()), ERROR_SUCCESS);
        ASSERT_EQ(extrato.Inicializa("EMP1", 1, 1), S_OK);
    }
    std::string Pasta() const { return hives.Pasta().Caminho(); }
    std::string Arquivo(const std::string& nome) const { return hives.Pasta().Em(nome); }
    // Returns the record number GravaEx reports, or -1 when none is set. The write result is a
    // nonfatal expectation, so the test carries on after a failed write.
    int32_t Grava(uint16_t filial, uint16_t conta, const tagREGEXT_BANPS& e, int32_t pos = 0) {
        int32_t saida = -1;
        EXPECT_EQ(extrato.GravaEx(filial, conta, pos, e, 0, &saida), S_OK);
        return saida;
    }
    // The bounds default to 0. The tests show that a zero bound leaves that side of the period
    // open: with ini set and fim 0, three of the four entries are counted.
    int32_t Conta(uint16_t filial, uint16_t conta, uint16_t ini = 0, uint16_t fim = 0) {
        int32_t n = -1;
        EXPECT_EQ(extrato.BuscaQuantidadeMovimento(filial, conta, ini, fim, &n), S_OK);
        return n;
    }
    // Reads one entry through the list search, which, unlike Le, also fills the complement fields,
    // Posicao, iFilial and iConta.
    tagREGEXT_BANPS Busca(uint16_t filial, uint16_t conta, int32_t posicao) {
        tagREGEXT_BANPS e{};
        EXPECT_EQ(extrato.BuscaRegistrosMovimento(filial, conta, 1, &posicao, &e), S_OK);
        return e;
    }

    // hives is declared before extrato, so the store is built after the temporary folder exists
    // and destroyed before the folder goes.
    HivesTemporarios hives;
    ServicosFalsos servicos;
    CExtratoBase extrato;
};

// The first write numbers the entry 1 and creates both files with two records each. The control
// file is expected to hold the complement's name at byte 32 and the main file's name at byte 64.
TEST_F(Extrato, PrimeiroLancamentoCriaOsArquivosERegistraNoControle) {
    EXPECT_EQ(Grava(1, 12, Entrada("18/06/10", 150000, '+')), 1);
    EXPECT_EQ(LeArquivo(Arquivo("CLE00012.001")).size(), 48u);
    EXPECT_EQ(LeArquivo(Arquivo("CLC00012.001")).size(), 160u);
    const std::string controle = LeArquivo(Arquivo("TQCTLARQ.DAT"));
    ASSERT_EQ(controle.size(), 96u);
    EXPECT_STREQ(controle.c_str() + 32, "CLC00012.001");
    EXPECT_STREQ(controle.c_str() + 64, "CLE00012.001");
    EXPECT_TRUE(extrato.ExisteExtrato());
}

TEST_F(Extrato, RegravaNoLugarOuComNovoComplemento) {
    for (int i = 0; i < 5; ++i) {
        Grava(1, 12, Entrada("18/06/10", 1000 * (i + 1), '-', i, "PAGAMENTO"));
    }
    tagREGEXT_BANPS e = Busca(1, 12, 5);
    ASSERT_EQ(e.iPonteiroComplemento, 5);
    std::strcpy(e.cHistBco, "ALTERADO");
    // Rewriting with the stored complement pointer overwrites complement 5 in place, so the
    // complement file keeps six records: the leading one plus five.
    EXPECT_EQ(Grava(1, 12, e, 5), 5);
    EXPECT_EQ(LeArquivo(Arquivo("CLC00012.001")).size(), 6u * 80);
    EXPECT_STREQ(Busca(1, 12, 5).cHistBco, "ALTERADO");

    // With the pointer cleared, the same position gets a newly appended complement, number 6. The
    // entry count stays 5, because only the complement file grows.
    e.iPonteiroComplemento = 0;
    std::strcpy(e.cHistBco, "NOVO COMPLEMENTO");
    EXPECT_EQ(Grava(1, 12, e, 5), 5);
    EXPECT_EQ(LeArquivo(Arquivo("CLC00012.001")).size(), 7u * 80);
    const tagREGEXT_BANPS lido = Busca(1, 12, 5);
    EXPECT_EQ(lido.iPonteiroComplemento, 6);
    EXPECT_STREQ(lido.cHistBco, "NOVO COMPLEMENTO");
    EXPECT_EQ(lido.Posicao, 5u);
    EXPECT_EQ(lido.iFilial, 1);
    EXPECT_EQ(lido.iConta, 12);
    EXPECT_EQ(Conta(1, 12), 5);
}

TEST_F(Extrato, DataDeConciliacaoCarimbadaSoParaConciliados) {
    CRegistro reg;
    // The TQ_DATETIME value is built with the current time as its second part. Entries written as
    // reconciled ('S') are expected to take its first date, 21/06/2010, as iDataConciliacao; the
    // unreconciled entry gets 0.
    ASSERT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, kChaveAmbiente), ERROR_SUCCESS);
    SYSTEMTIME agora = GetCurrentTime_LocalTime();
    char valor[80];
    std::snprintf(valor, sizeof valor,
                  "1;21/06/2010;09:00:00:000;%02u/%02u/%04u;%02u:%02u:%02u:000", agora.wDay,
                  agora.wMonth, agora.wYear, agora.wHour, agora.wMinute, agora.wSecond);
    ASSERT_EQ(reg.GravaTexto("TQ_DATETIME", valor), ERROR_SUCCESS);

    tagREGEXT_BANPS a = Entrada("18/06/10", 100, '+');
    a.cTipoConciliacao = 'A';
    a.lNumeroConciliacao = 77;
    a.Conciliado = 'S';
    Grava(1, 1, a);
    Grava(1, 1, Entrada("18/06/10", 100, '+'));
    EXPECT_EQ(Busca(1, 1, 1).iDataConciliacao, CodificaData(21, 6, 2010));
    EXPECT_EQ(Busca(1, 1, 1).Conciliado, 'S');
    EXPECT_EQ(Busca(1, 1, 1).lNumeroConciliacao, 77u);
    EXPECT_EQ(Busca(1, 1, 2).iDataConciliacao, 0);

    tagREGEXT_BANPS achado{};
    EXPECT_EQ(extrato.GetExtrato(1, 1, 77, &achado), S_OK);
    EXPECT_EQ(achado.Valor.int64, 100);
    tagREGEXT_BANPS intocado{};
    intocado.Documento = 42;
    // No entry carries number 78, so the call still answers S_OK and leaves the output as it was:
    // Documento 42 survives.
    EXPECT_EQ(extrato.GetExtrato(1, 1, 78, &intocado), S_OK);
    EXPECT_EQ(intocado.Documento, 42);
}

TEST_F(Extrato, ExclusaoERevivescimento) {
    Grava(1, 3, Entrada("01/06/10", 100, '+'));
    Grava(1, 3, Entrada("02/06/10", 200, '-'));
    // Position 0 is refused with its own code. Deleting only raises Excluido, so entry 1 drops out
    // of the count and the pointer list but is still readable. Writing it back at position 1
    // clears the flag again.
    EXPECT_EQ(extrato.Exclui(0), kExcluiSemPosicao);
    EXPECT_EQ(extrato.Exclui(1), S_OK);
    EXPECT_EQ(Conta(1, 3), 1);
    int32_t ponteiros[2] = {-1, -1};
    EXPECT_EQ(extrato.BuscaApenasPonteirosMovimento(1, 3, 0, 0, 2, ponteiros), S_OK);
    EXPECT_EQ(ponteiros[0], 2);
    EXPECT_EQ(ponteiros[1], -1);
    tagREGEXT_BANPS excluido = Busca(1, 3, 1);
    EXPECT_EQ(excluido.Excluido, 1);
    EXPECT_EQ(Grava(1, 3, excluido, 1), 1);
    EXPECT_EQ(Busca(1, 3, 1).Excluido, 0);
    EXPECT_EQ(Conta(1, 3), 2);
}

TEST_F(Extrato, LeTrazSoORegistroPrincipal) {
    tagREGEXT_BANPS e = Entrada("18/06/10", 12345, '+', 99, "TED RECEBIDA");
    e.lNumeroConciliacao = 5;
    e.cTipoConciliacao = 'M';
    Grava(2, 7, e);
    tagREGEXT_BANPS lido{};
    // Le reads from the pair InicializaExtrato selected. It returns only the main record, so the
    // history text, the reconciliation fields and Posicao come back empty, while the complement
    // pointer is still set.
    ASSERT_EQ(extrato.InicializaExtrato(7, 2), S_OK);
    ASSERT_EQ(extrato.Le(1, &lido), S_OK);
    EXPECT_EQ(lido.Valor.int64, 12345);
    EXPECT_EQ(lido.Documento, 99);
    EXPECT_STREQ(lido.Data, "18/06/10");
    EXPECT_STREQ(lido.cHistBco, "");
    EXPECT_EQ(lido.lNumeroConciliacao, 0u);
    EXPECT_EQ(lido.cTipoConciliacao, 0);
    EXPECT_EQ(lido.Posicao, 0u);
    EXPECT_EQ(lido.iPonteiroComplemento, 1);
}

TEST_F(Extrato, ContagensEBuscasPorPeriodoEFiliaisAtivas) {
    Grava(1, 12, Entrada("31/05/10", 1, '+'));
    Grava(1, 12, Entrada("01/06/10", 2, '+'));
    Grava(1, 12, Entrada("30/06/10", 3, '-'));
    Grava(1, 12, Entrada("01/07/10", 4, '-'));
    Grava(2, 12, Entrada("15/06/10", 5, '+'));
    Grava(3, 12, Entrada("15/06/10", 6, '+'));
    const uint16_t ini = CodificaData(1, 6, 2010);
    const uint16_t fim = CodificaData(30, 6, 2010);
    EXPECT_EQ(Conta(1, 12), 4);
    EXPECT_EQ(Conta(1, 12, ini, fim), 2);
    EXPECT_EQ(Conta(1, 12, ini, 0), 3);
    EXPECT_EQ(Conta(0, 12, ini, fim), 0);  // no active branch yet

    extrato.DefineFilialAtiva(1, true);
    extrato.DefineFilialAtiva(3, true);
    // With branches 1 and 3 active, branch 0 sums their counts (2 + 1) and skips inactive branch
    // 2. Pointers come branch by branch in ascending order, each tagged with its branch, and the
    // records come back in the same order.
    EXPECT_EQ(Conta(0, 12, ini, fim), 3);
    tagREG_PONTEIRO_EXTRATOS ponteiros[3];
    ASSERT_EQ(extrato.BuscaApenasPonteirosMovimentoEx(0, 12, ini, fim, 3, ponteiros), S_OK);
    EXPECT_EQ(ponteiros[0].lPonteiro, 2);
    EXPECT_EQ(ponteiros[0].iFilial, 1);
    EXPECT_EQ(ponteiros[2].lPonteiro, 1);
    EXPECT_EQ(ponteiros[2].iFilial, 3);
    tagREGEXT_BANPS registros[3];
    ASSERT_EQ(extrato.BuscaRegistrosMovimentoEx(0, 12, 3, ponteiros, registros), S_OK);
    EXPECT_EQ(registros[0].Valor.int64, 2);
    EXPECT_EQ(registros[1].Valor.int64, 3);
    EXPECT_EQ(registros[2].Valor.int64, 6);
    EXPECT_EQ(registros[2].iFilial, 3);
}

TEST_F(Extrato, ListagemDeFiliaisEContas) {
    Grava(1, 12, Entrada("01/06/10", 1, '+'));
    Grava(1, 7, Entrada("05/06/27", 1, '+'));  // past the turn of the date count
    Grava(1, 9, Entrada("01/06/10", 1, '+'));
    Grava(4, 12, Entrada("01/06/10", 1, '+'));
    extrato.InicializaExtrato(9, 1);
    extrato.Exclui(1);
    // Neither stray file is expected to count as a statement. Branch 1 keeps three accounts (12, 7
    // and 9, the last with only deleted entries), and active branch 5 is not listed because it has
    // no statement.
    GravaArquivo(Arquivo("CLEABCDE.001"), std::string(24, '\0'));
    GravaArquivo(Arquivo("cle00003.0x1"), std::string(24, '\0'));

    // n starts at 99 to show that the count is written even when no branch is active.
    uint16_t n = 99;
    EXPECT_EQ(extrato.BuscaQuantidadeFiliais(&n), S_OK);
    EXPECT_EQ(n, 0);
    extrato.DefineFilialAtiva(1, true);
    extrato.DefineFilialAtiva(4, true);
    extrato.DefineFilialAtiva(5, true);
    EXPECT_EQ(extrato.BuscaQuantidadeFiliais(&n), S_OK);
    EXPECT_EQ(n, 2);
    _REG_INDEX_FILIALPS filiais[2];
    ASSERT_EQ(extrato.BuscaPonteirosFilial(2, filiais), S_OK);
    EXPECT_EQ(filiais[0].Filial, 1);
    EXPECT_EQ(filiais[0].TotalContas, 3);
    EXPECT_EQ(filiais[1].Filial, 4);
    EXPECT_EQ(filiais[1].TotalContas, 1);

    EXPECT_EQ(extrato.BuscaQuantidadeContas(1, &n), S_OK);
    EXPECT_EQ(n, 3);
    _REG_INDEX_CONTAPS contas[3];
    // The 0x7F fill exposes slots the listing leaves unwritten. The third slot stays untouched
    // although BuscaQuantidadeContas counted three, and statusMes is not written either.
    std::memset(contas, 0x7F, sizeof contas);
    ASSERT_EQ(extrato.BuscaPonteirosConta(1, 3, contas), S_OK);
    EXPECT_EQ(contas[0].Conta, 12);  // listing order reversed; account 9 has only deleted entries
    EXPECT_EQ(contas[1].Conta, 7);
    EXPECT_EQ(contas[2].Conta, 0x7F7F);
    EXPECT_EQ(contas[0].statusMes[0], 0x7F);
}

TEST_F(Extrato, PonteirosDeComplementoGrandes) {
    // Checks round trips across the 16-bit boundary and up to 16777215, then pins the stored
    // fields for two values.
    for (uint32_t p : {65536u, 131071u, 1u, 65535u, 16777215u}) {
        RegistroExtrato r{};
        GravaPonteiroComplemento(r, p);
        EXPECT_EQ(LePonteiroComplemento(r), p);
    }
    RegistroExtrato r{};
    GravaPonteiroComplemento(r, 65536);
    EXPECT_EQ(r.cPonteiroAlto, 1);
    EXPECT_EQ(r.iPonteiroBaixo, 1);
    GravaPonteiroComplemento(r, 131071);
    EXPECT_EQ(r.cPonteiroAlto, 1);
    EXPECT_EQ(r.iPonteiroBaixo, 0);
}

TEST_F(Extrato, EntradaInvalidaNaoAlteraNada) {
    Grava(1, 1, Entrada("01/06/10", 1, '+'));
    const std::string antes = LeArquivo(Arquivo("CLE00001.001"));
    int32_t saida = -1;
    // The refused writes are an impossible date, unparsable date text, a branch above
    // kMaiorFilial, a position past the last record (which reports the record-file end code), and
    // a negative complement pointer. None of them sets saida or changes the file.
    EXPECT_EQ(extrato.GravaEx(1, 1, 0, Entrada("31/02/10", 1, '+'), 0, &saida), E_INVALIDARG);
    EXPECT_EQ(extrato.GravaEx(1, 1, 0, Entrada("lixo", 1, '+'), 0, &saida), E_INVALIDARG);
    EXPECT_EQ(extrato.GravaEx(1000, 1, 0, Entrada("01/06/10", 1, '+'), 0, &saida), E_INVALIDARG);
    EXPECT_EQ(extrato.GravaEx(1, 1, 9, Entrada("01/06/10", 1, '+'), 0, &saida),
              HResultDeCodigo(kErroFimDeArquivo));
    tagREGEXT_BANPS e = Entrada("01/06/10", 1, '+');
    e.iPonteiroComplemento = -3;
    EXPECT_EQ(extrato.GravaEx(1, 1, 0, e, 0, &saida), E_INVALIDARG);
    EXPECT_EQ(saida, -1);
    EXPECT_EQ(LeArquivo(Arquivo("CLE00001.001")), antes);

    tagREGEXT_BANPS lido{};
    EXPECT_EQ(extrato.Le(0, &lido), E_INVALIDARG);
    EXPECT_EQ(extrato.Le(5, &lido), HResultDeCodigo(kErroFimDeArquivo));
    EXPECT_EQ(extrato.Exclui(5), HResultDeCodigo(kErroFimDeArquivo));
    // A list containing position 0 refuses the whole call with E_INVALIDARG.
    int32_t posicoes[] = {1, 0};
    tagREGEXT_BANPS registros[2];
    EXPECT_EQ(extrato.BuscaRegistrosMovimento(1, 1, 2, posicoes, registros), E_INVALIDARG);
    EXPECT_EQ(LeArquivo(Arquivo("CLE00001.001")), antes);

    // A statement that ends in a partial record: the partial bytes are never read; the next
    // write cuts them (the event log says so) and appends a whole record after the whole ones.
    GravaArquivo(Arquivo("CLE00002.001"), std::string(24 + 24 + 7, '\0'));
    EXPECT_EQ(Conta(1, 2), 0);
    // The sink is created after the count, so the single captured event comes from the write that
    // cuts the partial record.
    EventosDoTeste eventos;
    EXPECT_EQ(extrato.GravaEx(1, 2, 0, Entrada("01/06/10", 1, '+'), 0, &saida), S_OK);
    EXPECT_EQ(saida, 2);
    EXPECT_EQ(LeArquivo(Arquivo("CLE00002.001")).size(), 72u);
    ASSERT_EQ(eventos.textos.size(), 1u);
    EXPECT_NE(eventos.textos[0].find("CLE00002.001 terminava num registro incompleto (7 bytes)"),
              std::string::npos)
        << eventos.textos[0];
}

}  // namespace
