// Accounting balances, the opening balances they start from, and the report settings.
#include <cstring>
#include <vector>

#include "foundation/dates.h"
#include "foundation/suite/saldo_contabil.h"
#include "foundation/suite/saldo_inicial.h"
#include "suite/empresa_suite.h"
#include "suite/esquema.h"
#include "suite/servicos_sqlite.h"

namespace {

// Answers balance queries by summing rows at call time. It keeps no cached state beyond the
// company opened by Inicializa, which must run before any query.
class SaldosContabeisSqlite : public IAccountingBalances {
  public:
    // The buffer is zeroed before the type check, so a call with any type other than clients or
    // suppliers, for example 14, gets E_INVALIDARG and an all-zero buffer.
    HRESULT ReadReportSettings(int32_t iTipo, BUFFER_CONFIGURACAO& buffer) override {
        buffer.fill(0);
        if (iTipo != kConfiguracaoClientes && iTipo != kConfiguracaoFornecedores) {
            return E_INVALIDARG;
        }
        REG_CONFIGURACAO_CONCILIACAO reg;
        HRESULT hr = empresa_.LeRegistro(
            "SELECT registro FROM configuracoes WHERE empresa = ?1 AND tipo = ?2", reg, iTipo);
        // A company with no stored settings for this type is not an error: the caller gets S_OK
        // and a record with the requested type filled in.
        if (hr == SUITE_E_NAOENCONTRADO) {
            reg.iTipo = static_cast<uint16_t>(iTipo);
            hr = S_OK;
        }
        // Copies the record's bytes to the start of the buffer whatever hr is, so the buffer is
        // overwritten even after other read failures.
        std::memcpy(buffer.data(), &reg, sizeof reg);
        return hr;
    }

    // Only the company name is used; the other three arguments are ignored.
    HRESULT Inicializa(const std::string& bsEmpresa, uint16_t, int32_t, int32_t) override {
        return empresa_.Abre(bsEmpresa);
    }

    // Reads only iConta, iDataInicial and iDataFinal. The previous balance is the account's
    // position at the end of the day before the start, and the final balance is its position at
    // the end of the last day. For account 3 of the example company starting on 01/06, the
    // previous balance is taken as of 31/05: 10.000,00 + 200,00 = 10.200,00.
    HRESULT ReadBalance(REG_SALDO_CONTABIL& reg) override {
        reg.vSaldoAnterior.int64 = 0;
        reg.vSaldoFinal.int64 = 0;
        // SomaDias returning 0 is taken as no previous day, and the previous balance then stays at
        // zero.
        const uint16_t vespera = SomaDias(reg.iDataInicial, -1);
        HRESULT hr = vespera != 0 ? SaldoAoFimDe(reg.iConta, vespera, &reg.vSaldoAnterior) : S_OK;
        if (SUCCEEDED(hr)) {
            hr = SaldoAoFimDe(reg.iConta, reg.iDataFinal, &reg.vSaldoFinal);
        }
        return hr;
    }

  private:
    // Balance = opening balances + debits - credits, each counted up to and including the day,
    // with deleted entries left out. COALESCE turns an account with no rows into 0 rather than
    // NULL. The day is compared through ColunaData, not as the raw 16-bit number.
    HRESULT SaldoAoFimDe(uint16_t conta, uint16_t dia, CURRENCY* saldo) {
        return empresa_.LeNumero(
            "SELECT (SELECT COALESCE(SUM(valor), 0) FROM saldos_iniciais "
            "        WHERE empresa = ?1 AND conta = ?2 AND data <= ?3)"
            "     + (SELECT COALESCE(SUM(valor), 0) FROM lancamentos WHERE empresa = ?1 "
            "        AND conta_debito = ?2 AND excluido = 0 AND data <= ?3)"
            "     - (SELECT COALESCE(SUM(valor), 0) FROM lancamentos WHERE empresa = ?1 "
            "        AND conta_credito = ?2 AND excluido = 0 AND data <= ?3)",
            &saldo->int64, conta, ColunaData(dia));
    }

    EmpresaSuite empresa_;
};

// Open loads every opening balance of the company into memory, sorted by the ordem column. Read
// then indexes that snapshot and Close drops it, so rows written after Open are not seen until
// Open runs again.
class SaldosIniciaisSqlite : public IOpeningBalances {
  public:
    HRESULT Inicializa(const std::string& bsEmpresa) override { return empresa_.Abre(bsEmpresa); }

    HRESULT Open() override {
        // Cleared before anything can fail, so a failed Open leaves the service closed and Read
        // returning E_UNEXPECTED.
        saldos_.clear();
        aberto_ = false;
        if (!empresa_.Aberta()) {
            return E_UNEXPECTED;
        }
        Comando cmd = empresa_.Banco().Prepara(
            "SELECT registro FROM saldos_iniciais WHERE empresa = ?1 ORDER BY ordem");
        cmd.Liga(1, empresa_.Id());
        while (cmd.Proximo()) {
            REG_SALDO_INICIAL reg;
            // A row that cannot be decoded ends Open with SUITE_E_BANCO, and aberto_ stays false.
            if (!cmd.Registro(0, reg)) {
                return SUITE_E_BANCO;
            }
            saldos_.push_back(reg);
        }
        // Proximo returning false means either the end of the rows or an error; Falhou tells the
        // two apart.
        aberto_ = !cmd.Falhou();
        return aberto_ ? S_OK : SUITE_E_BANCO;
    }

    HRESULT Close() override {
        saldos_.clear();
        aberto_ = false;
        return S_OK;
    }

    // k is 1-based. With four rows loaded, Read(1) to Read(4) succeed, while Read(0) or Read(5)
    // return SUITE_E_NAOENCONTRADO with reg left empty.
    HRESULT Read(int32_t k, REG_SALDO_INICIAL& reg) override {
        reg = REG_SALDO_INICIAL{};
        if (!aberto_) {
            return E_UNEXPECTED;
        }
        if (k < 1 || static_cast<std::size_t>(k) > saldos_.size()) {
            return SUITE_E_NAOENCONTRADO;
        }
        reg = saldos_[static_cast<std::size_t>(k) - 1];
        return S_OK;
    }

  private:
    EmpresaSuite empresa_;
    std::vector<REG_SALDO_INICIAL> saldos_;
    bool aberto_ = false;
};

}  // namespace

std::unique_ptr<ServicoSuite> NovosSaldosContabeisSqlite() {
    return std::make_unique<SaldosContabeisSqlite>();
}
std::unique_ptr<ServicoSuite> NovosSaldosIniciaisSqlite() {
    return std::make_unique<SaldosIniciaisSqlite>();
}
