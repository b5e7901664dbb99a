#include "server/settings/fonte_historicos.h"

#include <mutex>

namespace {

std::mutex& Trava() {
    static std::mutex trava;
    return trava;
}

FabricaFonteHistoricos& Fabrica() {
    static FabricaFonteHistoricos fabrica;
    return fabrica;
}

}  // namespace

void DefineFabricaFonteHistoricos(FabricaFonteHistoricos fabrica) {
    std::lock_guard<std::mutex> guarda(Trava());
    Fabrica() = std::move(fabrica);
}

FabricaFonteHistoricos FabricaFonteHistoricosPadrao() {
    std::lock_guard<std::mutex> guarda(Trava());
    return Fabrica();
}
