/*
 * Dialog that gathers the layout, file, branch, account, period and duplicate-check choices for
 * importing a bank statement file. It previews how the file would be read and runs the import on a
 * TrabalhoImportacao worker started in the constructor. Every edit goes through AgendaPrevia,
 * which restarts a single-shot timer. PedePrevia then builds a request, skips it when its key is
 * unchanged, and numbers it, so MostraPrevia shows only the answer to the latest request. accept
 * validates and sends the import. While importando_ is set the controls are disabled, Cancel asks
 * the worker to stop, and Terminou restores the controls, then closes the dialog or reports the
 * cancellation.
 */
#include "client/razuda/importacao/dialogo_importacao.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <utility>
#include <vector>

#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/app/perfil.h"
#include "client/razuda/comum/campos.h"
#include "client/razuda/importacao/modelo_previa.h"
#include "client/razuda/importacao/visualizador_texto.h"
#include "client/razuda/sessao/documento.h"
#include "client/sessao/sessao_cliente.h"
#include "foundation/dates.h"
#include "foundation/messages.h"
#include "foundation/systems_table.h"
#include "foundation/text.h"

namespace {

// The source name handed to TrataErro when loading layouts fails.
constexpr const char* kFonte = "CImportacaoDlg";
const QString kTituloImportacao = QStringLiteral("Importação");

// Messages of the module "CL".
constexpr uint32_t kContaInvalida = 5526;
constexpr uint32_t kDataInicialInvalida = 5807;
constexpr uint32_t kDataFinalInvalida = 5808;
constexpr uint32_t kFilialInvalida = 5824;
constexpr uint32_t kLeiauteNaoEscolhido = 5825;
constexpr uint32_t kArquivoNaoInformado = 5827;
constexpr uint32_t kContaNaoInformada = 5833;
constexpr uint32_t kDataInicialForaDoPeriodo = 5835;
constexpr uint32_t kDataFinalForaDoPeriodo = 5836;
constexpr uint32_t kDataInicialMaior = 5837;

// The folder the file dialog last chose, kept in the profile.
constexpr const char* kSecaoPerfil = "Importacao";
constexpr const char* kValorPasta = "Pasta";

// The choices settle for this long before the preview follows them.
constexpr int kEsperaPreviaMs = 250;

// Item data of the layout list.
constexpr int kPapelPosicao = Qt::UserRole;
constexpr int kPapelTipo = Qt::UserRole + 1;

// The duplicate-check boxes and the option bit of each.
struct CampoDuplicidade {
    const char* texto;
    const char* nome;
    uint8_t bit;
};
// The order matches campos_: CriaControles and Opcoes both index this table and campos_ with the
// same i.
constexpr CampoDuplicidade kCamposDuplicidade[6] = {
    {"Data", "duplicidadeData", kDuplicidadeData},
    {"Código Movimento", "duplicidadeCodigo", kDuplicidadeCodigo},
    {"Descrição Movimento", "duplicidadeDescricao", kDuplicidadeDescricao},
    {"Documento", "duplicidadeDocumento", kDuplicidadeDocumento},
    {"Valor", "duplicidadeValor", kDuplicidadeValor},
    {"Sinal", "duplicidadeSinal", kDuplicidadeSinal},
};

// The label takes the palette's placeholder colour, to look secondary beside its field.
QLabel* Discreto(QWidget* pai) {
    auto* rotulo = new QLabel(pai);
    QPalette cores = rotulo->palette();
    cores.setColor(QPalette::WindowText, cores.color(QPalette::PlaceholderText));
    rotulo->setPalette(cores);
    return rotulo;
}

QString Numero(uint64_t n) {
    // Brazilian digit grouping, e.g. 1234567 becomes "1.234.567".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(static_cast<qulonglong>(n));
}

QString TextoMensagem(uint32_t numero) {
    // An empty message text falls back to TextoErroDesconhecido for that number.
    const std::string texto = CDEVuzeagem::BuscaTextoMensagem(numero, kSistemaConciliacao);
    return QString::fromStdString(texto.empty() ? TextoErroDesconhecido(numero) : texto);
}

// The preview's counts and what the import would tell, as rich text.
QString Resumo(const PreviaImportacao& p) {
    QStringList partes;
    // Rows read are the sum of imported, refused and ignored rows. The label names them as
    // transactions or as lines, following porTransacao.
    const uint64_t lidas = p.importados + p.recusados + p.desconsiderados;
    if (lidas > 0) {
        const QString unidade =
            p.porTransacao ? QStringLiteral("Transações lidas") : QStringLiteral("Linhas lidas");
        QString contagem = QStringLiteral("<b>%1: %2</b> &nbsp;&nbsp; A importar: %3 &nbsp;&nbsp; ")
                               .arg(unidade, Numero(lidas), Numero(p.importados));
        contagem +=
            p.recusados > 0
                ? QStringLiteral("<span style=\"color:#b00020\"><b>Recusadas: %1</b></span>")
                      .arg(Numero(p.recusados))
                : QStringLiteral("Recusadas: 0");
        contagem += QStringLiteral(" &nbsp;&nbsp; Linhas de saldo (desconsideradas): %1")
                        .arg(Numero(p.desconsiderados));
        // When more rows were read than the preview holds, the summary says how many the table
        // shows.
        if (lidas > p.linhas.size()) {
            contagem += QStringLiteral(" &nbsp;&nbsp; (a tabela mostra as primeiras %1)")
                            .arg(p.linhas.size());
        }
        partes << contagem;
    }
    if (p.situacao == SituacaoImportacao::ArquivoVazio) {
        partes << QStringLiteral("O arquivo está vazio.");
    }
    for (const std::string& aviso : p.avisos) {
        // The summary is rich text, so warnings are escaped before they are added.
        partes << QString::fromStdString(aviso).toHtmlEscaped();
    }
    for (uint32_t numero : p.mensagens) {
        // Newlines become spaces so each message stays on one line of the <br>-joined summary.
        partes << TextoMensagem(numero).toHtmlEscaped().replace(u'\n', u' ');
    }
    for (HRESULT hr : p.falhas) {
        partes << QStringLiteral("O servidor não atendeu a prévia: %1")
                      .arg(QString::fromStdString(DescreveErro(hr)).toHtmlEscaped());
    }
    return partes.join(QStringLiteral("<br>"));
}

}  // namespace

