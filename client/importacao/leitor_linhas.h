// The seam between the import and its readers: a reader turns the lines (or, for OFX, the
// transactions) of a file into entries and hands them to the import, which validates and writes
// them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/importacao/motivos_recusa.h"
#include "server/host/typelib/records_statement.h"

// One entry read from the file, or a part of the file that should have given one and that the
// reader already refuses.
struct LancamentoLido {
    tagREGEXT_BANPS registro{};  // the fields the reader does not fill are zero
    uint64_t numero = 0;         // the line's number in the file (from 1), or the OFX transaction's
    std::string_view origem;     // the text it came from (Windows-1252), for the errors file
    std::string_view identificador;  // the bank's own id of the transaction (OFX FITID), or empty
    MotivoRecusa recusa = MotivoRecusa::Nenhum;  // set when the reader refuses it
    std::string detalhe;  // with `recusa`: what the reader found (Windows-1252), may be empty
};

class IDestinoLeitura {
  public:
    virtual ~IDestinoLeitura() = default;

    virtual void Lancamento(const LancamentoLido& lido) = 0;
    // A text of the file that gives no entry (Windows-1252), for the errors file.
    virtual void Erro(MotivoRecusa motivo, std::string_view texto) = 0;
};

class ILeitorLinhas {
  public:
    virtual ~ILeitorLinhas() = default;

    // One line, in file order: its number in the file (from 1) and its text without the line
    // break, a view into the file's text, which outlives the reader.
    virtual void Le(uint64_t numero, std::string_view linha, IDestinoLeitura& destino) = 0;
};
