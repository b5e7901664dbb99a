// The import lock of a company whose statements another machine keeps (the office's server): a
// desktop's service factory holds it; a machine without it locks in its own installation
// (trava_importacao_arquivo.h).
#pragma once

#include <string>

#include "foundation/suite/fabrica_servicos.h"

class ICompanyImportLock : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQCL_TravaImportacao";

    // Takes the company's import lock without waiting; once taken it is held while this object
    // lives. S_OK taken; S_FALSE held by another import (`quem` says which); a failure (`quem`
    // says why, when it can).
    virtual HRESULT TryLock(const std::string& empresa, std::string& quem) = 0;
};
