#include "server/host/rpc/event_loop.h"

namespace rivedu {

LacoDeEventos::LacoDeEventos(std::chrono::microseconds esperaAtiva)
    : ativa_(porta_, esperaAtiva), laco_(ativa_), espera_(laco_) {
    ativa_.DefineLaco(laco_);
}

bool LacoDeEventos::PortaComEsperaAtiva::wait() {
    const auto fim = std::chrono::steady_clock::now() + esperaAtiva_;
    while (std::chrono::steady_clock::now() < fim) {
        if (porta_.poll()) {
            return true;
        }
        if (laco_->isRunnable()) {
            return false;
        }
    }
    return porta_.wait();
}

}  // namespace rivedu
