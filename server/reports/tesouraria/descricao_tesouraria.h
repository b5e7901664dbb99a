// The texts the treasury pending-items report (CBT) shows for a treasury entry: the name of its
// payment form, and its description. An entry of transaction document type 2 or 3 is described by
// the items behind it, one per line (account, document type and document, amount; and the item's
// history with its complement); any other entry by its history with its complement. Histories,
// payment forms, document types and accounts are read once per report.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/session_base.h"
#include "foundation/suite/conexao_documentos.h"
#include "foundation/suite/conexao_historico.h"
#include "foundation/suite/itens_tesouraria.h"
#include "foundation/suite/plano.h"
#include "foundation/suite/tesouraria.h"
#include "server/reports/tesouraria/linhas_tesouraria.h"

class DescricoesTesouraria {
  public:
    // `tesouraria`: the connection the entries' complements are read through (none: no
    // complements). `trocaDatas`: the entries came with posting and availability dates exchanged.
    DescricoesTesouraria(const CCNSBase& sessao, ITQCN_Plano& plano, ITreasury* tesouraria,
                         bool trocaDatas)
        : sessao_(sessao), plano_(plano), tesouraria_(tesouraria), trocaDatas_(trocaDatas) {}
    ~DescricoesTesouraria();
    DescricoesTesouraria(const DescricoesTesouraria&) = delete;
    DescricoesTesouraria& operator=(const DescricoesTesouraria&) = delete;

    // Creates and initialises the treasury-items server (its HRESULT on failure) and opens the
    // history, payment-form and document-type connections (one that fails gives empty names).
    HRESULT Abre();
    // The name of a payment-form document; empty when it cannot be read.
    const std::string& FormaPagamento(uint8_t numero);
    // The entry's descriptions: the first for its line, one more for each further item. A failing
    // read of the items, of an item's account or of its document type gives its HRESULT.
    HRESULT Descreve(const tagREG_TESOURARIA_CONCILIACAO& t,
                     std::vector<DescricaoTesouraria>* descricoes);

  private:
    const std::string& Historico(uint16_t numero);
    HRESULT NomeConta(uint32_t conta, std::string* nome);
    HRESULT NomeTipoDocumento(uint16_t tipo, std::string* nome);
    HRESULT DescreveItem(const REG_ITEM_TESOURARIA& item, DescricaoTesouraria* descricao);

    const CCNSBase& sessao_;
    ITQCN_Plano& plano_;
    ITreasury* tesouraria_;
    bool trocaDatas_;
    std::unique_ptr<ITreasuryItems> itens_;
    CConexaoHistorico historicos_;
    CConexaoFormaPagamento formas_;
    CConexaoCadastroDocumento tipos_;
    std::map<uint16_t, std::string> nomesHistoricos_;
    std::map<uint8_t, std::string> nomesFormas_;
    std::map<uint16_t, std::string> nomesTipos_;
    std::map<uint32_t, std::string> nomesContas_;
};
