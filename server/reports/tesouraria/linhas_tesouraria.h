// The lines of the treasury pending-items report (CBT), all of text columns 101 to 109. A line
// gives its values in two passes over the chosen columns: every column but the two descriptions
// (103 and 109) first, then the two descriptions, so the report's first line declares its columns
// in that order. The further descriptions of a line (the items behind a treasury entry) follow on
// subordinate lines that carry the two descriptions alone. Columns are declared on the first line
// and on the first subordinate line; a value longer than its column's size is handed over whole.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "server/reports/builder/monta_relatorio.h"

inline constexpr int32_t kPrimeiraColunaTesouraria = 101;
inline constexpr int32_t kDescricaoTesouraria = 103;
inline constexpr int32_t kHistoricoTesouraria = 109;

// The texts of columns 101 to 109 (index = identifier - 101), UTF-8.
using ColunasTesouraria = std::array<std::string, 9>;

// The two description columns of a subordinate line.
struct DescricaoTesouraria {
    std::string descricao;  // 103
    std::string historico;  // 109
};

class LinhasTesouraria {
  public:
    explicit LinhasTesouraria(CMontaRelatorio& relatorio) : relatorio_(relatorio) {}

    // Whether the model holds column 103 or 109.
    bool TemDescricao() const;
    // One line and its subordinate lines.
    HRESULT Escreve(const ColunasTesouraria& colunas,
                    const std::vector<DescricaoTesouraria>& subordinadas = {});
    // A title or summary line: 101 = s1, 102 = the byte F2 and s2, 103 = s3, 104 = s4, 105 = s5,
    // 106 = s6; 107 to 109 empty.
    HRESULT ImprimeLinhaPendenciasTesouraria(const std::string& s1, const std::string& s2,
                                             const std::string& s3, const std::string& s4,
                                             const std::string& s5, const std::string& s6);
    // A title line, and a summary row with its label and value.
    HRESULT Titulo(const std::string& titulo) { return Linha(titulo, {}); }
    HRESULT Linha(const std::string& rotulo, const std::string& valor) {
        return ImprimeLinhaPendenciasTesouraria({}, rotulo, {}, {}, valor, {});
    }

  private:
    std::vector<int32_t> Escolhidas() const;
    HRESULT Passada(const ColunasTesouraria& colunas, const std::vector<int32_t>& escolhidas,
                    bool descricoes);
    HRESULT Subordinada(const DescricaoTesouraria& d, const std::vector<int32_t>& escolhidas);

    CMontaRelatorio& relatorio_;
    bool primeira_ = true;
    bool primeiraSubordinada_ = true;
};
