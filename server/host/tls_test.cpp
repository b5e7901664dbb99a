// The remote endpoint as an office meets it: a real rivedu (its own hive, the company's folders)
// listening on 127.0.0.1 with TLS, and this process as a desktop (another hive, no company data).
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/registry.h"
#include "foundation/test_support.h"
#include "server/host/rpc/activation.h"
#include "server/host/rpc/proxies.h"
#include "server/host/rpc/tcp_socket.h"
#include "server/host/tls/certificados_teste.h"
#include "server/host/tls/certificates.h"
#include "server/host/tls/tls_settings.h"
#include "server/host/typelib/identifiers.h"
#include "suite/instalacao_temporaria.h"

namespace {

using namespace std::chrono_literals;
using rivedu::ArquivosCertificado;
using rivedu::PapelCertificado;

constexpr int64_t kDia = rivedu::kDiaEmSegundos;

void GravaRede(const ArquivosCertificado& ac, const ArquivosCertificado& proprio, uint16_t porta) {
    CRegistro reg;
    ASSERT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Rede"), ERROR_SUCCESS);
    reg.GravaTexto("CertificadoAC", ac.certificado);
    reg.GravaTexto("Certificado", proprio.certificado);
    reg.GravaTexto("Chave", proprio.chave);
    if (porta != 0) {
        reg.GravaNumero("Porta", porta);
        reg.GravaTexto("Endereco", "127.0.0.1");
    }
}

// A blocking socket connected to the port whose reads give up after a few seconds.
int ConectaBloqueante(uint16_t porta) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(porta);
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0) {
        ::close(fd);
        return -1;
    }
    timeval limite{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
    return fd;
}

// True when the server ends the plain connection (rather than the read giving up).
bool FechadoPeloServidor(int fd) {
    char buffer[512];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0) {
            return true;
        }
        if (n < 0) {
            return errno != EAGAIN && errno != EWOULDBLOCK;
        }
    }
}

struct LiberaSsl {
    void operator()(SSL* p) const { SSL_free(p); }
    void operator()(SSL_CTX* p) const { SSL_CTX_free(p); }
};

// A TLS client of its own (OpenSSL, blocking): it trusts the office's CA and presents the
// certificate when one is given, completes its side of the handshake, then does `depois`. True
// when the server ends the session (an alert or a close) rather than the read giving up.
bool SessaoEncerradaPeloServidor(uint16_t porta, const ArquivosCertificado& ac,
                                 const ArquivosCertificado* proprio,
                                 const std::function<void(SSL*)>& depois,
                                 int versaoMaxima = TLS1_3_VERSION) {
    std::unique_ptr<SSL_CTX, LiberaSsl> contexto(SSL_CTX_new(TLS_client_method()));
    SSL_CTX_set_max_proto_version(contexto.get(), versaoMaxima);
    SSL_CTX_load_verify_locations(contexto.get(), ac.certificado.c_str(), nullptr);
    SSL_CTX_set_verify(contexto.get(), SSL_VERIFY_PEER, nullptr);
    if (proprio) {
        SSL_CTX_use_certificate_file(contexto.get(), proprio->certificado.c_str(),
                                     SSL_FILETYPE_PEM);
        SSL_CTX_use_PrivateKey_file(contexto.get(), proprio->chave.c_str(), SSL_FILETYPE_PEM);
    }
    const int fd = ConectaBloqueante(porta);
    EXPECT_GE(fd, 0);
    std::unique_ptr<SSL, LiberaSsl> ssl(SSL_new(contexto.get()));
    SSL_set_fd(ssl.get(), fd);
    SSL_set_tlsext_host_name(ssl.get(), rivedu::kNomeTlsServidor);
    bool encerrada = SSL_connect(ssl.get()) != 1;
    if (!encerrada) {
        depois(ssl.get());
        char buffer[512];
        for (;;) {
            const int n = SSL_read(ssl.get(), buffer, sizeof buffer);
            if (n > 0) {
                continue;
            }
            const int erro = SSL_get_error(ssl.get(), n);
            encerrada = erro == SSL_ERROR_ZERO_RETURN || erro == SSL_ERROR_SSL ||
                        (erro == SSL_ERROR_SYSCALL && errno != EAGAIN);
            break;
        }
    }
    ERR_clear_error();
    ::close(fd);
    return encerrada;
}

