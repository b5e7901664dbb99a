#include "server/host/rpc/event_loop.h"

#include <algorithm>

namespace rivedu {

namespace {

// While sources are asked, the event port is asked only this often: each answer a source gives
// also leaves an announcement in the port, which then costs a wasted turn to take, and timers and
// wakes from other threads can wait this long.
constexpr std::chrono::microseconds kIntervaloEntreConsultasAPorta{1000};

}  // namespace

LacoDeEventos::LacoDeEventos(std::chrono::microseconds esperaAtiva)
    : ativa_(*this, esperaAtiva), laco_(ativa_), espera_(laco_) {}

void LacoDeEventos::Sonde(Sondavel& fonte) {
    if (std::find(fontes_.begin(), fontes_.end(), &fonte) == fontes_.end()) {
        fontes_.push_back(&fonte);
    }
}

void LacoDeEventos::Dispensa(Sondavel& fonte) {
    fontes_.erase(std::remove(fontes_.begin(), fontes_.end(), &fonte), fontes_.end());
}

bool LacoDeEventos::PortaComEsperaAtiva::SondaFontes() {
    // A source that answers leaves the list, so it is walked by index and left after an answer.
    for (size_t i = 0; i < dono_.fontes_.size(); ++i) {
        if (dono_.fontes_[i]->Sonda()) {
            return true;
        }
    }
    return false;
}

bool LacoDeEventos::PortaComEsperaAtiva::wait() {
    auto agora = std::chrono::steady_clock::now();
    for (const auto fim = agora + esperaAtiva_; agora < fim;
         agora = std::chrono::steady_clock::now()) {
        if (dono_.fontes_.empty() || dono_.esperasDaPorta_ > 0 || agora >= proximaConsulta_) {
            proximaConsulta_ = agora + kIntervaloEntreConsultasAPorta;
            if (dono_.porta_.poll()) {
                return true;
            }
            if (dono_.laco_.isRunnable()) {
                return false;
            }
        }
        if (SondaFontes() && dono_.laco_.isRunnable()) {
            return false;
        }
    }
    return dono_.porta_.wait();
}

}  // namespace rivedu
