// The layout editor driven as a user drives it against a real rivedu: the list of layouts, the
// field grid with its additions, insertions, changes and removals, the save that rewrites the
// stored fields, the checks before a save, the lookup by name and the deletion.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <string>
#include <vector>

#include "client/razuda/app/razuda_teste.h"
#include "client/razuda/comum/dialogo_confirmacao.h"
#include "client/razuda/leiautes/campos_leiaute.h"
#include "client/razuda/leiautes/grade_campos_leiaute.h"
#include "client/razuda/leiautes/leiaute_form.h"
#include "client/razuda/leiautes/leiaute_grid.h"
#include "foundation/messages.h"
#include "foundation/systems_table.h"

namespace {

// Reads the text of a numbered message of the reconciliation system, so expectations compare with
// the same text the form shows.
std::string MensagemCL(uint32_t numero) {
    return CDEVuzeagem::BuscaTextoMensagem(numero, kSistemaConciliacao);
}

// Rows after NovoComTresCampos; positions run on from one field to the next: Data 6 covers 1-6,
// Documento 10 starts at 7 and ends at 16, and Valor 15 covers 17-31.
const std::vector<std::string> kTresCampos = {"1 Data 6 1-6", "2 Documento 10 7-16",
                                              "3 Valor 15 17-31"};

}  // namespace

class EditorLeiautes : public JanelaRazuda {
  protected:
    // Opens the main window in the layouts mode, fails at once when no window results, and makes
    // it active so keystrokes and focus changes reach it; messages shown while opening are
    // dropped, so each test counts only its own.
    void SetUp() override {
        JanelaRazuda::SetUp();
        Abre({std::string("-E") + kEmpresa, "-U1", "-Leiaute"});
        ASSERT_NE(Janela(), nullptr);
        QApplication::setActiveWindow(Janela());
        apresentador.mensagens.clear();
    }

    CLeiauteGrid* Lista() { return Janela()->GradeLeiautes(); }
    CLeiauteForm* Form() { return Janela()->FormularioLeiaute(); }

    // A missing child is recorded as a failure that names it, but null is still returned to the
    // caller.
    template <class T = QWidget>
    T* Campo(const char* nome) {
        T* campo = Form()->findChild<T*>(nome);
        EXPECT_NE(campo, nullptr) << nome;
        return campo;
    }
    CLeiauteDlgGrid* Grade() { return Campo<CLeiauteDlgGrid>("gradeCampos"); }
    QString Modo() { return Campo<QLabel>("modoLeiaute")->text(); }

