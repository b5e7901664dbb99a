// A stream over a TLS stream that hands a write of several pieces to TLS as one piece while they
// are small. Cap'n Proto writes each message as its segment table and its segments, and kj's TLS
// makes one record of every piece: a small call went as two records each way, each with its own
// encryption, header and tag, and its own turns of the event loop on both ends. Here the leading
// pieces of a write, up to one record's worth (16 KiB), are copied into one buffer first; larger
// pieces after them go as they are.
#pragma once

#include <kj/async-io.h>

namespace rivedu {

class RegistrosInteiros final : public kj::AsyncIoStream {
  public:
    explicit RegistrosInteiros(kj::Own<kj::AsyncIoStream> tls) : tls_(kj::mv(tls)) {}

    kj::Promise<size_t> tryRead(void* buffer, size_t minBytes, size_t maxBytes) override {
        return tls_->tryRead(buffer, minBytes, maxBytes);
    }
    kj::Promise<void> write(const void* buffer, size_t size) override {
        return tls_->write(buffer, size);
    }
    kj::Promise<void> write(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> pieces) override;
    kj::Promise<void> whenWriteDisconnected() override { return tls_->whenWriteDisconnected(); }
    void shutdownWrite() override { tls_->shutdownWrite(); }
    void abortRead() override { tls_->abortRead(); }
    kj::Maybe<int> getFd() const override { return tls_->getFd(); }

  private:
    kj::Own<kj::AsyncIoStream> tls_;
};

}  // namespace rivedu
