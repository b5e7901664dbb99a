// The complement texts of a company's accounting journal entries: the monthly complement files of
// its accounting folder (diario_contabil.h), read at the offset an entry keeps.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/suite/fabrica_servicos.h"

class IEntryComplements : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQCN_ComplementosLancamentos";

    // The company; SUITE_E_EMPRESA when it has no accounting folder.
    virtual HRESULT Inicializa(const std::string& bsEmpresa) = 0;
    // The complement text at the offset of the month's file, as stored (Windows-1252); offset 0
    // gives an empty text. S_OK, E_UNEXPECTED before Inicializa, or the record-file code (as an
    // HRESULT) of a file that cannot be read, with an empty text.
    virtual HRESULT ReadComplement(uint16_t iMesAno, uint32_t lComplemento, std::string& texto) = 0;
};
