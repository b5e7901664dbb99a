// Calls that name a statement entry by its record number always reach the entry the window shows:
// after another dialog or a branch click selected another statement on the server, after the
// layouts mode put its own form in alteration, and after "Abrir Empresa" changed the company.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>

#include "client/razuda/app/razuda_teste.h"
#include "client/razuda/extratos/arvore_extratos.h"
#include "client/razuda/extratos/formulario_lancamento.h"
#include "client/razuda/extratos/grade_extratos.h"
#include "client/razuda/janela/comandos.h"
#include "client/razuda/leiautes/leiaute_grid.h"
#include "suite/instalacao.h"

namespace {

// Registered by CriaOutraEmpresa; AbrirOutraEmpresaNaoGuardaNadaDaAnterior switches to it through
// the company dialog.
constexpr const char* kOutraEmpresa = "Empresa Vizinha";
// Read by EscolheProxima. SetUp sets it back to kEmpresa before each test, so a test that changed
// it does not pass that choice on.
const char* proximaEmpresa = nullptr;

// The company dialog answered with `proximaEmpresa`, user 1.
bool EscolheProxima(QWidget*, std::string* empresa, uint16_t* usuario) {
    *empresa = proximaEmpresa;
    *usuario = 1;
    return true;
}

// Clicks the centre of the row's column-0 cell. scrollTo comes first because visualRect of a row
// outside the viewport lies off the widget, and the click would miss it.
void Clica(QAbstractItemView* lista, int linha, Qt::KeyboardModifiers teclas = {}) {
    const QModelIndex indice = lista->model()->index(linha, 0);
    lista->scrollTo(indice);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, teclas,
                      lista->visualRect(indice).center());
}

}  // namespace

// Each test starts with the example statements imported; AbreDemo opens the demo company as user
// 1.
class SelecaoExtrato : public JanelaRazuda {
  protected:
    void SetUp() override {
        JanelaRazuda::SetUp();
        proximaEmpresa = kEmpresa;
        ImportaExemplos();
    }

    void AbreDemo() {
        Abre({std::string("-E") + kEmpresa, "-U1"});
        ASSERT_NE(Janela(), nullptr);
        // Makes the window active, so focus changes and the key clicks below act on it as they
        // would for a user.
        QApplication::setActiveWindow(Janela());
    }

    // Selects the month June 2010 of the account in the tree, as a user moving in it.
    void SelecionaJunho(uint16_t filial, uint16_t conta) {
        QTreeWidgetItem* junho =
            Janela()->Arvore()->NoDoMes(filial, conta, QStringLiteral("06/10"));
        ASSERT_NE(junho, nullptr) << filial << "/" << conta;
        // The account node is selected first so that selecting the month is always a change of
        // current item. Setting the item that is already current makes Qt emit nothing, and the
        // grid would not read the statement again.
        Janela()->Arvore()->setCurrentItem(junho->parent());
        Janela()->Arvore()->setCurrentItem(junho);
    }
    int LinhasDoJunho(uint16_t filial, uint16_t conta) {
        SelecionaJunho(filial, conta);
        return Janela()->Grade()->model()->rowCount();
    }
    // Triggers the window's QAction, the same path a menu or toolbar takes.
    void Executa(int comando) { Janela()->Acao(comando)->trigger(); }
    // Del on the grid, answered "Sim".
    void ExcluiComSim() {
        // Set before the key click because Delete opens a modal confirmation, and keyClick does
        // not return until that dialog closes.
        NoProximoDialogo([](QDialog* d) {
            for (QPushButton* botao : d->findChildren<QPushButton*>()) {
                if (botao->text() == QStringLiteral("&Sim")) {
                    botao->click();
                    return;
                }
            }
            ADD_FAILURE() << "sem o botão Sim";
        });
        QTest::keyClick(Janela()->Grade(), Qt::Key_Delete);
    }
    void Escreve(const char* nome, const QString& texto) {
        auto* campo = Janela()->Formulario()->findChild<QLineEdit*>(nome);
        ASSERT_NE(campo, nullptr) << nome;
        campo->setFocus(Qt::TabFocusReason);
        campo->clear();
        // A field with an input mask takes digits only: "15/06/2010" is typed as "15062010".
        QTest::keyClicks(campo, campo->inputMask().isEmpty() ? texto : QString(texto).remove('/'));
        // Tab leaves the field, so the form handles its editing as it does for a user.
        QTest::keyClick(campo, Qt::Key_Tab);
    }
    QString Campo(const char* nome) {
        return Janela()->Formulario()->findChild<QLineEdit*>(nome)->text();
    }
    // Imports the text sample again, into branch 1 account 4 (the account both branches have).
    void ImportaTextoNaMatriz() {
        // overwrite_existing lets the copy replace a file of the same name left there before.
        const std::string copia = hives.Pasta().Em("matriz.csv");
        std::filesystem::copy_file(Exemplo("extrato-exemplo.csv"), copia,
                                   std::filesystem::copy_options::overwrite_existing);
        // The import runs as a separate program into branch 1, account 4 for June 2010; on a
        // nonzero exit its output is printed.
        const SaidaPrograma s =
            ExecutaPrograma(CONCILIACAO_PATH,
                            {"importar", "--empresa", kEmpresa, "--leiaute",
                             "Texto separado por ; (CSV)", "--arquivo", copia, "--inicio",
                             "01/06/2010", "--fim", "30/06/2010", "--filial", "1", "--conta", "4"});
        ASSERT_EQ(s.codigo, 0) << s.texto;
    }
    // A second company with the demo's registers and no statements.
    void CriaOutraEmpresa() {
        std::string erro;
        ASSERT_EQ(RegistraEmpresa(kOutraEmpresa, hives.Pasta().Em("vizinha"), "", "", erro), S_OK)
            << erro;
        ASSERT_EQ(CarregaEmpresa(kOutraEmpresa, Exemplo("empresa-demo.json"), erro), S_OK) << erro;
    }
};

