/*
 * Drives the desktop client's report features as a user would, through their dialogs, on the
 * imported demo company, and checks the results on screen, in the PDF and on the server. Each
 * dialog's exec blocks the call that opens it, so QuandoAbrir arms a 10 ms timer before that call.
 * The timer finds the next visible modal dialog of the wanted type and runs the test's action on
 * it; that action may arm further timers for dialogs opened from inside. RelatorioDeJunho chains
 * the model dialog and the account dialog to open one viewer. Plain TESTs cover the standalone
 * helpers: history complements, link commands and old temporary files.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "client/razuda/app/razuda_teste.h"
#include "client/razuda/conciliacao/complementos_historico.h"
#include "client/razuda/conciliacao/dialogo_historicos.h"
#include "client/razuda/conciliacao/grade_historicos.h"
#include "client/razuda/extratos/arvore_extratos.h"
#include "client/razuda/extratos/grade_extratos.h"
#include "client/razuda/relatorios/comando_detalhamento.h"
#include "client/razuda/relatorios/comandos_relatorio.h"
#include "client/razuda/relatorios/detalhamento.h"
#include "client/razuda/relatorios/dialogo_colunas_modelo.h"
#include "client/razuda/relatorios/dialogo_concilia.h"
#include "client/razuda/relatorios/dialogo_modelo_relatorio.h"
#include "client/razuda/relatorios/impressao_pdf.h"
#include "client/razuda/relatorios/links_pdf.h"
#include "client/razuda/relatorios/modelos_relatorio.h"
#include "client/razuda/relatorios/relatorio_servidor.h"
#include "client/razuda/relatorios/visualizador_relatorio.h"
#include "foundation/dates.h"
#include "foundation/messages.h"
#include "foundation/paths.h"
#include "foundation/systems_table.h"
#include "server/host/rpc/activation.h"
#include "server/reports/builder/drill_command.h"

namespace {

// The text of message `numero` as the apresentador records it, so expectations compare whole
// messages rather than numbers.
std::string Mensagem(uint32_t numero) {
    return CDEVuzeagem::BuscaTextoMensagem(numero, kSistemaConciliacao);
}

// Pixels that are not (near) white.
int PixelsEscuros(const QImage& imagem) {
    int escuros = 0;
    for (int y = 0; y < imagem.height(); ++y) {
        for (int x = 0; x < imagem.width(); ++x) {
            // A gray level below 200 counts as ink; the white page and light anti-aliasing do not.
            escuros += qGray(imagem.pixel(x, y)) < 200 ? 1 : 0;
        }
    }
    return escuros;
}

template <typename T>
T* Filho(QWidget* w, const char* nome) {
    // A missing child records a non-fatal failure naming it, and the null is still handed back to
    // the caller.
    T* filho = w->findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(filho, nullptr) << nome;
    return filho;
}

void Clica(QWidget* w, const char* nome) {
    // A left click on the button, so its clicked handlers run as they would for a user.
    QTest::mouseClick(Filho<QPushButton>(w, nome), Qt::LeftButton);
}

// A report period of the demo's Banco do Brasil account (branch 1, account 3).
void PreencheContaDoBrasil(CConciliaDlg* d, const QString& inicio, const QString& fim) {
    Filho<QLineEdit>(d, "filial")->setText(QStringLiteral("1"));
    Filho<QLineEdit>(d, "conta")->setText(QStringLiteral("1.1.01.001"));
    // setText does not emit editingFinished, so the signal is emitted by hand to make the dialog
    // react to the branch and account as it does after typing.
    emit Filho<QLineEdit>(d, "filial")->editingFinished();
    emit Filho<QLineEdit>(d, "conta")->editingFinished();
    Filho<QLineEdit>(d, "inicio")->setText(inicio);
    Filho<QLineEdit>(d, "fim")->setText(fim);
}

class RelatoriosRazuda : public JanelaRazuda {
  protected:
    void TearDown() override {
        // QPointer is null for a timer already gone, and deleting null does nothing. Timers still
        // alive are parented to qApp and would otherwise keep polling during the next test.
        for (const QPointer<QTimer>& t : esperas_) {
            delete t.data();
        }
        JanelaRazuda::TearDown();
    }

    // Runs `acao` on the next modal dialog of type D that shows (also one opened from inside
    // another dialog's action).
    template <typename D>
    void QuandoAbrir(std::function<void(D*)> acao) {
        // Parented to qApp rather than to a widget, so it lives through the dialogs it waits for.
        auto* espera = new QTimer(qApp);
        esperas_.emplace_back(espera);
        espera->setInterval(10);
        QObject::connect(espera, &QTimer::timeout, [espera, acao] {
            // A modal of another type, or none yet, leaves the timer running for a later tick.
            auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
            // The action waits until the dialog is visible as well as active.
            if (d == nullptr || !d->isVisible()) {
                return;
            }
            // The timer is stopped before acao runs. acao may open a nested modal whose event loop
            // keeps firing this timer, and the action must run only once.
            espera->stop();
            acao(d);
        });
        espera->start();
    }

    void AbreDemo() {
        ImportaExemplos();
        // The company and user 1 are passed as command-line options, the way the program takes
        // them.
        Abre({std::string("-E") + kEmpresa, "-U1"});
        ASSERT_NE(Janela(), nullptr);
    }

    // The bank reconciliation report of June 2010 of the Banco do Brasil account through the
    // dialogs, with the model named (the default model when empty); the viewer it opened.
    CVisualizadorRelatorio* RelatorioDeJunho(const std::string& modelo = {}) {
        QuandoAbrir<CModeloRelatorioDlg>([modelo](CModeloRelatorioDlg* d) {
            auto* lista = Filho<QListWidget>(d, "modelos");
            // With modelo empty the loop does not run, and the current row stays where the dialog
            // put it.
            for (int i = 0; i < lista->count() && !modelo.empty(); ++i) {
                // Items are matched on the file name kept in Qt::UserRole, not on their display
                // text.
                if (lista->item(i)->data(Qt::UserRole).toString().toStdString() == modelo) {
                    lista->setCurrentRow(i);
                }
            }
            Clica(d, "visualizar");
        });
        QuandoAbrir<CConciliaDlg>([](CConciliaDlg* d) {
            PreencheContaDoBrasil(d, QStringLiteral("01/06/2010"), QStringLiteral("30/06/2010"));
            Clica(d, "ok");
        });
        // Both waits are armed before this call, which blocks in the model dialog. The account
        // dialog opens after "visualizar" is clicked.
        RelatorioConciliacao(Doc(), Janela());
        const auto visualizadores = Janela()->findChildren<CVisualizadorRelatorio*>();
        // The newest viewer, or null when the report opened none.
        return visualizadores.isEmpty() ? nullptr : visualizadores.back();
    }

    std::vector<QPointer<QTimer>> esperas_;
};

TEST(ComplementosHistorico, ConfereOMarcadorDoComplementoEscolhido) {
    struct Caso {
        const char* nome;
        int complemento;
        uint32_t mensagem;
    };
    // Each case is a name, a complement index and the expected message number, with 0 where
    // RecusaComplemento gives none.
    const Caso casos[] = {{"PAGTO *N REF *MA", 1, 0},    {"PAGTO *N REF *MA", 2, 5806},
                          {"PAGTO *N REF *MA", 3, 5819}, {"DEPÓSITO *A", 1, 0},
                          {"TARIFA *", 1, 5806},         {"SEM COMPLEMENTO", 1, 5819}};
    for (const Caso& c : casos) {
        EXPECT_EQ(RecusaComplemento(c.nome, c.complemento), c.mensagem)
            << c.nome << " " << c.complemento;
    }
    // A "*N" marker counts as numeric, "*A" does not.
    EXPECT_TRUE(TemComplementoNumerico("RECEBIMENTO *N"));
    EXPECT_FALSE(TemComplementoNumerico("RECEBIMENTO *A"));
}

TEST(ComandoDetalhamento, LeSoOsComandosConhecidosEBemFormados) {
    // LinkDoComando wraps the command in the link form the report writes. The parse returns the
    // fields of -E, -L, -F, -C and -A.
    const std::string extrato =
        LinkDoComando("RAZUDA -E\"Empresa Demonstração\" -U1 -L42 -F2 -C4 -A\"0610-000017\"");
    const ComandoDetalhamento e = LeComandoDetalhamento(extrato);
    EXPECT_EQ(e.tipo, ComandoDetalhamento::Tipo::LancamentoExtrato);
    EXPECT_EQ(e.empresa, "Empresa Demonstração");
    EXPECT_EQ(e.sessao, 42);
    EXPECT_EQ(e.filial, 2);
    EXPECT_EQ(e.conta, 4);
    // -A "0610-000017" splits into month/year 06/10 and position 17.
    EXPECT_EQ(e.mesAno, TextoParaMesAno("06/10"));
    EXPECT_EQ(e.posicao, 17u);

    const ComandoDetalhamento c =
        LeComandoDetalhamento("razuda-comando:ZAVIDO%20-E%22DEMO%22%20-U1%20-L7%20-A%220210-17%22");
    EXPECT_EQ(c.tipo, ComandoDetalhamento::Tipo::LancamentoContabil);
    EXPECT_EQ(c.empresa, "DEMO");
    EXPECT_EQ(c.mesAno, TextoParaMesAno("02/10"));

    // Refused in turn: another scheme, an unknown program, text after the command, an unclosed
    // quote, a missing -A, month 13, a RAZUDA command without -F and -C, and a cut-off escape.
    for (const std::string& recusado : std::vector<std::string>{
             std::string("https://exemplo.com.br/?q=ZAVIDO"),
             LinkDoComando("rm -rf /"),
             LinkDoComando("ZAVIDO -E\"DEMO\" -U1 -L7 -A\"0210-17\" ; rm -rf /"),
             LinkDoComando("ZAVIDO -E\"DEMO -U1 -L7 -A\"0210-17\""),
             LinkDoComando("ZAVIDO -E\"DEMO\" -U1 -L7"),
             LinkDoComando("ZAVIDO -E\"DEMO\" -U1 -L7 -A\"1310-17\""),
             LinkDoComando("RAZUDA -E\"DEMO\" -U1 -L7 -A\"0610-17\""),
             std::string("razuda-comando:ZAVIDO%2"),
         }) {
        EXPECT_EQ(LeComandoDetalhamento(recusado).tipo, ComandoDetalhamento::Tipo::Desconhecido)
            << recusado;
    }
    EXPECT_FALSE(ComandoDoLink("https://exemplo.com.br"));
    // ComandoDoLink gives nothing for a link of another scheme or one with a bad percent escape.
    EXPECT_FALSE(ComandoDoLink("razuda-comando:%ZZ"));
}

TEST_F(RelatoriosRazuda, RelatorioDeConciliacaoAbreNoVisualizadorComAPrimeiraPagina) {
    AbreDemo();
    QuandoAbrir<CModeloRelatorioDlg>([](CModeloRelatorioDlg* d) {
        auto* lista = Filho<QListWidget>(d, "modelos");
        ASSERT_GE(lista->count(), 1);
        EXPECT_TRUE(lista->item(0)->text().contains(QStringLiteral("CBN.modelo")));
        Captura(d, "relatorio_modelo");
        Clica(d, "visualizar");
    });
    QuandoAbrir<CConciliaDlg>([](CConciliaDlg* d) {
        PreencheContaDoBrasil(d, QStringLiteral("01/06/2010"), QStringLiteral("30/06/2010"));
        EXPECT_TRUE(
            Filho<QLabel>(d, "descricaoConta")->text().contains(QStringLiteral("BANCO DO BRASIL")));
        Captura(d, "relatorio_conciliacao_dialogo");
        Clica(d, "ok");
    });
    RelatorioConciliacao(Doc(), Janela());
    EXPECT_TRUE(apresentador.mensagens.empty());
    const auto visualizadores = Janela()->findChildren<CVisualizadorRelatorio*>();
    ASSERT_EQ(visualizadores.size(), 1);
    CVisualizadorRelatorio* v = visualizadores.front();
    ASSERT_TRUE(v->Carregado());
    QPdfDocument* pdf = v->Documento();
    ASSERT_GT(pdf->pageCount(), 0);
    // Rendered at 1.5 times the page's size in points. More than 2000 ink pixels means the page
    // has content rather than being blank.
    const QImage pagina = pdf->render(0, (pdf->pagePointSize(0) * 1.5).toSize());
    EXPECT_GT(PixelsEscuros(pagina), 2000);
    EXPECT_TRUE(pdf->getAllText(0).text().contains(QStringLiteral("Empresa Demonstração Ltda.")));

    // The view shows the page where the viewer places it: white inside, the background outside.
    v->show();
    // NaVista maps the whole page, given in points, to viewport pixels.
    const QRect primeira = v->NaVista(0, QRectF(QPointF(0, 0), pdf->pagePointSize(0)));
    const auto pintada = [&] {
        const QRect visivel = primeira.intersected(v->Vista()->viewport()->rect());
        return PixelsEscuros(v->Vista()->viewport()->grab().toImage().copy(visivel)) > 2000;
    };
    // Painting may come after show(), so the visible part of the page is polled for ink for up to
    // 20 s.
    ASSERT_TRUE(QTest::qWaitFor(pintada, 20000));
    const QImage tela = v->Vista()->viewport()->grab().toImage();
    // 3 px inside the page's corner is white (above 240), while 3 px to its left is the darker
    // background.
    EXPECT_GT(qGray(tela.pixel(primeira.left() + 3, primeira.top() + 3)), 240);
    EXPECT_LT(qGray(tela.pixel(primeira.left() - 3, primeira.top() + 3)), 240);
    Captura(v, "relatorio_conciliacao_visualizador");

    // Esc closes it, and the report's files it showed go with it.
    const QString base = v->Base();
    // Base is read while the viewer still exists, so its files can be checked after it is gone.
    ASSERT_TRUE(QFile::exists(base + QStringLiteral(".pdf")));
    // The QPointer becomes null when the viewer is deleted, which is how the close is detected.
    QPointer<CVisualizadorRelatorio> aberto(v);
    v->activateWindow();
    QTest::keyClick(v, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return aberto.isNull(); }, 5000));
    // All three files of the base are gone, not only the PDF that was shown.
    for (const char* extensao : {".pdf", ".xlsx", ".csv"}) {
        EXPECT_FALSE(QFile::exists(base + QString::fromLatin1(extensao))) << extensao;
    }
}

// Report files shown under a temporary name and left by a run that did not end are removed
// when a day old; files of other names, and younger ones, stay.
TEST(RelatoriosAntigos, SaemOsTemporariosDeMaisDeUmDia) {
    PastaTemporaria pasta;
    // Writes a file and backdates its modification time by `idade`.
    const auto cria = [&](const std::string& nome, std::chrono::hours idade) {
        GravaArquivo(pasta.Em(nome), "x");
        std::filesystem::last_write_time(pasta.Em(nome),
                                         std::filesystem::file_time_type::clock::now() - idade);
    };
    // These are temporary names: code, three characters and a counter. 25 and 48 hours are past
    // the one-day limit; the 2-hour file below is not.
    cria("CBNA7Q12.pdf", std::chrono::hours(25));
    cria("CBNA7Q12.xlsx", std::chrono::hours(25));
    cria("EXT0ZZ3.csv", std::chrono::hours(48));
    cria("CBTK2M4.pdf", std::chrono::hours(2));
    // These are not temporary names, so they are kept at any age.
    cria("Conciliação junho.pdf", std::chrono::hours(200));
    cria("CBN.modelo", std::chrono::hours(200));
    // CBNA7Q12.pdf, CBNA7Q12.xlsx and EXT0ZZ3.csv are removed, giving three.
    EXPECT_EQ(RemoveRelatoriosAntigos(pasta.Em("")), 3);
    EXPECT_FALSE(std::filesystem::exists(pasta.Em("CBNA7Q12.pdf")));
    EXPECT_TRUE(std::filesystem::exists(pasta.Em("CBTK2M4.pdf")));
    EXPECT_TRUE(std::filesystem::exists(pasta.Em("Conciliação junho.pdf")));
    EXPECT_TRUE(std::filesystem::exists(pasta.Em("CBN.modelo")));
}

TEST_F(RelatoriosRazuda, OsDemaisRelatoriosAbremNoVisualizador) {
    AbreDemo();
    struct Caso {
        const char* titulo;
        std::function<void()> comando;
    };
    // Each report's command and the window title its viewer must carry.
    const Caso casos[] = {
        {"Relatório do Extrato Bancário", [this] { RelatorioExtrato(Doc(), Janela()); }},
        {"Pendências de Tesouraria e Extrato", [this] { RelatorioTesouraria(Doc(), Janela()); }},
        {"Conciliação de Clientes", [this] { RelatorioClientes(Doc(), Janela(), false); }},
        {"Conciliação de Fornecedores", [this] { RelatorioClientes(Doc(), Janela(), true); }},
    };
    for (const Caso& c : casos) {
        // The parameters' dialog is any dialog that opens after the model's.
        QuandoAbrir<CModeloRelatorioDlg>([this](CModeloRelatorioDlg* d) {
            // Armed only once the model dialog acts, so the next modal of any type is the report's
            // parameter dialog.
            QuandoAbrir<QDialog>([](QDialog* p) {
                // The account reports use CConciliaDlg; any other dialog is given the period
                // alone.
                if (auto* conta = qobject_cast<CConciliaDlg*>(p)) {
                    PreencheContaDoBrasil(conta, QStringLiteral("01/06/2010"),
                                          QStringLiteral("30/06/2010"));
                } else {
                    Filho<QLineEdit>(p, "inicio")->setText(QStringLiteral("01/06/2010"));
                    Filho<QLineEdit>(p, "fim")->setText(QStringLiteral("30/06/2010"));
                }
                Clica(p, "ok");
            });
            Clica(d, "visualizar");
        });
        c.comando();
        // No message, not even an error, may come before the viewer.
        EXPECT_TRUE(apresentador.mensagens.empty())
            << c.titulo << ": " << apresentador.mensagens.front();
        const auto visualizadores = Janela()->findChildren<CVisualizadorRelatorio*>();
        ASSERT_EQ(visualizadores.size(), 1) << c.titulo;
        EXPECT_TRUE(visualizadores.front()->Carregado());
        EXPECT_EQ(visualizadores.front()->windowTitle(),
                  QString::fromUtf8(c.titulo) + QStringLiteral(" - Visualização"));
        // The viewer is deleted so the next case finds exactly its own.
        delete visualizadores.front();
    }
}

TEST_F(RelatoriosRazuda, PeriodoSemLancamentosDaAMensagemEmVezDoVisualizador) {
    AbreDemo();
    QuandoAbrir<CModeloRelatorioDlg>([](CModeloRelatorioDlg* d) { Clica(d, "visualizar"); });
    QuandoAbrir<CConciliaDlg>([](CConciliaDlg* d) {
        // A period without entries for this account: the user must get the message instead of a
        // viewer.
        PreencheContaDoBrasil(d, QStringLiteral("01/01/2010"), QStringLiteral("31/01/2010"));
        Clica(d, "ok");
    });
    RelatorioConciliacao(Doc(), Janela());
    ASSERT_EQ(apresentador.mensagens.size(), 1u);
    EXPECT_EQ(apresentador.mensagens[0], Mensagem(5831));
    EXPECT_TRUE(Janela()->findChildren<CVisualizadorRelatorio*>().isEmpty());
}

TEST_F(RelatoriosRazuda, DialogoDaContaConfereFilialContaEPeriodo) {
    AbreDemo();
    struct Caso {
        const char* filial;
        const char* conta;
        const char* inicio;
        const char* fim;
        uint32_t mensagem;
        const char* foco;
    };
    // Each row spoils one field of the valid June input and names both the expected message and
    // the field that must take the focus.
    const Caso casos[] = {
        {"9", "1.1.01.001", "01/06/2010", "30/06/2010", 507, "filial"},
        {"1", "", "01/06/2010", "30/06/2010", 522, "conta"},
        {"1", "1.1", "01/06/2010", "30/06/2010", 506, "conta"},
        {"1", "1.1.01.001", "31/12/2009", "30/06/2010", 504, "inicio"},
        {"1", "1.1.01.001", "01/06/2010", "01/01/2011", 505, "fim"},
        {"1", "1.1.01.001", "10/03/2010", "05/03/2010", 5839, "inicio"},
    };
    for (const Caso& c : casos) {
        apresentador.mensagens.clear();
        // A fresh dialog per case, shown without exec, so the test can click it and then check it
        // stays open.
        CConciliaDlg d(Doc(), RelatorioDaConta::Conciliacao, Janela());
        d.show();
        Filho<QLineEdit>(&d, "filial")->setText(QString::fromUtf8(c.filial));
        Filho<QLineEdit>(&d, "conta")->setText(QString::fromUtf8(c.conta));
        Filho<QLineEdit>(&d, "inicio")->setText(QString::fromUtf8(c.inicio));
        Filho<QLineEdit>(&d, "fim")->setText(QString::fromUtf8(c.fim));
        Clica(&d, "ok");
        // Exactly one message is expected, the one for the spoiled field.
        ASSERT_EQ(apresentador.mensagens.size(), 1u) << c.mensagem;
        EXPECT_EQ(apresentador.mensagens[0], Mensagem(c.mensagem));
        EXPECT_EQ(d.focusWidget(), Filho<QWidget>(&d, c.foco)) << c.mensagem;
        EXPECT_TRUE(d.isVisible());
    }
}

TEST_F(RelatoriosRazuda, SeletorDeColunasGravaUmModeloQueOServidorAceita) {
    AbreDemo();
    struct Nome {
        const char* digitado;
        NomeNovoModelo::Situacao situacao;
        const char* arquivo;
    };
    // Each row gives the typed name, the expected situacao and the file; no file is checked where
    // the row leaves it empty.
    const Nome nomes[] = {
        {"resumo", NomeNovoModelo::Situacao::Livre, "resumo.modelo"},
        {"cbn", NomeNovoModelo::Situacao::PadraoDoRelatorio, "CBN.modelo"},
        {"EXT.modelo", NomeNovoModelo::Situacao::PadraoDeOutro, "EXT.modelo"},
        {"../resumo", NomeNovoModelo::Situacao::Invalido, ""},
        {"/tmp/resumo", NomeNovoModelo::Situacao::Invalido, ""},
        {".oculto", NomeNovoModelo::Situacao::Invalido, ""},
    };
    // "cbn" takes the folder's spelling "CBN.modelo". "../resumo", "/tmp/resumo" and ".oculto" are
    // not plain names.
    for (const Nome& n : nomes) {
        const NomeNovoModelo r = ConfereNomeModelo(n.digitado, "CBN");
        EXPECT_EQ(r.situacao, n.situacao) << n.digitado;
        if (*n.arquivo != '\0') {
            EXPECT_EQ(r.arquivo, n.arquivo) << n.digitado;
        }
    }

    // Only date, value and history, with the history first; the default model is offered to
    // be replaced and the answer "Não" keeps the dialog open.
    QuandoAbrir<CModeloRelatorioDlg>([this](CModeloRelatorioDlg* d) {
        QuandoAbrir<CColunasModeloDlg>([this](CColunasModeloDlg* c) {
            auto* tabela = Filho<QTableWidget>(c, "colunas");
            // The CBN model's seven columns; only Data, Valor and Histórico stay checked.
            ASSERT_EQ(tabela->rowCount(), 7);
            for (int linha = 0; linha < tabela->rowCount(); ++linha) {
                const QString t = tabela->item(linha, 0)->text();
                const bool fica = t == QStringLiteral("Data") || t == QStringLiteral("Valor") ||
                                  t == QStringLiteral("Histórico");
                tabela->item(linha, 0)->setCheckState(fica ? Qt::Checked : Qt::Unchecked);
            }
            // Starting from row 4, the four Move(-1) calls must leave Histórico at row 0.
            tabela->setCurrentCell(4, 0);
            c->Move(-1);
            c->Move(-1);
            c->Move(-1);
            c->Move(-1);
            EXPECT_EQ(tabela->item(0, 0)->text(), QStringLiteral("Histórico"));
            // A width typed with a decimal comma, read back below as 90.5 mm.
            tabela->item(0, 1)->setText(QStringLiteral("90,5"));
            Filho<QLineEdit>(c, "titulo")->setText(QStringLiteral("Pendências Resumidas"));
            Captura(c, "relatorio_colunas");
            // "CBN" is the report's own default, so a question is asked. The queued IDNO answers
            // it, and the dialog must stay open.
            Filho<QLineEdit>(c, "nome")->setText(QStringLiteral("CBN"));
            apresentador.respostas = {IDNO};
            Clica(c, "ok");
            EXPECT_TRUE(c->isVisible());
            // A free name, which is saved without a question and closes the dialog.
            Filho<QLineEdit>(c, "nome")->setText(QStringLiteral("resumo"));
            Clica(c, "ok");
        });
        // The columns dialog runs inside this action; when it returns, the new model must be the
        // list's current item.
        Clica(d, "colunas");
        auto* lista = Filho<QListWidget>(d, "modelos");
        ASSERT_NE(lista->currentItem(), nullptr);
        EXPECT_EQ(lista->currentItem()->data(Qt::UserRole).toString(),
                  QStringLiteral("resumo.modelo"));
        Clica(d, "visualizar");
    });
    QuandoAbrir<CConciliaDlg>([](CConciliaDlg* d) {
        PreencheContaDoBrasil(d, QStringLiteral("01/06/2010"), QStringLiteral("30/06/2010"));
        Clica(d, "ok");
    });
    RelatorioConciliacao(Doc(), Janela());
    // Only the question about CBN.modelo.
    ASSERT_EQ(apresentador.mensagens.size(), 1u)
        << (apresentador.mensagens.empty() ? std::string() : apresentador.mensagens.back());
    // The model read back from the folder is the one the dialog wrote.
    ModeloRelatorio gravado;
    ASSERT_EQ(LeModelo("resumo.modelo", "CBN", &gravado), S_OK);
    EXPECT_EQ(gravado.titulo, "Pendências Resumidas");
    // Three checked columns, with Histórico first and carrying its typed width.
    ASSERT_EQ(gravado.colunas.size(), 3u);
    EXPECT_EQ(gravado.colunas[0].titulo, "Histórico");
    EXPECT_DOUBLE_EQ(gravado.colunas[0].larguraMm, 90.5);
    const auto visualizadores = Janela()->findChildren<CVisualizadorRelatorio*>();
    ASSERT_EQ(visualizadores.size(), 1);
    const QString texto = visualizadores.front()->Documento()->getAllText(0).text();
    EXPECT_TRUE(texto.contains(QStringLiteral("Pendências Resumidas")));
    // An unchecked column's header is absent from the PDF text.
    EXPECT_FALSE(texto.contains(QStringLiteral("Doc. Contábil")));
}

TEST_F(RelatoriosRazuda, LinkDeLancamentoDoExtratoSelecionaOLancamentoNaGrade) {
    AbreDemo();
    CRAZUDAView* arvore = Janela()->Arvore();
    CRAZUDAGrid* grade = Janela()->Grade();
    // Reads the 5th entry of June 2010 for branch 1, account 3, then moves the tree to May, so the
    // link has to bring June back.
    arvore->setCurrentItem(arvore->NoDoMes(1, 3, QStringLiteral("06/10")));
    ASSERT_GE(grade->Lancamentos().size(), 5u);
    const tagREGEXT_BANPS alvo = grade->Lancamentos()[4];
    arvore->setCurrentItem(arvore->NoDoMes(1, 3, QStringLiteral("05/10")));
    uint16_t mes = 0;
    uint16_t ano = 0;
    DecodificaData(DataDoLancamento(alvo), nullptr, &mes, &ano);
    char referencia[32];
    // The entry's -A reference is the month, a two-digit year and a 6-digit position; month 6 of
    // 2010 at position 17 gives "0610-000017".
    std::snprintf(referencia, sizeof referencia, "%02u%02u-%06u", unsigned{mes}, ano % 100u,
                  unsigned{alvo.Posicao});
    // PreencheComando fills %1 to %4 with the company, user, session and reference.
    const std::string link = LinkDoComando(
        PreencheComando("RAZUDA -E\"%1\" -U%2 -L%3 -F1 -C3 -A\"%4\"", Doc()->Empresa(), "1",
                        std::to_string(Doc()->Sessao()), referencia));

    // Following the link must move the tree to 06/10 and select the entry by its position.
    EXPECT_TRUE(SegueLinkDoRelatorio(Doc(), link));
    EXPECT_TRUE(apresentador.mensagens.empty());
    EXPECT_EQ(arvore->currentItem()->text(0), QStringLiteral("06/10"));
    ASSERT_NE(grade->LancamentoSelecionado(), nullptr);
    EXPECT_EQ(grade->LancamentoSelecionado()->Posicao, alvo.Posicao);

    // Links that are not ours, of another company or of a journal entry change nothing.
    const std::string recusados[] = {
        "https://exemplo.com.br/extrato",
        "file:///etc/passwd",
        LinkDoComando("sh -c \"rm -rf /\""),
        LinkDoComando(PreencheComando("RAZUDA -E\"%1\" -U%2 -L%3 -F1 -C3 -A\"%4\"", "OUTRA", "1",
                                      "1", referencia)),
        LinkDoComando(PreencheComando("ZAVIDO -E\"%1\" -U%2 -L%3 -A\"%4\"", Doc()->Empresa(), "1",
                                      "1", "0610-3")),
    };
    for (const std::string& l : recusados) {
        apresentador.mensagens.clear();
        EXPECT_FALSE(SegueLinkDoRelatorio(Doc(), l)) << l;
        // Each refusal shows one message and leaves the selection where the good link put it.
        EXPECT_EQ(apresentador.mensagens.size(), 1u) << l;
        ASSERT_NE(grade->LancamentoSelecionado(), nullptr);
        EXPECT_EQ(grade->LancamentoSelecionado()->Posicao, alvo.Posicao);
    }
}

TEST_F(RelatoriosRazuda, CliqueNumLinkDoRelatorioLevaAoComandoDele) {
    AbreDemo();
    CVisualizadorRelatorio* v = RelatorioDeJunho();
    ASSERT_NE(v, nullptr);
    v->show();
    QFile arquivo(v->Base() + QStringLiteral(".pdf"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = arquivo.readAll();
    // The PDF's own link annotations, read from the same file the viewer loaded.
    const auto links = LeLinksPdf(std::string_view(bytes.constData(), bytes.size()));
    // One list per page, so their count matches the viewer's page count.
    ASSERT_EQ(static_cast<int>(links.size()), v->Documento()->pageCount());
    ASSERT_FALSE(links[0].empty());
    const LinkPdf& primeiro = links[0].front();
    EXPECT_EQ(LeComandoDetalhamento(primeiro.uri).tipo,
              ComandoDetalhamento::Tipo::LancamentoContabil);
    const QRect alvo = v->NaVista(0, primeiro.retangulo);
    // Once NaVista places the rectangle, LinkEm finds the URI at its centre; a point three heights
    // lower is outside it.
    EXPECT_EQ(v->LinkEm(alvo.center()), primeiro.uri);
    EXPECT_TRUE(v->LinkEm(alvo.center() + QPoint(0, alvo.height() * 3)) != primeiro.uri);

    // A click on a journal-entry link is followed, and from this program it ends in one message
    // naming a lançamento contábil.
    QTest::mouseClick(v->Vista()->viewport(), Qt::LeftButton, {}, alvo.center());
    ASSERT_EQ(apresentador.mensagens.size(), 1u);
    EXPECT_NE(apresentador.mensagens[0].find("lançamento contábil"), std::string::npos);
}

TEST_F(RelatoriosRazuda, ImpressaoESalvarComoUsamOsArquivosDoRelatorio) {
    AbreDemo();
    CVisualizadorRelatorio* v = RelatorioDeJunho();
    ASSERT_NE(v, nullptr);
    const std::string saida = hives.Pasta().Em("impresso.pdf");
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(QString::fromStdString(saida));
    // ImprimePaginas prints the viewer's document to a PDF file, which is then reloaded to compare
    // against it.
    ASSERT_TRUE(ImprimePaginas(*v->Documento(), impressora));
    QPdfDocument impresso;
    ASSERT_EQ(impresso.load(QString::fromStdString(saida)), QPdfDocument::Error::None);
    EXPECT_EQ(impresso.pageCount(), v->Documento()->pageCount());
    // The printed first page, rendered at a fixed size, must carry ink too.
    EXPECT_GT(PixelsEscuros(impresso.render(0, QSize(595, 842))), 2000);

    // "Salvar como..." with the spreadsheet's type and a name without extension.
    const std::string copia = hives.Pasta().Em("conciliacao-junho");
    QuandoAbrir<QFileDialog>([this, v](QFileDialog* d) {
        // It starts where the report is, in the installation's report folder.
        EXPECT_EQ(d->directory().absolutePath(), QFileInfo(v->Base()).absolutePath());
        // The second name filter is the spreadsheet's.
        d->selectNameFilter(d->nameFilters().value(1));
        // The dialog reads its folders on a thread of its own: the choice holds once it has.
        const QStringList escolha{QString::fromStdString(hives.Pasta().Em("conciliacao-junho"))};
        // The name goes into the name field itself: selectFile leaves a field that has the focus
        // as it is.
        auto* nome = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nome, nullptr);
        // The name is typed into the field itself, so it holds even while that field has the
        // focus.
        nome->setText(escolha.front());
        EXPECT_TRUE(QTest::qWaitFor([&] { return d->selectedFiles() == escolha; }, 10000))
            << d->selectedFiles().join(',').toStdString();
        static_cast<QDialog*>(d)->accept();
        // A dialog still visible means accept refused the choice; rejecting ends exec so the test
        // does not hang.
        if (d->isVisible()) {
            ADD_FAILURE() << "o diálogo de arquivos não aceitou a escolha";
            d->reject();
        }
    });
    v->SalvaComo();
    // The chosen filter adds ".xlsx" to the bare name, and the copy must match the report's
    // spreadsheet byte for byte.
    QFile salva(QString::fromStdString(copia + ".xlsx"));
    QFile original(v->Base() + QStringLiteral(".xlsx"));
    ASSERT_TRUE(salva.open(QIODevice::ReadOnly));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(salva.readAll(), original.readAll());
}

// The stored picks' positions, in the server's order.
std::vector<int32_t> PosicoesGravadas(const std::string& empresa) {
    // Asks the server's properties object for the stored count, then for exactly that many
    // positions.
    std::unique_ptr<ITQCL_PropriedadesCBN> p;
    EXPECT_EQ(rivedu::CriaInstancia(CLSID_TQCL_PropriedadesCBN, &p), S_OK);
    EXPECT_EQ(p->Inicializa(empresa, 1, 1), S_OK);
    uint16_t n = 0;
    EXPECT_EQ(p->BuscaQuantidadeHistoricos(&n), S_OK);
    std::vector<int32_t> posicoes(n);
    // With none stored, the fetch is skipped and the list stays empty.
    if (n > 0) {
        EXPECT_EQ(p->BuscaApenasPonteirosHistoricos(n, posicoes.data()), S_OK);
    }
    return posicoes;
}

void EscolheHistorico(CSelHistoricoDlg* d, const char* codigo, int complemento) {
    auto* campo = Filho<QLineEdit>(d, "historico");
    campo->setText(QString::fromLatin1(codigo));
    emit campo->editingFinished();
    // complemento counts from 1, so 0 gives index -1, meaning no complement is chosen.
    Filho<QComboBox>(d, "complemento")->setCurrentIndex(complemento - 1);
    Clica(d, "adicionar");
}

QStringList Linhas(CSelHistoricoDlg* d) {
    QStringList linhas;
    for (const _REGEXTHISPS& r : d->Grade()->Registros()) {
        // Columns 0 and 2 of each record, e.g. "001 1" for history 001 with complement 1.
        linhas << TextoHistorico(r, 0) + QLatin1Char(' ') + TextoHistorico(r, 2);
    }
    return linhas;
}

TEST_F(RelatoriosRazuda, PropriedadesAdicionamAlteramERemovemHistoricos) {
    AbreDemo();
    QuandoAbrir<CSelHistoricoDlg>([this](CSelHistoricoDlg* d) {
        EXPECT_TRUE(Linhas(d).isEmpty());
        auto* campo = Filho<QLineEdit>(d, "historico");
        // An unknown code clears the field.
        campo->setText(QStringLiteral("999"));
        emit campo->editingFinished();
        EXPECT_TRUE(campo->text().isEmpty());
        EscolheHistorico(d, "001", 2);
        EscolheHistorico(d, "001", 3);
        EXPECT_EQ(Filho<QLabel>(d, "nome")->text(), QStringLiteral("PAGTO *N REF *MA"));
        EscolheHistorico(d, "1", 1);
        EscolheHistorico(d, "001", 1);
        Filho<QComboBox>(d, "complemento")->setCurrentIndex(-1);
        EscolheHistorico(d, "003", 0);
        EscolheHistorico(d, "003", 1);
        // Of all the attempts above, only one 001 row and one 003 row were added.
        EXPECT_EQ(Linhas(d), (QStringList{QStringLiteral("001 1"), QStringLiteral("003 1")}));
        const std::vector<std::string> esperadas = {Mensagem(5804), Mensagem(5806), Mensagem(5819),
                                                    Mensagem(521), Mensagem(5819)};
        // Each refused attempt showed its own message, in this order.
        EXPECT_EQ(apresentador.mensagens, esperadas);
        // The "positivos" box is saved with the rows, and the next opening finds it checked.
        Filho<QCheckBox>(d, "positivos")->setChecked(true);
        Captura(d, "propriedades_conciliacao");
        Clica(d, "ok");
    });
    PropriedadesConciliacao(Doc(), Janela());
    const std::vector<int32_t> gravadas = PosicoesGravadas(kEmpresa);
    // Two histories are stored.
    ASSERT_EQ(gravadas.size(), 2u);

    // Removing a listed history and adding it again keeps its record; a clicked row is changed in
    // place; Delete removes the row.
    QuandoAbrir<CSelHistoricoDlg>([](CSelHistoricoDlg* d) {
        EXPECT_EQ(Linhas(d), (QStringList{QStringLiteral("001 1"), QStringLiteral("003 1")}));
        EXPECT_TRUE(Filho<QCheckBox>(d, "positivos")->isChecked());
        CGridHistoricos* g = d->Grade();
        // Clicking a row leaves inclusion mode so that row can be changed.
        g->setCurrentCell(0, 0);
        emit g->LinhaClicada(0);
        EXPECT_FALSE(d->EmInclusao());
        // Delete removes the clicked row and returns to inclusion mode.
        QTest::keyClick(g, Qt::Key_Delete);
        EXPECT_TRUE(d->EmInclusao());
        // 001 comes back with its stored record reused, so the positions below stay the same.
        EscolheHistorico(d, "001", 1);
        // Clicking 003 and choosing 005 changes that row in place: 005 takes 003's record and
        // stays first in the list.
        emit g->LinhaClicada(g->LinhaDoCodigo(QStringLiteral("003")));
        EXPECT_EQ(Filho<QComboBox>(d, "complemento")->currentIndex(), 0);
        EscolheHistorico(d, "005", 1);
        EXPECT_EQ(Linhas(d), (QStringList{QStringLiteral("005 1"), QStringLiteral("001 1")}));
        Clica(d, "ok");
    });
    PropriedadesConciliacao(Doc(), Janela());
    // The positions are the same, so no record was created or dropped.
    EXPECT_EQ(PosicoesGravadas(kEmpresa), gravadas);

    QuandoAbrir<CSelHistoricoDlg>([](CSelHistoricoDlg* d) {
        // The reopened list comes in the server's order.
        EXPECT_EQ(Linhas(d), (QStringList{QStringLiteral("001 1"), QStringLiteral("005 1")}));
        CGridHistoricos* g = d->Grade();
        g->setCurrentCell(g->LinhaDoCodigo(QStringLiteral("005")), 0);
        QTest::keyClick(g, Qt::Key_Delete);
        Clica(d, "ok");
    });
    PropriedadesConciliacao(Doc(), Janela());
    // Only 001's position is left.
    EXPECT_EQ(PosicoesGravadas(kEmpresa), std::vector<int32_t>{gravadas[0]});

    // Cancel drops what was added.
    QuandoAbrir<CSelHistoricoDlg>([](CSelHistoricoDlg* d) {
        EscolheHistorico(d, "002", 1);
        // Cancel leaves the stored histories as they were, still one.
        Clica(d, "cancelar");
    });
    PropriedadesConciliacao(Doc(), Janela());
    EXPECT_EQ(PosicoesGravadas(kEmpresa).size(), 1u);
}

}  // namespace
