// A temporary installation with the demo company (its statements imported by the command-line
// client when asked), rivedu registered and started on demand, the program clock pinned to
// 30/06/2010, and the desktop client opened in it as the program opens it. Message boxes are
// recorded and answered by the test; screenshots go to the build folder.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/razuda/app/aplicacao.h"
#include "foundation/presenter.h"
#include "foundation/registry.h"
#include "foundation/test_support.h"
#include "suite/instalacao_temporaria.h"

// Records every message box and answers with the next queued answer (IDYES / IDOK by default).
class ApresentadorDeTeste : public IApresentador {
  public:
    int Mostra(const std::string& texto, const std::string& titulo, uint32_t estilo,
               bool /*comDono*/) override {
        mensagens.push_back(texto);
        titulos.push_back(titulo);
        if (!respostas.empty()) {
            const int r = respostas.front();
            respostas.erase(respostas.begin());
            return r;
        }
        return (estilo & 0x0F) == MB_YESNO || (estilo & 0x0F) == MB_YESNOCANCEL ? IDYES : IDOK;
    }
    std::vector<std::string> mensagens;
    std::vector<std::string> titulos;
    std::vector<int> respostas;
};

class JanelaRazuda : public ::testing::Test {
  protected:
    static constexpr const char* kEmpresa = "Empresa Demonstração";

    void SetUp() override {
        UsaSocketTemporario(hives.Pasta());
        std::string erro;
        ASSERT_EQ(InstalaComEmpresa(hives.Pasta(), kEmpresa, Cadastro(), erro), S_OK) << erro;
        ASSERT_EQ(
            ExecutaPrograma(VOZSUITE_PATH, {"instalar", hives.Pasta().Em("instalacao")}).codigo, 0);
        ASSERT_EQ(ExecutaPrograma(RIVEDU_PATH, {"-RegServer"}).codigo, 0);
        CRegistro relogio;
        ASSERT_EQ(relogio.Cria(HKEY_LOCAL_MACHINE,
                               "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment"),
                  0);
        relogio.GravaTexto("TQ_DATETIME", "1;30/06/2010;09:00:00:000;" + AgoraNoRelogio());
        DefineApresentador(&apresentador);
    }

    void TearDown() override {
        ConfereDialogoPedido();
        Fecha();
        DefineApresentador(nullptr);
        ::unsetenv("VOZ_RIVEDU_SOCKET");
    }

    // The company file the installation loads: the demo company's.
    virtual std::string Cadastro() { return Exemplo("empresa-demo.json"); }

    static std::string Exemplo(const std::string& nome) {
        return std::string(VOZ_SHARE_DIR) + "/exemplos/" + nome;
    }

    // Imports the June 2010 samples: the OFX to branch 1 account 3, the Febraban 240 file (its
    // accounts read from the file) and the text to branch 2 account 4.
    void ImportaExemplos() {
        Importa("OFX/OFC", "extrato-exemplo.ofx", {"--filial", "1", "--conta", "3"}, 0);
        Importa("Febraban 240", "extrato-exemplo-febraban240.ret", {"--filial", "0"}, 1);
        Importa("Texto separado por ; (CSV)", "extrato-exemplo.csv",
                {"--filial", "2", "--conta", "4"}, 0);
    }

    // Opens the client as the program does, with the given command line; the window is null when
    // the program would have ended. Without -E the company dialog is answered by `escolha`.
    void Abre(std::vector<std::string> argumentos, EscolhaEmpresa escolha = nullptr) {
        Fecha();
        CTQParametros parametros;
        std::string erro;
        ASSERT_TRUE(LeParametros(argumentos, &parametros, &erro)) << erro;
        razuda_ = IniciaRazuda(parametros, escolha);
        QApplication::processEvents();
    }
    void Fecha() {
        if (razuda_.janela) {
            razuda_.janela->close();
        }
        razuda_ = SessaoRazuda{};
        QApplication::processEvents();
    }
    CRAZUDADoc* Doc() { return razuda_.doc.get(); }
    CMainFrame* Janela() { return razuda_.janela.get(); }

    // Runs `acao` on the next modal dialog that opens (from inside the call that opens it). When
    // an expectation fails inside the action the dialog is rejected, so a failing test never
    // hangs. A dialog asked for that has not opened by the next request or the end of the test
    // fails the test, and its watch ends there.
    void NoProximoDialogo(std::function<void(QDialog*)> acao) {
        ConfereDialogoPedido();
        auto* vigia = new QTimer(qApp);
        auto abriu = std::make_shared<bool>(false);
        vigia_ = vigia;
        dialogoAbriu_ = abriu;
        auto tentativas = std::make_shared<int>(0);
        QObject::connect(vigia, &QTimer::timeout, [vigia, acao, abriu, tentativas] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (d == nullptr && ++*tentativas < 1000) {
                return;
            }
            vigia->stop();
            vigia->deleteLater();
            if (d == nullptr) {
                return;
            }
            *abriu = true;
            QPointer<QDialog> aberto(d);
            const bool falhouAntes = ::testing::Test::HasFailure();
            acao(d);
            if (!falhouAntes && ::testing::Test::HasFailure() && aberto && aberto->isVisible()) {
                aberto->reject();
            }
        });
        vigia->start(10);
    }

    // Saves a screenshot of the widget as capturas/<nome>.png in the build folder.
    static void Captura(QWidget* w, const std::string& nome) {
        std::filesystem::create_directories(RAZUDA_CAPTURAS);
        QApplication::processEvents();
        w->grab().save(QString::fromStdString(std::string(RAZUDA_CAPTURAS) + "/" + nome + ".png"));
    }

    HivesTemporarios hives;
    ApresentadorDeTeste apresentador;

  private:
    // Ends the watch of the dialog asked for last, failing the test when none opened. A watch
    // that found its dialog has already ended itself.
    void ConfereDialogoPedido() {
        if (dialogoAbriu_ && !*dialogoAbriu_) {
            ADD_FAILURE() << "nenhum diálogo aberto";
            delete vigia_.data();
        }
        dialogoAbriu_.reset();
    }

    void Importa(const std::string& leiaute, const std::string& arquivo,
                 std::vector<std::string> extras, int codigoEsperado) {
        const std::string copia = hives.Pasta().Em(arquivo);
        std::filesystem::copy_file(Exemplo(arquivo), copia,
                                   std::filesystem::copy_options::overwrite_existing);
        std::vector<std::string> args{"importar",   "--empresa", kEmpresa,    "--leiaute",
                                      leiaute,      "--arquivo", copia,       "--inicio",
                                      "01/06/2010", "--fim",     "30/06/2010"};
        args.insert(args.end(), extras.begin(), extras.end());
        const SaidaPrograma s = ExecutaPrograma(CONCILIACAO_PATH, args);
        ASSERT_EQ(s.codigo, codigoEsperado) << s.texto;
    }
    static std::string AgoraNoRelogio() {
        char texto[32];
        const std::time_t t = std::time(nullptr);
        std::strftime(texto, sizeof texto, "%d/%m/%Y;%H:%M:%S:000", std::localtime(&t));
        return texto;
    }

    SessaoRazuda razuda_;
    QPointer<QTimer> vigia_;
    std::shared_ptr<bool> dialogoAbriu_;
};
