// Creation of the server's business objects from a client, as a class would be created: by class
// identifier or ProgID, in the running server; when nobody answers, the program registered as the
// class's LocalServer32 is started and the creation retried while the server is unavailable
// (500 ms apart, with system-log reports). A server that never answers gives 0x800706BA; a class
// without registration REGDB_E_CLASSNOTREG; a program that cannot start CO_E_SERVER_EXEC_FAILURE.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "foundation/guid.h"
#include "foundation/hresult.h"
#include "server/host/typelib/typelib.h"

namespace rivedu {

// The class identifier registered for a ProgID (versioned or not), or of the catalogue.
std::optional<CLSID> ClasseDoProgId(std::string_view progId);

// E_NOINTERFACE when the class does not offer that interface.
HRESULT CriaInstancia(const CLSID& clsid, std::unique_ptr<ITQCL_Conciliacao>* objeto);
HRESULT CriaInstancia(const CLSID& clsid, std::unique_ptr<ITQCL_PropriedadesCBN>* objeto);
HRESULT CriaInstancia(const CLSID& clsid, std::unique_ptr<ITQCL_Extrato>* objeto);
HRESULT CriaInstancia(const CLSID& clsid, std::unique_ptr<ITQCL_ImportacaoCBN>* objeto);
HRESULT CriaInstancia(const CLSID& clsid, std::unique_ptr<ITQCL_Mestre>* objeto);

}  // namespace rivedu
