// The byte stream of an RPC connection over a connected Unix socket, on both sides.
//
// kj's own socket stream watches its socket for reading and for writing at once, and a Unix socket
// reports room to write each time the peer reads: every call then woke each side's thread about
// twice more than its messages need. This stream watches for reading only, and for writing only
// while a write waits for room in a full socket (through a duplicate of the descriptor, dropped
// when the write is done). Reads go through a buffer, so one read() takes a message's header and
// body and the messages after it; reads larger than the buffer go straight to the caller. A read
// that comes back short while more is needed means the socket is empty: the stream then waits for
// data without asking the socket again.
#pragma once

#include <kj/async-io.h>
#include <kj/async-unix.h>
#include <kj/io.h>

#include <string>
#include <vector>

namespace rivedu {

// A socket connected to the Unix socket at that path (non-blocking, close-on-exec), or -1 when
// nobody answers there or its queue of pending connections is full.
int ConectaUnix(const std::string& caminho);

class FluxoUnix final : public kj::AsyncIoStream {
  public:
    // Takes the descriptor, which it makes non-blocking and closes when destroyed.
    FluxoUnix(kj::UnixEventPort& porta, int fd);
    ~FluxoUnix() noexcept(false);

    kj::Promise<size_t> tryRead(void* buffer, size_t minBytes, size_t maxBytes) override;
    kj::Promise<void> write(const void* buffer, size_t size) override;
    kj::Promise<void> write(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> pieces) override;
    // Known only through reading: a peer that goes away ends the reads.
    kj::Promise<void> whenWriteDisconnected() override;
    void shutdownWrite() override;
    void abortRead() override;
    kj::Maybe<int> getFd() const override;

  private:
    kj::Promise<size_t> Le(kj::byte* destino, size_t minimo, size_t maximo, size_t lidos);
    kj::Promise<void> Grava(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> partes, size_t parte,
                            size_t deslocamento);

    kj::UnixEventPort& porta_;
    kj::AutoCloseFd fd_;
    kj::UnixEventPort::FdObserver leitura_;
    std::vector<kj::byte> buffer_;
    size_t inicio_ = 0;
    size_t fim_ = 0;
    bool fimDoFluxo_ = false;
    // While a write waits for room: a duplicate of the descriptor and its observer.
    kj::AutoCloseFd duplicata_;
    kj::Own<kj::UnixEventPort::FdObserver> escrita_;
};

}  // namespace rivedu
