/*
 * Builds the document, then the main window over it; when the new document fails, both are
 * dropped, window first, and otherwise old reports are cleared before the window is activated.
 */
#include "client/razuda/app/aplicacao.h"

#include "client/razuda/relatorios/relatorio_servidor.h"
#include "client/razuda/sessao/dialogo_empresa.h"
#include "foundation/paths.h"

SessaoRazuda IniciaRazuda(const CTQParametros& parametros, EscolhaEmpresa escolha) {
    SessaoRazuda sessao;
    sessao.doc = std::make_unique<CRAZUDADoc>(parametros,
                                              escolha != nullptr ? escolha : EscolheEmpresaDialogo);
    sessao.janela = std::make_unique<CMainFrame>(sessao.doc.get());
    if (!sessao.doc->NovoDocumento(sessao.janela.get())) {
        // The window holds the document's pointer, so it goes first.
        sessao.janela.reset();
        sessao.doc.reset();
        return sessao;
    }
    // Reports a viewer showed before the program last ended abnormally.
    if (std::string pasta; CaminhoRelatorios(pasta) == 0) {
        RemoveRelatoriosAntigos(pasta);
    }
    sessao.janela->Ativa();
    return sessao;
}
