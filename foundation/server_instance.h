// Creation of a server object that may not be running yet.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "foundation/guid.h"
#include "foundation/hresult.h"

inline constexpr uint32_t kInstanciaRegistraEvento = 1;  // report to the system log
inline constexpr uint32_t kInstanciaAguarda = 2;         // wait while the server is unavailable

// One creation attempt. `comAutenticacao`: pass the connection's security information (a retry
// after E_INVALIDARG goes without). The function keeps the object it made only on success, so a
// failure leaves the caller's pointer as it was.
using TentativaCriacao = std::function<HRESULT(bool comAutenticacao)>;

// Up to 500 attempts 500 ms apart while the server is unavailable (0x800706BA) and
// kInstanciaAguarda is set; one otherwise. With kInstanciaRegistraEvento a warning is logged when
// the second attempt has failed that way, and an error when creation fails for good. Returns the
// last attempt's result.
HRESULT InstanciaServidor(const CLSID& clsid, const TentativaCriacao& tentativa, uint32_t opcoes,
                          std::chrono::milliseconds pausa = std::chrono::milliseconds(500));
