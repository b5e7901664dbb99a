// The reconciliation screen on the demo company's June 2010 (branch 1, Banco do Brasil, the OFX
// sample): the automatic reconciliation marks both sides and the main grid, a group reconciled by
// hand and undone, an unbalanced group refused with its difference, the screen opened from a
// grid entry, the accounting tab, and the fields checked before anything is read.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <map>
#include <memory>

#include "client/razuda/app/razuda_teste.h"
#include "client/razuda/comum/campos.h"
#include "client/razuda/conciliacao/janela_conciliacao.h"
#include "client/razuda/conciliacao/painel_contabil.h"
#include "client/razuda/conciliacao/painel_tesouraria.h"
#include "client/razuda/conciliacao/quadro_sugestao.h"
#include "client/razuda/conciliacao/tabela_conciliacao.h"
#include "client/razuda/extratos/arvore_extratos.h"
#include "client/razuda/extratos/grade_extratos.h"

namespace {

// The company switch for Abre: "-E" and the company name joined into a single argument, with no
// space between them.
const std::string kEmpresaArg = std::string("-E") + "Empresa Demonstração";

// The texts of a column, row by row.
QStringList Coluna(const QAbstractItemModel& modelo, const QString& titulo) {
    // Walks the headers from column 0 until one reads titulo. When none matches, coluna ends at
    // columnCount(). In a QAbstractTableModel such as ModeloFiltrado every index is then invalid,
    // so each text comes back empty and nothing throws.
    int coluna = 0;
    while (coluna < modelo.columnCount() &&
           modelo.headerData(coluna, Qt::Horizontal).toString() != titulo) {
        ++coluna;
    }
    QStringList textos;
    // Texts are collected in view order, so a position in the list is the row. Linha and
    // expressions like situacoes[Linha(...)] depend on that.
    for (int linha = 0; linha < modelo.rowCount(); ++linha) {
        textos << modelo.index(linha, coluna).data().toString();
    }
    return textos;
}

// The row whose value and D/C (or E/S) read so.
int Linha(const QAbstractItemModel& modelo, const QString& valor, const QString& sentido) {
    const QStringList valores = Coluna(modelo, QStringLiteral("Valor"));
    // The direction column is found by whatever title column 2 has
    // (ModeloFiltrado::kColunaSentido). This lets the same helper match "D"/"C" on the statement,
    // "E"/"S" on the treasury and "D"/"C" on the journal list.
    const QString titulo = modelo.headerData(2, Qt::Horizontal).toString();
    const QStringList sentidos = Coluna(modelo, titulo);
    // Returns the first match only. With two rows of the same amount and direction, the later one
    // can never be reached this way.
    for (int linha = 0; linha < valores.size(); ++linha) {
        if (valores[linha] == valor && sentidos[linha] == sentido) {
            return linha;
        }
    }
    // ADD_FAILURE marks the test failed but lets it run on. Returning row 0 keeps the callers'
    // indexing inside the list whenever the model has rows.
    ADD_FAILURE() << "sem a linha " << valor.toStdString() << " " << sentido.toStdString();
    return 0;
}

// Puts the cursor on the row and toggles it with Space, as a person at the keyboard does.
void Escolhe(TabelaConciliacao* tabela, int linha) {
    // Focus comes first because QTest::keyClick sends the key to this widget. NoUpdate moves the
    // cursor without selecting, so the only change is the Space toggle. Calling this twice on the
    // same row takes the entry out of the choice again.
    tabela->setFocus();
    tabela->selectionModel()->setCurrentIndex(tabela->model()->index(linha, 0),
                                              QItemSelectionModel::NoUpdate);
    QTest::keyClick(tabela, Qt::Key_Space);
}

// Counts cells whose text equals texto exactly; "Sim" does not match "Sim " or "sim".
int Contagem(const QStringList& textos, const QString& texto) {
    return static_cast<int>(std::count(textos.begin(), textos.end(), texto));
}

}  // namespace

