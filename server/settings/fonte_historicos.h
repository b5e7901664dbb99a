// IFonteHistoricos: where the history codes store reads the suite's standard histories (code and
// description of a history given its index in the suite's register). By default it is the suite's
// history server, created through the service factory; tests hand a fake of their own to the
// store or install another factory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/hresult.h"

// The first bytes of a history record of the suite's history register: the description lies in
// bytes 10-79, the code in bytes 86-91.
inline constexpr size_t kTamanhoRegistroHistorico = 92;
inline constexpr size_t kInicioDescricaoHistorico = 10;
inline constexpr size_t kTamanhoDescricaoHistorico = 70;
inline constexpr size_t kInicioCodigoHistorico = 86;
inline constexpr size_t kTamanhoCodigoHistorico = 6;

class IFonteHistoricos {
  public:
    virtual ~IFonteHistoricos() = default;
    virtual HRESULT Inicializa(const std::string& empresa, uint16_t usuario, int32_t sessao) = 0;
    // Fills at most `tamanho` bytes of the history's record.
    virtual HRESULT LeHistorico(int32_t iIndHis, uint8_t* registro, size_t tamanho) = 0;
};

using FabricaFonteHistoricos = std::function<std::unique_ptr<IFonteHistoricos>()>;

// The factory that business objects built without one use: the one installed, or (nullptr) the
// suite's history server.
void DefineFabricaFonteHistoricos(FabricaFonteHistoricos fabrica);
FabricaFonteHistoricos FabricaFonteHistoricosPadrao();
