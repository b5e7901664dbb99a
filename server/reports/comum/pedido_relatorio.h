// What every report of one bank account and period is asked for: the names of its files and model,
// the company name its header shows, the branch, the account and the period.
#pragma once

#include <cstdint>
#include <string>

struct PedidoRelatorio {
    std::string bsArquivoTexto;
    std::string bsNomeEmpresa;
    std::string bsArquivoSelecionado;
    uint16_t iFilial = 0;
    uint16_t iConta = 0;
    uint16_t iDataIni = 0;
    uint16_t iDataFin = 0;
};
