/*
 * Turns the reconciliation of an ITQCL_Conciliacao into lines people read. It runs Concilia for
 * the counts and fetches both lists into buffers of exactly those sizes. It then writes a header
 * and one line per journal entry, the same for the statement entries, and finally two lines with
 * the unmatched credits and debits of each side. Any failing call ends it with that HRESULT.
 */
#include "server/reconciliation/conciliacao_texto.h"

#include <cstdio>
#include <cstring>

#include "foundation/dates.h"
#include "foundation/money_text.h"
#include "foundation/text.h"
#include "server/reconciliation/accounting_matching.h"

namespace {

std::string Linha(uint16_t data, char natureza, CURRENCY valor, int32_t documento,
                  int32_t conciliado, int32_t anterior, const std::string& resto) {
    // A 160-character buffer; snprintf cuts longer lines short.
    char texto[160];
    std::snprintf(texto, sizeof texto, "  %s %c %16s doc %-10d %-11s %s",
                  DataParaTexto(data).c_str(), natureza, FormataValor(valor).c_str(), documento,
                  conciliado == 1 ? (anterior == 1 ? "conc.(ant.)" : "conciliado") : "pendente",
                  resto.c_str());
    return texto;
}

// A pending total as people read it; one that overflowed says so instead of a wrong amount.
std::string Valor(const SomaVerificada& soma) {
    // SomaVerificada flags an overflow, and the text says so instead of printing a wrapped amount.
    return soma.estourou ? "(estouro: total grande demais)" : FormataValor(CURRENCY{soma.valor});
}

std::string Total(const char* lado, const SomaVerificada& credito, const SomaVerificada& debito) {
    return std::string("Pendente ") + lado + ": entradas " + Valor(credito) + ", saídas " +
           Valor(debito);
}

}  // namespace

HRESULT LinhasConciliacaoContabil(ITQCL_Conciliacao& conciliacao, uint16_t iFilial, uint16_t iConta,
                                  uint16_t iDataIni, uint16_t iDataFin,
                                  std::vector<std::string>& linhas) {
    linhas.clear();
    uint16_t lan = 0;
    uint16_t mov = 0;
    if (HRESULT hr = conciliacao.Concilia(iFilial, iConta, iDataIni, iDataFin, &lan, &mov);
        FAILED(hr)) {
        return hr;
    }
    // The buffers are sized from the counts Concilia reported, so the fetches fill them
    // completely.
    std::vector<_SORT_LANCAMENTOS> lancamentos(lan);
    std::vector<_SORT_EXTRATO> extratos(mov);
    if (HRESULT hr = conciliacao.BuscaLancamentosConciliados(lan, lancamentos.data()); FAILED(hr)) {
        return hr;
    }
    if (HRESULT hr = conciliacao.BuscaMovimentoConciliado(mov, extratos.data()); FAILED(hr)) {
        return hr;
    }
    // Rows: journal, statement. Columns: entries with Natureza '+' as credits, and every other
    // Natureza as debits.
    SomaVerificada pendentes[2][2];  // [journal, statement][credit, debit]
    linhas.push_back("Lançamentos contábeis: " + std::to_string(lan));
    for (const _SORT_LANCAMENTOS& l : lancamentos) {
        linhas.push_back(Linha(l.Data, l.Natureza, l.Valor, l.Documento, l.Conciliado,
                               l.PeriodoAnterior,
                               "contrapartida " + std::to_string(l.Contrapartida) + " hist. " +
                                   std::to_string(l.CodHis)));
        // Only Conciliado exactly 1 counts as matched; any other value adds to the pending total.
        if (l.Conciliado != 1) {
            pendentes[0][l.Natureza == '+' ? 0 : 1].Soma(l.Valor.int64);
        }
    }
    linhas.push_back("Movimento do extrato: " + std::to_string(mov));
    for (const _SORT_EXTRATO& e : extratos) {
        // The bank's description is stored in Windows-1252; people read UTF-8.
        const auto* bruto = reinterpret_cast<const char*>(e.cHistBco);
        std::string historico =
            Cp1252ParaUtf8(std::string(bruto, strnlen(bruto, sizeof e.cHistBco)));
        // Trailing spaces are dropped. For an all-space text, find_last_not_of gives npos, and
        // npos + 1 wraps to 0, so everything is erased.
        historico.erase(historico.find_last_not_of(' ') + 1);
        linhas.push_back(Linha(e.Data, e.Natureza, e.Valor, e.Documento, e.Conciliado,
                               e.PeriodoAnterior, historico));
        if (e.Conciliado != 1) {
            pendentes[1][e.Natureza == '+' ? 0 : 1].Soma(e.Valor.int64);
        }
    }
    linhas.push_back(Total("na contabilidade", pendentes[0][0], pendentes[0][1]));
    linhas.push_back(Total("no extrato", pendentes[1][0], pendentes[1][1]));
    return S_OK;
}
