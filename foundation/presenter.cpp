/*
 * Routes every message box through one process-wide presenter held in an atomic pointer.
 * Apresentador returns the installed one or, failing that, a built-in standard-error presenter.
 * DefineApresentador swaps the pointer; the caller keeps the installed object alive.
 */
#include "foundation/presenter.h"

#include <atomic>
#include <cstdio>

namespace {

std::atomic<IApresentador*> g_apresentador{nullptr};

}  // namespace

int ApresentadorErroPadrao::Mostra(const std::string& texto, const std::string& titulo,
                                   uint32_t estilo, bool) {
    std::fprintf(stderr, "[%s] %s\n", titulo.c_str(), texto.c_str());
    // Only the low four button bits choose the answer. OKCANCEL, YESNOCANCEL and RETRYCANCEL all
    // fall to IDCANCEL.
    switch (estilo & 0x0F) {
        case MB_OK:
            return IDOK;
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        case MB_YESNO:
            return IDNO;
        default:
            return IDCANCEL;
    }
}

IApresentador& Apresentador() {
    // The default is built on first use and never replaced; nullptr in the pointer falls back to
    // it.
    static ApresentadorErroPadrao padrao;
    IApresentador* instalado = g_apresentador.load();
    return instalado ? *instalado : padrao;
}

void DefineApresentador(IApresentador* apresentador) {
    g_apresentador.store(apresentador);
}
