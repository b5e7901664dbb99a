// Record numbers name an entry only inside one statement, and the server's statement object works
// on whichever statement the last call selected. Before a call that names an entry by its record
// number, the client selects the entry's statement and checks that the record there is the entry
// it shows; on a mismatch the call is refused and nothing changes.
#pragma once

#include <cstdint>

#include "foundation/hresult.h"
#include "server/host/typelib/itqcl_extrato.h"
#include "server/host/typelib/records_statement.h"

// Selects the statement of branch `filial`, account `conta` and reads the record of
// `mostrado.Posicao` there. `*confere` tells whether it is `mostrado` (same date, amount, sign,
// document and group, not deleted). Gives the HRESULT of the failing call, or S_OK.
HRESULT ConfereLancamento(ITQCL_Extrato& extrato, uint16_t filial, uint16_t conta,
                          const tagREGEXT_BANPS& mostrado, bool* confere);

// The message shown when the stored record is not the entry shown.
void AvisaLancamentoDiferente(uint16_t filial, uint16_t conta, const tagREGEXT_BANPS& mostrado);
