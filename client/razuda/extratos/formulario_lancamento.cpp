/*
 * Shows one bank statement entry for a branch and account, either for inclusion or for viewing and
 * alteration, and saves it through the document. The constructor builds and lays out the fields
 * and connects them to the document's session selection, whose signals load an entry, clear the
 * form or change the company. IniciaEmpresa fills in the branch and the movement rules when a
 * company opens, and choosing a movement code looks up those rules to fill the description and
 * sign. Grava validates, checks the target statement, fills the document's shared record through
 * PreencheLancamento and asks the document to save it; a loaded reconciled entry is never saved.
 */
#include "client/razuda/extratos/formulario_lancamento.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <utility>

#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/comum/campos.h"
#include "client/razuda/extratos/lancamento_conferido.h"
#include "client/razuda/sessao/documento.h"
#include "foundation/dates.h"
#include "foundation/exception.h"
#include "foundation/money_text.h"
#include "foundation/text.h"
#include "server/host/rpc/activation.h"

namespace {

// Source name given to TrataErro together with each error's code and line.
constexpr const char* kFonte = "RAZUDAForm";
// Indexes of the "+" and "-" items, which are added to sinal_ in that order.
constexpr int kSinalMais = 0;
constexpr int kSinalMenos = 1;
// The movement code of an entry typed here: its first characters, as the posting rules keep it.
constexpr std::size_t kTamanhoCodigoDigitado = 4;

// Reading stops at the first zero or at tamanho bytes, so a field filled to its full size without
// a terminator is still read within bounds.
QString Texto(const char* campo, std::size_t tamanho) {
    return QString::fromStdString(Cp1252ParaUtf8({campo, strnlen(campo, tamanho)}));
}

// Writes the text in Windows-1252, cut to `maximo` bytes and zero-filled to the field's size.
void CopiaTexto(const QString& texto, char* campo, std::size_t tamanho, std::size_t maximo) {
    const std::string bytes = Utf8ParaCp1252(texto.toStdString());
    std::memset(campo, 0, tamanho);
    // At most tamanho - 1 bytes are copied, so the last byte always stays zero. With maximo 4, a
    // code typed as "ABCDEF" is stored as "ABCD".
    std::memcpy(campo, bytes.data(), std::min({bytes.size(), maximo, tamanho - 1}));
}

// Types other than A, M and L, including an entry never reconciled, get the Consulta/Alteração
// legend.
QString LegendaConsulta(char tipoConciliacao) {
    switch (tipoConciliacao) {
        case 'A':
            return QStringLiteral("Consulta - Movimento Conciliado Automaticamente");
        case 'M':
            return QStringLiteral("Consulta - Movimento Conciliado Manualmente");
        case 'L':
            return QStringLiteral("Consulta - Movimento Lançado e Conciliado Automaticamente");
        default:
            return QStringLiteral("Consulta/Alteração");
    }
}

}  // namespace

