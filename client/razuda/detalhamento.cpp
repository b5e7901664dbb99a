/*
 * Follows a link clicked in a report. SegueLinkDoRelatorio checks that the URI carries a command
 * and parses it. It refuses unknown commands, links from another company and accounting entries,
 * each with its own warning, and for a statement entry it selects that entry on screen. Selection
 * needs the main window in statement mode: it makes the month node current in the tree, finds the
 * entry's row in the grid by position, branch and account, selects it and scrolls to it, then
 * brings the window forward. Each failure shows a message and returns false.
 */
#include "client/razuda/detalhamento.h"

#include <QItemSelectionModel>

#include "client/razuda/arvore_extratos.h"
#include "client/razuda/comando_detalhamento.h"
#include "client/razuda/documento.h"
#include "client/razuda/grade_extratos.h"
#include "client/razuda/mensagens_qt.h"
#include "client/razuda/modelo_lancamentos.h"
#include "client/razuda/textos_arvore.h"
#include "foundation/dates.h"

namespace {

// Texts taken from the link are cut at this length, so a 350-character URI appears as its first
// 300 characters plus "...".
constexpr int kMaiorTextoMostrado = 300;

QString Referencia(const ComandoDetalhamento& c) {
    uint16_t mes = 0;
    uint16_t ano = 0;
    DecodificaMesAno(c.mesAno, &mes, &ano);
    // The month is zero-padded to two digits, so month 3 with position 15 reads "03/…" followed by
    // "nº 15".
    return QStringLiteral("%1/%2 nº %3").arg(mes, 2, 10, QLatin1Char('0')).arg(ano).arg(c.posicao);
}

QString Resumo(const std::string& texto) {
    QString resumo = QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
    if (resumo.size() > kMaiorTextoMostrado) {
        resumo = resumo.left(kMaiorTextoMostrado) + QStringLiteral("...");
    }
    return resumo;
}

// The row of the grid that shows the entry; -1 when none does.
int LinhaDoLancamento(CRAZUDAGrid* grade, const ComandoDetalhamento& c) {
    auto* modelo = qobject_cast<ModeloLancamentos*>(grade->model());
    // When the grid's model is not a ModeloLancamentos, the loop ends at once and -1 is returned.
    for (int linha = 0; modelo != nullptr && linha < modelo->rowCount(); ++linha) {
        const tagREGEXT_BANPS& e = modelo->LancamentoDaLinha(linha);
        // Position alone does not identify an entry; the branch and the account must match as
        // well.
        if (e.Posicao == c.posicao && e.iFilial == c.filial && e.iConta == c.conta) {
            return linha;
        }
    }
    return -1;
}

bool SelecionaLancamento(CRAZUDADoc* doc, const ComandoDetalhamento& c) {
    CRAZUDAView* arvore = doc->Arvore();
    CRAZUDAGrid* grade = doc->Grade();
    if (!doc->ModoExtratos() || arvore == nullptr || grade == nullptr) {
        MostraAviso(QStringLiteral("Para ver o lançamento %1, passe a janela principal para o modo "
                                   "Extratos Bancários.")
                        .arg(Referencia(c)));
        return false;
    }
    // The month is looked up by the text TextoNoMes gives for mesAno, so that text must match the
    // tree's node labels.
    QTreeWidgetItem* mes =
        arvore->NoDoMes(c.filial, c.conta, QString::fromStdString(TextoNoMes(c.mesAno)));
    if (mes == nullptr) {
        MostraAviso(QStringLiteral("O mês do lançamento %1 não está na árvore de extratos desta "
                                   "conta. Verifique o período da árvore.")
                        .arg(Referencia(c)));
        return false;
    }
    // The month node is made current before the grid is searched, so the search runs on the grid
    // as it stands after that change.
    arvore->setCurrentItem(mes);
    arvore->scrollToItem(mes);
    const int linha = LinhaDoLancamento(grade, c);
    if (linha < 0) {
        MostraAviso(QStringLiteral("O lançamento %1 não está na lista: ele foi excluído ou está "
                                   "fora do filtro.")
                        .arg(Referencia(c)));
        return false;
    }
    const QModelIndex indice = grade->model()->index(linha, 0);
    // NoUpdate moves the cursor without changing the selection; the next call then replaces any
    // selection with the whole row.
    grade->selectionModel()->setCurrentIndex(indice, QItemSelectionModel::NoUpdate);
    grade->selectionModel()->select(
        indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grade->scrollTo(indice);
    QWidget* janela = grade->window();
    // The window is raised and activated so the selected row can be seen even when the report
    // window sits in front.
    janela->raise();
    janela->activateWindow();
    grade->setFocus();
    return true;
}

}  // namespace

bool SegueLinkDoRelatorio(CRAZUDADoc* doc, const std::string& uri) {
    // ComandoDoLink only filters out URIs that are not commands; the full URI is then parsed by
    // LeComandoDetalhamento.
    const std::optional<std::string> comando = ComandoDoLink(uri);
    if (!comando) {
        MostraAviso(QStringLiteral("O link \"%1\" não é um comando da Conciliação Bancária e não "
                                   "foi aberto.")
                        .arg(Resumo(uri)));
        return false;
    }
    const ComandoDetalhamento c = LeComandoDetalhamento(uri);
    // Only Desconhecido stops here; both kinds of entry go on to the company check.
    switch (c.tipo) {
        case ComandoDetalhamento::Tipo::Desconhecido:
            MostraAviso(QStringLiteral("O comando do link não é reconhecido e não foi executado:"
                                       "\n\n%1")
                            .arg(Resumo(*comando)));
            return false;
        case ComandoDetalhamento::Tipo::LancamentoContabil:
        case ComandoDetalhamento::Tipo::LancamentoExtrato:
            break;
    }
    // The company is checked before the entry kind, so an accounting link from another company
    // reports the company mismatch.
    if (c.empresa != doc->Empresa()) {
        MostraAviso(QStringLiteral("O link é da empresa \"%1\", e a empresa aberta é \"%2\". O "
                                   "lançamento não foi aberto.")
                        .arg(Resumo(c.empresa), QString::fromStdString(doc->Empresa())));
        return false;
    }
    if (c.tipo == ComandoDetalhamento::Tipo::LancamentoContabil) {
        MostraAviso(QStringLiteral("O link indica o lançamento contábil %1, que se consulta no "
                                   "módulo contábil. Por aqui só se abrem lançamentos do extrato "
                                   "bancário.")
                        .arg(Referencia(c)));
        return false;
    }
    return SelecionaLancamento(doc, c);
}