CImportacaoDlg::CImportacaoDlg(CRAZUDADoc* documento, QWidget* pai)
    : QDialog(pai), doc_(documento) {
    setWindowTitle(QStringLiteral("Importação de Extratos Bancários"));
    CriaControles();
    MontaLeiaute();

    // The worker is a child of the dialog. Its signals are connected before start(), so they reach
    // the dialog from the first one.
    trabalho_ = new TrabalhoImportacao(doc_, this);
    connect(trabalho_, &TrabalhoImportacao::PreviaPronta, this, &CImportacaoDlg::MostraPrevia);
    connect(trabalho_, &TrabalhoImportacao::Progresso, this, &CImportacaoDlg::MostraProgresso);
    connect(trabalho_, &TrabalhoImportacao::ImportacaoTerminada, this, &CImportacaoDlg::Terminou);
    connect(trabalho_, &TrabalhoImportacao::MostraArquivoErros, this, [this](const QString& c) {
        // The viewer outlives the dialog: it belongs to the main window.
        VisualizadorTexto::Abre(c, parentWidget());
    });
    trabalho_->start();

    // Each AgendaPrevia restarts this single-shot timer, so a burst of edits produces one preview,
    // kEsperaPreviaMs after the last edit.
    temporizador_ = new QTimer(this);
    temporizador_->setSingleShot(true);
    temporizador_->setInterval(kEsperaPreviaMs);
    connect(temporizador_, &QTimer::timeout, this, &CImportacaoDlg::PedePrevia);

    // Layouts and fields are filled before the change signals are connected, so filling them calls
    // none of the handlers below.
    CarregaLeiautes();
    Inicializa();

    connect(leiaute_, &QComboBox::currentIndexChanged, this, &CImportacaoDlg::LeiauteEscolhido);
    connect(procurar_, &QPushButton::clicked, this, &CImportacaoDlg::Procura);
    connect(arquivo_, &QLineEdit::editingFinished, this, &CImportacaoDlg::AgendaPrevia);
    connect(filial_, &QLineEdit::editingFinished, this, &CImportacaoDlg::FilialDeixada);
    connect(conta_, &QLineEdit::editingFinished, this, &CImportacaoDlg::ContaDeixada);
    connect(dataInicial_, &QLineEdit::editingFinished, this, &CImportacaoDlg::AgendaPrevia);
    connect(dataFinal_, &QLineEdit::editingFinished, this, &CImportacaoDlg::AgendaPrevia);
    // clicked fires only on user action, so setChecked in Inicializa does not reach this handler.
    // The field boxes use toggled, so every change to them, including VerificacaoMudou's,
    // schedules a preview.
    connect(verificar_, &QCheckBox::clicked, this, &CImportacaoDlg::VerificacaoMudou);
    for (QCheckBox* campo : campos_) {
        connect(campo, &QCheckBox::toggled, this, &CImportacaoDlg::AgendaPrevia);
    }
    connect(ok_, &QPushButton::clicked, this, &CImportacaoDlg::accept);
    connect(cancelar_, &QPushButton::clicked, this, &CImportacaoDlg::reject);
}