CRAZUDAForm::CRAZUDAForm(CRAZUDADoc* documento, QWidget* pai) : QWidget(pai), doc_(documento) {
    legenda_ = new QLabel(QStringLiteral("Inclusão"), this);
    QFont negrito = legenda_->font();
    negrito.setBold(true);
    legenda_->setFont(negrito);

    campoFilial_ = new CampoFilial(doc_, this);
    nomeFilial_ = RotuloDiscreto(this, 24);
    campoConta_ = new CampoConta(doc_, CampoConta::Tipos::AnaliticasESinteticas, this);
    descricaoConta_ = RotuloDiscreto(this, 24);
    saldo_ = new CampoValor(this, 2, 10, true);
    saldo_->setReadOnly(true);
    // Because it is read-only and takes no focus, the balance only shows what MostraConta reads,
    // and Tab skips it.
    saldo_->setFocusPolicy(Qt::NoFocus);
    data_ = new CampoData(this);
    // Uses the same message number that Valida shows for an empty date.
    data_->RecusaDataInvalidaAoSair(5801);
    codigoMovimento_ = new QComboBox(this);
    codigoMovimento_->setEditable(true);
    codigoMovimento_->setInsertPolicy(QComboBox::NoInsert);
    // Room for a terminating zero is left in the record field; the description below is sized the
    // same way.
    codigoMovimento_->lineEdit()->setMaxLength(
        static_cast<int>(sizeof(tagREGEXT_BANPS::cCodigoMvtoBco)) - 1);
    codigoMovimento_->setMinimumContentsLength(6);
    descricaoMovimento_ = new QLineEdit(this);
    descricaoMovimento_->setMaxLength(static_cast<int>(sizeof(tagREGEXT_BANPS::cHistBco)) - 1);
    documento_ = new QLineEdit(this);
    // Nine digits at most, so toInt in PreencheLancamento cannot overflow: 999999999 fits in an
    // int.
    documento_->setMaxLength(9);
    documento_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this));
    documento_->setAlignment(Qt::AlignRight);
    valor_ = new CampoValor(this, 2, 10);
    sinal_ = new QComboBox(this);
    sinal_->addItems({QStringLiteral("+"), QStringLiteral("-")});
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);

    // One width, taken from the widest value text plus 16 pixels, is shared by the balance, value
    // and document fields.
    const int larguraValor =
        saldo_->fontMetrics().horizontalAdvance(QStringLiteral("-9.999.999.999,99")) + 16;
    for (QLineEdit* campo :
         {static_cast<QLineEdit*>(saldo_), static_cast<QLineEdit*>(valor_), documento_}) {
        campo->setFixedWidth(larguraValor);
    }

    Dispoe();

    connect(campoFilial_, &QLineEdit::editingFinished, this, &CRAZUDAForm::AtualizaFilial);
    connect(campoConta_, &QLineEdit::editingFinished, this, &CRAZUDAForm::AtualizaConta);
    // Both choosing from the list and typing look up the rules. textEdited fires only on user
    // typing, so setEditText in CarregaLancamento and LimpaFormulario leaves a loaded description
    // alone.
    connect(codigoMovimento_, &QComboBox::textActivated, this,
            &CRAZUDAForm::CodigoMovimentoEscolhido);
    connect(codigoMovimento_->lineEdit(), &QLineEdit::textEdited, this,
            &CRAZUDAForm::CodigoMovimentoEscolhido);
    connect(ok_, &QPushButton::clicked, this, &CRAZUDAForm::Grava);
    connect(cancelar_, &QPushButton::clicked, this, [this] { window()->close(); });
    // Any change of document state may return the form to inclusion through SincronizaModo.
    connect(doc_, &CRAZUDADoc::EstadoMudou, this, &CRAZUDAForm::SincronizaModo);
    SelecaoSessao* selecao = &doc_->Selecao();
    connect(selecao, &SelecaoSessao::EmpresaMudou, this, &CRAZUDAForm::LimpaTudo);
    connect(selecao, &SelecaoSessao::FilialEscolhida, this, [this](const std::string& codigo) {
        DefineCodigoFilial(codigo);
        LimpaFormulario();
        PosicionaFoco();
    });
    // The account always follows the chosen statement; the date moves to the selection's first day
    // only when a month was chosen.
    connect(selecao, &SelecaoSessao::ExtratoEscolhido, this, [this](bool mes) {
        DefineConta(doc_->Selecao().Conta());
        if (mes) {
            DefineData(DataParaTexto(doc_->Selecao().Inicio()));
        }
    });
    connect(selecao, &SelecaoSessao::LancamentoCarregado, this, &CRAZUDAForm::CarregaLancamento);
    connect(selecao, &SelecaoSessao::LancamentoLimpo, this, [this] {
        LimpaFormulario();
        PreparaInclusao();
        PosicionaFoco();
    });
}

CRAZUDAForm::~CRAZUDAForm() = default;

