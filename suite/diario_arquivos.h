// Writes a load's accounting journal as the accounting module's monthly files (CNLC/CNLH) in the
// company's accounting folder. Each file is first written whole beside its final name and only
// renamed into place once everything else succeeded, so a failed load leaves the old files.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "suite/carga.h"

class GravacaoDiario {
  public:
    GravacaoDiario() = default;
    ~GravacaoDiario();  // removes temporary files that were not put in place
    GravacaoDiario(const GravacaoDiario&) = delete;
    GravacaoDiario& operator=(const GravacaoDiario&) = delete;

    // Writes every month of the load as temporary files in `pasta`; false with the reason.
    bool Prepara(const std::string& pasta, const Carga& carga, std::string& erro);
    // Puts the files in place and removes those of `mesesAnteriores` the load no longer has.
    bool Conclui(const std::set<uint16_t>& mesesAnteriores, std::string& erro);

  private:
    struct Arquivo {
        std::string temporario;
        std::string final;
    };
    bool GravaTemporario(const std::string& nome, const std::string& bytes, std::string& erro);

    std::string pasta_;
    std::set<uint16_t> meses_;
    std::vector<Arquivo> arquivos_;
};
