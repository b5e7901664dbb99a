/*
 * Builds and drives the tree of branches, bank accounts and months that the statements side
 * selects from. ConstroiArvore fills it from the server's branch and account indexes, and
 * InsereFilial, InsereConta and InsereMeses create the nodes, with InsereMeses adding months under
 * each account. Every branch and account node is also kept in `indice_` under a text key, which
 * the lookups use. A change of the current node is turned into a branch or statement choice in the
 * session's selection. The selection's signals move the tree back to an entry's month or a
 * requested month. `pronta_` mutes selection handling while the tree is being cleared or rebuilt.
 */
#include "client/razuda/extratos/arvore_extratos.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <vector>

#include "client/razuda/extratos/textos_arvore.h"
#include "client/razuda/sessao/documento.h"
#include "foundation/dates.h"
#include "foundation/suite/campos_texto.h"
#include "foundation/text.h"

namespace {

// What each node carries.
constexpr int kNivel = Qt::UserRole;       // 0 root, 1 branch, 2 account, 3 month
constexpr int kFilial = Qt::UserRole + 1;  // branch number
constexpr int kConta = Qt::UserRole + 2;   // account number
constexpr int kMesAno = Qt::UserRole + 3;  // month-year of a month node
constexpr int kNivelFilial = 1;
constexpr int kNivelConta = 2;
constexpr int kNivelMes = 3;
constexpr const char* kFonte = "RAZUDAView";

// Reads a number stored in column 0 under `papel`, truncated to 16 bits.
uint16_t Dado(const QTreeWidgetItem* no, int papel) {
    return static_cast<uint16_t>(no->data(0, papel).toUInt());
}

// Climbs from a node to the first ancestor (or itself) whose level is at most `nivel`: a month
// node (3) asked for level 1 goes month, then account, then branch.
QTreeWidgetItem* Subindo(QTreeWidgetItem* no, int nivel) {
    while (no && no->data(0, kNivel).toInt() > nivel) {
        no = no->parent();
    }
    return no;
}

}  // namespace

CRAZUDAView::CRAZUDAView(CRAZUDADoc* documento, QWidget* pai) : QTreeWidget(pai), doc_(documento) {
    setHeaderHidden(true);
    setColumnCount(1);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setUniformRowHeights(true);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    // The current-item signal is the only path from a click to the session's selection.
    connect(this, &QTreeWidget::currentItemChanged, this, &CRAZUDAView::SelecaoMudou);
    SelecaoSessao* selecao = &doc_->Selecao();
    connect(selecao, &SelecaoSessao::LancamentoForaDaGrade, this,
            &CRAZUDAView::MostraExtratoDoLancamento);
    // Leaves `*mostrado` untouched when the month node is absent, so the sender keeps its own
    // default.
    connect(selecao, &SelecaoSessao::MesPedido, this,
            [this](uint16_t filial, uint16_t conta, uint16_t mesAno, bool* mostrado) {
                QTreeWidgetItem* mes =
                    NoDoMes(filial, conta, QString::fromStdString(TextoNoMes(mesAno)));
                if (mes != nullptr) {
                    setCurrentItem(mes);
                    scrollToItem(mes);
                    *mostrado = true;
                }
            });
}

void CRAZUDAView::LimpaArvore() {
    // clear() can emit currentItemChanged; with `pronta_` false SelecaoMudou ignores it. The index
    // is emptied first because clear() deletes the items it points to.
    pronta_ = false;
    indice_.clear();
    clear();
    pronta_ = true;
}

std::string CRAZUDAView::TextoFilial(uint16_t filial) {
    REG_FILIAL reg{};
    ITQCN_Filial* servidor = doc_->Filial();
    // Without a branch server object the node text is built from the number alone.
    if (servidor == nullptr) {
        return TextoNoFilial(filial, std::string());
    }
    if (const HRESULT hr = servidor->Le(filial, reg); FAILED(hr)) {
        doc_->TrataErro(hr, 203084, 8, "RAZUDADoc", __LINE__);
    }
    return TextoNoFilial(reg.iCodigo, Cp1252ParaUtf8(TextoCampo(reg.cNome)));
}

