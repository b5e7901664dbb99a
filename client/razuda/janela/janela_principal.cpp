/*
 * Builds the application's main window around a CRAZUDADoc and routes the commands to the document
 * or to the current panes. CriaAcoes fills acoes_ from a table keyed by command identifier, and
 * CriaMenus and CriaBarras then place those same actions, so they must run after it. CriaPaineis
 * creates both pairs of grid and form up front and parks the pair not shown under a hidden holder.
 * The document's signals drive the rest: EstadoMudou refreshes the actions and the status bar, and
 * MostraPaineis swaps the panes between statements and layouts mode. Ativa restores placement,
 * toolbars and splitter sizes from the profile, and closeEvent saves them once.
 */
#include "client/razuda/janela/janela_principal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <cstdio>

#include "client/razuda/ajuda/tecla_ajuda.h"
#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/app/perfil.h"
#include "client/razuda/conciliacao/janela_conciliacao.h"
#include "client/razuda/extratos/arvore_extratos.h"
#include "client/razuda/extratos/dialogo_arvore.h"
#include "client/razuda/extratos/dialogo_saldo.h"
#include "client/razuda/extratos/formulario_lancamento.h"
#include "client/razuda/extratos/grade_extratos.h"
#include "client/razuda/importacao/dialogo_importacao.h"
#include "client/razuda/janela/comandos.h"
#include "client/razuda/janela/divisor.h"
#include "client/razuda/janela/localizar.h"
#include "client/razuda/leiautes/leiaute_form.h"
#include "client/razuda/leiautes/leiaute_grid.h"
#include "client/razuda/relatorios/comandos_relatorio.h"
#include "client/razuda/sessao/documento.h"
#include "foundation/dates.h"

namespace {

// Profile names for splitter sizes. The outer splitter is kept only for statements mode, and the
// inner one under a separate name per mode.
constexpr const char* kVertConciliacao = "SplitterVertConciliacao";
// The tree's least width on a first start.
constexpr int kLarguraArvore = 340;
constexpr const char* kHorzConciliacao = "SplitterHorzConciliacao";
constexpr const char* kHorzLeiaute = "SplitterHorzLeiaute";
// Section and key of the window's placement text, which Ativa parses and SalvaEstado writes.
constexpr const char* kSecaoJanela = "Settings";
constexpr const char* kPosicaoJanela = "WindowPos";
// Section and key of the toolbar state blob from saveState.
constexpr const char* kSecaoBarras = "Estado das Barras";
constexpr const char* kEstadoBarras = "Estado";

// Show commands of the saved placement.
constexpr unsigned kMostraNormal = 1;
constexpr unsigned kMostraMinimizada = 2;
constexpr unsigned kMostraMaximizada = 3;
// Used as a bit of the saved flags field rather than as a show command. A window saved minimized
// with this bit set comes back maximized.
constexpr unsigned kRestauraMaximizada = 2;

// One row of the action table. An icon of SP_CustomBase means no icon, and marcavel makes the
// action checkable.
struct DefinicaoAcao {
    int comando;
    const char* texto;
    QKeySequence atalho;
    QStyle::StandardPixmap icone;
    bool marcavel;
};

}  // namespace

