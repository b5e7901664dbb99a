// The user's guide: F1 in the main window, the import dialog and the reconciliation screen opens
// it at that window's page (usable while the modal dialog stays open), "Ajuda > Conteúdo" opens
// its first page and its search finds pages; the installed guide has a page for every window and
// dialog of the client, and its links and pictures resolve.
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "client/razuda/ajuda/guia_ajuda.h"
#include "client/razuda/ajuda/janela_ajuda.h"
#include "client/razuda/ajuda/navegador_ajuda.h"
#include "client/razuda/ajuda/paginas_ajuda.h"
#include "client/razuda/app/razuda_teste.h"
#include "client/razuda/conciliacao/janela_conciliacao.h"
#include "client/razuda/conciliacao/painel_tesouraria.h"
#include "client/razuda/conciliacao/tabela_conciliacao.h"
#include "client/razuda/extratos/formulario_lancamento.h"
#include "client/razuda/janela/comandos.h"
#include "client/razuda/janela/janela_principal.h"
#include "foundation/paths.h"

namespace fs = std::filesystem;

namespace {

// Reads the file as raw bytes, with no newline translation, so the regexes and anchor searches see
// the file exactly as installed.
std::string Le(const fs::path& caminho) {
    std::ifstream entrada(caminho, std::ios::binary);
    std::ostringstream texto;
    texto << entrada.rdbuf();
    return texto.str();
}

// The windows and dialogs of the client: every class of its sources that is a dialog or a main
// window, and the standard dialogs it opens for the person (find, print).
std::set<std::string> JanelasDoCliente() {
    // Seeded by hand because these standard dialogs are opened by the client but never declared in
    // its sources.
    std::set<std::string> classes{"QInputDialog", "QPrintDialog", "QPrintPreviewDialog"};
    // Only matches a class that derives publicly and directly from QDialog or QMainWindow, so a
    // class derived from another client dialog is not found.
    const std::regex declaracao(R"(class\s+(\w+)\s*:\s*public\s+(QDialog|QMainWindow)\b)");
    // Only headers are scanned, since class declarations live there.
    for (const auto& entrada : fs::recursive_directory_iterator(RAZUDA_FONTES)) {
        if (entrada.path().extension() != ".h") {
            continue;
        }
        const std::string texto = Le(entrada.path());
        for (std::sregex_iterator it(texto.begin(), texto.end(), declaracao), fim; it != fim;
             ++it) {
            classes.insert((*it)[1]);
        }
    }
    return classes;
}

// The screenshots the GUI tests write: the names given to Captura in the test sources.
std::set<std::string> CapturasDosTestes() {
    std::set<std::string> nomes;
    // Captures the string literal given as the second argument of Captura. The first argument must
    // hold no comma, and ".png" is added to the name below so it can be compared with image file
    // names.
    const std::regex captura(R"re(Captura\([^,]+,\s*"([^"]+)"\))re");
    for (const auto& entrada : fs::recursive_directory_iterator(RAZUDA_FONTES)) {
        const std::string nome = entrada.path().filename().string();
        // The suffix "_test.cpp" has 9 characters; shorter names cannot match it.
        if (nome.size() < 9 || nome.substr(nome.size() - 9) != "_test.cpp") {
            continue;
        }
        const std::string texto = Le(entrada.path());
        for (std::sregex_iterator it(texto.begin(), texto.end(), captura), fim; it != fim; ++it) {
            nomes.insert((*it)[1].str() + ".png");
        }
    }
    return nomes;
}

// A plain text search rather than an HTML parse: any id="x" or name="x" anywhere in the page
// counts as the anchor.
bool TemAncora(const std::string& html, const std::string& ancora) {
    return html.find("id=\"" + ancora + "\"") != std::string::npos ||
           html.find("name=\"" + ancora + "\"") != std::string::npos;
}

}  // namespace

// The guide as `vozsuite instalar` writes it into a new installation.
class GuiaInstalado : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs the installer into the temporary folder, then takes the guide from the
        // installation's "Ajuda" folder under "CL". An ASSERT failure here stops the test before
        // its body runs.
        ASSERT_EQ(
            ExecutaPrograma(VOZSUITE_PATH, {"instalar", hives.Pasta().Em("instalacao")}).codigo, 0);
        pasta = fs::path(CaminhoInstalacao("Ajuda")) / "CL";
        ASSERT_TRUE(fs::is_regular_file(pasta / "index.html")) << pasta;
    }
    HivesTemporarios hives;
    fs::path pasta;
};

