/*
 * Checks PreparaContasFebraban and LeitorFebraban against in-memory accounts, a recording
 * interaction and a temporary company whose statement object the reader selects. Registro lays
 * texts at 1-based positions in a blank 240-character line, and Detalhe fills a type '3' record
 * with fixed segment and category fields. The fixture holds three accounts: 12 with branches {3,
 * 1}, 70007 with none, and 15 with {1}. Its Le helper builds the tables and a new reader on each
 * call and numbers the lines from 1, as the import does.
 */
#include "client/importacao/leitor_febraban.h"

#include <gtest/gtest.h>

#include "client/importacao/importacao_fakes.h"

namespace {

// A 240-character record with the given texts at their 1-based positions.
std::string Registro(std::initializer_list<std::pair<size_t, std::string>> campos) {
    std::string linha(240, ' ');
    for (const auto& [posicao, texto] : campos) {
        // The position is 1-based, so the text starts at index `posicao - 1`.
        linha.replace(posicao - 1, texto.size(), texto);
    }
    return linha;
}

std::string Detalhe(const std::string& banco, const std::string& agencia, const std::string& conta,
                    const std::string& data, const std::string& valor, char tipo,
                    const std::string& historico, const std::string& documento = "") {
    return Registro({{1, banco},
                     {4, "0001"},
                     {8, "3"},
                     {14, "E"},
                     {53, agencia},
                     {59, conta},
                     {143, data},
                     {151, valor},
                     {169, std::string(1, tipo)},
                     {170, "101"},
                     {173, "0042"},
                     {177, historico},
                     {202, documento}});
}

ContaBancaria Conta(uint32_t numero, const char* banco, const char* agencia, const char* conta,
                    std::vector<uint16_t> filiais) {
    return {numero, banco, agencia, conta, std::move(filiais)};
}

class LeitorFebrabanTeste : public ::testing::Test {
  protected:
    void SetUp() override {
        contas.contas = {Conta(12, "001", "1234-5", "12345-6", {3, 1}),
                         Conta(70007, "341", "0987", "54321-0", {}),
                         Conta(15, "237", "1111-1", "2222-2", {1})};
    }
    // The table is local and outlives the reader, which only keeps a reference to it.
    DestinoGravado Le(uint16_t filial, const std::vector<std::string>& linhas) {
        const ContasFebraban tabela = PreparaContasFebraban(contas, filial, interacao);
        LeitorFebraban leitor(tabela, filial, empresa.Extrato(), interacao);
        DestinoGravado destino;
        uint64_t numero = 0;
        for (const std::string& linha : linhas) {
            leitor.Le(++numero, linha, destino);
        }
        return destino;
    }

