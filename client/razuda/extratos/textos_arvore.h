// The texts and keys of the statement tree's nodes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// "cccc  name": the branch code in decimal padded with blanks to 5 characters, a blank, the name.
std::string TextoNoFilial(uint16_t codigo, const std::string& nome);
// The account's code padded to 10, its name padded to 20 (28 when longer), its third text, and
// "   Ag.<agency>   C/C - <number>" when the account has an agency.
std::string TextoNoConta(const std::string& codigo, const std::string& nome,
                         const std::string& terceiro, const std::string& agencia,
                         const std::string& numero);
// Keys of the node index.
std::string ChaveFilial(const std::string& textoFilial);
std::string ChaveConta(const std::string& textoFilial, const std::string& textoConta);
// The code at the start of an account node's text (up to its first blank).
std::string CodigoDoNoConta(const std::string& textoConta);

// The months of a period whose first day lies inside it, latest first, as month-year numbers.
std::vector<uint16_t> MesesDoPeriodo(uint16_t inicio, uint16_t fim);
// "MM/YY", or "MM/YYYY" when two digits would read another year.
std::string TextoNoMes(uint16_t mesAno);
