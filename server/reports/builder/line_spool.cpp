/*
 * Keeps report lines in a temporary file with no name. Grava serializes each line into a 64 KB
 * write buffer and flushes it when full. Inicio flushes the rest and rewinds the file. Le then
 * decodes lines through a 64 KB read buffer until it has returned as many lines as were written.
 * Abre must come first. Inicio may be called again to reread the lines from the start.
 */
#include "server/reports/builder/line_spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

#include "server/reports/builder/monta_relatorio.h"

namespace {

// Bytes gathered before one write, and read at once.
constexpr size_t kBloco = 64 * 1024;

int CriaArquivoAnonimo() {
    std::error_code ec;
    std::string pasta = std::filesystem::temp_directory_path(ec).string();
    if (ec) {
        pasta = "/tmp";
    }
    // O_TMPFILE creates a file that never has a name. When the kernel or filesystem lacks it, open
    // fails with EOPNOTSUPP or EISDIR and the named fallback below is used. Any other failure
    // returns -1 straight away.
    const int fd = ::open(pasta.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) {
        return fd;
    }
    std::string modelo = pasta + "/relatorio-XXXXXX";
    const int nomeado = ::mkostemp(modelo.data(), O_CLOEXEC);
    // The name is removed at once, so the file lives only as long as the descriptor.
    if (nomeado >= 0) {
        ::unlink(modelo.c_str());
    }
    return nomeado;
}

template <typename T>
void Acrescenta(std::string& destino, T valor) {
    // Appends the value's bytes in the host's layout and byte order; Le reads them back with the
    // same sizes.
    destino.append(reinterpret_cast<const char*>(&valor), sizeof valor);
}

void AcrescentaTexto(std::string& destino, const std::string& texto) {
    // A 32-bit length goes before the bytes, so "abc" takes 4 + 3 = 7 bytes.
    Acrescenta(destino, static_cast<uint32_t>(texto.size()));
    destino += texto;
}

}  // namespace

SpoolLinhas::~SpoolLinhas() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

HRESULT SpoolLinhas::Abre() {
    fd_ = CriaArquivoAnonimo();
    return fd_ >= 0 ? S_OK : kRelatorioNaoGravado;
}

HRESULT SpoolLinhas::Grava(const LinhaRelatorio& linha) {
    if (fd_ < 0) {
        return E_UNEXPECTED;
    }
    try {
        // The record layout is a type byte, the code, the text, the cell count, then each cell's
        // type and bytes. Le must read the fields in exactly this order.
        Acrescenta(escrita_, static_cast<uint8_t>(linha.tipo));
        Acrescenta(escrita_, linha.codigo);
        AcrescentaTexto(escrita_, linha.texto);
        Acrescenta(escrita_, static_cast<uint32_t>(linha.celulas.size()));
        for (const CelulaRelatorio& c : linha.celulas) {
            Acrescenta(escrita_, c.tipo);
            AcrescentaTexto(escrita_, c.bytes);
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // The line is counted only after it is fully serialized, and Le uses this count to know where
    // the lines end.
    ++quantidade_;
    return escrita_.size() >= kBloco ? Descarrega() : S_OK;
}

HRESULT SpoolLinhas::Descarrega() {
    std::string_view resto = escrita_;
    while (!resto.empty()) {
        const ssize_t n = ::write(fd_, resto.data(), resto.size());
        if (n < 0 && errno != EINTR) {
            return kRelatorioNaoGravado;
        }
        if (n > 0) {
            resto.remove_prefix(static_cast<size_t>(n));
        }
    }
    escrita_.clear();
    return S_OK;
}

HRESULT SpoolLinhas::Inicio() {
    if (fd_ < 0) {
        return E_UNEXPECTED;
    }
    // The buffered tail must reach the file before rewinding, or the last lines would not be read.
    if (const HRESULT hr = Descarrega(); FAILED(hr)) {
        return hr;
    }
    if (::lseek(fd_, 0, SEEK_SET) != 0) {
        return kRelatorioNaoGravado;
    }
    // Dropping the read buffer discards bytes left from a previous pass.
    leitura_.clear();
    posicaoLeitura_ = 0;
    lidas_ = 0;
    return S_OK;
}

bool SpoolLinhas::LeBytes(void* destino, size_t tamanho) {
    char* saida = static_cast<char*>(destino);
    while (tamanho > 0) {
        if (posicaoLeitura_ == leitura_.size()) {
            leitura_.resize(kBloco);
            ssize_t n;
            do {
                n = ::read(fd_, leitura_.data(), kBloco);
            } while (n < 0 && errno == EINTR);
            // End of file or a read error: the caller sees a short read as a failure.
            if (n <= 0) {
                leitura_.clear();
                posicaoLeitura_ = 0;
                return false;
            }
            leitura_.resize(static_cast<size_t>(n));
            posicaoLeitura_ = 0;
        }
        // A field may straddle two blocks. For example, a 4-byte length with 1 byte left in the
        // block takes that byte, refills, then takes 3 more.
        const size_t parte = std::min(tamanho, leitura_.size() - posicaoLeitura_);
        std::memcpy(saida, leitura_.data() + posicaoLeitura_, parte);
        posicaoLeitura_ += parte;
        saida += parte;
        tamanho -= parte;
    }
    return true;
}

HRESULT SpoolLinhas::Le(LinhaRelatorio* linha) {
    // Reading stops at the count of written lines, not at end of file.
    if (lidas_ == quantidade_) {
        return S_FALSE;
    }
    try {
        uint8_t tipo = 0;
        uint32_t tamanho = 0;
        uint32_t celulas = 0;
        bool ok = LeBytes(&tipo, sizeof tipo) && LeBytes(&linha->codigo, sizeof linha->codigo) &&
                  LeBytes(&tamanho, sizeof tamanho);
        if (ok) {
            linha->texto.resize(tamanho);
            ok = LeBytes(linha->texto.data(), tamanho) && LeBytes(&celulas, sizeof celulas);
        }
        linha->tipo = static_cast<TipoLinha>(tipo);
        // On a failed read the cells are cleared instead of resized to an unread count.
        linha->celulas.resize(ok ? celulas : 0);
        for (CelulaRelatorio& c : linha->celulas) {
            ok = ok && LeBytes(&c.tipo, sizeof c.tipo) && LeBytes(&tamanho, sizeof tamanho);
            if (ok) {
                c.bytes.resize(tamanho);
                ok = LeBytes(c.bytes.data(), tamanho);
            }
        }
        if (!ok) {
            return kRelatorioNaoGravado;
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // The count advances only for a fully read line.
    ++lidas_;
    return S_OK;
}
