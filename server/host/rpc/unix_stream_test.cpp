// The RPC connections' stream over real sockets, both ends on one event loop, which either sleeps
// at once or looks a while before it sleeps; the same behaviour with TLS between the ends.
#include "server/host/rpc/unix_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <kj/debug.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/test_support.h"
#include "server/host/rpc/tls_session.h"
#include "server/host/tls/certificados_teste.h"
#include "server/host/tls/tls_context.h"

namespace rivedu {
namespace {

using namespace std::chrono_literals;

// The office's certificates, and a TLS context of each side made with them.
struct EscritorioTls {
    // Issues a certifying authority, then a server and a desktop certificate signed by it, and
    // makes each side's context from the authority plus its own certificate and key. A context
    // that fails to build is reported with its error text and stays empty, so the test goes on.
    EscritorioTls() {
        const auto ac = EmiteParaTeste(pasta, PapelCertificado::Ac, "escritorio", {});
        const auto contexto = [&](const ArquivosCertificado& proprio, LadoTls lado) {
            std::string erro;
            auto c =
                CriaContextoTls({ac.certificado, proprio.certificado, proprio.chave}, lado, &erro);
            EXPECT_TRUE(c) << erro;
            return c;
        };
        servidor = contexto(EmiteParaTeste(pasta, PapelCertificado::Servidor, "servidor", ac),
                            LadoTls::Servidor);
        desktop = contexto(EmiteParaTeste(pasta, PapelCertificado::Desktop, "desktop", ac),
                           LadoTls::Cliente);
    }

    // As the first member it is built before the constructor body writes certificates into it, and
    // it is destroyed after both contexts.
    PastaTemporaria pasta;
    std::shared_ptr<kj::TlsContext> servidor;
    std::shared_ptr<kj::TlsContext> desktop;
};

struct Modo {
    // How long the loop looks before it sleeps; zero makes it sleep at once.
    std::chrono::microseconds esperaAtiva;
    bool tls;
};

// Two streams over the ends of one socket pair: a writes, b reads. With TLS, a is the desktop
// and b the server, and both have completed their handshake.
struct Par {
    explicit Par(Modo modo) : laco(modo.esperaAtiva) {
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        if (!modo.tls) {
            a = kj::heap<FluxoUnix>(laco, fds[0]);
            b = kj::heap<FluxoUnix>(laco, fds[1]);
            return;
        }
        escritorio = std::make_unique<EscritorioTls>();
        a = kj::heap<FluxoUnix>(
            laco, fds[0],
            std::make_unique<SessaoTls>(ContextoOpenSsl(*escritorio->desktop), fds[0],
                                        LadoTls::Cliente, kNomeTlsServidor));
        b = kj::heap<FluxoUnix>(laco, fds[1],
                                std::make_unique<SessaoTls>(ContextoOpenSsl(*escritorio->servidor),
                                                            fds[1], LadoTls::Servidor, nullptr));
        // eagerlyEvaluate starts the desktop's handshake now, so the loop runs it while this
        // thread waits on the server's handshake. Both ends live on this one loop, and each needs
        // the other's messages to finish.
        auto desktop = a->Cumprimenta().eagerlyEvaluate(nullptr);
        b->Cumprimenta().wait(laco.Espera());
        desktop.wait(laco.Espera());
        // Both sides report a verified peer, the server included, so the desktop's certificate was
        // checked too.
        EXPECT_TRUE(a->Tls()->ParVerificado());
        EXPECT_TRUE(b->Tls()->ParVerificado());
    }
    // A plain socket pair with the given look time, for tests that need no TLS.
    explicit Par(std::chrono::microseconds esperaAtiva) : Par(Modo{esperaAtiva, false}) {}
    // Reads `total` bytes from b in reads of at most `passo` bytes.
    std::string Le(size_t total, size_t passo) {
        std::string recebido(total, '\0');
        size_t lidos = 0;
        while (lidos < total) {
            // A read returns once at least one byte is there, so n may fall short of the step; for
            // example, total 9 with passo 4 takes at least three reads: 4, 4 and 1.
            const size_t n = b->read(recebido.data() + lidos, 1, std::min(passo, total - lidos))
                                 .wait(laco.Espera());
            lidos += n;
        }
        return recebido;
    }

