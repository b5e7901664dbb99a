/*
 * Builds the dialog that derives a new report model. The constructor reads the starting model and
 * the report's default model and fills a two-column table with a checkable title and a width in
 * mm. Every column it adds is recorded in conhecidas_ under its identifier. Edits refresh a
 * running total width that names the page it fits. On OK, accept builds the model from the checked
 * rows in table order, resolves the file name, writes it through the server's statement object and
 * reads it back. The dialog closes only if all of this succeeded, and the file name is then kept
 * in gravado_.
 */
#include "client/razuda/relatorios/dialogo_colunas_modelo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/relatorios/modelos_relatorio.h"
#include "client/razuda/sessao/documento.h"
#include "client/sessao/sessao_cliente.h"
#include "foundation/text.h"

namespace {

constexpr int kColunaTitulo = 0;
constexpr int kColunaLargura = 1;
// The widths that fit an A4 page between the margins, in millimetres.
constexpr double kLarguraRetrato = 190;
constexpr double kLarguraPaisagem = 277;
// A byte limit measured on the Windows-1252 text; that encoding is one byte per character, so this
// is also 200 characters.
constexpr size_t kMaiorTitulo = 200;

// Up to 6 significant digits with a decimal comma, for example 37.5 gives "37,5" and 190 gives
// "190".
QString TextoLargura(double milimetros) {
    return QString::number(milimetros, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Accepts a comma or a point, so " 12,5 " gives 12.5. The !(largura > 0) form also rejects NaN,
// and widths above kLarguraMaximaColunaMm are refused.
std::optional<double> LeLargura(const QString& texto) {
    bool numero = false;
    const double largura =
        texto.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&numero);
    if (!numero || !(largura > 0) || largura > kLarguraMaximaColunaMm) {
        return std::nullopt;
    }
    return largura;
}

// A title the model file keeps as typed: no control character, every character one of
// Windows-1252 (the folder's files are written in it), at most 200 bytes there.
bool TituloGuardavel(const QString& titulo, bool semPontoEVirgula) {
    // The round trip finds characters that Windows-1252 lacks: converting back no longer matches
    // the UTF-8 when any character was lost or replaced.
    const std::string utf8 = titulo.toStdString();
    const std::string cp1252 = Utf8ParaCp1252(utf8);
    // UTF-16 code units below 0x20, and 0x7F, count as control characters.
    const bool controle = std::any_of(titulo.begin(), titulo.end(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7F;
    });
    return !controle && Cp1252ParaUtf8(cp1252) == utf8 && cp1252.size() <= kMaiorTitulo &&
           !(semPontoEVirgula && titulo.contains(QLatin1Char(';')));
}

}  // namespace

// The starting model gives the title and the checked rows; the default model supplies the columns
// the starting model leaves out.
CColunasModeloDlg::CColunasModeloDlg(CRAZUDADoc* documento, std::string codigo,
                                     const std::string& base, QWidget* pai)
    : QDialog(pai),
      doc_(documento),
      codigo_(std::move(codigo)),
      nome_(new QLineEdit(this)),
      titulo_(new QLineEdit(this)),
      colunas_(new QTableWidget(0, 2, this)),
      largura_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Colunas do Modelo de Relatório"));
    ModeloRelatorio inicial;
    ModeloRelatorio padrao;
    LeModelo(base, codigo_, &inicial);
    LeModelo(NomeModeloPadrao(codigo_), codigo_, &padrao);
    titulo_->setText(QString::fromStdString(inicial.titulo));
    nome_->setPlaceholderText(
        QStringLiteral("por exemplo: %1-resumido").arg(QString::fromStdString(codigo_)));
    nome_->setMaxLength(128);

