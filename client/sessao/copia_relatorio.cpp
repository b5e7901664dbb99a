/*
 * Copies the three files of a report the server wrote into a local folder, and asks the server to
 * remove them. Each file is read in pieces by offset into a ".parcial" file and is renamed over
 * the destination only after every piece arrived. The files go in the order .pdf, .xlsx, .csv, and
 * the first failure stops the rest; copies already made stay.
 */
#include "client/sessao/copia_relatorio.h"

#include <filesystem>
#include <fstream>

#include "foundation/paths.h"
#include "server/host/rpc/remote_server.h"
#include "server/host/typelib/itqcl_relatorio_arquivo.h"

namespace {

constexpr const char* kExtensoes[] = {".pdf", ".xlsx", ".csv"};

// One file from the server into `destino`, through a temporary file beside it.
HRESULT CopiaArquivo(ITQCL_RelatorioArquivo& arquivos, const std::string& nome,
                     const std::string& destino) {
    const std::string temporario = destino + ".parcial";
    std::ofstream saida(temporario, std::ios::binary | std::ios::trunc);
    if (!saida) {
        return E_ACCESSDENIED;
    }
    HRESULT hr = S_OK;
    int64_t lido = 0;
    int64_t total = 0;
    // The total comes with each read, and the loop ends once lido reaches it. A total of 0 ends
    // after one read with an empty file.
    do {
        std::string pedaco;
        hr = arquivos.LeArquivoRelatorio(nome, lido, kMaiorPedacoRelatorio, &pedaco, &total);
        // An empty piece before the total would loop forever without progress, so it counts as a
        // failure.
        if (SUCCEEDED(hr) && pedaco.empty() && lido < total) {
            hr = E_FAIL;
        }
        if (FAILED(hr)) {
            break;
        }
        saida.write(pedaco.data(), static_cast<std::streamsize>(pedaco.size()));
        lido += static_cast<int64_t>(pedaco.size());
    } while (lido < total);
    saida.close();
    std::error_code erro;
    // !saida catches a failed write or close. The comma expression runs rename only when the
    // stream is good, then tests the error it set.
    if (SUCCEEDED(hr) && (!saida || (std::filesystem::rename(temporario, destino, erro), erro))) {
        hr = E_ACCESSDENIED;
    }
    if (FAILED(hr)) {
        // On any failure the temporary file is removed, and the removal's own error is ignored.
        std::filesystem::remove(temporario, erro);
    }
    return hr;
}

}  // namespace

bool ServidorEmOutraMaquina() {
    return rivedu::ServidorRemotoRegistrado().has_value();
}

HRESULT CopiaArquivosRelatorio(ITQCL_Conciliacao& objeto, const std::string& nome,
                               const std::string& pasta) {
    ITQCL_RelatorioArquivo* arquivos = ExtensaoArquivo(objeto);
    if (!arquivos) {
        return E_NOINTERFACE;
    }
    for (const char* extensao : kExtensoes) {
        const std::string arquivo = nome + extensao;
        if (const HRESULT hr = CopiaArquivo(*arquivos, arquivo, JuntaCaminho(pasta, arquivo));
            FAILED(hr)) {
            return hr;
        }
    }
    return S_OK;
}

void RemoveArquivosRelatorioDoServidor(ITQCL_Conciliacao& objeto, const std::string& nome) {
    ITQCL_RelatorioArquivo* arquivos = ExtensaoArquivo(objeto);
    if (!arquivos) {
        return;
    }
    for (const char* extensao : kExtensoes) {
        // The results are ignored; a file that stays on the server does not stop the others.
        arquivos->RemoveArquivoRelatorio(nome + extensao);
    }
}