    // The field grid as shown: "order kind size start-end" per row.
    std::vector<std::string> Linhas() {
        std::vector<std::string> linhas;
        const QAbstractItemModel* m = Grade()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const auto celula = [&](int c) { return m->index(r, c).data().toString(); };
            // Grid column 2 holds the kind and column 1 the size, so the cells are reordered to
            // read "order kind size start-end".
            linhas.push_back(QStringLiteral("%1 %2 %3 %4-%5")
                                 .arg(celula(0), celula(2), celula(1), celula(3), celula(4))
                                 .toStdString());
        }
        return linhas;
    }

    // An unknown kind, including an empty one, gives findText -1 and so leaves no kind selected.
    void EscolheCampo(const QString& tipo, int tamanho) {
        auto* combo = Campo<QComboBox>("nomeCampo");
        combo->setCurrentIndex(combo->findText(tipo));
        Campo<QLineEdit>("tamanhoCampo")->setText(QString::number(tamanho));
    }
    void Clica(const char* botao) { QTest::mouseClick(Campo<QPushButton>(botao), Qt::LeftButton); }
    void Adiciona(const QString& tipo, int tamanho) {
        EscolheCampo(tipo, tamanho);
        Clica("adicionar");
    }
    // Clicks the centre of the row's first cell in the viewport, so the view's own selection
    // handling runs as it does for a user.
    void ClicaLinha(QTableView* grade, int linha) {
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(linha, 0)).center());
    }
    void NovoComTresCampos(const QString& nome) {
        Campo<QLineEdit>("nomeLeiaute")->setText(nome);
        Adiciona("Data", 6);
        Adiciona("Documento", 10);
        Adiciona("Valor", 15);
    }
    void ClicaOk() { Clica("ok"); }

    // Zero when the store has no layout with that name.
    int32_t PosicaoNoServidor(const std::string& nome) {
        int32_t posicao = 0;
        _REGEXTNOMEPS registro{};
        EXPECT_EQ(Doc()->Leiautes()->ExisteLayout(nome, &posicao, &registro), S_OK);
        return posicao;
    }
    // The live fields of the stored layout in chain order: "kind size".
    std::vector<std::string> CamposNoServidor(const std::string& nome) {
        const int32_t leiaute = PosicaoNoServidor(nome);
        ITQCL_ImportacaoCBN* leiautes = Doc()->Leiautes();
        uint16_t n = 0;
        // The fields are read in three steps: their count, then their positions, then the records
        // at those positions.
        EXPECT_EQ(leiautes->BuscaQuantidadeCamposLayFixo(leiaute, &n), S_OK);
        std::vector<int32_t> posicoes(n);
        std::vector<_REGEXTLAYFIXOPS> campos(n);
        std::vector<std::string> textos;
        // With no fields the position and record reads are skipped.
        if (n > 0) {
            EXPECT_EQ(leiautes->BuscaApenasPonteirosLayFixo(leiaute, n, posicoes.data()), S_OK);
            EXPECT_EQ(leiautes->BuscaRegistrosLayFixo(leiaute, n, posicoes.data(), campos.data()),
                      S_OK);
        }
        for (const _REGEXTLAYFIXOPS& c : campos) {
            textos.push_back(NomeTipoCampo(TipoDoCampo(c)) + " " + std::to_string(c.Tamanho));
        }
        return textos;
    }
    int LinhaDaLista(const QString& nome) {
        const QAbstractItemModel* m = Lista()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->index(r, 0).data().toString() == nome) {
                return r;
            }
        }
        return -1;
    }
    // The assertion leaves only this helper; the calling test goes on.
    void MostraDaLista(const QString& nome) {
        const int linha = LinhaDaLista(nome);
        ASSERT_GE(linha, 0) << nome.toStdString();
        ClicaLinha(Lista(), linha);
    }
};

