/*
 * Provides the suite's complement service over local files: Inicializa resolves the company's CN
 * folder, and ReadComplement reads complements from it through LeTextoComplemento, so reads must
 * follow a successful Inicializa.
 */
#include "server/reconciliation/complementos_locais.h"

#include "foundation/paths.h"
#include "foundation/suite/complementos_lancamentos.h"
#include "server/reconciliation/le_lancamento.h"

namespace {

class ComplementosLocais final : public IEntryComplements {
  public:
    HRESULT Inicializa(const std::string& bsEmpresa) override {
        pasta_.clear();
        inicializado_ = CaminhoEmpresa("CN", bsEmpresa, pasta_);
        // A failed call leaves the service uninitialised, even after an earlier success.
        return inicializado_ ? S_OK : SUITE_E_EMPRESA;
    }

    HRESULT ReadComplement(uint16_t iMesAno, uint32_t lComplemento, std::string& texto) override {
        texto.clear();
        if (!inicializado_) {
            return E_UNEXPECTED;
        }
        const int rc = LeTextoComplemento(pasta_, iMesAno, lComplemento, texto);
        // Nonzero record-file codes become HRESULTs through HResultDeCodigo, and the text stays
        // empty.
        return rc == 0 ? S_OK : HResultDeCodigo(static_cast<uint32_t>(rc));
    }

  private:
    std::string pasta_;
    bool inicializado_ = false;
};

}  // namespace

std::unique_ptr<ServicoSuite> NovosComplementosLocais() {
    return std::make_unique<ComplementosLocais>();
}