// The grid shows BB (1/3) because it is counted last, and row 1 is loaded. The Saldo dialog then
// checks the Itaú account, which selects another statement on the server. Delete must still remove
// the BB row and leave Itaú unchanged.
TEST_F(SelecaoExtrato, ExcluirDepoisDoSaldoDeOutraContaExcluiOLancamentoMostrado) {
    AbreDemo();
    const int itau = LinhasDoJunho(1, 15);
    ASSERT_GT(itau, 2);
    const int bb = LinhasDoJunho(1, 3);
    Clica(Janela()->Grade(), 1);
    ASSERT_TRUE(Doc()->EmAlteracao());

    // "Saldo do Extrato" of BANCO ITAÚ, "Verificar", then Cancel.
    NoProximoDialogo([](QDialog* d) {
        auto* conta = d->findChild<QLineEdit*>("conta");
        conta->setFocus(Qt::TabFocusReason);
        conta->clear();
        QTest::keyClicks(conta, QStringLiteral("1.1.01.003"));
        QTest::keyClick(conta, Qt::Key_Tab);
        QTest::mouseClick(d->findChild<QPushButton*>("verificar"), Qt::LeftButton);
        // Cancelling after "Verificar": the check has already run against the server.
        d->reject();
    });
    Executa(comando::kSaldoExtrato);
    ExcluiComSim();

    EXPECT_EQ(Janela()->Grade()->model()->rowCount(), bb - 1);
    // Reselecting reads each statement again, so the counts come from what was stored.
    EXPECT_EQ(LinhasDoJunho(1, 15), itau) << "o extrato do Itaú ficou como estava";
    EXPECT_EQ(LinhasDoJunho(1, 3), bb - 1) << "o lançamento mostrado foi excluído";
}

// Centro (2/4) is chosen last. The click on the MATRIZ branch node (child 0 of the first top-level
// item) leaves the grid showing Centro's rows. Ctrl+A and Delete must remove exactly those rows
// and none of the matriz's.
TEST_F(SelecaoExtrato, ExcluirDepoisDoCliqueNaOutraFilialExcluiOsLancamentosMostrados) {
    ImportaTextoNaMatriz();
    AbreDemo();
    const int matriz = LinhasDoJunho(1, 4);
    const int centro = LinhasDoJunho(2, 4);
    ASSERT_GT(matriz, 0);
    ASSERT_GT(centro, 0);

    // The branch MATRIZ clicked: the grid still shows FILIAL CENTRO's entries.
    Janela()->Arvore()->setCurrentItem(Janela()->Arvore()->topLevelItem(0)->child(0));
    ASSERT_EQ(Janela()->Grade()->model()->rowCount(), centro);
    Janela()->Grade()->setFocus();
    QTest::keyClick(Janela()->Grade(), Qt::Key_A, Qt::ControlModifier);
    ExcluiComSim();

    EXPECT_EQ(Janela()->Grade()->model()->rowCount(), 0);
    EXPECT_EQ(LinhasDoJunho(1, 4), matriz) << "o extrato da matriz ficou como estava";
    EXPECT_EQ(LinhasDoJunho(2, 4), 0);
}

// A row is added to the grid only: a copy of row 1 with Valor raised by 100, appended at index bb.
// Deleting it must be refused with one message, and the stored statement keeps its bb rows.
TEST_F(SelecaoExtrato, ExcluirRecusaOLancamentoQueNaoConfereComOGravado) {
    AbreDemo();
    const int bb = LinhasDoJunho(1, 3);
    tagREGEXT_BANPS outro = Janela()->Grade()->Lancamentos().at(1);
    outro.Valor.int64 += 100;
    Janela()->Grade()->AdicionaLinha(outro);
    Clica(Janela()->Grade(), bb);
    // Cleared so the size check counts only the deletion's message.
    apresentador.mensagens.clear();
    ExcluiComSim();

    ASSERT_EQ(apresentador.mensagens.size(), 1u);
    EXPECT_NE(apresentador.mensagens[0].find("não confere com o gravado"), std::string::npos)
        << apresentador.mensagens[0];
    EXPECT_EQ(LinhasDoJunho(1, 3), bb);
}

