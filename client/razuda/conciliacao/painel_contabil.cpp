/*
 * Shows the accounting reconciliation of a period. Busca creates the server object on first use,
 * asks it to reconcile, then reads both lists; Carrega sorts them by date and hands them to the
 * two read-only models. The journal model gets its account names and descriptions back through
 * NomeConta and Descricao. Account names and history names are cached for the panel's life, while
 * composed descriptions are dropped on every load. The history connection opens lazily and is
 * finalized on destruction only if it opened; the server object is finalized there too.
 */
#include "client/razuda/conciliacao/painel_contabil.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "client/razuda/conciliacao/tabela_conciliacao.h"
#include "client/razuda/sessao/documento.h"
#include "foundation/dates.h"
#include "foundation/text.h"
#include "server/host/rpc/activation.h"
#include "server/reports/comum/compor_historico.h"

namespace {

// Component, source and error codes passed to the document's TrataErro. Each error code marks the
// stage that failed.
constexpr uint32_t kComponente = 42;
constexpr const char* kFonte = "ConciliacaoContabil";
constexpr uint32_t kErroCria = 203378;
constexpr uint32_t kErroConcilia = 203386;
constexpr uint32_t kErroListas = 203394;
constexpr uint32_t kErroFinaliza = 203408;

// Reads a fixed-size field: stops at the first zero or at the field's end, converts from CP1252,
// then trims.
QString Texto(const char* texto, std::size_t tamanho) {
    return QString::fromStdString(Cp1252ParaUtf8(std::string_view(texto, strnlen(texto, tamanho))))
        .trimmed();
}

}  // namespace

