// What the report commands share: the period in file names, where the report's files land, why a
// report failed in words, and the customer and supplier report command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/hresult.h"

// "AAAAMMDD" of a date number.
std::string AnoMesDia(uint16_t data);
// Where the report's files are: beside the name given, or in the installation's "Relatorios"
// folder for a plain name; without the extension.
std::string BaseDosArquivos(const std::string& arquivo);
// The reason of a report's failure, in Portuguese.
std::string DescreveFalhaRelatorio(HRESULT hr);

// conciliacao relatorio clientes|fornecedores: the words after the report's name.
int ComandoRelatorioClientes(bool clientes, const std::vector<std::string>& palavras);
