// The chart of accounts, as TQCN_Plano and as the wrapper's ITQDF_Plano.
#include <algorithm>
#include <vector>

#include "foundation/dates.h"
#include "foundation/suite/campos_texto.h"
#include "foundation/suite/plano_df.h"
#include "suite/empresa_suite.h"
#include "suite/servicos_sqlite.h"
#include "suite/texto_registro.h"

namespace {

// Shared by LeEspecial and Le: one account by company and number.
constexpr const char* kSqlConta = "SELECT registro FROM contas WHERE empresa = ?1 AND numero = ?2";

// QueryAccounts runs the query and caches the rows in lista_, and FetchAccounts copies from that
// cache, so it must follow a query.
class PlanoSqlite : public ITQCN_Plano {
  public:
    HRESULT Inicializa(REG_INICIALIZA_PLANO reg) override {
        // The company name comes from the fixed-width cEmpresa field of the record.
        return empresa_.Abre(TextoDoRegistro(TextoCampo(reg.cEmpresa)));
    }

    HRESULT LeEspecial(uint32_t lConta, REG_CONTA_PLANO& reg) override {
        return empresa_.LeRegistro(kSqlConta, reg, lConta);
    }

    HRESULT ReadParameters(REG_PARAMETROS_PLANO& reg) override {
        // Reads the record RegistraEmpresa stored as a zeroed REG_PARAMETROS_PLANO on the company
        // row.
        return empresa_.LeRegistro("SELECT parametros_plano FROM empresas WHERE id = ?1", reg);
    }

    HRESULT CountAccounts(int32_t* n) override {
        // The count is the highest account number, not the number of rows: numbers 1, 2 and 5 give
        // 5.
        int64_t maior = 0;
        const HRESULT hr =
            empresa_.LeNumero("SELECT MAX(numero) FROM contas WHERE empresa = ?1", &maior);
        *n = static_cast<int32_t>(maior);
        return hr;
    }

    HRESULT QueryAccounts(const std::string& bsLetra, uint32_t lGrupo, int32_t* n) override {
        *n = 0;
        lista_.clear();
        if (!empresa_.Aberta()) {
            return E_UNEXPECTED;
        }
        std::string prefixo;
        // "G" limits the list to accounts under the group's classification: group "1.1" gives
        // prefix "1.1.", matching "1.1.01" but not "1.10". "X" keeps the empty prefix, and any
        // other letter is refused.
        if (bsLetra == "G") {
            REG_CONTA_PLANO grupo;
            const HRESULT hr = LeEspecial(lGrupo, grupo);
            if (FAILED(hr)) {
                return hr;
            }
            prefixo = TextoDoRegistro(TextoCampo(grupo.cClassificacao)) + ".";
        } else if (bsLetra != "X") {
            return E_INVALIDARG;
        }
        Comando cmd = empresa_.Banco().Prepara(
            "SELECT numero, tipo, classificacao FROM contas WHERE empresa = ?1 "
            "AND substr(classificacao, 1, length(?2)) = ?2 ORDER BY classificacao");
        cmd.Liga(1, empresa_.Id()).Liga(2, prefixo);
        while (cmd.Proximo()) {
            REG_ITEM_LISTA_CONTAS item{};
            const std::string tipo = cmd.Texto(1);
            const bool lancavel = tipo == "A" || tipo == "S";
            // Types A and S set bit 24 on the account number: account 37 of type A becomes
            // 16777216 + 37 = 16777253.
            item.lConta = static_cast<uint32_t>(cmd.Inteiro(0)) | (lancavel ? 1u << 24 : 0u);
            // The code keeps only the classification's digits: "1.1.01" becomes "1101".
            CopiaCampo(item.cCodigo, ApenasDigitos(cmd.Texto(2)));
            lista_.push_back(item);
        }
        *n = static_cast<int32_t>(lista_.size());
        return cmd.Falhou() ? SUITE_E_BANCO : S_OK;
    }

    HRESULT FetchAccounts(int32_t n, REG_ITEM_LISTA_CONTAS* itens) override {
        if (n < 0) {
            return E_INVALIDARG;
        }
        if (n > 0 && itens == nullptr) {
            return E_POINTER;
        }
        // Copies at most the cached count; a larger n leaves the rest of the caller's array
        // untouched.
        std::copy_n(lista_.begin(), std::min<std::size_t>(lista_.size(), n), itens);
        return S_OK;
    }

  private:
    EmpresaSuite empresa_;
    std::vector<REG_ITEM_LISTA_CONTAS> lista_;
};

class PlanoDFSqlite : public ITQDF_Plano {
  public:
    HRESULT Inicializa(const std::string& bsEmpresa, uint16_t, int32_t) override {
        return empresa_.Abre(bsEmpresa);
    }

    HRESULT Le(uint32_t lConta, REG_CONTA_PLANO& reg) override {
        return empresa_.LeRegistro(kSqlConta, reg, lConta);
    }

    HRESULT Existe(const std::string& codigo, uint32_t* lConta, REG_CONTA_PLANO& reg) override {
        *lConta = 0;
        // The outputs are reset first, so every failure leaves them zeroed.
        reg = REG_CONTA_PLANO{};
        if (!empresa_.Aberta()) {
            return E_UNEXPECTED;
        }
        Comando cmd = empresa_.Banco().Prepara(
            "SELECT numero, registro FROM contas WHERE empresa = ?1 AND codigo = ?2");
        // Looks the account up by its code column, passing the code through TextoDoRegistro.
        cmd.Liga(1, empresa_.Id()).Liga(2, TextoDoRegistro(codigo));
        if (!cmd.Proximo()) {
            return cmd.Falhou() ? SUITE_E_BANCO : SUITE_E_NAOENCONTRADO;
        }
        *lConta = static_cast<uint32_t>(cmd.Inteiro(0));
        return cmd.Registro(1, reg) ? S_OK : SUITE_E_BANCO;
    }

    HRESULT ListAccounts(int32_t iCaracteristica, const std::string& bsTipos,
                         std::vector<int32_t>& contas) override {
        contas.clear();
        if (!empresa_.Aberta()) {
            return E_UNEXPECTED;
        }
        Comando cmd = empresa_.Banco().Prepara(
            "SELECT numero, tipo FROM contas WHERE empresa = ?1 "
            "AND (?2 = 0 OR caracteristica = ?2) ORDER BY classificacao");
        cmd.Liga(1, empresa_.Id()).Liga(2, iCaracteristica);
        while (cmd.Proximo()) {
            const std::string tipo = cmd.Texto(1);
            // Only single-character types found in bsTipos are kept: with "AS", types A and S
            // pass, and an empty type never does.
            if (tipo.size() == 1 && bsTipos.find(tipo[0]) != std::string::npos) {
                contas.push_back(static_cast<int32_t>(cmd.Inteiro(0)));
            }
        }
        return cmd.Falhou() ? SUITE_E_BANCO : S_OK;
    }

  private:
    EmpresaSuite empresa_;
};

}  // namespace

std::unique_ptr<ServicoSuite> NovoPlanoSqlite() {
    return std::make_unique<PlanoSqlite>();
}
std::unique_ptr<ServicoSuite> NovoPlanoDFSqlite() {
    return std::make_unique<PlanoDFSqlite>();
}
