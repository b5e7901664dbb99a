/*
 * Edits the statement filter record. The constructor builds the fields and shows the given record
 * through Mostra, and Filtro() turns the fields back into a record. accept saves that record to
 * the profile only when "Manter filtro ativado" is checked. When focus leaves a bound field,
 * SaiuDoCampo keeps the start and end of the date, value and reconciliation pairs in order by
 * rewriting the other field.
 */
#include "client/razuda/extratos/dialogo_filtro.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cstring>
#include <functional>

#include "client/razuda/app/perfil.h"
#include "client/razuda/comum/campos.h"
#include "foundation/dates.h"

namespace {

constexpr const char* kSecao = "Filtro Extratos";

// The validator accepts an empty field or only digits, at most `digitos` of them.
QLineEdit* CampoNumero(int digitos, QWidget* pai) {
    auto* campo = new QLineEdit(pai);
    campo->setAlignment(Qt::AlignRight);
    campo->setMaxLength(digitos);
    campo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digitos)), campo));
    return campo;
}

// An empty field reads as 0, which the filter treats as no bound.
uint32_t Numero(const QLineEdit* campo) {
    return campo->text().toUInt();
}

// The reverse of Numero: 0 shows as an empty field.
void SetNumero(QLineEdit* campo, int64_t numero) {
    campo->setText(numero == 0 ? QString() : QString::number(numero));
}

QLabel* Titulo(const char* texto, QWidget* pai) {
    auto* titulo = new QLabel(QString::fromUtf8(texto), pai);
    titulo->setAlignment(Qt::AlignHCenter);
    return titulo;
}

}  // namespace

// Two fields that bound one quantity; their values compare as the quantity does (0 when empty).
struct DialogoFiltro::Intervalo {
    QLineEdit* inicio;
    QLineEdit* fim;
    // `le` reads a field as a number that compares like the quantity, and `escreve` writes such a
    // number back; for dates this is the calendar order, not the stored date.
    std::function<int64_t(QLineEdit*)> le;
    std::function<void(QLineEdit*, int64_t)> escreve;
    // Whether the field that was rewritten gets its text selected.
    bool seleciona;
};

