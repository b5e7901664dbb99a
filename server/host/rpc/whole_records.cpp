/*
 * Copies the leading pieces of a gathered write that together fit in one TLS record into one heap
 * buffer and writes it as a single piece. Once that write completes, the remaining pieces are
 * written as they are.
 */
#include "server/host/rpc/whole_records.h"

#include <cstring>

namespace rivedu {

namespace {

// The most a TLS record carries.
constexpr size_t kRegistroTls = 16384;

}  // namespace

kj::Promise<void> RegistrosInteiros::write(
    kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> pieces) {
    size_t juntos = 0;
    size_t bytes = 0;
    while (juntos < pieces.size() && bytes + pieces[juntos].size() <= kRegistroTls) {
        bytes += pieces[juntos++].size();
    }
    // With fewer than two pieces fitting (for example a first piece over 16384 bytes), there is
    // nothing to join, so the pieces go unchanged.
    if (juntos < 2) {
        return tls_->write(pieces);
    }
    auto buffer = kj::heapArray<kj::byte>(bytes);
    kj::byte* fim = buffer.begin();
    for (size_t i = 0; i < juntos; ++i) {
        std::memcpy(fim, pieces[i].begin(), pieces[i].size());
        fim += pieces[i].size();
    }
    auto escrito = tls_->write(buffer.begin(), buffer.size()).attach(kj::mv(buffer));
    const auto resto = pieces.slice(juntos, pieces.size());
    if (resto.size() == 0) {
        return escrito;
    }
    return escrito.then([this, resto] { return tls_->write(resto); });
}

}  // namespace rivedu
