/*
 * Finds a company's id by its name in suite.db and opens the database for that company.
 * EmpresaSuite::Abre keeps the database only once IdEmpresa has found the company, so after any
 * failure Aberta is false and every query helper answers E_UNEXPECTED.
 */
#include "suite/empresa_suite.h"

HRESULT IdEmpresa(BancoSuite& banco, std::string_view nome, int64_t* id) {
    Comando cmd = banco.Prepara("SELECT id FROM empresas WHERE nome = ?1");
    cmd.Liga(1, nome);
    if (cmd.Proximo()) {
        *id = cmd.Inteiro(0);
        return S_OK;
    }
    // Falhou separates a query error from a name with no row; names compare without regard to
    // letter case, as the schema declares nome with COLLATE NOCASE.
    return cmd.Falhou() ? SUITE_E_BANCO : SUITE_E_EMPRESA;
}

HRESULT EmpresaSuite::Abre(const std::string& empresa) {
    // Reset first, so a failed reopen leaves the object closed instead of still pointing at the
    // company opened before.
    banco_.reset();
    const std::string caminho = CaminhoBancoSuite();
    if (caminho.empty()) {
        return SUITE_E_BANCO;
    }
    std::unique_ptr<BancoSuite> banco;
    HRESULT hr = BancoSuite::Abre(caminho, false, banco);
    if (SUCCEEDED(hr)) {
        hr = IdEmpresa(*banco, empresa, &id_);
    }
    if (SUCCEEDED(hr)) {
        banco_ = std::move(banco);
    }
    return hr;
}
