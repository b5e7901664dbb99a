// razuda: the desktop client of the bank-statement reconciliation.
#include <QApplication>

#include <string>
#include <vector>

#include "client/razuda/ajuda/tecla_ajuda.h"
#include "client/razuda/app/aplicacao.h"
#include "client/razuda/app/idioma.h"
#include "client/razuda/app/mensagens_qt.h"
#include "server/host/rpc/suite_proxies.h"
#include "server/reports/servicos_locais.h"
#include "suite/registra_servicos.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Conciliação Bancária"));
    QApplication::setOrganizationName(QStringLiteral("VO Zerovire"));
    InstalaIdiomaPortugues(app);
    InstalaAjudaF1();
    ApresentadorQt apresentador;
    // Installed before anything may show a message box, and cleared only after the window and
    // document are gone.
    DefineApresentador(&apresentador);
    RegistraServicosSuite();
    RegistraServicosLocaisDoModulo();
    // A desktop reads the suite of its office's server.
    rivedu::RegistraServicosSuiteRemotos();

    std::vector<std::string> argumentos(argv + 1, argv + argc);
    CTQParametros parametros;
    std::string erro;
    if (!LeParametros(argumentos, &parametros, &erro)) {
        MostraAviso(QString::fromStdString(erro));
        // Exit code 2 marks bad arguments; code 1, below, marks a start-up that ended at the
        // company choice or for lack of access.
        return 2;
    }
    SessaoRazuda sessao = IniciaRazuda(parametros, nullptr);
    if (!sessao.janela) {
        return 1;
    }
    const int codigo = QApplication::exec();
    // The window goes before the document, and the presenter is cleared last because the local one
    // dies at return.
    sessao.janela.reset();
    sessao.doc.reset();
    DefineApresentador(nullptr);
    return codigo;
}
