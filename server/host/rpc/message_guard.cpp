/*
 * Wraps a stream so that every byte read passes through `Observa`. `Observa` decodes the segment
 * table as it arrives, refuses oversized messages, reserves the body's size from the shared budget
 * once the table is complete, and counts body bytes until the message ends. `TerminaMensagem` then
 * returns the reservation and resets the state to "between messages". While a message is in
 * progress, each read races a timer fixed at its first byte. Writes and the other stream
 * operations go straight to the wrapped stream.
 */
#include "server/host/rpc/message_guard.h"

namespace rivedu {

namespace {

// The RPC layer takes no more segments than this in one message.
constexpr uint32_t kMaiorSegmentos = 512;

// Every refusal is a DISCONNECTED exception carrying the reason text.
kj::Exception Recusa(const char* motivo) {
    return kj::Exception(kj::Exception::Type::DISCONNECTED, __FILE__, __LINE__, kj::str(motivo));
}

}  // namespace

OrcamentoMensagens& OrcamentoMensagens::DoProcesso() {
    static OrcamentoMensagens orcamento(kMemoriaMensagensIncompletas);
    return orcamento;
}

bool OrcamentoMensagens::Reserva(uint64_t bytes) {
    std::lock_guard trava(mutex_);
    // The limit is compared with `limite_ - emUso_` rather than `emUso_ + bytes`, so a huge
    // request cannot wrap around. For example, with 200 MiB of 256 MiB in use, a 100 MiB request
    // is refused.
    if (bytes > limite_ - emUso_) {
        return false;
    }
    emUso_ += bytes;
    return true;
}

// Nothing is checked here; callers return only what they reserved.
void OrcamentoMensagens::Devolve(uint64_t bytes) {
    std::lock_guard trava(mutex_);
    emUso_ -= bytes;
}

uint64_t OrcamentoMensagens::EmUso() {
    std::lock_guard trava(mutex_);
    return emUso_;
}

FluxoVigiado::FluxoVigiado(kj::AsyncIoStream& fluxo, kj::Timer& relogio,
                           OrcamentoMensagens& orcamento, uint64_t maiorMensagem,
                           std::chrono::milliseconds prazo)
    : fluxo_(fluxo),
      relogio_(relogio),
      orcamento_(orcamento),
      maiorMensagem_(maiorMensagem),
      prazo_(prazo) {}

FluxoVigiado::~FluxoVigiado() noexcept(false) {
    // This returns the reservation of a message cut off mid-way; it is 0 between messages.
    orcamento_.Devolve(reservado_);
}

kj::Promise<size_t> FluxoVigiado::tryRead(void* buffer, size_t minBytes, size_t maxBytes) {
    // Between messages a read asks for one byte at least, so that a message's first byte starts
    // its time even when fewer bytes than the caller wants ever come.
    auto* destino = static_cast<kj::byte*>(buffer);
    // Suppose the caller wants 8 bytes between messages and only 1 arrives. The read still
    // completes and `Observa` starts the deadline. The remaining 7 are then asked for by a
    // recursive read that races the timer.
    kj::Promise<size_t> leitura =
        fluxo_.tryRead(buffer, emCurso_ ? minBytes : std::min<size_t>(minBytes, 1), maxBytes)
            .then([this, destino, minBytes, maxBytes](size_t lidos) -> kj::Promise<size_t> {
                Observa(destino, lidos);
                // Zero means end of stream and is passed up as is. Enough bytes ends the read.
                if (lidos == 0 || lidos >= minBytes) {
                    return lidos;
                }
                return tryRead(destino + lidos, minBytes - lidos, maxBytes - lidos)
                    .then([lidos](size_t mais) { return lidos + mais; });
            });
    // An idle connection between messages has no deadline.
    if (!emCurso_) {
        return leitura;
    }
    // Whichever finishes first wins. `fim_` is fixed at the message's first byte, so recursive
    // reads share one deadline.
    return leitura.exclusiveJoin(relogio_.atTime(fim_).then(
        []() -> size_t { kj::throwFatalException(Recusa("mensagem incompleta no prazo")); }));
}

void FluxoVigiado::Observa(const kj::byte* bytes, size_t quantidade) {
    while (quantidade > 0) {
        if (!emCurso_) {
            emCurso_ = true;
            fim_ = relogio_.now() + prazo_.count() * kj::MILLISECONDS;
        }
        if (lidosTabela_ < tamanhoTabela_) {
            const uint64_t parte = std::min<uint64_t>(quantidade, tamanhoTabela_ - lidosTabela_);
            for (uint64_t i = 0; i < parte; ++i) {
                const uint64_t posicao = lidosTabela_ + i;
                // The padding after the sizes is skipped. With 2 segments the table is 16 bytes
                // and bytes 12 to 15 are padding.
                if (posicao >= 4 + 4 * uint64_t{segmentos_} && segmentos_ != 0) {
                    continue;  // the padding after the sizes
                }
                palavra_[bytesPalavra_++] = bytes[i];
                if (bytesPalavra_ < 4) {
                    continue;
                }
                bytesPalavra_ = 0;
                const uint32_t valor = uint32_t{palavra_[0]} | uint32_t{palavra_[1]} << 8 |
                                       uint32_t{palavra_[2]} << 16 | uint32_t{palavra_[3]} << 24;
                if (posicao < 4) {
                    if (valor >= kMaiorSegmentos) {
                        kj::throwFatalException(Recusa("mensagem com segmentos demais"));
                    }
                    // The first word holds the segment count less one. A value of 0 gives 1
                    // segment and an 8-byte table; a value of 1 gives 2 segments and a 16-byte
                    // table.
                    segmentos_ = valor + 1;
                    tamanhoTabela_ = (4 + 4 * uint64_t{segmentos_} + 7) / 8 * 8;
                } else {
                    // Each later word is a segment size in words, so it is added as bytes.
                    corpo_ += uint64_t{valor} * 8;
                }
            }
            lidosTabela_ += parte;
            bytes += parte;
            quantidade -= parte;
            if (lidosTabela_ < tamanhoTabela_) {
                continue;
            }
            // Only the body is compared with the limit and reserved, and this happens before any
            // body byte is accepted.
            if (corpo_ > maiorMensagem_) {
                kj::throwFatalException(Recusa("mensagem maior que o limite"));
            }
            if (!orcamento_.Reserva(corpo_)) {
                kj::throwFatalException(Recusa("memória das mensagens incompletas esgotada"));
            }
            reservado_ = corpo_;
            // An empty body has no bytes to wait for, so the message ends here.
            if (corpo_ == 0) {
                TerminaMensagem();
            }
            continue;
        }
        // Body bytes are counted but not inspected. Bytes left over belong to the next message,
        // and the loop goes on into its table.
        const uint64_t parte = std::min<uint64_t>(quantidade, corpo_ - lidosCorpo_);
        lidosCorpo_ += parte;
        bytes += parte;
        quantidade -= parte;
        if (lidosCorpo_ == corpo_) {
            TerminaMensagem();
        }
    }
}

void FluxoVigiado::TerminaMensagem() {
    orcamento_.Devolve(reservado_);
    reservado_ = 0;
    emCurso_ = false;
    segmentos_ = 0;
    lidosTabela_ = 0;
    // The table size returns to 8 so that the next message's first word can be read.
    tamanhoTabela_ = 8;
    corpo_ = 0;
    lidosCorpo_ = 0;
    bytesPalavra_ = 0;
}

// Outgoing bytes are neither counted nor timed.
kj::Promise<void> FluxoVigiado::write(const void* buffer, size_t size) {
    return fluxo_.write(buffer, size);
}

kj::Promise<void> FluxoVigiado::write(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> pieces) {
    return fluxo_.write(pieces);
}

kj::Promise<void> FluxoVigiado::whenWriteDisconnected() {
    return fluxo_.whenWriteDisconnected();
}

void FluxoVigiado::shutdownWrite() {
    fluxo_.shutdownWrite();
}

void FluxoVigiado::abortRead() {
    fluxo_.abortRead();
}

kj::Maybe<int> FluxoVigiado::getFd() const {
    return fluxo_.getFd();
}

}  // namespace rivedu
