/*
 * Builds the single help window: a contents tree and a search field with its results on the left,
 * the page browser on the right, and back, forward and contents buttons above. Abre creates the
 * window on first use and reuses it afterwards, moving it under the current modal dialog or main
 * window before showing the page asked. Aberta returns that window, or null once it is closed,
 * because WA_DeleteOnClose deletes it and the QPointer clears itself. Page names are guide file
 * names with an optional "#anchor": MostraPagina turns them into local URLs, Pagina turns the
 * browser's source back into a name, and PaginaMudou keeps the tree's selection on the shown file.
 */
#include "client/razuda/ajuda/janela_ajuda.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "client/razuda/ajuda/guia_ajuda.h"
#include "client/razuda/ajuda/navegador_ajuda.h"

namespace {

constexpr int kPapelPagina = Qt::UserRole;

QPointer<CJanelaAjuda>& Unica() {
    // The QPointer becomes null by itself when the window is deleted, whether by closing or by
    // deletion of its parent.
    static QPointer<CJanelaAjuda> janela;
    return janela;
}

// The window the help window belongs to: the modal dialog in use (a window of its own would not
// take input while it is open), otherwise the main window of `contexto`.
QWidget* DonoPara(QWidget* contexto) {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    QWidget* dono = contexto == nullptr ? nullptr : contexto->window();
    // Climbs to the topmost window: a dialog's window() is the dialog itself, so the loop goes
    // through its parent to reach the main window.
    while (dono != nullptr && dono->parentWidget() != nullptr) {
        dono = dono->parentWidget()->window();
    }
    return dono;
}

QPushButton* Botao(const QString& texto, QStyle::StandardPixmap icone, QWidget* pai) {
    auto* botao = new QPushButton(pai->style()->standardIcon(icone), texto, pai);
    botao->setAutoDefault(false);
    return botao;
}

}  // namespace

CJanelaAjuda* CJanelaAjuda::Abre(const QString& pagina, QWidget* contexto) {
    QWidget* dono = DonoPara(contexto);
    QPointer<CJanelaAjuda>& janela = Unica();
    if (janela.isNull()) {
        // A null owner makes the help window a top-level window of its own.
        janela = new CJanelaAjuda(dono);
    } else if (janela->parentWidget() != dono) {
        // setParent hides the widget and resets its position, so the geometry is saved and
        // restored, and show() below makes it visible again.
        const QRect onde = janela->geometry();
        janela->setParent(dono, Qt::Window);
        janela->setGeometry(onde);
    }
    janela->MostraPagina(pagina);
    janela->show();
    janela->raise();
    janela->activateWindow();
    return janela.data();
}

CJanelaAjuda* CJanelaAjuda::Aberta() {
    return Unica().data();
}

CJanelaAjuda::CJanelaAjuda(QWidget* pai)
    : QWidget(pai, Qt::Window),
      pasta_(PastaDoGuia()),
      navegador_(new NavegadorAjuda(this)),
      conteudo_(new QTreeWidget(this)),
      busca_(new QLineEdit(this)),
      resultados_(new QListWidget(this)),
      buscaAjuda_(new BuscaAjuda(pasta_)) {
    // Closing deletes the window and clears Unica, so the next Abre builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("janelaAjuda"));
    setWindowTitle(QStringLiteral("Ajuda - Conciliação Bancária"));
    navegador_->setObjectName(QStringLiteral("paginaAjuda"));
    conteudo_->setObjectName(QStringLiteral("conteudoAjuda"));
    busca_->setObjectName(QStringLiteral("buscaAjuda"));
    resultados_->setObjectName(QStringLiteral("resultadosAjuda"));
    conteudo_->setHeaderHidden(true);
    busca_->setPlaceholderText(QStringLiteral("Procurar na ajuda"));
    busca_->setClearButtonEnabled(true);

    QPushButton* voltar = Botao(QStringLiteral("&Voltar"), QStyle::SP_ArrowBack, this);
    QPushButton* avancar = Botao(QStringLiteral("A&vançar"), QStyle::SP_ArrowForward, this);
    QPushButton* inicio = Botao(QStringLiteral("&Conteúdo"), QStyle::SP_DirHomeIcon, this);
    voltar->setEnabled(false);
    avancar->setEnabled(false);
    connect(voltar, &QPushButton::clicked, navegador_, &QTextBrowser::backward);
    connect(avancar, &QPushButton::clicked, navegador_, &QTextBrowser::forward);
    connect(inicio, &QPushButton::clicked, this,
            [this] { MostraPagina(QString::fromLatin1(kPaginaInicial)); });
    // The browser's history signals enable or disable the back and forward buttons.
    connect(navegador_, &QTextBrowser::backwardAvailable, voltar, &QWidget::setEnabled);
    connect(navegador_, &QTextBrowser::forwardAvailable, avancar, &QWidget::setEnabled);
    connect(navegador_, &QTextBrowser::sourceChanged, this, &CJanelaAjuda::PaginaMudou);
    connect(conteudo_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const QString pagina = item->data(0, kPapelPagina).toString();
        if (!pagina.isEmpty()) {
            MostraPagina(pagina);
        }
    });
    // Forwarding itemClicked to the itemActivated signal makes a single click open a page, just as
    // a double click or Enter does.
    connect(conteudo_, &QTreeWidget::itemClicked, conteudo_, &QTreeWidget::itemActivated);
    connect(busca_, &QLineEdit::returnPressed, this, &CJanelaAjuda::Procura);
    // Connected to both signals, so the results follow each keystroke as well as Enter.
    connect(busca_, &QLineEdit::textChanged, this, &CJanelaAjuda::Procura);
    connect(resultados_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { MostraPagina(item->data(kPapelPagina).toString()); });
    connect(resultados_, &QListWidget::itemClicked, resultados_, &QListWidget::itemActivated);

    auto* lado = new QWidget(this);
    auto* coluna = new QVBoxLayout(lado);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(new QLabel(QStringLiteral("Conteúdo"), lado));
    coluna->addWidget(conteudo_, 3);
    coluna->addWidget(busca_);
    coluna->addWidget(resultados_, 1);
    auto* divisor = new QSplitter(Qt::Horizontal, this);
    divisor->addWidget(lado);
    divisor->addWidget(navegador_);
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({260, 640});

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(voltar);
    botoes->addWidget(avancar);
    botoes->addWidget(inicio);
    botoes->addStretch();
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(botoes);
    principal->addWidget(divisor, 1);
    resize(960, 700);
    MontaConteudo();
}