TEST_F(EditorLeiautes, CriaInsereAlteraRemoveGravaEVoltaNaOrdem) {
    // A new form has no current row, so the order edit shows the next order, 1, and cannot be
    // typed in.
    EXPECT_EQ(Modo(), "Inclusão");
    EXPECT_EQ(Lista()->model()->headerData(0, Qt::Horizontal).toString(), "Nome do Leiaute");
    const int antes = Lista()->model()->rowCount();
    EXPECT_EQ(Campo<QLineEdit>("ordemCampo")->text(), "1");
    EXPECT_FALSE(Campo("ordemCampo")->isEnabled());

    NovoComTresCampos("Banco Teste");
    EXPECT_EQ(Linhas(), kTresCampos);
    // After three additions the order moves on to 4 and the kind is cleared.
    EXPECT_EQ(Campo<QLineEdit>("ordemCampo")->text(), "4");
    EXPECT_EQ(Campo<QComboBox>("nomeCampo")->currentIndex(), -1);
    EXPECT_FALSE(Campo("alterar")->isEnabled());

    // A click on the second row shows it and opens the order for typing; a Sinal field added at
    // that order, confirmed, goes before it.
    ClicaLinha(Grade(), 1);
    EXPECT_TRUE(Campo("ordemCampo")->isEnabled());
    EXPECT_EQ(Campo<QLineEdit>("ordemCampo")->text(), "2");
    EXPECT_EQ(Campo<QComboBox>("nomeCampo")->currentText(), "Documento");
    EXPECT_TRUE(Campo("alterar")->isEnabled());
    Adiciona("Sinal", 1);
    // Adding at an order that a row already holds asks first; with no answer queued the insertion
    // still happens.
    ASSERT_EQ(apresentador.titulos.size(), 1u);
    EXPECT_EQ(apresentador.titulos[0], "Ordem de Campo já Existe");
    // Inserting Sinal 1 at order 2 shifts what follows: Documento moves from 7-16 to 8-17 and
    // Valor from 17-31 to 18-32.
    EXPECT_EQ(Linhas(), (std::vector<std::string>{"1 Data 6 1-6", "2 Sinal 1 7-7",
                                                  "3 Documento 10 8-17", "4 Valor 15 18-32"}));
    EXPECT_EQ(Grade()->LinhaAtual(), 1);

    // Answering No adds nothing.
    Campo<QLineEdit>("ordemCampo")->setText("2");
    // Answering No to the same question leaves four rows, and the second title shows that it was
    // asked again.
    apresentador.respostas = {IDNO};
    Adiciona("Desconsiderar", 3);
    EXPECT_EQ(Linhas().size(), 4u);
    EXPECT_EQ(apresentador.titulos.size(), 2u);

    // The third row's size changes; then the Sinal field goes.
    ClicaLinha(Grade(), 2);
    EscolheCampo("Documento", 8);
    Clica("alterar");
    // Documento's size goes from 10 to 8, so it covers 8-15.
    EXPECT_EQ(Linhas()[2], "3 Documento 8 8-15");
    ClicaLinha(Grade(), 1);
    Clica("remover");
    EXPECT_EQ(apresentador.mensagens.back(), "Confirma a remoção da ordem nº 2?");
    // After the removal the orders renumber and the positions close up: Documento 8 covers 7-14
    // and Valor 15 covers 15-29.
    EXPECT_EQ(Linhas(),
              (std::vector<std::string>{"1 Data 6 1-6", "2 Documento 8 7-14", "3 Valor 15 15-29"}));
    // A removal leaves no current row.
    EXPECT_EQ(Grade()->LinhaAtual(), -1);

    auto* abas = Campo<QTabWidget>("abas");
    abas->setCurrentIndex(1);
    // The counts are typed on the "Complementos" tab before returning to the first tab to press
    // OK.
    Campo<QLineEdit>("cabecalho")->setText("2");
    Campo<QLineEdit>("rodape")->setText("1");
    abas->setCurrentIndex(0);
    ClicaOk();
    EXPECT_EQ(apresentador.mensagens.size(), 3u);
    // A successful save empties the form back to a new layout, adds one row to the list and stores
    // the fields in the grid's order.
    EXPECT_EQ(Modo(), "Inclusão");
    EXPECT_TRUE(Linhas().empty());
    EXPECT_EQ(Lista()->model()->rowCount(), antes + 1);
    EXPECT_EQ(CamposNoServidor("Banco Teste"),
              (std::vector<std::string>{"Data 6", "Documento 8", "Valor 15"}));

    // Reloaded, the layout comes back with its fields in order and their positions.
    Lista()->Carrega();
    MostraDaLista("Banco Teste");
    EXPECT_EQ(Modo(), "Consulta/Alteração");
    EXPECT_TRUE(Doc()->EmAlteracao());
    EXPECT_EQ(Campo<QLineEdit>("nomeLeiaute")->text(), "Banco Teste");
    EXPECT_EQ(Linhas(),
              (std::vector<std::string>{"1 Data 6 1-6", "2 Documento 8 7-14", "3 Valor 15 15-29"}));
    EXPECT_EQ(Campo<QLineEdit>("cabecalho")->text(), "2");
    EXPECT_EQ(Campo<QLineEdit>("rodape")->text(), "1");

    Janela()->resize(1000, 720);
    QApplication::processEvents();
    Captura(Janela(), "leiautes-janela");
    Captura(Form(), "leiaute-formulario");
    abas->setCurrentIndex(1);
    Captura(Form(), "leiaute-complementos");
}

