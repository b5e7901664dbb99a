/*
 * Decides which side of a treasury entry applies to a given bank account, then builds
 * reconciliation status and totals on that decision. A treasury entry counts as a credit when its
 * entry-side account pointer is non-zero and equals the account, and as a debit otherwise.
 * Statement entries go by their Natureza sign. TotaisLado accumulates checked sums per side,
 * TotaisSelecao nets the statement side against the treasury side, and AvaliaGrupoManual turns
 * those totals into a refusal reason. Overflow travels as a flag on SomaVerificada, and TextoSoma
 * shows it as a warning text.
 */
#include "client/razuda/conciliacao/totais_conciliacao.h"

#include "foundation/money_text.h"

bool EntradaNaConta(const tagREG_TESOURARIA_CONCILIACAO& t, uint16_t conta) {
    // The non-zero check stops account 0 from matching an entry that has no entry-side account.
    return t.iPonteiroContaEnt != 0 && t.iPonteiroContaEnt == conta;
}

uint32_t NumeroConciliacao(const tagREG_TESOURARIA_CONCILIACAO& t, uint16_t conta) {
    return static_cast<uint32_t>(EntradaNaConta(t, conta) ? t.lNumeroConciliacaoEnt
                                                          : t.lNumeroConciliacaoSai);
}

char TipoConciliacao(const tagREG_TESOURARIA_CONCILIACAO& t, uint16_t conta) {
    return static_cast<char>(EntradaNaConta(t, conta) ? t.cTipoConciliacaoE : t.cTipoConciliacaoS);
}

bool TesourariaConciliada(const tagREG_TESOURARIA_CONCILIACAO& t, uint16_t conta) {
    return TipoConciliacao(t, conta) != 0;
}

bool ExtratoConciliado(const tagREGEXT_BANPS& e) {
    return e.Conciliado == 'S' || e.cTipoConciliacao != 0;
}

void TotaisLado::Soma(const tagREGEXT_BANPS& e) {
    (e.Natureza == '-' ? debitos : creditos).Soma(e.Valor.int64);
    ++quantidade;
}

void TotaisLado::Soma(const tagREG_TESOURARIA_CONCILIACAO& t, uint16_t conta) {
    (EntradaNaConta(t, conta) ? creditos : debitos).Soma(t.vValor.int64);
    ++quantidade;
}

SomaVerificada TotaisLado::Liquido() const {
    SomaVerificada liquido = creditos;
    // Only the debits' value is passed to Subtrai, so the debits' own overflow flag is merged in
    // afterwards.
    liquido.Subtrai(debitos.valor);
    liquido.estourou = liquido.estourou || debitos.estourou;
    return liquido;
}

SomaVerificada TotaisSelecao::Diferenca() const {
    // A statement net of -1.250,00 against a treasury net of 0 gives -1.250,00, so a debit with no
    // matching treasury payment shows as negative.
    SomaVerificada diferenca = extrato.Liquido();
    const SomaVerificada outro = tesouraria.Liquido();
    diferenca.Subtrai(outro.valor);
    diferenca.estourou = diferenca.estourou || outro.estourou;
    return diferenca;
}

TotaisSelecao TotalizaSelecao(const std::vector<tagREGEXT_BANPS>& extratos,
                              const std::vector<int>& escolhidosExtrato,
                              const std::vector<tagREG_TESOURARIA_CONCILIACAO>& tesouraria,
                              const std::vector<int>& escolhidosTesouraria, uint16_t conta) {
    TotaisSelecao totais;
    for (int i : escolhidosExtrato) {
        // Indices are used unchecked, so each one must be valid for its list.
        totais.extrato.Soma(extratos[static_cast<std::size_t>(i)]);
    }
    for (int i : escolhidosTesouraria) {
        totais.tesouraria.Soma(tesouraria[static_cast<std::size_t>(i)], conta);
    }
    return totais;
}

RecusaGrupo AvaliaGrupoManual(const TotaisSelecao& totais, bool algumConciliado) {
    // The checks run in order: an empty selection is Vazio even when algumConciliado is set, and
    // an already reconciled group is refused without looking at the totals.
    if (totais.Vazia()) {
        return RecusaGrupo::Vazio;
    }
    if (algumConciliado) {
        return RecusaGrupo::JaConciliado;
    }
    const SomaVerificada diferenca = totais.Diferenca();
    // An overflowed difference is refused before its value is compared with zero, because a
    // wrapped value could read as 0.
    if (diferenca.estourou) {
        return RecusaGrupo::Estouro;
    }
    return diferenca.valor == 0 ? RecusaGrupo::Nenhuma : RecusaGrupo::Desequilibrado;
}

std::string TextoSoma(const SomaVerificada& soma) {
    return soma.estourou ? "(total grande demais)" : FormataValor(CURRENCY{soma.valor});
}