class RiveduTls : public ::testing::Test {
  protected:
    void SetUp() override {
        // The server machine: its hive, the installation with the company, the office's PKI.
        servidor_ = std::make_unique<HivesTemporarios>();
        socketServidor_ = UsaSocketTemporario(servidor_->Pasta());
        ::setenv("VOZ_SYSTEMD_DIR", servidor_->Pasta().Em("systemd").c_str(), 1);
        std::string erro;
        ASSERT_EQ(InstalaComEmpresa(servidor_->Pasta(), "EMP1", VOZ_EMPRESA_TESTES, erro), S_OK)
            << erro;
        ac_ = Emite(PapelCertificado::Ac, "escritorio", {});
        certificadoServidor_ = Emite(PapelCertificado::Servidor, "servidor", ac_);
        desktop_ = Emite(PapelCertificado::Desktop, "desk1", ac_);
        porta_ = PortaTcpLivre();
        GravaRede(ac_, certificadoServidor_, porta_);
        ASSERT_EQ(ExecutaPrograma(RIVEDU_PATH, {"-Service"}).codigo, 0);
        maquinaServidor_ = servidor_->Maquina();
        usuarioServidor_ = servidor_->Usuario();

        // The desktop: this process, with a hive of its own that names the server.
        desktopHives_ = std::make_unique<HivesTemporarios>();
        ::setenv("VOZ_RIVEDU_SOCKET", desktopHives_->Pasta().Em("nenhum.sock").c_str(), 1);
        UsaCertificadoDoDesktop(desktop_);
        CRegistro appId;
        ASSERT_EQ(appId.Cria(HKEY_CLASSES_ROOT, "AppID\\" + TextoGuid(APPID_RIVEDU)),
                  ERROR_SUCCESS);
        appId.GravaTexto("RemoteServerName", "127.0.0.1");
        appId.GravaNumero("RemoteServerPort", porta_);
        IniciaServidor();
    }
    void TearDown() override {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int estado = 0;
            ::waitpid(pid_, &estado, 0);
        }
        desktopHives_.reset();
        servidor_.reset();
        ::unsetenv("VOZ_RIVEDU_SOCKET");
        ::unsetenv("VOZ_SYSTEMD_DIR");
    }

    ArquivosCertificado Emite(PapelCertificado papel, const std::string& nome,
                              const ArquivosCertificado& ac, int64_t inicio = -300,
                              int64_t fim = 10 * kDia) const {
        return rivedu::EmiteParaTeste(pki_, papel, nome, ac, inicio, fim);
    }
    void UsaCertificadoDoDesktop(const ArquivosCertificado& certificado) {
        GravaRede(ac_, certificado, 0);
    }

    // The server as the service manager starts it, with the server machine's hive.
    void IniciaServidor() {
        pid_ = IniciaRiveduComoServico(RIVEDU_PATH, {{"VOZ_REGISTRY_MACHINE", maquinaServidor_},
                                                     {"VOZ_REGISTRY_USER", usuarioServidor_},
                                                     {"VOZ_RIVEDU_SOCKET", socketServidor_}});
        for (int i = 0; i < 500; ++i) {
            if (const int fd = ConectaBloqueante(porta_); fd >= 0) {
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(10ms);
        }
        FAIL() << "o servidor não atendeu na porta " << porta_;
    }

    // A factory's creation over a new TLS connection with this desktop's certificates.
    HRESULT CriaMestreRemoto() {
        std::shared_ptr<rivedu::ConexaoCliente> conexao;
        if (HRESULT hr = rivedu::ConexaoCliente::ConectaTls("127.0.0.1", porta_, &conexao);
            FAILED(hr)) {
            return hr;
        }
        return conexao->Chama([&](kj::WaitScope& espera) -> HRESULT {
            return conexao->Fabrica().criaMestreRequest().send().wait(espera).getHr();
        });
    }

    PastaTemporaria pki_;
    std::unique_ptr<HivesTemporarios> servidor_;
    std::unique_ptr<HivesTemporarios> desktopHives_;
    std::string socketServidor_;
    std::string maquinaServidor_;
    std::string usuarioServidor_;
    ArquivosCertificado ac_;
    ArquivosCertificado certificadoServidor_;
    ArquivosCertificado desktop_;
    uint16_t porta_ = 0;
    pid_t pid_ = -1;
};