std::string CRAZUDAView::TextoConta(uint16_t conta) {
    REG_CONTA_PLANO reg{};
    // An account the chart of accounts cannot read gets empty text.
    if (doc_->ConexaoPlano().Le(conta, reg) != 0) {
        return std::string();
    }
    _REG_BANCO_ps banco;
    std::string agencia;
    std::string numero;
    // Agency and account number stay empty when the bank record cannot be read.
    if (doc_->ConexaoBanco().Le(conta, banco) == 0) {
        agencia = banco.cAgencia;
        numero = banco.cNumeroConta;
    }
    return TextoNoConta(Cp1252ParaUtf8(TextoCampo(reg.cCodigo)),
                        Cp1252ParaUtf8(TextoCampo(reg.cNome)),
                        Cp1252ParaUtf8(TextoCampo(reg.cCodigoReduzido)), agencia, numero);
}

void CRAZUDAView::ConstroiArvore() {
    // Muted during the build so inserting nodes does not trigger selections; restored at the end
    // together with the cursor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    pronta_ = false;
    auto* raiz = new QTreeWidgetItem(this, {QStringLiteral("Filial")});
    raiz->setData(0, kNivel, 0);
    // InsereFilial finds the root through this key, so the root must exist before any branch is
    // inserted.
    indice_["Filial"] = raiz;
    ITQCL_Extrato* extrato = doc_->Extrato();
    uint16_t n = 0;
    if (extrato != nullptr) {
        if (const HRESULT hr = extrato->BuscaQuantidadeFiliais(&n); FAILED(hr)) {
            doc_->TrataErro(hr, 203165, 39, kFonte, __LINE__);
            // A failed count leaves only the root. `extrato` is dereferenced below only when `n` >
            // 0, which needs a non-null `extrato`.
            n = 0;
        }
    }
    std::vector<_REG_INDEX_FILIALPS> filiais(n);
    if (n > 0) {
        if (const HRESULT hr = extrato->BuscaPonteirosFilial(n, filiais.data()); FAILED(hr)) {
            doc_->TrataErro(hr, 203173, 39, kFonte, __LINE__);
            filiais.clear();
        }
    }
    for (const _REG_INDEX_FILIALPS& filial : filiais) {
        QTreeWidgetItem* noFilial = InsereFilial(filial, false);
        std::vector<_REG_INDEX_CONTAPS> contas(filial.TotalContas);
        // A branch with no accounts, or whose account fetch fails, keeps its node but gets no
        // children; the failure is not reported.
        if (contas.empty() || doc_->Extrato() == nullptr ||
            FAILED(doc_->Extrato()->BuscaPonteirosConta(filial.Filial, filial.TotalContas,
                                                        contas.data()))) {
            continue;
        }
        for (const _REG_INDEX_CONTAPS& conta : contas) {
            // Account number 0 is skipped.
            if (conta.Conta != 0) {
                InsereConta(noFilial, conta.Conta, false);
            }
        }
    }
    raiz->setExpanded(true);
    pronta_ = true;
    QGuiApplication::restoreOverrideCursor();
}

QTreeWidgetItem* CRAZUDAView::InsereFilial(const _REG_INDEX_FILIALPS& filial, bool emOrdem) {
    QTreeWidgetItem* raiz = indice_["Filial"];
    const std::string texto = TextoFilial(filial.Filial);
    auto* no = new QTreeWidgetItem({QString::fromStdString(texto)});
    no->setData(0, kNivel, kNivelFilial);
    no->setData(0, kFilial, filial.Filial);
    int lugar = raiz->childCount();
    // Finds the first child whose numeric code (first five characters) is not below the new one:
    // with children 1, 3 and 7, code 5 goes to index 2. Without `emOrdem` the branch is appended.
    if (emOrdem) {
        const int codigo = std::stoi(texto.substr(0, 5));
        for (lugar = 0; lugar < raiz->childCount() &&
                        raiz->child(lugar)->text(0).left(5).trimmed().toInt() < codigo;
             ++lugar) {
        }
    }
    raiz->insertChild(lugar, no);
    indice_[ChaveFilial(texto)] = no;
    return no;
}

