// Following a report's drill-down link in the open company. A link that names a statement entry
// of this company shows that entry in the main window: its month is selected in the tree and its
// row in the grid. Every other link (another scheme, another company, a journal entry, a command
// the client does not know) is refused with a message that says why; no link is ever run.
#pragma once

#include <string>

class CRAZUDADoc;

// True when the entry was selected.
bool SegueLinkDoRelatorio(CRAZUDADoc* doc, const std::string& uri);
