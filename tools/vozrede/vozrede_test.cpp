// Setting an office up with vozrede: the files it makes and the settings it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "foundation/registry.h"
#include "foundation/test_support.h"
#include "server/host/rpc/remote_server.h"
#include "server/host/tls/tls_context.h"

namespace {

// Returns only the permission bits of the path (masked with 0777). If stat fails it returns 0, so
// a missing file fails the 0600 check instead of aborting the test.
mode_t Modo(const std::string& caminho) {
    struct stat st {};
    return ::stat(caminho.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Runs the built vozrede binary at VOZREDE_PATH with these arguments and returns its exit code and
// captured text.
SaidaPrograma Vozrede(const std::vector<std::string>& argumentos) {
    return ExecutaPrograma(VOZREDE_PATH, argumentos);
}

// The steps run in the order ac, servidor, desktop, all against the same pki folder. The
// configura-desktop step then uses the certificate and key files that these steps left there.
TEST(Vozrede, PreparaServidorEDesktop) {
    HivesTemporarios servidor;
    const std::string pki = servidor.Pasta().Em("pki");
    ASSERT_EQ(Vozrede({"ac", "--pasta", pki, "--nome", "Escritorio Silva"}).codigo, 0);
    const auto feito = Vozrede({"servidor", "--pasta", pki, "--nome", "servidor1", "--endereco",
                                "192.168.0.10", "--porta", "7000"});
    ASSERT_EQ(feito.codigo, 0) << feito.texto;
    ASSERT_EQ(Vozrede({"desktop", "--pasta", pki, "--nome", "recepcao"}).codigo, 0);
    // Each private key file written under pki must be readable and writable only by its owner
    // (0600).
    for (const char* chave : {"ac.key", "servidor.key", "desktops/recepcao.key"}) {
        EXPECT_EQ(Modo(pki + "/" + chave), 0600u) << chave;
    }
    // The TLS settings come from the temporary hives. A port of 7000 shows that the servidor step
    // stored its settings there, and the context check shows the stored files load for the server
    // side.
    const rivedu::ConfiguracaoTls doServidor = rivedu::LeConfiguracaoTls();
    EXPECT_EQ(doServidor.porta, 7000);
    std::string erro;
    EXPECT_TRUE(rivedu::CriaContextoTls(doServidor, rivedu::LadoTls::Servidor, &erro)) << erro;

    // A second set of temporary hives stands for the desktop machine. Its destination folder is
    // separate from pki.
    HivesTemporarios desktop;
    const std::string destino = desktop.Pasta().Em("rede");
    const auto configurado =
        Vozrede({"configura-desktop", "--servidor", "192.168.0.10", "--porta", "7000", "--ac",
                 pki + "/ac.crt", "--certificado", pki + "/desktops/recepcao.crt", "--chave",
                 pki + "/desktops/recepcao.key", "--destino", destino});
    ASSERT_EQ(configurado.codigo, 0) << configurado.texto;
    EXPECT_EQ(Modo(destino + "/desktop.key"), 0600u);
    const auto remoto = rivedu::ServidorRemotoRegistrado();
    ASSERT_TRUE(remoto);
    EXPECT_EQ(remoto->maquina, "192.168.0.10");
    EXPECT_EQ(remoto->porta, 7000);
    const rivedu::ConfiguracaoTls doDesktop = rivedu::LeConfiguracaoTls();
    // On the desktop, the server address and port are kept under ServidorRemotoRegistrado, and the
    // TLS configuration read back has port 0.
    EXPECT_EQ(doDesktop.porta, 0);
    EXPECT_TRUE(rivedu::CriaContextoTls(doDesktop, rivedu::LadoTls::Cliente, &erro)) << erro;
}

TEST(Vozrede, RecusaNomesImpropriosEArgumentosFaltando) {
    HivesTemporarios hives;
    const std::string pki = hives.Pasta().Em("pki");
    ASSERT_EQ(Vozrede({"ac", "--pasta", pki}).codigo, 0);
    // A name that climbs out of the folder, the reserved word "rivedu" and an empty name must each
    // be refused with a nonzero exit code.
    for (const char* nome : {"../fora", "rivedu", ""}) {
        EXPECT_NE(Vozrede({"desktop", "--pasta", pki, "--nome", nome}).codigo, 0) << nome;
    }
    // A command line that is missing required options, or an option with no value, must exit with
    // 2, the usage code.
    EXPECT_EQ(Vozrede({"configura-desktop", "--servidor", "x"}).codigo, 2);
    EXPECT_EQ(Vozrede({"servidor", "--pasta"}).codigo, 2);
}

}  // namespace
