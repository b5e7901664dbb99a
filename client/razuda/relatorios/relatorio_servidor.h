// A report run on the server: the reconciliation object created for this one report and
// initialised with the open company's session, a temporary name for the report's files, the
// report's own call, and the object finished and released. The files land in the installation's
// "Relatorios" folder; when the server is on another machine, a report with entries is then copied
// from its folder into this program's own temporary folder (PastaCopiasRelatorio), the server's
// files are removed from its folder (whether or not the report had entries; a file the server
// cannot remove is no failure of the report), and the copies are the ones shown (and removed when
// the viewer closes).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/hresult.h"
#include "server/host/typelib/itqcl_conciliacao.h"

class CRAZUDADoc;

struct RelatorioGerado {
    // The report's answer: > 0 written with entries, 0 nothing to print, < 0 failed.
    HRESULT hr = S_OK;
    // The files' path without the extension (".pdf", ".xlsx" and ".csv" follow it).
    std::string base;
};

// The report's call with the temporary name its files are to take.
using ChamadaRelatorio = std::function<HRESULT(ITQCL_Conciliacao&, const std::string& arquivo)>;

// Runs the report of code `codigo`. Nothing when the object could not be created or initialised
// (reported through the document, as is a failed Finaliza).
std::optional<RelatorioGerado> GeraNoServidor(CRAZUDADoc* doc, std::string_view codigo,
                                              const ChamadaRelatorio& chamada);

// A folder only this user reaches (mode 0700), made at the first call and removed with what it
// holds when the program ends; empty when it cannot be made.
std::string PastaCopiasRelatorio();

// "<code>", three random characters (digits and upper-case letters), a counter that grows with
// every name the program makes, and ".tmp".
std::string NomeTemporarioRelatorio(std::string_view codigo);

// Removes the PDF, the spreadsheet and the CSV of a report shown from its temporary name (`base`
// as GeraNoServidor gives it).
void RemoveArquivosRelatorio(const std::string& base);
// Removes from `pasta` the files of reports shown under a temporary name that are older than a
// day: what a viewer left when the program did not end normally. Files of other names are kept.
// Gives how many were removed.
int RemoveRelatoriosAntigos(const std::string& pasta);
