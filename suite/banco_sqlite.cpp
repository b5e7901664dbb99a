// Bank accounts: their bank data and their opening treasury balance.
#include <cstring>

#include "foundation/suite/banco.h"
#include "foundation/suite/campos_texto.h"
#include "foundation/suite/saldo_banco.h"
#include "suite/empresa_suite.h"
#include "suite/servicos_sqlite.h"
#include "suite/texto_registro.h"

namespace {

// Reads an account's bank data for the company opened in Inicializa; the other arguments of
// Inicializa are ignored.
class BancosSqlite : public IBankAccounts {
  public:
    HRESULT Inicializa(const std::string& bsEmpresa, uint16_t, int32_t, char) override {
        return empresa_.Abre(bsEmpresa);
    }

    HRESULT Le(uint32_t lConta, uint32_t campos, _REG_BANCO_ps& reg) override {
        // The record is cleared first, so on any failure, and for fields not asked for in campos,
        // the caller sees empty values.
        reg = _REG_BANCO_ps{};
        if (!empresa_.Aberta()) {
            return E_UNEXPECTED;
        }
        Comando cmd = empresa_.Banco().Prepara(
            "SELECT banco, agencia, numero, filiais FROM bancos WHERE empresa = ?1 AND conta = ?2");
        cmd.Liga(1, empresa_.Id()).Liga(2, lConta);
        if (!cmd.Proximo()) {
            // A missing row and a failing statement are told apart by Falhou, which is set only
            // when stepping ends with something other than done.
            return cmd.Falhou() ? SUITE_E_BANCO : SUITE_E_NAOENCONTRADO;
        }
        if (campos & kBancoCodigo) {
            reg.cCodigoBanco = cmd.Texto(0);
        }
        if (campos & kBancoAgencia) {
            reg.cAgencia = cmd.Texto(1);
        }
        if (campos & kBancoNumeroConta) {
            reg.cNumeroConta = cmd.Texto(2);
        }
        if (campos & kBancoFiliais) {
            // The branches column is a blob of 2-byte entries; an odd trailing byte is dropped by
            // the division, so 7 bytes give 3 branches.
            const std::string filiais = cmd.Bytes(3);
            reg.filiais.resize(filiais.size() / 2);
            std::memcpy(reg.filiais.data(), filiais.data(), reg.filiais.size() * 2);
            reg.iQtdFiliais = static_cast<uint16_t>(reg.filiais.size());
        }
        return S_OK;
    }

  private:
    EmpresaSuite empresa_;
};

class SaldosBancoSqlite : public IBankAccountBalances {
  public:
    HRESULT Inicializa(REG_INICIALIZA_PLANO reg) override {
        return empresa_.Abre(TextoDoRegistro(TextoCampo(reg.cEmpresa)));
    }

    // The whole balance record is kept as one blob column, selected by company and account.
    HRESULT ReadAccount(uint32_t lConta, REG_CONTA_BANCO& reg) override {
        return empresa_.LeRegistro("SELECT registro FROM bancos WHERE empresa = ?1 AND conta = ?2",
                                   reg, lConta);
    }

  private:
    EmpresaSuite empresa_;
};

}  // namespace

std::unique_ptr<ServicoSuite> NovosBancosSqlite() {
    return std::make_unique<BancosSqlite>();
}
std::unique_ptr<ServicoSuite> NovosSaldosBancoSqlite() {
    return std::make_unique<SaldosBancoSqlite>();
}
