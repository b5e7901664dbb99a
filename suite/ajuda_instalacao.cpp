/*
 * Finds the help pages installed beside the running program and copies them into an installation.
 * Every copied entry is then given the access of the destination's parent folder. AjudaDoPrograma
 * finds the executable through /proc/self/exe, and CopiaAjuda reports any failure as E_FAIL with a
 * message in erro.
 */
#include "suite/ajuda_instalacao.h"

#include "foundation/acesso_arquivos.h"

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

std::string AjudaDoPrograma() {
    char caminho[4096];
    // readlink writes no terminating NUL, so the string is built from the length it returns; one
    // byte of the buffer is held back.
    const ssize_t n = ::readlink("/proc/self/exe", caminho, sizeof caminho - 1);
    if (n <= 0) {
        return {};
    }
    const fs::path programa(std::string(caminho, static_cast<size_t>(n)));
    const fs::path ajuda =
        (programa.parent_path() / ".." / "share" / "vozerovire" / "ajuda").lexically_normal();
    std::error_code ec;
    return fs::is_directory(ajuda, ec) ? ajuda.string() : std::string();
}

HRESULT CopiaAjuda(const std::string& origem, const std::string& destino, std::string& erro) {
    std::error_code ec;
    fs::copy(origem, destino,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing |
                 fs::copy_options::skip_symlinks,
             ec);
    if (ec) {
        erro = "não foi possível copiar a ajuda de " + origem + " para " + destino + " (" +
               ec.message() + ")";
        return E_FAIL;
    }
    // The guide takes the installation's access, as everything else made in it.
    const AcessoArquivos acesso = AcessoDaPasta(fs::path(destino).parent_path().string());
    bool aplicado = AplicaAcessoCaminho(destino, acesso, true);
    // Once one entry fails, aplicado stays false and the && skips later calls; an iteration error
    // lands in ec, which is checked after the loop.
    for (const auto& entrada : fs::recursive_directory_iterator(destino, ec)) {
        aplicado = aplicado &&
                   AplicaAcessoCaminho(entrada.path().string(), acesso, entrada.is_directory(ec));
    }
    if (ec || !aplicado) {
        erro = "não foi possível dar à ajuda em " + destino + " o acesso da instalação";
        return E_FAIL;
    }
    return S_OK;
}
