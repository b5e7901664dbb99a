/*
 * Checks three parts of the customer reconciliation: the document key ChaveDoComplemento takes
 * from a complement, the order OrdemAlfabetica gives accounts, and how LiquidaPorDocumento settles
 * debit and credit items by key. Each test is a table of cases run in a loop, with the case's name
 * or complement added to any failure message.
 */
#include <gtest/gtest.h>

#include "foundation/dates.h"
#include "server/reports/clientes/itens_clientes.h"
#include "server/reports/clientes/liquidacao_clientes.h"
#include "server/reports/clientes/ordem_alfabetica.h"

namespace {

TEST(ChaveDoComplemento, NumeroDoDocumentoNaLinhaDoHistorico) {
    const struct {
        const char* complemento;
        int linha;
        const char* chave;
    } casos[] = {
        {"000123-01", 1, "123"},
        {"NF 55\n0042 PARCELA", 2, "42"},
        {"abc-1", 1, "ABC"},
        {"123", 2, ""},
        {"1\r\n999", 2, ""},
        {"0000", 1, ""},
        {"1234567890123456789", 1, "123456789012345"},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(ChaveDoComplemento(caso.complemento, caso.linha), caso.chave) << caso.complemento;
    }
}

TEST(OrdemAlfabetica, AcentosEMaiusculasJuntoDaLetraBase) {
    const std::vector<ContaParaOrdenar> contas = {
        {'T', "1", "ATIVO"},   {'A', "1.1", "Bruno"},      {'A', "1.2", "\xC1gata"},
        {'A', "1.3", "agata"}, {'A', "1.4", "\xC0 Vista"}, {'T', "2", "PASSIVO"},
        {'A', "2.1", "Zeta"},  {'A', "2.2", "\xC9rica"},
    };
    // Each 'T' account heads the accounts after it: indices 4, 2 and 3 come before 1, and 7 before
    // 6.
    EXPECT_EQ(OrdemAlfabetica(contas), (std::vector<size_t>{0, 4, 2, 3, 1, 5, 7, 6}));
}

// Items of one account (or two) in May and June 2010; the period starts on 01/06. An item before
// the period, when earlier items take no part, closes at once without touching the period's.
struct Item {
    uint16_t conta;
    const char* chave;
    // In whole units; it is scaled by 10000 into CURRENCY below.
    int64_t valor;
    // 'D' or 'C'.
    char lado;
    unsigned dia;
    unsigned mes;
};

struct Caso {
    const char* nome;
    std::vector<Item> itens;
    bool periodoAnterior;
    bool exigeDocumento;
    std::vector<bool> conciliados;  // in the order given
    int64_t conciliadoAnterior;     // of account 1
};

TEST(LiquidaPorDocumento, ParesESomasPorChave) {
    const Caso casos[] = {
        {"par",
         {{1, "123", 100, 'D', 5, 6}, {1, "123", 100, 'C', 20, 6}},
         false,
         false,
         {true, true},
         0},
        {"valores diferentes",
         {{1, "123", 100, 'D', 5, 6}, {1, "123", 90, 'C', 20, 6}},
         false,
         false,
         {false, false},
         0},
        {"100 = 60 + 40",
         {{1, "77", 100, 'D', 3, 6}, {1, "77", 60, 'C', 10, 6}, {1, "77", 40, 'C', 15, 6}},
         false,
         false,
         {true, true, true},
         0},
        {"sem chave",
         {{1, "", 100, 'D', 5, 6}, {1, "", 100, 'C', 20, 6}},
         false,
         false,
         {true, true},
         0},
        {"sem chave com documento exigido",
         {{1, "", 100, 'D', 5, 6}, {1, "", 100, 'C', 20, 6}},
         false,
         true,
         {false, false},
         0},
        {"mesma chave em outra conta",
         {{1, "9", 100, 'D', 5, 6}, {2, "9", 100, 'C', 20, 6}},
         false,
         false,
         {false, false},
         0},
        {"fatura anterior sem o período anterior",
         {{1, "5", 100, 'D', 25, 5}, {1, "5", 100, 'C', 20, 6}},
         false,
         false,
         {true, false},
         0},
        {"fatura anterior com o período anterior",
         {{1, "5", 100, 'D', 25, 5}, {1, "5", 100, 'C', 20, 6}},
         true,
         false,
         {true, true},
         -100},
        {"soma com fatura anterior",
         {{1, "5", 100, 'D', 25, 5}, {1, "5", 70, 'C', 10, 6}, {1, "5", 30, 'C', 20, 6}},
         true,
         false,
         {true, true, true},
         -100},
    };
    for (const Caso& caso : casos) {
        ContasClientes contas;
        // Accounts 1 and 2 get places 1 and 2 in ordem, so account 1 is lista[0], the one checked
        // at the end.
        for (uint16_t conta : {1, 2}) {
            contas.lista.push_back({});
            contas.lista.back().iConta = conta;
            contas.ordem[conta] = static_cast<uint16_t>(contas.lista.size());
        }
        std::vector<ItemCliente> itens;
        for (size_t i = 0; i < caso.itens.size(); ++i) {
            const Item& d = caso.itens[i];
            ItemCliente item;
            item.conta = d.conta;
            item.chave = d.chave;
            // 100 becomes 1000000, CURRENCY's scale.
            item.valor.int64 = d.valor * 10000;
            item.lado = d.lado;
            item.data = CodificaData(d.dia, d.mes, 2010);
            // A 1-based position, so the results can be put back in the given order whatever order
            // itens ends in.
            item.posicao = static_cast<int32_t>(i + 1);
            itens.push_back(item);
        }
        RegrasConcClientes regras;
        regras.inicio = CodificaData(1, 6, 2010);
        regras.periodoAnterior = caso.periodoAnterior;
        regras.exigeDocumento = caso.exigeDocumento;
        ASSERT_EQ(LiquidaPorDocumento(itens, contas, regras), S_OK) << caso.nome;
        std::vector<bool> conciliados(itens.size());
        for (const ItemCliente& item : itens) {
            conciliados[static_cast<size_t>(item.posicao - 1)] = item.conciliado;
        }
        EXPECT_EQ(conciliados, caso.conciliados) << caso.nome;
        EXPECT_EQ(contas.lista[0].conciliadoAnterior.int64, caso.conciliadoAnterior * 10000)
            << caso.nome;
    }
}

}  // namespace