// Starts from a stored layout of five fields, removes the first row three times and saves, so only
// the last two fields should stay stored.
TEST_F(EditorLeiautes, GravarReescreveOsCamposGuardadosSemDuplicar) {
    const QString nome = "Texto em colunas fixas";
    MostraDaLista(nome);
    ASSERT_EQ(Linhas().size(), 5u);
    for (int i = 0; i < 3; ++i) {
        ClicaLinha(Grade(), 0);
        Clica("remover");
    }
    ClicaOk();
    EXPECT_EQ(CamposNoServidor(nome.toStdString()),
              (std::vector<std::string>{"Valor 15", "Sinal 1"}));

    MostraDaLista(nome);
    // Four fields appended after the two remaining ones must follow them in the stored chain.
    Adiciona("Data", 8);
    Adiciona("Documento", 6);
    Adiciona("Histórico Movimento", 30);
    Adiciona("Desconsiderar", 2);
    ClicaOk();
    const std::vector<std::string> seis = {
        "Valor 15",       "Sinal 1", "Data 8", "Documento 6", "Histórico Movimento 30",
        "Desconsiderar 2"};
    EXPECT_EQ(CamposNoServidor(nome.toStdString()), seis);

    // Saved again unchanged, it keeps its six fields.
    MostraDaLista(nome);
    // A save with no change must rewrite the same six fields, not add a second copy of them.
    ClicaOk();
    EXPECT_EQ(CamposNoServidor(nome.toStdString()), seis);
    // The three messages are the three removal confirmations; the saves add none.
    EXPECT_EQ(apresentador.mensagens.size(), 3u);
}

TEST_F(EditorLeiautes, NovoLeiauteGravadoDuasVezesNaoDuplicaCampos) {
    NovoComTresCampos("Banco Duas Vezes");
    ClicaOk();
    // After the save the list holds the new layout, and Alterar brings it back into the form.
    Lista()->Alterar();
    EXPECT_EQ(Campo<QLineEdit>("nomeLeiaute")->text(), "Banco Duas Vezes");
    Adiciona("Sinal", 1);
    ClicaOk();
    // Four fields rather than seven: the second save updated the same layout and its stored
    // fields.
    EXPECT_EQ(CamposNoServidor("Banco Duas Vezes"),
              (std::vector<std::string>{"Data 6", "Documento 10", "Valor 15", "Sinal 1"}));
}

TEST_F(EditorLeiautes, EntradasRecusadasMostramAMensagemEFocamOCampo) {
    NovoComTresCampos("Banco Recusas");
    struct Caso {
        const char* botao;
        const char* ordem;
        QString tipo;
        const char* tamanho;
        uint32_t mensagem;
        const char* foco;
    } casos[] = {
        {"adicionar", "4", "Sinal", "0", 5811, "tamanhoCampo"},
        {"adicionar", "4", "Sinal", "", 5811, "tamanhoCampo"},
        {"adicionar", "4", "", "3", 5810, "nomeCampo"},
        {"adicionar", "4", "Data", "3", 5829, "nomeCampo"},
        {"alterar", "7", "Sinal", "3", 5830, "ordemCampo"},
        {"alterar", "1", "Valor", "3", 5829, "nomeCampo"},
    };
    for (const Caso& c : casos) {
        // Selecting row 0 first makes "alterar" usable and the order edit typable for every case.
        ClicaLinha(Grade(), 0);
        Campo<QLineEdit>("ordemCampo")->setText(c.ordem);
        auto* combo = Campo<QComboBox>("nomeCampo");
        combo->setCurrentIndex(combo->findText(c.tipo));
        Campo<QLineEdit>("tamanhoCampo")->setText(c.tamanho);
        // Messages are cleared just before the click, so the first one left is the refusal.
        apresentador.mensagens.clear();
        Clica(c.botao);
        ASSERT_FALSE(apresentador.mensagens.empty()) << c.mensagem;
        EXPECT_EQ(apresentador.mensagens.front(), MensagemCL(c.mensagem));
        EXPECT_EQ(QApplication::focusWidget(), Campo(c.foco)) << c.mensagem;
        // A refused entry must leave the grid as it was.
        EXPECT_EQ(Linhas(), kTresCampos) << c.mensagem;
    }
    // A second "Desconsiderar" is welcome.
    Adiciona("Desconsiderar", 2);
    Adiciona("Desconsiderar", 3);
    EXPECT_EQ(Linhas().size(), 5u);
}

