// What both clients say about a report: the period in file names, where the report's files land,
// and why a report failed, in words.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/hresult.h"

// "AAAAMMDD" of a date number.
std::string AnoMesDia(uint16_t data);
// Where the report's files are: beside the name given, or in the installation's "Relatorios"
// folder for a plain name; without the extension.
std::string BaseDosArquivos(const std::string& arquivo);
// The reason of a report's failure, in Portuguese.
std::string DescreveFalhaRelatorio(HRESULT hr);
