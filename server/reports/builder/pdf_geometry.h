// Where a report's columns stand on an A4 page, in points: the orientation that fits the model's
// widths and each column's left edge and width.
#pragma once

#include <vector>

#include "server/reports/builder/report_model.h"

struct GeometriaPagina {
    double largura = 0;
    double altura = 0;
    // The printable area: left and top margin, width and bottom edge.
    double esquerda = 0;
    double topo = 0;
    double larguraUtil = 0;
    double base = 0;
    // Per model column.
    std::vector<double> x;
    std::vector<double> larguras;
};

inline constexpr double kPontosPorMm = 72.0 / 25.4;

GeometriaPagina CalculaGeometria(const ModeloRelatorio& modelo);
