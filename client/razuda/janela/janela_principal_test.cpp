/*
 * Tests for the main window, run through the JanelaRazuda fixture, which opens the program with
 * command-line arguments and answers dialogs through NoProximoDialogo. They check the title, which
 * actions are enabled, checked or visible, the status bar labels and the tree's branch, account
 * and month levels. They also cover switching between statements and layouts modes, the toolbar
 * toggle, and restoring window and splitter state from the profile and registry. The last tests
 * cover validation of the tree period and recovery after the server process dies mid-session.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

#include "client/razuda/app/perfil.h"
#include "client/razuda/app/razuda_teste.h"
#include "client/razuda/comum/campos.h"
#include "client/razuda/extratos/arvore_extratos.h"
#include "client/razuda/extratos/dialogo_arvore.h"
#include "client/razuda/extratos/dialogo_saldo.h"
#include "client/razuda/extratos/grade_extratos.h"
#include "client/razuda/janela/comandos.h"
#include "client/razuda/janela/divisor.h"
#include "client/razuda/leiautes/leiaute_grid.h"
#include "client/razuda/sessao/dialogo_empresa.h"
#include "foundation/suite/sessao_usuario.h"
#include "server/host/rpc/unix_stream.h"

namespace {

// One argument: "-E" is joined directly to the company name, which is the same name the company
// dialog lists in the dialog test.
const std::string kEmpresaArg = std::string("-E") + "Empresa Demonstração";

// Returns the column-0 texts of the direct children of a node, in tree order, so each tree level
// can be compared as a whole list.
QStringList Filhos(const QTreeWidgetItem* no) {
    QStringList textos;
    for (int i = 0; i < no->childCount(); ++i) {
        textos << no->child(i)->text(0);
    }
    return textos;
}

// The pid of the server answering on the socket (its peer credentials).
pid_t PidDoServidor(const std::string& socket) {
    const int fd = rivedu::ConectaUnix(socket);
    ucred cred{};
    socklen_t tamanho = sizeof cred;
    // SO_PEERCRED fills cred with the credentials of the process at the other end of the Unix
    // socket. ok is false if the connection failed or getsockopt failed, and then -1 is returned.
    const bool ok = fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &tamanho) == 0;
    // The connection is opened only to read the credentials, so it is closed whether or not the
    // query worked.
    if (fd >= 0) {
        ::close(fd);
    }
    return ok ? cred.pid : -1;
}

}  // namespace

// Passing both company and user on the command line skips the company dialog. That is why opening
// and closing a company stay disabled in this test, unlike the dialog test.
TEST_F(JanelaRazuda, AbrePelaLinhaDeComandoComArvoreTituloEStatus) {
    ImportaExemplos();
    Abre({kEmpresaArg, "-U1"});
    ASSERT_NE(Janela(), nullptr);
    EXPECT_EQ(Janela()->windowTitle().toStdString(),
              "Vuziviz Conciliação - Extratos Bancários - Empresa Demonstração Ltda.");
    EXPECT_FALSE(Janela()->Acao(comando::kAbrirEmpresa)->isEnabled());
    EXPECT_FALSE(Janela()->Acao(comando::kFecharEmpresa)->isEnabled());
    EXPECT_TRUE(Janela()->Acao(comando::kIncluir)->isChecked());
    const QList<QLabel*> rotulos = Janela()->statusBar()->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(rotulos.begin(), rotulos.end(), [](QLabel* l) {
        return l->text() == QStringLiteral("Usuário: 1  Empresa: Empresa Demonstração");
    }));

    CRAZUDAView* arvore = Janela()->Arvore();
    ASSERT_EQ(arvore->topLevelItemCount(), 1);
    const QTreeWidgetItem* raiz = arvore->topLevelItem(0);
    EXPECT_EQ(raiz->text(0), QStringLiteral("Filial"));
    ASSERT_EQ(Filhos(raiz),
              (QStringList{QStringLiteral("1     MATRIZ"), QStringLiteral("20    FILIAL CENTRO")}));
    QStringList contas = Filhos(raiz->child(0));
    // The accounts are sorted before the check, so the comparison does not depend on the order
    // they appear under the branch.
    contas.sort();
    ASSERT_EQ(contas.size(), 2);
    EXPECT_EQ(contas[0].toStdString(),
              "1.1.01.001 BANCO DO BRASIL      101   Ag.1234-5   C/C - 12345-6");
    EXPECT_EQ(contas[1].toStdString(),
              "1.1.01.003 BANCO ITAÚ           103   Ag.0912   C/C - 04521-3");
    // The tree period defaults to the company's year, latest month first.
    const QStringList meses = Filhos(raiz->child(0)->child(0));
    ASSERT_EQ(meses.size(), 12);
    EXPECT_EQ(meses.front(), QStringLiteral("12/10"));
    EXPECT_EQ(meses.back(), QStringLiteral("01/10"));
    // With twelve months listed latest first, index 0 is 12/10 and index 6 is 06/10. processEvents
    // lets the selection change load that month's statement into the grid.
    Janela()->Arvore()->setCurrentItem(raiz->child(0)->child(0)->child(6));
    QApplication::processEvents();
    EXPECT_GT(Janela()->Grade()->model()->rowCount(), 0);
    Captura(Janela(), "janela-extratos");
}

// This user is chosen in the company dialog, so opening and closing a company stay enabled, while
// layouts mode stays disabled for them.
TEST_F(JanelaRazuda, AbrePeloDialogoDeEmpresaECancelarEncerra) {
    NoProximoDialogo([](QDialog* d) {
        auto* dialogo = qobject_cast<DialogoEmpresa*>(d);
        ASSERT_NE(dialogo, nullptr);
        ASSERT_EQ(dialogo->Lista()->count(), 1);
        EXPECT_EQ(dialogo->Lista()->item(0)->text(), QStringLiteral("Empresa Demonstração"));
        dialogo->CampoUsuario()->setValue(2);
        Captura(dialogo, "dialogo-empresa");
        dialogo->accept();
    });
    Abre({});
    ASSERT_NE(Janela(), nullptr);
    EXPECT_EQ(Doc()->Usuario(), 2);
    EXPECT_TRUE(Janela()->Acao(comando::kAbrirEmpresa)->isEnabled());
    EXPECT_TRUE(Janela()->Acao(comando::kFecharEmpresa)->isEnabled());
    EXPECT_FALSE(Janela()->Acao(comando::kLeiautes)->isEnabled());  // Bruno: statements only

    // Closing the company drops the company part of the title, disables closing again and empties
    // the tree.
    Janela()->Acao(comando::kFecharEmpresa)->trigger();
    EXPECT_FALSE(Doc()->EmpresaAberta());
    EXPECT_EQ(Janela()->windowTitle().toStdString(), "Vuziviz Conciliação - Extratos Bancários");
    EXPECT_FALSE(Janela()->Acao(comando::kFecharEmpresa)->isEnabled());
    EXPECT_EQ(Janela()->Arvore()->topLevelItemCount(), 0);

    QStringList oferecidas;
    NoProximoDialogo([&oferecidas](QDialog* d) {
        if (auto* dialogo = qobject_cast<DialogoEmpresa*>(d)) {
            for (int i = 0; i < dialogo->Lista()->count(); ++i) {
                oferecidas << dialogo->Lista()->item(i)->text();
            }
        }
        d->reject();
    });
    // Reopening through the menu lists the companies; rejecting the dialog leaves no company open.
    Janela()->Acao(comando::kAbrirEmpresa)->trigger();
    EXPECT_EQ(oferecidas.join('|').toStdString(), "Empresa Demonstração");
    EXPECT_FALSE(Doc()->EmpresaAberta());

    // At startup, rejecting the company dialog means no window is created.
    NoProximoDialogo([](QDialog* d) { d->reject(); });
    Abre({});
    EXPECT_EQ(Janela(), nullptr);
}

// A user without statements access is refused the default mode with a permission message. With
// "-leiaute" the window opens in layouts mode, the statements command is disabled, and the outer
// splitter hides column 0, where the tree sits.
TEST_F(JanelaRazuda, SemAcessoAoModoOProgramaNaoAbre) {
    Abre({kEmpresaArg, "-U3"});  // Carla: layouts only
    EXPECT_EQ(Janela(), nullptr);
    ASSERT_FALSE(apresentador.mensagens.empty());
    EXPECT_NE(apresentador.mensagens.back().find("permissão de acesso"), std::string::npos);

    Abre({kEmpresaArg, "-U3", "-leiaute"});
    ASSERT_NE(Janela(), nullptr);
    EXPECT_FALSE(Doc()->ModoExtratos());
    EXPECT_FALSE(Janela()->Acao(comando::kExtratosBancarios)->isEnabled());
    EXPECT_EQ(Janela()->DivisorExterno()->ColunaEscondida(), 0);
}

// Switching modes moves the panes, the filter and import commands, and the check mark between the
// two mode commands. Panes of the other mode are not visible.
TEST_F(JanelaRazuda, TrocaDeModoTrocaPaineisMenusEBotoes) {
    Abre({kEmpresaArg, "-U1"});
    ASSERT_NE(Janela(), nullptr);
    EXPECT_TRUE(Janela()->Arvore()->isVisible());
    EXPECT_TRUE(Janela()->Acao(comando::kFiltro)->isVisible());

    Janela()->Acao(comando::kLeiautes)->trigger();
    EXPECT_FALSE(Doc()->ModoExtratos());
    EXPECT_FALSE(Janela()->Arvore()->isVisible());
    EXPECT_FALSE(Janela()->Grade()->isVisible());
    EXPECT_TRUE(Janela()->GradeLeiautes()->isVisible());
    EXPECT_FALSE(Janela()->Acao(comando::kFiltro)->isVisible());
    // Layouts mode has no import: the command leaves the menu and the toolbar.
    EXPECT_FALSE(Janela()->Acao(comando::kImportar)->isVisible());
    EXPECT_TRUE(Janela()->Acao(comando::kLeiautes)->isChecked());
    Captura(Janela(), "janela-leiautes");

    Janela()->Acao(comando::kExtratosBancarios)->trigger();
    EXPECT_TRUE(Doc()->ModoExtratos());
    EXPECT_TRUE(Janela()->Arvore()->isVisible());
    EXPECT_TRUE(Janela()->Grade()->isVisible());
    EXPECT_FALSE(Janela()->GradeLeiautes()->isVisible());
    EXPECT_TRUE(Janela()->Acao(comando::kImportar)->isVisible());
}

// Both balance commands carry their own identifier in data(), and each one opens a CSaldoExtrato
// dialog. In layouts mode both are hidden and disabled.
TEST_F(JanelaRazuda, SaldoDoExtratoPeloMenuEPelaBarraDeFuncoes) {
    Abre({kEmpresaArg, "-U1"});
    ASSERT_NE(Janela(), nullptr);
    for (const int c : {comando::kSaldoExtrato, comando::kSaldoExtratoBarra}) {
        QAction* acao = Janela()->Acao(c);
        ASSERT_NE(acao, nullptr) << c;
        EXPECT_TRUE(acao->isEnabled()) << c;
        EXPECT_TRUE(acao->isVisible()) << c;
        EXPECT_EQ(acao->data().toInt(), c);
        bool abriu = false;
        NoProximoDialogo([&](QDialog* d) {
            abriu = qobject_cast<CSaldoExtrato*>(d) != nullptr;
            d->reject();
        });
        acao->trigger();
        EXPECT_TRUE(abriu) << c;
    }
    EXPECT_TRUE(
        Janela()->BarraFuncoes()->actions().contains(Janela()->Acao(comando::kSaldoExtratoBarra)));

    Janela()->Acao(comando::kLeiautes)->trigger();
    for (const int c : {comando::kSaldoExtrato, comando::kSaldoExtratoBarra}) {
        EXPECT_FALSE(Janela()->Acao(c)->isVisible()) << c;
        EXPECT_FALSE(Janela()->Acao(c)->isEnabled()) << c;
    }
}

TEST_F(JanelaRazuda, BarraDeFerramentasAlternaAsDuasBarras) {
    Abre({kEmpresaArg, "-U1"});
    ASSERT_NE(Janela(), nullptr);
    QAction* ambas = Janela()->Acao(comando::kBarraFerramentas);
    // Hiding "Padrão" first creates the mixed state, where only one bar is visible, before the
    // first toggle.
    Janela()->BarraPadrao()->hide();
    ambas->trigger();  // only "Funções" visible: shows "Padrão" too
    EXPECT_TRUE(Janela()->BarraPadrao()->isVisible());
    EXPECT_TRUE(Janela()->BarraFuncoes()->isVisible());
    ambas->trigger();  // both visible: hides both
    EXPECT_FALSE(Janela()->BarraPadrao()->isVisible());
    EXPECT_FALSE(Janela()->BarraFuncoes()->isVisible());
}

TEST_F(JanelaRazuda, EstadoDaJanelaVoltaNaProximaAbertura) {
    Abre({kEmpresaArg, "-U1"});
    ASSERT_NE(Janela(), nullptr);
    Janela()->setGeometry(40, 50, 1000, 700);
    Janela()->DivisorExterno()->setSizes({260, 740});
    Janela()->DivisorInterno()->setSizes({300, 300});
    Janela()->BarraFuncoes()->hide();
    // Events are processed so the splitters apply the requested sizes. The values read back, not
    // the requested 260/740, are what the next opening must restore.
    QApplication::processEvents();
    const QList<int> externo = Janela()->DivisorExterno()->sizes();
    const QList<int> interno = Janela()->DivisorInterno()->sizes();
    Fecha();
    // The last four fields match the geometry set above as left, top, right and bottom: 40 and 50,
    // then 40+1000=1040 and 50+700=750.
    EXPECT_EQ(PerfilAplicacao::LeTexto("Settings", "WindowPos"), "0,1,-1,-1,-1,-1,40,50,1040,750");

    Abre({kEmpresaArg, "-U1"});
    ASSERT_NE(Janela(), nullptr);
    EXPECT_EQ(Janela()->geometry(), QRect(40, 50, 1000, 700));
    EXPECT_EQ(Janela()->DivisorExterno()->sizes(), externo);
    EXPECT_EQ(Janela()->DivisorInterno()->sizes(), interno);
    EXPECT_FALSE(Janela()->BarraFuncoes()->isVisible());

    // Closing in layouts mode keeps the statements' sizes and saves the layouts' own.
    Janela()->Acao(comando::kLeiautes)->trigger();
    Fecha();
    // After closing in layouts mode, the statements width stored in the registry still equals the
    // outer splitter's first width from the earlier session. The layouts height value only has to
    // exist.
    CRegistro chave;
    ASSERT_EQ(chave.Abre(HKEY_CURRENT_USER, std::string(kChaveAplicacao) + "\\Splitter"), 0);
    uint32_t largura = 0;
    EXPECT_EQ(chave.LeNumero("SplitterVertConciliacaoCX0", largura), 0);
    EXPECT_EQ(static_cast<int>(largura), externo[0]);
    EXPECT_EQ(chave.LeNumero("SplitterHorzLeiauteCY0", largura), 0);
}

// Runs against temporary hives. Zeros are written for the first column width and first row height,
// next to 100 and 300 for the second pane, and both orientations then load the same "Teste"
// values.
TEST(DivisorDaJanela, LarguraZeroSalvaVoltaComoCemEAlturaZeroFica) {
    HivesTemporarios hives;
    CRegistro chave;
    ASSERT_EQ(chave.Cria(HKEY_CURRENT_USER, std::string(kChaveAplicacao) + "\\Splitter"), 0);
    for (const char* nome : {"TesteCX0", "TesteCY0"}) {
        chave.GravaNumero(nome, 0);
    }
    chave.GravaNumero("TesteCX1", 100);
    chave.GravaNumero("TesteCY1", 300);
    for (Qt::Orientation orientacao : {Qt::Horizontal, Qt::Vertical}) {
        CTQSplitter divisor(orientacao, nullptr);
        divisor.addWidget(new QWidget);
        divisor.addWidget(new QWidget);
        // The splitter is resized and shown so that loaded sizes are applied to a laid-out widget
        // before sizes() is read.
        divisor.resize(400, 400);
        divisor.show();
        divisor.Carrega("Teste");
        // Columns 0 and 100 both become 100 wide; row heights stay 0 and 300.
        if (orientacao == Qt::Horizontal) {
            EXPECT_EQ(divisor.sizes()[0], divisor.sizes()[1]);
        } else {
            EXPECT_EQ(divisor.sizes()[0], 0);
        }
    }
}

// The company's period is 01/10 to 12/10, as the tree's months show. Each case is a bad range:
// start after end, start before the period, and end after it. The last part accepts 04/10 to 06/10
// and checks the tree and the profile.
TEST_F(JanelaRazuda, ConfigurarArvoreRecusaForaDoPeriodoEGuardaOsMeses) {
    ImportaExemplos();
    Abre({kEmpresaArg, "-U1"});
    ASSERT_NE(Janela(), nullptr);
    struct Caso {
        const char* inicial;
        const char* final;
        const char* mensagem;
    } casos[] = {
        {"06/10", "03/10", "Período inicial deve ser menor ou igual ao período final."},
        {"12/09", "03/10", "Data inicial fora do período."},
        {"01/10", "01/11", "Data final fora do período."},
    };
    for (const Caso& c : casos) {
        // Messages are cleared for each case, so each case must produce exactly one message of its
        // own.
        apresentador.mensagens.clear();
        CConfiguraArvoreDlg dialogo(Doc(), Janela());
        dialogo.Inicial()->setText(QString::fromUtf8(c.inicial));
        dialogo.Final()->setText(QString::fromUtf8(c.final));
        // With a bad range, accept() shows the message and the dialog's result stays Rejected.
        dialogo.accept();
        EXPECT_EQ(dialogo.result(), QDialog::Rejected) << c.inicial;
        ASSERT_EQ(apresentador.mensagens.size(), 1u) << c.inicial;
        EXPECT_EQ(apresentador.mensagens[0], c.mensagem);
    }
    NoProximoDialogo([](QDialog* d) {
        auto* dialogo = qobject_cast<CConfiguraArvoreDlg*>(d);
        ASSERT_NE(dialogo, nullptr);
        dialogo->Inicial()->setText(QStringLiteral("04/10"));
        dialogo->Final()->setText(QStringLiteral("06/10"));
        dialogo->accept();
    });
    Janela()->Acao(comando::kConfigurarArvore)->trigger();
    const QTreeWidgetItem* conta = Janela()->Arvore()->topLevelItem(0)->child(0)->child(0);
    // Only the chosen months remain, still latest first. The profile stores the first day of the
    // first month and the last day of the last, as CodificaData(day, month, year).
    EXPECT_EQ(Filhos(conta), (QStringList{"06/10", "05/10", "04/10"}));
    EXPECT_EQ(PerfilAplicacao::LeInteiro("Configurar Arvore", "Periodo Inicial", 0),
              CodificaData(1, 4, 2010));
    EXPECT_EQ(PerfilAplicacao::LeInteiro("Configurar Arvore", "Periodo Final", 0),
              CodificaData(30, 6, 2010));
}

TEST_F(JanelaRazuda, ServidorMortoNoMeioDaSessaoDaMensagemEF5Reconecta) {
    ImportaExemplos();
    Abre({kEmpresaArg, "-U1"});
    ASSERT_NE(Janela(), nullptr);
    // The server listens on a socket under the fixture's temporary folder, and its pid comes from
    // the peer credentials.
    const pid_t servidor = PidDoServidor(hives.Pasta().Em("run/rivedu.sock"));
    ASSERT_GT(servidor, 0);
    ASSERT_EQ(::kill(servidor, SIGKILL), 0);
    // kill with signal 0 only checks whether the process exists. The loop polls every 10 ms, at
    // most 200 times, which is about two seconds, until the process is gone.
    for (int i = 0; i < 200 && ::kill(servidor, 0) == 0; ++i) {
        ::usleep(10000);
    }
    apresentador.mensagens.clear();
    QTreeWidgetItem* junho = Janela()->Arvore()->topLevelItem(0)->child(0)->child(0)->child(6);
    Janela()->Arvore()->setCurrentItem(junho);
    QApplication::processEvents();
    // Selecting a month with the server down gives exactly one connection message and leaves no
    // statement loaded.
    ASSERT_EQ(apresentador.mensagens.size(), 1u);
    EXPECT_NE(apresentador.mensagens[0].find("conexão com o servidor"), std::string::npos);
    EXPECT_EQ(Doc()->Extrato(), nullptr);

    Janela()->Acao(comando::kAtualizar)->trigger();  // F5 starts a new server
    ASSERT_NE(Doc()->Extrato(), nullptr);
    // The month item is looked up again from the top after the refresh, rather than reusing the
    // pointer taken before it.
    junho = Janela()->Arvore()->topLevelItem(0)->child(0)->child(0)->child(6);
    Janela()->Arvore()->setCurrentItem(junho);
    EXPECT_GT(Janela()->Grade()->model()->rowCount(), 0);
}
