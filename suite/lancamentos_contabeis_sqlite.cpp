// The accounting module's journal entries as the statement store's links look them up.
#include "foundation/suite/diario_contabil.h"
#include "foundation/suite/lancamentos_contabeis.h"
#include "suite/empresa_suite.h"
#include "suite/esquema.h"
#include "suite/servicos_sqlite.h"

namespace {

// Each entry is found by company, month and position. The stored record supplies the fields, and
// the date comes from its own column.
class LancamentosContabeisSqlite : public IAccountingEntries {
  public:
    HRESULT Inicializa(const std::string& bsEmpresa, uint16_t, int32_t) override {
        return empresa_.Abre(bsEmpresa);
    }

    // The position only counts as current when the entry exists: the same position is given back
    // on success and 0 otherwise.
    HRESULT CurrentPosition(uint16_t iMesAno, int32_t lPosicao, int32_t* lPosicaoAtual) override {
        REG_LANCAMENTO_CNLC cnlc;
        const HRESULT hr = LeCnlc(iMesAno, lPosicao, cnlc);
        *lPosicaoAtual = SUCCEEDED(hr) ? lPosicao : 0;
        return hr;
    }

    HRESULT ReadEntry(int32_t lPosicao, uint16_t iMesAno, REG_LANCAMENTO_CONTABIL& reg) override {
        reg = REG_LANCAMENTO_CONTABIL{};
        REG_LANCAMENTO_CNLC cnlc;
        int64_t data = 0;
        // The record and the date are read from the same row in two queries; a failure of either
        // leaves reg zeroed.
        HRESULT hr = LeCnlc(iMesAno, lPosicao, cnlc);
        if (SUCCEEDED(hr)) {
            hr = empresa_.LeNumero(
                "SELECT data FROM lancamentos WHERE empresa = ?1 AND mesano = ?2 AND posicao = ?3",
                &data, iMesAno, lPosicao);
        }
        if (FAILED(hr)) {
            return hr;
        }
        reg.lDocumento = cnlc.lDocumento;
        reg.lComplemento = cnlc.lComplemento;
        reg.vValor = cnlc.vValor;
        reg.iHistorico = cnlc.iHistorico;
        reg.iFilial = cnlc.iFilial;
        // The date comes from the data column, converted by DataDaColuna, not from the stored
        // record.
        reg.iData = DataDaColuna(data);
        // When cExcluido is 1, the debit and credit accounts stay zero from the reset at the top.
        if (cnlc.cExcluido != 1) {
            reg.iContaDebito = cnlc.iContaDebito;
            reg.iContaCredito = cnlc.iContaCredito;
        }
        return S_OK;
    }

    // Nothing is held beyond the company, so there is nothing to release.
    HRESULT Finaliza() override { return S_OK; }

  private:
    // Reads the record column of the entry at (company, month, position) into cnlc.
    HRESULT LeCnlc(uint16_t iMesAno, int32_t lPosicao, REG_LANCAMENTO_CNLC& cnlc) {
        return empresa_.LeRegistro(
            "SELECT registro FROM lancamentos WHERE empresa = ?1 AND mesano = ?2 AND posicao = ?3",
            cnlc, iMesAno, lPosicao);
    }

    EmpresaSuite empresa_;
};

}  // namespace

std::unique_ptr<ServicoSuite> NovosLancamentosContabeisSqlite() {
    return std::make_unique<LancamentosContabeisSqlite>();
}
