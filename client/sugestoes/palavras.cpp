/*
 * Splits a UTF-8 history into the words and numbers that the suggestions compare. SeparaPalavras
 * walks the bytes once. It turns ASCII letters into capitals, maps two-byte letters after 0xC3 to
 * plain capitals through LetraSemAcento, and treats every other character as a cut; it also cuts
 * where letters meet digits. Each finished token goes to Guarda, which files it as a number or a
 * word, drops short, generic and repeated ones, and clears it for the next.
 */
#include "client/sugestoes/palavras.h"

#include <algorithm>
#include <iterator>

namespace {

// The words of the trade: kinds of movement, forms of payment and company suffixes.
constexpr std::string_view kGenericas[] = {
    "PIX",         "TED",          "DOC",        "RECEBIDO",    "RECEBIDA",  "ENVIADO",
    "ENVIADA",     "PAGTO",        "PAGAMENTO",  "PAG",         "BOLETO",    "CHEQUE",
    "COMPENSADO",  "COMPENSA",     "DEPOSITO",   "DEP",         "TRANSF",    "TRANSFERENCIA",
    "RECEBIMENTO", "REF",          "LTDA",       "EIRELI",      "EPP",       "CIA",
    "DAS",         "DOS",          "PARA",       "CREDITO",     "DEBITO",    "CONTA",
    "TARIFA",      "VENDAS",       "VENDA",      "CARTAO",      "LIQUIDO",   "LIQUIDACAO",
    "FORNECEDOR",  "CLIENTE",      "TITULO",     "DUPLICATA",   "COBRANCA",  "EMITIDO",
    "BANCO",       "AGENCIA",      "SALDO",      "OUTROS",      "SERVICOS",  "TRANSFERENCIAS",
    "MESMA",       "TITULARIDADE", "DINHEIRO",   "ESPECIE",     "RECEB",     "INTERNET",
    "QRCODE",      "CHAVE",        "AUTOMATICO", "DEBITADO",    "CREDITADO", "LANCAMENTO",
    "FAVORECIDO",  "PAGADOR",      "REMETENTE",  "DESTINATARIO"};

// The plain capital of a Latin-1 letter given by the second byte of its two-byte UTF-8 form after
// 0xC3; 0 for a character that is no letter.
char LetraSemAcento(unsigned char segundo) {
    // There are 32 entries, indexed by the low five bits of the second byte, so bytes 0x80-0x9F
    // and 0xA0-0xBF share each entry; '*' marks the one position that is no letter.
    static constexpr std::string_view kMaiusculas = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTS";
    const unsigned indice = (segundo & 0x1F);
    const char letra = kMaiusculas[indice];
    // A byte outside 0x80-0xBF is no continuation byte, so the pair gives a cut rather than a
    // letter.
    if (letra == '*' || (segundo & 0xC0) != 0x80) {
        return 0;
    }
    return letra;
}

bool Generica(std::string_view palavra) {
    // Matching is exact, so the token must already be in capitals without accents, as
    // SeparaPalavras builds it.
    return std::find(std::begin(kGenericas), std::end(kGenericas), palavra) != std::end(kGenericas);
}

void Guarda(std::string& atual, PalavrasDoTexto& saida) {
    if (atual.empty()) {
        return;
    }
    // A token is either all digits or all letters, since SeparaPalavras cuts where they meet.
    if (std::all_of(atual.begin(), atual.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Leading zeros go, so 000854 becomes 854; a token of zeros only leaves nothing and is
        // dropped.
        const size_t inicio = std::min(atual.find_first_not_of('0'), atual.size());
        const std::string digitos = atual.substr(inicio);
        // Up to 15 digits always fit in int64_t, so stoll cannot overflow; longer runs are
        // dropped.
        if (!digitos.empty() && digitos.size() <= 15) {
            const int64_t n = std::stoll(digitos);
            // Numbers below 100, such as the 10 and 06 of a date, are left out, and each number is
            // kept once.
            if (n >= 100 &&
                std::find(saida.numeros.begin(), saida.numeros.end(), n) == saida.numeros.end()) {
                saida.numeros.push_back(n);
            }
        }
    } else if (atual.size() >= 3 && !Generica(atual) &&
               std::find(saida.palavras.begin(), saida.palavras.end(), atual) ==
                   saida.palavras.end()) {
        saida.palavras.push_back(atual);
    }
    atual.clear();
}

}  // namespace

PalavrasDoTexto SeparaPalavras(std::string_view utf8) {
    PalavrasDoTexto saida;
    std::string atual;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char letra = 0;
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            letra = static_cast<char>(c);
        } else if (c >= 'a' && c <= 'z') {
            letra = static_cast<char>(c - 'a' + 'A');
        } else if (c == 0xC3 && i + 1 < utf8.size()) {
            // The second byte is used up even when it gives no letter. A 0xC3 as the last byte
            // falls to the next branch and acts as a separator.
            letra = LetraSemAcento(static_cast<unsigned char>(utf8[++i]));
        } else if (c >= 0x80) {
            // Another character of several bytes: a separator, with its continuation bytes.
            while (i + 1 < utf8.size() &&
                   (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
                ++i;
            }
        }
        if (letra == 0) {
            Guarda(atual, saida);
        } else {
            // A digit right after letters (or letters after digits) starts a new token: "NF854".
            const bool digito = letra >= '0' && letra <= '9';
            if (!atual.empty() && digito != (atual.back() >= '0' && atual.back() <= '9')) {
                Guarda(atual, saida);
            }
            atual.push_back(letra);
        }
    }
    // The last token has no cut after it, so it is stored here.
    Guarda(atual, saida);
    return saida;
}