PainelContabil::PainelContabil(CRAZUDADoc* documento, QWidget* pai)
    : QWidget(pai),
      doc_(documento),
      extratos_(new ModeloContabilExtrato(this)),
      lancamentos_(new ModeloContabilLancamentos(this)),
      tabelaExtrato_(new TabelaConciliacao(this)),
      tabelaLancamentos_(new TabelaConciliacao(this)),
      totaisExtrato_(new QLabel(this)),
      totaisLancamentos_(new QLabel(this)) {
    // The lambdas capture this; the models they are handed to are children of this widget.
    lancamentos_->SetNomes([this](uint16_t conta) { return NomeConta(conta); },
                           [this](const _SORT_LANCAMENTOS& l) { return Descricao(l); });
    // Nothing can be chosen in either table, since this tab only shows.
    extratos_->SetEscolhivel(false);
    lancamentos_->SetEscolhivel(false);
    tabelaExtrato_->SetModelo(extratos_);
    tabelaLancamentos_->SetModelo(lancamentos_);

    QSplitter* divisor = DoisLados(QStringLiteral("Extrato bancário"), tabelaExtrato_,
                                   totaisExtrato_, QStringLiteral("Lançamentos contábeis da conta"),
                                   tabelaLancamentos_, totaisLancamentos_, this);
    // The splitter shares its space 4 to 5, giving the journal side the larger part.
    divisor->setStretchFactor(0, 4);
    divisor->setStretchFactor(1, 5);
    auto* nota = new QLabel(
        QStringLiteral(
            "Consulta: o extrato comparado com os lançamentos contábeis da conta bancária "
            "no período. Nada é gravado."),
        this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(divisor, 1);
    layout->addWidget(nota);
    // Fills the labels with empty totals before the first load.
    AtualizaTotais();
}

PainelContabil::~PainelContabil() {
    // The server object is finalized first. The history connection is finalized only when it
    // reached 1 (ready), not when it is -1 (untried) or 0 (failed).
    Finaliza();
    if (historicosProntos_ == 1) {
        conexaoHistorico_.Finaliza();
    }
}

void PainelContabil::Finaliza() {
    // Reset even when Finaliza fails, so the same object is never finalized twice.
    if (conciliacao_) {
        if (const HRESULT hr = conciliacao_->Finaliza(); FAILED(hr)) {
            doc_->TrataErro(hr, kErroFinaliza, kComponente, kFonte, __LINE__);
        }
        conciliacao_.reset();
    }
}

HRESULT PainelContabil::Busca(const PeriodoConciliacao& periodo,
                              std::vector<_SORT_EXTRATO>* extratos,
                              std::vector<_SORT_LANCAMENTOS>* lancamentos, uint32_t* codigo) {
    *codigo = kErroCria;
    // Created once and reused across loads; Carrega drops it after a failure, so the next load
    // builds a new one.
    if (!conciliacao_) {
        std::unique_ptr<ITQCL_Conciliacao> novo;
        HRESULT hr = rivedu::CriaInstancia(CLSID_TQCL_Conciliacao, &novo);
        if (SUCCEEDED(hr)) {
            hr = novo->Inicializa(doc_->Empresa(), doc_->Usuario(), doc_->Sessao());
        }
        if (FAILED(hr)) {
            return hr;
        }
        // Kept only after Inicializa succeeded, so no half-initialized object stays in
        // conciliacao_.
        conciliacao_ = std::move(novo);
    }
    *codigo = kErroConcilia;
    uint16_t quantidadeLancamentos = 0;
    uint16_t quantidadeExtratos = 0;
    // Concilia runs the reconciliation and yields the two counts. The vectors must be sized to
    // those counts before the two Busca calls write into data().
    HRESULT hr = conciliacao_->Concilia(periodo.filial, periodo.conta, periodo.inicio, periodo.fim,
                                        &quantidadeLancamentos, &quantidadeExtratos);
    if (FAILED(hr)) {
        return hr;
    }
    *codigo = kErroListas;
    extratos->resize(quantidadeExtratos);
    lancamentos->resize(quantidadeLancamentos);
    hr = conciliacao_->BuscaMovimentoConciliado(quantidadeExtratos, extratos->data());
    if (SUCCEEDED(hr)) {
        hr = conciliacao_->BuscaLancamentosConciliados(quantidadeLancamentos, lancamentos->data());
    }
    return hr;
}

bool PainelContabil::Carrega(const PeriodoConciliacao& periodo) {
    std::vector<_SORT_EXTRATO> extratos;
    std::vector<_SORT_LANCAMENTOS> lancamentos;
    uint32_t codigo = 0;
    const HRESULT hr = Busca(periodo, &extratos, &lancamentos, &codigo);
    if (FAILED(hr)) {
        // Dropped so the next Carrega creates and initializes a fresh object. The lists are
        // emptied because a failed read may have filled them in part.
        conciliacao_.reset();
        extratos.clear();
        lancamentos.clear();
        doc_->TrataErro(hr, codigo, kComponente, kFonte, __LINE__);
    }
    // Runs on every load, even a failed one. It clears the cached descriptions, so complements
    // changed since the last load are read again.
    AbreComplementos();
    // The server gives both lists by amount; people read them by date.
    const auto porData = [](const auto& a, const auto& b) { return DataAntes(a.Data, b.Data); };
    // The sort is stable, so entries of the same date keep the server's order by amount.
    std::stable_sort(extratos.begin(), extratos.end(), porData);
    std::stable_sort(lancamentos.begin(), lancamentos.end(), porData);
    extratos_->Carrega(std::move(extratos));
    lancamentos_->Carrega(std::move(lancamentos));
    AtualizaTotais();
    return SUCCEEDED(hr);
}

void PainelContabil::Filtra(FiltroSituacao filtro) {
    extratos_->Filtra(filtro);
    lancamentos_->Filtra(filtro);
    AtualizaTotais();
}

void PainelContabil::AtualizaTotais() {
    totaisExtrato_->setText(TextoTotais(extratos_->TotaisVisiveis(), QStringLiteral("Créditos"),
                                        QStringLiteral("Débitos")));
    totaisLancamentos_->setText(TextoTotais(lancamentos_->TotaisVisiveis(),
                                            QStringLiteral("Entradas (D)"),
                                            QStringLiteral("Saídas (C)")));
}

QString PainelContabil::NomeConta(uint16_t conta) {
    const auto conhecida = contas_.find(conta);
    if (conhecida != contas_.end()) {
        return conhecida->second;
    }
    REG_CONTA_PLANO registro{};
    QString nome = QString::number(conta);
    // Account 0 is never looked up, and a failed read (non-zero from Le) keeps the bare number.
    // Either result is cached, so each account is read at most once per panel.
    if (conta != 0 && doc_->ConexaoPlano().Le(conta, registro) == 0) {
        nome = Texto(registro.cCodigo, sizeof registro.cCodigo) + QLatin1Char(' ') +
               Texto(registro.cNome, sizeof registro.cNome);
    }
    return contas_.emplace(conta, nome).first->second;
}

QString PainelContabil::NomeHistorico(int16_t historico) {
    const auto conhecido = historicos_.find(historico);
    if (conhecido != historicos_.end()) {
        return conhecido->second;
    }
    // Tried on the first call only. The 1 or 0 result sticks, so a failed opening is not retried.
    if (historicosProntos_ < 0) {
        historicosProntos_ =
            conexaoHistorico_.Inicializa(doc_->Empresa(), doc_->Usuario(), doc_->Sessao()) >= 0;
    }
    REG_HISTORICO registro{};
    // History 0 shows as empty and other codes start as their number. Only positive codes are
    // looked up.
    QString nome = historico == 0 ? QString() : QString::number(historico);
    if (historico > 0 && historicosProntos_ == 1 &&
        conexaoHistorico_.Le(static_cast<uint16_t>(historico), registro) == 0) {
        nome = Texto(registro.cDescricao, sizeof registro.cDescricao);
    }
    return historicos_.emplace(historico, nome).first->second;
}

void PainelContabil::AbreComplementos() {
    descricoes_.clear();
    CriaEInicializa(complementos_,
                    [this](IEntryComplements& c) { return c.Inicializa(doc_->Empresa()); });
}

QString PainelContabil::Descricao(const _SORT_LANCAMENTOS& lancamento) {
    const uint16_t mesAno = MesAnoDaData(lancamento.Data);
    // The month is part of the key because the complement is read by month-year and offset.
    const auto chave = std::make_tuple(mesAno, lancamento.Complemento, lancamento.CodHis);
    if (const auto composta = descricoes_.find(chave); composta != descricoes_.end()) {
        return composta->second;
    }
    const QString historico = NomeHistorico(lancamento.CodHis);
    std::string complemento;
    // There is no complement when the offset is 0, the complements did not open, or the read is
    // not S_OK. The text is cleared then, in case a failed read wrote into it.
    if (lancamento.Complemento != 0 && complementos_ &&
        complementos_->ReadComplement(mesAno, static_cast<uint32_t>(lancamento.Complemento),
                                      complemento) == S_OK) {
        // Keeps only the text before the first '\r': "NF 123\r\nobs" gives "NF 123".
        complemento = Cp1252ParaUtf8(complemento.substr(0, complemento.find('\r')));
    } else {
        complemento.clear();
    }
    const QString descricao =
        QString::fromStdString(ComporHistorico(historico.toStdString(), complemento));
    return descricoes_.emplace(chave, descricao).first->second;
}