CImportacaoDlg::~CImportacaoDlg() = default;

void CImportacaoDlg::CriaControles() {
    leiaute_ = new QComboBox(this);
    leiaute_->setPlaceholderText(QStringLiteral("Escolha o leiaute do arquivo"));
    leiaute_->setMinimumContentsLength(32);
    arquivo_ = new QLineEdit(this);
    procurar_ = new QPushButton(QStringLiteral("&Procurar..."), this);
    filial_ = new CampoFilial(doc_, this);
    nomeFilial_ = Discreto(this);
    conta_ = new CampoConta(doc_, CampoConta::Tipos::Analiticas, this);
    nomeConta_ = Discreto(this);
    dataInicial_ = new CampoData(this);
    dataFinal_ = new CampoData(this);
    // A date that cannot be read is refused when the field is left, with the given message number.
    dataInicial_->RecusaDataInvalidaAoSair(kDataInicialInvalida);
    dataFinal_->RecusaDataInvalidaAoSair(kDataFinalInvalida);
    verificar_ =
        new QCheckBox(QStringLiteral("&Verificar dados para não permitir duplicidade"), this);
    grupoCampos_ = new QGroupBox(QStringLiteral("Dados que devem ser verificados"), this);
    // campos_ and kCamposDuplicidade share indexes: box i gets text and object name i.
    for (size_t i = 0; i < std::size(campos_); ++i) {
        campos_[i] = new QCheckBox(QString::fromUtf8(kCamposDuplicidade[i].texto), grupoCampos_);
        campos_[i]->setObjectName(QString::fromLatin1(kCamposDuplicidade[i].nome));
    }
    modelo_ = new ModeloPrevia(this);
    tabela_ = new QTableView(this);
    tabela_->setModel(modelo_);
    tabela_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela_->setAlternatingRowColors(true);
    tabela_->setWordWrap(false);
    tabela_->verticalHeader()->hide();
    tabela_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // A column is as wide as its sample text plus 16 pixels.
    const auto largura = [this](const char* amostra) {
        return fontMetrics().horizontalAdvance(QString::fromUtf8(amostra)) + 16;
    };
    tabela_->setColumnWidth(ModeloPrevia::Linha, largura("Transação"));
    tabela_->setColumnWidth(ModeloPrevia::Data, largura("00/00/00000"));
    tabela_->setColumnWidth(ModeloPrevia::Documento, largura("0000000000"));
    tabela_->setColumnWidth(ModeloPrevia::Historico, largura("PAGTO BOLETO IMOBILIÁRIA BOA VISTA"));
    tabela_->setColumnWidth(ModeloPrevia::Valor, largura("9.999.999.999,99"));
    tabela_->setColumnWidth(ModeloPrevia::Sinal, largura("D/C"));
    // The starting width of the Situacao column is kept so MostraPrevia never shrinks it below
    // this.
    larguraSituacao_ = largura("Recusada: Data fora do período");
    tabela_->setColumnWidth(ModeloPrevia::Situacao, larguraSituacao_);
    tabela_->horizontalHeader()->setStretchLastSection(true);
    tabela_->setMinimumHeight(tabela_->verticalHeader()->defaultSectionSize() * 12);
    resumo_ = new QLabel(this);
    resumo_->setTextFormat(Qt::RichText);
    resumo_->setWordWrap(true);
    progresso_ = new QProgressBar(this);
    // A range of 0 to 1000 lets MostraProgresso report per mille.
    progresso_->setRange(0, 1000);
    progresso_->setTextVisible(false);
    andamento_ = new QLabel(this);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);

    // Object names let the controls be found by name.
    const std::pair<QWidget*, const char*> nomes[] = {
        {leiaute_, "leiaute"},     {arquivo_, "arquivo"},         {procurar_, "procurar"},
        {filial_, "filial"},       {nomeFilial_, "nomeFilial"},   {conta_, "conta"},
        {nomeConta_, "nomeConta"}, {dataInicial_, "dataInicial"}, {dataFinal_, "dataFinal"},
        {verificar_, "verificar"}, {tabela_, "previa"},           {resumo_, "resumoPrevia"},
        {progresso_, "progresso"}, {andamento_, "andamento"},     {ok_, "ok"},
        {cancelar_, "cancelar"}};
    for (const auto& [campo, nome] : nomes) {
        campo->setObjectName(QString::fromLatin1(nome));
    }
}

