// The live business objects and running calls of the server process, and the two ways it closes:
// a plain server that lost its last object takes no new one, and a stopping server takes no new
// call either and waits for the running ones.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "server/host/rpc/servers.h"

class ContadorProcesso final : public rivedu::ContadorObjetos {
  public:
    // `semObjetos` runs (on the thread that released it) whenever the last object goes.
    explicit ContadorProcesso(std::function<void()> semObjetos)
        : semObjetos_(std::move(semObjetos)) {}

    bool Criado() override;
    void Destruido() override;
    bool ChamadaIniciada() override;
    void ChamadaTerminada() override;

    // Whether any object was ever created.
    bool Usado() const;
    // Takes no new object from now on if none lives; false (nothing changed) when one does.
    bool FechaSeVazio();
    // Takes no new object and no new call from now on, then waits up to `limite` for the calls
    // that are running; false when some were still running at the limit.
    bool Para(std::chrono::milliseconds limite);

  private:
    std::function<void()> semObjetos_;
    mutable std::mutex mutex_;
    std::condition_variable chamadasTerminaram_;
    int vivos_ = 0;
    int chamadas_ = 0;
    bool usado_ = false;
    bool fechado_ = false;
    bool parando_ = false;
};
