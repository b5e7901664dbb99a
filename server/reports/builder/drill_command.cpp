/*
 * Builds drill-down commands. ComandoDaCelula takes a column's template from the report content by
 * column index. PreencheComando fills its placeholders from the session data and the cell text.
 * LinkDoComando percent-encodes the command after the link scheme.
 */
#include "server/reports/builder/drill_command.h"

#include "server/reports/builder/report_content.h"

std::string PreencheComando(std::string_view modelo, std::string_view empresa,
                            std::string_view usuario, std::string_view sessao,
                            std::string_view valor) {
    std::string comando;
    for (size_t i = 0; i < modelo.size(); ++i) {
        const char proximo = i + 1 < modelo.size() ? modelo[i + 1] : '\0';
        // Only "%" followed by "1" to "4" or another "%" is special. A "%" at the end, where
        // proximo is '\0', or before any other character, such as "%5", is copied as is.
        if (modelo[i] != '%' || (proximo != '%' && (proximo < '1' || proximo > '4'))) {
            comando += modelo[i];
            continue;
        }
        // Both characters are consumed, and substituted text is appended without being scanned
        // again. For example, "abrir %1 %4 100%%" with company "E1" and value "7" gives "abrir E1
        // 7 100%".
        ++i;
        switch (proximo) {
            case '1':
                comando += empresa;
                break;
            case '2':
                comando += usuario;
                break;
            case '3':
                comando += sessao;
                break;
            case '4':
                comando += valor;
                break;
            default:
                comando += '%';
                break;
        }
    }
    return comando;
}

std::string LinkDoComando(std::string_view comando) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string link(kEsquemaComando);
    // Each byte is read as unsigned char, so bytes of 0x80 and up index kHex correctly. A space
    // (0x20) becomes "%20".
    for (const unsigned char c : comando) {
        const bool livre = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (livre) {
            link += static_cast<char>(c);
        } else {
            link += '%';
            link += kHex[c >> 4];
            link += kHex[c & 0x0F];
        }
    }
    return link;
}

std::string ComandoDaCelula(const ConteudoRelatorio& conteudo, size_t indice,
                            const std::string& texto) {
    // An empty result means no drill-down: the column is past the templates, has no template, or
    // the cell is empty.
    if (indice >= conteudo.comandos.size() || conteudo.comandos[indice].empty() || texto.empty()) {
        return {};
    }
    return PreencheComando(conteudo.comandos[indice], conteudo.empresaComando, conteudo.usuario,
                           conteudo.sessao, texto);
}
