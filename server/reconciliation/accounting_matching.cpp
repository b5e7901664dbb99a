/*
 * Matches journal entries to statement entries of one account by setting Conciliado on both sides,
 * first pair by pair, then by groups whose totals cancel. The one-to-one passes need both lists
 * sorted by OrdenaLancamentos and OrdenaExtratos: a binary search finds the first statement entry
 * of each accounting amount, and ProximoAberto, shared by both passes, skips statement entries
 * already taken. The group phase then works only on what is still open, summing amounts per
 * document or per day in checked sums. The previous-period difference is built in a checked sum
 * and written to the caller only when it did not overflow.
 */
#include "server/reconciliation/accounting_matching.h"

#include <algorithm>
#include <unordered_map>

#include "foundation/dates.h"

namespace {

constexpr char kCredito = '+';
constexpr char kDebito = '-';

// The first statement entry at or after i that is not matched yet (n when none): matched entries
// are skipped in one step however many there are.
class ProximoAberto {
  public:
    // There is one slot past the last entry, a sentinel that points to itself and is never closed
    // here, so Em never runs off the end: with every entry closed, Em(0) returns n.
    explicit ProximoAberto(size_t n) : proximo_(n + 1) {
        for (size_t i = 0; i <= n; ++i) {
            proximo_[i] = i;
        }
    }
    // Follows the links to an entry that points to itself, then points every entry on the way
    // straight at it, so later lookups are short. Example with n = 3 and entries 0 and 1 closed:
    // Em(0) goes 0, 1, 2, returns 2 and leaves proximo_[0] = 2.
    size_t Em(size_t i) {
        size_t raiz = i;
        while (proximo_[raiz] != raiz) {
            raiz = proximo_[raiz];
        }
        while (proximo_[i] != raiz) {
            const size_t seguinte = proximo_[i];
            proximo_[i] = raiz;
            i = seguinte;
        }
        return raiz;
    }
    // Closing links i to i + 1, not to the next open entry; Em resolves the chain later. i must be
    // below n, or the sentinel would stop pointing to itself.
    void Fecha(size_t i) { proximo_[i] = i + 1; }

  private:
    std::vector<size_t> proximo_;
};

// Amounts are compared by the caller. This checks only the direction, the document of
// complement-verified debits and, with bVerificarPositivos, the date of credits.
bool PodemParear(const _SORT_LANCAMENTOS& l, const _SORT_EXTRATO& e, bool bVerificarPositivos) {
    if (e.Natureza != l.Natureza) {
        return false;
    }
    if (l.Natureza == kDebito && l.VerificarComplemento == 1 && l.Documento != e.Documento) {
        return false;
    }
    if (l.Natureza == kCredito && bVerificarPositivos && l.Data != e.Data) {
        return false;
    }
    return true;
}

// One pass: each open accounting entry, in list order, takes the first open statement entry of
// its amount (in list order) that it can pair with.
void PassoUmParaUm(std::vector<_SORT_LANCAMENTOS>& lancamentos,
                   std::vector<_SORT_EXTRATO>& extratos, ProximoAberto& abertos,
                   const OpcoesConciliacaoContabil& opcoes, bool todos, SomaVerificada& diferenca) {
    const uint16_t inicio = todos ? 0 : opcoes.iInicioPeriodo;
    for (_SORT_LANCAMENTOS& l : lancamentos) {
        // Matched accounting entries are skipped, including, in the second pass, those the first
        // pass matched.
        if (l.Conciliado == 1 || DataAntes(l.Data, inicio)) {
            continue;
        }
        // This needs extratos sorted by amount first. primeiro is the first statement entry whose
        // amount is not below l's.
        const auto primeiro = std::lower_bound(
            extratos.begin(), extratos.end(), l.Valor.int64,
            [](const _SORT_EXTRATO& e, int64_t valor) { return e.Valor.int64 < valor; });
        // Em jumps from that index to the first open entry, and each step goes from j + 1 to the
        // next open one, so closed entries cost nothing. The walk stops at the end of the list or
        // at the first larger amount.
        for (size_t j = abertos.Em(static_cast<size_t>(primeiro - extratos.begin()));
             j < extratos.size() && extratos[j].Valor.int64 == l.Valor.int64;
             j = abertos.Em(j + 1)) {
            _SORT_EXTRATO& e = extratos[j];
            // A statement entry that fails is left open for later accounting entries.
            if (DataAntes(e.Data, inicio) || !PodemParear(l, e, opcoes.bVerificarPositivos)) {
                continue;
            }
            // Only an accounting entry before the period start paired with a statement entry
            // inside it counts toward the difference; two entries both before it (possible in the
            // second pass) make an ordinary match. Example: a credit of 100 on day 8 with a
            // statement on day 12 and the start on day 10 adds +100, and both get PeriodoAnterior.
            if (DataAntes(l.Data, opcoes.iInicioPeriodo) &&
                !DataAntes(e.Data, opcoes.iInicioPeriodo)) {
                diferenca.Soma(l.Natureza == kCredito ? l.Valor.int64 : -l.Valor.int64);
                l.PeriodoAnterior = 1;
                e.PeriodoAnterior = 1;
            }
            l.Conciliado = 1;
            e.Conciliado = 1;
            // Closing j removes it from every later search in both passes.
            abertos.Fecha(j);
            break;
        }
    }
}

// Sums that exist and are zero mark their entries matched; a sum that overflowed matches nothing.
template <class Chave>
bool Zerada(const std::unordered_map<Chave, SomaVerificada>& somas, Chave chave) {
    // A key absent from the map (no open entry of that document or day) does not count as zero.
    const auto it = somas.find(chave);
    return it != somas.end() && !it->second.estourou && it->second.valor == 0;
}

}  // namespace

