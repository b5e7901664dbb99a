// The character set of a statement file. The system reads statement texts as Windows-1252, but
// banks often deliver UTF-8.
#pragma once

#include <string>
#include <string_view>

// Whether the bytes are well-formed UTF-8 (shortest forms, no surrogates, at most U+10FFFF).
bool Utf8Valido(std::string_view texto);
// Whether the header of an OFX text (what comes before "<OFX>", at most 4096 bytes) declares UTF-8:
// "ENCODING:UTF-8" in the header lines, or encoding="UTF-8" in the XML declaration.
bool OfxDeclaraUtf8(std::string_view texto);

// A text that begins with a UTF-16 byte order mark (FF FE little-endian, FE FF big-endian) becomes
// UTF-8, its mark dropped; true when it did. Any other text stays as it is.
bool ConverteUtf16(std::string& texto);

// Turns the text of a statement file into Windows-1252, line by line: a leading UTF-8 byte order
// mark is dropped; a line that is valid UTF-8 and holds characters beyond ASCII is converted, a
// character with no Windows-1252 form becoming '?'; any other line is Windows-1252 already and
// stays as it is, so one stray Windows-1252 byte changes the reading of its own line only. In an
// OFX text whose header declares UTF-8, a line that is not all valid UTF-8 has its UTF-8 sequences
// converted and its stray bytes kept as Windows-1252 characters.
void ConverteParaCp1252(std::string& texto, bool ofx);
