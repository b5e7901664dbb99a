// The report models of the installation's "Relatorios" folder as the desktop client offers them:
// the models of one report, the check of a name typed for a new model, and the writing of a new
// model through the server (the folder takes plain names only, and may be writable by the server
// alone). Models are read without following links and matched without regard to letter case, as
// the server reads them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/hresult.h"
#include "server/host/typelib/itqcl_extrato.h"
#include "server/reports/builder/report_model.h"

struct ModeloDisponivel {
    std::string arquivo;  // the file's name in the folder
    std::string titulo;   // UTF-8: the model's title, or the report's when the model has none
    bool padrao = false;  // the report's default model
};

// "<code>.modelo".
std::string NomeModeloPadrao(std::string_view codigo);

// The valid models of report `codigo`, the default model first, then by name.
std::vector<ModeloDisponivel> ModelosDoRelatorio(std::string_view codigo);

// Model `arquivo` of the folder as a model of report `codigo`: S_OK, kModeloRelatorioAusente,
// kModeloRelatorioInvalido, or the folder's failure. Titles come back in UTF-8.
HRESULT LeModelo(const std::string& arquivo, std::string_view codigo, ModeloRelatorio* modelo);

struct NomeNovoModelo {
    enum class Situacao {
        Livre,              // no file has this name
        Existente,          // another model of the folder has it: replacing asks first
        PadraoDoRelatorio,  // the report's own default model: replacing asks first
        PadraoDeOutro,      // another report's default model: never replaced
        Invalido,           // not a plain file name the folder takes
    };
    Situacao situacao = Situacao::Invalido;
    // The name to write: ".modelo" added when the name has another ending, and the spelling of
    // the file already in the folder when one has the name in another letter case.
    std::string arquivo;
};

// What the name typed for a new model of report `codigo` gives.
NomeNovoModelo ConfereNomeModelo(std::string_view nome, std::string_view codigo);

// Writes the model as `arquivo` through the server; its HRESULT.
HRESULT GravaModelo(ITQCL_Extrato& extrato, const std::string& arquivo,
                    const ModeloRelatorio& modelo);
