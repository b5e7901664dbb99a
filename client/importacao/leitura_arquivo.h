// The text of a statement file and its lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TextoArquivo {
    // The file's bytes up to its first zero byte; a UTF-16 text (with its byte order mark) is
    // first turned into UTF-8.
    std::string texto;
    bool dadosAposNulo = false;  // a byte other than zero follows that first zero byte
    uint64_t posicaoNulo = 0;    // where that first zero byte is (when dadosAposNulo)
};

// Reads a regular file whole. False when the path names no regular file that can be read (a
// missing file, a folder, a device, a pipe).
bool LeArquivoImportado(const std::string& caminho, TextoArquivo* conteudo);

// The lines of a text: each runs to the next line feed, which is not part of it; carriage
// returns are removed before the text is cut. A text that ends with a line feed has no empty last
// line; empty lines inside it stay.
class LinhasTexto {
  public:
    // Removes every carriage return of the text, in place, and keeps a view of it.
    explicit LinhasTexto(std::string& texto);

    uint64_t Quantidade() const { return quantidade_; }
    // The next line (a view into the text); call at most Quantidade() times.
    std::string_view Proxima();

  private:
    std::string_view resto_;
    uint64_t quantidade_ = 0;
};
