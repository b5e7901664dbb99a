// What the report commands share: the report files' names and failures (arquivos_relatorio.h)
// and the customer and supplier report command.
#pragma once

#include <string>
#include <vector>

#include "client/sessao/arquivos_relatorio.h"

// conciliacao relatorio clientes|fornecedores: the words after the report's name.
int ComandoRelatorioClientes(bool clientes, const std::vector<std::string>& palavras);