void CImportacaoDlg::MontaLeiaute() {
    auto* grade = new QGridLayout;
    grade->addWidget(RotuloCampo(QStringLiteral("Leiaute:"), this), 0, 0);
    grade->addWidget(leiaute_, 0, 1, 1, 2, Qt::AlignLeft);
    grade->addWidget(RotuloCampo(QStringLiteral("Arquivo:"), this), 1, 0);
    auto* linhaArquivo = new QHBoxLayout;
    linhaArquivo->addWidget(arquivo_, 1);
    linhaArquivo->addWidget(procurar_);
    grade->addLayout(linhaArquivo, 1, 1, 1, 2);
    grade->addWidget(RotuloCampo(QStringLiteral("Filial:"), this), 2, 0);
    grade->addWidget(filial_, 2, 1);
    grade->addWidget(nomeFilial_, 2, 2);
    grade->addWidget(RotuloCampo(QStringLiteral("Conta:"), this), 3, 0);
    grade->addWidget(conta_, 3, 1);
    grade->addWidget(nomeConta_, 3, 2);
    grade->addWidget(RotuloCampo(QStringLiteral("Data Inicial:"), this), 4, 0);
    auto* datas = new QHBoxLayout;
    datas->addWidget(dataInicial_);
    datas->addSpacing(16);
    datas->addWidget(new QLabel(QStringLiteral("Data Final:"), this));
    datas->addWidget(dataFinal_);
    datas->addStretch();
    grade->addLayout(datas, 4, 1, 1, 2);
    grade->setColumnStretch(2, 1);

    auto* caixas = new QHBoxLayout(grupoCampos_);
    for (QCheckBox* campo : campos_) {
        caixas->addWidget(campo);
    }
    caixas->addStretch();
    auto* duplicidade = new QVBoxLayout;
    duplicidade->addWidget(verificar_);
    auto* recuo = new QHBoxLayout;
    // The check boxes are indented three average characters under the "verify" box.
    recuo->addSpacing(fontMetrics().averageCharWidth() * 3);
    recuo->addWidget(grupoCampos_);
    duplicidade->addLayout(recuo);

    auto* previa = new QGroupBox(QStringLiteral("Prévia do arquivo pelo leiaute escolhido"), this);
    auto* colunaPrevia = new QVBoxLayout(previa);
    colunaPrevia->addWidget(tabela_, 1);
    colunaPrevia->addWidget(resumo_);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(progresso_, 1);
    botoes->addWidget(andamento_, 1);
    botoes->addStretch();
    botoes->addWidget(ok_);
    botoes->addWidget(cancelar_);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(grade);
    principal->addLayout(duplicidade);
    principal->addWidget(previa, 1);
    principal->addLayout(botoes);
    // Progress bar and status text stay hidden until an import starts.
    progresso_->hide();
    andamento_->hide();
    // The dialog is sized in font units (185 average characters by 46 lines), so it scales with
    // the font.
    resize(fontMetrics().averageCharWidth() * 185, fontMetrics().height() * 46);
}

