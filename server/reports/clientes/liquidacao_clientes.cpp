/*
 * Reconciles a report's items against each other and against account balances. LiquidaPorDocumento
 * sorts items by account, key and value and pairs equal debits with equal credits. It then closes
 * runs of one key whose signed sum reaches zero, adding what in-period items settled of earlier
 * ones to the account's conciliadoAnterior. OrdenaParaListagem reorders the items for printing and
 * moves some earlier items into saldoAnterior. LiquidaPorSaldo, which needs items grouped by
 * account, reconciles each account's items up to every point where its running balance returns to
 * zero.
 */
#include "server/reports/clientes/liquidacao_clientes.h"

#include <algorithm>
#include <charconv>
#include <tuple>
#include <unordered_set>

#include "foundation/dates.h"

namespace {

// Packs month-year into the upper 32 bits and record position into the lower 32, so one number
// names an entry; (10, 3) and (3, 10) give different numbers.
uint64_t Vinculo(uint32_t mesAno, uint32_t posicao) {
    return (uint64_t{mesAno} << 32) | posicao;
}

// Adds the item's signed amount to `soma`.
HRESULT Soma(const ItemCliente& item, CURRENCY& soma) {
    CURRENCY valor{};
    const HRESULT hr = ValorComSinal(item, &valor);
    return SUCCEEDED(hr) ? VarCyAdd(soma, valor, &soma) : hr;
}

bool MesmoGrupo(const ItemCliente& a, const ItemCliente& b) {
    return a.conta == b.conta && a.chave == b.chave && a.valor.int64 == b.valor.int64;
}

class Liquidacao {
  public:
    Liquidacao(std::vector<ItemCliente>& itens, ContasClientes& contas,
               const RegrasConcClientes& regras)
        : itens_(itens), contas_(contas), regras_(regras) {}

    // Within each group of one account, key and value, pairs debits with credits in sorted order.
    // The first eligible debit takes the first usable credit, the next debit takes the next
    // credit. With debits D1, D2 and one credit C1, D1 pairs with C1 and D2 stays open. Groups
    // with an empty key also pair, unless exigeDocumento is set.
    HRESULT Emparelha() {
        HRESULT hr = S_OK;
        for (size_t grupo = 0, fim = 0; SUCCEEDED(hr) && grupo < itens_.size(); grupo = fim) {
            fim = grupo + 1;
            while (fim < itens_.size() && MesmoGrupo(itens_[grupo], itens_[fim])) {
                ++fim;
            }
            if (regras_.exigeDocumento && itens_[grupo].chave.empty()) {
                continue;
            }
            size_t credito = grupo;
            while (credito < fim && itens_[credito].lado == 'D') {
                ++credito;
            }
            for (size_t i = grupo; SUCCEEDED(hr) && i < fim && itens_[i].lado == 'D'; ++i) {
                if (!Elegivel(itens_[i])) {
                    continue;
                }
                // A credit is skipped when it is already reconciled or, unless periodoAnterior is
                // set, when it is dated before the period. Once the credits run out, the group's
                // remaining debits stay open.
                while (credito < fim &&
                       (itens_[credito].conciliado ||
                        (regras_.Anterior(itens_[credito]) && !regras_.periodoAnterior))) {
                    ++credito;
                }
                if (credito == fim) {
                    break;
                }
                hr = Par(itens_[i], itens_[credito++]);
            }
        }
        return hr;
    }

    // Walks the still-open sorted items and sums signed amounts per run of one account and one
    // key. A run restarts when either changes, on an empty key, and after each close.
    // Earlier-period items join the sum only when periodoAnterior is set. Whenever the sum is
    // zero, every item from the run's start to the current one is closed: D 100, C 60 and C 40 of
    // one key sum to 100, 40, then 0, and all three close together.
    HRESULT PorChave() {
        CURRENCY soma{};
        size_t inicio = itens_.size();
        const ItemCliente* anterior = nullptr;
        for (size_t k = 0; k < itens_.size(); ++k) {
            const ItemCliente& item = itens_[k];
            if (item.conciliado) {
                continue;
            }
            if (inicio == itens_.size() || item.chave.empty() || anterior == nullptr ||
                item.chave != anterior->chave || item.conta != anterior->conta) {
                inicio = k;
                soma = CURRENCY{};
            }
            anterior = &item;
            if (regras_.periodoAnterior || !regras_.Anterior(item)) {
                if (HRESULT hr = Soma(item, soma); FAILED(hr)) {
                    return hr;
                }
            }
            if (soma.int64 == 0) {
                if (HRESULT hr = FechaSequencia(inicio, k); FAILED(hr)) {
                    return hr;
                }
                inicio = itens_.size();
            }
        }
        return S_OK;
    }

