// Bytes written to a file through a buffer; the first failure is kept and every later write does
// nothing, so a writer checks once, at the end.
#pragma once

#include <string>
#include <string_view>

class SaidaArquivo {
  public:
    explicit SaidaArquivo(int fd) : fd_(fd) {}
    SaidaArquivo(const SaidaArquivo&) = delete;
    SaidaArquivo& operator=(const SaidaArquivo&) = delete;

    void Escreve(std::string_view bytes);
    // Writes what the buffer holds; true when every byte so far reached the file.
    bool Termina();
    bool Falhou() const { return falhou_; }

  private:
    void Descarrega();

    int fd_;
    std::string buffer_;
    bool falhou_ = false;
};
