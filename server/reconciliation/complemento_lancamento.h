// The complement texts of journal entries: raw bytes in the month's CNLH file, starting at the
// entry's complement offset. A text ends at the first NUL or at the first carriage return (which
// belongs to it), is taken from at most 500 bytes and keeps at most 255 characters; line feeds
// separate the lines of a multi-line complement.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr size_t kLeituraComplemento = 500;
inline constexpr size_t kTamanhoComplemento = 255;

// The complement text at `offset` of the file. An offset at or beyond the end of the file gives an
// empty text and 0; a file that cannot be opened or read gives an empty text and a record-file
// code.
int LeComplemento(const std::string& caminho, uint32_t offset, std::string& texto);

// Up to 500 bytes from `offset` of an open complement file (none at or beyond its end); 0, or a
// record-file code with no bytes when the read fails.
int LeBytesComplemento(int fd, uint32_t offset, std::string& bytes);
// The record-file code for the errno of a complement file that cannot be opened or read.
int CodigoDoErroComplemento(int erro);

// Line n (from 1) of a complement, without its separator, when the text has a line n ended by a
// line feed or a carriage return; otherwise the whole text.
std::string LinhaDoComplemento(const std::string& texto, int32_t n);

// The integer at the start of the text (leading blanks and a sign allowed); 0 when it starts with
// no digits. Values beyond 32 bits stop at the largest one of their sign.
int32_t InteiroInicial(std::string_view texto);
