// Which column each value of a line fills. A line's values come in a fixed order; on the report's
// first line each value may be declared (column identifier, type, size), in the same order as the
// values, and that order then holds for every line. A value that is not declared fills the chosen
// column of its position, as text. Declarations after the first line change nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/hresult.h"
#include "server/reports/builder/report_line.h"

// The largest value taken, in bytes.
inline constexpr int32_t kTamanhoMaximoValor = 64 * 1024;

class VagasLinha {
  public:
    // The chosen columns' identifiers, in the model's order.
    explicit VagasLinha(std::vector<int32_t> colunas);

    void Inicia();
    // The next value: E_INVALIDARG for a size out of range, a typed value of the wrong size, or
    // more values than columns (the value is then not shown); E_POINTER for a null value.
    HRESULT Valor(const void* valor, int32_t tamanho);
    // Declares the next value: E_INVALIDARG for an identifier that is not a chosen column or is
    // declared twice, an unknown type, a size that does not fit the type, or more declarations
    // than columns (that value is then never shown).
    HRESULT Declara(int32_t identificador, int32_t tipo, int32_t tamanho);
    // The line's cells, one per chosen column; the first call fixes the order of the values.
    void Fecha(LinhaRelatorio* linha);

  private:
    struct Vaga {
        int coluna = -1;
        int32_t tipo = 0;
        bool declarada = false;
    };
    // Brings a value taken before its type was known to its type; false when it does not fit.
    static bool Converte(CelulaRelatorio& valor, int32_t tipo);
    int ColunaDe(int32_t identificador) const;

    std::vector<int32_t> colunas_;
    std::vector<Vaga> vagas_;
    bool fixas_ = false;
    std::vector<CelulaRelatorio> valores_;
    size_t declaracoes_ = 0;
};
