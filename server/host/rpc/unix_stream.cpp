#include "server/host/rpc/unix_stream.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rivedu {

namespace {

constexpr size_t kTamanhoBuffer = 64 * 1024;

int NaoBloqueante(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) {
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
    return fd;
}

kj::Exception Falha(const char* operacao, int erro) {
    const bool desconectado = erro == ECONNRESET || erro == EPIPE || erro == ENOTCONN;
    return kj::Exception(
        desconectado ? kj::Exception::Type::DISCONNECTED : kj::Exception::Type::FAILED, __FILE__,
        __LINE__, kj::str(operacao, ": ", static_cast<const char*>(std::strerror(erro))));
}

}  // namespace

int ConectaUnix(const std::string& caminho) {
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    if (caminho.size() >= sizeof endereco.sun_path) {
        return -1;
    }
    std::memcpy(endereco.sun_path, caminho.c_str(), caminho.size() + 1);
    // Not blocking: a server whose queue of pending connections is full (busy, or ending) answers
    // EAGAIN at once instead of holding the client, which then tries again as activation does.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    int r = 0;
    do {
        r = ::connect(fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

FluxoUnix::FluxoUnix(kj::UnixEventPort& porta, int fd)
    : porta_(porta),
      fd_(NaoBloqueante(fd)),
      leitura_(porta, fd, kj::UnixEventPort::FdObserver::OBSERVE_READ),
      buffer_(kTamanhoBuffer) {}

FluxoUnix::~FluxoUnix() noexcept(false) {}

kj::Promise<size_t> FluxoUnix::tryRead(void* buffer, size_t minBytes, size_t maxBytes) {
    return Le(static_cast<kj::byte*>(buffer), minBytes, maxBytes, 0);
}

kj::Promise<size_t> FluxoUnix::Le(kj::byte* destino, size_t minimo, size_t maximo, size_t lidos) {
    bool esgotado = false;
    for (;;) {
        const size_t guardados = std::min(fim_ - inicio_, maximo - lidos);
        std::memcpy(destino + lidos, buffer_.data() + inicio_, guardados);
        inicio_ += guardados;
        lidos += guardados;
        if (lidos >= minimo || fimDoFluxo_) {
            return lidos;
        }
        if (esgotado) {
            // This read took less than it asked for: the socket was empty then, and what arrives
            // later raises a new edge, which the observer sees since it waits from now on.
            return leitura_.whenBecomesReadable().then([this, destino, minimo, maximo, lidos]() {
                return Le(destino, minimo, maximo, lidos);
            });
        }
        const size_t falta = maximo - lidos;
        const bool direto = falta >= buffer_.size();
        const size_t pedido = direto ? falta : buffer_.size();
        const ssize_t n = ::read(fd_, direto ? destino + lidos : buffer_.data(), pedido);
        if (n > 0) {
            esgotado = static_cast<size_t>(n) < pedido;
            if (direto) {
                lidos += static_cast<size_t>(n);
            } else {
                inicio_ = 0;
                fim_ = static_cast<size_t>(n);
            }
        } else if (n == 0) {
            fimDoFluxo_ = true;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return leitura_.whenBecomesReadable().then([this, destino, minimo, maximo, lidos]() {
                return Le(destino, minimo, maximo, lidos);
            });
        } else if (errno != EINTR) {
            return Falha("read", errno);
        }
    }
}

kj::Promise<void> FluxoUnix::write(const void* buffer, size_t size) {
    // The piece lives in the promise's continuation until the write is done.
    auto parte = kj::heap<kj::ArrayPtr<const kj::byte>>(static_cast<const kj::byte*>(buffer), size);
    auto partes = kj::arrayPtr(parte.get(), 1);
    return Grava(partes, 0, 0).attach(kj::mv(parte));
}

kj::Promise<void> FluxoUnix::write(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> pieces) {
    return Grava(pieces, 0, 0);
}

kj::Promise<void> FluxoUnix::Grava(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> partes,
                                   size_t parte, size_t deslocamento) {
    for (;;) {
        while (parte < partes.size() && deslocamento == partes[parte].size()) {
            ++parte;
            deslocamento = 0;
        }
        if (parte == partes.size()) {
            escrita_ = nullptr;
            duplicata_ = nullptr;
            return kj::READY_NOW;
        }
        iovec vetor[IOV_MAX];
        size_t quantos = 0;
        for (size_t i = parte; i < partes.size() && quantos < IOV_MAX; ++i) {
            const size_t inicio = i == parte ? deslocamento : 0;
            vetor[quantos].iov_base = const_cast<kj::byte*>(partes[i].begin() + inicio);
            vetor[quantos].iov_len = partes[i].size() - inicio;
            ++quantos;
        }
        const ssize_t n = ::writev(fd_, vetor, static_cast<int>(quantos));
        if (n >= 0) {
            for (auto restante = static_cast<size_t>(n); restante > 0;) {
                const size_t avanco = std::min(restante, partes[parte].size() - deslocamento);
                deslocamento += avanco;
                restante -= avanco;
                if (deslocamento == partes[parte].size() && restante > 0) {
                    ++parte;
                    deslocamento = 0;
                }
            }
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!escrita_) {
                duplicata_ = kj::AutoCloseFd(::fcntl(fd_, F_DUPFD_CLOEXEC, 0));
                if (duplicata_.get() < 0) {
                    return Falha("dup", errno);
                }
                escrita_ = kj::heap<kj::UnixEventPort::FdObserver>(
                    porta_, duplicata_.get(), kj::UnixEventPort::FdObserver::OBSERVE_WRITE);
            }
            return escrita_->whenBecomesWritable().then([this, partes, parte, deslocamento]() {
                return Grava(partes, parte, deslocamento);
            });
        } else if (errno != EINTR) {
            return Falha("writev", errno);
        }
    }
}

kj::Promise<void> FluxoUnix::whenWriteDisconnected() {
    return kj::NEVER_DONE;
}

void FluxoUnix::shutdownWrite() {
    ::shutdown(fd_, SHUT_WR);
}

void FluxoUnix::abortRead() {
    ::shutdown(fd_, SHUT_RD);
}

kj::Maybe<int> FluxoUnix::getFd() const {
    return fd_.get();
}

}  // namespace rivedu
