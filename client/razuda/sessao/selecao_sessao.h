// SelecaoSessao: what the open session has chosen, kept in one place: the company, the branch,
// account and period of the statement the tree chose, the entry loaded in the statements form,
// the inclusion or alteration state of the statements form and, apart from it, that of the
// layout form, and the mode (statements or layouts). The views show it and ask it to change; it
// says every change with a signal, so that no view calls another and no path can leave one view
// working on a statement another view no longer shows.
#pragma once

#include <QObject>

#include <cstdint>
#include <string>

#include "server/host/typelib/records_statement.h"

class SelecaoSessao : public QObject {
    Q_OBJECT

  public:
    explicit SelecaoSessao(bool modoExtratos, QObject* pai = nullptr);

    // The company (UTF-8; empty while none is open). A change forgets the statement, the entry
    // and both forms' alteration.
    const std::string& Empresa() const { return empresa_; }
    void MudaEmpresa(const std::string& empresa);

    // Statements (true) or layouts mode. A switch puts both forms back in inclusion.
    bool ModoExtratos() const { return modoExtratos_; }
    void MudaModo(bool extratos);

    // The statement the tree chose (0 while none).
    uint16_t Filial() const { return filial_; }
    uint16_t Conta() const { return conta_; }
    uint16_t Inicio() const { return inicio_; }
    uint16_t Fim() const { return fim_; }
    // A branch node: the branch (shown by its code) is chosen, the form goes back to inclusion.
    void EscolheFilial(uint16_t filial, const std::string& codigo);
    // An account or month node under the chosen branch: the grid shows this statement; `mes`
    // when the period is one month of the tree.
    void EscolheExtrato(uint16_t conta, uint16_t inicio, uint16_t fim, bool mes);
    // The form saves in a branch and account typed over the chosen ones.
    void MudaFilialConta(uint16_t filial, uint16_t conta);
    // Nothing chosen (the tree no longer has the node).
    void EsqueceExtrato();
    // The entries of the chosen statement changed elsewhere: the grid reads them again.
    void PedeRecarga();

    // The entry loaded in the statements form (empty in inclusion).
    const tagREGEXT_BANPS& Lancamento() const { return lancamento_; }
    // One grid row: its entry is loaded; alteration unless it is reconciled.
    void CarregaLancamento(uint16_t filial, uint16_t conta, const tagREGEXT_BANPS& e);
    // Several rows: alteration (deletion) unless one of them is reconciled.
    void SelecionaVarios(bool algumConciliado);
    // "Incluir", a deletion, a save: no entry loaded, the form in inclusion.
    void VoltaInclusao();
    // After the form saved `e` (alteration when an entry was loaded): the grid shows the change
    // or the new row, or the tree moves to the entry's statement when the grid shows another.
    void RegistraGravacao(const tagREGEXT_BANPS& e, bool alteracao);

    // Inclusion or alteration of the statements form and of the layout form, and of the form of
    // the current mode.
    bool EmInclusao() const { return inclusao_; }
    void SetInclusao(bool inclusao);
    bool LeiauteEmInclusao() const { return leiauteInclusao_; }
    void SetLeiauteEmInclusao(bool inclusao);
    bool EmInclusaoNoModo() const { return modoExtratos_ ? inclusao_ : leiauteInclusao_; }

    // A report link asks for an entry: the tree selects the month (which shows the statement),
    // then the grid its row. False when the view does not have it.
    bool PedeMes(uint16_t filial, uint16_t conta, uint16_t mesAno);
    bool PedeLinha(uint16_t filial, uint16_t conta, uint32_t posicao);

  signals:
    // The company changed (opened, closed or another one).
    void EmpresaMudou();
    void ModoMudou(bool extratos);
    void FilialEscolhida(const std::string& codigo);
    void ExtratoEscolhido(bool mes);
    void RecargaPedida();
    void LancamentoCarregado(uint16_t filial, uint16_t conta, const tagREGEXT_BANPS& e);
    void LancamentoLimpo();
    void LancamentoAlterado(const tagREGEXT_BANPS& e);
    void LancamentoIncluido(const tagREGEXT_BANPS& e);
    // A new entry the grid does not show: its statement is to be chosen.
    void LancamentoForaDaGrade(const tagREGEXT_BANPS& e);
    // Inclusion or alteration changed (either form's).
    void EstadoMudou();
    // Requests with an answer: the view that has the month or the row sets `*mostrado`.
    void MesPedido(uint16_t filial, uint16_t conta, uint16_t mesAno, bool* mostrado);
    void LinhaPedida(uint16_t filial, uint16_t conta, uint32_t posicao, bool* mostrado);

  private:
    bool GradeMostra(const tagREGEXT_BANPS& e) const;

    std::string empresa_;
    bool modoExtratos_;
    uint16_t filial_ = 0;
    uint16_t conta_ = 0;
    uint16_t inicio_ = 0;
    uint16_t fim_ = 0;
    // What the grid shows: the statement of the last account or month node.
    bool extratoMostrado_ = false;
    uint16_t filialMostrada_ = 0;
    uint16_t contaMostrada_ = 0;
    tagREGEXT_BANPS lancamento_{};
    bool inclusao_ = true;
    bool leiauteInclusao_ = true;
};
