// For tests and benchmarks: a treasury service held in memory. It answers every entry it holds,
// whatever the window, and hands each reconciliation mark (the entry's position) to a function
// whose answer the mark returns.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/suite/tesouraria.h"

class TesourariaEmMemoria final : public ITreasury {
  public:
    using Marca = std::function<HRESULT(int32_t lPosicaoReg)>;

    explicit TesourariaEmMemoria(
        std::shared_ptr<const std::vector<tagREG_TESOURARIA_CONCILIACAO>> entradas,
        Marca marca = {})
        : entradas_(std::move(entradas)), marca_(std::move(marca)) {}

    HRESULT Inicializa(const std::string&, uint16_t, int32_t) override { return S_OK; }
    HRESULT BuscaComplementoLancamento(int32_t, uint16_t, tagREG_TESOURARIA_CONCILIACAO*,
                                       std::string*) override {
        return E_NOTIMPL;
    }
    HRESULT BuscaQuantidadeLancamentos(REG_FILTRO_TESOURARIA, const std::string&, int32_t,
                                       int32_t* n) override {
        *n = static_cast<int32_t>(entradas_->size());
        return S_OK;
    }
    HRESULT BuscaApenasPonteirosLancamentos(int32_t, REG_PONTEIRO_TESOURARIA*) override {
        return S_OK;
    }
    HRESULT BuscaRegistrosLancamentos(int32_t n, const REG_PONTEIRO_TESOURARIA*,
                                      tagREG_TESOURARIA_CONCILIACAO* r) override {
        std::memcpy(static_cast<void*>(r), entradas_->data(), static_cast<size_t>(n) * sizeof *r);
        return S_OK;
    }
    HRESULT GravaConciliacao(uint16_t, int32_t lPosicaoReg, int32_t, int32_t, int32_t, char,
                             uint16_t) override {
        return marca_ ? marca_(lPosicaoReg) : S_OK;
    }

  private:
    std::shared_ptr<const std::vector<tagREG_TESOURARIA_CONCILIACAO>> entradas_;
    Marca marca_;
};