void CImportacaoDlg::CarregaLeiautes() {
    ITQCL_ImportacaoCBN* leiautes = doc_->Leiautes();
    // Without a layout object the list stays empty and no error is shown.
    if (leiautes == nullptr) {
        return;
    }
    uint16_t quantidade = 0;
    if (const HRESULT hr = leiautes->BuscaQuantidadeLeiautes(&quantidade); FAILED(hr)) {
        doc_->TrataErro(hr, 202991, 40, kFonte, __LINE__);
        return;
    }
    std::vector<int32_t> posicoes(quantidade);
    // With no layouts there is nothing to fetch, and the list stays empty.
    if (quantidade == 0) {
        return;
    }
    // Positions are fetched first, then each layout is read by position. The first failure is
    // reported and stops the loop, keeping the layouts already added.
    if (const HRESULT hr = leiautes->BuscaApenasPonteirosLeiaute(quantidade, posicoes.data());
        FAILED(hr)) {
        doc_->TrataErro(hr, 202983, 40, kFonte, __LINE__);
        return;
    }
    for (int32_t posicao : posicoes) {
        _REGEXTNOMEPS registro{};
        if (const HRESULT hr = leiautes->LeLeiaute(posicao, &registro); FAILED(hr)) {
            doc_->TrataErro(hr, 203092, 31, kFonte, __LINE__);
            return;
        }
        // strnlen bounds the description by its field size, since it may fill the field without a
        // terminator. The text is converted from CP1252 and trimmed.
        const std::string nome = Cp1252ParaUtf8(std::string_view(
            registro.cDescricao, strnlen(registro.cDescricao, sizeof registro.cDescricao)));
        leiaute_->addItem(QString::fromStdString(nome).trimmed());
        const int i = leiaute_->count() - 1;
        // Each item keeps its layout position and cSeparador; cSeparador is what TipoLeiaute
        // returns.
        leiaute_->setItemData(i, posicao, kPapelPosicao);
        leiaute_->setItemData(i, registro.cSeparador, kPapelTipo);
    }
    // No layout starts chosen, so the placeholder shows and PosicaoLeiaute gives 0.
    leiaute_->setCurrentIndex(-1);
}

void CImportacaoDlg::Inicializa() {
    // The branch and account are filled in only when the document has one selected (non-zero).
    if (doc_->FilialAtual() != 0) {
        filial_->SetFilial(doc_->FilialAtual());
    }
    if (doc_->ContaAtual() != 0) {
        conta_->SetConta(doc_->ContaAtual());
    }
    nomeFilial_->setText(filial_->Nome(filial_->Filial()));
    nomeConta_->setText(conta_->Descricao(conta_->Conta()));
    // The tree's period is used only when both of its ends are set; otherwise the company's period
    // is used.
    const bool periodoDaArvore = doc_->InicioAtual() != 0 && doc_->FimAtual() != 0;
    dataInicial_->SetData(periodoDaArvore ? doc_->InicioAtual() : doc_->InicioEmpresa());
    dataFinal_->SetData(periodoDaArvore ? doc_->FimAtual() : doc_->FimEmpresa());
    verificar_->setChecked(true);
    // setChecked does not emit clicked, so the field boxes are set by calling the handler
    // directly.
    VerificacaoMudou(true);
    resumo_->setText(QStringLiteral("Escolha o leiaute e o arquivo para ver como ele será lido."));
}

uint8_t CImportacaoDlg::TipoLeiaute() const {
    // With no layout chosen, the kind is 0.
    return leiaute_->currentIndex() < 0
               ? 0
               : static_cast<uint8_t>(leiaute_->currentData(kPapelTipo).toUInt());
}

int32_t CImportacaoDlg::PosicaoLeiaute() const {
    return leiaute_->currentIndex() < 0 ? 0 : leiaute_->currentData(kPapelPosicao).toInt();
}

void CImportacaoDlg::LeiauteEscolhido() {
    const bool febraban = Febraban();
    // Under a Febraban() layout the account is cleared and disabled, and Pedido sends account 0.
    if (febraban) {
        conta_->clear();
        nomeConta_->clear();
    }
    conta_->setEnabled(!febraban);
    // Runs FilialDeixada again because the branch name text depends on the layout kind.
    FilialDeixada();
    filial_->setFocus();
    AgendaPrevia();
}

void CImportacaoDlg::FilialDeixada() {
    const uint16_t filial = filial_->Filial();
    // Under a Febraban() layout, a blank or zero branch means every branch. Otherwise the label
    // shows the name of whatever branch the field holds.
    nomeFilial_->setText(filial == 0 && Febraban() && filial_->text().trimmed().toUInt() == 0
                             ? QStringLiteral("Todas as filiais (a de cada conta do arquivo)")
                             : filial_->Nome(filial));
    AgendaPrevia();
}

void CImportacaoDlg::ContaDeixada() {
    nomeConta_->setText(conta_->Descricao(conta_->Conta()));
    AgendaPrevia();
}

void CImportacaoDlg::VerificacaoMudou(bool verificar) {
    for (QCheckBox* campo : campos_) {
        campo->setChecked(verificar);
    }
    grupoCampos_->setEnabled(verificar);
    AgendaPrevia();
}

