// The words of a history as the suggestions compare them: upper case without accents, cut at
// every character that is not a letter or a digit. Numbers come apart from words, without their
// leading zeros; the words every bank and treasury history uses (PIX, TED, PAGTO, LTDA, ...) and
// words shorter than three letters are left out, so what remains names a person, a company or a
// document.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PalavrasDoTexto {
    std::vector<std::string> palavras;  // distinct, in order of appearance
    std::vector<int64_t> numeros;       // distinct, 100 and above
};

PalavrasDoTexto SeparaPalavras(std::string_view utf8);
