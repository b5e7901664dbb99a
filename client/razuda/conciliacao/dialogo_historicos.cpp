/*
 * Runs the dialog that edits the histories chosen for bank reconciliation. The constructor loads
 * the stored records into the grid and keeps a copy keyed by position in gravados_, then reads the
 * check box setting. Edits stay local: Adicionar adds or replaces a row after checks, LinhaClicada
 * loads a row for editing, and ExclusaoPedida moves a removed row into excluidos_. Only accept
 * writes, sending new or changed rows, then deletions, then the check box. The constructor shows a
 * wait cursor while it works, and reject saves the grid's columns.
 */
#include "client/razuda/conciliacao/dialogo_historicos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <utility>

#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/conciliacao/campo_historico.h"
#include "client/razuda/conciliacao/complementos_historico.h"
#include "client/razuda/conciliacao/grade_historicos.h"
#include "client/razuda/sessao/documento.h"
#include "foundation/text.h"
#include "server/host/rpc/activation.h"

namespace {

constexpr uint32_t kComponente = 41;
constexpr const char* kFonte = "SelHistoricoDlg";
constexpr uint32_t kErroCriacao = 203246;
constexpr uint32_t kErroInicializa = 203254;
constexpr uint32_t kErroLePropriedade = 203271;
constexpr uint32_t kErroGrava = 203289;
constexpr uint32_t kErroExclui = 203297;
constexpr uint32_t kErroGravaPropriedade = 203301;

constexpr uint32_t kHistoricoJaListado = 521;
constexpr uint32_t kHistoricoInvalido = 5804;
constexpr uint32_t kSemComplementoNumerico = 5818;
constexpr uint32_t kComplementoInvalido = 5819;
constexpr uint32_t kHistoricoSemDescricao = 5821;

template <size_t N>
void Copia(char (&destino)[N], const std::string& texto) {
    // Zero-fills first and copies at most N-1 bytes, so the array always ends in a terminator; a
    // longer text is cut.
    std::memset(destino, 0, N);
    std::memcpy(destino, texto.data(), std::min(texto.size(), N - 1));
}

}  // namespace

