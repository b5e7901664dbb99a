// The report models of the installation's "Relatorios" folder (plain files whose name ends in
// ".modelo", without regard to case; no link followed) as a service of the suite's factory: this
// machine's folder, or on a desktop its office server's, where the reports are built.
#pragma once

#include <string>
#include <vector>

#include "foundation/suite/fabrica_servicos.h"

class IReportModels : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQCL_ModelosRelatorio";

    // The models' file names. S_OK, or the failure of opening the folder.
    virtual HRESULT ListModels(std::vector<std::string>& nomes) = 0;
    // The bytes of model `nome` (a plain name ending in ".modelo"), at most kTamanhoMaximoModelo:
    // S_OK; E_INVALIDARG for another name; kModeloRelatorioInvalido when the file is longer;
    // kModeloRelatorioAusente when there is none; E_ACCESSDENIED when it cannot be read.
    virtual HRESULT ReadModel(const std::string& nome, std::string& bytes) = 0;
};