// Fixture that owns the reconciliation screen in tela. The screen is built per test on top of the
// main window that JanelaRazuda opens.
class JanelaConciliacao : public JanelaRazuda {
  protected:
    // The demo company with its June statements, the month of branch 1, account 3 selected in
    // the tree, and the screen opened on it.
    void AbreJunho() {
        ImportaExemplos();
        Abre({kEmpresaArg, "-U1"});
        ASSERT_NE(Janela(), nullptr);
        // Finds branch 1, account 3, month "06/10" in the tree and makes it current. processEvents
        // lets that selection reach the main window before the screen is built. The screen opened
        // with nullptr then loads account 3 of that month, as the field test checks through
        // Periodo().
        QTreeWidgetItem* junho = Janela()->Arvore()->NoDoMes(1, 3, QStringLiteral("06/10"));
        ASSERT_NE(junho, nullptr);
        Janela()->Arvore()->setCurrentItem(junho);
        QApplication::processEvents();
        AbreTela(nullptr);
    }
    void AbreTela(const tagREGEXT_BANPS* selecionado) {
        // Builds the screen over the document and main window; selecionado is the entry to
        // highlight, or nullptr for none. show plus processEvents lets the first load finish
        // before any model is read.
        tela = std::make_unique<CConciliacaoJanela>(Doc(), Janela(), selecionado);
        tela->show();
        QApplication::processEvents();
    }
    // These helpers reach into whichever screen tela holds, so call them only after AbreTela. The
    // models are returned by reference and stay live, so rowCount follows later filters and
    // reloads.
    PainelTesouraria* Painel() { return tela->Tesouraria(); }
    const QAbstractItemModel& Extrato() { return *Painel()->TabelaExtrato()->model(); }
    const QAbstractItemModel& Tesouraria() { return *Painel()->TabelaTesouraria()->model(); }
    // The main grid's column, by title.
    QStringList NaGrade(const QString& titulo) {
        return Coluna(*Janela()->Grade()->model(), titulo);
    }

    std::unique_ptr<CConciliacaoJanela> tela;

    // The screen is destroyed before the base teardown, while the main window it was built over
    // still exists.
    void TearDown() override {
        tela.reset();
        JanelaRazuda::TearDown();
    }
};

TEST_F(JanelaConciliacao, AutomaticaMarcaOsDoisLadosEAColunaConciliadoDaGrade) {
    AbreJunho();
    // June starts with 12 entries on each side, all open, and none marked in the main grid.
    ASSERT_EQ(Extrato().rowCount(), 12);
    ASSERT_EQ(Tesouraria().rowCount(), 12);
    EXPECT_EQ(Contagem(Coluna(Extrato(), QStringLiteral("Conciliação")), "Em aberto"), 12);
    EXPECT_EQ(Coluna(Extrato(), QStringLiteral("Data")).front(), "01/06/2010");
    EXPECT_EQ(Coluna(Extrato(), QStringLiteral("Valor")).front(), "4.870,00");
    EXPECT_EQ(Contagem(NaGrade(QStringLiteral("Conciliado")), "Sim"), 0);

    // The summary is the last message. Eleven of the twelve statement entries matched; the 52,00
    // debit and the 640,00 outflow stay open, as the next checks confirm.
    Painel()->ConciliaAutomatico();
    ASSERT_FALSE(apresentador.mensagens.empty());
    EXPECT_EQ(apresentador.mensagens.back(),
              "Conciliação automática concluída: 11 lançamento(s) do extrato conciliado(s) "
              "agora.\nFicaram em aberto no período 1 lançamento(s) do extrato e 1 da tesouraria.");

    // Each statement entry and its treasury entry carry the same number.
    const QStringList situacoes = Coluna(Extrato(), QStringLiteral("Conciliação"));
    EXPECT_EQ(Contagem(situacoes, "Automática"), 11);
    EXPECT_EQ(situacoes[Linha(Extrato(), "52,00", "D")], "Em aberto");
    EXPECT_EQ(
        Coluna(Tesouraria(), QStringLiteral("Conciliação"))[Linha(Tesouraria(), "640,00", "S")],
        "Em aberto");
    // Tallies every non-empty reconciliation number across both lists. Open entries show an empty
    // number and add 0; erase then drops that empty key.
    std::map<QString, int> numeros;
    for (const QStringList& lado : {Coluna(Extrato(), QStringLiteral("Número")),
                                    Coluna(Tesouraria(), QStringLiteral("Número"))}) {
        for (const QString& n : lado) {
            numeros[n] += n.isEmpty() ? 0 : 1;
        }
    }
    numeros.erase(QString());
    // Eleven distinct numbers, each seen exactly twice, means every automatic group joined one
    // statement entry to one treasury entry.
    EXPECT_EQ(numeros.size(), 11u);
    EXPECT_TRUE(
        std::all_of(numeros.begin(), numeros.end(), [](const auto& n) { return n.second == 2; }));
    const QStringList valores = Coluna(Extrato(), QStringLiteral("Valor"));
    const QStringList numerosExtrato = Coluna(Extrato(), QStringLiteral("Número"));
    // The 4.870,00 credit shares its number with the 4.870,00 inflow. That row's history text
    // comes from the treasury model's description function.
    const int linha4870 = Linha(Tesouraria(), "4.870,00", "E");
    EXPECT_EQ(Coluna(Tesouraria(), QStringLiteral("Número"))[linha4870],
              numerosExtrato[Linha(Extrato(), "4.870,00", "C")]);
    EXPECT_EQ(Coluna(Tesouraria(), QStringLiteral("Histórico"))[linha4870],
              "NF 2301 - MERCADO SÃO JORGE LTDA");

    // The main grid was reloaded with the marks.
    const QStringList conciliados = NaGrade(QStringLiteral("Conciliado"));
    EXPECT_EQ(Contagem(conciliados, "Sim"), 11);
    // The grid's only "Não" row is the 52,00 entry left open.
    EXPECT_EQ(NaGrade(QStringLiteral("Valor"))[conciliados.indexOf("Não")], "52,00");

    // The filter shows what stayed open, with its totals.
    tela->SetFiltro(FiltroSituacao::Abertos);
    EXPECT_EQ(Extrato().rowCount(), 1);
    EXPECT_EQ(Tesouraria().rowCount(), 1);
    tela->SetFiltro(FiltroSituacao::Todos);
    Escolhe(Painel()->TabelaExtrato(), Linha(Extrato(), "52,00", "D"));
    Captura(tela.get(), "conciliacao-tesouraria");
}