  private:
    bool Elegivel(const ItemCliente& item) const {
        return !item.conciliado && (regras_.periodoAnterior || !regras_.Anterior(item));
    }

    // Marks both items reconciled. When exactly one of them is dated before the period, that one
    // is flagged liquidouAnterior, and the other's signed amount is added to its account's
    // conciliadoAnterior.
    HRESULT Par(ItemCliente& i, ItemCliente& j) {
        i.conciliado = j.conciliado = true;
        const bool iAnterior = regras_.Anterior(i);
        const bool jAnterior = regras_.Anterior(j);
        if (iAnterior == jAnterior) {
            return S_OK;
        }
        ItemCliente& doPeriodo = iAnterior ? j : i;
        (iAnterior ? i : j).liquidouAnterior = true;
        return Soma(doPeriodo, contas_.Conta(doPeriodo.conta)->conciliadoAnterior);
    }

    // Reconciles the open items from `inicio` to `fim`, whose sum is zero.
    HRESULT FechaSequencia(size_t inicio, size_t fim) {
        // Works in two passes. The first adds each open in-period item's signed amount to its
        // account's conciliadoAnterior, and must run before the second pass marks those items
        // reconciled. The second pass closes every item in the range, flagging earlier-period
        // items as settled only if the range held an in-period item.
        bool temDoPeriodo = false;
        for (size_t m = inicio; m <= fim; ++m) {
            ItemCliente& item = itens_[m];
            if (item.conciliado || regras_.Anterior(item)) {
                continue;
            }
            temDoPeriodo = true;
            if (HRESULT hr = Soma(item, contas_.Conta(item.conta)->conciliadoAnterior);
                FAILED(hr)) {
                return hr;
            }
        }
        for (size_t m = inicio; m <= fim; ++m) {
            ItemCliente& item = itens_[m];
            if (!item.conciliado && regras_.Anterior(item)) {
                item.liquidouAnterior = temDoPeriodo;
            }
            item.conciliado = true;
        }
        return S_OK;
    }

    std::vector<ItemCliente>& itens_;
    ContasClientes& contas_;
    const RegrasConcClientes& regras_;
};

}  // namespace

bool RegrasConcClientes::Anterior(const ItemCliente& item) const {
    return DataAntes(item.data, inicio);
}

bool RegrasConcClientes::Listado(const ItemCliente& item) const {
    // situacao 0 lists every item, 1 the reconciled ones and 2 the open ones; any other value
    // lists nothing. Items before the period are listed only with situacao 2 or when
    // periodoAnterior is set.
    const bool situacaoCerta =
        situacao == 0 || (situacao == 1 && item.conciliado) || (situacao == 2 && !item.conciliado);
    return situacaoCerta && (situacao == 2 || periodoAnterior || !Anterior(item));
}

HRESULT ValorComSinal(const ItemCliente& item, CURRENCY* valor) {
    return item.lado == 'D' ? (*valor = item.valor, S_OK) : VarCySub(CURRENCY{}, item.valor, valor);
}

int32_t MarcaVinculados(std::string_view vinculos, std::vector<ItemCliente>& itens) {
    // The first line is a number, returned as it is (0 when it does not parse). Each later line
    // "mesAno-posicao" marks the item of that month-year and record position as reconciled;
    // malformed lines are skipped. For example, "7\n10-3" returns 7 and marks position 3 of
    // month-year 10.
    int32_t proximo = 0;
    size_t fim = vinculos.find('\n');
    std::from_chars(vinculos.data(), vinculos.data() + std::min(fim, vinculos.size()), proximo);
    std::unordered_set<uint64_t> vinculados;
    while (fim != std::string_view::npos) {
        const size_t inicio = fim + 1;
        fim = vinculos.find('\n', inicio);
        const std::string_view linha = vinculos.substr(inicio, fim - std::min(fim, inicio));
        uint32_t mesAno = 0;
        uint32_t posicao = 0;
        const auto [traco, erro] =
            std::from_chars(linha.data(), linha.data() + linha.size(), mesAno);
        if (erro == std::errc() && traco < linha.data() + linha.size() && *traco == '-' &&
            std::from_chars(traco + 1, linha.data() + linha.size(), posicao).ec == std::errc()) {
            vinculados.insert(Vinculo(mesAno, posicao));
        }
    }
    for (ItemCliente& item : itens) {
        if (vinculados.count(
                Vinculo(MesAnoDaData(item.data), static_cast<uint32_t>(item.posicao)))) {
            item.conciliado = true;
        }
    }
    return proximo;
}