// Read left to right and top to bottom in the order the fields are typed.
void CRAZUDAForm::Dispoe() {
    // Column 0 holds the labels and column 1 the first fields; columns 2 and 3 hold a second label
    // and field. The stretching column 4 takes the balance, the description, the sign and the
    // buttons.
    auto* grade = new QGridLayout;
    grade->setHorizontalSpacing(8);
    grade->addWidget(RotuloCampo(QStringLiteral("Filial:"), this), 0, 0);
    grade->addWidget(campoFilial_, 0, 1, Qt::AlignLeft);
    grade->addWidget(nomeFilial_, 0, 2, 1, 2);
    auto* saldo = new QHBoxLayout;
    saldo->setSpacing(8);
    saldo->addStretch();
    saldo->addWidget(new QLabel(QStringLiteral("Saldo:"), this));
    saldo->addWidget(saldo_);
    grade->addLayout(saldo, 0, 4);
    grade->addWidget(RotuloCampo(QStringLiteral("Conta:"), this), 1, 0);
    grade->addWidget(campoConta_, 1, 1, Qt::AlignLeft);
    grade->addWidget(descricaoConta_, 1, 2, 1, 3);
    grade->addWidget(RotuloCampo(QStringLiteral("Data:"), this), 2, 0);
    grade->addWidget(data_, 2, 1, Qt::AlignLeft);
    grade->addWidget(RotuloCampo(QStringLiteral("Código Movimento:"), this), 2, 2);
    grade->addWidget(codigoMovimento_, 2, 3);
    auto* descricao = new QHBoxLayout;
    descricao->setSpacing(8);
    QLabel* rotuloDescricao = RotuloCampo(QStringLiteral("Descrição:"), this);
    rotuloDescricao->setBuddy(descricaoMovimento_);
    descricao->addWidget(rotuloDescricao);
    descricao->addWidget(descricaoMovimento_, 1);
    grade->addLayout(descricao, 2, 4);
    grade->addWidget(RotuloCampo(QStringLiteral("Documento:"), this), 3, 0);
    grade->addWidget(documento_, 3, 1);
    grade->addWidget(RotuloCampo(QStringLiteral("Valor:"), this), 3, 2);
    grade->addWidget(valor_, 3, 3);
    auto* linhaFinal = new QHBoxLayout;
    linhaFinal->setSpacing(8);
    linhaFinal->addWidget(new QLabel(QStringLiteral("Sinal:"), this));
    linhaFinal->addWidget(sinal_);
    linhaFinal->addStretch();
    linhaFinal->addWidget(ok_);
    linhaFinal->addWidget(cancelar_);
    grade->addLayout(linhaFinal, 3, 4);
    grade->setColumnStretch(4, 1);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(legenda_);
    principal->addLayout(grade);
    principal->addStretch();

    const std::pair<QWidget*, const char*> nomes[] = {{legenda_, "legenda"},
                                                      {campoFilial_, "filial"},
                                                      {nomeFilial_, "nomeFilial"},
                                                      {campoConta_, "conta"},
                                                      {descricaoConta_, "descricaoConta"},
                                                      {saldo_, "saldo"},
                                                      {data_, "data"},
                                                      {codigoMovimento_, "codigoMovimento"},
                                                      {descricaoMovimento_, "descricaoMovimento"},
                                                      {documento_, "documento"},
                                                      {valor_, "valor"},
                                                      {sinal_, "sinal"},
                                                      {ok_, "ok"},
                                                      {cancelar_, "cancelar"}};
    for (const auto& [campo, nome] : nomes) {
        campo->setObjectName(QString::fromLatin1(nome));
    }

    // The balance is left out of the tab order because it never takes focus.
    QWidget* ordem[] = {
        campoFilial_, campoConta_, data_, codigoMovimento_, descricaoMovimento_, documento_,
        valor_,       sinal_,      ok_,   cancelar_};
    for (std::size_t i = 1; i < std::size(ordem); ++i) {
        setTabOrder(ordem[i - 1], ordem[i]);
    }
}

// Resets the form for the opened company. Only branches that read with S_OK are counted, and when
// exactly one exists it is filled in and its field is locked.
void CRAZUDAForm::IniciaEmpresa() {
    legenda_->setText(QStringLiteral("Inclusão"));
    campoConta_->clear();
    conta_ = 0;
    MostraConta();
    data_->clear();

    uint16_t filiais = 0;
    uint16_t unica = 0;
    ITQCN_Filial* objetoFilial = doc_->Filial();
    uint16_t quantidade = 0;
    if (objetoFilial != nullptr && SUCCEEDED(objetoFilial->CountBranches(&quantidade))) {
        // The f != 0 test ends the loop if ++f wraps around, as it would after 65535 when
        // quantidade is 65535.
        for (uint16_t f = 1; f != 0 && f <= quantidade; ++f) {
            REG_FILIAL reg{};
            if (objetoFilial->Le(f, reg) == S_OK) {
                ++filiais;
                unica = f;
            }
        }
    }
    // Kept for PreparaInclusao, which leaves the branch field disabled when there is only one
    // branch.
    umaFilial_ = filiais == 1;
    if (umaFilial_) {
        campoFilial_->SetFilial(unica);
        AtualizaFilial();
    }
    campoFilial_->setEnabled(!umaFilial_);

    REG_PARAMETROS_FILIAL parametros{};
    // Movement code and description stay enabled unless the parameters are read and say 0; a
    // missing branch object or a failed read keeps them enabled.
    usaCodigoMovimento_ = objetoFilial == nullptr ||
                          FAILED(objetoFilial->ReadParameters(parametros)) ||
                          parametros.cUsaCodigoMovimento != 0;
    // The rules are loaded first because LimpaFormulario selects the empty item that CarregaRegras
    // appends.
    CarregaRegras();
    LimpaFormulario();
    PreparaInclusao();
    campoFilial_->setFocus();
}