    ContasEmMemoria contas;
    InteracaoGravada interacao;
    EmpresaTemporaria empresa;
};

TEST_F(LeitorFebrabanTeste, PreparacaoListaContasEFiliais) {
    const ContasFebraban todas = PreparaContasFebraban(contas, 0, interacao);
    // 70007 keeps its low 16 bits, 4471.
    EXPECT_EQ(todas.contas, (std::vector<uint16_t>{12, 70007 & 0xFFFF, 15}));
    // Branch 3 is the first of account 12 and branch 1 the first of account 15; account 70007 adds
    // none.
    EXPECT_EQ(todas.filiais, (std::vector<uint16_t>{3, 1}));
    EXPECT_EQ(todas.filialPorConta.at(12), 3);
    EXPECT_EQ(todas.filialPorConta.count(70007), 0u);
    // "001", "1234-5" and "12345-6" lose their leading zeros and separators.
    EXPECT_EQ(todas.contaPorChave.at({"1", "12345", "123456"}), 12u);
    EXPECT_EQ(todas.contaPorChave.at({"341", "987", "543210"}), 70007u);

    const ContasFebraban uma = PreparaContasFebraban(contas, 7, interacao);
    EXPECT_EQ(uma.filiais, (std::vector<uint16_t>{7}));
    EXPECT_TRUE(uma.filialPorConta.empty());
    EXPECT_TRUE(interacao.errosServidor.empty());
}

TEST_F(LeitorFebrabanTeste, TriplasDiferentesNaoSeConfundem) {
    // Joined, both triples would read "1234"; as separate fields they are two keys.
    contas.contas = {Conta(1, "1", "23", "4", {1}), Conta(2, "12", "3", "4", {1})};
    const ContasFebraban tabela = PreparaContasFebraban(contas, 0, interacao);
    EXPECT_EQ(tabela.contaPorChave.size(), 2u);
    EXPECT_EQ(tabela.contaPorChave.at({"1", "23", "4"}), 1u);
    EXPECT_EQ(tabela.contaPorChave.at({"12", "3", "4"}), 2u);

    // "001", "0023", "04" has the same key as account 1, and the later account wins.
    contas.contas.push_back(Conta(3, "001", "0023", "04", {1}));
    EXPECT_EQ(PreparaContasFebraban(contas, 0, interacao).contaPorChave.at({"1", "23", "4"}), 3u);
}

TEST_F(LeitorFebrabanTeste, FalhaAoListarContasEInformadaENaoDeixaContas) {
    contas.falha = E_FAIL;
    const DestinoGravado d =
        Le(0, {Detalhe("001", "012345", "0000000123456", "01062010", "1", 'C', "X")});
    ASSERT_EQ(interacao.errosServidor.size(), 1u);
    EXPECT_EQ(interacao.errosServidor[0].first, E_FAIL);
    ASSERT_EQ(d.recusas.size(), 1u);
    EXPECT_EQ(d.recusas[0].motivo, MotivoRecusa::ContaNaoCadastrada);
    // The detail shows the key read from the file, not a registered account.
    EXPECT_EQ(d.recusas[0].detalhe, "Banco: \"1\", Ag\xEAncia: \"12345\", C/C: \"123456\"");
}

TEST_F(LeitorFebrabanTeste, DetalheDaUmLancamentoNaContaENaFilialDaConta) {
    const DestinoGravado d =
        Le(0, {Registro({{1, "001"}, {8, "0"}}), Registro({{1, "001"}, {8, "1"}}),
               Detalhe("001", "012345", "0000000123456", "18062010", "000000000000012345", 'C',
                       "DEPOSITO EM DINHEIRO", "000000000000000000000000000000000004567"),
               Registro({{1, "001"}, {8, "5"}}), Registro({{1, "001"}, {8, "9"}})});
    EXPECT_TRUE(d.recusas.empty());
    ASSERT_EQ(d.lancamentos.size(), 1u);
    EXPECT_EQ(d.lancamentos[0].numero, 3u);
    const tagREGEXT_BANPS& r = d.lancamentos[0].registro;
    EXPECT_EQ(r.iConta, 12);
    // Branch 3 is the first of account 12's branches {3, 1}.
    EXPECT_EQ(r.iFilial, 3);
    EXPECT_STREQ(r.Data, "18/06/2010");
    // The digits 12345 with two implied decimals are 123.45, stored as 1234500.
    EXPECT_EQ(r.Valor.int64, 1234500);
    EXPECT_EQ(r.Natureza, '+');
    EXPECT_STREQ(r.cCodigoMvtoBco, "101");
    // The history field is taken whole, so "DEPOSITO EM DINHEIRO" keeps blanks up to its 25
    // characters.
    EXPECT_STREQ(r.cHistBco, "DEPOSITO EM DINHEIRO     ");
    EXPECT_EQ(r.Documento, 4567);
}

TEST_F(LeitorFebrabanTeste, DebitoEContaDesconhecida) {
    const DestinoGravado d =
        Le(0, {Detalhe("237", "11111", "22222", "01062010", "000000000000150000", 'D', "TARIFA"),
               Detalhe("033", "1", "2", "01062010", "000000000000150000", 'D', "TARIFA")});
    ASSERT_EQ(d.lancamentos.size(), 1u);
    EXPECT_EQ(d.lancamentos[0].registro.Natureza, '-');
    // 150000 is 1500.00, stored as 15000000.
    EXPECT_EQ(d.lancamentos[0].registro.Valor.int64, 15000000);
    EXPECT_EQ(d.lancamentos[0].registro.iFilial, 1);
    ASSERT_EQ(d.recusas.size(), 1u);
    EXPECT_EQ(d.recusas[0].motivo, MotivoRecusa::ContaNaoCadastrada);
    // Bank "033" is not registered, and it shows as "33".
    EXPECT_EQ(d.recusas[0].detalhe, "Banco: \"33\", Ag\xEAncia: \"1\", C/C: \"2\"");
    EXPECT_EQ(d.recusas[0].numero, 2u);
}

TEST_F(LeitorFebrabanTeste, ContaSemFilialSoComFilialEscolhida) {
    const std::string linha = Detalhe("341", "0987", "0000000543210", "01062010", "100", 'C', "X");
    // Account 70007 has no branch, so with no branch chosen its line is refused.
    const DestinoGravado semFilial = Le(0, {linha});
    EXPECT_TRUE(semFilial.lancamentos.empty());
    ASSERT_EQ(semFilial.recusas.size(), 1u);
    EXPECT_EQ(semFilial.recusas[0].motivo, MotivoRecusa::FilialNaoInformada);
    EXPECT_EQ(semFilial.recusas[0].detalhe,
              "Banco: \"341\", Ag\xEAncia: \"987\", C/C: \"543210\".");

    const DestinoGravado comFilial = Le(5, {linha});
    ASSERT_EQ(comFilial.lancamentos.size(), 1u);
    EXPECT_EQ(comFilial.lancamentos[0].registro.iFilial, 5);
    // With branch 5 chosen, the line is accepted and files under account 4471.
    EXPECT_EQ(comFilial.lancamentos[0].registro.iConta, 70007 & 0xFFFF);
}

TEST_F(LeitorFebrabanTeste, ValorQueNaoSaoSoDigitosRecusaALinha) {
    // A letter, a minus sign and eighteen nines are each refused as an invalid value.
    const DestinoGravado d = Le(
        0, {Detalhe("001", "012345", "0000000123456", "18062010", "00000000000001234X", 'C', "A"),
            Detalhe("001", "012345", "0000000123456", "18062010", "-00000000000001234", 'C', "B"),
            Detalhe("001", "012345", "0000000123456", "18062010", "999999999999999999", 'C', "C")});
    ASSERT_EQ(d.recusas.size(), 3u);
    for (const DestinoGravado::Recusa& r : d.recusas) {
        EXPECT_EQ(r.motivo, MotivoRecusa::ValorInvalido) << r.detalhe;
    }
}

TEST_F(LeitorFebrabanTeste, LinhaCortadaOuComNuloERecusadaELinhaMinusculaEIgnorada) {
    const std::string inteira =
        Detalhe("001", "012345", "0000000123456", "18062010", "000000000000012345", 'C', "X");
    std::string comNulo =
        Detalhe("001", "012345", "0000000123456", "18062010", "000000000000012345", 'C', "PAGTO");
    // Index 178 is position 179, inside the history field.
    comNulo[178] = '\0';
    // The 146-character line is refused, the 7-character and empty lines are skipped, the line
    // with a NUL is refused and the full line is accepted.
    const DestinoGravado d = Le(0, {inteira.substr(0, 146), "0010001", "", comNulo, inteira});
    ASSERT_EQ(d.recusas.size(), 2u);
    EXPECT_EQ(d.recusas[0].motivo, MotivoRecusa::LinhaIncompleta);
    EXPECT_EQ(d.recusas[0].detalhe,
              "a linha termina na posi\xE7\xE3o 146, antes do fim do valor e "
              "da natureza (posi\xE7\xE3o 169)");
    EXPECT_EQ(d.recusas[1].motivo, MotivoRecusa::CaracteresControle);
    EXPECT_EQ(d.recusas[1].detalhe, "byte 0x00 na posi\xE7\xE3o 179");
    ASSERT_EQ(d.lancamentos.size(), 1u);
    EXPECT_EQ(d.lancamentos[0].registro.Valor.int64, 12345 * 100);
}

// The statement object of the session, failing the selection of one statement.
class ExtratoQueNaoSeleciona : public TQCL_Extrato {
  public:
    // Only account 15 fails; the others reach the real statement object.
    HRESULT InicializaExtrato(uint16_t iConta, uint16_t iFilial) override {
        ++chamadas;
        return iConta == 15 ? E_FAIL : TQCL_Extrato::InicializaExtrato(iConta, iFilial);
    }
    int chamadas = 0;
};

TEST_F(LeitorFebrabanTeste, SelecionaOExtratoSoQuandoMudaERecusaSeFalhar) {
    ExtratoQueNaoSeleciona extrato;
    const ContasFebraban tabela = PreparaContasFebraban(contas, 0, interacao);
    LeitorFebraban leitor(tabela, 0, extrato, interacao);
    DestinoGravado d;
    const std::string doze = Detalhe("001", "012345", "0000000123456", "01062010", "1", 'C', "A");
    const std::string quinze = Detalhe("237", "11111", "22222", "01062010", "1", 'C', "B");
    uint64_t numero = 0;
    // Trace: the first line selects 12 (call 1), the second reuses it, the two lines of 15 each
    // try and fail (calls 2 and 3), and the last selects 12 again (call 4).
    for (const std::string& linha : {doze, doze, quinze, quinze, doze}) {
        leitor.Le(++numero, linha, d);
    }
    EXPECT_EQ(extrato.chamadas, 4);
    EXPECT_EQ(d.lancamentos.size(), 3u);
    ASSERT_EQ(d.recusas.size(), 2u);
    EXPECT_EQ(d.recusas[0].motivo, MotivoRecusa::ExtratoNaoSelecionado);
    // E_FAIL written as an HRESULT in hexadecimal.
    EXPECT_EQ(d.recusas[0].detalhe, "0x80004005");
    // The first of the two refused lines of account 15.
    EXPECT_EQ(d.recusas[0].origem, quinze);
    ASSERT_EQ(interacao.errosServidor.size(), 1u);
    // Two lines failed, but the server error is reported once.
    EXPECT_EQ(interacao.errosServidor[0].first, E_FAIL);
}

}  // namespace
