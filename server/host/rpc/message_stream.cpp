/*
 * Reads messages through a 64 KiB buffer whose filled window is [`inicio_`, `fim_`). `Le` parses
 * as much of the frame as is buffered and returns a `MensagemLida` once the whole message is
 * there. Otherwise it reads more bytes and calls itself again. A message too large for the buffer
 * takes what the buffer holds and has the rest read straight into its words. Writing builds the
 * table on the stack and offers table and segments to `SaidaQueJunta` when possible, falling back
 * to `capnp::writeMessage`.
 */
#include "server/host/rpc/message_stream.h"

#include <kj/debug.h>

#include <algorithm>
#include <cstring>

#include "server/host/rpc/gathered_output.h"

namespace rivedu {

namespace {

constexpr size_t kTamanhoBuffer = 64 * 1024;
// Cap'n Proto refuses a message with this many segments or more.
constexpr uint32_t kMaiorSegmentos = 512;
// Messages of up to this many segments are written without allocating their table.
constexpr size_t kSegmentosSemAlocar = 8;
constexpr size_t kPalavra = sizeof(capnp::word);

// The value is decoded little-endian, which is how Cap'n Proto frames its table.
uint32_t Le32(const kj::byte* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}

void Escreve32(kj::byte* destino, uint32_t valor) {
    for (int i = 0; i < 4; ++i) {
        destino[i] = static_cast<kj::byte>(valor >> (8 * i));
    }
}

// The bytes of a message's segment table: its segment count less one, each segment's size in
// words, and a padding word when the count is even.
size_t TamanhoDaTabela(size_t segmentos) {
    // Examples: 1 segment gives 8 bytes, 2 segments give 16, and 3 segments also give 16.
    return (4 + 4 * segmentos + 7) / 8 * 8;
}

// A message read whole: its words, and where each of its segments lies in them.
class MensagemLida final : public capnp::MessageReader {
  public:
    // `tamanhos`: the segment sizes as the table gives them, `segmentos` of them.
    MensagemLida(capnp::ReaderOptions opcoes, const kj::byte* tamanhos, uint32_t segmentos,
                 size_t palavras)
        : capnp::MessageReader(opcoes), palavras_(kj::heapArray<capnp::word>(palavras)) {
        // Up to four segment views are held inline; more than that are allocated.
        if (segmentos > kj::size(poucos_)) {
            muitos_ = kj::heapArray<kj::ArrayPtr<const capnp::word>>(segmentos);
            segmentos_ = muitos_;
        } else {
            segmentos_ = kj::arrayPtr(poucos_, segmentos);
        }
        size_t inicio = 0;
        for (uint32_t i = 0; i < segmentos; ++i) {
            const uint32_t tamanho = Le32(tamanhos + 4 * i);
            // Views are laid end to end in the table's order. Their sizes sum to `palavras`, which
            // `Le` computed the same way, so each view lies inside `palavras_`.
            segmentos_[i] = kj::arrayPtr(palavras_.begin() + inicio, tamanho);
            inicio += tamanho;
        }
    }

    kj::byte* Bytes() { return palavras_.asBytes().begin(); }

    // An id past the last segment gets an empty view.
    kj::ArrayPtr<const capnp::word> getSegment(uint id) override {
        return id < segmentos_.size() ? segmentos_[id] : nullptr;
    }

