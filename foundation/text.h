// Conversions between the Windows-1252 bytes of stored texts and the UTF-8 of people and
// interfaces.
#pragma once

#include <string>
#include <string_view>

// Every byte becomes its character; the five bytes Windows-1252 leaves undefined become U+FFFD.
std::string Cp1252ParaUtf8(std::string_view texto);
// Characters Windows-1252 cannot hold become '?'; a malformed UTF-8 sequence counts as one such
// character.
std::string Utf8ParaCp1252(std::string_view texto);

// UTF-16LE bytes, as stored in expandable registry strings, to and from UTF-8.
std::string Utf16LeParaUtf8(std::string_view bytes);
std::string Utf8ParaUtf16Le(std::string_view texto);
// UTF-16BE bytes to UTF-8. In both UTF-16 readings a malformed unit becomes U+FFFD.
std::string Utf16BeParaUtf8(std::string_view bytes);

// The text as one field of a ";"-separated line (RFC 4180): in double quotes, each of its quotes
// doubled, when it holds a ";", a quote or a line break (CR or LF); as it is otherwise.
std::string CampoCsv(std::string_view texto);

// The Windows-1252 text with its accented Latin letters folded to their base letters ("Ç" to "C",
// "ã" to "a"); every other byte stays as it is.
std::string SemAcentos(std::string_view cp1252);
