// The program's start-up, shared by main() and the tests: the document, the main window with its
// panes, the new document (company choice, services, access), the views filled and the window's
// first showing with its saved placement.
#pragma once

#include <memory>

#include "client/razuda/janela/janela_principal.h"
#include "client/razuda/sessao/documento.h"

struct SessaoRazuda {
    // The window is destroyed before the document.
    std::unique_ptr<CRAZUDADoc> doc;
    std::unique_ptr<CMainFrame> janela;
};

// Null members when the program must end: the company choice was cancelled or the user has no
// access to the starting mode. A null `escolha` uses the company selection dialog.
SessaoRazuda IniciaRazuda(const CTQParametros& parametros, EscolhaEmpresa escolha);
