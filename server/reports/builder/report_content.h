// What the three report files are written from: the model, the header texts and the lines.
#pragma once

#include <string>
#include <vector>

#include "server/reports/builder/line_spool.h"
#include "server/reports/builder/report_model.h"

struct CabecalhoRelatorio {
    // The company name as shown, the report title.
    std::string empresa;
    std::string titulo;
    // "Período: DD/MM/AAAA a DD/MM/AAAA", or empty when the report has no period.
    std::string periodo;
    std::string adicional;
    // "Emitido em DD/MM/AAAA às HH:MM".
    std::string emissao;
};

struct ConteudoRelatorio {
    ModeloRelatorio modelo;
    CabecalhoRelatorio cabecalho;
    // Per model column: the drill-down command of a value, empty for a column without one.
    std::vector<std::string> comandos;
    // Fills a drill-down command's placeholders other than the value.
    std::string empresaComando;
    std::string usuario;
    std::string sessao;
};

// The drill-down command of the cell's text in column `indice`, empty when the column has none
// or the text is empty.
std::string ComandoDaCelula(const ConteudoRelatorio& conteudo, size_t indice,
                            const std::string& texto);