void ConciliaGrupos(std::vector<_SORT_LANCAMENTOS>& lancamentos,
                    std::vector<_SORT_EXTRATO>& extratos, const OpcoesConciliacaoContabil& opcoes) {
    // Buckets are reserved for at most one key per accounting entry.
    std::unordered_map<int32_t, SomaVerificada> porDocumento(lancamentos.size());
    std::unordered_map<uint16_t, SomaVerificada> porData(lancamentos.size());
    // Previous-period entries join a group only when they were matched, i.e. never here.
    auto participa = [&](const _SORT_LANCAMENTOS& l) {
        return l.Conciliado == 0 &&
               (!DataAntes(l.Data, opcoes.iInicioPeriodo) || l.PeriodoAnterior == 1);
    };
    auto porDocumentoL = [](const _SORT_LANCAMENTOS& l) {
        return l.Natureza == kDebito && l.VerificarComplemento == 1;
    };
    auto porDataL = [&](const _SORT_LANCAMENTOS& l) {
        return l.Natureza == kCredito && opcoes.bEntradasTotal;
    };
    // The accounting side adds its open amounts per key first. A debit that is not
    // complement-verified, or a credit without bEntradasTotal, joins no group.
    for (const _SORT_LANCAMENTOS& l : lancamentos) {
        if (!participa(l)) {
            continue;
        }
        if (porDocumentoL(l)) {
            porDocumento[l.Documento].Soma(l.Valor.int64);
        } else if (porDataL(l)) {
            porData[l.Data].Soma(l.Valor.int64);
        }
    }
    for (const _SORT_EXTRATO& e : extratos) {
        if (e.Conciliado == 1) {
            continue;
        }
        if (e.Natureza == kDebito) {
            // Statement debits only subtract from documents that accounting debits opened, so a
            // document with statement entries alone creates no key and matches nothing.
            if (auto it = porDocumento.find(e.Documento); it != porDocumento.end()) {
                it->second.Subtrai(e.Valor.int64);
            }
        } else if (e.Natureza == kCredito && opcoes.bEntradasTotal) {
            porData[e.Data].Subtrai(e.Valor.int64);
        }
    }
    // Marking waits until every sum is final, so a group matches all its open members at once.
    // Example: debits of 2000 and 3000 of document 900 against a statement debit of 5000 leave 0,
    // and all three are marked; a statement of 4000 leaves 1000, and none is marked.
    for (_SORT_LANCAMENTOS& l : lancamentos) {
        if (!participa(l)) {
            continue;
        }
        if ((porDocumentoL(l) && Zerada(porDocumento, l.Documento)) ||
            (porDataL(l) && Zerada(porData, l.Data))) {
            l.Conciliado = 1;
        }
    }
    // Statement entries are marked by the same sums; open statement debits of a document count
    // whatever their date.
    for (_SORT_EXTRATO& e : extratos) {
        if (e.Conciliado == 1) {
            continue;
        }
        if ((e.Natureza == kDebito && Zerada(porDocumento, e.Documento)) ||
            (e.Natureza == kCredito && opcoes.bEntradasTotal && Zerada(porData, e.Data))) {
            e.Conciliado = 1;
        }
    }
}

