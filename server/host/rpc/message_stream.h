// The messages of an RPC connection over a byte stream, framed as Cap'n Proto frames them (a
// segment table, then the segments), with less work per message than reading a message piece by
// piece.
//
// Cap'n Proto's own reading asks the stream for a message's first word, then for the rest of its
// table, then for its body, each through a chain of promises and allocations. This stream reads
// whatever the byte stream has into a buffer of its own and, when a whole message is there, hands
// it over at once: two allocations (the reader and its words) and no read of the byte stream. A
// message larger than the buffer is read straight into its own words.
//
// A message is written as its table and its segments in one write; when the byte stream can take
// small writes at once (SaidaQueJunta), they are copied there without a promise of their own.
//
// The framing and the limits are Cap'n Proto's: fewer than 512 segments, and no more words than
// the reader's traversal limit.
#pragma once

#include <capnp/serialize-async.h>
#include <kj/async-io.h>

namespace rivedu {

class SaidaQueJunta;

class FluxoDeMensagens final : public capnp::MessageStream {
  public:
    // Reads from `entrada` and writes to `saida` (often the same stream), which outlive this one.
    FluxoDeMensagens(kj::AsyncInputStream& entrada, kj::AsyncIoStream& saida);

    // No descriptors travel: `fdSpace` is left untouched, and `scratchSpace` unused.
    kj::Promise<kj::Maybe<capnp::MessageReaderAndFds>> tryReadMessage(
        kj::ArrayPtr<kj::AutoCloseFd> fdSpace, capnp::ReaderOptions options,
        kj::ArrayPtr<capnp::word> scratchSpace) override;
    kj::Promise<void> writeMessage(
        kj::ArrayPtr<const int> fds,
        kj::ArrayPtr<const kj::ArrayPtr<const capnp::word>> segments) override;
    kj::Promise<void> writeMessages(
        kj::ArrayPtr<kj::ArrayPtr<const kj::ArrayPtr<const capnp::word>>> messages) override;
    // Unknown: the RPC layer then uses its default window for streaming calls.
    kj::Maybe<int> getSendBufferSize() override;
    kj::Promise<void> end() override;

  private:
    kj::Promise<kj::Maybe<capnp::MessageReaderAndFds>> Le(capnp::ReaderOptions opcoes);

    kj::AsyncInputStream& entrada_;
    kj::AsyncIoStream& saida_;
    SaidaQueJunta* junta_;
    kj::Array<kj::byte> buffer_;
    size_t inicio_ = 0;
    size_t fim_ = 0;
};

}  // namespace rivedu
