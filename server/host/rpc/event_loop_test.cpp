// The RPC threads' event loop: it takes what arrives during its short look without sleeping, and
// once the look is over it sleeps, however long nothing comes.
#include "server/host/rpc/event_loop.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "server/host/rpc/unix_stream.h"

namespace rivedu {
namespace {

using namespace std::chrono_literals;

// Processor time of the calling thread.
std::chrono::microseconds TempoDaThread() {
    rusage uso{};
    ::getrusage(RUSAGE_THREAD, &uso);
    return std::chrono::seconds(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
           std::chrono::microseconds(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec);
}

TEST(LacoDeEventos, DormeQuandoNadaChegaEAcordaComOQueChega) {
    LacoDeEventos laco(100us);
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    FluxoUnix leitura(laco, fds[0]);
    std::thread escritor([fd = fds[1]] {
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(::write(fd, "x", 1), 1);
    });
    const auto antes = TempoDaThread();
    char c = 0;
    leitura.read(&c, 1).wait(laco.Espera());
    const auto gasto = TempoDaThread() - antes;
    escritor.join();
    ::close(fds[1]);
    EXPECT_EQ(c, 'x');
    EXPECT_LT(gasto, 50ms) << "o laço girou enquanto esperava";

    // A timer far off neither wakes the loop early nor keeps it busy.
    const auto inicio = std::chrono::steady_clock::now();
    const auto antesDoRelogio = TempoDaThread();
    laco.Relogio().afterDelay(200 * kj::MILLISECONDS).wait(laco.Espera());
    EXPECT_GE(std::chrono::steady_clock::now() - inicio, 200ms);
    EXPECT_LT(TempoDaThread() - antesDoRelogio, 50ms);
}

// What waits for the answers of a turn (a call's end, in the process's count) runs once the
// loop has sent what its streams gathered, even when it was told before the answer was written.
TEST(LacoDeEventos, OQueEsperaAsRespostasRodaDepoisQueElasSaem) {
    LacoDeEventos laco(0us);
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    FluxoUnix fluxo(laco, fds[0]);
    struct Verifica final : Descarregavel {
        explicit Verifica(int f) : fd(f) {}
        void DescarregaAgora() override {
            char bytes[16];
            vistos = ::recv(fd, bytes, sizeof bytes, MSG_DONTWAIT | MSG_PEEK);
        }
        int fd;
        ssize_t vistos = -2;
    } verifica(fds[1]);
    laco.DepoisDeDescarregar(verifica);
    fluxo.write("resposta", 8).wait(laco.Espera());
    laco.Espera().poll();
    EXPECT_EQ(verifica.vistos, 8);
    ::close(fds[1]);
}

// A deadline counts from when it is asked for, also after the loop stood idle longer than it.
TEST(LacoDeEventos, PrazoContaDeAgoraDepoisDeUmLacoParado) {
    LacoDeEventos laco(kEsperaAtivaCliente);
    laco.Relogio().afterDelay(1 * kj::MILLISECONDS).wait(laco.Espera());
    std::this_thread::sleep_for(300ms);
    auto prazo = laco.Prazo(200 * kj::MILLISECONDS);
    EXPECT_FALSE(prazo.poll(laco.Espera()));
    prazo.wait(laco.Espera());
}

}  // namespace
}  // namespace rivedu