// Each failing step is reported with its own code and leaves no rules. The combo and its trailing
// empty item are rebuilt either way.
void CRAZUDAForm::CarregaRegras() {
    regras_.clear();
    indiceRegras_.clear();
    codigoMovimento_->clear();

    std::unique_ptr<ITQCL_Mestre> mestre;
    uint16_t quantidade = 0;
    HRESULT hr = rivedu::CriaInstancia(CLSID_TQCL_Mestre, &mestre);
    if (FAILED(hr)) {
        doc_->TrataErro(hr, 267422, 1000, kFonte, __LINE__);
    } else if (hr = mestre->Inicializa(doc_->Empresa(), doc_->Usuario(), doc_->Sessao());
               FAILED(hr)) {
        doc_->TrataErro(hr, 267431, 1000, kFonte, __LINE__);
    } else if (hr = mestre->BuscaQuantProTesBan(&quantidade); FAILED(hr)) {
        doc_->TrataErro(hr, 267449, 1000, kFonte, __LINE__);
    } else if (quantidade > 0) {
        regras_.resize(quantidade);
        if (hr = mestre->BuscaRegistrosTesBan(quantidade, regras_.data()); FAILED(hr)) {
            doc_->TrataErro(hr, 267457, 1000, kFonte, __LINE__);
            regras_.clear();
        }
    }

    for (std::size_t i = 0; i < regras_.size(); ++i) {
        const _REG_PROP_CONC_TESBAN_PS& regra = regras_[i];
        const std::string codigo(regra.cCodigoMovimento,
                                 strnlen(regra.cCodigoMovimento, sizeof regra.cCodigoMovimento));
        // The key is bank pointer and code, as in "15-0123". A repeated key keeps the later rule's
        // index, and pointer 0 serves every account through the fallback in
        // CodigoMovimentoEscolhido.
        indiceRegras_[std::to_string(regra.iPonteiroBanco) + "-" + codigo] = i;
        const QString texto = Texto(regra.cCodigoMovimento, sizeof regra.cCodigoMovimento);
        // Each code appears once in the list, even when several accounts' rules share it.
        if (codigoMovimento_->findText(texto) < 0) {
            codigoMovimento_->addItem(texto);
        }
    }
    // The trailing empty item lets LimpaFormulario show no code. Index 0 is the first code, or
    // that empty item when there are no rules.
    codigoMovimento_->addItem(QString());
    codigoMovimento_->setCurrentIndex(0);
    sinal_->setCurrentIndex(kSinalMais);
}

void CRAZUDAForm::CodigoMovimentoEscolhido() {
    const std::string codigo = Utf8ParaCp1252(codigoMovimento_->currentText().toStdString());
    // The account's own rule wins over the general one: for account 15 and code "0123" the keys
    // tried are "15-0123" and then "0-0123". Without a match only the description is cleared, and
    // the sign stays as it was.
    auto regra = indiceRegras_.find(std::to_string(conta_) + "-" + codigo);
    if (regra == indiceRegras_.end()) {
        regra = indiceRegras_.find("0-" + codigo);
    }
    if (regra == indiceRegras_.end()) {
        descricaoMovimento_->clear();
        return;
    }
    const _REG_PROP_CONC_TESBAN_PS& r = regras_[regra->second];
    descricaoMovimento_->setText(Texto(r.cDescricaoMovimento, sizeof r.cDescricaoMovimento));
    // A rule whose iPosGradeContabilEntrada is 0 while iPosGradeContabil is not selects minus;
    // every other rule selects plus.
    const bool saida = r.iPosGradeContabilEntrada == 0 && r.iPosGradeContabil != 0;
    sinal_->setCurrentIndex(saida ? kSinalMenos : kSinalMais);
}