TEST_F(JanelaConciliacao, GrupoConciliadoAMaoComEnterEDesfeito) {
    AbreJunho();
    // One entry is chosen on each side with equal amounts, so the difference reads 0,00.
    Escolhe(Painel()->TabelaExtrato(), Linha(Extrato(), "4.870,00", "C"));
    Escolhe(Painel()->TabelaTesouraria(), Linha(Tesouraria(), "4.870,00", "E"));
    EXPECT_EQ(Painel()->TextoDiferenca(), "0,00");
    // Return on the treasury table reconciles the chosen group. An empty message list means the
    // screen refused nothing.
    QTest::keyClick(Painel()->TabelaTesouraria(), Qt::Key_Return);
    EXPECT_TRUE(apresentador.mensagens.empty());

    const int linhaExtrato = Linha(Extrato(), "4.870,00", "C");
    const int linhaTesouraria = Linha(Tesouraria(), "4.870,00", "E");
    EXPECT_EQ(Coluna(Extrato(), QStringLiteral("Conciliação"))[linhaExtrato], "Manual");
    EXPECT_EQ(Coluna(Tesouraria(), QStringLiteral("Conciliação"))[linhaTesouraria], "Manual");
    const QString numero = Coluna(Extrato(), QStringLiteral("Número"))[linhaExtrato];
    EXPECT_FALSE(numero.isEmpty());
    EXPECT_EQ(Coluna(Tesouraria(), QStringLiteral("Número"))[linhaTesouraria], numero);
    // The status line quotes the new number and the count on each side.
    EXPECT_EQ(Painel()->Situacao(),
              "Conciliação manual nº " + numero +
                  " registrada: 1 lançamento(s) do extrato e 1 da tesouraria.");
    // The main grid now marks exactly this one entry as reconciled.
    EXPECT_EQ(Contagem(NaGrade(QStringLiteral("Conciliado")), "Sim"), 1);

    // Undone from the treasury side: both entries are open again, in the server too.
    Escolhe(Painel()->TabelaTesouraria(), linhaTesouraria);
    // The single message is the confirmation question naming the group's number. The test
    // presenter records it and the undo goes ahead.
    Painel()->DesfazConciliacao();
    ASSERT_EQ(apresentador.mensagens.size(), 1u);
    EXPECT_EQ(apresentador.mensagens[0],
              "Desfazer a conciliação nº " + numero.toStdString() +
                  "?\nTodos os lançamentos dela, no extrato e na tesouraria, voltam a ficar em "
                  "aberto.");
    EXPECT_EQ(Contagem(Coluna(Extrato(), QStringLiteral("Conciliação")), "Em aberto"), 12);
    EXPECT_EQ(Contagem(Coluna(Tesouraria(), QStringLiteral("Conciliação")), "Em aberto"), 12);
    EXPECT_EQ(Contagem(NaGrade(QStringLiteral("Conciliado")), "Sim"), 0);
    // Carrega reads the period again from the server. Twelve open treasury entries after it show
    // the undo was stored, not only drawn.
    ASSERT_TRUE(tela->Carrega());
    EXPECT_EQ(Contagem(Coluna(Tesouraria(), QStringLiteral("Conciliação")), "Em aberto"), 12);

    // Open again, the pair is found by the automatic reconciliation.
    Painel()->ConciliaAutomatico();
    EXPECT_EQ(Coluna(Extrato(), QStringLiteral("Conciliação"))[linhaExtrato], "Automática");
}

