// The office's certificates and the handshake both ends make with them, in process over a socket
// pair: who the server lets in, and what the key files look like.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <kj/async-io.h>

#include "foundation/test_support.h"
#include "server/host/tls/certificados_teste.h"
#include "server/host/tls/certificates.h"
#include "server/host/tls/tls_context.h"

namespace {

using rivedu::ArquivosCertificado;
using rivedu::PapelCertificado;

// Validity offsets are counted in days of this many seconds; for example, -3 * kDia to -kDia gives
// a certificate that expired a day ago.
constexpr int64_t kDia = rivedu::kDiaEmSegundos;

class Certificados : public ::testing::Test {
  protected:
    // The defaults make a certificate valid from five minutes ago for ten days, so the valid cases
    // need no extra arguments.
    ArquivosCertificado Emite(PapelCertificado papel, const std::string& nome,
                              const ArquivosCertificado& ac, int64_t inicio = -300,
                              int64_t fim = 10 * kDia) const {
        return rivedu::EmiteParaTeste(pasta, papel, nome, ac, inicio, fim);
    }
    // Builds the settings one end uses: trust ac's certificate alone, and present proprio's
    // certificate and key.
    rivedu::ConfiguracaoTls Configuracao(const ArquivosCertificado& ac,
                                         const ArquivosCertificado& proprio) const {
        rivedu::ConfiguracaoTls c;
        c.certificadoAc = ac.certificado;
        c.certificado = proprio.certificado;
        c.chave = proprio.chave;
        return c;
    }
    // Whether the server, with its office's certificates, takes a byte from that client.
    bool ServidorAceita(kj::TlsContext& cliente) {
        std::string erro;
        // The server side always uses the fixture's CA and server certificate; only the client
        // context varies between tests.
        const auto servidor = rivedu::CriaContextoTls(Configuracao(ac, this->servidor),
                                                      rivedu::LadoTls::Servidor, &erro);
        EXPECT_TRUE(servidor) << erro;
        auto io = kj::setupAsyncIo();
        int par[2];
        // A connected pair of Unix sockets stands in for TCP: par[0] goes to the client and par[1]
        // to the server. Each wrapped stream takes ownership of its descriptor.
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par), 0);
        // Once its handshake ends, the client writes one byte. eagerlyEvaluate starts this now and
        // swallows any failure, so a refused handshake shows only on the server side.
        auto ladoCliente = cliente
                               .wrapClient(io.lowLevelProvider->wrapSocketFd(
                                               par[0], kj::LowLevelAsyncIoProvider::TAKE_OWNERSHIP),
                                           rivedu::kNomeTlsServidor)
                               .then([](kj::Own<kj::AsyncIoStream> fluxo) {
                                   auto& f = *fluxo;
                                   return f.write("x", 1).attach(kj::mv(fluxo));
                               })
                               .eagerlyEvaluate([](kj::Exception&&) {});
        kj::byte lido = 0;
        try {
            // The server completes its handshake and reads exactly one byte. A refused handshake
            // makes the wait throw, which becomes false below; the result is true only when 'x'
            // arrives.
            return servidor->wrapServer(io.lowLevelProvider->wrapSocketFd(
                                            par[1], kj::LowLevelAsyncIoProvider::TAKE_OWNERSHIP))
                           .then([&lido](kj::Own<kj::AsyncIoStream> fluxo) {
                               auto& f = *fluxo;
                               return f.tryRead(&lido, 1, 1).attach(kj::mv(fluxo));
                           })
                           .wait(io.waitScope) == 1 &&
                   lido == 'x';
        } catch (const kj::Exception&) {
            return false;
        }
    }
    // autoridade is the CA the client trusts and desktop is what it presents. A client context
    // that cannot be built fails the test and counts as not accepted.
    bool ServidorAceita(const ArquivosCertificado& autoridade, const ArquivosCertificado& desktop) {
        std::string erro;
        const auto cliente = rivedu::CriaContextoTls(Configuracao(autoridade, desktop),
                                                     rivedu::LadoTls::Cliente, &erro);
        EXPECT_TRUE(cliente) << erro;
        return cliente && ServidorAceita(*cliente);
    }

    PastaTemporaria pasta;
    // Members initialize in declaration order: pasta must exist before the CA is issued into it,
    // and servidor needs ac, so this order must stay.
    const ArquivosCertificado ac = Emite(PapelCertificado::Ac, "escritorio", {});
    const ArquivosCertificado servidor = Emite(PapelCertificado::Servidor, "servidor", ac);
};

TEST_F(Certificados, ChavesSoODonoLe) {
    // Checks the files of both the CA and the server. Masking with 0777 drops the file-type bits,
    // leaving 0600 for keys and 0644 for certificates.
    for (const auto& arquivos : {ac, servidor}) {
        struct stat st {};
        ASSERT_EQ(::stat(arquivos.chave.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << arquivos.chave;
        ASSERT_EQ(::stat(arquivos.certificado.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u) << arquivos.certificado;
    }
}

TEST_F(Certificados, ServidorAceitaSoDesktopsValidosDoEscritorio) {
    const auto outraAc = Emite(PapelCertificado::Ac, "outro", {});
    struct Caso {
        const char* nome;
        ArquivosCertificado desktop;
        bool aceito;
    };
    // Each case changes one thing from the valid desktop: a validity window in the past or the
    // future, another issuer, or the server role. Only the first case expects acceptance.
    const Caso casos[] = {
        {"valido", Emite(PapelCertificado::Desktop, "desk1", ac), true},
        {"vencido", Emite(PapelCertificado::Desktop, "desk2", ac, -3 * kDia, -kDia), false},
        {"futuro", Emite(PapelCertificado::Desktop, "desk3", ac, kDia, 3 * kDia), false},
        {"outra AC", Emite(PapelCertificado::Desktop, "desk4", outraAc), false},
        // A server's certificate is not a desktop's.
        {"de servidor", servidor, false},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(ServidorAceita(ac, caso.desktop), caso.aceito) << caso.nome;
    }
}

TEST_F(Certificados, ServidorRecusaClienteSemCertificado) {
    // This client trusts the office CA but has no keypair, so it offers no certificate; the
    // server's verify flags must make the handshake fail.
    const kj::TlsCertificate confiavel(LeArquivo(ac.certificado));
    kj::TlsContext::Options opcoes;
    opcoes.useSystemTrustStore = false;
    opcoes.trustedCertificates = kj::arrayPtr(&confiavel, 1);
    kj::TlsContext semCertificado(kj::mv(opcoes));
    EXPECT_FALSE(ServidorAceita(semCertificado));
}

TEST_F(Certificados, DesktopRecusaServidorDeOutraAc) {
    const auto outraAc = Emite(PapelCertificado::Ac, "outro", {});
    const auto desktop = Emite(PapelCertificado::Desktop, "desk1", ac);
    // The desktop trusts another CA than the one that issued the server's certificate.
    EXPECT_FALSE(ServidorAceita(outraAc, desktop));
}

// Only the CA path is set, and it does not exist, so reading stops at the first file and the
// message must name that path.
TEST(ContextoTls, FaltaDeArquivoDizQual) {
    rivedu::ConfiguracaoTls configuracao;
    configuracao.certificadoAc = "/nao/existe/ac.crt";
    std::string erro;
    EXPECT_FALSE(rivedu::CriaContextoTls(configuracao, rivedu::LadoTls::Servidor, &erro));
    EXPECT_NE(erro.find("/nao/existe/ac.crt"), std::string::npos) << erro;
}

}  // namespace
