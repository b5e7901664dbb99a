// A journal entry's place in the accounting module's files as the reports show it: its month as
// MMYY, "-", its record number in that month's file ("0610-3"). The drill-down command of the
// reports takes it as its value.
#pragma once

#include <cstdint>
#include <string>

std::string ReferenciaLancamento(uint16_t data, uint32_t posicao);
