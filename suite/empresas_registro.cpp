// The company list of this machine: the companies of its hive.
#include "foundation/registry.h"
#include "foundation/suite/empresas_modulo.h"
#include "suite/servicos_sqlite.h"

namespace {

// Lists a company when its key under Empresas in HKEY_LOCAL_MACHINE holds a text value named after
// the module. The value's content is read but not used.
class EmpresasDoRegistro final : public IModuleCompanies {
  public:
    HRESULT ListCompanies(const std::string& modulo, std::vector<std::string>& empresas) override {
        empresas.clear();
        CRegistro raiz;
        std::vector<std::string> nomes;
        // If the root key can't be opened or its subkeys can't be listed, the result is an empty
        // list with S_OK, not an error.
        if (raiz.AbreVozerovire(HKEY_LOCAL_MACHINE, "Empresas") != 0 ||
            raiz.Subchaves(nomes) != 0) {
            return S_OK;
        }
        for (const std::string& nome : nomes) {
            CRegistro chave;
            std::string pasta;
            // A company whose key or module value can't be read is simply left out.
            if (chave.AbreVozerovire(HKEY_LOCAL_MACHINE, "Empresas\\" + nome) == 0 &&
                chave.LeTexto(modulo, pasta) == 0) {
                empresas.push_back(nome);
            }
        }
        return S_OK;
    }
};

}  // namespace

std::unique_ptr<ServicoSuite> NovasEmpresasDoRegistro() {
    return std::make_unique<EmpresasDoRegistro>();
}
