/*
 * Turns a report's drill-down link into a selection in the main window. The link is decoded,
 * parsed into a command and checked against the open company. Only a statement entry then has its
 * month and its row requested from the session selection. Every refusal shows a warning that says
 * why and returns false.
 */
#include "client/razuda/relatorios/detalhamento.h"

#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/relatorios/comando_detalhamento.h"
#include "client/razuda/sessao/documento.h"
#include "foundation/dates.h"

namespace {

// The longest text, in UTF-16 code units, quoted in a warning; anything longer is cut and gets
// "..." appended.
constexpr int kMaiorTextoMostrado = 300;

// The month is zero-padded to two digits, so month 3 with position 17 gives "03/<year> nº 17".
QString Referencia(const ComandoDetalhamento& c) {
    uint16_t mes = 0;
    uint16_t ano = 0;
    DecodificaMesAno(c.mesAno, &mes, &ano);
    return QStringLiteral("%1/%2 nº %3").arg(mes, 2, 10, QLatin1Char('0')).arg(ano).arg(c.posicao);
}

QString Resumo(const std::string& texto) {
    QString resumo = QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
    if (resumo.size() > kMaiorTextoMostrado) {
        resumo = resumo.left(kMaiorTextoMostrado) + QStringLiteral("...");
    }
    return resumo;
}

// The month is requested before the row, and the row only when the month was found; each failure
// stops with its own warning.
bool SelecionaLancamento(CRAZUDADoc* doc, const ComandoDetalhamento& c) {
    if (!doc->ModoExtratos()) {
        MostraAviso(QStringLiteral("Para ver o lançamento %1, passe a janela principal para o modo "
                                   "Extratos Bancários.")
                        .arg(Referencia(c)));
        return false;
    }
    SelecaoSessao& selecao = doc->Selecao();
    if (!selecao.PedeMes(c.filial, c.conta, c.mesAno)) {
        MostraAviso(QStringLiteral("O mês do lançamento %1 não está na árvore de extratos desta "
                                   "conta. Verifique o período da árvore.")
                        .arg(Referencia(c)));
        return false;
    }
    if (!selecao.PedeLinha(c.filial, c.conta, c.posicao)) {
        MostraAviso(QStringLiteral("O lançamento %1 não está na lista: ele foi excluído ou está "
                                   "fora do filtro.")
                        .arg(Referencia(c)));
        return false;
    }
    return true;
}

}  // namespace

bool SegueLinkDoRelatorio(CRAZUDADoc* doc, const std::string& uri) {
    // This call only separates a foreign or broken link and gives the decoded text to quote.
    // LeComandoDetalhamento is handed the raw uri.
    const std::optional<std::string> comando = ComandoDoLink(uri);
    if (!comando) {
        MostraAviso(QStringLiteral("O link \"%1\" não é um comando da Conciliação Bancária e não "
                                   "foi aberto.")
                        .arg(Resumo(uri)));
        return false;
    }
    const ComandoDetalhamento c = LeComandoDetalhamento(uri);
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
    // The company is compared as an exact string before the type check, so a journal-entry link of
    // another company gets the company message.
    if (c.empresa != doc->Empresa()) {
        MostraAviso(QStringLiteral("O link é da empresa \"%1\", e a empresa aberta é \"%2\". O "
                                   "lançamento não foi aberto.")
                        .arg(Resumo(c.empresa), QString::fromStdString(doc->Empresa())));
        return false;
    }
    // Journal entries are recognised but only explained, never selected.
    if (c.tipo == ComandoDetalhamento::Tipo::LancamentoContabil) {
        MostraAviso(QStringLiteral("O link indica o lançamento contábil %1, que se consulta no "
                                   "módulo contábil. Por aqui só se abrem lançamentos do extrato "
                                   "bancário.")
                        .arg(Referencia(c)));
        return false;
    }
    return SelecionaLancamento(doc, c);
}
