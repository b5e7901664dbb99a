// Control bytes in a statement file's text: a line that holds one is refused whole (it is a file
// damaged or cut, not a text a bank writes), and none reaches a stored description.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "client/importacao/leitor_linhas.h"

// Where the text holds its first control byte (a zero byte or another byte below 0x20 other than
// the tab, or 0x7F), or npos when it holds none. With `quebras`, line feeds are no control bytes
// either (the text of an OFX transaction runs over lines).
size_t PosicaoControle(std::string_view texto, bool quebras = false);

// When the text holds a control byte, refuses the entry with the byte and its position in the
// text ("byte 0x00 na posição 12"; positions from 1) and answers true.
bool RecusaControle(std::string_view texto, LancamentoLido& lido, bool quebras = false);

// A description as it is stored: every run of blanks that holds a line break, a tab or another
// control byte becomes one blank, so a text that runs over a line end keeps a blank between its
// words and no control byte is left.
std::string SemControle(std::string_view texto);
