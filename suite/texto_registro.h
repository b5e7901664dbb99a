// Texts that arrive inside records (company names, codes): Windows-1252 bytes, or UTF-8 when the
// caller already wrote them so.
#pragma once

#include <string>
#include <string_view>

// The text in UTF-8: unchanged when it already is valid UTF-8, else read as Windows-1252.
std::string TextoDoRegistro(std::string_view bytes);
