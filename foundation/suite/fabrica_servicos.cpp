/*
 * Maps class names to creators under a mutex and picks the current factory through an atomic
 * pointer, falling back to the default factory when none is set.
 */
#include "foundation/suite/fabrica_servicos.h"

#include <atomic>

namespace {

std::atomic<FabricaServicos*> g_atual{nullptr};

}  // namespace

void FabricaServicos::Registra(std::string_view classe, Criador criador) {
    std::lock_guard<std::mutex> guarda(trava_);
    criadores_.insert_or_assign(std::string(classe), std::move(criador));
}

HRESULT FabricaServicos::Cria(std::string_view classe,
                              std::unique_ptr<ServicoSuite>& servico) const {
    Criador criador;
    {
        std::lock_guard<std::mutex> guarda(trava_);
        const auto it = criadores_.find(classe);
        if (it == criadores_.end()) {
            return REGDB_E_CLASSNOTREG;
        }
        // Copied under the lock and called after it is released, so a creator can itself register
        // or create services without deadlocking on trava_.
        criador = it->second;
    }
    servico = criador();
    return servico ? S_OK : E_OUTOFMEMORY;
}

FabricaServicos& FabricaServicosPadrao() {
    static FabricaServicos padrao;
    return padrao;
}

FabricaServicos& FabricaServicosAtual() {
    FabricaServicos* atual = g_atual.load();
    return atual ? *atual : FabricaServicosPadrao();
}

FabricaServicos* DefineFabricaServicos(FabricaServicos* fabrica) {
    // The exchange returns the previous pointer so that FabricaServicosTemporaria can restore it.
    return g_atual.exchange(fabrica);
}