void CImportacaoDlg::Procura() {
    QString pasta = QString::fromStdString(PerfilAplicacao::LeTexto(kSecaoPerfil, kValorPasta));
    // With no stored folder, or one that no longer exists, the folder of the typed file is used
    // when it exists, else the home folder.
    if (pasta.isEmpty() || !QDir(pasta).exists()) {
        const QFileInfo atual(arquivo_->text().trimmed());
        pasta = !arquivo_->text().trimmed().isEmpty() && atual.dir().exists() ? atual.absolutePath()
                                                                              : QDir::homePath();
    }
    QFileDialog dialogo(this, QStringLiteral("Procurar"), pasta);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setNameFilters(
        {QStringLiteral("Extratos bancários (*.ofx *.ofc *.ret *.txt *.csv *.OFX *.OFC *.RET *.TXT "
                        "*.CSV)"),
         QStringLiteral("OFX/OFC (*.ofx *.ofc *.OFX *.OFC)"),
         QStringLiteral("Febraban 240 (*.ret *.txt *.RET *.TXT)"),
         QStringLiteral("Texto e CSV (*.txt *.csv *.TXT *.CSV)"),
         QStringLiteral("Todos os arquivos (*)")});
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) {
        return;
    }
    const QString escolhido = dialogo.selectedFiles().constFirst();
    // The chosen file's folder is remembered for the next search.
    PerfilAplicacao::GravaTexto(kSecaoPerfil, kValorPasta,
                                QFileInfo(escolhido).absolutePath().toStdString());
    arquivo_->setText(QDir::toNativeSeparators(escolhido));
    AgendaPrevia();
}

uint8_t CImportacaoDlg::Opcoes() const {
    // With verification off no option bit is set. Otherwise kVerificaDuplicidade is set, plus the
    // bit of each checked field.
    if (!verificar_->isChecked()) {
        return 0;
    }
    uint8_t opcoes = kVerificaDuplicidade;
    for (size_t i = 0; i < std::size(campos_); ++i) {
        if (campos_[i]->isChecked()) {
            opcoes |= kCamposDuplicidade[i].bit;
        }
    }
    return opcoes;
}

std::string CImportacaoDlg::CaminhoArquivo() const {
    const std::string texto = arquivo_->text().trimmed().toStdString();
    std::error_code erro;
    // The error_code overload does not throw. On error, or for an empty text, the path is returned
    // as typed.
    const std::filesystem::path absoluto = std::filesystem::absolute(texto, erro);
    return erro || texto.empty() ? texto : absoluto.string();
}

bool CImportacaoDlg::Valida() {
    // Each failure shows its CL message, focuses the field concerned and returns false. The checks
    // run in order, so only the first failure is shown.
    const auto falha = [](uint32_t mensagem, QWidget* campo) {
        MostraMensagemCL(mensagem);
        campo->setFocus();
        return false;
    };
    if (PosicaoLeiaute() == 0) {
        return falha(kLeiauteNaoEscolhido, leiaute_);
    }
    // A blank or zero branch is accepted only under a Febraban() layout, where it means every
    // branch.
    const bool todasAsFiliais = Febraban() && filial_->text().trimmed().toUInt() == 0;
    if (filial_->Filial() == 0 && !todasAsFiliais) {
        return falha(kFilialInvalida, filial_);
    }
    if (!Febraban() && conta_->text().trimmed().isEmpty()) {
        return falha(kContaNaoInformada, conta_);
    }
    if (!Febraban() && conta_->Conta() == 0) {
        return falha(kContaInvalida, conta_);
    }
    const uint16_t inicio = dataInicial_->Data();
    const uint16_t fim = dataFinal_->Data();
    if (inicio == 0) {
        return falha(kDataInicialInvalida, dataInicial_);
    }
    if (fim == 0) {
        return falha(kDataFinalInvalida, dataFinal_);
    }
    // An end before the start is reported on the initial date.
    if (DataAntes(fim, inicio)) {
        return falha(kDataInicialMaior, dataInicial_);
    }
    // Both dates must lie inside the company's period.
    if (!DataNoPeriodo(inicio, doc_->InicioEmpresa(), doc_->FimEmpresa())) {
        return falha(kDataInicialForaDoPeriodo, dataInicial_);
    }
    if (!DataNoPeriodo(fim, doc_->InicioEmpresa(), doc_->FimEmpresa())) {
        return falha(kDataFinalForaDoPeriodo, dataFinal_);
    }
    if (arquivo_->text().trimmed().isEmpty()) {
        return falha(kArquivoNaoInformado, arquivo_);
    }
    return true;
}

