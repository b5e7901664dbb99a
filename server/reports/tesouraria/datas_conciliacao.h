// The day a treasury entry was reconciled, as the statement entry that carries its
// reconciliation number tells (GetExtrato of the statement store). Each branch's statement is
// looked up in a table of its own; a branch without a statement of the account is not created,
// its entries are simply not found.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/suite/tesouraria.h"
#include "server/statements/extrato_base.h"

class DatasConciliacao {
  public:
    // `loja`: the report's statement store, used for the first branch looked up; the others get a
    // store of their own for the same session.
    DatasConciliacao(CExtratoBase& loja, uint16_t iConta) : loja_(loja), conta_(iConta) {}
    ~DatasConciliacao();
    DatasConciliacao(const DatasConciliacao&) = delete;
    DatasConciliacao& operator=(const DatasConciliacao&) = delete;

    // The reconciliation date of the entry's side in the account (money in or money out), read
    // from the statement of that side's branch; 0 when no statement entry carries its number.
    // The statement store's failure otherwise.
    HRESULT Data(const tagREG_TESOURARIA_CONCILIACAO& t, bool entrada, uint16_t* data);

  private:
    HRESULT Loja(uint16_t filial, CExtratoBase** loja);

    CExtratoBase& loja_;
    uint16_t conta_;
    bool lojaUsada_ = false;
    uint16_t filialDaLoja_ = 0;
    std::map<uint16_t, std::unique_ptr<CExtratoBase>> outras_;
    std::map<uint16_t, bool> existeExtrato_;
};
