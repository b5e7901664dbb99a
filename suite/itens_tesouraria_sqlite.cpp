// The items behind treasury entries.
#include <algorithm>
#include <vector>

#include "foundation/suite/itens_tesouraria.h"
#include "suite/empresa_suite.h"
#include "suite/servicos_sqlite.h"

namespace {

// CountItems runs the query and caches the rows in itens_, and ReadItems copies from that cache.
// Call CountItems first; ReadItems always sees the rows of the last count.
class ItensTesourariaSqlite : public ITreasuryItems {
  public:
    // The month and the other number are ignored; only the company is opened.
    HRESULT Inicializa(const std::string& bsEmpresa, uint16_t, int32_t) override {
        return empresa_.Abre(bsEmpresa);
    }

    HRESULT ReadItem(int32_t lChave, uint16_t iMesAno, REG_ITEM_TESOURARIA* item,
                     std::string* bsComplemento) override {
        // The outputs are cleared first, so every failure leaves them empty.
        bsComplemento->clear();
        *item = REG_ITEM_TESOURARIA{};
        if (!empresa_.Aberta()) {
            return E_UNEXPECTED;
        }
        Comando cmd = empresa_.Banco().Prepara(
            "SELECT registro, complemento FROM itens_tesouraria "
            "WHERE empresa = ?1 AND chave = ?2 AND mesano = ?3");
        cmd.Liga(1, empresa_.Id()).Liga(2, lChave).Liga(3, iMesAno);
        if (!cmd.Proximo()) {
            // No row means not found, unless the step itself failed.
            return cmd.Falhou() ? SUITE_E_BANCO : SUITE_E_NAOENCONTRADO;
        }
        *bsComplemento = cmd.Texto(1);
        // The complement is already set even when decoding the record fails.
        return cmd.Registro(0, *item) ? S_OK : SUITE_E_BANCO;
    }

    HRESULT CountItems(uint16_t iMesAno, int32_t lPosicaoReg, uint16_t* n) override {
        *n = 0;
        // The cache is cleared before the open check, so a failed count leaves nothing for
        // ReadItems.
        itens_.clear();
        if (!empresa_.Aberta()) {
            return E_UNEXPECTED;
        }
        Comando cmd = empresa_.Banco().Prepara(
            "SELECT registro FROM itens_tesouraria WHERE empresa = ?1 AND mesano_lancamento = ?2 "
            "AND posicao_lancamento = ?3 ORDER BY chave");
        cmd.Liga(1, empresa_.Id()).Liga(2, iMesAno).Liga(3, lPosicaoReg);
        while (cmd.Proximo()) {
            REG_ITEM_TESOURARIA item;
            if (!cmd.Registro(0, item)) {
                return SUITE_E_BANCO;
            }
            itens_.push_back(item);
        }
        *n = static_cast<uint16_t>(itens_.size());
        return cmd.Falhou() ? SUITE_E_BANCO : S_OK;
    }

    HRESULT ReadItems(uint16_t n, REG_ITEM_TESOURARIA* itens) override {
        if (n > 0 && itens == nullptr) {
            return E_POINTER;
        }
        // Copies at most the cached count; with a larger n the rest of the caller's array is
        // untouched, and with no prior count nothing is copied.
        std::copy_n(itens_.begin(), std::min<std::size_t>(itens_.size(), n), itens);
        return S_OK;
    }

  private:
    EmpresaSuite empresa_;
    std::vector<REG_ITEM_TESOURARIA> itens_;
};

}  // namespace

std::unique_ptr<ServicoSuite> NovosItensTesourariaSqlite() {
    return std::make_unique<ItensTesourariaSqlite>();
}