// grade_ is created in CriaPaineis, so the connections to it below must come after that call. The
// two labels are added as permanent widgets, so the status bar's passing messages do not cover
// them.
CMainFrame::CMainFrame(CRAZUDADoc* documento) : doc_(documento) {
    setWindowTitle(doc_->Titulo());
    CriaAcoes();
    CriaMenus();
    CriaBarras();
    CriaPaineis();
    usuarioEmpresa_ = new QLabel(this);
    indicadorFiltro_ = new QLabel(QStringLiteral("FILTRO"), this);
    indicadorFiltro_->setStyleSheet(QStringLiteral("font-weight: bold; color: #8a1c1c;"));
    indicadorFiltro_->setToolTip(QStringLiteral("Há um filtro ativo na lista de lançamentos"));
    indicadorFiltro_->setVisible(false);
    statusBar()->addPermanentWidget(indicadorFiltro_);
    statusBar()->addPermanentWidget(usuarioEmpresa_);
    resize(1280, 800);

    connect(doc_, &CRAZUDADoc::TituloMudou, this, &QWidget::setWindowTitle);
    // Any change of document state refreshes both the enabled actions and the user, company and
    // filter texts.
    connect(doc_, &CRAZUDADoc::EstadoMudou, this, [this] {
        AtualizaAcoes();
        AtualizaStatus();
    });
    connect(doc_, &CRAZUDADoc::MostraPaineis, this, &CMainFrame::MostraPaineis);
    connect(grade_, &CRAZUDAGrid::SelecaoMudou, this, &CMainFrame::AtualizaAcoes);
    connect(grade_, &CRAZUDAGrid::FiltroAtivo, indicadorFiltro_, &QWidget::setVisible);
    connect(grade_, &CRAZUDAGrid::ExclusaoPedida, this, &CMainFrame::Excluir);
    AtualizaAcoes();
    AtualizaStatus();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::CriaAcoes() {
    using namespace comando;
    // The Saldo toolbar command has its own action with the same text as the menu one. Executa
    // sends both to the same dialog.
    const DefinicaoAcao definicoes[] = {
        {kAbrirEmpresa, "&Abrir Empresa...", {}, QStyle::SP_DirOpenIcon, false},
        {kFecharEmpresa, "&Fechar Empresa", {}, QStyle::SP_DirClosedIcon, false},
        {kImportar, "I&mportar Extrato...", QKeySequence(Qt::CTRL | Qt::Key_I),
         QStyle::SP_ArrowDown, false},
        {kConciliar, "&Conciliar...", QKeySequence(Qt::CTRL | Qt::Key_K),
         QStyle::SP_DialogYesButton, false},
        {kConsultaConciliacao,
         "Consulta C&onciliação...",
         {},
         QStyle::SP_FileDialogInfoView,
         false},
        {kRelatorioConciliacao,
         "&Relatório de Conciliação Bancária...",
         {},
         QStyle::SP_FileIcon,
         false},
        {kRelatorioExtrato, "Relatório do E&xtrato Bancário...", {}, QStyle::SP_CustomBase, false},
        {kRelatorioTesouraria,
         "Relatório de Pendências da &Tesouraria...",
         {},
         QStyle::SP_CustomBase,
         false},
        {kRelatorioClientes, "Conciliação de C&lientes...", {}, QStyle::SP_CustomBase, false},
        {kRelatorioFornecedores,
         "Conciliação de &Fornecedores...",
         {},
         QStyle::SP_CustomBase,
         false},
        {kPropriedadesConciliacao,
         "&Propriedades da Conciliação...",
         {},
         QStyle::SP_FileDialogDetailedView,
         false},
        {kIncluir, "&Incluir", QKeySequence(Qt::CTRL | Qt::Key_N), QStyle::SP_FileIcon, true},
        {kAlterar, "&Alterar", {}, QStyle::SP_FileDialogDetailedView, true},
        {kExcluir, "&Excluir", {}, QStyle::SP_TrashIcon, false},
        {kLimpar, "&Limpar", {}, QStyle::SP_DialogResetButton, false},
        {kConfigurarLista, "&Configurar Lista...", {}, QStyle::SP_FileDialogListView, false},
        {kLocalizar, "&Localizar...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
         QStyle::SP_FileDialogContentsView, false},
        {kAtualizar, "A&tualizar", QKeySequence(Qt::Key_F5), QStyle::SP_BrowserReload, false},
        {kExtratosBancarios, "&Extratos Bancários", {}, QStyle::SP_FileDialogDetailedView, true},
        {kLeiautes, "&Leiautes de Extratos Bancários", {}, QStyle::SP_FileDialogInfoView, true},
        {kImprimir, "&Imprimir...", QKeySequence(Qt::CTRL | Qt::Key_P), QStyle::SP_DialogSaveButton,
         false},
        {kSaldoExtrato, "&Saldo do Extrato Bancário...", {}, QStyle::SP_DialogApplyButton, false},
        {kSaldoExtratoBarra,
         "&Saldo do Extrato Bancário...",
         {},
         QStyle::SP_DialogApplyButton,
         false},
        {kFiltro, "&Filtro...", QKeySequence(Qt::CTRL | Qt::Key_F), QStyle::SP_FileDialogBack,
         false},
        {kConfigurarArvore, "Configurar Á&rvore...", {}, QStyle::SP_DirIcon, false},
        {kBarraFerramentas, "Barra de &Ferramentas", {}, QStyle::SP_CustomBase, false},
        {kBarraPadrao, "Barra &Padrão", {}, QStyle::SP_CustomBase, true},
        {kBarraFuncoes, "Barra F&unções", {}, QStyle::SP_CustomBase, true},
        {kSobre, "&Sobre a Conciliação Bancária...", {}, QStyle::SP_MessageBoxInformation, false},
    };
    for (const DefinicaoAcao& d : definicoes) {
        auto* acao = new QAction(QString::fromUtf8(d.texto), this);
        // SP_CustomBase acts as the marker for an action without an icon.
        if (d.icone != QStyle::SP_CustomBase) {
            acao->setIcon(style()->standardIcon(d.icone));
        }
        acao->setShortcut(d.atalho);
        // The shortcuts work while any window of the application is active, not only this one.
        acao->setShortcutContext(Qt::ApplicationShortcut);
        acao->setCheckable(d.marcavel);
        acao->setData(d.comando);
        // Each action carries its command by value, so Executa receives the right identifier
        // whichever menu or toolbar fired it.
        connect(acao, &QAction::triggered, this, [this, c = d.comando] { Executa(c); });
        acoes_[d.comando] = acao;
    }
    // Cut, copy and paste go by slot name to whichever widget has focus at the moment. A widget
    // without that slot is left alone, since invokeMethod then only returns false.
    const struct {
        const char* texto;
        const char* slot;
        QKeySequence atalho;
    } edicao[] = {{"Recor&tar", "cut", QKeySequence::Cut},
                  {"&Copiar", "copy", QKeySequence::Copy},
                  {"C&olar", "paste", QKeySequence::Paste}};
    for (const auto& e : edicao) {
        auto* acao = new QAction(QString::fromUtf8(e.texto), this);
        connect(acao, &QAction::triggered, this, [slot = e.slot] {
            if (QWidget* foco = QApplication::focusWidget()) {
                QMetaObject::invokeMethod(foco, slot);
            }
        });
        edicao_.push_back(acao);
    }
    auto* sair = new QAction(QStringLiteral("Sai&r"), this);
    // Closing the window passes through closeEvent, which saves the state.
    connect(sair, &QAction::triggered, this, &QWidget::close);
    sair_ = sair;
}

void CMainFrame::CriaMenus() {
    using namespace comando;
    QMenu* arquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    arquivo->addAction(acoes_[kAbrirEmpresa]);
    arquivo->addAction(acoes_[kFecharEmpresa]);
    arquivo->addSeparator();
    arquivo->addAction(acoes_[kImportar]);
    arquivo->addSeparator();
    arquivo->addAction(acoes_[kImprimir]);
    arquivo->addSeparator();
    arquivo->addAction(sair_);

    QMenu* editar = menuBar()->addMenu(QStringLiteral("&Editar"));
    for (QAction* a : edicao_) {
        editar->addAction(a);
    }
    editar->addSeparator();
    for (int c : {kIncluir, kAlterar, kExcluir, kLimpar}) {
        editar->addAction(acoes_[c]);
    }
    editar->addSeparator();
    editar->addAction(acoes_[kLocalizar]);
    editar->addAction(acoes_[kFiltro]);

    QMenu* exibir = menuBar()->addMenu(QStringLiteral("E&xibir"));
    for (int c : {kBarraFerramentas, kBarraPadrao, kBarraFuncoes}) {
        exibir->addAction(acoes_[c]);
    }
    exibir->addSeparator();
    for (int c : {kExtratosBancarios, kLeiautes}) {
        exibir->addAction(acoes_[c]);
    }
    exibir->addSeparator();
    for (int c : {kConfigurarLista, kConfigurarArvore, kAtualizar}) {
        exibir->addAction(acoes_[c]);
    }

    // Kept as a member so that layouts mode can hide the whole menu.
    menuConciliacao_ = menuBar()->addMenu(QStringLiteral("&Conciliação"));
    for (int c : {kConciliar, kConsultaConciliacao, kSaldoExtrato}) {
        menuConciliacao_->addAction(acoes_[c]);
    }
    menuConciliacao_->addSeparator();
    for (int c : {kRelatorioConciliacao, kRelatorioExtrato, kRelatorioTesouraria,
                  kRelatorioClientes, kRelatorioFornecedores}) {
        menuConciliacao_->addAction(acoes_[c]);
    }
    menuConciliacao_->addSeparator();
    menuConciliacao_->addAction(acoes_[kPropriedadesConciliacao]);

    QMenu* ajuda = menuBar()->addMenu(QStringLiteral("Aj&uda"));
    AdicionaConteudoAjuda(ajuda, this);
    ajuda->addAction(acoes_[kSobre]);
}

void CMainFrame::CriaBarras() {
    using namespace comando;
    barraPadrao_ = addToolBar(QStringLiteral("Padrão"));
    // The object names let saveState and restoreState match the toolbars by name.
    barraPadrao_->setObjectName(QStringLiteral("Padrao"));
    barraPadrao_->addAction(acoes_[kAbrirEmpresa]);
    barraPadrao_->addAction(acoes_[kFecharEmpresa]);
    barraPadrao_->addSeparator();
    barraPadrao_->addAction(acoes_[kImportar]);
    // Kept so that MostraImportar hides the separator together with the Importar button.
    separadorImportar_ = barraPadrao_->addSeparator();
    for (QAction* a : edicao_) {
        barraPadrao_->addAction(a);
    }
    // The Funções toolbar starts on a new row below the Padrão one.
    addToolBarBreak();
    barraFuncoes_ = addToolBar(QStringLiteral("Funções"));
    barraFuncoes_->setObjectName(QStringLiteral("Funcoes"));
    for (int c : {kIncluir, kAlterar, kExcluir, kLimpar}) {
        barraFuncoes_->addAction(acoes_[c]);
    }
    barraFuncoes_->addSeparator();
    barraFuncoes_->addAction(acoes_[kConfigurarLista]);
    barraFuncoes_->addAction(acoes_[kFiltro]);
    barraFuncoes_->addSeparator();
    for (int c : {kLeiautes, kSaldoExtratoBarra, kExtratosBancarios}) {
        barraFuncoes_->addAction(acoes_[c]);
    }
    barraFuncoes_->addSeparator();
    barraFuncoes_->addAction(acoes_[kConsultaConciliacao]);
    for (QToolBar* barra : {barraPadrao_, barraFuncoes_}) {
        barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        barra->setIconSize(QSize(16, 16));
    }
    // Keeps the Barra Padrão and Barra Funções check marks in step when a toolbar is shown or
    // hidden some other way, such as its own context menu.
    connect(barraPadrao_, &QToolBar::visibilityChanged, this, &CMainFrame::AtualizaAcoes);
    connect(barraFuncoes_, &QToolBar::visibilityChanged, this, &CMainFrame::AtualizaAcoes);
}

void CMainFrame::CriaPaineis() {
    // Hidden parent for the panes of the mode not on screen, so they survive a mode switch without
    // being deleted.
    guardados_ = new QWidget(this);
    guardados_->hide();
    externo_ = new CTQSplitter(Qt::Horizontal, this);
    externo_->setChildrenCollapsible(false);
    arvore_ = new CRAZUDAView(doc_, externo_);
    interno_ = new CTQSplitter(Qt::Vertical, externo_);
    externo_->addWidget(arvore_);
    externo_->addWidget(interno_);
    grade_ = new CRAZUDAGrid(doc_, guardados_);
    formulario_ = new CRAZUDAForm(doc_, guardados_);
    gradeLeiautes_ = new CLeiauteGrid(doc_, guardados_);
    formularioLeiaute_ = new CLeiauteForm(doc_, guardados_);
    new PaineisSessao(doc_, {arvore_, grade_, formulario_, gradeLeiautes_, formularioLeiaute_},
                      this);
    const bool extratos = doc_->ModoExtratos();
    // The inner splitter always holds the current mode's grid on top and its form below.
    interno_->addWidget(extratos ? static_cast<QWidget*>(grade_) : gradeLeiautes_);
    interno_->addWidget(extratos ? static_cast<QWidget*>(formulario_) : formularioLeiaute_);
    // Extra width goes to the right side and extra height to the grid.
    externo_->setStretchFactor(1, 1);
    interno_->setStretchFactor(0, 1);
    // A starting split only; Ativa sets it again from the tree's texts or from the profile.
    externo_->setSizes({kLarguraArvore, width() - kLarguraArvore});
    interno_->setSizes({420, 260});
    // Layouts mode has no tree and no import, so both are hidden from the start.
    if (!extratos) {
        externo_->EscondeColuna(0);
        MostraImportar(false);
    }
    setCentralWidget(externo_);
    AtualizaMenusDoModo(extratos);
}

void CMainFrame::MostraImportar(bool mostra) {
    separadorImportar_->setVisible(mostra);
    acoes_[comando::kImportar]->setVisible(mostra);
}

// Hides, rather than disables, the commands that have no meaning for layouts, including the whole
// Conciliação menu.
void CMainFrame::AtualizaMenusDoModo(bool extratos) {
    for (int c : {comando::kFiltro, comando::kSaldoExtrato, comando::kSaldoExtratoBarra,
                  comando::kConfigurarArvore}) {
        acoes_[c]->setVisible(extratos);
    }
    menuConciliacao_->menuAction()->setVisible(extratos);
}

// Switches the panes to the given mode. Sizes of the mode being left are saved before the swap,
// and those of the mode being entered are loaded after it. Painting is off meanwhile so the
// half-swapped state is not drawn.
void CMainFrame::MostraPaineis(bool extratos) {
    setUpdatesEnabled(false);
    QWidget* novaGrade = extratos ? static_cast<QWidget*>(grade_) : gradeLeiautes_;
    QWidget* novoFormulario = extratos ? static_cast<QWidget*>(formulario_) : formularioLeiaute_;
    if (extratos) {
        interno_->Salva(kHorzLeiaute);
    } else {
        externo_->Salva(kVertConciliacao);
        interno_->Salva(kHorzConciliacao);
    }
    for (int i = 0; i < 2; ++i) {
        // The replaced pane goes back under the hidden holder. antigo is null when nothing was
        // replaced.
        QWidget* antigo = interno_->replaceWidget(i, i == 0 ? novaGrade : novoFormulario);
        if (antigo) {
            antigo->setParent(guardados_);
        }
    }
    // The incoming panes were parked under the hidden holder, so they are shown explicitly.
    novaGrade->show();
    novoFormulario->show();
    if (extratos) {
        // The tree is shown again before its sizes are loaded, so the outer splitter applies them
        // to both columns.
        externo_->MostraColuna();
        externo_->Carrega(kVertConciliacao);
        interno_->Carrega(kHorzConciliacao);
    } else {
        externo_->EscondeColuna(0);
        interno_->Carrega(kHorzLeiaute);
    }
    MostraImportar(extratos);
    AtualizaMenusDoModo(extratos);
    setUpdatesEnabled(true);
}

// Returns null for an unknown command, whereas acoes_[...] would insert an empty entry.
QAction* CMainFrame::Acao(int comando) const {
    const auto it = acoes_.find(comando);
    return it == acoes_.end() ? nullptr : it->second;
}

// Recomputes every action's enabled and checked state from the document. Alterar and Excluir need
// an entry under alteration. The mode-specific commands need statements mode and an open company.
void CMainFrame::AtualizaAcoes() {
    using namespace comando;
    const bool aberta = doc_->EmpresaAberta();
    const bool extratos = doc_->ModoExtratos();
    const bool fixa = doc_->EmpresaFixa();
    auto habilita = [this](int c, bool sim) { acoes_[c]->setEnabled(sim); };
    habilita(kAbrirEmpresa, !fixa);
    habilita(kFecharEmpresa, !fixa && aberta);
    habilita(kIncluir, aberta);
    habilita(kAlterar, aberta && doc_->EmAlteracao());
    habilita(kExcluir, aberta && doc_->EmAlteracao());
    acoes_[kIncluir]->setChecked(doc_->EmInclusao());
    acoes_[kAlterar]->setChecked(doc_->EmAlteracao());
    for (int c : {kLimpar, kConfigurarLista, kAtualizar, kImprimir, kConfigurarArvore}) {
        habilita(c, aberta);
    }
    habilita(kLocalizar, aberta);
    habilita(kExtratosBancarios, aberta && doc_->AcessoExtratos());
    habilita(kLeiautes, aberta && doc_->AcessoLeiautes());
    acoes_[kExtratosBancarios]->setChecked(extratos);
    acoes_[kLeiautes]->setChecked(!extratos);
    habilita(kSaldoExtrato, extratos && aberta);
    habilita(kSaldoExtratoBarra, extratos && aberta);
    habilita(kFiltro, extratos && aberta);
    habilita(kImportar, extratos && aberta);
    habilita(kConciliar, extratos && aberta);
    // Consulta Conciliação also needs the grid's selection to be an already reconciled entry.
    habilita(kConsultaConciliacao, extratos && aberta && grade_->SelecaoConciliada());
    for (int c : {kRelatorioConciliacao, kRelatorioExtrato, kRelatorioTesouraria,
                  kRelatorioClientes, kRelatorioFornecedores, kPropriedadesConciliacao}) {
        habilita(c, aberta);
    }
    // The checks follow the toolbars' real visibility, not the last command.
    acoes_[kBarraPadrao]->setChecked(barraPadrao_->isVisible());
    acoes_[kBarraFuncoes]->setChecked(barraFuncoes_->isVisible());
}

void CMainFrame::AtualizaStatus() {
    usuarioEmpresa_->setText(doc_->EmpresaAberta()
                                 ? QStringLiteral("Usuário: %1  Empresa: %2")
                                       .arg(doc_->Usuario())
                                       .arg(QString::fromStdString(doc_->Empresa()))
                                 : QStringLiteral("Nenhuma empresa aberta"));
    // The filter indicator only applies to the statements grid, so it is hidden while no company
    // is open or in layouts mode.
    if (!doc_->EmpresaAberta() || !doc_->ModoExtratos()) {
        indicadorFiltro_->setVisible(false);
    } else {
        indicadorFiltro_->setVisible(!FiltroVazio(grade_->FiltroAtual()));
    }
}

void CMainFrame::Executa(int c) {
    using namespace comando;
    // The mode is read once, so each case acts on the panes that were current when the command
    // arrived.
    const bool extratos = doc_->ModoExtratos();
    switch (c) {
        case kAbrirEmpresa:
            doc_->AbrirEmpresa();
            break;
        case kFecharEmpresa:
            doc_->FecharEmpresa();
            break;
        case kIncluir:
            if (extratos) {
                doc_->Selecao().VoltaInclusao();
            } else {
                doc_->Selecao().SetLeiauteEmInclusao(true);
                gradeLeiautes_->Incluir();
            }
            // Triggering a checkable action toggles its check: the state decides it again.
            AtualizaAcoes();
            break;
        case kAlterar:
            if (!extratos) {
                gradeLeiautes_->Alterar();
            }
            AtualizaAcoes();
            break;
        case kExcluir:
            if (extratos) {
                Excluir();
            } else {
                gradeLeiautes_->Excluir();
            }
            break;
        case kLimpar:
            if (extratos) {
                formulario_->LimpaFormulario();
            } else {
                formularioLeiaute_->Limpa();
            }
            break;
        case kConfigurarLista:
            if (extratos) {
                grade_->ConfiguraLista();
            } else {
                gradeLeiautes_->ConfiguraLista();
            }
            break;
        case kLocalizar:
            Localizar(extratos ? static_cast<QAbstractItemView*>(grade_) : gradeLeiautes_, this);
            break;
        case kAtualizar:
            doc_->Atualizar();
            break;
        case kExtratosBancarios:
        case kLeiautes:
            // Triggering the checked mode's action unchecks it. AtualizaAcoes puts both checks
            // back to match the mode.
            doc_->ModoExtratos(c == kExtratosBancarios);
            AtualizaAcoes();
            break;
        case kImprimir:
            if (extratos) {
                grade_->Imprime(true);
            } else {
                gradeLeiautes_->Imprime(true);
            }
            break;
        case kSaldoExtrato:
        case kSaldoExtratoBarra: {
            // Both Saldo commands open the same dialog for the current branch and account and for
            // the month and year of the current start date.
            CSaldoExtrato saldo(doc_, doc_->FilialAtual(), doc_->ContaAtual(),
                                MesAnoDaData(doc_->InicioAtual()), this);
            saldo.exec();
            break;
        }
        case kFiltro:
            grade_->Filtro();
            // The filter dialog may set or clear the filter, so the indicator is recomputed right
            // after it.
            AtualizaStatus();
            break;
        case kConfigurarArvore:
            ConfigurarArvore();
            break;
        case kImportar:
            Importar();
            break;
        case kConciliar:
            // With nullptr the reconciliation opens without a given entry; Consulta passes the
            // grid's selected entry.
            AbreConciliacao(doc_, this, nullptr);
            break;
        case kConsultaConciliacao:
            AbreConciliacao(doc_, this, grade_->LancamentoSelecionado());
            break;
        case kRelatorioConciliacao:
            RelatorioConciliacao(doc_, this);
            break;
        case kRelatorioExtrato:
            RelatorioExtrato(doc_, this);
            break;
        case kRelatorioTesouraria:
            RelatorioTesouraria(doc_, this);
            break;
        case kRelatorioClientes:
        case kRelatorioFornecedores:
            // One report serves clients and suppliers, and the flag is true for suppliers.
            RelatorioClientes(doc_, this, c == kRelatorioFornecedores);
            break;
        case kPropriedadesConciliacao:
            PropriedadesConciliacao(doc_, this);
            break;
        case kBarraFerramentas:
            AlternaBarras();
            break;
        case kBarraPadrao:
            barraPadrao_->setVisible(!barraPadrao_->isVisible());
            break;
        case kBarraFuncoes:
            barraFuncoes_->setVisible(!barraFuncoes_->isVisible());
            break;
        case kSobre:
            Sobre();
            break;
        default:
            break;
    }
}

// Also reached through the grid's ExclusaoPedida signal. It does nothing unless a company is open
// and an entry is under alteration. The document then records what the grid removed.
void CMainFrame::Excluir() {
    if (!doc_->EmpresaAberta() || !doc_->EmAlteracao()) {
        return;
    }
    doc_->RegistraExclusoes(grade_->ExcluiSelecionados());
}

// The data is reloaded only when the import actually brought in entries.
void CMainFrame::Importar() {
    CImportacaoDlg dialogo(doc_, this);
    dialogo.exec();
    if (dialogo.ImportouLancamentos()) {
        doc_->Atualizar();
    }
}

void CMainFrame::ConfigurarArvore() {
    CConfiguraArvoreDlg dialogo(doc_, this);
    if (dialogo.exec() == QDialog::Accepted) {
        doc_->Atualizar();
    }
}

// With one toolbar visible, both become visible. Otherwise both flip, so two visible toolbars both
// hide and two hidden ones both show.
void CMainFrame::AlternaBarras() {
    const bool padrao = barraPadrao_->isVisible();
    const bool funcoes = barraFuncoes_->isVisible();
    if (padrao != funcoes) {
        barraPadrao_->setVisible(true);
        barraFuncoes_->setVisible(true);
    } else {
        barraPadrao_->setVisible(!padrao);
        barraFuncoes_->setVisible(!funcoes);
    }
}

void CMainFrame::Sobre() {
    // The box's first line names the current mode.
    const bool extratos = doc_->ModoExtratos();
    MostraCaixa(std::string(extratos ? "Extratos Bancários" : "Leiautes de Extratos Bancários") +
                    "\n\nVuziviz Conciliação — módulo CL\nVersão 0.1",
                "Sobre a Conciliação Bancária", MB_OK | MB_ICONINFORMATION, true);
}

// Restores the placement saved by SalvaEstado. That is exactly ten comma-separated numbers: flags,
// show command, four unused values, then left, top, right and bottom. A trailing character makes
// sscanf return 11 and counts as no saved placement.
void CMainFrame::Ativa() {
    const std::string texto = PerfilAplicacao::LeTexto(kSecaoJanela, kPosicaoJanela);
    unsigned flags = 0;
    unsigned mostra = 0;
    int v[8] = {};
    char resto = 0;
    if (texto.empty() ||
        std::sscanf(texto.c_str(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d%c", &flags, &mostra, &v[0], &v[1],
                    &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &resto) != 10) {
        // No saved placement: the tree takes the width of its texts, up to nearly half the window.
        const int arvore = std::min(arvore_->LarguraNecessaria(), width() * 45 / 100);
        externo_->setSizes({std::max(arvore, kLarguraArvore), width() - arvore});
        show();
        return;
    }
    PerfilAplicacao::GravaTexto(kSecaoJanela, kPosicaoJanela, texto);
    restoreState(
        QByteArray::fromStdString(PerfilAplicacao::LeBinario(kSecaoBarras, kEstadoBarras)));
    // The saved right and bottom are one past the last pixel, while QPoint corners are inclusive.
    // For example, "…,10,20,1290,820" gives a rectangle from (10, 20) to (1289, 819), 1280 by 800.
    const QRect normal(QPoint(v[4], v[5]), QPoint(v[6] - 1, v[7] - 1));
    // An empty or inverted rectangle leaves the current geometry.
    if (normal.isValid()) {
        setGeometry(normal);
    }
    if (mostra == kMostraMaximizada ||
        (mostra == kMostraMinimizada && (flags & kRestauraMaximizada))) {
        showMaximized();
    } else {
        showNormal();
    }
    // Only the current mode's sizes are loaded. In layouts mode the tree is hidden, so the outer
    // splitter keeps its size.
    if (doc_->ModoExtratos()) {
        externo_->Carrega(kVertConciliacao);
        interno_->Carrega(kHorzConciliacao);
    } else {
        interno_->Carrega(kHorzLeiaute);
    }
}

// normalGeometry keeps the restored rectangle even while the window is maximized, in the same
// format Ativa parses. A hidden first column means layouts mode, so only that mode's inner sizes
// are saved.
void CMainFrame::SalvaEstado() {
    const QRect normal = normalGeometry();
    char texto[128];
    std::snprintf(texto, sizeof texto, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d",
                  isMaximized() ? kRestauraMaximizada : 0u,
                  isMaximized() ? kMostraMaximizada : kMostraNormal, -1, -1, -1, -1, normal.left(),
                  normal.top(), normal.right() + 1, normal.bottom() + 1);
    PerfilAplicacao::GravaTexto(kSecaoJanela, kPosicaoJanela, texto);
    PerfilAplicacao::GravaBinario(kSecaoBarras, kEstadoBarras, saveState().toStdString());
    if (externo_->ColunaEscondida() == 0) {
        interno_->Salva(kHorzLeiaute);
    } else {
        externo_->Salva(kVertConciliacao);
        interno_->Salva(kHorzConciliacao);
    }
}

void CMainFrame::closeEvent(QCloseEvent* evento) {
    // fechada_ makes the document close and the state save only once, even if the window receives
    // more than one close event. The event is always accepted.
    if (!fechada_) {
        fechada_ = true;
        doc_->FechaDocumento();
        SalvaEstado();
    }
    evento->accept();
}