TEST_F(EditorLeiautes, GravarConfereNomeEContagensENaoGravaNada) {
    const int antes = Lista()->model()->rowCount();
    struct Caso {
        const char* nome;
        const char* cabecalho;
        const char* rodape;
        uint32_t mensagem;
        const char* foco;
    } casos[] = {
        {"   ", "0", "0", 5813, "nomeLeiaute"},
        {"Banco Contagem", "70000", "0", 5814, "cabecalho"},
        {"Banco Contagem", "0", "65536", 5815, "rodape"},
    };
    for (const Caso& c : casos) {
        Campo<QLineEdit>("nomeLeiaute")->setText(c.nome);
        Campo<QLineEdit>("cabecalho")->setText(c.cabecalho);
        Campo<QLineEdit>("rodape")->setText(c.rodape);
        apresentador.mensagens.clear();
        ClicaOk();
        // Each refusal shows exactly one message and focuses the field at fault, even on the other
        // tab.
        ASSERT_EQ(apresentador.mensagens.size(), 1u);
        EXPECT_EQ(apresentador.mensagens[0], MensagemCL(c.mensagem));
        EXPECT_EQ(QApplication::focusWidget(), Campo(c.foco));
    }
    // Nothing was saved: the list keeps its size and the store has no layout of that name.
    EXPECT_EQ(Lista()->model()->rowCount(), antes);
    EXPECT_EQ(PosicaoNoServidor("Banco Contagem"), 0);
}

TEST_F(EditorLeiautes, NomeDeLeiauteExistenteMostraEsseLeiaute) {
    auto* nome = Campo<QLineEdit>("nomeLeiaute");
    nome->setFocus(Qt::TabFocusReason);
    // The typed name differs from a stored one only in letter case; leaving the edit with Tab
    // loads that layout.
    QTest::keyClicks(nome, "texto em COLUNAS fixas");
    QTest::keyClick(nome, Qt::Key_Tab);
    EXPECT_EQ(Modo(), "Consulta/Alteração");
    // The name is replaced by the stored spelling, the list selects the layout's row and focus
    // moves on to the kind combo.
    EXPECT_EQ(nome->text(), "Texto em colunas fixas");
    EXPECT_EQ(Linhas().size(), 5u);
    EXPECT_EQ(Lista()->LinhaAtual(), LinhaDaLista("Texto em colunas fixas"));
    EXPECT_EQ(QApplication::focusWidget(), Campo("separador"));
}

TEST_F(EditorLeiautes, NomeDeOutroLeiauteNaoEGravadoPorCimaDele) {
    // Enter in the name saves without leaving the edit: the store would answer with the other
    // layout and the new fields would go into it.
    auto* nome = Campo<QLineEdit>("nomeLeiaute");
    Adiciona("Data", 6);
    nome->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(nome, "Febraban 240");
    QTest::keyClick(nome, Qt::Key_Return);
    // A single warning refuses the name; nothing was written into "Febraban 240", the typed row
    // stays and the form remains in inclusion.
    ASSERT_EQ(apresentador.mensagens.size(), 1u);
    EXPECT_EQ(apresentador.mensagens[0],
              "Já existe um leiaute com o nome \"Febraban 240\". Informe outro nome.");
    EXPECT_TRUE(CamposNoServidor("Febraban 240").empty());
    EXPECT_EQ(Linhas().size(), 1u);
    EXPECT_EQ(Modo(), "Inclusão");
}

TEST_F(EditorLeiautes, EnterNoNomeGravaETabNosBotoesTrocaDeAba) {
    auto* nome = Campo<QLineEdit>("nomeLeiaute");
    // The name is left empty here so that it can be typed and confirmed with Enter below.
    NovoComTresCampos("");
    nome->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(nome, "Banco Enter");
    QTest::keyClick(nome, Qt::Key_Return);
    // Enter in the name saved the three fields with no message shown.
    EXPECT_TRUE(apresentador.mensagens.empty());
    EXPECT_EQ(CamposNoServidor("Banco Enter").size(), 3u);

    auto* abas = Campo<QTabWidget>("abas");
    Campo("ok")->setFocus(Qt::TabFocusReason);
    // Shift+Tab from OK moves to the footer count on the "Complementos" tab.
    QTest::keyClick(Campo("ok"), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(abas->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), Campo("rodape"));
    Campo("cancelar")->setFocus(Qt::TabFocusReason);
    // Tab from Cancelar moves back to the name on the "Leiaute" tab.
    QTest::keyClick(Campo("cancelar"), Qt::Key_Tab);
    EXPECT_EQ(abas->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), nome);
}

