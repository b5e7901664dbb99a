/*
 * Reads a statement file whole into a string and cuts that string into lines. LeArquivoImportado
 * refuses anything but a regular file, reads until end of file in growing blocks, converts UTF-16
 * text and drops trailing zero bytes. LinhasTexto then removes the carriage returns of that same
 * string in place and hands out views into it. The string must therefore outlive the LinhasTexto
 * and stay unchanged while its lines are in use.
 */
#include "client/importacao/leitura_arquivo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "client/importacao/codificacao.h"
#include "foundation/descritor.h"

namespace {

// The smallest buffer and the smallest growth step. The size from fstat only sizes the first read,
// so reading goes on until read returns 0.
constexpr size_t kBlocoMinimo = 64 * 1024;

}  // namespace

bool LeArquivoImportado(const std::string& caminho, TextoArquivo* conteudo) {
    // Not blocking, so that a pipe without a writer cannot hold the import before the check below.
    const Descritor arquivo(::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    // The fstat and S_ISREG check run on the opened descriptor, so the open file is the one that
    // was checked; a folder, device or pipe gives false before any read.
    struct stat st {};
    if (arquivo.fd() < 0 || ::fstat(arquivo.fd(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    std::string& texto = conteudo->texto;
    texto.resize(std::max<size_t>(static_cast<size_t>(st.st_size), kBlocoMinimo));
    size_t lidos = 0;
    for (;;) {
        // A full buffer is not end of file. A 300000-byte file fills its 300000-byte buffer, which
        // then grows by max(65536, 150000) = 150000 so that one more read can return 0, or the
        // bytes the file gained meanwhile.
        if (lidos == texto.size()) {
            texto.resize(texto.size() + std::max(kBlocoMinimo, texto.size() / 2));
        }
        const ssize_t n = ::read(arquivo.fd(), texto.data() + lidos, texto.size() - lidos);
        // A read cut by a signal is retried, not taken as a failure.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        lidos += static_cast<size_t>(n);
    }
    // Drops the unused tail of the buffer. An empty file ends here with 0 bytes out of 65536.
    texto.resize(lidos);
    // Conversion comes before the zero trim because in UTF-16 an ASCII character carries a zero
    // byte, which the trim could otherwise cut from the last character.
    ConverteUtf16(texto);
    // npos means the text is empty or all zero bytes; both leave an empty text and still return
    // true.
    const size_t fim = texto.find_last_not_of('\0');
    texto.resize(fim == std::string::npos ? 0 : fim + 1);
    return true;
}

LinhasTexto::LinhasTexto(std::string& texto) {
    std::erase(texto, '\r');
    resto_ = texto;
    if (!texto.empty()) {
        // One line per line feed, plus one for a last line without a feed. "a\n\nb" gives 2 + 1 =
        // 3, "a\n" gives 1 + 0 = 1, and a text of only carriage returns is empty after the erase
        // and keeps 0.
        quantidade_ = static_cast<uint64_t>(std::count(texto.begin(), texto.end(), '\n')) +
                      (texto.back() == '\n' ? 0 : 1);
    }
}

std::string_view LinhasTexto::Proxima() {
    // With no line feed left, substr(0, npos) yields the whole rest and the rest becomes empty, so
    // a call past Quantidade() returns an empty view.
    const size_t quebra = resto_.find('\n');
    const std::string_view linha = resto_.substr(0, quebra);
    resto_.remove_prefix(quebra == std::string_view::npos ? resto_.size() : quebra + 1);
    return linha;
}
