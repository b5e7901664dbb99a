// The alphabetical order of the accounts of a chart answer, as the customer and supplier reports
// list them: the accounts stay under the title account ('T') they follow, and below it come in
// the order of their names as a Brazilian reader expects — capitals and small letters alike,
// accented letters beside their base letters ("Ágata" beside "Agata", before "Bruno").
#pragma once

#include <string>
#include <vector>

struct ContaParaOrdenar {
    char tipo = 0;              // 'T' title, 'G', 'S', 'A'
    std::string classificacao;  // Windows-1252, e.g. "1.1.03"
    std::string nome;           // Windows-1252
};

// The order of `contas` (indexes into it): by group — a title account's own classification,
// every other account's that of the last title before it followed by ".A" — then by name folded
// to capitals without accents, then by the original order.
std::vector<size_t> OrdemAlfabetica(const std::vector<ContaParaOrdenar>& contas);
