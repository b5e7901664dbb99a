// The server calls of an import, each with the code and group that name it when its failure is
// reported.
#pragma once

#include <cstdint>

#include "client/importacao/interacao_importacao.h"

struct ChamadaServidor {
    uint32_t codigo;
    uint32_t grupo;
};

inline constexpr ChamadaServidor kChamadaLeLeiaute{202959, 40};
inline constexpr ChamadaServidor kChamadaInicializaExtrato{202967, 39};
inline constexpr ChamadaServidor kChamadaQuantidadeMovimento{272124, 39};
inline constexpr ChamadaServidor kChamadaPonteirosMovimento{272132, 39};
inline constexpr ChamadaServidor kChamadaRegistrosMovimento{272141, 39};
inline constexpr ChamadaServidor kChamadaGrava{202975, 39};
inline constexpr ChamadaServidor kChamadaPonteirosCampos{203017, 40};
inline constexpr ChamadaServidor kChamadaQuantidadeCampos{203025, 40};
inline constexpr ChamadaServidor kChamadaRegistrosCampos{203033, 40};

// Reports a failed call; true when it failed.
inline bool FalhaInformada(HRESULT hr, ChamadaServidor chamada, IInteracaoImportacao& interacao) {
    if (FAILED(hr)) {
        interacao.InformaErroServidor(hr, chamada.codigo, chamada.grupo);
    }
    return FAILED(hr);
}
