// Printing a PDF document: each page is rendered and drawn over the whole sheet, in the page's
// own orientation (the reports already carry their margins). The printer's page range is
// honoured.
#pragma once

class QPdfDocument;
class QPrinter;

// False when the printer could not be started or a page could not be rendered.
bool ImprimePaginas(QPdfDocument& documento, QPrinter& impressora);
