/*
 * Checks the reconciliation totals against a table of cases. Each case selects every statement and
 * treasury entry, marks the group as reconciled if any statement entry is, and compares
 * AvaliaGrupoManual's verdict and the formatted difference with the expected ones. A second test
 * follows one transfer as seen from both accounts it touches. The helpers build zero-filled
 * records, and amounts use units where kReal is one real, so 4870 * kReal prints as 4.870,00.
 */
#include "client/razuda/conciliacao/totais_conciliacao.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint16_t kConta = 3;

tagREGEXT_BANPS Extrato(char natureza, int64_t valor, char tipo = 0) {
    tagREGEXT_BANPS e{};
    e.Natureza = natureza;
    e.Valor.int64 = valor;
    e.cTipoConciliacao = tipo;
    // Conciliado is derived from the kind so that both fields read by ExtratoConciliado agree.
    e.Conciliado = tipo == 0 ? 'N' : 'S';
    return e;
}

// Money in ('E') or out ('S') of account kConta; a transfer leaves one account for another.
tagREG_TESOURARIA_CONCILIACAO Tesouraria(char lado, int64_t valor) {
    tagREG_TESOURARIA_CONCILIACAO t{};
    t.vValor.int64 = valor;
    // The other side of every transfer is account 4, so the same record can also be viewed from
    // that account.
    t.iPonteiroContaEnt = lado == 'E' ? kConta : 4;
    t.iPonteiroContaSai = lado == 'E' ? 4 : kConta;
    return t;
}

constexpr int64_t kReal = 10000;
// 6e18 fits in int64, whose maximum is about 9.22e18, but 6e18 + 6e18 or 6e18 - (-6e18) does not;
// this drives both Estouro cases.
constexpr int64_t kEnorme = 6'000'000'000'000'000'000;

struct Caso {
    const char* nome;
    std::vector<tagREGEXT_BANPS> extratos;
    std::vector<tagREG_TESOURARIA_CONCILIACAO> tesouraria;
    RecusaGrupo esperado;
    const char* diferenca;
};

class GrupoManual : public ::testing::TestWithParam<Caso> {};

// Every entry of the case is selected by index, so the test covers TotalizaSelecao's index path as
// well as the totals.
TEST_P(GrupoManual, AceitaSoOGrupoQueSeEquilibra) {
    const Caso& c = GetParam();
    std::vector<int> todosExtratos;
    for (std::size_t i = 0; i < c.extratos.size(); ++i) {
        todosExtratos.push_back(static_cast<int>(i));
    }
    std::vector<int> todaTesouraria;
    for (std::size_t i = 0; i < c.tesouraria.size(); ++i) {
        todaTesouraria.push_back(static_cast<int>(i));
    }
    const TotaisSelecao totais =
        TotalizaSelecao(c.extratos, todosExtratos, c.tesouraria, todaTesouraria, kConta);
    // Only statement entries are checked for reconciliation here; none of the treasury entries in
    // these cases carry a reconciliation.
    bool conciliado = false;
    for (const auto& e : c.extratos) {
        conciliado = conciliado || ExtratoConciliado(e);
    }
    EXPECT_EQ(AvaliaGrupoManual(totais, conciliado), c.esperado);
    // The difference is checked even for refused groups: "nada" gives 0,00 from empty sums, and
    // "ja conciliado" still balances to 0,00.
    EXPECT_EQ(TextoSoma(totais.Diferenca()), c.diferenca);
}

// For example, in "debito e saida diferentes" the statement net is -52,00 and the treasury net is
// -640,00, so the difference is -52 - (-640) = 588,00. In "estorno do banco" a credit and a debit
// of 80,00 cancel with no treasury entry at all.
INSTANTIATE_TEST_SUITE_P(
    Casos, GrupoManual,
    ::testing::Values(Caso{"nada", {}, {}, RecusaGrupo::Vazio, "0,00"},
                      Caso{"credito e entrada",
                           {Extrato('+', 4870 * kReal)},
                           {Tesouraria('E', 4870 * kReal)},
                           RecusaGrupo::Nenhuma,
                           "0,00"},
                      Caso{"dois creditos e uma entrada",
                           {Extrato('+', 100 * kReal), Extrato('+', 50 * kReal + 2500)},
                           {Tesouraria('E', 150 * kReal + 2500)},
                           RecusaGrupo::Nenhuma,
                           "0,00"},
                      Caso{"debito e saida diferentes",
                           {Extrato('-', 52 * kReal)},
                           {Tesouraria('S', 640 * kReal)},
                           RecusaGrupo::Desequilibrado,
                           "588,00"},
                      Caso{"debito sem a saida",
                           {Extrato('-', 1250 * kReal)},
                           {},
                           RecusaGrupo::Desequilibrado,
                           "-1.250,00"},
                      Caso{"estorno do banco",
                           {Extrato('+', 80 * kReal), Extrato('-', 80 * kReal)},
                           {},
                           RecusaGrupo::Nenhuma,
                           "0,00"},
                      Caso{"ja conciliado",
                           {Extrato('+', 10 * kReal, 'A')},
                           {Tesouraria('E', 10 * kReal)},
                           RecusaGrupo::JaConciliado,
                           "0,00"},
                      Caso{"diferenca fora do alcance",
                           {Extrato('+', kEnorme)},
                           {Tesouraria('S', kEnorme)},
                           RecusaGrupo::Estouro,
                           "(total grande demais)"},
                      Caso{"soma fora do alcance",
                           {Extrato('+', kEnorme), Extrato('+', kEnorme)},
                           {Tesouraria('E', kEnorme), Tesouraria('E', kEnorme)},
                           RecusaGrupo::Estouro,
                           "(total grande demais)"}),
    [](const ::testing::TestParamInfo<Caso>& info) {
        // Test names may only contain letters, digits and underscores, so each space becomes an
        // underscore.
        std::string nome = info.param.nome;
        for (char& c : nome) {
            c = c == ' ' ? '_' : c;
        }
        return nome;
    });

TEST(TotaisConciliacao, LadoDaTesourariaSegueAConta) {
    // A 3.000,00 transfer out of kConta into account 4; only the outgoing side is reconciled, as
    // number 7 of kind 'A'.
    tagREG_TESOURARIA_CONCILIACAO transferencia = Tesouraria('S', 3000 * kReal);
    transferencia.lNumeroConciliacaoSai = 7;
    transferencia.cTipoConciliacaoS = 'A';
    EXPECT_FALSE(EntradaNaConta(transferencia, kConta));
    EXPECT_TRUE(TesourariaConciliada(transferencia, kConta));
    EXPECT_EQ(NumeroConciliacao(transferencia, kConta), 7u);
    // Seen from the account that receives it, the same entry is money in and still open.
    EXPECT_TRUE(EntradaNaConta(transferencia, 4));
    EXPECT_FALSE(TesourariaConciliada(transferencia, 4));
    EXPECT_EQ(NumeroConciliacao(transferencia, 4), 0u);

    // Money out of kConta counts as a debit and money in counts as a credit, so the net is 1.000 -
    // 3.000 = -2.000,00.
    TotaisLado lado;
    lado.Soma(transferencia, kConta);
    lado.Soma(Tesouraria('E', 1000 * kReal), kConta);
    EXPECT_EQ(lado.quantidade, 2);
    EXPECT_EQ(TextoSoma(lado.creditos), "1.000,00");
    EXPECT_EQ(TextoSoma(lado.debitos), "3.000,00");
    EXPECT_EQ(TextoSoma(lado.Liquido()), "-2.000,00");
}

}  // namespace
