/*
 * Creates the PDF, XLSX and CSV under temporary names through ArquivosNovos, writes them in that
 * order from the same content and line spool, and has Confirma put them in place only after all
 * three writes succeed. On any earlier failure the ArquivosNovos destructor removes the
 * temporaries.
 */
#include "server/reports/builder/report_files.h"

#include "server/reports/builder/csv_writer.h"
#include "server/reports/builder/monta_relatorio.h"
#include "server/reports/builder/pdf_writer.h"
#include "server/reports/builder/xlsx_writer.h"

HRESULT GravaArquivosRelatorio(const PastaRelatorios& pasta, const std::string& base,
                               const ConteudoRelatorio& conteudo, SpoolLinhas& linhas) {
    ArquivosNovos novos(pasta);
    const int pdf = novos.Cria(base + ".pdf");
    const int xlsx = pdf < 0 ? -1 : novos.Cria(base + ".xlsx");
    const int csv = xlsx < 0 ? -1 : novos.Cria(base + ".csv");
    if (csv < 0) {
        return kRelatorioNaoGravado;
    }
    HRESULT hr = GravaPdf(pdf, conteudo, linhas);
    if (SUCCEEDED(hr)) {
        hr = GravaXlsx(xlsx, conteudo, linhas);
    }
    if (SUCCEEDED(hr)) {
        hr = GravaCsv(csv, conteudo, linhas);
    }
    if (SUCCEEDED(hr)) {
        hr = novos.Confirma();
    }
    // Out of memory is passed on as it is; any other failure becomes kRelatorioNaoGravado.
    return hr == E_OUTOFMEMORY || SUCCEEDED(hr) ? hr : kRelatorioNaoGravado;
}
