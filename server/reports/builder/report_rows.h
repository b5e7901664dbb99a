// Questions the three writers ask of a line.
#pragma once

#include "server/reports/builder/report_line.h"

// True for a line of columns whose only value is a section title: it reads as a title across the
// width. Its index in `indice`.
bool LinhaDeTitulo(const LinhaRelatorio& linha, size_t* indice);
