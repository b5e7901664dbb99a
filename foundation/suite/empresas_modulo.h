// The company list of a module: the companies the company selection offers.
#pragma once

#include <string>
#include <vector>

#include "foundation/suite/fabrica_servicos.h"

class IModuleCompanies : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQCN_EmpresasModulo";

    // The companies registered for the module (those whose key has a value named after it, e.g.
    // "CL"), by name (UTF-8), in the order the installation keeps them; none, and S_OK, when no
    // company is registered.
    virtual HRESULT ListCompanies(const std::string& modulo,
                                  std::vector<std::string>& empresas) = 0;
};