void CRAZUDAForm::AtualizaFilial() {
    filial_ = campoFilial_->Filial();
    nomeFilial_->setText(campoFilial_->Nome(filial_));
    MostraConta();
}

void CRAZUDAForm::AtualizaConta() {
    conta_ = campoConta_->Conta();
    MostraConta();
}

// The balance is cleared first, so with no account, no statement object or a failed read it stays
// empty instead of showing the previous account's balance.
void CRAZUDAForm::MostraConta() {
    descricaoConta_->setText(campoConta_->Descricao(conta_));
    saldo_->clear();
    ITQCL_Extrato* extrato = doc_->Extrato();
    if (conta_ == 0 || extrato == nullptr) {
        return;
    }
    CURRENCY saldo{};
    try {
        if (SUCCEEDED(extrato->GetSaldoConta(filial_, conta_, DataHoje(), &saldo))) {
            saldo_->SetValor(saldo);
        }
    } catch (const CTQException&) {
        // The program clock cannot tell today: the balance stays empty.
    }
}

// Fills every field from the loaded entry under a wait cursor. HabilitaCampos runs before
// PreparaAlteracao because enabling the fields would turn the account field back on; branch and
// account stay locked while the entry is shown.
void CRAZUDAForm::CarregaLancamento(uint16_t filial, uint16_t conta, const tagREGEXT_BANPS& e) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Set first because SincronizaModo reads it, so a later state change cannot reopen a
    // reconciled entry for typing.
    conciliadoCarregado_ = e.lNumeroConciliacao > 0;

    campoFilial_->SetFilial(filial);
    filial_ = filial;
    nomeFilial_->setText(campoFilial_->Nome(filial_));
    campoConta_->SetConta(conta);
    conta_ = conta;
    MostraConta();
    data_->SetData(DataDoLancamento(e));
    documento_->setText(e.Documento != 0 ? QString::number(e.Documento) : QString());
    sinal_->setCurrentIndex(e.Natureza == '-' ? kSinalMenos : kSinalMais);
    valor_->SetValor(e.Valor);
    codigoMovimento_->setEditText(Texto(e.cCodigoMvtoBco, sizeof e.cCodigoMvtoBco));
    descricaoMovimento_->setText(Texto(e.cHistBco, sizeof e.cHistBco));

    legenda_->setText(LegendaConsulta(e.cTipoConciliacao));
    HabilitaCampos(!conciliadoCarregado_);
    PreparaAlteracao();
    QGuiApplication::restoreOverrideCursor();
}

void CRAZUDAForm::HabilitaCampos(bool habilitados) {
    for (QWidget* campo :
         std::initializer_list<QWidget*>{campoConta_, data_, documento_, sinal_, valor_}) {
        campo->setEnabled(habilitados);
    }
    // Code and description also depend on whether the branch uses movement codes.
    codigoMovimento_->setEnabled(habilitados && usaCodigoMovimento_);
    descricaoMovimento_->setEnabled(habilitados && usaCodigoMovimento_);
}

void CRAZUDAForm::PreparaAlteracao() {
    campoFilial_->setEnabled(false);
    campoConta_->setEnabled(false);
}

void CRAZUDAForm::PreparaInclusao() {
    legenda_->setText(QStringLiteral("Inclusão"));
    campoFilial_->setEnabled(!umaFilial_);
    HabilitaCampos(true);
}

// Branch, account and date are kept, so consecutive entries only need the remaining fields.
// Clearing the reconciled flag lets SincronizaModo re-enable the fields in inclusion mode.
void CRAZUDAForm::LimpaFormulario() {
    valor_->SetValor(CURRENCY{});
    documento_->clear();
    // The empty item is missing before any rules are loaded; in that case only the edit text is
    // cleared.
    const int vazio = codigoMovimento_->findText(QString());
    if (vazio >= 0) {
        codigoMovimento_->setCurrentIndex(vazio);
    }
    codigoMovimento_->setEditText(QString());
    descricaoMovimento_->clear();
    sinal_->setCurrentIndex(kSinalMais);
    conciliadoCarregado_ = false;
    SincronizaModo();
}

void CRAZUDAForm::SincronizaModo() {
    if (doc_->EmInclusao() && !conciliadoCarregado_) {
        PreparaInclusao();
    }
}

