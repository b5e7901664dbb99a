/*
 * Writes the errors file only when it is needed. The first Adiciona opens it, truncating any older
 * file without following a link, and writes the header marks. Each entry then goes through
 * EscreveLinha, which turns control bytes into blanks. Fecha writes the footer marks and closes
 * the file. The first write or close failure is kept in erro_, and it stops every later write.
 * Fecha then removes the partial file.
 */
#include "client/importacao/arquivo_erros.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "client/importacao/caracteres_controle.h"
#include "foundation/acesso_arquivos.h"
#include "foundation/text.h"

namespace {

constexpr std::string_view kNomeArquivoErros = "ArqErros.txt";

// Converted once to Windows-1252 so the marks share the entries' encoding.
const std::string kMarcaCabecalho = Utf8ParaCp1252("LINHA DESCONSIDERADA - CABEÇALHO");
const std::string kMarcaRodape = Utf8ParaCp1252("LINHA DESCONSIDERADA - RODAPÉ");

}  // namespace

std::string CaminhoArquivoErros(std::string_view arquivoImportado) {
    const size_t barra = arquivoImportado.rfind('/');
    // Keeps everything up to and including the last slash. So "/junho.ofx" gives "/ArqErros.txt",
    // and a bare name gives the fixed name alone.
    std::string caminho(barra == std::string_view::npos ? std::string_view()
                                                        : arquivoImportado.substr(0, barra + 1));
    caminho += kNomeArquivoErros;
    return caminho;
}

ArquivoErros::ArquivoErros(std::string caminho, uint64_t cabecalhos, uint64_t rodapes)
    : caminho_(std::move(caminho)), cabecalhos_(cabecalhos), rodapes_(rodapes) {}

ArquivoErros::~ArquivoErros() {
    if (arquivo_) {
        std::fclose(arquivo_);
    }
}

bool ArquivoErros::Abre() {
    // A link planted under the fixed name is not followed: the file is written where it is named.
    const int fd = AbreCriando(caminho_, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        erro_ = errno;
        return false;
    }
    arquivo_ = ::fdopen(fd, "wb");
    if (!arquivo_) {
        erro_ = errno;
        ::close(fd);
        return false;
    }
    for (uint64_t i = 0; i < cabecalhos_; ++i) {
        EscreveLinha(kMarcaCabecalho);
    }
    return true;
}

void ArquivoErros::Escreve(std::string_view texto) {
    if (arquivo_ && erro_ == 0 &&
        std::fwrite(texto.data(), 1, texto.size(), arquivo_) != texto.size()) {
        // A short write that leaves errno at 0 still records EIO, so erro_ turns nonzero, later
        // writes stop and Fecha fails.
        erro_ = errno != 0 ? errno : EIO;
    }
}

void ArquivoErros::EscreveLinha(std::string_view texto) {
    for (size_t controle; (controle = PosicaoControle(texto)) != std::string_view::npos;
         texto.remove_prefix(controle + 1)) {
        Escreve(texto.substr(0, controle));
        Escreve(" ");
    }
    Escreve(texto);
    Escreve("\n");
}

void ArquivoErros::Adiciona(std::string_view entrada) {
    // The count rises even when opening fails. Later entries therefore never retry the open, and
    // Fecha sees entries with no file and returns false.
    if (entradas_++ == 0 && !Abre()) {
        return;
    }
    EscreveLinha(entrada);
}

bool ArquivoErros::Fecha() {
    // With no entries nothing was opened, so an older file under the same name stays untouched.
    if (entradas_ == 0) {
        return true;
    }
    if (!arquivo_) {
        return false;
    }
    for (uint64_t i = 0; i < rodapes_; ++i) {
        EscreveLinha(kMarcaRodape);
    }
    // Only the first error is kept: a close failure counts only when no write failed before it.
    if (std::fclose(arquivo_) != 0 && erro_ == 0) {
        erro_ = errno != 0 ? errno : EIO;
    }
    arquivo_ = nullptr;
    if (erro_ != 0) {
        ::unlink(caminho_.c_str());
        return false;
    }
    return true;
}
