/*
 * Maps window, dialog and pane class names to pages of the guide through one fixed table;
 * PaginaDoWidget climbs from a widget through its parents to the first class in the table, and
 * ClassesComPagina lists the table's classes in table order.
 */
#include "client/razuda/ajuda/paginas_ajuda.h"

#include <QMetaObject>
#include <QWidget>

#include <array>

#include "client/razuda/ajuda/guia_ajuda.h"

namespace {

struct Pagina {
    std::string_view classe;
    const char* pagina;
};

// Looked up by exact class name, earliest entry first; one page may serve several classes, such as
// both print dialogs.
constexpr std::array kPaginas{
    Pagina{"CMainFrame", "janela-principal.html"},
    Pagina{"CRAZUDAView", "janela-principal.html#arvore"},
    Pagina{"CRAZUDAGrid", "janela-principal.html#grade"},
    Pagina{"CRAZUDAForm", "formulario-lancamento.html"},
    Pagina{"DialogoEmpresa", "selecionar-empresa.html"},
    Pagina{"CImportacaoDlg", "importacao.html"},
    Pagina{"VisualizadorTexto", "visualizador-texto.html"},
    Pagina{"CSaldoExtrato", "saldo-extrato.html"},
    Pagina{"CConfirmaExclusaoDlg", "confirmar-exclusao.html"},
    Pagina{"DialogoFiltro", "filtro.html"},
    Pagina{"DialogoColunas", "configurar-lista.html"},
    Pagina{"CConfiguraArvoreDlg", "configurar-arvore.html"},
    Pagina{"QInputDialog", "localizar.html"},
    Pagina{"QPrintDialog", "imprimir.html"},
    Pagina{"QPrintPreviewDialog", "imprimir.html"},
    Pagina{"CLeiauteGrid", "editor-leiautes.html#lista"},
    Pagina{"CLeiauteForm", "editor-leiautes.html"},
    Pagina{"CLeiauteDlg", "editor-leiautes.html#campos"},
    Pagina{"CTraillerDlg", "editor-leiautes.html#complementos"},
    Pagina{"CConciliacaoJanela", "conciliacao.html"},
    Pagina{"PainelTesouraria", "conciliacao.html#tesouraria"},
    Pagina{"PainelContabil", "conciliacao.html#contabilidade"},
    Pagina{"CModeloRelatorioDlg", "modelo-relatorio.html"},
    Pagina{"CColunasModeloDlg", "colunas-modelo.html"},
    Pagina{"CConciliaDlg", "parametros-relatorio.html"},
    Pagina{"CRelatorioClientesDlg", "relatorio-clientes.html"},
    Pagina{"CVisualizadorRelatorio", "visualizador-relatorio.html"},
    Pagina{"CSelHistoricoDlg", "propriedades-conciliacao.html"},
};

}  // namespace

QString PaginaDaClasse(std::string_view classe) {
    for (const Pagina& p : kPaginas) {
        if (p.classe == classe) {
            return QString::fromLatin1(p.pagina);
        }
    }
    return {};
}

QString PaginaDoWidget(const QWidget* onde) {
    for (const QWidget* w = onde; w != nullptr; w = w->parentWidget()) {
        // Uses the name the object's meta-object reports. For example, a QLineEdit inside
        // CImportacaoDlg has no entry, so the walk reaches the dialog and gives "importacao.html".
        const QString pagina = PaginaDaClasse(w->metaObject()->className());
        if (!pagina.isEmpty()) {
            return pagina;
        }
    }
    // No widget in the chain has an entry, or onde was null, so the contents page is used.
    return QString::fromLatin1(kPaginaInicial);
}

std::vector<std::string_view> ClassesComPagina() {
    std::vector<std::string_view> classes;
    for (const Pagina& p : kPaginas) {
        // The views point at the table's string literals, so they stay valid after the call.
        classes.push_back(p.classe);
    }
    return classes;
}
