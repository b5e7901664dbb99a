// The GUI tests run on Qt's offscreen platform with one application object for the whole run.
#include <gtest/gtest.h>

#include <QApplication>

#include "client/razuda/ajuda/tecla_ajuda.h"
#include "client/razuda/app/idioma.h"
#include "server/reports/servicos_locais.h"
#include "suite/registra_servicos.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    InstalaIdiomaPortugues(app);
    RegistraServicosSuite();
    RegistraServicosLocaisDoModulo();
    InstalaAjudaF1();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
