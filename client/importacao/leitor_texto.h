// The line reader of the text layouts: fixed-width fields cut by their sizes, or fields separated
// by a character. Each line gives one entry, with the fields the layout reads from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/importacao/leitor_linhas.h"
#include "server/host/typelib/records_settings.h"

// The date text a date field gives, or "" when it gives none. The field's size selects the form
// of the text: 2 DD (a day of the start date's month, clamped to the month's last day), 4 DDMM,
// 5 DD/MM or DD.MM, 6 DDMMYY, 8 DD/MM/YY, DDMMYYYY or YYYYMMDD, 10 DD/MM/YYYY (a year 1900-2099).
// The start date's four-digit year completes the forms without a year; a four-digit year stays
// whole (DD/MM/YYYY), and a two-digit year stays as written, to be read as strptime's %y reads it
// (69-99 are 1969-1999, 00-68 are 2000-2068). Whatever falls outside the window 01/01/1927 ..
// 31/12/2099 is no valid date. A text shorter than the size gives none.
std::string DataDoCampo(std::string_view texto, size_t tamanho, uint16_t dataInicial);

class LeitorTexto : public ILeitorLinhas {
  public:
    // `tipo`: kLeiauteTamanhoFixo or a separated kind. The fields in the layout's order.
    LeitorTexto(uint8_t tipo, std::vector<_REGEXTLAYFIXOPS> campos, uint16_t dataInicial);

    void Le(std::string_view linha, std::string_view copia, IDestinoLeitura& destino) override;
    void Termina(IDestinoLeitura&) override {}

  private:
    // The next field's text; false when the line has no more fields to give.
    bool Corta(std::string_view& resto, size_t& posicao, const _REGEXTLAYFIXOPS& campo,
               std::string_view& texto) const;
    void Interpreta(const _REGEXTLAYFIXOPS& campo, std::string_view texto,
                    tagREGEXT_BANPS& registro) const;

    char separador_;  // 0 for fixed width
    std::vector<_REGEXTLAYFIXOPS> campos_;
    uint16_t dataInicial_;
};
