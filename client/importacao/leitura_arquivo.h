// The text of a statement file and its lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TextoArquivo {
    // The file's bytes without the zero bytes that only pad its end; a UTF-16 text (with its byte
    // order mark) is first turned into UTF-8. A zero byte inside the text stays where it is, for
    // the readers to refuse its line.
    std::string texto;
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
