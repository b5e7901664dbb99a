/*
 * Reads an amount typed as text into an integer with four implied decimals, along with a sign and
 * an error. LeValor trims blanks and lets Marcas take off the sign marks and one leading R$. It
 * refuses more than one mark and anything left but digits and separators. It then splits integer
 * digits from decimals with Separa or, under RegraValor::Texto without separators, takes the last
 * two digits as cents; Valor builds the number. DescreveErroValor turns an error into a quoted
 * message.
 */
#include "client/importacao/valor_importado.h"

#include <algorithm>
#include <cctype>

#include "foundation/text.h"

namespace {

// Blanks around the parts of an amount; 0xA0 is the no-break space of Windows-1252, which
// spreadsheets put after "R$".
constexpr std::string_view kBrancosValor = " \t\xA0";
constexpr std::string_view kMoeda = "R$";
constexpr std::string_view kSeparadores = ".,";
constexpr size_t kMaiorParteInteira = 12;
constexpr size_t kCasasGuardadas = 4;

// Text made only of blanks gives an empty view; otherwise blanks go from both ends.
std::string_view Apara(std::string_view texto) {
    const size_t inicio = texto.find_first_not_of(kBrancosValor);
    if (inicio == std::string_view::npos) {
        return {};
    }
    return texto.substr(inicio, texto.find_last_not_of(kBrancosValor) - inicio + 1);
}

bool EhDigito(char c) {
    return c >= '0' && c <= '9';
}

// Takes the sign marks and the currency off the number; counts the marks.
class Marcas {
  public:
    std::string_view Retira(std::string_view t) {
        // Parentheses mark a negative amount, as in "(10,00)".
        if (!t.empty() && t.front() == '(' && t.back() == ')') {
            Marca('-');
            t = Apara(t.substr(1, t.size() - 2));
        }
        bool moeda = false;
        // Leading signs and R$ may come in either order, as in "R$ -5" or "-R$5"; the loop repeats
        // until neither is found, taking R$ only once.
        for (bool mudou = true; mudou && !t.empty();) {
            mudou = false;
            if (t.front() == '-' || t.front() == '+') {
                Marca(t.front());
                t = Apara(t.substr(1));
                mudou = true;
            } else if (!moeda && t.starts_with(kMoeda)) {
                moeda = true;
                t = Apara(t.substr(kMoeda.size()));
                mudou = true;
            }
        }
        // Marks at the end are read from the right and case is ignored, so "10,00-" and "10,00 d"
        // are negative and "10,00C" is positive.
        while (!t.empty()) {
            const char ultimo =
                static_cast<char>(std::toupper(static_cast<unsigned char>(t.back())));
            if (ultimo == '-' || ultimo == '+') {
                Marca(ultimo);
            } else if (ultimo == 'D' || ultimo == 'C') {
                Marca(ultimo == 'D' ? '-' : '+');
            } else {
                break;
            }
            t = Apara(t.substr(0, t.size() - 1));
        }
        return t;
    }
    int Quantidade() const { return quantidade_; }
    char Sinal() const { return sinal_; }