PedidoImportacao CImportacaoDlg::Pedido() const {
    PedidoImportacao pedido;
    pedido.posicaoLeiaute = PosicaoLeiaute();
    pedido.tipoLeiaute = TipoLeiaute();
    pedido.filial = filial_->Filial();
    // The branch may be 0 here, since Valida lets a Febraban() layout run for every branch.
    pedido.conta = Febraban() ? 0 : conta_->Conta();
    pedido.dataInicial = dataInicial_->Data();
    pedido.dataFinal = dataFinal_->Data();
    pedido.arquivo = CaminhoArquivo();
    pedido.opcoes = Opcoes();
    pedido.sessao = doc_->Sessao();
    return pedido;
}

void CImportacaoDlg::AgendaPrevia() {
    // During an import no preview is scheduled. Otherwise each call restarts the wait.
    if (!importando_) {
        temporizador_->start();
    }
}

void CImportacaoDlg::PedePrevia() {
    PedidoImportacao pedido = Pedido();
    // With no layout or file, the key is cleared so the next real request is not skipped. The
    // number is bumped so an answer still pending is dropped.
    if (pedido.posicaoLeiaute == 0 || pedido.arquivo.empty()) {
        chavePrevia_.clear();
        ++numeroPrevia_;
        modelo_->Mostra(nullptr);
        resumo_->setText(
            QStringLiteral("Escolha o leiaute e o arquivo para ver como ele será lido."));
        emit PreviaAtualizada();
        return;
    }
    // Without a valid period the preview reads the company's; without the statement of the
    // entries there is nothing to compare with for duplicates.
    if (pedido.dataInicial == 0 || pedido.dataFinal == 0 ||
        DataAntes(pedido.dataFinal, pedido.dataInicial)) {
        pedido.dataInicial = doc_->InicioEmpresa();
        pedido.dataFinal = doc_->FimEmpresa();
    }
    if (!Febraban() && (pedido.filial == 0 || pedido.conta == 0)) {
        pedido.opcoes = 0;
    }
    const QFileInfo arquivo(QString::fromStdString(pedido.arquivo));
    // The key includes the file's size and modification time, so the same choices on a rewritten
    // file still bring a new preview. An identical key sends nothing.
    const std::string chave =
        std::to_string(pedido.posicaoLeiaute) + '|' + std::to_string(pedido.filial) + '|' +
        std::to_string(pedido.conta) + '|' + std::to_string(pedido.dataInicial) + '|' +
        std::to_string(pedido.dataFinal) + '|' + std::to_string(pedido.opcoes) + '|' +
        std::to_string(arquivo.size()) + '|' +
        std::to_string(arquivo.lastModified().toMSecsSinceEpoch()) + '|' + pedido.arquivo;
    if (chave == chavePrevia_) {
        return;
    }
    chavePrevia_ = chave;
    resumo_->setText(QStringLiteral("Lendo o arquivo..."));
    // The number is raised and sent with the request; MostraPrevia shows only the answer that
    // carries the current number.
    trabalho_->PedePrevia(std::move(pedido), ++numeroPrevia_);
}

void CImportacaoDlg::MostraPrevia(uint64_t numero, std::shared_ptr<const PreviaImportacao> previa) {
    // An answer to an older request, or one arriving during an import, is dropped.
    if (numero != numeroPrevia_ || importando_) {
        return;
    }
    resumo_->setText(Resumo(*previa));
    modelo_->Mostra(std::move(previa));
    // A refusal's reason is read whole: the column grows to it, never below its first width.
    tabela_->resizeColumnToContents(ModeloPrevia::Situacao);
    tabela_->setColumnWidth(
        ModeloPrevia::Situacao,
        std::max(larguraSituacao_, tabela_->columnWidth(ModeloPrevia::Situacao)));
    emit PreviaAtualizada();
}

void CImportacaoDlg::accept() {
    if (importando_ || !Valida()) {
        return;
    }
    // Stopping the timer keeps a preview scheduled before the click from firing once the import
    // has begun.
    temporizador_->stop();
    EmImportacao(true);
    andamento_->setText(QStringLiteral("Importando..."));
    // The request is rebuilt from the fields, not taken from the preview's, because PedePrevia may
    // have changed the period and options.
    trabalho_->PedeImportacao(Pedido());
}

