// The report models of this machine's installation.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "server/host/typelib/modelos_instalacao.h"
#include "server/host/typelib/report_errors.h"
#include "server/reports/builder/report_folder.h"
#include "server/reports/builder/report_model.h"
#include "server/reports/servicos_locais.h"
#include "server/statements/report_folder_file.h"

namespace {

constexpr std::string_view kExtensao = ".modelo";

// Accepts names longer than the extension that end with it in any letter case. For example,
// "Caixa.MODELO" passes and a bare ".modelo" does not.
bool NomeDeModelo(std::string_view nome) {
    if (nome.size() <= kExtensao.size()) {
        return false;
    }
    const std::string_view fim = nome.substr(nome.size() - kExtensao.size());
    for (size_t i = 0; i < fim.size(); ++i) {
        const char c = fim[i] >= 'A' && fim[i] <= 'Z' ? char(fim[i] - 'A' + 'a') : fim[i];
        if (c != kExtensao[i]) {
            return false;
        }
    }
    return true;
}

class ModelosLocais final : public IReportModels {
  public:
    HRESULT ListModels(std::vector<std::string>& nomes) override {
        nomes.clear();
        PastaRelatorios pasta;
        if (const HRESULT hr = pasta.Abre(); FAILED(hr)) {
            return hr;
        }
        // A separate descriptor is opened for fdopendir because closedir closes the descriptor it
        // is given, while pasta keeps its own.
        const int fd = ::openat(pasta.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* lista = fd < 0 ? nullptr : ::fdopendir(fd);
        if (lista == nullptr) {
            if (fd >= 0) {
                ::close(fd);
            }
            // Any failure to open the listing is reported as E_ACCESSDENIED.
            return E_ACCESSDENIED;
        }
        while (const dirent* entrada = ::readdir(lista)) {
            struct stat info {};
            // Only regular files count. AT_SYMLINK_NOFOLLOW keeps symbolic links out, even ones
            // that point to a model file.
            if (NomeDeModelo(entrada->d_name) &&
                ::fstatat(pasta.fd(), entrada->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode)) {
                nomes.emplace_back(entrada->d_name);
            }
        }
        ::closedir(lista);
        return S_OK;
    }

    HRESULT ReadModel(const std::string& nome, std::string& bytes) override {
        bytes.clear();
        // The name must pass both the extension check and ConfereNomeEnviado before the folder is
        // opened.
        if (!NomeDeModelo(nome) || FAILED(ConfereNomeEnviado(nome))) {
            return E_INVALIDARG;
        }
        PastaRelatorios pasta;
        HRESULT hr = pasta.Abre();
        if (SUCCEEDED(hr)) {
            hr = pasta.LeArquivo(nome, kTamanhoMaximoModelo, &bytes);
        }
        // S_FALSE from LeArquivo is reported as an invalid model. Other results pass through
        // unchanged.
        return hr == S_FALSE ? kModeloRelatorioInvalido : hr;
    }
};

}  // namespace

std::unique_ptr<ServicoSuite> NovosModelosLocais() {
    return std::make_unique<ModelosLocais>();
}
