/*
 * Holds what the session has chosen and turns every change into a signal for the views. A change
 * of company or of mode drops the loaded entry and puts both forms back in inclusion. A branch
 * choice stops the grid from counting as showing a statement. A statement choice records the
 * branch and account the grid shows, and MudaFilialConta later leaves that record alone. The Pede*
 * calls read their answer right after the emit, so only a slot that runs during the emit can set
 * it.
 */
#include "client/razuda/sessao/selecao_sessao.h"

#include "foundation/dates.h"

SelecaoSessao::SelecaoSessao(bool modoExtratos, QObject* pai)
    : QObject(pai), modoExtratos_(modoExtratos) {}

void SelecaoSessao::MudaEmpresa(const std::string& empresa) {
    empresa_ = empresa;
    // Runs before the signals, so slots of EmpresaMudou already read zeros for branch, account and
    // period.
    EsqueceExtrato();
    lancamento_ = {};
    inclusao_ = true;
    leiauteInclusao_ = true;
    emit EmpresaMudou();
    emit EstadoMudou();
}

void SelecaoSessao::MudaModo(bool extratos) {
    modoExtratos_ = extratos;
    lancamento_ = {};
    inclusao_ = true;
    leiauteInclusao_ = true;
    emit ModoMudou(extratos);
    emit EstadoMudou();
}

void SelecaoSessao::EscolheFilial(uint16_t filial, const std::string& codigo) {
    filial_ = filial;
    // Until the next EscolheExtrato, GradeMostra is false for any entry; conta_ and the period are
    // kept.
    extratoMostrado_ = false;
    lancamento_ = {};
    SetInclusao(true);
    emit FilialEscolhida(codigo);
}

void SelecaoSessao::EscolheExtrato(uint16_t conta, uint16_t inicio, uint16_t fim, bool mes) {
    conta_ = conta;
    inicio_ = inicio;
    fim_ = fim;
    extratoMostrado_ = true;
    // Copied from the last EscolheFilial, so a later MudaFilialConta changes filial_ and conta_
    // but not what the grid is taken to show.
    filialMostrada_ = filial_;
    contaMostrada_ = conta;
    emit ExtratoEscolhido(mes);
}

void SelecaoSessao::MudaFilialConta(uint16_t filial, uint16_t conta) {
    filial_ = filial;
    conta_ = conta;
}

void SelecaoSessao::EsqueceExtrato() {
    // The chained assignment sets all four fields to 0.
    filial_ = conta_ = inicio_ = fim_ = 0;
    extratoMostrado_ = false;
}

void SelecaoSessao::PedeRecarga() {
    emit RecargaPedida();
}

void SelecaoSessao::CarregaLancamento(uint16_t filial, uint16_t conta, const tagREGEXT_BANPS& e) {
    lancamento_ = e;
    // Emitted before SetInclusao, so its slots still see the previous inclusion state. A
    // reconciled entry (lNumeroConciliacao > 0) keeps the form in inclusion; 0 gives alteration.
    emit LancamentoCarregado(filial, conta, e);
    SetInclusao(e.lNumeroConciliacao > 0);
}

void SelecaoSessao::SelecionaVarios(bool algumConciliado) {
    // True when any selected row is reconciled, which keeps the form in inclusion.
    SetInclusao(algumConciliado);
}

void SelecaoSessao::VoltaInclusao() {
    lancamento_ = {};
    emit LancamentoLimpo();
    SetInclusao(true);
}

void SelecaoSessao::RegistraGravacao(const tagREGEXT_BANPS& e, bool alteracao) {
    if (alteracao) {
        emit LancamentoAlterado(e);
    } else if (GradeMostra(e)) {
        emit LancamentoIncluido(e);
    } else {
        emit LancamentoForaDaGrade(e);
    }
}

bool SelecaoSessao::GradeMostra(const tagREGEXT_BANPS& e) const {
    return extratoMostrado_ && filialMostrada_ == e.iFilial && contaMostrada_ == e.iConta &&
           DataNoPeriodo(DataDoLancamento(e), inicio_, fim_);
}

void SelecaoSessao::SetInclusao(bool inclusao) {
    inclusao_ = inclusao;
    emit EstadoMudou();
}

void SelecaoSessao::SetLeiauteEmInclusao(bool inclusao) {
    leiauteInclusao_ = inclusao;
    emit EstadoMudou();
}

bool SelecaoSessao::PedeMes(uint16_t filial, uint16_t conta, uint16_t mesAno) {
    bool mostrado = false;
    // Stays false when no slot is connected or no slot has the month.
    emit MesPedido(filial, conta, mesAno, &mostrado);
    return mostrado;
}

bool SelecaoSessao::PedeLinha(uint16_t filial, uint16_t conta, uint32_t posicao) {
    bool mostrado = false;
    emit LinhaPedida(filial, conta, posicao, &mostrado);
    return mostrado;
}