HRESULT LiquidaPorDocumento(std::vector<ItemCliente>& itens, ContasClientes& contas,
                            const RegrasConcClientes& regras) {
    // Sorts by account, key and value so each group is contiguous with debits before credits, then
    // by document (when ordemDocumento is set), date and position. PorChave runs after pairing and
    // sees only the items that pairing left open.
    const auto ordem = [&regras](const ItemCliente& a) {
        return std::make_tuple(a.conta, std::string_view(a.chave), a.valor.int64, a.lado != 'D',
                               regras.ordemDocumento ? a.documento : 0, OrdemData(a.data),
                               a.posicao);
    };
    std::sort(itens.begin(), itens.end(),
              [&](const ItemCliente& a, const ItemCliente& b) { return ordem(a) < ordem(b); });
    Liquidacao liquidacao(itens, contas, regras);
    const HRESULT hr = liquidacao.Emparelha();
    return SUCCEEDED(hr) ? liquidacao.PorChave() : hr;
}

HRESULT OrdenaParaListagem(std::vector<ItemCliente>& itens, ContasClientes& contas,
                           const RegrasConcClientes& regras) {
    // Sorts into the order that LinhasClientes::Escreve writes: account-list position, then
    // document (when ordemDocumento is set), date and position.
    const auto ordem = [&](const ItemCliente& a) {
        return std::make_tuple(contas.ordem[a.conta], regras.ordemDocumento ? a.documento : 0,
                               OrdemData(a.data), a.posicao);
    };
    std::sort(itens.begin(), itens.end(),
              [&](const ItemCliente& a, const ItemCliente& b) { return ordem(a) < ordem(b); });
    for (ItemCliente& item : itens) {
        if (!regras.Anterior(item)) {
            continue;
        }
        // Every earlier-period item ends reconciled. This happens before Listado is asked, so with
        // situacao 2 such items are no longer listed. Earlier items that are unlisted, or that
        // were settled by an in-period item, move into the account's previous balance.
        item.conciliado = true;
        if (regras.Listado(item) && !item.liquidouAnterior) {
            continue;
        }
        if (HRESULT hr = Soma(item, contas.Conta(item.conta)->saldoAnterior); FAILED(hr)) {
            return hr;
        }
    }
    return S_OK;
}

HRESULT LiquidaPorSaldo(std::vector<ItemCliente>& itens, ContasClientes& contas,
                        const RegrasConcClientes& regras) {
    // Keeps a running sum per account, started at saldoAnterior plus conciliadoAnterior and fed
    // with the signed amounts of listed items. Each time the sum reaches zero, the items from the
    // last zero through the current one, listed or not, are reconciled and the account is marked
    // settled. A previous balance of 100 and a credit of 100 give 0, so that credit is reconciled.
    CURRENCY soma{};
    uint16_t conta = 0;
    size_t inicio = 0;
    for (size_t k = 0; k < itens.size(); ++k) {
        ItemCliente& item = itens[k];
        if (!regras.Listado(item)) {
            continue;
        }
        ContaCliente& dados = *contas.Conta(item.conta);
        HRESULT hr = S_OK;
        if (item.conta != conta) {
            conta = item.conta;
            inicio = k;
            hr = VarCyAdd(dados.saldoAnterior, dados.conciliadoAnterior, &soma);
        }
        if (SUCCEEDED(hr)) {
            hr = Soma(item, soma);
        }
        if (FAILED(hr)) {
            return hr;
        }
        if (soma.int64 == 0) {
            for (size_t m = inicio; m <= k; ++m) {
                itens[m].conciliado = true;
            }
            dados.saldoLiquidado = true;
            inicio = k + 1;
        }
    }
    return S_OK;
}