// On a company change everything goes, rules included, so no code from the old company remains.
void CRAZUDAForm::LimpaTudo() {
    campoFilial_->clear();
    nomeFilial_->clear();
    campoConta_->clear();
    filial_ = 0;
    conta_ = 0;
    MostraConta();
    data_->clear();
    LimpaFormulario();
    regras_.clear();
    indiceRegras_.clear();
    codigoMovimento_->clear();
    legenda_->setText(QStringLiteral("Inclusão"));
}

// Focus goes to the first empty, enabled field among branch and account, or else to the date.
void CRAZUDAForm::PosicionaFoco() {
    if (campoFilial_->text().isEmpty() && campoFilial_->isEnabled()) {
        campoFilial_->setFocus();
    } else if (campoConta_->text().isEmpty() && campoConta_->isEnabled()) {
        campoConta_->setFocus();
    } else {
        data_->setFocus();
    }
}

void CRAZUDAForm::HabilitaFormulario(bool habilitado) {
    setEnabled(habilitado);
}

uint16_t CRAZUDAForm::DefineCodigoFilial(const std::string& codigo) {
    campoFilial_->setText(QString::fromStdString(codigo));
    AtualizaFilial();
    // Returns the branch number that AtualizaFilial resolved from the code.
    return filial_;
}

void CRAZUDAForm::DefineConta(uint16_t conta) {
    campoConta_->SetConta(conta);
    conta_ = conta;
    MostraConta();
}

void CRAZUDAForm::DefineData(const std::string& texto) {
    data_->SetData(TextoParaData(texto));
}

// Returns false so that validation can end with return Falha(campo).
bool CRAZUDAForm::Falha(QWidget* campo) {
    campo->setFocus();
    if (auto* edicao = qobject_cast<QLineEdit*>(campo)) {
        edicao->selectAll();
    }
    return false;
}

// Checks the fields in order and stops at the first failure, focusing that field. Along the way it
// stores filial_ and conta_, which Grava then uses.
bool CRAZUDAForm::Valida() {
    filial_ = campoFilial_->Filial();
    if (filial_ == 0) {
        MostraMensagemCL(5822);
        return Falha(campoFilial_);
    }
    // An empty account and a typed account that resolves to 0 get different messages.
    if (campoConta_->text().trimmed().isEmpty()) {
        MostraMensagemCL(5832);
        return Falha(campoConta_);
    }
    conta_ = campoConta_->Conta();
    if (conta_ == 0) {
        MostraMensagemCL(5823);
        return Falha(campoConta_);
    }
    const uint16_t data = data_->Data();
    if (data == 0) {
        MostraMensagemCL(5801);
        return Falha(data_);
    }
    // A supervisor may date entries outside the company's period.
    if (!doc_->Supervisor() && !DataNoPeriodo(data, doc_->InicioEmpresa(), doc_->FimEmpresa())) {
        MostraAviso(QStringLiteral("A data está fora do período"));
        return Falha(data_);
    }
    if (sinal_->currentIndex() < 0) {
        MostraMensagemCL(5803);
        return Falha(sinal_);
    }
    const CURRENCY valor = valor_->Valor();
    // Zero and negative values are refused: the direction comes from the sign field, so the value
    // itself is positive.
    if (valor.int64 <= 0) {
        MostraMensagemCL(5802);
        return Falha(valor_);
    }
    if (valor.int64 > kMaiorValorLancamento) {
        MostraAviso(QString::fromStdString("O valor do lançamento não pode passar de " +
                                           FormataValor(CURRENCY{kMaiorValorLancamento}) + "."));
        return Falha(valor_);
    }
    return true;
}