    // Declared first, so it is destroyed last, after the streams whose sessions were made from its
    // contexts.
    std::unique_ptr<EscritorioTls> escritorio;
    // Declared before a and b, so both streams are destroyed before the loop they were made on.
    LacoDeEventos laco;
    kj::Own<FluxoUnix> a;
    kj::Own<FluxoUnix> b;
};

class Fluxo : public ::testing::TestWithParam<Modo> {};

// Four runs, named by transport and loop mode; for example Modo{100us, true} becomes TlsOlhando.
INSTANTIATE_TEST_SUITE_P(DormeOuOlha, Fluxo,
                         ::testing::Values(Modo{0us, false}, Modo{100us, false}, Modo{0us, true},
                                           Modo{100us, true}),
                         [](const ::testing::TestParamInfo<Modo>& info) {
                             return std::string(info.param.tls ? "Tls" : "Socket") +
                                    (info.param.esperaAtiva.count() > 0 ? "Olhando" : "Dormindo");
                         });

// The same two loop modes without TLS, for tests that read the raw socket end directly.
class FluxoSemTls : public ::testing::TestWithParam<std::chrono::microseconds> {};

INSTANTIATE_TEST_SUITE_P(DormeOuOlha, FluxoSemTls, ::testing::Values(0us, 100us));

TEST_P(Fluxo, MensagensPequenasChegamInteirasEEmOrdem) {
    Par p(GetParam());
    auto& a = p.a;
    auto& espera = p.laco.Espera();
    const std::string um = "cabecalho", dois = "corpo da mensagem", tres = "outra";
    const kj::ArrayPtr<const kj::byte> partes[] = {
        kj::arrayPtr(reinterpret_cast<const kj::byte*>(dois.data()), dois.size()),
        kj::arrayPtr(reinterpret_cast<const kj::byte*>(tres.data()), tres.size())};
    // A single write and then a two-piece gathered write, read back in steps of 7: 9 + 17 + 5 = 31
    // bytes in at least five reads.
    a->write(um.data(), um.size()).wait(espera);
    a->write(kj::arrayPtr(partes, 2)).wait(espera);
    EXPECT_EQ(p.Le(um.size() + dois.size() + tres.size(), 7), um + dois + tres);
    // Then the 9-byte header alone, read a byte at a time, in reads of 4, 4 and 1, and in one read
    // capped at 9 by the remaining total.
    for (const size_t passo : {size_t{1}, size_t{4}, size_t{1000}}) {
        SCOPED_TRACE(passo);
        a->write(um.data(), um.size()).wait(espera);
        EXPECT_EQ(p.Le(um.size(), passo), um);
    }
}

TEST_P(Fluxo, EscritaMaiorQueOSocketEsperaOLeitor) {
    Par p(GetParam());
    auto& a = p.a;
    auto& espera = p.laco.Espera();
    // 4 MiB, more than the socket pair buffers, so the write cannot finish before the reader
    // drains it.
    std::string grande(4 * 1024 * 1024, '\0');
    for (size_t i = 0; i < grande.size(); ++i) {
        // Byte i+256 always differs from byte i, because 7·256 is a multiple of 256 and i/251
        // grows by 1 or 2. So a 256-byte stretch that is repeated or skipped breaks the
        // comparison.
        grande[i] = static_cast<char>(i * 7 + i / 251);
    }
    for (const size_t passo : {size_t{3000}, size_t{1024 * 1024}}) {
        SCOPED_TRACE(passo);
        // The write is left pending, not waited on; the waits inside Le run the loop, which feeds
        // the write as the reader frees room.
        auto escrita = a->write(grande.data(), grande.size());
        EXPECT_EQ(p.Le(grande.size(), passo), grande);
        escrita.wait(espera);
    }
}

TEST_P(Fluxo, FimDoOutroLadoEncerraALeitura) {
    Par p(GetParam());
    auto& a = p.a;
    auto& b = p.b;
    auto& espera = p.laco.Espera();
    a->write("abc", 3).wait(espera);
    a->shutdownWrite();
    char destino[8];
    // Asks for at least 8 but gets the 3 bytes sent before the end; the next read gets 0, the end
    // itself.
    EXPECT_EQ(b->tryRead(destino, 8, 8).wait(espera), 3u);
    EXPECT_EQ(b->tryRead(destino, 1, 8).wait(espera), 0u);
}

TEST_P(FluxoSemTls, EscritasPequenasSaemJuntasQuandoOLacoFicaLivre) {
    LacoDeEventos laco(GetParam());
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    rivedu::FluxoUnix a(laco, fds[0]);
    // Both writes resolve while their bytes are only gathered: nothing reaches the socket until
    // the loop gets a turn.
    a.write("fim;", 4).wait(laco.Espera());
    a.write("chamada", 7).wait(laco.Espera());
    char recebido[64];
    // MSG_DONTWAIT makes the empty socket return -1 at once instead of blocking.
    EXPECT_EQ(::recv(fds[1], recebido, sizeof recebido, MSG_DONTWAIT), -1);
    laco.Espera().poll();
    // One turn sends both gathered writes together, so a single recv returns all 4 + 7 = 11 bytes.
    EXPECT_EQ(::recv(fds[1], recebido, sizeof recebido, MSG_DONTWAIT), 11);
    EXPECT_EQ(std::string(recebido, 11), "fim;chamada");

    // Gathered bytes that can no longer be sent make the next write fail.
    ::close(fds[1]);
    a.write("perdida", 7).wait(laco.Espera());
    laco.Espera().poll();
    // runCatchingExceptions turns the failed write into a value, so its type can be checked
    // instead of the exception ending the test.
    KJ_IF_MAYBE (falha, kj::runCatchingExceptions([&] { a.write("x", 1).wait(laco.Espera()); })) {
        EXPECT_EQ(falha->getType(), kj::Exception::Type::DISCONNECTED);
    } else {
        ADD_FAILURE() << "a escrita para quem saiu foi aceita";
    }
}

TEST_P(Fluxo, MuitasEscritasPequenasComOSocketCheioChegamEmOrdem) {
    Par p(GetParam());
    std::string esperado;
    std::vector<std::string> mensagens;
    // Message i is its number followed by i % 1500 letters, so lengths climb to about 1.5 KB and
    // start over; the 3000 messages add up to more than 2 MB.
    for (int i = 0; i < 3000; ++i) {
        mensagens.push_back(std::to_string(i) + std::string(static_cast<size_t>(i % 1500), 'm'));
        esperado += mensagens.back();
    }
    // Each write is accepted once the one before it is: the socket fills long before the end.
    kj::Promise<void> escritas = kj::READY_NOW;
    for (const auto& m : mensagens) {
        // Each lambda keeps references to p and to an element of mensagens, both of which outlive
        // the chain waited on below.
        escritas = escritas.then([&p, &m] { return p.a->write(m.data(), m.size()); });
    }
    // Reading drives the loop, which runs the chain; the chain can finish only as the reader
    // empties the socket.
    EXPECT_EQ(p.Le(esperado.size(), 4096), esperado);
    escritas.wait(p.laco.Espera());
}

TEST_P(Fluxo, LeituraAbandonadaNaoRecebeOQueChegaDepois) {
    Par p(GetParam());
    {
        std::string destino(8, '-');
        // Started, given one turn of the loop, then dropped at the closing brace, which cancels it
        // before any data arrives.
        auto abandonada = p.b->tryRead(destino.data(), 1, destino.size());
        p.laco.Espera().poll();
    }
    p.a->write("depois", 6).wait(p.laco.Espera());
    // The look and the announcement both come and go before the next read starts.
    p.laco.Relogio().afterDelay(5 * kj::MILLISECONDS).wait(p.laco.Espera());
    std::string destino(8, '-');
    // Needs all 6 bytes. The 10-second timer ends a read that never completes with 0 bytes, so a
    // lost wake-up fails the comparison instead of hanging the test.
    const size_t lidos = p.b->tryRead(destino.data(), 6, destino.size())
                             .exclusiveJoin(p.laco.Relogio().afterDelay(10 * kj::SECONDS).then([] {
                                 return size_t{0};
                             }))
                             .wait(p.laco.Espera());
    EXPECT_EQ(destino.substr(0, lidos), "depois");
}

TEST(LacoDeEventos, DadosQueChegamDuranteEDepoisDoOlharSaoLidos) {
    // The first piece arrives while the loop looks and is taken by the look; the second after the
    // look is over, when the loop sleeps on the socket the look already emptied.
    Par p(100ms);
    // A duplicate of the writing end, so the thread writes raw bytes without touching the stream
    // or the loop, which stay on this thread.
    const int escritor = ::dup(KJ_ASSERT_NONNULL(p.a->getFd()));
    std::thread outro([escritor] {
        std::this_thread::sleep_for(10ms);
        EXPECT_EQ(::write(escritor, "um", 2), 2);
        std::this_thread::sleep_for(400ms);
        EXPECT_EQ(::write(escritor, "dois", 4), 4);
    });
    char destino[8];
    EXPECT_EQ(p.b->tryRead(destino, 1, 8).wait(p.laco.Espera()), 2u);
    EXPECT_EQ(std::string(destino, 2), "um");
    EXPECT_EQ(p.b->tryRead(destino, 1, 8).wait(p.laco.Espera()), 4u);
    EXPECT_EQ(std::string(destino, 4), "dois");
    outro.join();
    ::close(escritor);
}

TEST(ConectaUnix, SoQuandoAlguemAtende) {
    PastaTemporaria pasta;
    const std::string caminho = pasta.Em("s.sock");
    // With nothing listening on the path, and with a path longer than sun_path holds on Linux, the
    // connection fails with -1.
    EXPECT_EQ(ConectaUnix(caminho), -1);
    EXPECT_EQ(ConectaUnix(std::string(200, 'x')), -1);
    const int servidor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    std::strcpy(endereco.sun_path, caminho.c_str());
    ASSERT_EQ(::bind(servidor, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
    // A backlog of 1 and no accept, so connections pile up in the pending queue.
    ASSERT_EQ(::listen(servidor, 1), 0);
    const int cliente = ConectaUnix(caminho);
    ASSERT_GE(cliente, 0);
    EXPECT_NE(::fcntl(cliente, F_GETFL) & O_NONBLOCK, 0);
    // The queue of pending connections fills up: the next one is refused at once, not held.
    std::vector<int> outros;
    int recusado = 0;
    // Stops at the first refusal; descriptors that did connect are kept open so they go on filling
    // the queue.
    for (int i = 0; i < 1000 && recusado == 0; ++i) {
        const int fd = ConectaUnix(caminho);
        if (fd < 0) {
            recusado = 1;
        } else {
            outros.push_back(fd);
        }
    }
    EXPECT_EQ(recusado, 1);
    for (const int fd : outros) {
        ::close(fd);
    }
    ::close(cliente);
    ::close(servidor);
}

}  // namespace
}  // namespace rivedu