TEST_F(GuiaInstalado, TemUmaPaginaParaCadaJanelaEDialogoDoCliente) {
    const std::set<std::string> janelas = JanelasDoCliente();
    // The scan finds the client's windows (a broken pattern would find none and pass).
    for (const char* conhecida : {"CMainFrame", "CImportacaoDlg", "CConciliacaoJanela"}) {
        EXPECT_TRUE(janelas.count(conhecida)) << conhecida;
    }
    for (const std::string& classe : janelas) {
        // An empty page name means the class has no entry in the guide.
        const QString pagina = PaginaDaClasse(classe);
        EXPECT_FALSE(pagina.isEmpty()) << classe << " não tem página no guia";
    }
    // This is the opposite direction: every mapped page must exist as a file, and its anchor, if
    // it has one, must be present in that file. find('#') returning npos makes substr keep the
    // whole name.
    for (std::string_view classe : ClassesComPagina()) {
        const std::string pagina = PaginaDaClasse(classe).toStdString();
        const std::string arquivo = pagina.substr(0, pagina.find('#'));
        ASSERT_TRUE(fs::is_regular_file(pasta / arquivo)) << classe << ": " << arquivo;
        if (pagina.find('#') != std::string::npos) {
            EXPECT_TRUE(TemAncora(Le(pasta / arquivo), pagina.substr(pagina.find('#') + 1)))
                << classe << ": " << pagina;
        }
    }
}