  private:
    void Marca(char sinal) {
        ++quantidade_;
        // Only the last mark is kept; with two marks LeValor refuses the amount anyway.
        sinal_ = sinal == '-' ? '-' : '+';
    }
    int quantidade_ = 0;
    char sinal_ = 0;
};

// Thousands grouped by `separador`: a first group of one to three digits, then groups of three.
bool AgrupamentoValido(std::string_view texto, char separador) {
    size_t grupo = 0;
    bool primeiro = true;
    for (char c : texto) {
        if (c != separador) {
            ++grupo;
            continue;
        }
        // "1.234.567" passes, "1234.567" fails here on a first group of four, and "12.34" fails at
        // the end on a last group of two.
        if (grupo == 0 || grupo > 3 || (!primeiro && grupo != 3)) {
            return false;
        }
        primeiro = false;
        grupo = 0;
    }
    // Without any separator, any nonempty run of digits passes.
    return primeiro ? grupo > 0 : grupo == 3;
}

// The integer and decimal digits of a number part that holds a separator; an error when its
// separators do not tell them apart.
ErroValor Separa(std::string_view t, RegraValor regra, std::string_view& inteira,
                 std::string_view& decimais) {
    // The last separator is taken as the decimal one: "1.234,56" splits into "1.234" and "56".
    const size_t ultimo = t.find_last_of(kSeparadores);
    const char decimal = t[ultimo];
    const char outro = decimal == '.' ? ',' : '.';
    inteira = t.substr(0, ultimo);
    decimais = t.substr(ultimo + 1);
    const bool decimalRepetido = inteira.find(decimal) != std::string_view::npos;
    // With both kinds, the decimal one must not repeat and the other must group thousands, so
    // "1,234.56" passes and "1.2,34" does not.
    if (inteira.find(outro) != std::string_view::npos) {
        return !decimalRepetido && AgrupamentoValido(inteira, outro) ? ErroValor::Nenhum
                                                                     : ErroValor::NaoNumerico;
    }
    if (decimalRepetido) {
        // The same separator more than once groups thousands: a whole number.
        inteira = t;
        decimais = {};
        return AgrupamentoValido(t, decimal) ? ErroValor::Nenhum : ErroValor::NaoNumerico;
    }
    // A single separator followed by three digits, as in "1.500", could group thousands or mark
    // decimals; only RegraValor::Texto refuses it, and other rules read it as 1,5.
    if (regra == RegraValor::Texto && decimais.size() == 3) {
        return ErroValor::Ambiguo;
    }
    return ErroValor::Nenhum;
}

// The value of integer digits (separators skipped) followed by decimal digits; an error above the
// bound.
ErroValor Valor(std::string_view inteira, std::string_view decimais, int64_t& valor) {
    // Leading zeros are not counted, so only a thirteenth significant digit fails; twelve digits
    // and four decimals stay below 10^16, well within int64.
    size_t significativos = 0;
    valor = 0;
    for (char c : inteira) {
        if (!EhDigito(c)) {
            continue;
        }
        if (significativos > 0 || c != '0') {
            ++significativos;
        }
        valor = valor * 10 + (c - '0');
        if (significativos > kMaiorParteInteira) {
            return ErroValor::AcimaDoLimite;
        }
    }
    // The decimals are padded to exactly four places: ",5" adds 5000, meaning 0,5.
    for (size_t i = 0; i < kCasasGuardadas; ++i) {
        valor = valor * 10 + (i < decimais.size() ? decimais[i] - '0' : 0);
    }
    return ErroValor::Nenhum;
}

}  // namespace

ValorLido LeValor(std::string_view texto, RegraValor regra) {
    ValorLido lido;
    std::string_view t = Apara(texto);
    if (t.empty()) {
        return lido;
    }
    Marcas marcas;
    t = marcas.Retira(t);
    lido.sinal = marcas.Sinal();
    if (marcas.Quantidade() > 1) {
        lido.erro = ErroValor::SinalRepetido;
        return lido;
    }
    // The text must end in a digit, so "10," is refused.
    if (t.empty() || !EhDigito(t.back()) ||
        t.find_first_not_of("0123456789.,") != std::string_view::npos) {
        lido.erro = ErroValor::NaoNumerico;
        return lido;
    }
    std::string_view inteira = t;
    std::string_view decimais;
    if (t.find_first_of(kSeparadores) != std::string_view::npos) {
        lido.erro = Separa(t, regra, inteira, decimais);
    } else if (regra == RegraValor::Texto) {
        // Two implied decimals: "1050" is 10,50 and "5" is 0,05.
        const size_t corte = t.size() - std::min<size_t>(2, t.size());
        lido.erro = Valor(t.substr(0, corte), {}, lido.valor.int64);
        int64_t centavos = 0;
        for (char c : t.substr(corte)) {
            centavos = centavos * 10 + (c - '0');
        }
        lido.valor.int64 += centavos * 100;
        return lido;
    }
    // More than four decimals is an error rather than rounding.
    if (lido.erro == ErroValor::Nenhum && decimais.size() > kCasasGuardadas) {
        lido.erro = ErroValor::DecimaisDemais;
    }
    if (lido.erro == ErroValor::Nenhum) {
        lido.erro = Valor(inteira, decimais, lido.valor.int64);
    }
    return lido;
}

std::string DescreveErroValor(std::string_view texto, ErroValor erro) {
    std::string descricao = "\"";
    descricao += Apara(texto);
    descricao += '"';
    switch (erro) {
        // No error gives an empty string, not the quoted text.
        case ErroValor::Nenhum:
            return {};
        case ErroValor::NaoNumerico:
            // Accented messages are converted from UTF-8 to Windows-1252, the encoding of the
            // quoted text; the unaccented ones need no conversion.
            descricao += Utf8ParaCp1252(" não é um valor");
            break;
        case ErroValor::Ambiguo:
            descricao += Utf8ParaCp1252(" é ambíguo: separador de milhar ou de decimais");
            break;
        case ErroValor::SinalRepetido:
            descricao += " tem mais de um sinal";
            break;
        case ErroValor::DecimaisDemais:
            descricao += " tem mais de quatro casas decimais";
            break;
        case ErroValor::AcimaDoLimite:
            descricao += " passa de 999.999.999.999,9999";
            break;
    }
    return descricao;
}
