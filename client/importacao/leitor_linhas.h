// The seam between the import and its line readers: a reader turns the lines of a file into
// entries and error entries and hands them to the import.
#pragma once

#include <string_view>

#include "server/host/typelib/records_statement.h"

class IDestinoLeitura {
  public:
    virtual ~IDestinoLeitura() = default;

    // An entry to validate and write. Fields the reader does not fill are zero. `origem` is the
    // text of the file it came from, which names it in the errors file when it is refused.
    virtual void Lancamento(const tagREGEXT_BANPS& registro, std::string_view origem) = 0;
    // A text of the file that gives no entry, for the errors file (Windows-1252).
    virtual void Erro(std::string_view texto) = 0;
};

class ILeitorLinhas {
  public:
    virtual ~ILeitorLinhas() = default;

    // One line, in file order. `linha` is the line as cut from the file's text, a view into that
    // text, which outlives the reader; `copia` is the working copy the reader interprets (double
    // quotes removed; for OFX and Febraban 240 also trailing blanks), valid during the call.
    virtual void Le(std::string_view linha, std::string_view copia, IDestinoLeitura& destino) = 0;
    // After the last line: what an unfinished structure of the file leaves.
    virtual void Termina(IDestinoLeitura& destino) = 0;
};
