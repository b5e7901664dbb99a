/*
 * Fills the two read-only accounting tables. Each model turns one record of its list into the text
 * of a column, says whether the record is matched or outgoing, and adds it to its side's totals.
 * Both models use ModeloFiltrado's column indices for direction and value and number their own
 * columns around them. Both read a '-' nature as an outgoing entry, which the statement prints as
 * D and the journal as C.
 */
#include "client/razuda/conciliacao/modelo_contabil.h"

#include <cstring>

#include "foundation/money_text.h"
#include "foundation/text.h"

namespace {

// The direction and value columns keep ModeloFiltrado's indices. Each local enum below starts its
// later columns at kValor + 1, so the numbering neither skips nor overlaps those two.
constexpr int kSentido = ModeloFiltrado::kColunaSentido;
constexpr int kValor = ModeloFiltrado::kColunaValor;
enum ColunaExtrato { kExtData, kExtDocumento, kExtHistorico = kValor + 1, kExtSituacao };
enum ColunaLancamento {
    kLanData,
    kLanDocumento,
    kLanContrapartida = kValor + 1,
    kLanHistorico,
    kLanSituacao
};

// Any nature other than '-' counts as a credit, so an unexpected character still lands in one of
// the two sums. quantidade grows for every entry either way.
void SomaNatureza(char natureza, CURRENCY valor, TotaisLado& totais) {
    (natureza == '-' ? totais.debitos : totais.creditos).Soma(valor.int64);
    ++totais.quantidade;
}

// Zero means the entry has no document number, so it shows as an empty cell rather than "0".
QString Documento(int32_t documento) {
    return documento == 0 ? QString() : QString::number(documento);
}

}  // namespace

// Only exactly 1 counts as matched; any other value reads as pending. periodoAnterior only refines
// the matched text.
QString TextoSituacaoContabil(int32_t conciliado, int32_t periodoAnterior) {
    if (conciliado != 1) {
        return QStringLiteral("Pendente");
    }
    return periodoAnterior == 1 ? QStringLiteral("Conciliado (ant.)")
                                : QStringLiteral("Conciliado");
}

const std::vector<ColunaConciliacao>& ModeloContabilExtrato::Colunas() const {
    // Built on the first call and shared by every statement table from then on.
    static const std::vector<ColunaConciliacao> colunas = ColunasDaLista(
        "D/C", {{"Histórico", kColunaEsquerda, "TED RECEBIDA MERCADO SAO JORGE", true},
                {"Situação", kColunaEsquerda, "Conciliado (ant.)"}});
    return colunas;
}

bool ModeloContabilExtrato::Conciliado(int indice) const {
    return Item(indice).Conciliado == 1;
}

bool ModeloContabilExtrato::Saida(int indice) const {
    return Item(indice).Natureza == '-';
}

void ModeloContabilExtrato::Soma(int indice, TotaisLado& totais) const {
    const _SORT_EXTRATO& e = Item(indice);
    SomaNatureza(e.Natureza, e.Valor, totais);
}

QString ModeloContabilExtrato::Texto(int indice, int coluna) const {
    const _SORT_EXTRATO& e = Item(indice);
    switch (coluna) {
        case kExtData:
            return TextoData(e.Data);
        case kExtDocumento:
            return Documento(e.Documento);
        case kSentido:
            return e.Natureza == '-' ? QStringLiteral("D") : QStringLiteral("C");
        case kValor:
            return QString::fromStdString(FormataValor(e.Valor));
        case kExtHistorico: {
            // The bank history is a fixed-size byte field that need not end in a zero. strnlen
            // bounds the read to the field; the CP1252 text is then converted and trimmed.
            const auto* bruto = reinterpret_cast<const char*>(e.cHistBco);
            return QString::fromStdString(
                       Cp1252ParaUtf8(std::string_view(bruto, strnlen(bruto, sizeof e.cHistBco))))
                .trimmed();
        }
        case kExtSituacao:
            return TextoSituacaoContabil(e.Conciliado, e.PeriodoAnterior);
        default:
            return {};
    }
}

// Either function may be left empty; Texto then falls back to the bare account or history code.
void ModeloContabilLancamentos::SetNomes(NomeConta conta, Descricao descricao) {
    nomeConta_ = std::move(conta);
    descricao_ = std::move(descricao);
}

const std::vector<ColunaConciliacao>& ModeloContabilLancamentos::Colunas() const {
    static const std::vector<ColunaConciliacao> colunas =
        ColunasDaLista("D/C", {{"Contrapartida", kColunaEsquerda, "2.1.01.001 FORNECEDORES", true},
                               {"Histórico", kColunaEsquerda, "RECEBIMENTO DE CLIENTES", true},
                               {"Situação", kColunaEsquerda, "Conciliado (ant.)"}});
    return colunas;
}

bool ModeloContabilLancamentos::Conciliado(int indice) const {
    return Item(indice).Conciliado == 1;
}

bool ModeloContabilLancamentos::Saida(int indice) const {
    return Item(indice).Natureza == '-';
}

void ModeloContabilLancamentos::Soma(int indice, TotaisLado& totais) const {
    const _SORT_LANCAMENTOS& l = Item(indice);
    SomaNatureza(l.Natureza, l.Valor, totais);
}

QString ModeloContabilLancamentos::Texto(int indice, int coluna) const {
    const _SORT_LANCAMENTOS& l = Item(indice);
    switch (coluna) {
        case kLanData:
            return TextoData(l.Data);
        case kLanDocumento:
            return Documento(l.Documento);
        case kSentido:
            // Inverted against the statement: a '-' entry is money leaving the bank account, which
            // the books write as a credit to it.
            return l.Natureza == '-' ? QStringLiteral("C") : QStringLiteral("D");
        case kValor:
            return QString::fromStdString(FormataValor(l.Valor));
        case kLanContrapartida:
            // With no name function set, account 512 shows as "512".
            return nomeConta_ ? nomeConta_(l.Contrapartida) : QString::number(l.Contrapartida);
        case kLanHistorico:
            return descricao_ ? descricao_(l) : QString::number(l.CodHis);
        case kLanSituacao:
            return TextoSituacaoContabil(l.Conciliado, l.PeriodoAnterior);
        default:
            return {};
    }
}
