// The lines of a report whose columns are all texts: each line gives the texts of some columns,
// the others stay empty; the columns are declared with their sizes on the report's first line.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "server/reports/builder/monta_relatorio.h"

class LinhasDeTexto {
  public:
    // `tamanhos`: the declared size of each column the report knows; a value longer than its
    // size is handed over whole.
    LinhasDeTexto(CMontaRelatorio& relatorio, std::map<int32_t, int32_t> tamanhos)
        : relatorio_(relatorio), tamanhos_(std::move(tamanhos)) {}

    HRESULT Escreve(std::initializer_list<std::pair<int32_t, std::string>> valores);
    HRESULT EmBranco() { return Escreve({}); }

  private:
    CMontaRelatorio& relatorio_;
    std::map<int32_t, int32_t> tamanhos_;
    bool primeira_ = true;
};
