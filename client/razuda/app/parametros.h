// The client's command line: only switches (starting with "-" or "/") are read, others ignored.
//   -Leiaute   start in layouts mode (any letter case; checked before the letter switches)
//   -ENAME     the company (at most 23 characters), fixed for the whole run
//   -UNUMBER   the user number
//   -LNUMBER   the session number
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CTQParametros {
    int32_t lSessao = 0;
    uint32_t iUsuario = 0;
    std::string empresa;  // UTF-8
    bool bLeiaute = false;
};

// The longest company name the suite's records carry.
inline constexpr std::size_t kMaiorNomeEmpresa = 23;

// Reads the arguments (without the program name). False, with `erro` in Portuguese, when a
// company name is longer than the suite takes or a number is not one.
bool LeParametros(const std::vector<std::string>& argumentos, CTQParametros* parametros,
                  std::string* erro);
