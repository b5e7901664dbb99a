/*
 * Reads a window of a file in the reports folder. AbrePastaDoNome checks the name and opens the
 * folder, the file is opened relative to that folder without following a link, and its size from
 * fstat bounds how much is read.
 */
#include "server/statements/report_folder_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "foundation/descritor.h"
#include "server/host/typelib/itqcl_relatorio_arquivo.h"
#include "server/statements/report_folder_file.h"

HRESULT LeArquivoRelatorios(const std::string& pasta, std::string_view nome, int64_t deslocamento,
                            int32_t tamanho, std::string* dados, int64_t* total) {
    int fd = -1;
    if (const HRESULT hr = AbrePastaDoNome(pasta, nome, &fd); FAILED(hr)) {
        return hr;
    }
    const Descritor dir(fd);
    const std::string alvo(nome);
    const Descritor arquivo(
        ::openat(dir.fd(), alvo.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (arquivo.fd() < 0) {
        return errno == ENOENT ? kArquivoRelatorioAusente : E_ACCESSDENIED;
    }
    struct stat info {};
    if (::fstat(arquivo.fd(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return E_ACCESSDENIED;
    }
    *total = info.st_size;
    // For example, size 10, offset 8 and tamanho 4 give min(2, 4) = 2 bytes; an offset at or past
    // the end gives 0 bytes and S_OK.
    const int64_t resta = deslocamento < info.st_size ? info.st_size - deslocamento : 0;
    dados->resize(static_cast<size_t>(std::min<int64_t>(resta, tamanho)));
    size_t lidos = 0;
    while (lidos < dados->size()) {
        const ssize_t n = ::pread(arquivo.fd(), dados->data() + lidos, dados->size() - lidos,
                                  static_cast<off_t>(deslocamento) + static_cast<off_t>(lidos));
        // The file ended before fstat's size, for instance because it shrank; the trailing resize
        // keeps only the bytes read.
        if (n == 0) {
            break;
        }
        if (n < 0 && errno != EINTR) {
            return E_ACCESSDENIED;
        }
        lidos += n > 0 ? static_cast<size_t>(n) : 0;
    }
    dados->resize(lidos);
    return S_OK;
}