// An alteration starts from the loaded entry, keeping every field the form does not show; an
// inclusion starts from a zeroed record. Either way the entry is saved unreconciled, with DocGrupo
// 0, and the date bytes are zeroed before the new date is written.
void CRAZUDAForm::PreencheLancamento(tagREGEXT_BANPS& e) const {
    const tagREGEXT_BANPS& carregado = doc_->Selecao().Lancamento();
    const bool alteracao = !doc_->Selecao().EmInclusao();
    e = alteracao ? carregado : tagREGEXT_BANPS{};
    e.Valor = valor_->Valor();
    e.Conciliado = 'N';
    e.Natureza = sinal_->currentIndex() == kSinalMenos ? '-' : '+';
    e.DocGrupo = 0;
    e.Documento = documento_->text().toInt();
    std::memset(e.Data, 0, sizeof e.Data);
    DataParaTextoExato(data_->Data(), e.Data);
    // A code or description shown unchanged keeps its stored bytes: codes read from bank files
    // are longer than the ones typed here.
    const QString codigo = codigoMovimento_->currentText();
    // A code "123456" read from a bank file and shown unchanged is kept whole, while a code typed
    // as "123456" is stored as "1234".
    if (!alteracao || codigo != Texto(carregado.cCodigoMvtoBco, sizeof carregado.cCodigoMvtoBco)) {
        CopiaTexto(codigo, e.cCodigoMvtoBco, sizeof e.cCodigoMvtoBco, kTamanhoCodigoDigitado);
    }
    const QString historico = descricaoMovimento_->text();
    if (!alteracao || historico != Texto(carregado.cHistBco, sizeof carregado.cHistBco)) {
        CopiaTexto(historico, e.cHistBco, sizeof e.cHistBco, sizeof e.cHistBco - 1);
    }
    // The selection's branch equals filial_ here, because Grava calls MudaFilialConta before
    // filling.
    e.iFilial = doc_->Selecao().Filial();
    e.iConta = conta_;
}

bool CRAZUDAForm::Grava() {
    // Moving focus first makes the field being edited finish its editing before the values are
    // read.
    ok_->setFocus();
    if (conciliadoCarregado_) {
        MostraAviso(QStringLiteral(
            "Este lançamento está conciliado e não pode ser gravado.\n\n"
            "Para incluir um novo lançamento, use Incluir ou Limpar antes de digitá-lo."));
        return false;
    }
    if (!Valida() || !doc_->EmpresaAberta()) {
        return false;
    }
    ITQCL_Extrato* extrato = doc_->Extrato();
    if (extrato == nullptr) {
        MostraAviso(
            QStringLiteral("Sem conexão com o servidor de conciliação: o lançamento não "
                           "foi gravado.\n\nPressione F5 (Atualizar) para conectar de "
                           "novo."));
        return false;
    }
    SelecaoSessao& selecao = doc_->Selecao();
    // The selection takes the form's branch and account before the statement is checked;
    // PreencheLancamento reads the branch back from it.
    selecao.MudaFilialConta(filial_, conta_);
    // An alteration writes at the loaded entry's record number: the record there, in the
    // statement the form names, must be that entry.
    const bool alteracao = !selecao.EmInclusao();
    const tagREGEXT_BANPS carregado = selecao.Lancamento();
    bool confere = true;
    // An alteration checks that the record at the loaded entry's number is still that entry. An
    // inclusion opens the statement of the form's account and branch, with the account passed
    // first.
    const HRESULT hr = alteracao ? ConfereLancamento(*extrato, filial_, conta_, carregado, &confere)
                                 : extrato->InicializaExtrato(conta_, filial_);
    if (FAILED(hr)) {
        // Saving now would write to the statement of the account opened before.
        doc_->TrataErro(hr, 203106, 39, kFonte, __LINE__);
        return false;
    }
    if (!confere) {
        AvisaLancamentoDiferente(filial_, conta_, carregado);
        return false;
    }
    // The record is the document's own, and it is filled in place before GravaLancamento is
    // called.
    tagREGEXT_BANPS& e = doc_->LancamentoGravado();
    PreencheLancamento(e);
    // On failure the fields stay as typed.
    if (FAILED(doc_->GravaLancamento())) {
        return false;
    }
    // Showing a new account's month in the tree puts its first day in the date field; the next
    // entry starts from the date just typed.
    const uint16_t data = data_->Data();
    selecao.RegistraGravacao(e, alteracao);
    data_->SetData(data);
    selecao.VoltaInclusao();
    MostraConta();
    emit Gravado();
    return true;
}

// Enter on Cancel does nothing. With TestarEnter set, Enter moves to the next field unless focus
// is on OK; otherwise Enter saves from any field.
void CRAZUDAForm::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() != Qt::Key_Return && evento->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(evento);
        return;
    }
    QWidget* foco = focusWidget();
    if (foco == cancelar_) {
        return;
    }
    if (doc_->TestarEnter() && foco != ok_) {
        focusNextChild();
        return;
    }
    Grava();
}
