/*
 * Reads the complement text of a journal entry from a file at a byte offset, and picks pieces out
 * of that text. LeComplemento opens, reads and closes the file in one call, mapping any errno to a
 * record-file code through CodigoDoErroComplemento. The line and integer helpers only parse text
 * already read.
 */
#include "server/reconciliation/complemento_lancamento.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "server/storage/record_file_codes.h"

int CodigoDoErroComplemento(int erro) {
    switch (erro) {
        case ENOENT:
        case ENOTDIR:
            return kErroArquivoNaoEncontrado;
        case EACCES:
        case EPERM:
            return kErroAcessoNegado;
        case EMFILE:
        case ENFILE:
            return kErroMuitosArquivosAbertos;
        // Every other errno, EIO included, is reported as a hardware error.
        default:
            return kErroHardware;
    }
}

namespace {

// Reads up to `tamanho` bytes at `offset`, retrying short reads; -1 on failure.
ssize_t LeEm(int fd, char* destino, size_t tamanho, off_t offset) {
    // Short reads are continued from where they stopped, and end of file ends the loop early, so
    // fewer bytes than asked can be returned.
    size_t lidos = 0;
    while (lidos < tamanho) {
        const ssize_t n =
            ::pread(fd, destino + lidos, tamanho - lidos, offset + static_cast<off_t>(lidos));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        lidos += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(lidos);
}

}  // namespace

int LeBytesComplemento(int fd, uint32_t offset, std::string& bytes) {
    char lidos[kLeituraComplemento];
    const ssize_t n = LeEm(fd, lidos, sizeof lidos, static_cast<off_t>(offset));
    if (n < 0) {
        bytes.clear();
        // errno is mapped here, straight after the read, before anything else can change it.
        return CodigoDoErroComplemento(errno);
    }
    bytes.assign(lidos, static_cast<size_t>(n));
    return 0;
}

int LeComplemento(const std::string& caminho, uint32_t offset, std::string& texto) {
    texto.clear();
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return CodigoDoErroComplemento(errno);
    }
    std::string bytes;
    const int rc = LeBytesComplemento(fd, offset, bytes);
    ::close(fd);
    if (rc != 0) {
        return rc;
    }
    size_t fim = 0;
    // Example: the bytes "AB\rCD" give "AB\r", keeping the carriage return, and "AB" followed by
    // NUL gives "AB". Without either, at most 255 characters are kept.
    while (fim < bytes.size() && fim < kTamanhoComplemento && bytes[fim] != '\0') {
        if (bytes[fim++] == '\r') {
            break;
        }
    }
    texto.assign(bytes, 0, fim);
    return 0;
}

std::string LinhaDoComplemento(const std::string& texto, int32_t n) {
    size_t inicio = 0;
    for (int32_t linha = 1; linha <= n; ++linha) {
        // Example: "a\nb\nc" gives "b" for n = 2 and the whole text for n = 3, since "c" has no
        // separator. An n of 0 or less also gives the whole text.
        const size_t fim = texto.find_first_of("\n\r", inicio);
        if (fim == std::string::npos) {
            break;
        }
        if (linha == n) {
            return texto.substr(inicio, fim - inicio);
        }
        inicio = fim + 1;
    }
    return texto;
}

int32_t InteiroInicial(std::string_view texto) {
    size_t i = 0;
    while (i < texto.size() && (texto[i] == ' ' || texto[i] == '\t')) {
        ++i;
    }
    bool negativo = false;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) {
        negativo = texto[i++] == '-';
    }
    const int64_t limite = negativo ? -int64_t{std::numeric_limits<int32_t>::min()}
                                    : std::numeric_limits<int32_t>::max();
    int64_t valor = 0;
    for (; i < texto.size() && texto[i] >= '0' && texto[i] <= '9'; ++i) {
        valor = valor * 10 + (texto[i] - '0');
        // Clamping at each step keeps valor at most 2^31 before the next multiply, so it never
        // overflows, and later digits are still consumed. The negative limit is one larger, so
        // "-2147483648" is exact and "-99999999999" gives INT32_MIN.
        if (valor >= limite) {
            valor = limite;
        }
    }
    return static_cast<int32_t>(negativo ? -valor : valor);
}