QTreeWidgetItem* CRAZUDAView::InsereConta(QTreeWidgetItem* noFilial, uint16_t conta, bool emOrdem) {
    const std::string texto = TextoConta(conta);
    auto* no = new QTreeWidgetItem({QString::fromStdString(texto)});
    no->setData(0, kNivel, kNivelConta);
    no->setData(0, kFilial, noFilial->data(0, kFilial));
    no->setData(0, kConta, conta);
    int lugar = noFilial->childCount();
    if (emOrdem) {
        // Ordering compares the account codes as text, not as numbers.
        const QString codigo = QString::fromStdString(CodigoDoNoConta(texto));
        for (lugar = 0; lugar < noFilial->childCount() &&
                        QString::fromStdString(CodigoDoNoConta(
                            noFilial->child(lugar)->text(0).toStdString())) < codigo;
             ++lugar) {
        }
    }
    noFilial->insertChild(lugar, no);
    // The key joins the branch text and the account text, so one account under two branches gets
    // two entries.
    indice_[ChaveConta(noFilial->text(0).toStdString(), texto)] = no;
    InsereMeses(no);
    return no;
}

void CRAZUDAView::InsereMeses(QTreeWidgetItem* noConta) {
    // A zero tree bound is filled from the company period and stored back in the document, so
    // later accounts reuse it.
    if (doc_->InicioArvore() == 0 || doc_->FimArvore() == 0) {
        doc_->SetPeriodoArvore(
            doc_->InicioArvore() != 0 ? doc_->InicioArvore() : doc_->InicioEmpresa(),
            doc_->FimArvore() != 0 ? doc_->FimArvore() : doc_->FimEmpresa());
    }
    for (uint16_t mes : MesesDoPeriodo(doc_->InicioArvore(), doc_->FimArvore())) {
        auto* no = new QTreeWidgetItem(noConta, {QString::fromStdString(TextoNoMes(mes))});
        no->setData(0, kNivel, kNivelMes);
        no->setData(0, kFilial, noConta->data(0, kFilial));
        no->setData(0, kConta, noConta->data(0, kConta));
        no->setData(0, kMesAno, mes);
    }
}

