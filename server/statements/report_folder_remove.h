// Removing a report file a desktop on another machine has copied from the installation's
// "Relatorios" folder. Only a file written under a temporary report name
// (EhNomeRelatorioTemporario) may be removed so: a report a user saved under a name of their own,
// a model or a module data file never is. No link is followed, and a link is never removed.
#pragma once

#include <string>
#include <string_view>

#include "foundation/hresult.h"

// Removes `nome` from `pasta`. S_OK; the failure of ConfereNomeEnviado for a name that is not a
// plain file name of the folder (E_INVALIDARG, kNomeArquivoLongo); E_ACCESSDENIED for a name that
// is not a temporary report name, when the folder or the name is a link or not a plain file, or
// the file cannot be removed; kArquivoRelatorioAusente when there is no such file.
HRESULT RemoveArquivoRelatorios(const std::string& pasta, std::string_view nome);
