// The standard histories.
#include <map>

#include "foundation/suite/historico.h"
#include "suite/empresa_suite.h"
#include "suite/servicos_sqlite.h"

namespace {

// Looks histories up by number directly, and also offers a listing mode. AbreEspecial loads every
// name into nomes_, LeEspecial then picks from that map without a query, and FechaEspecial drops
// it. SelectHistory and LeEspecial both set selecionado_, which GetNome returns.
class HistoricoSqlite : public ITQCN_Historico {
  public:
    HRESULT Inicializa(const std::string& bsEmpresa, uint16_t, int32_t) override {
        return empresa_.Abre(bsEmpresa);
    }

    HRESULT Le(uint16_t iHistorico, REG_HISTORICO& reg) override {
        return empresa_.LeRegistro(
            "SELECT registro FROM historicos WHERE empresa = ?1 AND numero = ?2", reg, iHistorico);
    }

    // The highest history number, not the number of rows; *n is written even on failure.
    HRESULT GetQuantidadeHistoricos(int32_t* n) override {
        int64_t maior = 0;
        const HRESULT hr =
            empresa_.LeNumero("SELECT MAX(numero) FROM historicos WHERE empresa = ?1", &maior);
        *n = static_cast<int32_t>(maior);
        return hr;
    }

    HRESULT SelectHistory(int32_t i) override {
        // Cleared first, so a missing number or a failure leaves GetNome with empty text. A
        // missing number still returns S_OK.
        selecionado_.clear();
        if (!empresa_.Aberta()) {
            return E_UNEXPECTED;
        }
        Comando cmd = empresa_.Banco().Prepara(
            "SELECT nome FROM historicos WHERE empresa = ?1 AND numero = ?2");
        cmd.Liga(1, empresa_.Id()).Liga(2, i);
        if (cmd.Proximo()) {
            selecionado_ = cmd.Texto(0);
        }
        return cmd.Falhou() ? SUITE_E_BANCO : S_OK;
    }

    HRESULT AbreEspecial() override {
        nomes_.clear();
        aberto_ = false;
        if (!empresa_.Aberta()) {
            return E_UNEXPECTED;
        }
        Comando cmd =
            empresa_.Banco().Prepara("SELECT numero, nome FROM historicos WHERE empresa = ?1");
        cmd.Liga(1, empresa_.Id());
        while (cmd.Proximo()) {
            nomes_[static_cast<int32_t>(cmd.Inteiro(0))] = cmd.Texto(1);
        }
        // aberto_ is set only after a complete read. After a failure nomes_ may hold part of the
        // names, but LeEspecial refuses them.
        aberto_ = !cmd.Falhou();
        return aberto_ ? S_OK : SUITE_E_BANCO;
    }

    HRESULT LeEspecial(int32_t i) override {
        // LeEspecial needs a successful AbreEspecial; an unknown number then selects an empty name
        // with S_OK.
        if (!aberto_) {
            return E_UNEXPECTED;
        }
        const auto it = nomes_.find(i);
        selecionado_ = it == nomes_.end() ? std::string() : it->second;
        return S_OK;
    }

    HRESULT GetNome(std::string* bsNome) override {
        *bsNome = selecionado_;
        return S_OK;
    }

    HRESULT FechaEspecial() override {
        nomes_.clear();
        aberto_ = false;
        return S_OK;
    }

  private:
    EmpresaSuite empresa_;
    std::map<int32_t, std::string> nomes_;
    bool aberto_ = false;
    std::string selecionado_;
};

}  // namespace

std::unique_ptr<ServicoSuite> NovoHistoricoSqlite() {
    return std::make_unique<HistoricoSqlite>();
}
