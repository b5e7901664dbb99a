/*
 * Reads the command-line switches into CTQParametros, checking the company name's length and the
 * numbers' ranges and stopping at the first bad value.
 */
#include "client/razuda/app/parametros.h"

#include <strings.h>
#include <charconv>

#include "foundation/text.h"

namespace {

bool LeNumero(const std::string& texto, uint32_t* valor) {
    const char* fim = texto.data() + texto.size();
    const auto [ptr, ec] = std::from_chars(texto.data(), fim, *valor);
    // Empty text, a sign, any non-digit, trailing characters or a value beyond 32 bits all fail:
    // "12x" stops at "x", short of the end.
    return !texto.empty() && ec == std::errc() && ptr == fim;
}

}  // namespace

bool LeParametros(const std::vector<std::string>& argumentos, CTQParametros* p, std::string* erro) {
    for (const std::string& arg : argumentos) {
        if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/')) {
            continue;
        }
        // Checked before the letter switch, or "-Leiaute" would read as -L with the value "eiaute"
        // and fail.
        if (strcasecmp(arg.c_str() + 1, "Leiaute") == 0) {
            p->bLeiaute = true;
            continue;
        }
        const std::string valor = arg.substr(2);
        uint32_t numero = 0;
        switch (arg[1]) {
            case 'E':
                // Length is measured after conversion to CP1252, so an accented letter counts
                // once, not as its two UTF-8 bytes.
                if (Utf8ParaCp1252(valor).size() > kMaiorNomeEmpresa) {
                    *erro = "O nome da empresa \"" + valor + "\" tem mais de 23 caracteres.";
                    return false;
                }
                p->empresa = valor;
                break;
            case 'U':
                if (!LeNumero(valor, &numero) || numero > 0xFFFF) {
                    *erro = "Número de usuário inválido: \"" + valor + "\".";
                    return false;
                }
                p->iUsuario = numero;
                break;
            case 'L':
                if (!LeNumero(valor, &numero) || numero > 0x7FFFFFFF) {
                    *erro = "Número de sessão inválido: \"" + valor + "\".";
                    return false;
                }
                p->lSessao = static_cast<int32_t>(numero);
                break;
            default:
                break;
        }
    }
    return true;
}