// Row 1 is loaded, then a layout row is clicked in layouts mode. Back in statements mode the
// statements form is in inclusion, so OK must add a new entry (bb + 1 rows) and leave the clicked
// entry, found by Posicao, with its value and document as they were.
TEST_F(SelecaoExtrato, InclusaoDepoisDoModoLeiautesNaoRegravaOLancamentoClicado) {
    AbreDemo();
    const int bb = LinhasDoJunho(1, 3);
    Clica(Janela()->Grade(), 1);
    const tagREGEXT_BANPS clicado = *Janela()->Grade()->LancamentoSelecionado();

    Executa(comando::kLeiautes);
    Clica(Janela()->GradeLeiautes(), 0);
    ASSERT_TRUE(Doc()->EmAlteracao());
    Executa(comando::kExtratosBancarios);
    EXPECT_TRUE(Doc()->EmInclusao());

    Escreve("conta", "1.1.01.001");
    Escreve("data", "15/06/2010");
    Escreve("documento", "777");
    Escreve("valor", "99,00");
    QTest::mouseClick(Janela()->Formulario()->findChild<QPushButton*>("ok"), Qt::LeftButton);

    SelecionaJunho(1, 3);
    const std::vector<tagREGEXT_BANPS>& lancamentos = Janela()->Grade()->Lancamentos();
    ASSERT_EQ(static_cast<int>(lancamentos.size()), bb + 1);
    const auto mesmo =
        std::find_if(lancamentos.begin(), lancamentos.end(),
                     [&](const tagREGEXT_BANPS& e) { return e.Posicao == clicado.Posicao; });
    ASSERT_NE(mesmo, lancamentos.end());
    EXPECT_EQ(mesmo->Valor.int64, clicado.Valor.int64);
    EXPECT_EQ(mesmo->Documento, clicado.Documento);
}

// Each path opens the demo company through the dialog and loads a row; the second path also closes
// the company in layouts mode. After "Abrir Empresa" on the other company, the grid, the form
// fields and the inclusion state show nothing of the first company.
TEST_F(SelecaoExtrato, AbrirOutraEmpresaNaoGuardaNadaDaAnterior) {
    CriaOutraEmpresa();
    struct Caminho {
        const char* nome;
        bool fechaNosLeiautes;
    } caminhos[] = {{"abrir nos extratos", false}, {"fechar nos leiautes e abrir", true}};
    for (const Caminho& c : caminhos) {
        SCOPED_TRACE(c.nome);
        proximaEmpresa = kEmpresa;
        // No command-line company: EscolheProxima answers the company dialog with proximaEmpresa.
        Abre({}, EscolheProxima);
        ASSERT_NE(Janela(), nullptr);
        SelecionaJunho(1, 3);
        Clica(Janela()->Grade(), 1);
        ASSERT_TRUE(Doc()->EmAlteracao());
        if (c.fechaNosLeiautes) {
            Executa(comando::kLeiautes);
            Executa(comando::kFecharEmpresa);
        }
        proximaEmpresa = kOutraEmpresa;
        Executa(comando::kAbrirEmpresa);
        ASSERT_EQ(Doc()->Empresa(), kOutraEmpresa);
        if (c.fechaNosLeiautes) {
            // Closing in layouts mode leaves that mode, so the test returns to statements by the
            // command before checking the grid and the form.
            Executa(comando::kExtratosBancarios);
        }
        EXPECT_EQ(Janela()->Grade()->model()->rowCount(), 0);
        EXPECT_TRUE(Doc()->EmInclusao());
        EXPECT_EQ(Campo("filial"), "");
        EXPECT_EQ(Campo("documento"), "");
    }
}

// Incluir is checked exactly when the form is in inclusion; Alterar is checked and enabled exactly
// when it is not. Repeating a command keeps the state. Leaving for layouts and coming back returns
// the form to inclusion even after a row was clicked.
TEST_F(SelecaoExtrato, MarcasDeIncluirEAlterarSeguemOFormulario) {
    AbreDemo();
    // At least two rows, so row 1 exists to be clicked.
    ASSERT_GT(LinhasDoJunho(1, 3), 1);
    QAction* incluir = Janela()->Acao(comando::kIncluir);
    QAction* alterar = Janela()->Acao(comando::kAlterar);
    const auto confere = [&](bool inclusao, const char* passo) {
        EXPECT_EQ(Doc()->EmInclusao(), inclusao) << passo;
        EXPECT_EQ(incluir->isChecked(), inclusao) << passo;
        EXPECT_EQ(alterar->isChecked(), !inclusao) << passo;
        EXPECT_EQ(alterar->isEnabled(), !inclusao) << passo;
    };
    confere(true, "aberta");
    Executa(comando::kIncluir);
    confere(true, "Incluir em inclusão");

    Clica(Janela()->Grade(), 1);
    confere(false, "linha clicada");
    Executa(comando::kAlterar);
    confere(false, "Alterar em alteração");
    Executa(comando::kAlterar);
    confere(false, "Alterar de novo");

    Executa(comando::kIncluir);
    confere(true, "Incluir em alteração");
    Clica(Janela()->Grade(), 1);
    Executa(comando::kLeiautes);
    Executa(comando::kExtratosBancarios);
    confere(true, "volta ao modo de extratos");
}
