/*
 * Keeps the process-wide factory of history sources behind a mutex and supplies the default source
 * over the suite's history server. DefineFabricaFonteHistoricos replaces the factory.
 * FabricaFonteHistoricosPadrao returns a copy of the installed factory, or, when none is set, one
 * that makes FonteHistoricosSuite.
 */
#include "server/settings/fonte_historicos.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "foundation/suite/historico.h"

namespace {

// Function-local statics are created on first use, so they are ready whenever the factory
// functions are first called.
std::mutex& Trava() {
    static std::mutex trava;
    return trava;
}

FabricaFonteHistoricos& Fabrica() {
    static FabricaFonteHistoricos fabrica;
    return fabrica;
}

// The suite's history server as the store's source.
class FonteHistoricosSuite final : public IFonteHistoricos {
  public:
    HRESULT Inicializa(const std::string& empresa, uint16_t usuario, int32_t sessao) override {
        return CriaEInicializa(
            servidor_, [&](ITQCN_Historico& h) { return h.Inicializa(empresa, usuario, sessao); });
    }
    HRESULT LeHistorico(int32_t iIndHis, uint8_t* registro, size_t tamanho) override {
        if (!servidor_) {
            return E_UNEXPECTED;
        }
        // Range check before narrowing to uint16_t; for example, 70000 or -1 gives E_INVALIDARG.
        if (iIndHis < 0 || iIndHis > UINT16_MAX) {
            return E_INVALIDARG;
        }
        REG_HISTORICO historico{};
        const HRESULT hr = servidor_->Le(static_cast<uint16_t>(iIndHis), historico);
        // The copy is made whatever Le returned, truncated to tamanho. When tamanho exceeds the
        // record, the rest of registro is left untouched.
        std::memcpy(registro, &historico, std::min(tamanho, sizeof historico));
        return hr;
    }

  private:
    std::unique_ptr<ITQCN_Historico> servidor_;
};

}  // namespace

void DefineFabricaFonteHistoricos(FabricaFonteHistoricos fabrica) {
    std::lock_guard<std::mutex> guarda(Trava());
    Fabrica() = std::move(fabrica);
}

FabricaFonteHistoricos FabricaFonteHistoricosPadrao() {
    std::lock_guard<std::mutex> guarda(Trava());
    // A copy is returned under the lock, so the caller runs the factory without holding it.
    if (Fabrica()) {
        return Fabrica();
    }
    return [] { return std::make_unique<FonteHistoricosSuite>(); };
}