  private:
    kj::Array<capnp::word> palavras_;
    kj::ArrayPtr<const capnp::word> poucos_[4];
    kj::Array<kj::ArrayPtr<const capnp::word>> muitos_;
    kj::ArrayPtr<kj::ArrayPtr<const capnp::word>> segmentos_;
};

kj::Maybe<capnp::MessageReaderAndFds> Entrega(kj::Own<MensagemLida> mensagem) {
    return capnp::MessageReaderAndFds{kj::mv(mensagem), nullptr};
}

}  // namespace

// The cast yields null when `saida` cannot take small writes, and then every message goes through
// `capnp::writeMessage`.
FluxoDeMensagens::FluxoDeMensagens(kj::AsyncInputStream& entrada, kj::AsyncIoStream& saida)
    : entrada_(entrada),
      saida_(saida),
      junta_(dynamic_cast<SaidaQueJunta*>(&saida)),
      buffer_(kj::heapArray<kj::byte>(kTamanhoBuffer)) {}

kj::Promise<kj::Maybe<capnp::MessageReaderAndFds>> FluxoDeMensagens::tryReadMessage(
    kj::ArrayPtr<kj::AutoCloseFd>, capnp::ReaderOptions options, kj::ArrayPtr<capnp::word>) {
    return Le(options);
}

kj::Promise<kj::Maybe<capnp::MessageReaderAndFds>> FluxoDeMensagens::Le(
    capnp::ReaderOptions opcoes) {
    const size_t disponivel = fim_ - inicio_;
    const kj::byte* bytes = buffer_.begin() + inicio_;
    // The bytes the message needs in all, as far as they are known yet.
    size_t falta = kPalavra;
    if (disponivel >= kPalavra) {
        const uint32_t ultimo = Le32(bytes);
        // A value of 511 or more means 512 segments or more, which is refused before any size is
        // read.
        if (ultimo >= kMaiorSegmentos - 1) {
            return KJ_EXCEPTION(FAILED, "Message has too many segments.");
        }
        const uint32_t segmentos = ultimo + 1;
        const size_t tabela = TamanhoDaTabela(segmentos);
        falta = tabela;
        if (disponivel >= tabela) {
            uint64_t palavras = 0;
            for (uint32_t i = 0; i < segmentos; ++i) {
                palavras += Le32(bytes + 4 + 4 * i);
            }
            // The size is checked against the traversal limit before anything is allocated.
            if (palavras > opcoes.traversalLimitInWords) {
                return KJ_EXCEPTION(FAILED, "Message is too large.", palavras);
            }
            const size_t corpo = palavras * kPalavra;
            falta = tabela + corpo;
            // The message is taken either when it is wholly buffered or when it could never fit
            // the buffer, so waiting would be pointless.
            if (disponivel >= falta || falta > buffer_.size()) {
                auto mensagem = kj::heap<MensagemLida>(opcoes, bytes + 4, segmentos, palavras);
                // For example, if 1000 body bytes of a 100000-byte body are buffered, 1000 are
                // copied and 99000 are read straight into the message.
                const size_t guardado = std::min(disponivel - tabela, corpo);
                std::memcpy(mensagem->Bytes(), bytes + tabela, guardado);
                inicio_ += tabela + guardado;
                // An empty window goes back to the buffer's start, so later reads get its full
                // length.
                if (inicio_ == fim_) {
                    inicio_ = fim_ = 0;
                }
                if (guardado == corpo) {
                    return Entrega(kj::mv(mensagem));
                }
                // Larger than the buffer: the rest goes straight into the message's words.
                auto* destino = mensagem->Bytes() + guardado;
                // The moved message is captured by the continuation, so its words stay alive while
                // being filled.
                return entrada_.read(destino, corpo - guardado)
                    .then([mensagem = kj::mv(mensagem)]() mutable {
                        return Entrega(kj::mv(mensagem));
                    });
            }
        }
    }
    // The window moves to the front only when the known need would pass the buffer's end. For
    // example, with `inicio_` at 60000 and 8000 bytes needed, it moves.
    if (inicio_ + falta > buffer_.size()) {
        std::memmove(buffer_.begin(), bytes, disponivel);
        inicio_ = 0;
        fim_ = disponivel;
    }
    return entrada_.tryRead(buffer_.begin() + fim_, 1, buffer_.size() - fim_)
        .then([this, opcoes](size_t lidos) -> kj::Promise<kj::Maybe<capnp::MessageReaderAndFds>> {
            // End of stream between messages ends the connection cleanly. Ending inside a buffered
            // partial message is an error.
            if (lidos == 0) {
                if (fim_ == inicio_) {
                    return kj::Maybe<capnp::MessageReaderAndFds>(nullptr);
                }
                return KJ_EXCEPTION(DISCONNECTED, "Premature EOF.");
            }
            fim_ += lidos;
            // After each read the frame is parsed again from `inicio_`.
            return Le(opcoes);
        });
}

kj::Promise<void> FluxoDeMensagens::writeMessage(
    kj::ArrayPtr<const int>, kj::ArrayPtr<const kj::ArrayPtr<const capnp::word>> segments) {
    KJ_REQUIRE(segments.size() > 0, "Tried to serialize uninitialized message.");
    // The fast path applies only with a joining output and at most eight segments.
    if (junta_ != nullptr && segments.size() <= kSegmentosSemAlocar) {
        // The table is sized for eight segments (40 bytes), but only `TamanhoDaTabela(n)` of it is
        // sent.
        kj::byte tabela[TamanhoDaTabela(kSegmentosSemAlocar)] = {};
        kj::ArrayPtr<const kj::byte> partes[kSegmentosSemAlocar + 1];
        Escreve32(tabela, static_cast<uint32_t>(segments.size() - 1));
        for (size_t i = 0; i < segments.size(); ++i) {
            Escreve32(tabela + 4 + 4 * i, static_cast<uint32_t>(segments[i].size()));
            partes[i + 1] = segments[i].asBytes();
        }
        partes[0] = kj::arrayPtr(tabela, TamanhoDaTabela(segments.size()));
        // If `Junta` refuses, the stack table is dropped and `capnp::writeMessage` frames the
        // message itself.
        if (junta_->Junta(kj::arrayPtr(partes, segments.size() + 1))) {
            return kj::READY_NOW;
        }
    }
    return capnp::writeMessage(saida_, segments);
}

kj::Promise<void> FluxoDeMensagens::writeMessages(
    kj::ArrayPtr<kj::ArrayPtr<const kj::ArrayPtr<const capnp::word>>> messages) {
    // Batches always take Cap'n Proto's own path.
    return capnp::writeMessages(saida_, messages);
}

kj::Maybe<int> FluxoDeMensagens::getSendBufferSize() {
    return nullptr;
}

kj::Promise<void> FluxoDeMensagens::end() {
    // Only the write side is shut; the returned promise is already fulfilled.
    saida_.shutdownWrite();
    return kj::READY_NOW;
}

}  // namespace rivedu