TEST_F(RiveduTls, SoDesktopsComCertificadoValidoDoEscritorioCriamObjetos) {
    ASSERT_EQ(CriaMestreRemoto(), S_OK);
    const ArquivosCertificado outraAc = Emite(PapelCertificado::Ac, "outro", {});
    struct Caso {
        const char* nome;
        ArquivosCertificado certificado;
    };
    const Caso recusados[] = {
        {"vencido", Emite(PapelCertificado::Desktop, "desk-vencido", ac_, -3 * kDia, -kDia)},
        {"de outra AC", Emite(PapelCertificado::Desktop, "desk-outro", outraAc)},
        {"de servidor", certificadoServidor_},
    };
    for (const auto& caso : recusados) {
        UsaCertificadoDoDesktop(caso.certificado);
        EXPECT_TRUE(FAILED(CriaMestreRemoto())) << caso.nome;
        UsaCertificadoDoDesktop(desktop_);
        EXPECT_EQ(CriaMestreRemoto(), S_OK) << "depois do certificado " << caso.nome;
    }
}

TEST_F(RiveduTls, ConexoesImpropriasSaoEncerradasEOServidorContinua) {
    const auto nada = [](SSL*) {};
    EXPECT_TRUE(SessaoEncerradaPeloServidor(porta_, ac_, nullptr, nada)) << "sem certificado";
    EXPECT_EQ(CriaMestreRemoto(), S_OK);

    EXPECT_TRUE(SessaoEncerradaPeloServidor(porta_, ac_, &desktop_, [](SSL* ssl) {
        const std::string lixo(4096, '\xFF');
        SSL_write(ssl, lixo.data(), static_cast<int>(lixo.size()));
    })) << "lixo depois do handshake";
    EXPECT_EQ(CriaMestreRemoto(), S_OK);

    // A whole record (the start of a message) and a forged one behind it, in one segment: the
    // server reads both at once and must end the session on the forged one, not wait for more.
    EXPECT_TRUE(SessaoEncerradaPeloServidor(porta_, ac_, &desktop_, [](SSL* ssl) {
        const int fd = SSL_get_fd(ssl);
        int sim = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_CORK, &sim, sizeof sim);
        const char cabecalho[] = {0, 0, 0, 0, 16, 0, 0, 0};
        SSL_write(ssl, cabecalho, sizeof cabecalho);
        char forjado[5 + 32] = {0x17, 0x03, 0x03, 0x00, 0x20};
        std::memset(forjado + 5, 0x5A, 32);
        ::send(fd, forjado, sizeof forjado, MSG_NOSIGNAL);
        int nao = 0;
        ::setsockopt(fd, IPPROTO_TCP, TCP_CORK, &nao, sizeof nao);
    })) << "registro forjado atrás de um válido";
    EXPECT_EQ(CriaMestreRemoto(), S_OK);

    EXPECT_TRUE(SessaoEncerradaPeloServidor(porta_, ac_, &desktop_, nada, TLS1_2_VERSION))
        << "TLS 1.2";
    EXPECT_EQ(CriaMestreRemoto(), S_OK);

    // Plain TCP, the RPC's first bytes without TLS.
    const int fd = ConectaBloqueante(porta_);
    ASSERT_GE(fd, 0);
    const char texto[] = "\x00\x00\x00\x00\x02\x00\x00\x00GET / HTTP/1.0\r\n\r\n";
    ASSERT_GT(::send(fd, texto, sizeof texto, MSG_NOSIGNAL), 0);
    EXPECT_TRUE(FechadoPeloServidor(fd)) << "TCP sem TLS";
    ::close(fd);
    EXPECT_EQ(CriaMestreRemoto(), S_OK);

    // A valid desktop's session that stays open is not closed by the server meanwhile.
    EXPECT_FALSE(SessaoEncerradaPeloServidor(porta_, ac_, &desktop_, nada));
}

