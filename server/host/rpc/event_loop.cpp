#include "server/host/rpc/event_loop.h"

#include <sched.h>

#include <kj/time.h>

#include <algorithm>

namespace rivedu {

namespace {

// While sources are asked, the event port is asked only this often: each answer a source gives
// also leaves an announcement in the port, which then costs a wasted turn to take, and timers and
// wakes from other threads can wait this long.
constexpr std::chrono::microseconds kIntervaloEntreConsultasAPorta{1000};
// The shortest look, and how often a look takes the full length whatever the last ones found.
constexpr std::chrono::microseconds kMenorJanela{5};
constexpr unsigned kEsperasEntreJanelasInteiras = 16;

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

void LacoDeEventos::EsqueceDescarga(Descarregavel& saida) {
    for (auto* lista : {&descargas_, &depois_}) {
        lista->erase(std::remove(lista->begin(), lista->end(), &saida), lista->end());
    }
}

void LacoDeEventos::DescarregaPendentes() {
    for (auto* lista : {&descargas_, &depois_}) {
        while (!lista->empty()) {
            Descarregavel* saida = lista->back();
            lista->pop_back();
            saida->DescarregaAgora();
        }
    }
}

bool LacoDeEventos::PortaComEsperaAtiva::poll() {
    dono_.DescarregaPendentes();
    return dono_.porta_.poll();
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

bool LacoDeEventos::PortaComEsperaAtiva::Olha(std::chrono::steady_clock::duration duracao,
                                              std::chrono::steady_clock::duration* achou,
                                              bool* pronto) {
    const auto inicio = std::chrono::steady_clock::now();
    for (auto agora = inicio; agora < inicio + duracao;) {
        if (dono_.fontes_.empty() || dono_.esperasDaPorta_ > 0 || agora >= proximaConsulta_) {
            proximaConsulta_ = agora + kIntervaloEntreConsultasAPorta;
            if (dono_.porta_.poll()) {
                *achou = std::chrono::steady_clock::now() - inicio;
                *pronto = true;
                return true;
            }
            if (dono_.laco_.isRunnable()) {
                *achou = std::chrono::steady_clock::now() - inicio;
                return true;
            }
        }
        if (SondaFontes() && dono_.laco_.isRunnable()) {
            *achou = std::chrono::steady_clock::now() - inicio;
            return true;
        }
        // The peer may be waiting for this very processor.
        ::sched_yield();
        agora = std::chrono::steady_clock::now();
    }
    return false;
}

void LacoDeEventos::PortaComEsperaAtiva::Ajusta(bool achou,
                                                std::chrono::steady_clock::duration depois) {
    if (achou) {
        const std::chrono::steady_clock::duration menor =
            std::min<std::chrono::steady_clock::duration>(kMenorJanela, esperaAtiva_);
        janela_ = std::clamp<std::chrono::steady_clock::duration>(2 * depois, menor, esperaAtiva_);
    } else {
        janela_ = std::max<std::chrono::steady_clock::duration>(janela_ / 2, kMenorJanela);
    }
}

bool LacoDeEventos::PortaComEsperaAtiva::wait() {
    dono_.DescarregaPendentes();
    if (dono_.laco_.isRunnable()) {
        // Sending queued an event (a write that failed): it runs first.
        return false;
    }
    if (esperaAtiva_.count() > 0) {
        const bool inteira = ++esperasDesdeAJanelaInteira_ >= kEsperasEntreJanelasInteiras;
        if (inteira) {
            esperasDesdeAJanelaInteira_ = 0;
        }
        std::chrono::steady_clock::duration depois{};
        bool pronto = false;
        const bool achou =
            Olha(inteira ? esperaAtiva_ : std::min(janela_, esperaAtiva_), &depois, &pronto);
        Ajusta(achou, depois);
        if (achou) {
            return pronto;
        }
    }
    return dono_.porta_.wait();
}

kj::Promise<void> LacoDeEventos::Prazo(kj::Duration prazo) {
    // The event port keeps its timer on this monotonic clock.
    return porta_.getTimer().atTime(kj::systemPreciseMonotonicClock().now() + prazo);
}

}  // namespace rivedu
