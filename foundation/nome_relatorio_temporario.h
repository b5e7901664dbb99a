// The names of the files of a report the desktop runs under a temporary name: the report's code
// (CBN, EXT, CBT, COC or COF), three digits or upper-case letters, a counter and the extension of
// one of the report's files (".pdf", ".xlsx" or ".csv"). Only files of such names are removed
// without being asked for: by the desktop's sweep of old reports and by the server once a desktop
// on another machine has copied them.
#pragma once

#include <string_view>

// Whether `nome` (a plain file name) is the name of a report file written under a temporary name.
bool EhNomeRelatorioTemporario(std::string_view nome);
