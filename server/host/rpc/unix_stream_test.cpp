// The RPC connections' stream over real Unix sockets, both ends on one event loop.
#include "server/host/rpc/unix_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/test_support.h"

namespace rivedu {
namespace {

// Two streams over the ends of one socket pair: a writes, b reads.
struct Par {
    Par() {
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        a = kj::heap<FluxoUnix>(io.unixEventPort, fds[0]);
        b = kj::heap<FluxoUnix>(io.unixEventPort, fds[1]);
    }
    // Reads `total` bytes from b in reads of at most `passo` bytes.
    std::string Le(size_t total, size_t passo) {
        std::string recebido(total, '\0');
        size_t lidos = 0;
        while (lidos < total) {
            const size_t n = b->read(recebido.data() + lidos, 1, std::min(passo, total - lidos))
                                 .wait(io.waitScope);
            lidos += n;
        }
        return recebido;
    }

    kj::AsyncIoContext io = kj::setupAsyncIo();
    kj::Own<FluxoUnix> a;
    kj::Own<FluxoUnix> b;
};

TEST(FluxoUnix, MensagensPequenasChegamInteirasEEmOrdem) {
    Par p;
    auto& a = p.a;
    auto& io = p.io;
    const std::string um = "cabecalho", dois = "corpo da mensagem", tres = "outra";
    const kj::ArrayPtr<const kj::byte> partes[] = {
        kj::arrayPtr(reinterpret_cast<const kj::byte*>(dois.data()), dois.size()),
        kj::arrayPtr(reinterpret_cast<const kj::byte*>(tres.data()), tres.size())};
    a->write(um.data(), um.size()).wait(io.waitScope);
    a->write(kj::arrayPtr(partes, 2)).wait(io.waitScope);
    EXPECT_EQ(p.Le(um.size() + dois.size() + tres.size(), 7), um + dois + tres);
    for (const size_t passo : {size_t{1}, size_t{4}, size_t{1000}}) {
        SCOPED_TRACE(passo);
        a->write(um.data(), um.size()).wait(io.waitScope);
        EXPECT_EQ(p.Le(um.size(), passo), um);
    }
}

TEST(FluxoUnix, EscritaMaiorQueOSocketEsperaOLeitor) {
    Par p;
    auto& a = p.a;
    auto& io = p.io;
    std::string grande(4 * 1024 * 1024, '\0');
    for (size_t i = 0; i < grande.size(); ++i) {
        grande[i] = static_cast<char>(i * 7 + i / 251);
    }
    for (const size_t passo : {size_t{3000}, size_t{1024 * 1024}}) {
        SCOPED_TRACE(passo);
        auto escrita = a->write(grande.data(), grande.size());
        EXPECT_EQ(p.Le(grande.size(), passo), grande);
        escrita.wait(io.waitScope);
    }
}

TEST(FluxoUnix, FimDoOutroLadoEncerraALeitura) {
    Par p;
    auto& a = p.a;
    auto& b = p.b;
    auto& io = p.io;
    a->write("abc", 3).wait(io.waitScope);
    a->shutdownWrite();
    char destino[8];
    EXPECT_EQ(b->tryRead(destino, 8, 8).wait(io.waitScope), 3u);
    EXPECT_EQ(b->tryRead(destino, 1, 8).wait(io.waitScope), 0u);
}

TEST(ConectaUnix, SoQuandoAlguemAtende) {
    PastaTemporaria pasta;
    const std::string caminho = pasta.Em("s.sock");
    EXPECT_EQ(ConectaUnix(caminho), -1);
    EXPECT_EQ(ConectaUnix(std::string(200, 'x')), -1);
    const int servidor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    std::strcpy(endereco.sun_path, caminho.c_str());
    ASSERT_EQ(::bind(servidor, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
    ASSERT_EQ(::listen(servidor, 1), 0);
    const int cliente = ConectaUnix(caminho);
    ASSERT_GE(cliente, 0);
    EXPECT_NE(::fcntl(cliente, F_GETFL) & O_NONBLOCK, 0);
    // The queue of pending connections fills up: the next one is refused at once, not held.
    std::vector<int> outros;
    int recusado = 0;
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
