// The line reader of the text layouts: fixed-width fields cut by their sizes, or fields separated
// by a character. Each line gives one entry, with the fields the layout reads from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/importacao/leitor_linhas.h"
#include "client/importacao/valor_importado.h"
#include "server/host/typelib/records_settings.h"

// The date text a date field gives, or "" when it gives none. The forms banks write are read
// whatever the field's size: DD/MM/YYYY, DD/MM/YY and YYYY-MM-DD, each perhaps followed by a
// blank or "T" and a time. Otherwise the field's size selects the form of the text: 2 DD (a day
// of the start date's month, clamped to the month's last day), 4 DDMM, 5 DD/MM or DD.MM, 6
// DDMMYY, 8 DD/MM/YY, DDMMYYYY or YYYYMMDD, 10 DD/MM/YYYY (a year 1900-2099); the forms without
// separators must be all digits. The start date's
// four-digit year completes the forms without a year; a four-digit year stays whole
// (DD/MM/YYYY), and a two-digit year stays as written, to be read as strptime's %y reads it
// (69-99 are 1969-1999, 00-68 are 2000-2068). Whatever falls outside the window 01/01/1927 ..
// 31/12/2099 is no valid date. A text shorter than the size gives none.
std::string DataDoCampo(std::string_view texto, size_t tamanho, uint16_t dataInicial);

// Separated fields follow RFC 4180: a field in double quotes may hold the separator, and a
// doubled quote inside it is one quote; a line whose quotes are not closed is refused. Fixed-width
// fields are cut at their positions in the line and then lose their quotes, so a quote never
// shifts the fields after it. Amounts are read whole (valor_importado.h) or the line is refused
// with the reason. A layout with two amount fields reads them as the credit column (the first)
// and the debit column (the second): the one that holds an amount gives the entry its value and
// sign; amounts in both, or a mark that contradicts the column, refuse the line. A line with a
// control byte is refused whole, and so is a line of more than one field that ends before its last
// field (a separated line with fewer fields than the layout, a fixed-width line that ends inside a
// field other than a last text field, which may lose its padding blanks).
class LeitorTexto : public ILeitorLinhas {
  public:
    // `tipo`: kLeiauteTamanhoFixo or a separated kind. The fields in the layout's order.
    LeitorTexto(uint8_t tipo, std::vector<_REGEXTLAYFIXOPS> campos, uint16_t dataInicial);

    void Le(uint64_t numero, std::string_view linha, IDestinoLeitura& destino) override;

  private:
    enum class Corte { Campo, Fim, AspasInvalidas };
    struct ColunaValor {
        ValorLido valor;
        std::string texto;
    };

    Corte CortaSeparado(std::string_view& resto, bool& outroCampo, std::string_view& texto);
    Corte CortaFixo(std::string_view linha, size_t& posicao, const _REGEXTLAYFIXOPS& campo,
                    bool ultimo, std::string_view& texto);
    std::string DescreveCorte(size_t lidos) const;
    void Interpreta(const _REGEXTLAYFIXOPS& campo, std::string_view texto, size_t& valores,
                    LancamentoLido& lido);
    void LeValorUnico(std::string_view texto, LancamentoLido& lido) const;
    void JuntaColunas(LancamentoLido& lido);

    char separador_;  // 0 for fixed width
    std::vector<_REGEXTLAYFIXOPS> campos_;
    uint16_t dataInicial_;
    bool colunasDeValor_;  // two amount fields: credits, then debits
    ColunaValor colunas_[2];
    std::string semAspas_;  // the text of the field being read, when its quotes had to go
};
