#include "server/statements/report_folder_remove.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/descritor.h"
#include "foundation/nome_relatorio_temporario.h"
#include "server/host/typelib/itqcl_relatorio_arquivo.h"
#include "server/statements/report_folder_file.h"

HRESULT RemoveArquivoRelatorios(const std::string& pasta, std::string_view nome) {
    if (const HRESULT hr = ConfereNomeEnviado(nome); FAILED(hr)) {
        return hr;
    }
    if (!EhNomeRelatorioTemporario(nome)) {
        return E_ACCESSDENIED;
    }
    int fd = -1;
    if (const HRESULT hr = AbrePastaDoNome(pasta, nome, &fd); FAILED(hr)) {
        return hr;
    }
    const Descritor dir(fd);
    const std::string alvo(nome);
    struct stat info {};
    if (::fstatat(dir.fd(), alvo.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? kArquivoRelatorioAusente : E_ACCESSDENIED;
    }
    if (!S_ISREG(info.st_mode)) {
        return E_ACCESSDENIED;
    }
    // unlinkat removes a name, never what a link points to: a file swapped for a link after the
    // check above loses only the link.
    if (::unlinkat(dir.fd(), alvo.c_str(), 0) != 0) {
        return errno == ENOENT ? kArquivoRelatorioAusente : E_ACCESSDENIED;
    }
    return S_OK;
}
