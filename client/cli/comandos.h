// The commands of the command-line client; each returns the process exit code.
#pragma once

#include <string>
#include <vector>

int ComandoImportar(const std::vector<std::string>& argumentos);
int ComandoExtrato(const std::vector<std::string>& argumentos);
int ComandoSaldo(const std::vector<std::string>& argumentos);
int ComandoConciliar(const std::vector<std::string>& argumentos);
int ComandoSugerir(const std::vector<std::string>& argumentos);
int ComandoContabil(const std::vector<std::string>& argumentos);
int ComandoRelatorio(const std::vector<std::string>& argumentos);

#include <vector>

#include "server/host/typelib/itqcl_extrato.h"

// The statement entries of a period (branch 0: every branch the user may see), in the three calls.
HRESULT LeLancamentos(ITQCL_Extrato& extrato, uint16_t filial, uint16_t conta, uint16_t inicio,
                      uint16_t fim, std::vector<tagREGEXT_BANPS>* saida);
