// The suite's systems, addressed by position (1 to 21): the caption of every message box and the
// module code that names each system's message file.
#pragma once

#include <cstdint>

struct SistemaSuite {
    const char* modulo;   // two-letter module code
    const char* produto;  // product name, the caption of message boxes
    int numero;
    int ano;
};

inline constexpr int kQuantidadeSistemas = 21;
extern const SistemaSuite TABELA_SISTEMAS[kQuantidadeSistemas];

// Positions used by this module.
inline constexpr uint32_t kSistemaEmpresarial = 1;   // "DF"
inline constexpr uint32_t kSistemaConciliacao = 10;  // "CL"

// The row at a position counted from 1; positions outside the table give the first row.
const SistemaSuite& Sistema(uint32_t posicao);