DialogoFiltro::DialogoFiltro(const REG_FILTRO_EXTRATOS& filtro, bool manter, QWidget* pai)
    : QDialog(pai),
      dataInicial_(new CampoData(this)),
      dataFinal_(new CampoData(this)),
      valorInicial_(new CampoValor(this)),
      valorFinal_(new CampoValor(this)),
      documento_(CampoNumero(8, this)),
      conciliacaoInicial_(CampoNumero(9, this)),
      conciliacaoFinal_(CampoNumero(9, this)),
      manter_(new QCheckBox(QStringLiteral("Manter filtro ativado"), this)) {
    setWindowTitle(QStringLiteral("Filtro de Extratos Bancários"));
    dataInicial_->setObjectName(QStringLiteral("dataInicial"));
    dataFinal_->setObjectName(QStringLiteral("dataFinal"));
    valorInicial_->setObjectName(QStringLiteral("valorInicial"));
    valorFinal_->setObjectName(QStringLiteral("valorFinal"));
    documento_->setObjectName(QStringLiteral("documento"));
    conciliacaoInicial_->setObjectName(QStringLiteral("conciliacaoInicial"));
    conciliacaoFinal_->setObjectName(QStringLiteral("conciliacaoFinal"));
    manter_->setObjectName(QStringLiteral("manter"));

    auto* campos = new QGridLayout;
    campos->addWidget(Titulo("Inicial", this), 0, 1);
    campos->addWidget(Titulo("Final", this), 0, 2);
    // The document row has only one field; its null second widget is skipped below.
    const std::pair<const char*, std::pair<QWidget*, QWidget*>> linhas[] = {
        {"&Período:", {dataInicial_, dataFinal_}},
        {"&Valor:", {valorInicial_, valorFinal_}},
        {"&Número Conciliação:", {conciliacaoInicial_, conciliacaoFinal_}},
        {"&Documento:", {documento_, nullptr}},
    };
    int linha = 1;
    for (const auto& [rotulo, par] : linhas) {
        auto* texto = new QLabel(QString::fromUtf8(rotulo), this);
        texto->setBuddy(par.first);
        campos->addWidget(texto, linha, 0);
        campos->addWidget(par.first, linha, 1);
        if (par.second) {
            campos->addWidget(par.second, linha, 2);
            // Each bound field reports focus loss to eventFilter, which calls SaiuDoCampo.
            par.second->installEventFilter(this);
        }
        par.first->installEventFilter(this);
        par.first->setMinimumWidth(
            fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")));
        ++linha;
    }
    campos->addWidget(manter_, linha, 0, 1, 3);

    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    auto* limpar = botoes->addButton(QStringLiteral("&Limpar"), QDialogButtonBox::ResetRole);
    connect(limpar, &QPushButton::clicked, this, &DialogoFiltro::Limpa);
    connect(botoes, &QDialogButtonBox::accepted, this, &DialogoFiltro::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &DialogoFiltro::reject);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(campos);
    principal->addSpacing(8);
    principal->addWidget(botoes);
    // The size is fixed from the layout's hint once all widgets are placed.
    setFixedSize(sizeHint());

    Mostra(filtro, manter);
}

void DialogoFiltro::Mostra(const REG_FILTRO_EXTRATOS& filtro, bool manter) {
    // When the filter is not kept, the fields open empty, while the box still follows manter.
    const REG_FILTRO_EXTRATOS f = manter ? filtro : REG_FILTRO_EXTRATOS{};
    dataInicial_->SetData(f.iDataInicial);
    dataFinal_->SetData(f.iDataFinal);
    valorInicial_->SetValor(f.vValorInicial);
    valorFinal_->SetValor(f.vValorFinal);
    // cDocumento may fill its array without a terminator, so its length is bounded by the array's
    // size.
    documento_->setText(QString::fromLatin1(
        f.cDocumento, static_cast<int>(strnlen(f.cDocumento, sizeof f.cDocumento))));
    SetNumero(conciliacaoInicial_, f.lConciliacaoInicial);
    SetNumero(conciliacaoFinal_, f.lConciliacaoFinal);
    manter_->setChecked(manter);
}

void DialogoFiltro::Limpa() {
    // Limpa empties every field and also unchecks the box.
    Mostra(REG_FILTRO_EXTRATOS{}, false);
}

REG_FILTRO_EXTRATOS DialogoFiltro::Filtro() const {
    REG_FILTRO_EXTRATOS f{};
    f.iDataInicial = dataInicial_->Data();
    f.iDataFinal = dataFinal_->Data();
    f.vValorInicial = valorInicial_->Valor();
    f.vValorFinal = valorFinal_->Valor();
    // At most 8 characters are copied; the rest of the zeroed record stays zero.
    const QByteArray documento = documento_->text().toLatin1().left(8);
    std::memcpy(f.cDocumento, documento.constData(), static_cast<std::size_t>(documento.size()));
    f.lConciliacaoInicial = Numero(conciliacaoInicial_);
    f.lConciliacaoFinal = Numero(conciliacaoFinal_);
    return f;
}

bool DialogoFiltro::Manter() const {
    return manter_->isChecked();
}

void DialogoFiltro::accept() {
    // Only a kept filter is written. An unchecked box clears the flag and leaves any earlier
    // filter bytes in the profile.
    if (Manter()) {
        PerfilAplicacao::GravaBinario(kSecao, "Filtro", BytesDoFiltro(Filtro()));
        PerfilAplicacao::GravaInteiro(kSecao, "Manter Filtro Ativo", 1);
    } else {
        PerfilAplicacao::GravaInteiro(kSecao, "Manter Filtro Ativo", 0);
    }
    QDialog::accept();
}

bool DialogoFiltro::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut) {
        SaiuDoCampo(objeto);
    }
    // The event is passed on, not consumed, so the field still loses focus as usual.
    return QDialog::eventFilter(objeto, evento);
}

void DialogoFiltro::SaiuDoCampo(QObject* campo) {
    // Dates compare through OrdemData because the stored date codes do not follow the calendar
    // past 2026 (the tests give 05/06/2027 as code 1); DataDaOrdem converts back when writing.
    auto data = [](QLineEdit* c) { return int64_t{OrdemData(static_cast<CampoData*>(c)->Data())}; };
    auto setData = [](QLineEdit* c, int64_t ordem) {
        static_cast<CampoData*>(c)->SetData(DataDaOrdem(ordem));
    };
    auto valor = [](QLineEdit* c) { return static_cast<CampoValor*>(c)->Valor().int64; };
    auto setValor = [](QLineEdit* c, int64_t v) { static_cast<CampoValor*>(c)->SetValor({v}); };
    auto numero = [](QLineEdit* c) { return int64_t{Numero(c)}; };
    // Only the reconciliation pair selects the rewritten text; the document field has no pair.
    const Intervalo intervalos[] = {
        {dataInicial_, dataFinal_, data, setData, false},
        {valorInicial_, valorFinal_, valor, setValor, false},
        {conciliacaoInicial_, conciliacaoFinal_, numero, SetNumero, true},
    };
    for (const Intervalo& i : intervalos) {
        const int64_t inicio = i.le(i.inicio);
        const int64_t fim = i.le(i.fim);
        QLineEdit* mudou = nullptr;
        // Leaving the start field: if the end is below the start, the end takes the start's value,
        // so start 10 and end 5 make the end 10. An empty end reads as 0, so a positive start also
        // fills it.
        if (campo == i.inicio && fim < inicio) {
            i.escreve(i.fim, inicio);
            mudou = i.fim;
        } else if (campo == i.fim && fim != 0 && fim < inicio) {
            i.escreve(i.inicio, fim);
            mudou = i.inicio;
        }
        if (mudou && i.seleciona) {
            mudou->selectAll();
        }
    }
}