void CImportacaoDlg::reject() {
    if (!importando_) {
        // Outside an import the dialog simply closes. During one, Cancel only asks the worker to
        // stop, and the dialog stays until Terminou.
        QDialog::reject();
        return;
    }
    trabalho_->Cancela();
    // Disabling Cancel allows one cancel request. It also stops MostraProgresso from replacing the
    // "Cancelando" text with import counts.
    cancelar_->setEnabled(false);
    andamento_->setText(QStringLiteral("Cancelando a importação..."));
}

void CImportacaoDlg::closeEvent(QCloseEvent* evento) {
    // Closing the window during an import acts as Cancel and keeps the dialog open.
    if (importando_) {
        reject();
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void CImportacaoDlg::keyPressEvent(QKeyEvent* evento) {
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    // Enter is swallowed during an import, so the default OK button cannot fire. With TestarEnter,
    // Enter moves to the next field unless OK has focus.
    if (enter && importando_) {
        return;
    }
    if (enter && doc_->TestarEnter() && focusWidget() != ok_) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void CImportacaoDlg::EmImportacao(bool importando) {
    importando_ = importando;
    for (QWidget* campo : std::initializer_list<QWidget*>{
             leiaute_, arquivo_, procurar_, filial_, dataInicial_, dataFinal_, verificar_, ok_}) {
        campo->setEnabled(!importando);
    }
    // The account stays disabled after an import under a Febraban() layout.
    conta_->setEnabled(!importando && !Febraban());
    grupoCampos_->setEnabled(!importando && verificar_->isChecked());
    // Cancel is re-enabled on every call, undoing reject's disable for the next import.
    cancelar_->setEnabled(true);
    progresso_->setValue(0);
    progresso_->setVisible(importando);
    andamento_->setVisible(importando);
}

void CImportacaoDlg::MostraProgresso(FaseImportacao fase, uint64_t feitas, uint64_t total) {
    if (!importando_) {
        return;
    }
    // Progress is in per mille: 37 of 150 gives 37 * 1000 / 150 = 246. A zero total gives 0.
    progresso_->setValue(total == 0 ? 0 : static_cast<int>(feitas * 1000 / total));
    switch (fase) {
        case FaseImportacao::Aguardando:
            andamento_->setText(
                QStringLiteral("Aguardando o fim de outra importação desta empresa..."));
            break;
        case FaseImportacao::Importando:
            if (cancelar_->isEnabled()) {
                andamento_->setText(
                    QStringLiteral("Importando: %1 de %2").arg(Numero(feitas), Numero(total)));
            }
            // The progress signal is emitted even when the status text is not updated.
            emit ProgressoImportacao(feitas, total);
            break;
        case FaseImportacao::Desfazendo:
            andamento_->setText(QStringLiteral("Cancelando: %1 de %2 lançamentos já gravados "
                                               "removidos")
                                    .arg(Numero(feitas), Numero(total)));
            break;
    }
}

void CImportacaoDlg::Terminou(const FimImportacao& fim) {
    EmImportacao(false);
    // importou_ stays true once any import in the dialog's life kept an entry.
    importou_ = importou_ || fim.Mantidos() > 0;
    // Without a cancellation the dialog closes only when the import ran. Otherwise it stays open
    // with its controls enabled again.
    if (!fim.cancelada) {
        if (fim.executada) {
            QDialog::accept();
        }
        return;
    }
    // When every entry already written was removed, an information box says so. Otherwise a
    // warning gives the count left behind and the removal error.
    if (fim.naoRemovidos == 0) {
        MostraCaixa(QStringLiteral("A importação foi cancelada. Nenhum lançamento do arquivo ficou "
                                   "gravado (%1 já gravados foram removidos); o extrato está como "
                                   "antes da importação.")
                        .arg(Numero(fim.removidos))
                        .toStdString(),
                    kTituloImportacao.toStdString(), MB_OK | MB_ICONINFORMATION, true);
    } else {
        MostraAviso(QStringLiteral("A importação foi cancelada, mas %1 lançamento(s) já gravado(s) "
                                   "não puderam ser removidos e continuam no extrato: %2.\n\n"
                                   "Confira o extrato e exclua-os pela lista de lançamentos.")
                        .arg(Numero(fim.naoRemovidos),
                             QString::fromStdString(DescreveErro(fim.falhaRemocao))),
                    kTituloImportacao);
    }
    // The key is cleared so a preview is requested again even with the same choices, because the
    // stored statement may differ now.
    chavePrevia_.clear();
    AgendaPrevia();
}
