// The file that serialises the imports into one company's statements on the machine that keeps
// them: a file of the installation's "Cadastros" folder named after the company (compared
// without regard to case), open only to the module's users (the folder's access).
#pragma once

#include <string>

// Opens (creating it when missing) the company's import lock file: its descriptor, or -1 with
// `erro` saying why.
int AbreArquivoTravaImportacao(const std::string& empresa, std::string& erro);
