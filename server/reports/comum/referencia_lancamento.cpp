/*
 * Decodes the date's month-year code and prints the month and the year in two digits each, then
 * the position. Month 6 of 2010 at position 3 gives "0610-3".
 */
#include "server/reports/comum/referencia_lancamento.h"

#include <cstdio>

#include "foundation/dates.h"

std::string ReferenciaLancamento(uint16_t data, uint32_t posicao) {
    uint16_t mes = 0;
    uint16_t ano = 0;
    DecodificaMesAno(MesAnoDaData(data), &mes, &ano);
    char texto[24];
    std::snprintf(texto, sizeof texto, "%02u%02u-%u", unsigned{mes}, unsigned{ano} % 100, posicao);
    return texto;
}
