// The report model: which columns a report prints, in which order, with which title, width,
// alignment and kind. A model is a small UTF-8 text file of the "Relatorios" folder (format in
// docs/relatorios.md); reading one either gives a whole model or a failure, never half a model.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/hresult.h"

enum class Alinhamento { Esquerda, Direita, Centro };
// What a column holds, for the spreadsheet: texts stay texts; "valor" and "data" texts that read
// as money or as a date become numbers there.
enum class TipoColuna { Texto, Valor, Data, Numero };

struct ColunaModelo {
    int32_t identificador = 0;
    std::string titulo;
    double larguraMm = 0;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    TipoColuna tipo = TipoColuna::Texto;
};

struct ModeloRelatorio {
    std::string relatorio;
    std::string titulo;
    std::vector<ColunaModelo> colunas;
};

// The largest model file read, in bytes; the widest column, in millimetres.
inline constexpr size_t kTamanhoMaximoModelo = 8192;
inline constexpr double kLarguraMaximaColunaMm = 400;

// Reads a model of the report `codigo`. S_OK and the model, or kModeloRelatorioInvalido (the
// model is then left empty).
HRESULT LeModeloRelatorio(std::string_view texto, std::string_view codigo, ModeloRelatorio* modelo);

// The model as LeModeloRelatorio reads it back.
std::string EscreveModeloRelatorio(const ModeloRelatorio& modelo);

// The title of a report code whose model gives none.
std::string TituloPadrao(std::string_view codigo);
