// The session's selection: the statements form's and the layout form's inclusion are apart, and
// a saved entry reaches the grid or the tree by the statement the grid shows.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "client/razuda/sessao/selecao_sessao.h"
#include "foundation/dates.h"

namespace {

// Only branch, account and a June 2010 date are set. The rest is zero, so lNumeroConciliacao is 0
// and loading the entry gives alteration.
tagREGEXT_BANPS Lancamento(uint16_t filial, uint16_t conta, uint16_t dia) {
    tagREGEXT_BANPS e{};
    e.iFilial = filial;
    e.iConta = conta;
    DataParaTextoExato(CodificaData(dia, 6, 2010), e.Data);
    return e;
}

}  // namespace

// Loading an entry puts the statements form in alteration, and toggling the layout flag leaves
// that alone. In layouts mode EmInclusaoNoModo follows the layout flag, and switching back resets
// both flags and empties the entry.
TEST(SelecaoSessao, AsDuasInclusoesSaoSeparadas) {
    SelecaoSessao selecao(true);
    selecao.CarregaLancamento(1, 3, Lancamento(1, 3, 5));
    ASSERT_FALSE(selecao.EmInclusao());
    selecao.SetLeiauteEmInclusao(false);
    selecao.SetLeiauteEmInclusao(true);
    EXPECT_FALSE(selecao.EmInclusao());
    selecao.MudaModo(false);
    selecao.SetLeiauteEmInclusao(false);
    EXPECT_FALSE(selecao.EmInclusaoNoModo());
    selecao.MudaModo(true);
    EXPECT_TRUE(selecao.EmInclusao());
    EXPECT_EQ(selecao.Lancamento().iConta, 0);
}

// After a statement and an entry are chosen under "A", a change to "B" zeroes the statement and
// puts the form back in inclusion.
TEST(SelecaoSessao, OutraEmpresaEsqueceExtratoELancamento) {
    SelecaoSessao selecao(true);
    selecao.MudaEmpresa("A");
    selecao.EscolheFilial(1, "00001");
    selecao.EscolheExtrato(3, CodificaData(1, 6, 2010), CodificaData(30, 6, 2010), true);
    selecao.CarregaLancamento(1, 3, Lancamento(1, 3, 5));
    selecao.MudaEmpresa("B");
    EXPECT_EQ(selecao.Filial(), 0);
    EXPECT_EQ(selecao.Conta(), 0);
    EXPECT_EQ(selecao.Inicio(), 0);
    EXPECT_TRUE(selecao.EmInclusao());
    EXPECT_EQ(selecao.Lancamento().iConta, 0);
}

// The grid shows 1/3 for June. An alteration goes to the grid as a change; a new 1/3 entry is
// included; a 1/4 entry is outside the grid. After MudaFilialConta(1, 4), a 1/4 entry is still
// outside, because the shown account stays 3. The counts are 1, 1 and 2.
TEST(SelecaoSessao, GravacaoVaiParaAGradeOuParaAArvore) {
    SelecaoSessao selecao(true);
    selecao.EscolheFilial(1, "00001");
    selecao.EscolheExtrato(3, CodificaData(1, 6, 2010), CodificaData(30, 6, 2010), true);
    QSignalSpy alterado(&selecao, &SelecaoSessao::LancamentoAlterado);
    QSignalSpy incluido(&selecao, &SelecaoSessao::LancamentoIncluido);
    QSignalSpy fora(&selecao, &SelecaoSessao::LancamentoForaDaGrade);
    selecao.RegistraGravacao(Lancamento(1, 3, 5), true);
    selecao.RegistraGravacao(Lancamento(1, 3, 5), false);
    selecao.RegistraGravacao(Lancamento(1, 4, 5), false);
    // Typed over the tree's choice: the grid still shows account 3.
    selecao.MudaFilialConta(1, 4);
    selecao.RegistraGravacao(Lancamento(1, 4, 6), false);
    EXPECT_EQ(alterado.count(), 1);
    EXPECT_EQ(incluido.count(), 1);
    EXPECT_EQ(fora.count(), 2);
}
