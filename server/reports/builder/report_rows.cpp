/*
 * A column line reads as a section title when some cell passes CelulaTitulo and every cell other
 * than the first such one has empty text as TextoDaCelula gives it.
 */
#include "server/reports/builder/report_rows.h"

#include "server/reports/builder/cell_text.h"

bool LinhaDeTitulo(const LinhaRelatorio& linha, size_t* indice) {
    if (linha.tipo != TipoLinha::Colunas && linha.tipo != TipoLinha::Subordinada) {
        return false;
    }
    bool achou = false;
    for (size_t i = 0; i < linha.celulas.size(); ++i) {
        const CelulaRelatorio& c = linha.celulas[i];
        if (CelulaTitulo(c) && !achou) {
            achou = true;
            *indice = i;
        } else if (!TextoDaCelula(c).empty()) {
            return false;
        }
    }
    return achou;
}
