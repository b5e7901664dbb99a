// Names in a data folder, matched without regard to case, so that folders copied from systems
// that ignore case keep working.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// True when `nome` fits `padrao`, where '?' stands for any one character; case is ignored.
bool NomeCombina(std::string_view nome, std::string_view padrao);

// Names of the regular files of the folder that fit the pattern, in the order the folder lists
// them. A missing folder lists nothing.
std::vector<std::string> ListaArquivos(const std::string& pasta, std::string_view padrao);

// The path to use for `caminho`: itself when it exists, else the existing entry of its folder
// whose name differs only in case, else itself (for creation).
std::string ResolveCaixa(const std::string& caminho);
