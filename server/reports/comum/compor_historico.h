// The description of an accounting entry: its standard history text with the markers filled from
// the entry's complement (and, where a report has them, the texts of *D, *C, *GD and *GC).
//
// Markers, letters in either case: *N, *MA, *DMA, and a star before a blank or a comma take the
// next line of the complement (nothing once it is exhausted); *D, *C, *GD and *GC take their
// text, and stay as written when it is empty; a star before anything else is an ordinary star. A
// star at the end of the history takes the next line too, followed by a blank. An empty history
// gives the complement unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The texts of *D, *C, *GD and *GC; an empty one leaves its marker as written.
struct TextosMarcadores {
    std::string_view debito;
    std::string_view credito;
    std::string_view grupoDebito;
    std::string_view grupoCredito;
};

// Characters of the history that are read, and of the description at most (UTF-8 characters).
inline constexpr size_t kMaximoHistoricoLido = 500;
inline constexpr size_t kMaximoHistoricoComposto = 511;

// History and complement in UTF-8; lines of the complement end at a line feed, a carriage return
// or both.
std::string ComporHistorico(std::string_view historico, std::string_view complemento,
                            const TextosMarcadores& textos = {});