TEST_F(EditorLeiautes, TamanhoSoComLeiauteDeTamanhoFixo) {
    auto* separador = Campo<QComboBox>("separador");
    auto* tamanho = Campo<QLineEdit>("tamanhoCampo");
    // The kind combo has eight entries; index 0 is the one that keeps the size editable.
    EXPECT_EQ(separador->count(), 8);
    EXPECT_EQ(separador->itemText(6), "OFC/OFX");
    // With a separator kind such as ";" the size edit is disabled.
    separador->setCurrentIndex(separador->findText(";"));
    EXPECT_FALSE(tamanho->isEnabled());
    separador->setCurrentIndex(0);
    EXPECT_TRUE(tamanho->isEnabled());

    // Above 255 the keystroke is refused; leaving it with 0 puts 1 back.
    tamanho->setFocus(Qt::TabFocusReason);
    tamanho->clear();
    // The third digit would make 256, so it is refused and "25" stays.
    QTest::keyClicks(tamanho, "256");
    EXPECT_EQ(tamanho->text(), "25");
    tamanho->clear();
    QTest::keyClicks(tamanho, "0");
    // Leaving the edit with 0 shows a message and puts 1 back.
    QTest::keyClick(tamanho, Qt::Key_Tab);
    ASSERT_EQ(apresentador.mensagens.size(), 1u);
    EXPECT_EQ(apresentador.mensagens[0], "O tamanho do campo deve ser maior que zero.");
    EXPECT_EQ(tamanho->text(), "1");
}

TEST_F(EditorLeiautes, ExcluirPedeConfirmacao) {
    const QString nome = "Texto separado por ; (CSV)";
    const int antes = Lista()->model()->rowCount();
    // The first pass answers No and must keep the layout; the second answers Yes and deletes it.
    for (int resposta : {CConfirmaExclusaoDlg::kBotaoNao, CConfirmaExclusaoDlg::kBotaoSim}) {
        MostraDaLista(nome);
        QString pergunta;
        NoProximoDialogo([&](QDialog* d) {
            // The question is read from the dialog's last label before the answer closes it.
            pergunta = d->findChildren<QLabel*>().back()->text();
            d->done(resposta);
        });
        Lista()->Excluir();
        EXPECT_EQ(pergunta, "Confirma exclusão do leiaute \"" + nome + "\"?");
    }
    // After the deletion the list has one row fewer, the store no longer finds the name and the
    // form is back to a new layout.
    EXPECT_EQ(Lista()->model()->rowCount(), antes - 1);
    EXPECT_EQ(LinhaDaLista(nome), -1);
    EXPECT_EQ(PosicaoNoServidor(nome.toStdString()), 0);
    EXPECT_EQ(Modo(), "Inclusão");
    EXPECT_TRUE(Doc()->EmInclusao());
}

TEST_F(EditorLeiautes, LimparGuardaOsCamposEDesabilitarEsvazia) {
    MostraDaLista("Texto separado por ; (CSV)");
    ASSERT_EQ(Campo<QLineEdit>("cabecalho")->text(), "1");
    // Limpa empties the name, the kind and the counts but keeps the rows and the mode.
    Form()->Limpa();
    EXPECT_EQ(Campo<QLineEdit>("nomeLeiaute")->text(), "");
    EXPECT_EQ(Campo<QComboBox>("separador")->currentIndex(), 0);
    EXPECT_EQ(Campo<QLineEdit>("cabecalho")->text(), "");
    EXPECT_EQ(Linhas().size(), 5u);
    EXPECT_EQ(Modo(), "Consulta/Alteração");

    // Disabling both the form and the list empties the rows, the mode text and the list, and
    // disables the tabs and OK.
    Form()->Habilita(false);
    Lista()->Habilita(false);
    EXPECT_TRUE(Linhas().empty());
    EXPECT_EQ(Modo(), "");
    EXPECT_FALSE(Campo("abas")->isEnabled());
    EXPECT_FALSE(Campo("ok")->isEnabled());
    EXPECT_EQ(Lista()->model()->rowCount(), 0);
}
