/*
 * Builds the reconciliation dialog: branch, account and date fields with a state filter, above a
 * treasury tab and an accounting tab. Carrega validates the fields into a PeriodoConciliacao,
 * keeps it in periodo_ and loads the treasury panel at once. The accounting panel is loaded only
 * when its tab is shown, once per successful Carrega, as tracked by contabilEmDia_. The filter
 * combo drives both panels through SetFiltro. The constructor reads, and the destructor writes,
 * the window geometry, the filter and the treasury panel's document check box in profile section
 * "Conciliacao".
 */
#include "client/razuda/conciliacao/janela_conciliacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/app/perfil.h"
#include "client/razuda/comum/campos.h"
#include "client/razuda/conciliacao/painel_contabil.h"
#include "client/razuda/conciliacao/painel_tesouraria.h"
#include "client/razuda/conciliacao/tabela_conciliacao.h"
#include "client/razuda/sessao/documento.h"
#include "foundation/dates.h"

namespace {

constexpr const char* kSecao = "Conciliacao";

// Message numbers shown when a field is refused; the two date ones are also given to the date
// fields.
constexpr uint32_t kFilialInvalida = 507;
constexpr uint32_t kContaVazia = 522;
constexpr uint32_t kContaInvalida = 506;
constexpr uint32_t kInicioInvalido = 504;
constexpr uint32_t kFimInvalido = 505;
constexpr uint32_t kInicioDepoisDoFim = 5839;

QLabel* Nome(QWidget* pai) {
    auto* rotulo = new QLabel(pai);
    // Room for about 48 average characters of a branch or account name.
    rotulo->setMinimumWidth(rotulo->fontMetrics().averageCharWidth() * 48);
    return rotulo;
}

// The statement's month when the document has no period.
void PeriodoDoLancamento(const tagREGEXT_BANPS& e, uint16_t* inicio, uint16_t* fim) {
    const uint16_t mes = MesAnoDaData(DataDoLancamento(e));
    // A month of 0 leaves both dates as they were; otherwise the period is asked from day 1 to day
    // 31 of that month.
    if (mes != 0) {
        *inicio = DataDoMesAno(1, mes);
        *fim = DataDoMesAno(31, mes);
    }
}

}  // namespace

