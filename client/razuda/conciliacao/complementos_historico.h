// The complement markers in a history's name: a "*" followed by "N" marks a numeric complement,
// followed by "A" an alphanumeric one; the complements are counted from 1 in the name's order.
#pragma once

#include <cstdint>
#include <string_view>

// The name holds at least one "*" directly followed by "N".
bool TemComplementoNumerico(std::string_view nome);

// The message that refuses complement `complemento` (from 1) for the name: 5819 when the name has
// fewer "*" than that, 5806 when that marker (counting only the "*" with a character after them)
// is not followed by "N" or "A"; 0 when the complement is accepted.
uint32_t RecusaComplemento(std::string_view nome, int complemento);
