/*
 * Turns a drill-down link into a ComandoDetalhamento. ComandoDoLink checks the scheme and
 * percent-decodes, PalavrasDoComando splits the text into words with quoting, and
 * LeComandoDetalhamento checks the program and its "-X" options. Any failure returns a
 * default-constructed command.
 */
#include "client/razuda/relatorios/comando_detalhamento.h"

#include <charconv>
#include <map>

#include "foundation/dates.h"
#include "server/reports/builder/drill_command.h"

namespace {

// Folds only ASCII letters; every other byte must match exactly.
bool MesmoTextoSemCaixa(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const auto minuscula = [](char c) {
            return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        };
        if (minuscula(a[i]) != minuscula(b[i])) {
            return false;
        }
    }
    return true;
}

// A whole decimal number of at most `maximo`; nothing for anything else.
template <typename T>
std::optional<T> Numero(std::string_view texto, T maximo) {
    uint64_t n = 0;
    // from_chars rejects a sign or leading blanks. The checks below also reject empty text,
    // trailing characters and values above maximo: with maximo 12, "12" passes and "13" fails.
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), n);
    if (texto.empty() || erro != std::errc() || fim != texto.data() + texto.size() ||
        n > static_cast<uint64_t>(maximo)) {
        return std::nullopt;
    }
    return static_cast<T>(n);
}

// "MMYY-position": the month-year number and the record number (from 1).
bool LeReferencia(std::string_view texto, ComandoDetalhamento* c) {
    // At least one digit must follow the '-' at index 4. Month and year are only range-checked
    // here; the reference is accepted only if TextoParaMesAno returns non-zero.
    if (texto.size() < 6 || texto[4] != '-') {
        return false;
    }
    const std::optional<uint16_t> mes = Numero<uint16_t>(texto.substr(0, 2), 12);
    const std::optional<uint16_t> ano = Numero<uint16_t>(texto.substr(2, 2), 99);
    const std::optional<uint32_t> posicao = Numero<uint32_t>(texto.substr(5), UINT32_MAX);
    if (!mes || !ano || !posicao || *posicao == 0) {
        return false;
    }
    const std::string mesAno =
        std::string(texto.substr(0, 2)) + "/" + std::string(texto.substr(2, 2));
    c->mesAno = TextoParaMesAno(mesAno);
    c->posicao = *posicao;
    return c->mesAno != 0;
}

}  // namespace

// "%20" becomes a space; a '%' not followed by two hex digits rejects the link.
std::optional<std::string> ComandoDoLink(std::string_view uri) {
    if (uri.size() < kEsquemaComando.size() ||
        !MesmoTextoSemCaixa(uri.substr(0, kEsquemaComando.size()), kEsquemaComando)) {
        return std::nullopt;
    }
    std::string comando;
    for (size_t i = kEsquemaComando.size(); i < uri.size(); ++i) {
        if (uri[i] != '%') {
            comando.push_back(uri[i]);
            continue;
        }
        const std::string_view hex = uri.substr(i + 1, 2);
        unsigned byte = 0;
        const auto [fim, erro] = std::from_chars(hex.data(), hex.data() + hex.size(), byte, 16);
        if (hex.size() != 2 || erro != std::errc() || fim != hex.data() + hex.size()) {
            return std::nullopt;
        }
        comando.push_back(static_cast<char>(byte));
        i += 2;
    }
    return comando;
}

std::optional<std::vector<std::string>> PalavrasDoComando(std::string_view comando) {
    std::vector<std::string> palavras;
    std::string palavra;
    bool emPalavra = false;
    bool entreAspas = false;
    // Quotes switch quoting on and off and are dropped. For example, X -Eab "c d" gives X, -Eab
    // and c d. A bare "" makes an empty word, and an unbalanced quote rejects the command.
    for (const char c : comando) {
        if (c == '"') {
            entreAspas = !entreAspas;
            emPalavra = true;
        } else if ((c == ' ' || c == '\t') && !entreAspas) {
            if (emPalavra) {
                palavras.push_back(std::move(palavra));
                palavra.clear();
            }
            emPalavra = false;
        } else {
            palavra.push_back(c);
            emPalavra = true;
        }
    }
    if (entreAspas) {
        return std::nullopt;
    }
    if (emPalavra) {
        palavras.push_back(std::move(palavra));
    }
    return palavras;
}

ComandoDetalhamento LeComandoDetalhamento(std::string_view uri) {
    const std::optional<std::string> comando = ComandoDoLink(uri);
    const auto palavras = comando ? PalavrasDoComando(*comando) : std::nullopt;
    if (!palavras || palavras->empty()) {
        return {};
    }
    const std::string& programa = palavras->front();
    const bool contabil = programa == "ZAVIDO";
    const bool extrato = programa == "RAZUDA";
    // RAZUDA expects E, U, L, F, C and A; anything else expects E, U, L and A, and any program
    // other than ZAVIDO is rejected below.
    const std::string esperadas = extrato ? "EULFCA" : "EULA";
    std::map<char, std::string> chaves;
    for (size_t i = 1; i < palavras->size(); ++i) {
        const std::string& p = (*palavras)[i];
        if (p.size() < 2 || p[0] != '-' || esperadas.find(p[1]) == std::string::npos ||
            !chaves.emplace(p[1], p.substr(2)).second) {
            return {};
        }
    }
    // Since only expected letters are kept and none repeat, an equal count means every expected
    // option is present, so chaves[] below never adds a key.
    if ((!contabil && !extrato) || chaves.size() != esperadas.size()) {
        return {};
    }
    ComandoDetalhamento c;
    c.empresa = chaves['E'];
    const auto usuario = Numero<uint16_t>(chaves['U'], UINT16_MAX);
    const auto sessao = Numero<int32_t>(chaves['L'], INT32_MAX);
    if (c.empresa.empty() || !usuario || !sessao || !LeReferencia(chaves['A'], &c)) {
        return {};
    }
    c.usuario = *usuario;
    c.sessao = *sessao;
    if (extrato) {
        const auto filial = Numero<uint16_t>(chaves['F'], UINT16_MAX);
        const auto conta = Numero<uint16_t>(chaves['C'], UINT16_MAX);
        // Branch and account must also be non-zero.
        if (!filial || !conta || *filial == 0 || *conta == 0) {
            return {};
        }
        c.filial = *filial;
        c.conta = *conta;
    }
    c.tipo = extrato ? ComandoDetalhamento::Tipo::LancamentoExtrato
                     : ComandoDetalhamento::Tipo::LancamentoContabil;
    return c;
}
