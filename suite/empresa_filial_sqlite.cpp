// Branches, the company's parameters and its document registers.
#include "foundation/suite/documentos.h"
#include "foundation/suite/filial.h"
#include "foundation/suite/parametros_empresa.h"
#include "suite/empresa_suite.h"
#include "suite/esquema.h"
#include "suite/servicos_sqlite.h"

namespace {

// The company's own record; parameter 1 is the company id that EmpresaSuite found in Abre. Both
// CompanyPeriod and ParametrosEmpresaSqlite::Refresh use it.
constexpr const char* kSqlEmpresa = "SELECT registro FROM empresas WHERE id = ?1";

// Keeps no state but the opened company: each method runs a new query, and before a successful
// Inicializa each one gets E_UNEXPECTED from LeRegistro or LeNumero.
class FilialSqlite : public ITQCN_Filial {
  public:
    HRESULT ReadParameters(REG_PARAMETROS_FILIAL& reg) override {
        return empresa_.LeRegistro("SELECT parametros_filial FROM empresas WHERE id = ?1", reg);
    }

    // The user and the session are not used; the branch server needs only the company.
    HRESULT Inicializa(const std::string& bsEmpresa, uint16_t, int32_t) override {
        return empresa_.Abre(bsEmpresa);
    }

    // The count is the highest branch number, not the number of rows: branches 1, 2 and 5 give 5.
    // The cast keeps only the low 16 bits. *n is written even when hr fails, and is then 0,
    // because LeNumero zeroes its output first.
    HRESULT CountBranches(uint16_t* n) override {
        int64_t maior = 0;
        const HRESULT hr =
            empresa_.LeNumero("SELECT MAX(numero) FROM filiais WHERE empresa = ?1", &maior);
        *n = static_cast<uint16_t>(maior);
        return hr;
    }

    HRESULT Le(uint16_t iFilial, REG_FILIAL& reg) override {
        const HRESULT hr = empresa_.LeRegistro(
            "SELECT registro FROM filiais WHERE empresa = ?1 AND numero = ?2", reg, iFilial);
        // A missing branch becomes S_FALSE with a zeroed record, so a gap in the numbering is not
        // an error; every other failure passes through unchanged.
        return hr == SUITE_E_NAOENCONTRADO ? S_FALSE : hr;
    }

    HRESULT CompanyPeriod(uint16_t* iDataInicio, uint16_t* iDataFim) override {
        REG_EMPRESA reg;
        // LeRegistro zeroes reg before it reads, so on failure both dates come out as 0.
        const HRESULT hr = empresa_.LeRegistro(kSqlEmpresa, reg);
        *iDataInicio = reg.iDataInicioPeriodo;
        *iDataFim = reg.iDataFimPeriodo;
        return hr;
    }

  private:
    EmpresaSuite empresa_;
};

// Inicializa opens the company, and Refresh then caches the company record and the user's
// permission. The getters serve only that cache and check only that the company is open, so they
// see changes in suite.db only after another Refresh.
class ParametrosEmpresaSqlite : public ICompanyParameters {
  public:
    // Before a successful Abre, the output is 0 and the result is E_UNEXPECTED.
    HRESULT PeriodStart(uint16_t* iData) override {
        *iData = empresa_.Aberta() ? registro_.iDataInicioPeriodo : 0;
        return empresa_.Aberta() ? S_OK : E_UNEXPECTED;
    }
    HRESULT PeriodEnd(uint16_t* iData) override {
        *iData = empresa_.Aberta() ? registro_.iDataFimPeriodo : 0;
        return empresa_.Aberta() ? S_OK : E_UNEXPECTED;
    }

    HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario, int32_t) override {
        // Stored before Abre because Refresh binds it as parameter 2 of the permission query.
        usuario_ = iUsuario;
        const HRESULT hr = empresa_.Abre(bsEmpresa);
        return FAILED(hr) ? hr : Refresh();
    }

    HRESULT Refresh() override {
        HRESULT hr = empresa_.LeRegistro(kSqlEmpresa, registro_);
        // The permission is read only after the company record has been read. A user with no row
        // leaves permissao_ at 0 with S_OK, so Permission reports false.
        if (SUCCEEDED(hr)) {
            hr = empresa_.LeNumero(
                "SELECT permissao FROM usuarios WHERE empresa = ?1 AND numero = ?2", &permissao_,
                usuario_);
        }
        return hr;
    }

    HRESULT ReadCompany(REG_EMPRESA& reg) override {
        // reg receives the cached record whatever the result.
        reg = registro_;
        return empresa_.Aberta() ? S_OK : E_UNEXPECTED;
    }
    HRESULT FourDigitYear(int32_t* bAnoQuatroDigitos) override {
        *bAnoQuatroDigitos = registro_.cAnoQuatroDigitos != 0;
        return empresa_.Aberta() ? S_OK : E_UNEXPECTED;
    }
    HRESULT Permission(int32_t* bPermissao) override {
        *bPermissao = permissao_ != 0;
        return empresa_.Aberta() ? S_OK : E_UNEXPECTED;
    }

  private:
    EmpresaSuite empresa_;
    uint16_t usuario_ = 0;
    REG_EMPRESA registro_{};
    int64_t permissao_ = 0;
};

// Both kinds of document rows share one table and differ only in the tipo column. LeRegistro binds
// its keys in order, so ?2 gets the kind and ?3 the number.
class DocumentosSqlite : public IDocumentRegisters {
  public:
    HRESULT Inicializa(const std::string& bsEmpresa, uint16_t, int32_t) override {
        return empresa_.Abre(bsEmpresa);
    }
    HRESULT ReadPaymentForm(uint16_t iDocumento, _REG_DOCUMENTOPS& reg) override {
        // A missing document gives SUITE_E_NAOENCONTRADO with a zeroed record, unlike
        // FilialSqlite::Le, which turns that into S_FALSE.
        return empresa_.LeRegistro(kSqlDocumento, reg, kDocumentoFormaPagamento, iDocumento);
    }
    HRESULT ReadDocumentType(uint16_t iTipo, tagREG_CADDOCPS& reg) override {
        return empresa_.LeRegistro(kSqlDocumento, reg, kDocumentoTipo, iTipo);
    }

  private:
    static constexpr const char* kSqlDocumento =
        "SELECT registro FROM documentos WHERE empresa = ?1 AND tipo = ?2 AND numero = ?3";
    EmpresaSuite empresa_;
};

}  // namespace

// Each factory returns an unopened service; Inicializa has to succeed before its other calls read
// anything.
std::unique_ptr<ServicoSuite> NovaFilialSqlite() {
    return std::make_unique<FilialSqlite>();
}
std::unique_ptr<ServicoSuite> NovosParametrosEmpresaSqlite() {
    return std::make_unique<ParametrosEmpresaSqlite>();
}
std::unique_ptr<ServicoSuite> NovosDocumentosSqlite() {
    return std::make_unique<DocumentosSqlite>();
}
