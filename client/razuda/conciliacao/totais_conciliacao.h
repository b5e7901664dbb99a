// The money of the treasury reconciliation screen, without any window: which way each statement
// entry and treasury entry moves the bank account, whether it is reconciled and under which
// number, the totals of a side or of a selection (credits, debits, net and the difference between
// the two sides) kept safe from overflow, and whether a chosen group may be reconciled by hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/currency.h"
#include "foundation/suite/tesouraria.h"
#include "server/host/typelib/records_statement.h"

// A treasury entry is money in for the account when the account receives it, money out
// otherwise; each side carries its own reconciliation.
bool EntradaNaConta(const tagREG_TESOURARIA_CONCILIACAO& t, uint16_t conta);
// The reconciliation number of the account's side (0 = open).
uint32_t NumeroConciliacao(const tagREG_TESOURARIA_CONCILIACAO& t, uint16_t conta);
// The kind of the account's side: 0 open, 'A' automatic, 'M' manual.
char TipoConciliacao(const tagREG_TESOURARIA_CONCILIACAO& t, uint16_t conta);
bool TesourariaConciliada(const tagREG_TESOURARIA_CONCILIACAO& t, uint16_t conta);
// A statement entry counts as reconciled with its flag or its kind set.
bool ExtratoConciliado(const tagREGEXT_BANPS& e);

// The entries of one side: credits (money in), debits (money out) and how many.
struct TotaisLado {
    SomaVerificada creditos;
    SomaVerificada debitos;
    int quantidade = 0;

    void Soma(const tagREGEXT_BANPS& e);
    void Soma(const tagREG_TESOURARIA_CONCILIACAO& t, uint16_t conta);
    // Credits less debits; overflowed when either sum or the difference did.
    SomaVerificada Liquido() const;
};

// The entries chosen on both sides.
struct TotaisSelecao {
    TotaisLado extrato;
    TotaisLado tesouraria;

    // The statement's net less the treasury's: 0 when the chosen entries balance.
    SomaVerificada Diferenca() const;
    bool Vazia() const { return extrato.quantidade == 0 && tesouraria.quantidade == 0; }
};

// The totals of the entries at the given indices of each list.
TotaisSelecao TotalizaSelecao(const std::vector<tagREGEXT_BANPS>& extratos,
                              const std::vector<int>& escolhidosExtrato,
                              const std::vector<tagREG_TESOURARIA_CONCILIACAO>& tesouraria,
                              const std::vector<int>& escolhidosTesouraria, uint16_t conta);

// Why a chosen group cannot be reconciled by hand.
enum class RecusaGrupo {
    Nenhuma,
    Vazio,          // nothing chosen
    JaConciliado,   // an entry already belongs to a reconciliation
    Estouro,        // the totals do not fit an amount
    Desequilibrado  // the two sides do not balance
};
RecusaGrupo AvaliaGrupoManual(const TotaisSelecao& totais, bool algumConciliado);

// An amount as people read it ("-1.234,56"), or a warning when the sum overflowed.
std::string TextoSoma(const SomaVerificada& soma);
