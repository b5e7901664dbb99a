/*
 * Decides whether a statement entry is a balance row rather than a movement. The description is
 * normalized byte by byte: accented Windows-1252 letters are folded, letters are upper-cased,
 * leading blanks dropped and runs of blanks collapsed to one space. Trailing blanks, ':' and '.'
 * are then stripped before an exact match against the label list. LinhaDeSaldo adds the rule that
 * the entry has no document number.
 */
#include "client/importacao/linhas_saldo.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr std::string_view kRotulosSaldo[] = {
    "SALDO",         "SALDO ANTERIOR", "SALDO DO DIA",     "SALDO FINAL",
    "SALDO INICIAL", "SALDO ATUAL",    "SALDO DISPONIVEL", "SALDO TOTAL",
};
// The longest label, and so the longest description worth comparing.
constexpr size_t kMaiorRotulo = 16;

// The letter without accent and in upper case (Windows-1252).
char Simples(char c) {
    // Bytes 0xC0 to 0xFF index the 64-entry table at u - 0xC0; lower bytes go through toupper.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0xC0) {
        static constexpr char kLetras[] =
            "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYPSAAAAAAACEEEEIIIIDNOOOOO/OUUUUYPY";
        return kLetras[u - 0xC0];
    }
    return static_cast<char>(std::toupper(u));
}

}  // namespace

bool DescricaoDeSaldo(std::string_view descricao) {
    std::string normal;
    for (char c : descricao) {
        const char s = Simples(c);
        if (s == ' ' || s == '\t') {
            if (!normal.empty() && normal.back() != ' ') {
                normal += ' ';
            }
        } else {
            normal += s;
        }
        // Stops early once the text is longer than the longest label plus room for a trailing ':'
        // and a blank. "SALDO DISPONIVEL: " is 18 bytes and passes; any longer description cannot
        // match.
        if (normal.size() > kMaiorRotulo + 2) {
            return false;
        }
    }
    // Strips any mix of blanks, ':' and '.' at the end. "  SALDO   FINAL: " becomes "SALDO FINAL".
    while (!normal.empty() &&
           (normal.back() == ' ' || normal.back() == ':' || normal.back() == '.')) {
        normal.pop_back();
    }
    return std::find(std::begin(kRotulosSaldo), std::end(kRotulosSaldo), normal) !=
           std::end(kRotulosSaldo);
}

bool LinhaDeSaldo(const tagREGEXT_BANPS& registro) {
    return registro.Documento == 0 &&
           DescricaoDeSaldo(
               {registro.cHistBco, strnlen(registro.cHistBco, sizeof registro.cHistBco)});
}