void OrdenaLancamentos(std::vector<_SORT_LANCAMENTOS>& lancamentos) {
    // The sort is stable, so entries equal in all keys keep their input order, which is the order
    // the one-to-one pass takes them in. Complement-verified entries come first, so they choose
    // their statement entry before any other.
    std::stable_sort(lancamentos.begin(), lancamentos.end(),
                     [](const _SORT_LANCAMENTOS& a, const _SORT_LANCAMENTOS& b) {
                         const bool va = a.VerificarComplemento == 1;
                         const bool vb = b.VerificarComplemento == 1;
                         if (va != vb) {
                             return va;
                         }
                         if (a.Valor.int64 != b.Valor.int64) {
                             return a.Valor.int64 < b.Valor.int64;
                         }
                         // DataAntes is used rather than the raw numbers, because the date count
                         // turns over and an entry numbered 1 can come after one numbered 65535.
                         return DataAntes(a.Data, b.Data);
                     });
}

void OrdenaExtratos(std::vector<_SORT_EXTRATO>& extratos) {
    std::stable_sort(extratos.begin(), extratos.end(),
                     [](const _SORT_EXTRATO& a, const _SORT_EXTRATO& b) {
                         // Amount is the primary key because PassoUmParaUm binary-searches by it.
                         if (a.Valor.int64 != b.Valor.int64) {
                             return a.Valor.int64 < b.Valor.int64;
                         }
                         return DataAntes(a.Data, b.Data);
                     });
}

HRESULT ConciliaListas(std::vector<_SORT_LANCAMENTOS>& lancamentos,
                       std::vector<_SORT_EXTRATO>& extratos,
                       const OpcoesConciliacaoContabil& opcoes, CURRENCY* diferenca) {
    // With an empty list nothing is marked and *diferenca is left as it is.
    if (lancamentos.empty() || extratos.empty()) {
        return S_OK;
    }
    const HRESULT hr = ConciliaUmParaUm(lancamentos, extratos, opcoes, diferenca);
    // The group phase runs even when the one-to-one passes overflowed; their result is what is
    // returned.
    ConciliaGrupos(lancamentos, extratos, opcoes);
    return hr;
}

HRESULT ConciliaUmParaUm(std::vector<_SORT_LANCAMENTOS>& lancamentos,
                         std::vector<_SORT_EXTRATO>& extratos,
                         const OpcoesConciliacaoContabil& opcoes, CURRENCY* diferenca) {
    // Entries already matched on entry are closed before the passes, so they are never taken
    // again.
    ProximoAberto abertos(extratos.size());
    for (size_t j = 0; j < extratos.size(); ++j) {
        if (extratos[j].Conciliado == 1) {
            abertos.Fecha(j);
        }
    }
    SomaVerificada movimento;
    // Both passes share abertos and movimento, so the second sees only what the first left open.
    PassoUmParaUm(lancamentos, extratos, abertos, opcoes, false, movimento);
    if (opcoes.bPeriodoAnterior) {
        PassoUmParaUm(lancamentos, extratos, abertos, opcoes, true, movimento);
    }
    if (diferenca) {
        // The caller's value is added last through the same checked sum, so an overflow of the
        // total also leaves *diferenca unchanged and gives DISP_E_OVERFLOW.
        movimento.Soma(diferenca->int64);
        if (!movimento.estourou) {
            diferenca->int64 = movimento.valor;
        }
    }
    return movimento.estourou ? DISP_E_OVERFLOW : S_OK;
}
