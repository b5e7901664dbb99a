// The server's watch over the messages a connection sends.
//
// A message's size is known from its first bytes (the segment table), long before its body has
// come, and the RPC layer sets aside memory for all of it then. So a client could make the server
// hold large memory by starting messages it never finishes. The stream a connection is read
// through follows the message framing and, before the RPC layer sees a message's table:
//
// - counts the message's size against the memory that all connections' unfinished messages may
//   hold together (OrcamentoMensagens); a message that does not fit closes its connection;
// - refuses a message larger than one message may be;
// - gives the message a few seconds from its first byte to come whole, and closes the connection
//   when it does not.
//
// What a message holds once it is whole (while it is being served) is not counted here.
#pragma once

#include <kj/async-io.h>
#include <kj/timer.h>

#include <chrono>
#include <cstdint>
#include <mutex>

namespace rivedu {

// Memory set aside for unfinished messages, shared by the connections of a process.
class OrcamentoMensagens {
  public:
    explicit OrcamentoMensagens(uint64_t limite) : limite_(limite) {}
    // The process's budget.
    static OrcamentoMensagens& DoProcesso();

    bool Reserva(uint64_t bytes);
    void Devolve(uint64_t bytes);
    uint64_t EmUso();

  private:
    const uint64_t limite_;
    std::mutex mutex_;
    uint64_t emUso_ = 0;
};

// All of the process's unfinished messages together may hold at most this much.
inline constexpr uint64_t kMemoriaMensagensIncompletas = 256ull * 1024 * 1024;
// A message must come whole within this time of its first byte.
inline constexpr std::chrono::seconds kPrazoMensagem{5};

class FluxoVigiado final : public kj::AsyncIoStream {
  public:
    // Reads and writes through `fluxo`; `maiorMensagem` is the largest message, in bytes.
    FluxoVigiado(kj::AsyncIoStream& fluxo, kj::Timer& relogio, OrcamentoMensagens& orcamento,
                 uint64_t maiorMensagem, std::chrono::milliseconds prazo);
    ~FluxoVigiado() noexcept(false);

    kj::Promise<size_t> tryRead(void* buffer, size_t minBytes, size_t maxBytes) override;
    kj::Promise<void> write(const void* buffer, size_t size) override;
    kj::Promise<void> write(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> pieces) override;
    kj::Promise<void> whenWriteDisconnected() override;
    void shutdownWrite() override;
    void abortRead() override;
    kj::Maybe<int> getFd() const override;

  private:
    // Follows the framing through bytes read; throws when a message is refused.
    void Observa(const kj::byte* bytes, size_t quantidade);
    void TerminaMensagem();

    kj::AsyncIoStream& fluxo_;
    kj::Timer& relogio_;
    OrcamentoMensagens& orcamento_;
    const uint64_t maiorMensagem_;
    const std::chrono::milliseconds prazo_;

    // The message being read: bytes of its table so far (the first word, then the rest), the
    // table's and the body's length once known, and what is reserved for it.
    bool emCurso_ = false;
    kj::TimePoint fim_ = kj::origin<kj::TimePoint>();
    uint32_t segmentos_ = 0;
    uint64_t lidosTabela_ = 0;
    uint64_t tamanhoTabela_ = 8;
    uint64_t corpo_ = 0;
    uint64_t lidosCorpo_ = 0;
    uint64_t reservado_ = 0;
    kj::byte palavra_[4] = {};
    uint32_t bytesPalavra_ = 0;
};

}  // namespace rivedu
