/*
 * Creates a server object through the caller's attempt function, retrying while the server is
 * unavailable and waiting was requested, and logs to the system log when asked.
 */
#include "foundation/server_instance.h"

#include <thread>

#include "foundation/event_log.h"

HRESULT InstanciaServidor(const CLSID& clsid, const TentativaCriacao& tentativa, uint32_t opcoes,
                          std::chrono::milliseconds pausa) {
    HRESULT hr = E_FAIL;
    for (int i = 0; i < 500; ++i) {
        hr = tentativa(true);
        if (hr == E_INVALIDARG) {
            hr = tentativa(false);
        }
        if (hr != RPC_S_SERVER_UNAVAILABLE_HR || !(opcoes & kInstanciaAguarda)) {
            break;
        }
        // i == 1 means two attempts have already failed as unavailable, so this warning is logged
        // once.
        if (i == 1 && (opcoes & kInstanciaRegistraEvento)) {
            RegistraEvento(clsid, hr, EVENTLOG_WARNING_TYPE,
                           "\n\nA primeira tentativa de instanciar o servidor falhou");
        }
        std::this_thread::sleep_for(pausa);
    }
    if (FAILED(hr) && (opcoes & kInstanciaRegistraEvento)) {
        RegistraEvento(clsid, hr, EVENTLOG_ERROR_TYPE, "\n\nErro instanciando servidor");
    }
    return hr;
}
