/*
 * Opens the remote endpoint's TCP sockets with plain POSIX calls. EscutaTcp binds a listener to a
 * numeric address. AceitaTcp takes one connection and reduces the peer's address to a 32-bit
 * number. ConectaTcp resolves a machine name and tries each address it gets in turn, all within
 * one shared deadline. Every socket is made close-on-exec and gets TCP_NODELAY.
 */
#include "server/host/rpc/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rivedu {

namespace {

// A failing setsockopt is ignored: the socket still works, only with Nagle's delay.
void SemAtraso(int fd) {
    const int um = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
}

// FNV-1a over the address bytes.
uint32_t Resumo(const void* bytes, size_t tamanho) {
    // Per byte, XOR then multiply; unsigned arithmetic wraps modulo 2^32. Different addresses can
    // share a value.
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < tamanho; ++i) {
        h = (h ^ static_cast<const unsigned char*>(bytes)[i]) * 16777619u;
    }
    return h;
}

// Connects within the time left; the socket, or -1.
int ConectaEndereco(const addrinfo& endereco, std::chrono::steady_clock::time_point prazo) {
    // The socket is non-blocking from creation, so connect returns at once with EINPROGRESS and
    // poll does the waiting, bounded by the deadline rather than by the kernel's own connect
    // timeout.
    const int fd = ::socket(endereco.ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    if (::connect(fd, endereco.ai_addr, endereco.ai_addrlen) != 0) {
        if (errno != EINPROGRESS) {
            ::close(fd);
            return -1;
        }
        // Time left to the deadline shared by all addresses, in whole milliseconds. With a 5 s
        // limit and 2 s already spent on earlier addresses, this one gets 3000 ms; zero or less
        // fails without polling.
        const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(
            prazo - std::chrono::steady_clock::now());
        pollfd p{fd, POLLOUT, 0};
        int erro = 0;
        socklen_t tamanho = sizeof erro;
        // Writability only says the attempt finished. SO_ERROR says whether it succeeded, so a
        // refused connection (writable, with an error pending) is closed here as well.
        if (falta.count() <= 0 || ::poll(&p, 1, static_cast<int>(falta.count())) != 1 ||
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho) != 0 || erro != 0) {
            ::close(fd);
            return -1;
        }
    }
    SemAtraso(fd);
    return fd;
}

}  // namespace

// Only numeric forms are accepted, IPv4 tried first; a host name such as "localhost" parses as
// neither and ends in EINVAL.
int EscutaTcp(const std::string& endereco, uint16_t porta) {
    sockaddr_storage local{};
    socklen_t tamanho = 0;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&local);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&local);
    if (::inet_pton(AF_INET, endereco.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(porta);
        tamanho = sizeof *v4;
    } else if (::inet_pton(AF_INET6, endereco.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(porta);
        tamanho = sizeof *v6;
    } else {
        errno = EINVAL;
        return -1;
    }
    const int fd = ::socket(local.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    // Lets a restarted server bind the port while connections of the previous run still linger in
    // TIME_WAIT.
    const int um = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    // The backlog holds 64 pending connections. Errno is saved across close so the caller sees the
    // cause from bind or listen.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), tamanho) != 0 || ::listen(fd, 64) != 0) {
        const int erro = errno;
        ::close(fd);
        errno = erro;
        return -1;
    }
    return fd;
}

int AceitaTcp(int escuta, uint32_t* par) {
    sockaddr_storage remoto{};
    socklen_t tamanho = sizeof remoto;
    // `par` is written only when a connection was taken.
    const int fd = ::accept4(escuta, reinterpret_cast<sockaddr*>(&remoto), &tamanho, SOCK_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    SemAtraso(fd);
    // Only the address bytes enter the hash, never the port, so every connection from one machine
    // gets the same number; an unknown family gets 0.
    if (remoto.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(remoto);
        *par = Resumo(&v4.sin_addr, sizeof v4.sin_addr);
    } else if (remoto.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(remoto);
        *par = Resumo(&v6.sin6_addr, sizeof v6.sin6_addr);
    } else {
        *par = 0;
    }
    return fd;
}

int ConectaTcp(const std::string& maquina, uint16_t porta, std::chrono::milliseconds limite) {
    // The deadline starts before name resolution, so time spent in getaddrinfo counts against
    // `limite` without being bounded by it.
    const auto prazo = std::chrono::steady_clock::now() + limite;
    addrinfo pedido{};
    pedido.ai_family = AF_UNSPEC;
    pedido.ai_socktype = SOCK_STREAM;
    // Asks only for the address families this machine has configured addresses for.
    pedido.ai_flags = AI_ADDRCONFIG;
    addrinfo* enderecos = nullptr;
    if (maquina.empty() ||
        ::getaddrinfo(maquina.c_str(), std::to_string(porta).c_str(), &pedido, &enderecos) != 0) {
        return -1;
    }
    int fd = -1;
    // Addresses are tried in the order getaddrinfo returns them, stopping at the first that
    // connects; each failed attempt has already closed its socket.
    for (const addrinfo* e = enderecos; e && fd < 0; e = e->ai_next) {
        fd = ConectaEndereco(*e, prazo);
    }
    ::freeaddrinfo(enderecos);
    return fd;
}

}  // namespace rivedu
