// The lines of a report kept in an unnamed temporary file until the report is written, so that
// memory does not grow with the number of lines. Lines are written one after the other and then
// read back, from the first, as many times as the writers need.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/hresult.h"
#include "server/reports/builder/report_line.h"

class SpoolLinhas {
  public:
    SpoolLinhas() = default;
    ~SpoolLinhas();
    SpoolLinhas(const SpoolLinhas&) = delete;
    SpoolLinhas& operator=(const SpoolLinhas&) = delete;

    // Creates the file in the temporary folder; it disappears with the object (or the process).
    HRESULT Abre();
    HRESULT Grava(const LinhaRelatorio& linha);
    uint64_t Quantidade() const { return quantidade_; }

    // Starts reading at the first line; then Le gives S_OK and a line, S_FALSE after the last.
    HRESULT Inicio();
    HRESULT Le(LinhaRelatorio* linha);

  private:
    HRESULT Descarrega();
    bool LeBytes(void* destino, size_t tamanho);

    int fd_ = -1;
    uint64_t quantidade_ = 0;
    uint64_t lidas_ = 0;
    std::string escrita_;
    std::string leitura_;
    size_t posicaoLeitura_ = 0;
};