// Root clicks, a tree still being built and layouts mode select nothing.
void CRAZUDAView::SelecaoMudou() {
    QTreeWidgetItem* no = currentItem();
    if (!pronta_ || !doc_->ModoExtratos() || no == nullptr || no->data(0, kNivel).toInt() == 0) {
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    SelecaoSessao& selecao = doc_->Selecao();
    const QTreeWidgetItem* noFilial = Subindo(no, kNivelFilial);
    selecao.EscolheFilial(Dado(noFilial, kFilial),
                          noFilial->text(0).left(5).trimmed().toStdString());
    const int nivel = no->data(0, kNivel).toInt();
    // A branch node only chooses the branch. An account node chooses the whole company period. A
    // month node chooses day 1 to day 31 of that month, and the last argument says it is a month.
    if (nivel >= kNivelConta) {
        uint16_t inicio = doc_->InicioEmpresa();
        uint16_t fim = doc_->FimEmpresa();
        if (nivel == kNivelMes) {
            const uint16_t mes = Dado(no, kMesAno);
            inicio = DataDoMesAno(1, mes);
            fim = DataDoMesAno(31, mes);
        }
        selecao.EscolheExtrato(Dado(no, kConta), inicio, fim, nivel == kNivelMes);
    }
    QGuiApplication::restoreOverrideCursor();
}

// Scans every index entry, keeps account nodes with this branch and account, and compares each
// child's text with `mes`. The first match wins.
QTreeWidgetItem* CRAZUDAView::NoDoMes(uint16_t filial, uint16_t conta, const QString& mes) const {
    for (const auto& [chave, no] : indice_) {
        if (no->data(0, kNivel).toInt() != kNivelConta || Dado(no, kFilial) != filial ||
            Dado(no, kConta) != conta) {
            continue;
        }
        for (int i = 0; i < no->childCount(); ++i) {
            if (no->child(i)->text(0) == mes) {
                return no->child(i);
            }
        }
    }
    return nullptr;
}

bool CRAZUDAView::RestauraSelecao(uint16_t filial, uint16_t conta, uint16_t inicio, uint16_t fim) {
    QTreeWidgetItem* alvo = nullptr;
    for (const auto& [chave, no] : indice_) {
        const int nivel = no->data(0, kNivel).toInt();
        // A zero `conta` looks for the branch node, otherwise for the account node under that
        // branch.
        if (Dado(no, kFilial) != filial ||
            (conta == 0 ? nivel != kNivelFilial
                        : nivel != kNivelConta || Dado(no, kConta) != conta)) {
            continue;
        }
        alvo = no;
        break;
    }
    if (alvo == nullptr || filial == 0) {
        return false;
    }
    const uint16_t mes = MesAnoDaData(inicio);
    // Goes down to the month node only when the period runs exactly from day 1 to day 31 of
    // `inicio`'s month and that node exists; otherwise the account stays the target.
    if (conta != 0 && inicio == DataDoMesAno(1, mes) && fim == DataDoMesAno(31, mes)) {
        if (QTreeWidgetItem* noMes =
                NoDoMes(filial, conta, QString::fromStdString(TextoNoMes(mes)))) {
            alvo = noMes;
        }
    }
    // Ancestors are expanded so the target is visible before it becomes current.
    for (QTreeWidgetItem* pai = alvo->parent(); pai != nullptr; pai = pai->parent()) {
        pai->setExpanded(true);
    }
    setCurrentItem(alvo);
    scrollToItem(alvo);
    return true;
}

int CRAZUDAView::LarguraNecessaria() const {
    const QFontMetrics medidas(font());
    int maior = 0;
    // The iterator visits collapsed nodes too, so the width does not change when nodes expand.
    for (QTreeWidgetItemIterator it(const_cast<CRAZUDAView*>(this)); *it != nullptr; ++it) {
        // Depth counts from 1 for a top-level node. With indentation 20, a month node (depth 4)
        // needs 80 pixels plus its text.
        int nivel = 1;
        for (const QTreeWidgetItem* pai = (*it)->parent(); pai != nullptr; pai = pai->parent()) {
            ++nivel;
        }
        maior = std::max(maior, nivel * indentation() + medidas.horizontalAdvance((*it)->text(0)));
    }
    // Adds both frame sides, the vertical scroll bar and one average character as margin.
    return maior + 2 * frameWidth() + verticalScrollBar()->sizeHint().width() +
           medidas.averageCharWidth();
}

void CRAZUDAView::MostraExtratoDoLancamento(const tagREGEXT_BANPS& e) {
    const uint16_t data = DataDoLancamento(e);
    _REG_INDEX_FILIALPS filial{e.iFilial, 0};
    QTreeWidgetItem* noFilial = nullptr;
    // The branch is found through the same key InsereFilial stores. A missing branch or account is
    // inserted in code order, so the tree keeps its sort.
    const std::string chaveFilial = ChaveFilial(TextoFilial(e.iFilial));
    if (auto it = indice_.find(chaveFilial); it != indice_.end()) {
        noFilial = it->second;
    } else {
        noFilial = InsereFilial(filial, true);
    }
    QTreeWidgetItem* noConta = nullptr;
    if (auto it = indice_.find(ChaveConta(noFilial->text(0).toStdString(), TextoConta(e.iConta)));
        it != indice_.end()) {
        noConta = it->second;
    } else {
        noConta = InsereConta(noFilial, e.iConta, true);
    }
    noFilial->setExpanded(true);
    noConta->setExpanded(true);
    QTreeWidgetItem* noMes =
        NoDoMes(e.iFilial, e.iConta, QString::fromStdString(TextoNoMes(MesAnoDaData(data))));
    // Falls back to the account node when the entry's month lies outside the tree period.
    QTreeWidgetItem* alvo = noMes != nullptr ? noMes : noConta;
    setCurrentItem(alvo);
    scrollToItem(alvo);
}
