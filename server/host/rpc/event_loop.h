// The event loop of a thread that makes or serves RPC calls over FluxoUnix streams.
//
// A call's round trip wakes a sleeping thread on each side, and on a busy or virtual machine a
// wake-up costs more than the whole call's work. Before it goes to sleep, this loop keeps looking
// for events for a short while (a few dozen system calls that ask without waiting): a reply, or
// a client's next call, that arrives within that time is taken at once.
#pragma once

#include <kj/async-unix.h>
#include <kj/async.h>

#include <chrono>

namespace rivedu {

// How long a client thread waiting for a reply, and a server connection thread after its last
// event, look for events before they sleep.
inline constexpr std::chrono::microseconds kEsperaAtivaCliente{100};
inline constexpr std::chrono::microseconds kEsperaAtivaServidor{100};

class LacoDeEventos {
  public:
    // `esperaAtiva`: how long the loop looks before it sleeps; zero sleeps at once.
    explicit LacoDeEventos(std::chrono::microseconds esperaAtiva);

    kj::UnixEventPort& Porta() { return porta_; }
    kj::WaitScope& Espera() { return espera_; }
    kj::Timer& Relogio() { return porta_.getTimer(); }

  private:
    class PortaComEsperaAtiva final : public kj::EventPort {
      public:
        PortaComEsperaAtiva(kj::UnixEventPort& porta, std::chrono::microseconds esperaAtiva)
            : porta_(porta), esperaAtiva_(esperaAtiva) {}
        void DefineLaco(kj::EventLoop& laco) { laco_ = &laco; }
        bool wait() override;
        bool poll() override { return porta_.poll(); }
        void wake() const override { porta_.wake(); }

      private:
        kj::UnixEventPort& porta_;
        std::chrono::microseconds esperaAtiva_;
        kj::EventLoop* laco_ = nullptr;
    };

    kj::UnixEventPort porta_;
    PortaComEsperaAtiva ativa_;
    kj::EventLoop laco_;
    kj::WaitScope espera_;
};

}  // namespace rivedu
