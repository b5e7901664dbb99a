// The accounting view of a bank account as tables, read-only: the statement entries and the
// journal entries of the account's last accounting reconciliation, each matched or pending. The
// statement side reads as the bank writes it (C money in, D money out); the journal side as the
// books do (D when the bank account is debited, money in; C when it is credited, money out).
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "client/razuda/conciliacao/modelo_conciliacao.h"
#include "server/host/typelib/records_accounting.h"

// "Conciliado", "Conciliado (ant.)" (matched with an entry of the previous period) or
// "Pendente".
QString TextoSituacaoContabil(int32_t conciliado, int32_t periodoAnterior);

class ModeloContabilExtrato : public ModeloLista<_SORT_EXTRATO> {
  public:
    using ModeloLista::ModeloLista;
    const std::vector<ColunaConciliacao>& Colunas() const override;

  protected:
    bool Conciliado(int indice) const override;
    bool Saida(int indice) const override;
    void Soma(int indice, TotaisLado& totais) const override;
    QString Texto(int indice, int coluna) const override;
};

class ModeloContabilLancamentos : public ModeloLista<_SORT_LANCAMENTOS> {
  public:
    // The texts people know an account by, and an entry's description (its history with the
    // markers filled from its complement, as the reports print it).
    using NomeConta = std::function<QString(uint16_t conta)>;
    using Descricao = std::function<QString(const _SORT_LANCAMENTOS& lancamento)>;

    using ModeloLista::ModeloLista;

    void SetNomes(NomeConta conta, Descricao descricao);
    const std::vector<ColunaConciliacao>& Colunas() const override;

  protected:
    bool Conciliado(int indice) const override;
    bool Saida(int indice) const override;
    void Soma(int indice, TotaisLado& totais) const override;
    QString Texto(int indice, int coluna) const override;

  private:
    NomeConta nomeConta_;
    Descricao descricao_;
};