TEST_F(JanelaConciliacao, GrupoDesequilibradoOuJaConciliadoERecusado) {
    AbreJunho();
    // After the automatic run only 52,00 D and 640,00 S are open. Clearing the messages lets the
    // counts below start at zero.
    Painel()->ConciliaAutomatico();
    apresentador.mensagens.clear();

    Escolhe(Painel()->TabelaExtrato(), Linha(Extrato(), "52,00", "D"));
    Escolhe(Painel()->TabelaTesouraria(), Linha(Tesouraria(), "640,00", "S"));
    // The difference 640,00 − 52,00 gives 588,00.
    EXPECT_EQ(Painel()->TextoDiferenca(), "588,00");
    // Keypad Enter on the statement table tries the group, which is refused with the difference
    // quoted. The statement side still has exactly one open entry.
    QTest::keyClick(Painel()->TabelaExtrato(), Qt::Key_Enter);
    ASSERT_EQ(apresentador.mensagens.size(), 1u);
    EXPECT_EQ(apresentador.mensagens[0],
              "Os lançamentos selecionados não se equilibram: a diferença entre o extrato e a "
              "tesouraria é de 588,00.\nAjuste a seleção até a diferença ficar em 0,00.");
    EXPECT_EQ(Contagem(Coluna(Extrato(), QStringLiteral("Conciliação")), "Em aberto"), 1);

    // A reconciled entry of the same amount does not make a group with an open one.
    Escolhe(Painel()->TabelaTesouraria(), Linha(Tesouraria(), "640,00", "S"));
    Escolhe(Painel()->TabelaExtrato(), Linha(Extrato(), "52,00", "D"));
    Escolhe(Painel()->TabelaExtrato(), Linha(Extrato(), "2.150,00", "C"));
    Escolhe(Painel()->TabelaTesouraria(), Linha(Tesouraria(), "2.150,00", "E"));
    // ConciliaEscolhidos refuses the group. Its message, the second one, contains "já
    // conciliados", and nothing changes state.
    Painel()->ConciliaEscolhidos();
    ASSERT_EQ(apresentador.mensagens.size(), 2u);
    EXPECT_NE(apresentador.mensagens[1].find("já conciliados"), std::string::npos);
    EXPECT_EQ(Contagem(Coluna(Extrato(), QStringLiteral("Conciliação")), "Em aberto"), 1);
}

