/*
 * Collects bytes in a buffer and writes it once it reaches 64 KB, or when Termina is called.
 * Partial writes and EINTR are retried. A zero-byte write or any other error marks the output
 * failed and discards what remains.
 */
#include "server/reports/builder/file_output.h"

#include <unistd.h>

#include <cerrno>

namespace {

constexpr size_t kBloco = 64 * 1024;

}  // namespace

void SaidaArquivo::Escreve(std::string_view bytes) {
    if (falhou_) {
        return;
    }
    buffer_ += bytes;
    if (buffer_.size() >= kBloco) {
        Descarrega();
    }
}

void SaidaArquivo::Descarrega() {
    std::string_view resto = buffer_;
    while (!resto.empty() && !falhou_) {
        const ssize_t n = ::write(fd_, resto.data(), resto.size());
        if (n > 0) {
            resto.remove_prefix(static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            falhou_ = true;
        }
    }
    buffer_.clear();
}

bool SaidaArquivo::Termina() {
    Descarrega();
    return !falhou_;
}
