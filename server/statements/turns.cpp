#include "server/statements/turns.h"

#include <condition_variable>
#include <map>
#include <mutex>

// The line of one folder: the front place holds the turn.
struct VezDaPasta::Fila {
    std::mutex mutex;
    std::condition_variable vez;
    std::list<int> lugares;
};

namespace {

// One line per folder, kept for the life of the process (a server serves a few companies); never
// destroyed, as connection threads may still run while the process ends.
struct Filas {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<VezDaPasta::Fila>> porPasta;
};
Filas& TodasAsFilas() {
    static auto* filas = new Filas();
    return *filas;
}

}  // namespace

bool VezDaPasta::Toma(const std::string& pasta, std::chrono::milliseconds espera) {
    Solta();
    std::shared_ptr<Fila> fila;
    {
        Filas& filas = TodasAsFilas();
        std::lock_guard trava(filas.mutex);
        auto& achada = filas.porPasta[pasta];
        if (!achada) {
            achada = std::make_shared<Fila>();
        }
        fila = achada;
    }
    std::unique_lock trava(fila->mutex);
    const auto lugar = fila->lugares.insert(fila->lugares.end(), 0);
    if (!fila->vez.wait_for(trava, espera, [&] { return fila->lugares.begin() == lugar; })) {
        fila->lugares.erase(lugar);
        return false;
    }
    fila_ = std::move(fila);
    lugar_ = lugar;
    return true;
}

void VezDaPasta::Solta() {
    if (!fila_) {
        return;
    }
    {
        std::lock_guard trava(fila_->mutex);
        fila_->lugares.erase(lugar_);
    }
    fila_->vez.notify_all();
    fila_.reset();
}
