// Bringing a report the server wrote to the desktop that asked for it: the report's files
// (".pdf", ".xlsx" and ".csv") read from the server's "Relatorios" folder a piece at a time
// (ITQCL_RelatorioArquivo) and written into a folder of this machine, and the server's files of a
// temporary name removed then.
#pragma once

#include <string>

#include "foundation/hresult.h"
#include "server/host/typelib/itqcl_conciliacao.h"

// Whether this machine's server is on another machine (its "Relatorios" folder is not ours).
bool ServidorEmOutraMaquina();

// Copies the files `nome` + ".pdf", ".xlsx" and ".csv" (`nome` a plain name of the server's
// "Relatorios" folder, without extension) into `pasta`, each whole or not at all (a file of the
// same name there is replaced). S_OK; E_NOINTERFACE when the object cannot read report files; the
// object's failure for a file it cannot give; E_ACCESSDENIED when a copy cannot be written.
HRESULT CopiaArquivosRelatorio(ITQCL_Conciliacao& objeto, const std::string& nome,
                               const std::string& pasta);

// Asks the server to remove its files `nome` + ".pdf", ".xlsx" and ".csv", once copied; the server
// removes only the files of a temporary report name (EhNomeRelatorioTemporario). A file that
// cannot be removed stays, with nothing said: the copies are whole either way.
void RemoveArquivosRelatorioDoServidor(ITQCL_Conciliacao& objeto, const std::string& nome);