TEST_F(GuiaInstalado, LinksResolvemEFigurasSaoCapturasDosTestes) {
    // These patterns take only double-quoted href and src values inside <a> and <img> tags.
    const std::regex link(R"re(<a\s[^>]*href="([^"]*)")re");
    const std::regex imagem(R"re(<img\s[^>]*src="([^"]*)")re");
    const std::regex titulo(R"(<title>[^<]+</title>)");
    const std::set<std::string> capturas = CapturasDosTestes();
    // Fails early when the screenshot scan finds nothing, so a broken pattern cannot go unnoticed.
    ASSERT_FALSE(capturas.empty());
    int paginas = 0;
    for (const auto& entrada : fs::directory_iterator(pasta)) {
        if (entrada.path().extension() != ".html") {
            continue;
        }
        ++paginas;
        const std::string nome = entrada.path().filename().string();
        const std::string html = Le(entrada.path());
        EXPECT_TRUE(std::regex_search(html, titulo)) << nome << " sem título";
        EXPECT_NE(html.find("charset=\"utf-8\""), std::string::npos) << nome;
        for (std::sregex_iterator it(html.begin(), html.end(), link), fim; it != fim; ++it) {
            const std::string alvo = (*it)[1];
            // A link with a ':' is taken as leaving the guide, since a URL scheme or drive letter
            // would carry one.
            ASSERT_FALSE(alvo.empty()) << nome;
            EXPECT_EQ(alvo.find(':'), std::string::npos) << nome << ": link para fora " << alvo;
            const std::string arquivo = alvo.substr(0, alvo.find('#'));
            // A link that is only "#anchor" points into the page that holds it.
            const fs::path destino = arquivo.empty() ? entrada.path() : pasta / arquivo;
            ASSERT_TRUE(fs::is_regular_file(destino)) << nome << ": " << alvo;
            if (alvo.find('#') != std::string::npos) {
                EXPECT_TRUE(TemAncora(Le(destino), alvo.substr(alvo.find('#') + 1)))
                    << nome << ": " << alvo;
            }
        }
        for (std::sregex_iterator it(html.begin(), html.end(), imagem), fim; it != fim; ++it) {
            const std::string fonte = (*it)[1];
            // Every image must sit under "capturas/"; substr(9) strips those 9 characters to get
            // the bare file name the tests write.
            ASSERT_EQ(fonte.rfind("capturas/", 0), 0u) << nome << ": " << fonte;
            EXPECT_TRUE(capturas.count(fonte.substr(9)))
                << nome << ": " << fonte << " não é uma captura dos testes";
        }
    }
    // More than 20 pages guards against an empty or partial installation, which would otherwise
    // pass the loop.
    EXPECT_GT(paginas, 20);
}

// The whole <p class="figura"> paragraph whose image is missing is dropped, while the text around
// it and the figure whose image exists are kept unchanged.
TEST(GuiaAjuda, FiguraSemCapturaSaiDaPaginaEAsOutrasFicam) {
    HivesTemporarios hives;
    const fs::path pasta = hives.Pasta().Em("guia");
    fs::create_directories(pasta / "capturas");
    // Only the file's existence matters; its content is a placeholder.
    std::ofstream(pasta / "capturas" / "existe.png") << "png";
    const QString html = QStringLiteral(
        "<p>Antes</p><p class=\"figura\"><img src=\"capturas/falta.png\" alt=\"a\"><br>Falta</p>"
        "<p class=\"figura\"><img src=\"capturas/existe.png\" "
        "alt=\"b\"><br>Existe</p><p>Depois</p>");
    const QString mostrada = PaginaSemFigurasAusentes(html, QString::fromStdString(pasta.string()));
    EXPECT_EQ(mostrada,
              QStringLiteral("<p>Antes</p><p class=\"figura\"><img src=\"capturas/existe.png\" "
                             "alt=\"b\"><br>Existe</p><p>Depois</p>"));
}

// Accents are removed by decomposition and case is folded, so "Conciliação" and "conciliacao"
// compare equal.
TEST(GuiaAjuda, BuscaIgnoraMaiusculasEAcentos) {
    EXPECT_EQ(DobraTexto(QStringLiteral("Conciliação BANCÁRIA")),
              QStringLiteral("conciliacao bancaria"));
}

class AjudaNaJanela : public JanelaRazuda {
  protected:
    void SetUp() override {
        JanelaRazuda::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // Opens the client with these command-line arguments; every test below needs its main
        // window.
        Abre({std::string("-E") + kEmpresa, "-U1"});
        ASSERT_NE(Janela(), nullptr);
    }
    void TearDown() override {
        // The help window is a single instance shared across calls, so each test deletes it and
        // the next one starts without it. Deleting a null pointer does nothing.
        FechaAjuda();
        JanelaRazuda::TearDown();
    }
    static void FechaAjuda() {
        delete CJanelaAjuda::Aberta();
        QApplication::processEvents();
    }
    // F1 pressed in `onde`; the page the guide then shows.
    static QString F1(QWidget* onde) {
        // processEvents lets the key reach the F1 handler and the help window show before it is
        // looked up.
        QTest::keyClick(onde, Qt::Key_F1);
        QApplication::processEvents();
        CJanelaAjuda* ajuda = CJanelaAjuda::Aberta();
        if (ajuda == nullptr || !ajuda->isVisible()) {
            ADD_FAILURE() << "a ajuda não abriu";
            return {};
        }
        EXPECT_FALSE(ajuda->Navegador()->toPlainText().trimmed().isEmpty());
        // The page comes back as a file name, with "#anchor" added when the browser shows a
        // fragment.
        return ajuda->Pagina();
    }
};

TEST_F(AjudaNaJanela, F1NaJanelaPrincipalAbreASuaPaginaEAPaginaDoPainel) {
    EXPECT_EQ(F1(Janela()), QStringLiteral("janela-principal.html"));
    EXPECT_TRUE(CJanelaAjuda::Aberta()->Navegador()->toPlainText().contains(
        QStringLiteral("Janela principal")));
    // F1 on the form panel opens the form's page, not the main window's page, so the page follows
    // the widget that gets the key.
    EXPECT_EQ(F1(Janela()->Formulario()), QStringLiteral("formulario-lancamento.html"));
}

TEST_F(AjudaNaJanela, F1NoDialogoDeImportacaoAbreSuaPaginaSemFecharODialogo) {
    bool viu = false;
    // The callback runs once the next dialog opens, while trigger() is still inside it; reject()
    // closes the dialog so trigger() returns, and viu proves the callback ran.
    NoProximoDialogo([&](QDialog* d) {
        ASSERT_STREQ(d->metaObject()->className(), "CImportacaoDlg");
        QWidget* campo = d->findChild<QWidget*>(QStringLiteral("arquivo"));
        ASSERT_NE(campo, nullptr);
        EXPECT_EQ(F1(campo), QStringLiteral("importacao.html"));
        // The guide belongs to the modal dialog, so it takes input while the dialog is open.
        EXPECT_EQ(CJanelaAjuda::Aberta()->parentWidget(), d);
        EXPECT_TRUE(d->isVisible());
        viu = true;
        d->reject();
    });
    Janela()->Acao(comando::kImportar)->trigger();
    EXPECT_TRUE(viu);
}

TEST_F(AjudaNaJanela, F1NaTelaDeConciliacaoAbreSuaPagina) {
    bool viu = false;
    NoProximoDialogo([&](QDialog* d) {
        auto* tela = qobject_cast<CConciliacaoJanela*>(d);
        ASSERT_NE(tela, nullptr);
        EXPECT_EQ(F1(tela), QStringLiteral("conciliacao.html"));
        // A widget deeper inside the screen can point to an anchor within the screen's page.
        EXPECT_EQ(F1(tela->Tesouraria()->TabelaExtrato()),
                  QStringLiteral("conciliacao.html#tesouraria"));
        EXPECT_EQ(CJanelaAjuda::Aberta()->parentWidget(), d);
        viu = true;
        d->reject();
    });
    Janela()->Acao(comando::kConciliar)->trigger();
    EXPECT_TRUE(viu);
}

TEST_F(AjudaNaJanela, ConteudoDoMenuAbreAPrimeiraPaginaEABuscaAchaPaginas) {
    // The menu action is found by its object name.
    QAction* conteudo = Janela()->menuBar()->findChild<QAction*>(QStringLiteral("ajudaConteudo"));
    ASSERT_NE(conteudo, nullptr);
    conteudo->trigger();
    QApplication::processEvents();
    CJanelaAjuda* ajuda = CJanelaAjuda::Aberta();
    ASSERT_NE(ajuda, nullptr);
    EXPECT_EQ(ajuda->Pagina(), QStringLiteral("index.html"));
    EXPECT_GT(ajuda->Conteudo()->topLevelItemCount(), 1);
    // Writes the "ajuda-conteudo" screenshot, one of the names CapturasDosTestes collects for the
    // guide's figures.
    Captura(ajuda, "ajuda-conteudo");

    // Setting the text emits textChanged, which the help window connects to its search, so the
    // results list is filled at once.
    ajuda->CampoBusca()->setText(QStringLiteral("febraban cnab"));
    QStringList achadas;
    for (int i = 0; i < ajuda->Resultados()->count(); ++i) {
        achadas << ajuda->Resultados()->item(i)->data(Qt::UserRole).toString();
    }
    EXPECT_TRUE(achadas.contains(QStringLiteral("leiautes-importacao.html")))
        << achadas.join(' ').toStdString();
    QListWidgetItem* primeira = ajuda->Resultados()->item(0);
    ASSERT_NE(primeira, nullptr);
    // Emitting itemActivated directly does what a double click or Enter on the result would do.
    emit ajuda->Resultados()->itemActivated(primeira);
    EXPECT_EQ(ajuda->Pagina(), primeira->data(Qt::UserRole).toString());
}
