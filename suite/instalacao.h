// What vozsuite does: create an installation, register a company, load a company's master data.
// Each returns S_OK, or a failure HRESULT with a message for the person in `erro`.
#pragma once

#include <string>

#include "foundation/hresult.h"

// Creates the installation folders ("Mensagens", "Relatorios", "Ajuda", "Cadastros", "Imagens")
// in `pasta`, the message file, suite.db, and their values in the machine hive (and the suite's
// key in the user hive). Running it again keeps suite.db and its data.
HRESULT InstalaSuite(const std::string& pasta, std::string& erro);

// Registers the company (its key with the data folders "CL", "CN" and "DF", created when
// missing) in the installation and in suite.db. Empty accounting or financial folders take the
// data folder. Registering again changes the folders and keeps the company's data.
HRESULT RegistraEmpresa(const std::string& nome, const std::string& dados,
                        const std::string& contabil, const std::string& financeiro,
                        std::string& erro);

// Replaces the company's master data with the file's, in one transaction, and writes its
// accounting journal into the company's accounting folder. A file that is refused changes
// nothing.
HRESULT CarregaEmpresa(const std::string& nome, const std::string& arquivo, std::string& erro);
