/*
 * Counts live objects and running calls under one mutex. Criado and ChamadaIniciada refuse new
 * work once the closing flags are set. Destruido runs the callback when the object count reaches
 * zero. Para waits on the condition variable until the running calls drain.
 */
#include "server/host/process_counter.h"

bool ContadorProcesso::Criado() {
    std::lock_guard trava(mutex_);
    if (fechado_) {
        return false;
    }
    ++vivos_;
    usado_ = true;
    return true;
}

void ContadorProcesso::Destruido() {
    bool ultimo = false;
    {
        std::lock_guard trava(mutex_);
        ultimo = --vivos_ == 0;
    }
    // The callback runs after the lock is released, so it can call back into this counter, for
    // example FechaSeVazio, without blocking on the non-recursive mutex.
    if (ultimo && semObjetos_) {
        semObjetos_();
    }
}

bool ContadorProcesso::ChamadaIniciada() {
    std::lock_guard trava(mutex_);
    if (parando_) {
        return false;
    }
    ++chamadas_;
    return true;
}

void ContadorProcesso::ChamadaTerminada() {
    std::lock_guard trava(mutex_);
    if (--chamadas_ == 0) {
        chamadasTerminaram_.notify_all();
    }
}

bool ContadorProcesso::Usado() const {
    std::lock_guard trava(mutex_);
    return usado_;
}

bool ContadorProcesso::FechaSeVazio() {
    std::lock_guard trava(mutex_);
    if (vivos_ != 0) {
        return false;
    }
    fechado_ = true;
    return true;
}

bool ContadorProcesso::Para(std::chrono::milliseconds limite) {
    std::unique_lock trava(mutex_);
    fechado_ = true;
    parando_ = true;
    return chamadasTerminaram_.wait_for(trava, limite, [this] { return chamadas_ == 0; });
}
