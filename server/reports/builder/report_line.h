// One line of a report as the builder keeps it until the files are written: columns with their
// values (in the model's column order), a text across the width, or a line the builder draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TipoLinha : uint8_t {
    Colunas = 1,
    Subordinada = 2,
    Texto = 3,
    Especial = 4,
};

// A value as it was handed over: its column type (kTipoCampo*; 0 for no value) and its bytes (a
// text without its terminator, or the raw bytes of a typed value).
struct CelulaRelatorio {
    int32_t tipo = 0;
    std::string bytes;
};

struct LinhaRelatorio {
    TipoLinha tipo = TipoLinha::Colunas;
    // The special-line code of an Especial line.
    int32_t codigo = 0;
    // The text of a Texto line.
    std::string texto;
    // One cell per model column, for Colunas and Subordinada lines.
    std::vector<CelulaRelatorio> celulas;
};