CSelHistoricoDlg::CSelHistoricoDlg(CRAZUDADoc* documento, QWidget* pai)
    : QDialog(pai),
      doc_(documento),
      grade_(new CGridHistoricos(documento, this)),
      historico_(new CampoHistorico(this)),
      nomeHistorico_(new QLabel(this)),
      complemento_(new QComboBox(this)),
      verificarPositivos_(new QCheckBox(
          QStringLiteral("Verificar a data do lançamento para valores positivos"), this)) {
    setWindowTitle(QStringLiteral("Propriedades da Conciliação Bancária"));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto* adicionar = new QPushButton(QStringLiteral("&Adicionar"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // Adicionar never becomes the Enter button; Enter goes to OK.
    adicionar->setAutoDefault(false);
    ok->setDefault(true);
    // Tall enough for about ten rows.
    grade_->setMinimumSize(420, grade_->verticalHeader()->defaultSectionSize() * 10);
    nomeHistorico_->setMinimumWidth(nomeHistorico_->fontMetrics().averageCharWidth() * 44);
    // Combo index i stands for complement number i+1.
    for (const char* entrada : {"primeiro", "segundo", "terceiro", "quarto", "quinto", "sexto",
                                "setimo", "oitavo", "nono", "décimo"}) {
        complemento_->addItem(QString::fromUtf8(entrada));
    }
    // Starts with no complement chosen, which Adicionar refuses.
    complemento_->setCurrentIndex(-1);

    auto* campos = new QGridLayout;
    auto* rotuloHistorico = new QLabel(QStringLiteral("Histórico:"), this);
    auto* rotuloComplemento = new QLabel(QStringLiteral("Complemento:"), this);
    for (QLabel* rotulo : {rotuloHistorico, rotuloComplemento}) {
        rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    campos->addWidget(rotuloHistorico, 0, 0);
    campos->addWidget(historico_, 0, 1);
    campos->addWidget(nomeHistorico_, 0, 2, 1, 2);
    campos->addWidget(rotuloComplemento, 1, 0);
    campos->addWidget(complemento_, 1, 1, 1, 2, Qt::AlignLeft);
    campos->addWidget(adicionar, 1, 3, Qt::AlignRight);
    campos->setColumnStretch(2, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(grade_);
    principal->addLayout(campos);
    principal->addWidget(verificarPositivos_);
    principal->addLayout(botoes);

    const std::pair<QWidget*, const char*> nomes[] = {{grade_, "historicos"},
                                                      {historico_, "historico"},
                                                      {nomeHistorico_, "nome"},
                                                      {complemento_, "complemento"},
                                                      {adicionar, "adicionar"},
                                                      {ok, "ok"},
                                                      {verificarPositivos_, "positivos"},
                                                      {cancelar, "cancelar"}};
    for (const auto& [campo, nome] : nomes) {
        campo->setObjectName(QString::fromLatin1(nome));
    }
    connect(historico_, &QLineEdit::editingFinished, this, &CSelHistoricoDlg::HistoricoDeixado);
    connect(grade_, &CGridHistoricos::LinhaClicada, this, &CSelHistoricoDlg::LinhaClicada);
    connect(grade_, &CGridHistoricos::ExclusaoPedida, this, &CSelHistoricoDlg::ExclusaoPedida);
    connect(adicionar, &QPushButton::clicked, this, &CSelHistoricoDlg::Adicionar);
    connect(ok, &QPushButton::clicked, this, &CSelHistoricoDlg::accept);
    connect(cancelar, &QPushButton::clicked, this, &CSelHistoricoDlg::reject);

    // The HRESULT is not checked; on failure the field knows no history and every code reads as
    // unknown.
    historico_->Inicializa(doc_->Empresa(), doc_->Usuario(), doc_->Sessao());
    if (AbrePropriedades()) {
        grade_->SetPropriedades(propriedades_.get());
        grade_->Carrega();
        for (const _REGEXTHISPS& r : grade_->Registros()) {
            // A snapshot of the stored records by position, used by accept to skip rows that did
            // not change.
            gravados_[r.Posicao] = r;
        }
        int32_t verificar = 0;
        if (const HRESULT hr = propriedades_->LePropriedade(&verificar); FAILED(hr)) {
            doc_->TrataErro(hr, kErroLePropriedade, kComponente, kFonte, __LINE__);
        } else {
            verificarPositivos_->setChecked(verificar != 0);
        }
    }
    MostraNome();
    QGuiApplication::restoreOverrideCursor();
}

CSelHistoricoDlg::~CSelHistoricoDlg() = default;

bool CSelHistoricoDlg::AbrePropriedades() {
    // propriedades_ is reset on failure, so accept can tell that no server is available.
    HRESULT hr = rivedu::CriaInstancia(CLSID_TQCL_PropriedadesCBN, &propriedades_);
    if (FAILED(hr)) {
        propriedades_.reset();
        doc_->TrataErro(hr, kErroCriacao, kComponente, kFonte, __LINE__);
        return false;
    }
    hr = propriedades_->Inicializa(doc_->Empresa(), doc_->Usuario(), doc_->Sessao());
    if (FAILED(hr)) {
        propriedades_.reset();
        doc_->TrataErro(hr, kErroInicializa, kComponente, kFonte, __LINE__);
        return false;
    }
    return true;
}

void CSelHistoricoDlg::MostraNome() {
    nomeHistorico_->setText(QString::fromStdString(Cp1252ParaUtf8(nome_)));
}

void CSelHistoricoDlg::Recusa(uint32_t mensagem, QWidget* foco) {
    MostraMensagemCL(mensagem);
    foco->setFocus();
}

void CSelHistoricoDlg::HistoricoDeixado() {
    const int32_t indice = historico_->Indhis();
    const std::string nome = historico_->Nome(indice);
    nome_.clear();
    anterior_ = 0;
    // Leaving the field empty clears the name without a message.
    if (historico_->text().trimmed().isEmpty()) {
        MostraNome();
        return;
    }
    if (indice != 0 && TemComplementoNumerico(nome)) {
        nome_ = nome;
        anterior_ = indice;
        // Rewrites the field with the stored code, e.g. a typed "42" becomes "0042".
        historico_->SetIndice(indice);
        MostraNome();
        return;
    }
    // An unknown history, or one whose name has no "*N", empties the field and explains why.
    historico_->SetIndice(0);
    MostraNome();
    MostraMensagemCL(indice == 0 ? kHistoricoInvalido : kSemComplementoNumerico);
}

void CSelHistoricoDlg::Adicionar() {
    const int32_t indice = historico_->Indhis();
    nome_ = historico_->Nome(indice);
    anterior_ = indice;
    historico_->SetIndice(indice);
    MostraNome();
    // The row being edited, found by the code remembered when it was clicked; -1 when adding.
    const int linhaAlterada = inclusao_ ? -1 : grade_->LinhaDoCodigo(codigoAlterado_);
    // Looked up after SetIndice, so it compares the normalised code.
    const int linhaIgual = grade_->LinhaDoCodigo(historico_->text());
    const int entrada = complemento_->currentIndex();
    if (indice == 0) {
        return Recusa(kHistoricoInvalido, historico_);
    }
    if (nome_.empty()) {
        return Recusa(kHistoricoSemDescricao, historico_);
    }
    // A code already in the grid is refused unless it is the row being edited.
    if (linhaIgual >= 0 && linhaIgual != linhaAlterada) {
        return Recusa(kHistoricoJaListado, historico_);
    }
    if (entrada < 0) {
        return Recusa(kComplementoInvalido, complemento_);
    }
    // The combo index is shifted to the complement number counted from 1.
    if (const uint32_t recusa = RecusaComplemento(nome_, entrada + 1); recusa != 0) {
        return Recusa(recusa, complemento_);
    }
    _REGEXTHISPS registro{};
    if (linhaAlterada >= 0) {
        // A replaced row keeps its stored position; a new row keeps 0, which marks it as not yet
        // stored.
        registro.Posicao = grade_->Registros()[static_cast<size_t>(linhaAlterada)].Posicao;
    }
    registro.iIndHis = indice;
    Copia(registro.Codigo, Utf8ParaCp1252(historico_->text().trimmed().toStdString()));
    registro.iNroComplemento = static_cast<uint16_t>(entrada + 1);
    Copia(registro.Descricao, nome_);
    if (linhaAlterada >= 0) {
        grade_->Substitui(linhaAlterada, registro);
    } else {
        grade_->Adiciona(registro);
    }
    LimpaCampos();
}

void CSelHistoricoDlg::LinhaClicada(int linha) {
    if (linha < 0 || static_cast<size_t>(linha) >= grade_->Registros().size()) {
        return;
    }
    const _REGEXTHISPS& registro = grade_->Registros()[static_cast<size_t>(linha)];
    // Only the low 16 bits are used as the history number for the field.
    historico_->SetIndice(registro.iIndHis & 0xFFFF);
    nome_ = std::string(registro.Descricao, strnlen(registro.Descricao, sizeof registro.Descricao));
    anterior_ = registro.iIndHis;
    // A stored complement of 0 gives index -1, leaving no entry chosen.
    complemento_->setCurrentIndex(registro.iNroComplemento - 1);
    // Remembered so Adicionar can find this row again even after the code field changes.
    codigoAlterado_ = TextoHistorico(registro, 0);
    inclusao_ = false;
    MostraNome();
}

void CSelHistoricoDlg::ExclusaoPedida(int linha) {
    // Kept so accept can delete the stored record; nothing is deleted before OK.
    excluidos_.push_back(grade_->Remove(linha));
    LimpaCampos();
}

void CSelHistoricoDlg::LimpaCampos() {
    historico_->clear();
    nome_.clear();
    complemento_->setCurrentIndex(-1);
    codigoAlterado_.clear();
    inclusao_ = true;
    MostraNome();
}

void CSelHistoricoDlg::accept() {
    // With no server object nothing can be written; the warning is shown and the dialog closes as
    // cancelled.
    if (!propriedades_) {
        MostraAviso(QStringLiteral("As propriedades não foram gravadas: o servidor de conciliação "
                                   "não está disponível."),
                    windowTitle());
        reject();
        return;
    }
    std::vector<_REGEXTHISPS> mostrados = grade_->Registros();
    // A pick removed and added again keeps its stored record.
    std::erase_if(excluidos_, [&mostrados](const _REGEXTHISPS& excluido) {
        const auto novo =
            std::find_if(mostrados.begin(), mostrados.end(), [&excluido](const _REGEXTHISPS& m) {
                return m.Posicao == 0 && m.iIndHis == excluido.iIndHis;
            });
        if (novo == mostrados.end()) {
            return false;
        }
        novo->Posicao = excluido.Posicao;
        return true;
    });
    for (const _REGEXTHISPS& r : mostrados) {
        const auto gravado = gravados_.find(r.Posicao);
        const bool igual = gravado != gravados_.end() && gravado->second.iIndHis == r.iIndHis &&
                           gravado->second.iNroComplemento == r.iNroComplemento;
        // Rows stored with the same history and complement are not sent; the code and description
        // are not compared.
        if (r.Posicao != 0 && igual) {
            continue;
        }
        int32_t posicao = 0;
        if (const HRESULT hr =
                propriedades_->Grava(static_cast<int32_t>(r.Posicao), r, doc_->Sessao(), &posicao);
            FAILED(hr)) {
            // A failed write is reported and the remaining rows are still sent.
            doc_->TrataErro(hr, kErroGrava, kComponente, kFonte, __LINE__);
        }
    }
    for (const _REGEXTHISPS& r : excluidos_) {
        // A removed row that was never stored has nothing to delete.
        if (r.Posicao == 0) {
            continue;
        }
        if (const HRESULT hr = propriedades_->Exclui(static_cast<int32_t>(r.Posicao)); FAILED(hr)) {
            doc_->TrataErro(hr, kErroExclui, kComponente, kFonte, __LINE__);
        }
    }
    if (const HRESULT hr =
            propriedades_->GravaPropriedade(verificarPositivos_->isChecked() ? 1 : 0);
        FAILED(hr)) {
        doc_->TrataErro(hr, kErroGravaPropriedade, kComponente, kFonte, __LINE__);
    }
    excluidos_.clear();
    QDialog::accept();
}

void CSelHistoricoDlg::reject() {
    // The grid's column layout is saved before closing, also when accept falls back here.
    grade_->SalvaColunas();
    QDialog::reject();
}
