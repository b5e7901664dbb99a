// What the treasury pending-items report (CBT) counts as reconciled, and the sums of its period
// summary, gathered over every statement and treasury entry of the period whatever is listed.
// (The cheques available only after the period are not among those entries: see
// consulta_tesouraria.h.)
#pragma once

#include <cstdint>

#include "foundation/currency.h"
#include "foundation/hresult.h"
#include "foundation/suite/tesouraria.h"
#include "server/host/typelib/records_statement.h"

// A statement entry is reconciled when marked 'S'.
inline bool ExtratoConciliado(const tagREGEXT_BANPS& e) {
    return e.Conciliado == 'S';
}
// A treasury entry is money in when it enters the report's account, money out otherwise.
inline bool EntradaNaConta(const tagREG_TESOURARIA_CONCILIACAO& t, uint16_t iConta) {
    return t.iPonteiroContaEnt == iConta;
}
// A treasury entry is reconciled when the side of the report's account is.
inline bool TesourariaConciliada(const tagREG_TESOURARIA_CONCILIACAO& t, uint16_t iConta) {
    return (EntradaNaConta(t, iConta) ? t.cTipoConciliacaoE : t.cTipoConciliacaoS) != 0;
}

struct ConciliadoEPendente {
    CURRENCY conciliado{};
    CURRENCY pendente{};
};

class SomasTesouraria {
  public:
    explicit SomasTesouraria(uint16_t iConta) : conta_(iConta) {}

    // Each adds the entry to its sums; DISP_E_OVERFLOW when a sum leaves CURRENCY's range.
    HRESULT Soma(const tagREGEXT_BANPS& e);
    HRESULT Soma(const tagREG_TESOURARIA_CONCILIACAO& t);

    ConciliadoEPendente extratoCreditos;
    ConciliadoEPendente extratoDebitos;
    ConciliadoEPendente entradas;
    ConciliadoEPendente saidas;
    // Money out not reconciled, by cheque, available on its posting day.
    CURRENCY chequesAVista{};

  private:
    uint16_t conta_;
};
