/*
 * Sets up the context the customer report parts share. Inicializa resets the object, stores the
 * company, user and session, and resolves the accounting ("CN") and module ("CL") folders. It then
 * reads the user's branches, the restricted histories and a balances server, in that order,
 * stopping at the first failure and keeping its HRESULT in pronto_. FilialVisivel reads the branch
 * table loaded there.
 */
#include "server/reports/clientes/contexto_clientes.h"

#include <algorithm>
#include <array>

#include "foundation/paths.h"
#include "foundation/suite/parametros_empresa.h"
#include "foundation/suite/permissao_historico.h"

namespace {

// The server fills a fixed buffer; the restricted codes are those before its first 0.
constexpr size_t kMaximoRestritos = 100;
constexpr int32_t kMaiorFilial = 999;

HRESULT LeRestritos(const std::string& empresa, uint16_t usuario, std::vector<int16_t>& saida) {
    std::unique_ptr<IHistoryPermissions> permissoes;
    HRESULT hr =
        CriaEInicializa(permissoes, [&](IHistoryPermissions& p) { return p.Inicializa(empresa); });
    std::array<int16_t, kMaximoRestritos> codigos{};
    if (SUCCEEDED(hr)) {
        hr = permissoes->RestrictedHistories(usuario, codigos);
    }
    if (SUCCEEDED(hr)) {
        saida.assign(codigos.begin(), std::find(codigos.begin(), codigos.end(), 0));
    }
    return hr;
}

bool LeAnoQuatroDigitos(const std::string& empresa) {
    std::unique_ptr<ICompanyParameters> parametros;
    int32_t ano = 0;
    if (SUCCEEDED(CriaEInicializa(
            parametros, [&](ICompanyParameters& p) { return p.Inicializa(empresa, 0, 0); }))) {
        parametros->FourDigitYear(&ano);
    }
    // False also when the parameters server cannot be created.
    return ano != 0;
}

}  // namespace

HRESULT CContextoClientes::Inicializa(const std::string& bsNome, uint16_t iUsuario,
                                      int32_t lNumeroSessao) {
    *this = CContextoClientes();
    empresa_ = bsNome;
    usuario_ = iUsuario;
    sessao_ = lNumeroSessao;
    // Both folders must resolve before any server is read.
    if (!CaminhoEmpresa("CN", bsNome, diretorioContabil_) ||
        !CaminhoEmpresa("CL", bsNome, diretorio_)) {
        pronto_ = E_FAIL;
        return 1;
    }
    HRESULT hr = LeFiliaisDoUsuario(bsNome, iUsuario, filiais_);
    if (SUCCEEDED(hr)) {
        hr = LeRestritos(bsNome, iUsuario, restritos_);
    }
    if (SUCCEEDED(hr)) {
        hr = CriaEInicializa(saldos_, [&](IAccountingBalances& s) {
            return s.Inicializa(bsNome, iUsuario, lNumeroSessao, 0);
        });
    }
    if (FAILED(hr)) {
        pronto_ = hr;
        return hr;
    }
    // Read only once everything else succeeded; its failure does not fail Inicializa.
    anoQuatroDigitos_ = LeAnoQuatroDigitos(bsNome);
    pronto_ = S_OK;
    return S_OK;
}

bool CContextoClientes::FilialVisivel(int32_t filial) const {
    // Only branches 0 to 999 are looked up, offset by kInicioTabelaFiliais; others are false
    // without touching the table.
    return filial >= 0 && filial <= kMaiorFilial &&
           filiais_[kInicioTabelaFiliais + static_cast<size_t>(filial)] != 0;
}
