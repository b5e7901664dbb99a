/*
 * Connects the document's whole-session signals to the main window's panes, and connects the
 * layout list and the layout form to each other. A rebuild copies the selection, rebuilds the tree
 * and tries to put the selection back; if that fails, it forgets the statement and empties the
 * grid. Closing disables the panes, and a mode switch starts the chosen mode's panes again from
 * the current selection. The list and form answer each other's requests through a bool pointer the
 * signal carries.
 */
#include "client/razuda/janela/paineis_sessao.h"

#include "client/razuda/extratos/arvore_extratos.h"
#include "client/razuda/extratos/formulario_lancamento.h"
#include "client/razuda/extratos/grade_extratos.h"
#include "client/razuda/leiautes/leiaute_form.h"
#include "client/razuda/leiautes/leiaute_grid.h"
#include "client/razuda/sessao/documento.h"

// Connections only: the document and the selection drive the three private slots, and the layout
// list and form are joined here.
PaineisSessao::PaineisSessao(CRAZUDADoc* documento, const PaineisDaJanela& paineis, QObject* pai)
    : QObject(pai), doc_(documento), p_(paineis) {
    connect(doc_, &CRAZUDADoc::PaineisReconstroem, this, &PaineisSessao::Reconstroi);
    connect(doc_, &CRAZUDADoc::PaineisFecham, this, &PaineisSessao::Fecha);
    connect(&doc_->Selecao(), &SelecaoSessao::ModoMudou, this, &PaineisSessao::MudaModo);

    CLeiauteGrid* lista = p_.gradeLeiautes;
    CLeiauteForm* formulario = p_.formularioLeiaute;
    // The receiver writes its answer through `mostrado`, and the sender reads it when the emit
    // returns. This only works while the connection is delivered directly, with sender and
    // receiver in the same thread.
    connect(lista, &CLeiauteGrid::LeiauteEscolhido, formulario,
            [formulario](const _REGEXTNOMEPS& l, bool* mostrado) {
                *mostrado = formulario->MostraLeiaute(l);
            });
    connect(lista, &CLeiauteGrid::InclusaoPedida, formulario, &CLeiauteForm::NovoLeiaute);
    connect(formulario, &CLeiauteForm::LeiauteGravado, lista, &CLeiauteGrid::LeiauteGravado);
    connect(
        formulario, &CLeiauteForm::PosicaoPedida, lista,
        [lista](int32_t posicao, bool* mostrado) { *mostrado = lista->MostraPosicao(posicao); });
}

void PaineisSessao::Reconstroi() {
    SelecaoSessao& selecao = doc_->Selecao();
    // The four values are copied before the tree is cleared, so the restore looks for the place
    // held before the rebuild.
    const uint16_t filial = selecao.Filial();
    const uint16_t conta = selecao.Conta();
    const uint16_t inicio = selecao.Inicio();
    const uint16_t fim = selecao.Fim();
    const bool extratos = doc_->ModoExtratos();
    p_.arvore->LimpaArvore();
    p_.arvore->ConstroiArvore();
    p_.arvore->setEnabled(true);
    // The statement form and grid are re-enabled only in statements mode; in layouts mode the
    // layout panes are opened at the end instead.
    if (extratos) {
        p_.formulario->HabilitaFormulario(true);
        p_.formulario->IniciaEmpresa();
        p_.grade->SetEmpresaImpressao(QString::fromStdString(doc_->Empresa()));
        p_.grade->Habilita(true);
    }
    // The tree keeps its place: selecting the node again reloads the grid and clears the form for
    // it; a selection the tree no longer has leaves nothing selected and the grid empty.
    if (!p_.arvore->RestauraSelecao(filial, conta, inicio, fim)) {
        selecao.EsqueceExtrato();
        p_.grade->LimpaGrade();
        if (extratos) {
            p_.formulario->LimpaFormulario();
        }
    }
    if (!extratos) {
        AbreLeiautes();
    }
}

void PaineisSessao::Fecha() {
    p_.arvore->LimpaArvore();
    p_.arvore->setEnabled(false);
    // In either mode: the statements' panes keep nothing of the closed company.
    p_.formulario->HabilitaFormulario(false);
    p_.grade->Habilita(false);
    // The layout panes are reset and disabled only in layouts mode; the statement panes are
    // disabled in both modes.
    if (!doc_->ModoExtratos()) {
        p_.formularioLeiaute->NovoLeiaute();
        p_.gradeLeiautes->Habilita(false);
        p_.formularioLeiaute->Habilita(false);
    }
}

// Switching to layouts opens that mode's panes and returns. Switching to statements reloads the
// grid from the selection as it stands, without rebuilding the tree.
void PaineisSessao::MudaModo(bool extratos) {
    if (!extratos) {
        AbreLeiautes();
        return;
    }
    // The form comes back in inclusion, with no entry loaded; the grid shows the chosen
    // statement again.
    const SelecaoSessao& selecao = doc_->Selecao();
    p_.formulario->HabilitaFormulario(true);
    p_.formulario->IniciaEmpresa();
    p_.formulario->LimpaFormulario();
    p_.grade->Habilita(true);
    p_.grade->CarregaLancamentos(selecao.Filial(), selecao.Conta(), selecao.Inicio(),
                                 selecao.Fim());
}

// Shared by a rebuild in layouts mode and by a switch into it: the list is enabled and loaded,
// then the form opens on a new layout.
void PaineisSessao::AbreLeiautes() {
    p_.gradeLeiautes->SetEmpresaImpressao(QString::fromStdString(doc_->Empresa()));
    p_.gradeLeiautes->Habilita(true);
    p_.gradeLeiautes->Carrega();
    p_.formularioLeiaute->Habilita(true);
    p_.formularioLeiaute->NovoLeiaute();
}