CJanelaAjuda::~CJanelaAjuda() {
    // buscaAjuda_ is a plain pointer, not a QObject child, so it is deleted here.
    delete buscaAjuda_;
}

void CJanelaAjuda::MontaConteudo() {
    // Pages listed before any heading go at the top level. Headings carry only ItemIsEnabled, so
    // they cannot be selected and have no page to open.
    QTreeWidgetItem* secao = nullptr;
    for (const ItemConteudo& item : LeConteudo(pasta_)) {
        if (item.pagina.isEmpty()) {
            secao = new QTreeWidgetItem(conteudo_, {item.titulo});
            secao->setFlags(Qt::ItemIsEnabled);
            continue;
        }
        auto* folha = secao != nullptr ? new QTreeWidgetItem(secao, {item.titulo})
                                       : new QTreeWidgetItem(conteudo_, {item.titulo});
        folha->setData(0, kPapelPagina, item.pagina);
    }
    conteudo_->expandAll();
}

void CJanelaAjuda::MostraPagina(const QString& pagina) {
    // Without a guide folder the browser shows this message and has no source, so Pagina returns
    // empty.
    if (pasta_.isEmpty()) {
        navegador_->setHtml(
            QStringLiteral("<h1>Ajuda não encontrada</h1><p>O guia da Conciliação Bancária não "
                           "está na pasta \"Ajuda\" desta instalação. Peça ao responsável pela "
                           "instalação que execute <b>vozsuite instalar</b> com a pasta da "
                           "instalação (o comando mantém os dados existentes) ou reinstale o "
                           "pacote do módulo.</p>"));
        return;
    }
    const qsizetype cerquilha = pagina.indexOf(u'#');
    // With no '#', indexOf gives -1 and left(-1) keeps the whole name;
    // "conciliacao.html#tesouraria" becomes the file's URL with the fragment "tesouraria".
    QUrl endereco = QUrl::fromLocalFile(QDir(pasta_).filePath(pagina.left(cerquilha)));
    if (cerquilha >= 0) {
        endereco.setFragment(pagina.mid(cerquilha + 1));
    }
    navegador_->setSource(endereco);
}

QString CJanelaAjuda::Pagina() const {
    const QUrl endereco = navegador_->source();
    if (endereco.isEmpty()) {
        return {};
    }
    // Rebuilds the name MostraPagina takes, e.g. "conciliacao.html#tesouraria".
    return endereco.fileName() +
           (endereco.hasFragment() ? QStringLiteral("#") + endereco.fragment() : QString());
}

void CJanelaAjuda::PaginaMudou(const QUrl& endereco) {
    const QString arquivo = endereco.fileName();
    // Compares file names only, so any anchor is ignored; the first matching item is selected, and
    // a page absent from the tree clears the selection.
    for (QTreeWidgetItemIterator it(conteudo_); *it != nullptr; ++it) {
        if ((*it)->data(0, kPapelPagina).toString() == arquivo) {
            conteudo_->setCurrentItem(*it);
            return;
        }
    }
    conteudo_->setCurrentItem(nullptr);
}

void CJanelaAjuda::Procura() {
    resultados_->clear();
    for (const ResultadoBusca& r : buscaAjuda_->Procura(busca_->text())) {
        // A page without a title is listed under its file name.
        auto* item = new QListWidgetItem(r.titulo.isEmpty() ? r.pagina : r.titulo, resultados_);
        item->setData(kPapelPagina, r.pagina);
    }
}