TEST_F(JanelaConciliacao, AbertaDaGradeDestacaOLancamentoESeuPar) {
    AbreJunho();
    // The screen from AbreJunho is destroyed, so the dialog opened from the grid is the only one.
    Painel()->ConciliaAutomatico();
    tela.reset();

    CRAZUDAGrid* grade = Janela()->Grade();
    const int linha = static_cast<int>(NaGrade(QStringLiteral("Valor")).indexOf("2.184,33"));
    grade->selectRow(linha);
    ASSERT_NE(grade->LancamentoSelecionado(), nullptr);
    bool aberta = false;
    // The handler runs on the next dialog shown, which is the one opened by the AbreConciliacao
    // call below. accept closes it so that call returns and aberta can be checked.
    NoProximoDialogo([&](QDialog* d) {
        auto* janela = qobject_cast<CConciliacaoJanela*>(d);
        ASSERT_NE(janela, nullptr);
        aberta = true;
        // The fields come from the grid entry: its branch, the bank account code and the whole
        // month of its date.
        EXPECT_EQ(janela->Filial()->text(), "1");
        EXPECT_EQ(janela->Conta()->text(), "1.1.01.001");
        EXPECT_EQ(janela->Inicio()->text(), "01/06/2010");
        EXPECT_EQ(janela->Fim()->text(), "30/06/2010");
        PainelTesouraria* painel = janela->Tesouraria();
        // The entry and its treasury partner open already chosen, one on each side, with the
        // difference balanced.
        const std::vector<int> extrato = painel->TabelaExtrato()->Escolhidos();
        const std::vector<int> tesouraria = painel->TabelaTesouraria()->Escolhidos();
        ASSERT_EQ(extrato.size(), 1u);
        ASSERT_EQ(tesouraria.size(), 1u);
        EXPECT_EQ(painel->ModeloExtrato().Lista()[extrato[0]].Documento, 7523);
        EXPECT_EQ(painel->ModeloTesouraria().Lista()[tesouraria[0]].vValor.int64, 21843300);
        EXPECT_EQ(painel->TextoDiferenca(), "0,00");
        Captura(janela, "conciliacao-aberta-da-grade");
        d->accept();
    });
    AbreConciliacao(Doc(), Janela(), grade->LancamentoSelecionado());
    EXPECT_TRUE(aberta);
}

TEST_F(JanelaConciliacao, AbaContabilidadeMostraOPendenteDosDoisLados) {
    AbreJunho();
    // The accounting tab has states of its own. Without any reconciliation run in this test, 11
    // statement entries already read "Conciliado" there.
    tela->Abas()->setCurrentWidget(tela->Contabil());
    const QAbstractItemModel& extrato = *tela->Contabil()->TabelaExtrato()->model();
    const QAbstractItemModel& contabil = *tela->Contabil()->TabelaLancamentos()->model();
    ASSERT_EQ(extrato.rowCount(), 12);
    const QStringList situacoes = Coluna(extrato, QStringLiteral("Situação"));
    EXPECT_EQ(Contagem(situacoes, "Conciliado"), 11);
    EXPECT_EQ(situacoes[Linha(extrato, "52,00", "D")], "Pendente");
    const QStringList doLivro = Coluna(contabil, QStringLiteral("Situação"));
    EXPECT_EQ(Contagem(doLivro, "Pendente"), 1);
    // On the journal side the open 640,00 reads as a credit "C", not the treasury's "S". Its
    // history is shown with the complement text appended.
    EXPECT_EQ(doLivro[Linha(contabil, "640,00", "C")], "Pendente");
    // Each journal entry reads as the reports print it: its history filled from its complement.
    EXPECT_EQ(Coluna(contabil, QStringLiteral("Histórico"))[Linha(contabil, "640,00", "C")],
              QStringLiteral("PAGTO NF 1290 - GRÁFICA PAPEL & CIA LTDA REF 06/10"));
    Captura(tela.get(), "conciliacao-contabilidade");

    // The screen's filter applies to both lists on this tab.
    tela->SetFiltro(FiltroSituacao::Abertos);
    EXPECT_EQ(extrato.rowCount(), 1);
    EXPECT_EQ(contabil.rowCount(), 1);
}

TEST_F(JanelaConciliacao, CamposRecusadosAntesDeLerComAMensagemDoSistema) {
    AbreJunho();
    struct Caso {
        QString filial, conta, inicio, fim;
        const char* trecho;
    };
    const Caso casos[] = {
        {"9", "1.1.01.001", "01/06/2010", "30/06/2010", "Filial inválida"},
        {"1", "", "01/06/2010", "30/06/2010", "Informe a conta bancária"},
        {"1", "9.9.99", "01/06/2010", "30/06/2010", "Conta inválida"},
        {"1", "1.1.01.001", "31/02/2010", "30/06/2010", "Data inicial inválida"},
        {"1", "1.1.01.001", "01/06/2010", "", "Data final inválida"},
        {"1", "1.1.01.001", "30/06/2010", "01/06/2010", "maior que a data final"},
    };
    // Each case sets all four fields and expects Carrega to return false with exactly one message
    // containing that case's text.
    for (const Caso& c : casos) {
        apresentador.mensagens.clear();
        tela->Filial()->setText(c.filial);
        tela->Conta()->setText(c.conta);
        tela->Inicio()->setText(c.inicio);
        tela->Fim()->setText(c.fim);
        EXPECT_FALSE(tela->Carrega()) << c.trecho;
        ASSERT_EQ(apresentador.mensagens.size(), 1u) << c.trecho;
        EXPECT_NE(apresentador.mensagens[0].find(c.trecho), std::string::npos)
            << apresentador.mensagens[0];
    }
    // The period that was loaded stays.
    EXPECT_EQ(tela->Periodo().conta, 3);
    EXPECT_EQ(Extrato().rowCount(), 12);
}

