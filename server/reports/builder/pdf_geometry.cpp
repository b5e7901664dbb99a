/*
 * Lays the model's columns across an A4 page in points: portrait when the column widths fit
 * between 10 mm margins, landscape otherwise, and shrunk to the printable width when they still do
 * not fit.
 */
#include "server/reports/builder/pdf_geometry.h"

namespace {

constexpr double kA4CurtoMm = 210;
constexpr double kA4LongoMm = 297;
constexpr double kMargemMm = 10;

}  // namespace

GeometriaPagina CalculaGeometria(const ModeloRelatorio& modelo) {
    double total = 0;
    for (const ColunaModelo& c : modelo.colunas) {
        total += c.larguraMm;
    }
    // Portrait holds up to 190 mm of columns. For 250 mm the page turns landscape, and the 277 mm
    // printable width is about 785 points, while 250 mm needs only about 709, so columns keep
    // their size.
    const bool retrato = total <= kA4CurtoMm - 2 * kMargemMm;
    GeometriaPagina g;
    g.largura = (retrato ? kA4CurtoMm : kA4LongoMm) * kPontosPorMm;
    g.altura = (retrato ? kA4LongoMm : kA4CurtoMm) * kPontosPorMm;
    g.esquerda = kMargemMm * kPontosPorMm;
    g.topo = kMargemMm * kPontosPorMm;
    g.larguraUtil = g.largura - 2 * g.esquerda;
    g.base = g.altura - kMargemMm * kPontosPorMm;
    // Points per model millimetre. Example: 300 mm of columns would need about 850 points, so each
    // mm gets 785/300, about 2.6 points.
    const double escala =
        total * kPontosPorMm > g.larguraUtil ? g.larguraUtil / total : kPontosPorMm;
    double x = g.esquerda;
    for (const ColunaModelo& c : modelo.colunas) {
        g.x.push_back(x);
        g.larguras.push_back(c.larguraMm * escala);
        x += c.larguraMm * escala;
    }
    return g;
}
