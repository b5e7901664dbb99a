// The columns of the statement grid: the 13 titles (a column's identity), how each is aligned and
// sorted, what it shows of an entry, and the column layout kept in the user's profile as
// "QtdeColunas" and "Coluna<i>" = "position, width".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/host/typelib/records_statement.h"

inline constexpr int kColunasExtrato = 13;
inline constexpr int kLarguraPadraoColuna = 50;

// The columns by identity, in their natural order.
enum ColunaExtratoId {
    kColCodigo,
    kColData,
    kColDocumento,
    kColSinal,
    kColValor,
    kColFilial,
    kColConta,
    kColCodigoMovimento,
    kColDescricaoMovimento,
    kColConciliado,
    kColTipoConciliacao,
    kColDataConciliacao,
    kColNumeroConciliacao,
};

enum class AlinhamentoColuna { Esquerda, Direita, Centro };
enum class Ordenacao { Texto, Data, Numero };

struct ColunaExtrato {
    const char* titulo;  // UTF-8
    AlinhamentoColuna alinhamento;
    Ordenacao ordenacao;
    const char* amostra;  // as wide as the column's usual content
};

const std::array<ColunaExtrato, kColunasExtrato>& ColunasExtrato();

// What a row shows beyond the entry itself: the code people know the entry's branch by and the
// code text of the grid's account.
struct ContextoLinha {
    uint16_t codigoFilial = 0;
    const std::string* conta = nullptr;
};

// The UTF-8 text of column `coluna` for the entry. Dates show as DD/MM/AAAA; "Código" is
// MMYY-nnnnnn with MMYY taken from the date itself, since dates after 2026 are stored with four
// year digits.
std::string TextoColuna(int coluna, const tagREGEXT_BANPS& e, const ContextoLinha& contexto);
// The sort key of a date or number column (calendar order for dates); an empty cell sorts first.
int64_t ChaveNumerica(int coluna, const tagREGEXT_BANPS& e, const ContextoLinha& contexto);

// The entry is a debit.
inline bool LancamentoDebito(const tagREGEXT_BANPS& e) {
    return e.Natureza == '-';
}

// The columns shown, in order, and the width of every column (also of those not shown).
struct LayoutColunas {
    std::vector<int> visiveis;
    std::array<int, kColunasExtrato> larguras;
};

// All 13 columns in their natural order, each kLarguraPadraoColuna wide.
LayoutColunas LayoutPadrao();
// The saved layout from "QtdeColunas" (-1 when missing) and the 13 "Coluna<i>" texts (empty when
// missing). Nothing when no layout is saved or the saved one is incomplete or inconsistent; the
// grid then uses its default layout.
std::optional<LayoutColunas> LeLayoutColunas(
    int quantidade, const std::array<std::string, kColunasExtrato>& valores);
// The "Coluna<i>" text of column `id`: its shown position (-1 when not shown) and its width.
std::string TextoLayoutColuna(const LayoutColunas& layout, int id);
