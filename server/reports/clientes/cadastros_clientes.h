// What a customer or supplier report reads of the company's registers before its entries: the
// standard histories' names, the branches, and which complement line of each history holds the
// document number (the module's master record).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/hresult.h"
#include "server/reports/clientes/itens_clientes.h"

class CContextoClientes;

// The names of histories 0 ... n (UTF-8), history 0 (none) named "*"; the history server's
// HRESULT when it fails.
HRESULT LeNomesHistoricos(const CContextoClientes& contexto, std::vector<std::string>& nomes);

struct FilialRelatorio {
    uint16_t codigo = 0;
    std::string nome;  // UTF-8
};

// The branches by number (0 ... n); the branch server's HRESULT when it cannot be created or
// initialised. A branch that cannot be read stays without code and name.
HRESULT LeFiliaisRelatorio(const CContextoClientes& contexto,
                           std::vector<FilialRelatorio>& filiais);

// The complement line of the document number per history code, from the customer or the supplier
// tables of the master record (up to their first code 0); none when it cannot be read.
LinhasDocumento LeLinhasDocumento(const CContextoClientes& contexto, bool clientes);