    colunas_->setHorizontalHeaderLabels({QStringLiteral("Coluna"), QStringLiteral("Largura (mm)")});
    colunas_->verticalHeader()->hide();
    colunas_->setSelectionBehavior(QAbstractItemView::SelectRows);
    colunas_->setSelectionMode(QAbstractItemView::SingleSelection);
    colunas_->horizontalHeader()->setSectionResizeMode(kColunaTitulo, QHeaderView::Stretch);
    colunas_->setColumnWidth(kColunaLargura,
                             fontMetrics().horizontalAdvance(QStringLiteral("Largura (mm)")) + 32);
    for (const ColunaModelo& c : inicial.colunas) {
        AdicionaLinha(c, true);
    }
    // AdicionaLinha fills conhecidas_, so any default column whose identifier the starting model
    // already has is skipped here.
    for (const ColunaModelo& c : padrao.colunas) {
        if (conhecidas_.count(c.identificador) == 0) {
            AdicionaLinha(c, false);
        }
    }
    // About 56 average characters wide and ten default rows tall.
    colunas_->setMinimumSize(fontMetrics().averageCharWidth() * 56,
                             colunas_->verticalHeader()->defaultSectionSize() * 10);

    auto* acima = new QPushButton(QStringLiteral("Para &cima"), this);
    auto* abaixo = new QPushButton(QStringLiteral("Para &baixo"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    ok->setDefault(true);
    // With auto-default off, these buttons never become the default button when they take focus,
    // so Enter goes to OK.
    for (QPushButton* b : {acima, abaixo}) {
        b->setAutoDefault(false);
    }

    auto* campos = new QFormLayout;
    campos->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    campos->addRow(QStringLiteral("&Nome do modelo:"), nome_);
    campos->addRow(QStringLiteral("&Título:"), titulo_);
    auto* ordem = new QVBoxLayout;
    ordem->addWidget(acima);
    ordem->addWidget(abaixo);
    ordem->addStretch();
    auto* meio = new QHBoxLayout;
    meio->addWidget(colunas_, 1);
    meio->addLayout(ordem);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(largura_);
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(campos);
    principal->addWidget(new QLabel(
        QStringLiteral("Marque as colunas que o relatório imprime, na ordem em que aparecem:"),
        this));
    principal->addLayout(meio);
    principal->addLayout(botoes);

    nome_->setObjectName(QStringLiteral("nome"));
    titulo_->setObjectName(QStringLiteral("titulo"));
    colunas_->setObjectName(QStringLiteral("colunas"));
    largura_->setObjectName(QStringLiteral("larguraTotal"));
    ok->setObjectName(QStringLiteral("ok"));
    cancelar->setObjectName(QStringLiteral("cancelar"));
    connect(acima, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(abaixo, &QPushButton::clicked, this, [this] { Move(1); });
    connect(ok, &QPushButton::clicked, this, &CColunasModeloDlg::accept);
    connect(cancelar, &QPushButton::clicked, this, &CColunasModeloDlg::reject);
    // itemChanged fires for check-state and text edits alike, so the total follows both.
    connect(colunas_, &QTableWidget::itemChanged, this, &CColunasModeloDlg::AtualizaLarguraTotal);
    // Called once by hand, because the rows were added before this connection existed.
    AtualizaLarguraTotal();
    nome_->setFocus();
}

// emplace leaves an existing entry as it is when an identifier repeats, but a row is still added.
// The identifier travels with the row in the title item's UserRole for MontaModelo.
void CColunasModeloDlg::AdicionaLinha(const ColunaModelo& coluna, bool marcada) {
    conhecidas_.emplace(coluna.identificador, coluna);
    const int linha = colunas_->rowCount();
    colunas_->insertRow(linha);
    auto* titulo = new QTableWidgetItem(QString::fromStdString(coluna.titulo));
    titulo->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable |
                     Qt::ItemIsUserCheckable);
    titulo->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
    titulo->setData(Qt::UserRole, coluna.identificador);
    auto* largura = new QTableWidgetItem(TextoLargura(coluna.larguraMm));
    largura->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    colunas_->setItem(linha, kColunaTitulo, titulo);
    colunas_->setItem(linha, kColunaLargura, largura);
}

// Swaps every cell of the current row with the target row by taking both items out first, so the
// table never holds one item in two places. For example, row 2 with -1 swaps rows 2 and 1 and
// makes row 1 current. With no current row, or a target outside the table, nothing happens.
void CColunasModeloDlg::Move(int deslocamento) {
    const int linha = colunas_->currentRow();
    const int destino = linha + deslocamento;
    if (linha < 0 || destino < 0 || destino >= colunas_->rowCount()) {
        return;
    }
    for (int c = 0; c < colunas_->columnCount(); ++c) {
        QTableWidgetItem* item = colunas_->takeItem(linha, c);
        colunas_->setItem(linha, c, colunas_->takeItem(destino, c));
        colunas_->setItem(destino, c, item);
    }
    colunas_->setCurrentCell(destino, colunas_->currentColumn());
}

// Adds up the checked rows only, and an unreadable width counts as 0. For example, 100 + 120 = 220
// mm is above 190 but within 277, so the label reads "A4 paisagem". Rows with a missing cell are
// skipped.
void CColunasModeloDlg::AtualizaLarguraTotal() {
    double total = 0;
    for (int linha = 0; linha < colunas_->rowCount(); ++linha) {
        const QTableWidgetItem* titulo = colunas_->item(linha, kColunaTitulo);
        const QTableWidgetItem* largura = colunas_->item(linha, kColunaLargura);
        if (titulo != nullptr && largura != nullptr && titulo->checkState() == Qt::Checked) {
            total += LeLargura(largura->text()).value_or(0);
        }
    }
    const QString pagina = total <= kLarguraRetrato    ? QStringLiteral("A4 retrato")
                           : total <= kLarguraPaisagem ? QStringLiteral("A4 paisagem")
                                                       : QStringLiteral(
                                                             "colunas estreitadas "
                                                             "para caber em A4 "
                                                             "paisagem");
    largura_->setText(QStringLiteral("Largura total: %1 mm (%2)").arg(TextoLargura(total), pagina));
}

// Stops at the first wrong field, with a warning and the focus on that field. The columns pushed
// before it stay in modelo.
bool CColunasModeloDlg::MontaModelo(ModeloRelatorio* modelo) {
    modelo->relatorio = codigo_;
    const QString titulo = titulo_->text().trimmed();
    if (!TituloGuardavel(titulo, false)) {
        MostraAviso(QStringLiteral("O título do relatório tem caracteres que o modelo não guarda "
                                   "ou passa de 200 caracteres."),
                    windowTitle());
        titulo_->setFocus();
        return false;
    }
    // The report's own title is left to the server, which prints it without the model's help.
    modelo->titulo =
        titulo.toStdString() == TituloPadrao(codigo_) ? std::string() : titulo.toStdString();
    for (int linha = 0; linha < colunas_->rowCount(); ++linha) {
        const QTableWidgetItem* item = colunas_->item(linha, kColunaTitulo);
        if (item->checkState() != Qt::Checked) {
            continue;
        }
        // at() returns the ColunaModelo stored by AdicionaLinha under this row's identifier, so
        // only its title and width are replaced below.
        ColunaModelo coluna = conhecidas_.at(item->data(Qt::UserRole).toInt());
        const QString nome = item->text().trimmed();
        const std::optional<double> largura =
            LeLargura(colunas_->item(linha, kColunaLargura)->text());
        QString erro;
        if (!TituloGuardavel(nome, true)) {
            erro = QStringLiteral(
                "O título da coluna \"%1\" não pode ter \";\" nem caracteres que o "
                "modelo não guarda, e tem no máximo 200 caracteres.");
        } else if (!largura) {
            erro = QStringLiteral(
                "A largura da coluna \"%1\" deve ser um número maior que 0 e até "
                "400 (milímetros).");
        }
        if (!erro.isEmpty()) {
            MostraAviso(erro.arg(nome), windowTitle());
            // The title cell is chosen when the width parsed, and the width cell when it did not.
            colunas_->setCurrentCell(linha, largura ? kColunaTitulo : kColunaLargura);
            return false;
        }
        coluna.titulo = nome.toStdString();
        coluna.larguraMm = *largura;
        modelo->colunas.push_back(std::move(coluna));
    }
    // With every row unchecked, the list is empty and refused here.
    if (modelo->colunas.empty()) {
        MostraAviso(QStringLiteral("Marque ao menos uma coluna para o relatório."), windowTitle());
        return false;
    }
    return true;
}

// A free name returns at once. An invalid name, or another report's default model, is refused. The
// report's own default model or an existing model needs a Yes first. An empty result means nothing
// is written.
std::string CColunasModeloDlg::ArquivoDoNome() {
    const NomeNovoModelo nome = ConfereNomeModelo(nome_->text().trimmed().toStdString(), codigo_);
    const QString arquivo = QString::fromStdString(nome.arquivo);
    QString pergunta;
    switch (nome.situacao) {
        case NomeNovoModelo::Situacao::Livre:
            return nome.arquivo;
        case NomeNovoModelo::Situacao::Invalido:
            MostraAviso(QStringLiteral("Informe para o modelo um nome de arquivo simples, sem "
                                       "pasta: sem \"/\", \"\\\" ou \":\", sem \"..\", sem ponto "
                                       "no início e com até 128 caracteres."),
                        windowTitle());
            nome_->setFocus();
            return {};
        case NomeNovoModelo::Situacao::PadraoDeOutro:
            MostraAviso(QStringLiteral("\"%1\" é o modelo padrão de outro relatório e não pode ser "
                                       "substituído. Escolha outro nome.")
                            .arg(arquivo),
                        windowTitle());
            nome_->setFocus();
            return {};
        case NomeNovoModelo::Situacao::PadraoDoRelatorio:
            pergunta = QStringLiteral(
                "\"%1\" é o modelo padrão deste relatório. Deseja substituí-lo "
                "pelo novo modelo?");
            break;
        case NomeNovoModelo::Situacao::Existente:
            pergunta = QStringLiteral("O modelo \"%1\" já existe. Deseja substituí-lo?");
            break;
    }
    // Any answer but IDYES, closing the box included, keeps the dialog open with the focus on the
    // name.
    if (MostraCaixa(pergunta.arg(arquivo).toStdString(), windowTitle().toStdString(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES) {
        nome_->setFocus();
        return {};
    }
    return nome.arquivo;
}

// Returning without QDialog::accept keeps the dialog open with every edit in place.
void CColunasModeloDlg::accept() {
    ModeloRelatorio modelo;
    if (!MontaModelo(&modelo)) {
        return;
    }
    const std::string arquivo = ArquivoDoNome();
    if (arquivo.empty()) {
        return;
    }
    ITQCL_Extrato* extrato = doc_->Extrato();
    // A missing statement object is reported as RPC_E_DISCONNECTED through the same failure
    // message as a failed write.
    HRESULT hr = extrato == nullptr ? RPC_E_DISCONNECTED : GravaModelo(*extrato, arquivo, modelo);
    ModeloRelatorio lido;
    if (SUCCEEDED(hr)) {
        // Reading the file back checks that it parses as this report's model; the model read is
        // then discarded.
        hr = LeModelo(arquivo, codigo_, &lido);
    }
    if (FAILED(hr)) {
        MostraAviso(QString::fromStdString("O modelo não foi gravado.\n\n" + DescreveErro(hr)),
                    windowTitle());
        return;
    }
    // gravado_ is set only here, just before the dialog closes as Accepted.
    gravado_ = arquivo;
    QDialog::accept();
}
