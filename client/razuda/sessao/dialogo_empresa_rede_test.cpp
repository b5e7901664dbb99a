// The company selection of a desktop that keeps no installation of its own
// (client/cli/escritorio_rede_teste.h): it offers its office server's companies.
#include <gtest/gtest.h>

#include <filesystem>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <signal.h>
#include <sys/wait.h>

#include "client/cli/escritorio_rede_teste.h"
#include "client/razuda/sessao/dialogo_empresa.h"
#include "foundation/registry.h"
#include "server/host/rpc/suite_proxies.h"

namespace {

class DialogoEmpresaNoDesktop : public EscritorioEmRede {
  protected:
    bool DesktopInstalado() const override { return false; }
};

bool MostraTexto(const QDialog& dialogo, const QString& trecho) {
    const QList<QLabel*> rotulos = dialogo.findChildren<QLabel*>();
    return std::any_of(rotulos.begin(), rotulos.end(),
                       [&](const QLabel* rotulo) { return rotulo->text().contains(trecho); });
}

TEST_F(DialogoEmpresaNoDesktop, ListaAsEmpresasDoServidor) {
    CRegistro empresas;
    ASSERT_NE(empresas.AbreVozerovire(HKEY_LOCAL_MACHINE, "Empresas"), 0);
    ASSERT_TRUE(rivedu::RegistraServicosSuiteRemotos());
    {
        DialogoEmpresa dialogo(1, nullptr);
        ASSERT_EQ(dialogo.Lista()->count(), 1);
        EXPECT_EQ(dialogo.Lista()->item(0)->text().toStdString(), kEmpresa);
        EXPECT_EQ(dialogo.Empresa(), kEmpresa);
        EXPECT_FALSE(MostraTexto(dialogo, QStringLiteral("Nenhuma empresa")));
    }

    // A server that does not answer is not an office without companies.
    ::kill(pid_, SIGTERM);
    int estado = 0;
    ::waitpid(pid_, &estado, 0);
    pid_ = -1;
    DialogoEmpresa dialogo(1, nullptr);
    EXPECT_EQ(dialogo.Lista()->count(), 0);
    EXPECT_TRUE(
        MostraTexto(dialogo, QStringLiteral("Não foi possível ler as empresas cadastradas")));
    EXPECT_TRUE(MostraTexto(dialogo, QStringLiteral("0x800706BA")));
    // The desktop is told which server did not answer, not to register a server of its own.
    EXPECT_TRUE(MostraTexto(dialogo, QStringLiteral("O servidor do escritório (127.0.0.1, porta")));
    EXPECT_FALSE(MostraTexto(dialogo, QStringLiteral("-RegServer")));
    std::filesystem::create_directories(RAZUDA_CAPTURAS);
    dialogo.grab().save(QStringLiteral(RAZUDA_CAPTURAS "/empresa-servidor-indisponivel.png"));
    EXPECT_FALSE(MostraTexto(dialogo, QStringLiteral("Nenhuma empresa")));
}

}  // namespace