// Beside the open statement entry in focus stands its likely partner with a score; F7 accepts it
// (both sides reconciled as one manual group, with the screen's checks) and F8 passes over it.
TEST_F(JanelaConciliacao, SugestaoAoLadoDoLancamentoAceitaComF7) {
    AbreJunho();
    TabelaConciliacao* tabela = Painel()->TabelaExtrato();
    // Unlike Escolhe, this only moves the cursor without pressing Space. The suggestion box
    // follows the current row while the choice stays empty.
    const auto foco = [&](const QString& valor, const QString& sentido) {
        tabela->setFocus();
        tabela->selectionModel()->setCurrentIndex(
            tabela->model()->index(Linha(Extrato(), valor, sentido), 0),
            QItemSelectionModel::NoUpdate);
    };
    foco(QStringLiteral("4.870,00"), QStringLiteral("C"));
    // An open entry in focus gets a suggestion. Its text carries a score and the partner's amount.
    ASSERT_NE(Painel()->Quadro()->Atual(), nullptr);
    EXPECT_TRUE(Painel()->Quadro()->Texto().contains(QStringLiteral("Pontuação")))
        << Painel()->Quadro()->Texto().toStdString();
    EXPECT_TRUE(Painel()->Quadro()->Texto().contains(QStringLiteral("4.870,00")))
        << Painel()->Quadro()->Texto().toStdString();
    Captura(tela.get(), "conciliacao-sugestao");

    // F7 reconciles the entry and the suggested partner as one manual group with a shared number.
    QTest::keyClick(tabela, Qt::Key_F7);
    const int linhaExtrato = Linha(Extrato(), QStringLiteral("4.870,00"), QStringLiteral("C"));
    const int linhaTesouraria =
        Linha(Tesouraria(), QStringLiteral("4.870,00"), QStringLiteral("E"));
    EXPECT_EQ(Coluna(Extrato(), QStringLiteral("Conciliação"))[linhaExtrato], "Manual");
    EXPECT_EQ(Coluna(Tesouraria(), QStringLiteral("Conciliação"))[linhaTesouraria], "Manual");
    EXPECT_EQ(Coluna(Extrato(), QStringLiteral("Número"))[linhaExtrato],
              Coluna(Tesouraria(), QStringLiteral("Número"))[linhaTesouraria]);
    // A reconciled entry suggests nothing.
    foco(QStringLiteral("4.870,00"), QStringLiteral("C"));
    // Once the entry is reconciled, focusing it again gives no suggestion.
    EXPECT_EQ(Painel()->Quadro()->Atual(), nullptr);

    // F8 rejects: the same partner is not offered again for that entry.
    foco(QStringLiteral("1.250,00"), QStringLiteral("D"));
    const SugestaoConciliacao* antes = Painel()->Quadro()->Atual();
    ASSERT_NE(antes, nullptr);
    // The partner list is copied before F8, because the box's current suggestion changes after the
    // key.
    const auto parceiro = antes->tesouraria;
    QTest::keyClick(tabela, Qt::Key_F8);
    const SugestaoConciliacao* depois = Painel()->Quadro()->Atual();
    // The check passes when no suggestion remains, or the new one has a different partner count or
    // a different first partner position.
    EXPECT_TRUE(depois == nullptr || depois->tesouraria.size() != parceiro.size() ||
                depois->tesouraria.front().lPosicaoReg != parceiro.front().lPosicaoReg);
    EXPECT_EQ(Coluna(Extrato(), QStringLiteral("Conciliação"))[Linha(
                  Extrato(), QStringLiteral("1.250,00"), QStringLiteral("D"))],
              "Em aberto");
}
