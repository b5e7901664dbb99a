// The complement texts of the journal entries of a period, read from the months' CNLH files in
// the accounting folder. Each month's file is opened once and kept open while the reader lives, so
// that reading the complements of many entries in any order costs one read each.
#pragma once

#include <cstdint>
#include <map>
#include <string>

inline constexpr size_t kBytesComplemento = 500;

class ComplementosDoDiario {
  public:
    explicit ComplementosDoDiario(std::string pasta) : pasta_(std::move(pasta)) {}
    ~ComplementosDoDiario();
    ComplementosDoDiario(const ComplementosDoDiario&) = delete;
    ComplementosDoDiario& operator=(const ComplementosDoDiario&) = delete;

    // Up to 500 bytes of the month's complement file from `offset`, cut at the first zero byte.
    // 0 with the bytes (none at or beyond the end of the file); a record-file code with none when
    // the file cannot be opened or read.
    int Le(uint16_t iMesAno, uint32_t offset, std::string& bytes);

  private:
    struct Arquivo {
        int fd;    // -1 when the file cannot be opened
        int erro;  // then the opening's record-file code
    };
    std::string pasta_;
    std::map<uint16_t, Arquivo> abertos_;
};