CConciliacaoJanela::CConciliacaoJanela(CRAZUDADoc* documento, QWidget* dono,
                                       const tagREGEXT_BANPS* selecionado)
    : QDialog(dono),
      doc_(documento),
      filial_(new CampoFilial(documento, this)),
      nomeFilial_(Nome(this)),
      conta_(new CampoConta(documento, CampoConta::Tipos::AnaliticasESinteticas, this)),
      nomeConta_(Nome(this)),
      inicio_(new CampoData(this)),
      fim_(new CampoData(this)),
      situacao_(new QComboBox(this)),
      abas_(new QTabWidget(this)),
      tesouraria_(new PainelTesouraria(documento, this)),
      contabil_(new PainelContabil(documento, this)) {
    setWindowTitle(QStringLiteral("Conciliação Bancária"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    inicio_->RecusaDataInvalidaAoSair(kInicioInvalido);
    fim_->RecusaDataInvalidaAoSair(kFimInvalido);
    setSizeGripEnabled(true);

    situacao_->addItems(
        {QStringLiteral("Em aberto"), QStringLiteral("Conciliados"), QStringLiteral("Todos")});
    auto* atualizar = new QPushButton(QStringLiteral("At&ualizar"), this);
    // Neither button is auto-default, so Enter in a field is not taken as a click on a button, and
    // the fields' returnPressed loads instead.
    atualizar->setAutoDefault(false);
    auto* cabecalho = new QGridLayout;
    const auto rotulo = [this](const QString& texto, QWidget* campo) {
        QLabel* r = RotuloCampo(texto, this);
        r->setBuddy(campo);
        return r;
    };
    cabecalho->addWidget(rotulo(QStringLiteral("&Filial:"), filial_), 0, 0);
    cabecalho->addWidget(filial_, 0, 1);
    cabecalho->addWidget(nomeFilial_, 0, 2);
    cabecalho->addWidget(rotulo(QStringLiteral("Co&nta:"), conta_), 1, 0);
    cabecalho->addWidget(conta_, 1, 1);
    cabecalho->addWidget(nomeConta_, 1, 2);
    cabecalho->addWidget(rotulo(QStringLiteral("Data &Inicial:"), inicio_), 0, 3);
    cabecalho->addWidget(inicio_, 0, 4);
    cabecalho->addWidget(rotulo(QStringLiteral("Data Fina&l:"), fim_), 1, 3);
    cabecalho->addWidget(fim_, 1, 4);
    cabecalho->addWidget(rotulo(QStringLiteral("&Situação:"), situacao_), 0, 5);
    cabecalho->addWidget(situacao_, 0, 6);
    cabecalho->addWidget(atualizar, 1, 6);
    // The name column takes the spare width.
    cabecalho->setColumnStretch(2, 1);

    abas_->addTab(tesouraria_, QStringLiteral("&Tesouraria"));
    abas_->addTab(contabil_, QStringLiteral("C&ontabilidade"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setAutoDefault(false);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(cabecalho);
    layout->addWidget(abas_, 1);
    layout->addLayout(rodape);

    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(atualizar, &QPushButton::clicked, this, &CConciliacaoJanela::Carrega);
    // Enter in any of the four fields loads, and finishing an edit refreshes the branch and
    // account names.
    for (QLineEdit* campo : {static_cast<QLineEdit*>(filial_), static_cast<QLineEdit*>(conta_),
                             static_cast<QLineEdit*>(inicio_), static_cast<QLineEdit*>(fim_)}) {
        connect(campo, &QLineEdit::returnPressed, this, &CConciliacaoJanela::Carrega);
        connect(campo, &QLineEdit::editingFinished, this, &CConciliacaoJanela::MostraNomes);
    }
    connect(situacao_, &QComboBox::currentIndexChanged, this,
            [this](int i) { SetFiltro(static_cast<FiltroSituacao>(i)); });
    connect(abas_, &QTabWidget::currentChanged, this, &CConciliacaoJanela::AbaMudou);
    connect(tesouraria_, &PainelTesouraria::Alterado, this, &CConciliacaoJanela::AtualizaGrade);

    // Wide enough for both sides' histories where the screen allows it.
    const QRect tela = screen() != nullptr ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    // Width is kept between 1280 and 1600 and height at most 800. A 1920-wide screen gives 1600, a
    // 1366-wide one 1326, and a 1024-wide one still 1280. A saved geometry then replaces this
    // size.
    resize(std::min(1600, std::max(1280, tela.width() - 40)), std::min(800, tela.height() - 40));
    restoreGeometry(QByteArray::fromStdString(PerfilAplicacao::LeBinario(kSecao, "Janela")));
    tesouraria_->VerificarDocumento()->setChecked(
        PerfilAplicacao::LeInteiro(kSecao, "Verificar Documento", 0) != 0);
    const int filtro = PerfilAplicacao::LeInteiro(kSecao, "Situacao", 2);
    SetFiltro(selecionado != nullptr || filtro < 0 || filtro > 2
                  ? FiltroSituacao::Todos
                  : static_cast<FiltroSituacao>(filtro));

    uint16_t filial = doc_->FilialAtual();
    uint16_t conta = doc_->ContaAtual();
    uint16_t inicio = doc_->InicioAtual();
    uint16_t fim = doc_->FimAtual();
    if (selecionado != nullptr) {
        // The document's values win. The chosen entry only fills those that are zero, and its
        // month replaces both dates when either date is missing.
        filial = filial != 0 ? filial : selecionado->iFilial;
        conta = conta != 0 ? conta : selecionado->iConta;
        if (inicio == 0 || fim == 0) {
            PeriodoDoLancamento(*selecionado, &inicio, &fim);
        }
    }
    filial_->SetFilial(filial);
    conta_->SetConta(conta);
    inicio_->SetData(inicio);
    fim_->SetData(fim);
    MostraNomes();
    // Loads only when all four values are set; otherwise, or when loading fails, the focus ends on
    // the branch field.
    if (filial != 0 && conta != 0 && inicio != 0 && fim != 0 && Carrega()) {
        if (selecionado != nullptr) {
            tesouraria_->Destaca(*selecionado);
        } else {
            tesouraria_->TabelaExtrato()->setFocus();
        }
    } else {
        filial_->setFocus();
    }
}

CConciliacaoJanela::~CConciliacaoJanela() {
    // Runs when AbreConciliacao's local dialog goes out of scope after exec returns.
    PerfilAplicacao::GravaBinario(kSecao, "Janela", saveGeometry().toStdString());
    PerfilAplicacao::GravaInteiro(kSecao, "Situacao", situacao_->currentIndex());
    PerfilAplicacao::GravaInteiro(kSecao, "Verificar Documento",
                                  tesouraria_->VerificarDocumento()->isChecked() ? 1 : 0);
}

void CConciliacaoJanela::MostraNomes() {
    nomeFilial_->setText(filial_->Nome(filial_->Filial()));
    nomeConta_->setText(conta_->Descricao(conta_->Conta()));
}

bool CConciliacaoJanela::Valida(PeriodoConciliacao* periodo) {
    const auto recusa = [](uint32_t mensagem, QWidget* campo) {
        MostraMensagemCL(mensagem);
        campo->setFocus();
        return false;
    };
    // A date passes when it is set and, if the company has both period limits, lies within them;
    // with either limit 0, any nonzero date passes.
    const auto noPeriodo = [this](uint16_t data) {
        return data != 0 && (doc_->InicioEmpresa() == 0 || doc_->FimEmpresa() == 0 ||
                             DataNoPeriodo(data, doc_->InicioEmpresa(), doc_->FimEmpresa()));
    };
    periodo->filial = filial_->Filial();
    periodo->conta = conta_->Conta();
    periodo->inicio = inicio_->Data();
    periodo->fim = fim_->Data();
    if (periodo->filial == 0) {
        return recusa(kFilialInvalida, filial_);
    }
    // An empty account text and a code that gives no account are refused with different messages.
    if (conta_->text().trimmed().isEmpty()) {
        return recusa(kContaVazia, conta_);
    }
    if (periodo->conta == 0) {
        return recusa(kContaInvalida, conta_);
    }
    if (!noPeriodo(periodo->inicio)) {
        return recusa(kInicioInvalido, inicio_);
    }
    if (!noPeriodo(periodo->fim)) {
        return recusa(kFimInvalido, fim_);
    }
    // An end before the start is refused with the focus on the start date.
    if (DataAntes(periodo->fim, periodo->inicio)) {
        return recusa(kInicioDepoisDoFim, inicio_);
    }
    return true;
}

bool CConciliacaoJanela::Carrega() {
    PeriodoConciliacao periodo;
    MostraNomes();
    if (!Valida(&periodo)) {
        return false;
    }
    // periodo_ changes only after validation. Clearing contabilEmDia_ and calling AbaMudou reloads
    // the accounting tab now if it is showing, or else when it is next shown.
    periodo_ = periodo;
    contabilEmDia_ = false;
    const bool lido = tesouraria_->Carrega(periodo_);
    AbaMudou(abas_->currentIndex());
    // The result is the treasury load's alone.
    return lido;
}

void CConciliacaoJanela::SetFiltro(FiltroSituacao filtro) {
    // Blocks the combo's signal so setting its index does not call SetFiltro again.
    const QSignalBlocker bloqueio(situacao_);
    situacao_->setCurrentIndex(static_cast<int>(filtro));
    tesouraria_->Filtra(filtro);
    contabil_->Filtra(filtro);
}

void CConciliacaoJanela::AbaMudou(int aba) {
    // Carrega never stores an account of 0, since Valida refuses it.
    if (abas_->widget(aba) == contabil_ && !contabilEmDia_ && periodo_.conta != 0) {
        contabilEmDia_ = true;
        contabil_->Carrega(periodo_);
    }
}

void CConciliacaoJanela::AtualizaGrade() {
    doc_->Selecao().PedeRecarga();
}

void AbreConciliacao(CRAZUDADoc* doc, QWidget* dono, const tagREGEXT_BANPS* selecionado) {
    if (doc == nullptr || !doc->EmpresaAberta()) {
        return;
    }
    // Modal; the dialog's destructor saves its settings before Atualizar runs.
    CConciliacaoJanela janela(doc, dono, selecionado);
    janela.exec();
    // What the screen reconciled or undid changes the entries the grid and the form show.
    doc->Atualizar();
}
