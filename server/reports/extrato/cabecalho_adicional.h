// The extra header of the statement report: "FILIAL: <code> <name> CONTA: <code> <name>", read
// from the suite's branch server and chart of accounts.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/session_base.h"

// The HRESULT of creating or initialising either server or of reading the branch (`texto` then
// unchanged); a failed account read gives empty account texts. S_OK otherwise.
HRESULT GetCabecalhoAdicional(const CCNSBase& sessao, uint16_t iFilial, uint16_t iConta,
                              std::string& texto);