// Connections of one address that never begin a handshake: the address's bound holds (the others
// are closed at once) and a desktop of another address is served meanwhile.
TEST_F(RiveduTls, ConexoesOciosasDeUmEnderecoNaoTiramOServicoDosOutros) {
    constexpr int kOciosas = 500;
    std::vector<pollfd> ociosas;
    for (int i = 0; i < kOciosas; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in origem{};
        origem.sin_family = AF_INET;
        origem.sin_addr.s_addr = htonl(0x7F000002);  // 127.0.0.2
        sockaddr_in destino{};
        destino.sin_family = AF_INET;
        destino.sin_port = htons(porta_);
        destino.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&origem), sizeof origem), 0);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&destino), sizeof destino), 0);
        ociosas.push_back({fd, POLLIN, 0});
    }
    EXPECT_EQ(CriaMestreRemoto(), S_OK);
    // Those over the bound of 128 are closed without waiting for their handshake.
    int fechadas = 0;
    for (int volta = 0; volta < 200 && fechadas < kOciosas - 128; ++volta) {
        ::poll(ociosas.data(), ociosas.size(), 10);
        fechadas = 0;
        for (const pollfd& p : ociosas) {
            fechadas += (p.revents & (POLLIN | POLLHUP)) != 0;
        }
    }
    EXPECT_EQ(fechadas, kOciosas - 128);
    for (const pollfd& p : ociosas) {
        ::close(p.fd);
    }
    EXPECT_EQ(CriaMestreRemoto(), S_OK);
}

TEST_F(RiveduTls, ServidorInalcancavelEhServidorIndisponivel) {
    std::shared_ptr<rivedu::ConexaoCliente> conexao;
    EXPECT_EQ(rivedu::ConexaoCliente::ConectaTls("127.0.0.1", PortaTcpLivre(), &conexao),
              RPC_S_SERVER_UNAVAILABLE_HR);
}

TEST_F(RiveduTls, DesktopUsaOServidorPelaAtivacao) {
    std::unique_ptr<ITQCL_Extrato> extrato;
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &extrato), S_OK);
    ASSERT_EQ(extrato->Inicializa("EMP1", 1, 1), S_OK);
    tagREGEXT_BANPS entrada{};
    entrada.Valor = CURRENCY{15000};
    std::strcpy(entrada.Data, "18/06/10");
    entrada.Natureza = '+';
    entrada.Conciliado = 'N';
    int32_t posicao = 0;
    ASSERT_EQ(extrato->GravaEx(1, 12, 0, entrada, 0, &posicao), S_OK);
    int32_t quantidade = 0;
    ASSERT_EQ(extrato->BuscaQuantidadeMovimento(1, 12, 0, 0, &quantidade), S_OK);
    EXPECT_EQ(quantidade, 1);
    // Stored on the server machine, in the company's folder; the desktop holds nothing of it.
    EXPECT_FALSE(LeArquivo(servidor_->Pasta().Em("dados/CLE00012.001")).empty());
}

}  // namespace
