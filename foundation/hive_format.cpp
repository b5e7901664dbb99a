/*
 * Parses and writes the .reg text form of a hive, and keeps the keys of a ConteudoHive as one flat
 * vector of full paths in creation order. LeHive splits the text into logical lines, joining
 * backslash-continued hex lists. It then checks the header, opens a key for each bracketed line
 * through CriaChave, and decodes each value line with LeDados. EscreveHive walks the same vector,
 * so keys come out in the order they were first seen, and LinhaValor picks the written form for
 * each type. Paths are normalized before every lookup and compared without regard to case through
 * MesmoNome.
 */
#include "foundation/hive_format.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "foundation/text.h"

namespace {

// Must equal the trimmed first meaningful line exactly, case included; EscreveHive writes it
// followed by a blank line.
constexpr std::string_view kCabecalho = "Windows Registry Editor Version 5.00";

// The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative values,
// which would be undefined.
char Minuscula(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Case-insensitive prefix test, so "DWORD:" and "Hex(2):" are accepted like their lower-case
// forms.
bool ComecaCom(std::string_view texto, std::string_view prefixo) {
    return texto.size() >= prefixo.size() && MesmoNome(texto.substr(0, prefixo.size()), prefixo);
}

// The quoted text at the start of `resto` (after its opening quote); advances past the closing
// quote. Honours the escapes \\ and \".
std::optional<std::string> LeEntreAspas(std::string_view& resto) {
    // Fails unless the text starts with a quote; on failure resto is left untouched.
    if (resto.empty() || resto.front() != '"') {
        return std::nullopt;
    }
    std::string saida;
    for (size_t i = 1; i < resto.size(); ++i) {
        const char c = resto[i];
        // Any character after a backslash is copied literally, so the escape takes that character
        // whatever it is.
        if (c == '\\' && i + 1 < resto.size()) {
            saida += resto[++i];
        } else if (c == '"') {
            // Consumes through the closing quote: for the input "a\"b"=x it returns a"b and leaves
            // =x in resto.
            resto.remove_prefix(i + 1);
            return saida;
        } else {
            saida += c;
        }
    }
    // No closing quote was found, so the whole text is rejected.
    return std::nullopt;
}

// The inverse of LeEntreAspas for the only two characters that need protecting.
std::string Escapa(std::string_view texto) {
    std::string saida;
    for (char c : texto) {
        if (c == '\\' || c == '"') {
            saida += '\\';
        }
        saida += c;
    }
    return saida;
}

std::optional<std::string> LeBytesHex(std::string_view texto) {
    std::string bytes;
    std::string atual;
    // Turns the pending item into one byte; an empty item counts as success, so an empty list
    // closes without error.
    auto fecha = [&]() -> bool {
        if (atual.empty()) {
            return true;
        }
        // One or two hex digits per item, so stoi always lands in 0..255; items such as "100" or
        // "0g" fail.
        if (atual.size() > 2 || !std::all_of(atual.begin(), atual.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c));
            })) {
            return false;
        }
        bytes += static_cast<char>(std::stoi(atual, nullptr, 16));
        atual.clear();
        return true;
    };
    for (char c : texto) {
        if (c == ',') {
            // An empty item before a comma, as in "01,,02" or with a leading comma, is rejected;
            // spaces and tabs anywhere are ignored, so "0 1" reads as 01.
            if (atual.empty() || !fecha()) {
                return std::nullopt;
            }
        } else if (c != ' ' && c != '\t') {
            atual += c;
        }
    }
    // Closes the last item; "hex:" with nothing after it gives zero bytes.
    if (!fecha()) {
        return std::nullopt;
    }
    return bytes;
}

// Each byte adds two columns and each comma one; once the column passes 76 after a comma, the line
// ends with a backslash and the next one starts with two spaces. With the 8-column prefix "x"=hex:
// each byte takes 3 columns, so the first break follows the 23rd byte's comma (8 + 23*3 = 77).
std::string EscreveBytesHex(std::string_view prefixo, std::string_view bytes) {
    std::string saida(prefixo);
    size_t coluna = saida.size();
    for (size_t i = 0; i < bytes.size(); ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes[i]));
        saida += hex;
        coluna += 2;
        if (i + 1 < bytes.size()) {
            saida += ',';
            ++coluna;
            if (coluna > 76) {
                saida += "\\\n  ";
                // The two indent spaces are the new line's first columns; LeHive drops them when
                // it joins the pieces.
                coluna = 2;
            }
        }
    }
    return saida;
}

// Reads the data part of a value line ("text", dword:..., hex:..., hex(1):..., hex(2):...).
std::optional<ValorRegistro> LeDados(std::string_view dados, std::string* motivo) {
    // motivo must not be null, because every failure path writes to it.
    ValorRegistro v;
    if (!dados.empty() && dados.front() == '"') {
        auto texto = LeEntreAspas(dados);
        // Nothing may follow the closing quote, so "a" x is rejected; a quoted text is always read
        // as Texto.
        if (!texto || !dados.empty()) {
            *motivo = "texto entre aspas malformado";
            return std::nullopt;
        }
        v.tipo = TipoValor::Texto;
        v.dados = *texto;
        return v;
    }
    if (ComecaCom(dados, "dword:")) {
        const std::string_view hex = dados.substr(6);
        // Exactly eight hex digits, the width LinhaValor writes; "dword:1" is rejected rather than
        // padded.
        if (hex.size() != 8 || !std::all_of(hex.begin(), hex.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c));
            })) {
            *motivo = "valor dword deve ter 8 dígitos hexadecimais";
            return std::nullopt;
        }
        v.tipo = TipoValor::Numero32;
        v.numero = static_cast<uint32_t>(std::stoul(std::string(hex), nullptr, 16));
        return v;
    }
    // hex(1) is a plain string and hex(2) an expandable one, both as UTF-16LE bytes.
    const bool simples = ComecaCom(dados, "hex(1):");
    const bool expansivel = ComecaCom(dados, "hex(2):");
    if (simples || expansivel || ComecaCom(dados, "hex:")) {
        // Both typed prefixes are seven characters long and "hex:" is four.
        auto bytes = LeBytesHex(dados.substr(simples || expansivel ? 7 : 4));
        if (!bytes) {
            *motivo = "lista de bytes hexadecimais malformada";
            return std::nullopt;
        }
        if (simples || expansivel) {
            // UTF-16LE text needs whole two-byte units.
            if (bytes->size() % 2 != 0) {
                *motivo = "texto em hexadecimal com número ímpar de bytes";
                return std::nullopt;
            }
            std::string texto = Utf16LeParaUtf8(*bytes);
            // Drops the terminating NUL that LinhaValor appends, and any others at the end, so
            // "hex(2):41,00,00,00" reads back as A.
            while (!texto.empty() && texto.back() == '\0') {
                texto.pop_back();
            }
            v.tipo = simples ? TipoValor::Texto : TipoValor::TextoExpansivel;
            v.dados = texto;
        } else {
            v.tipo = TipoValor::Binario;
            v.dados = *bytes;
        }
        return v;
    }
    *motivo = "tipo de valor desconhecido";
    return std::nullopt;
}

std::string LinhaValor(const ValorRegistro& v) {
    // The default value, which has an empty name, is written as @, the form LeHive reads back as
    // an empty name.
    std::string saida = v.nome.empty() ? "@=" : "\"" + Escapa(v.nome) + "\"=";
    switch (v.tipo) {
        case TipoValor::Texto:
            // A line break cannot stand between quotes in this format: such a text is written
            // as its UTF-16LE bytes, as Windows writes it.
            if (v.dados.find_first_of("\r\n") != std::string::npos) {
                return EscreveBytesHex(saida + "hex(1):",
                                       Utf8ParaUtf16Le(v.dados) + std::string("\0\0", 2));
            }
            return saida + "\"" + Escapa(v.dados) + "\"";
        case TipoValor::Numero32: {
            char hex[16];
            // Lower-case eight digits, exactly the width LeDados requires.
            std::snprintf(hex, sizeof hex, "dword:%08x", v.numero);
            return saida + hex;
        }
        case TipoValor::TextoExpansivel:
            // Expandable texts are always written as hex(2), never quoted, so their type survives
            // a round trip.
            return EscreveBytesHex(saida + "hex(2):",
                                   Utf8ParaUtf16Le(v.dados) + std::string("\0\0", 2));
        case TipoValor::Binario:
            return EscreveBytesHex(saida + "hex:", v.dados);
    }
    return saida;
}

}  // namespace

// Compares byte by byte through Minuscula, so only single-byte letters are folded; a multi-byte
// UTF-8 letter matches only when its bytes are the same.
bool MesmoNome(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Minuscula(x) == Minuscula(y);
           });
}

// The character after the prefix must be a backslash, so A\BC is not inside A\B but A\B\C is.
bool ChaveDentroDe(std::string_view caminho, std::string_view chave) {
    return caminho.size() >= chave.size() && MesmoNome(caminho.substr(0, chave.size()), chave) &&
           (caminho.size() == chave.size() || caminho[chave.size()] == '\\');
}

std::string NormalizaCaminho(std::string_view caminho) {
    std::string saida;
    size_t inicio = 0;
    // Running up to size() inclusive lets the last component, which has no backslash after it, go
    // through the same branch.
    while (inicio <= caminho.size()) {
        size_t fim = caminho.find('\\', inicio);
        if (fim == std::string_view::npos) {
            fim = caminho.size();
        }
        // Skips the empty components left by doubled, leading or trailing backslashes.
        if (fim > inicio) {
            if (!saida.empty()) {
                saida += '\\';
            }
            saida.append(caminho.substr(inicio, fim - inicio));
        }
        inicio = fim + 1;
    }
    return saida;
}

// Linear case-insensitive search; LeHive never adds a second value whose name compares equal, so
// the first match is the one it stored.
ValorRegistro* ChaveRegistro::Valor(std::string_view nome) {
    for (auto& v : valores) {
        if (MesmoNome(v.nome, nome)) {
            return &v;
        }
    }
    return nullptr;
}

const ValorRegistro* ChaveRegistro::Valor(std::string_view nome) const {
    // The const overload reuses the mutable search and returns its result as const.
    return const_cast<ChaveRegistro*>(this)->Valor(nome);
}

ChaveRegistro* ConteudoHive::Chave(std::string_view caminho) {
    // Normalized first, so A\\B and A\B find the same key.
    const std::string alvo = NormalizaCaminho(caminho);
    for (auto& c : chaves_) {
        if (MesmoNome(c.caminho, alvo)) {
            return &c;
        }
    }
    return nullptr;
}

const ChaveRegistro* ConteudoHive::Chave(std::string_view caminho) const {
    return const_cast<ConteudoHive*>(this)->Chave(caminho);
}

ChaveRegistro& ConteudoHive::CriaChave(std::string_view caminho) {
    const std::string alvo = NormalizaCaminho(caminho);
    // Each missing ancestor is appended before the key itself, so a parent always precedes its
    // children in chaves_ and in the written file. For A\B\C in an empty hive, A, then A\B, then
    // A\B\C are appended.
    for (size_t pos = alvo.find('\\'); pos != std::string::npos; pos = alvo.find('\\', pos + 1)) {
        if (!Chave(alvo.substr(0, pos))) {
            chaves_.push_back({alvo.substr(0, pos), {}});
        }
    }
    if (auto* c = Chave(alvo)) {
        return *c;
    }
    chaves_.push_back({alvo, {}});
    // The reference points into chaves_ and is invalidated by the next key that gets created.
    return chaves_.back();
}

bool ConteudoHive::ExcluiChave(std::string_view caminho) {
    const std::string alvo = NormalizaCaminho(caminho);
    const auto antes = chaves_.size();
    // Removes the whole subtree in one pass and keeps the order of the remaining keys.
    std::erase_if(chaves_,
                  [&alvo](const ChaveRegistro& c) { return ChaveDentroDe(c.caminho, alvo); });
    return chaves_.size() != antes;
}

std::vector<std::string> ConteudoHive::Subchaves(std::string_view caminho) const {
    const std::string alvo = NormalizaCaminho(caminho);
    std::vector<std::string> saida;
    for (const auto& c : chaves_) {
        // Direct children only: for A, the key A\B qualifies, A\B\C has a backslash after A\, and
        // A itself is not longer than the target.
        if (c.caminho.size() > alvo.size() && ChaveDentroDe(c.caminho, alvo) &&
            c.caminho.find('\\', alvo.size() + 1) == std::string::npos) {
            saida.push_back(c.caminho);
        }
    }
    return saida;
}

std::optional<ConteudoHive> LeHive(std::string_view texto, ErroFormatoHive* erro) {
    ConteudoHive conteudo;
    // A UTF-8 byte order mark is skipped so the header comparison still matches.
    if (texto.starts_with("\xEF\xBB\xBF")) {
        texto.remove_prefix(3);
    }
    // Errors report the number of the first physical line of a joined line.
    auto falha = [erro](int linha, std::string motivo) {
        if (erro) {
            *erro = {linha, std::move(motivo)};
        }
        return std::nullopt;
    };
    bool cabecalhoLido = false;
    ChaveRegistro* atual = nullptr;
    int numero = 0;
    size_t pos = 0;
    while (pos < texto.size()) {
        ++numero;
        const int primeira = numero;
        std::string linha;
        // A line that ends in a backslash continues on the next one (long hex lists).
        for (;;) {
            size_t fim = texto.find('\n', pos);
            if (fim == std::string_view::npos) {
                fim = texto.size();
            }
            std::string_view parte = texto.substr(pos, fim - pos);
            pos = fim + 1;
            // For CRLF files, the carriage return is removed from each piece before the test for a
            // trailing backslash.
            if (!parte.empty() && parte.back() == '\r') {
                parte.remove_suffix(1);
            }
            if (!linha.empty()) {
                // Leading blanks on continuation pieces are indentation of the kind
                // EscreveBytesHex writes.
                while (!parte.empty() && (parte.front() == ' ' || parte.front() == '\t')) {
                    parte.remove_prefix(1);
                }
            }
            // Only a hex list may go on over several lines.
            const bool continua = !parte.empty() && parte.back() == '\\' &&
                                  (linha + std::string(parte)).find("=hex") != std::string::npos;
            // A backslash on the final line is not a continuation and stays part of the text.
            if (continua && pos < texto.size()) {
                parte.remove_suffix(1);
                linha.append(parte);
                // Counts each physical line that gets joined, so later error line numbers stay
                // accurate.
                ++numero;
                continue;
            }
            linha.append(parte);
            break;
        }
        std::string_view l = linha;
        while (!l.empty() && (l.back() == ' ' || l.back() == '\t')) {
            l.remove_suffix(1);
        }
        while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) {
            l.remove_prefix(1);
        }
        // Blank lines and lines starting with ; are skipped, even before the header, so a text
        // holding only these is an empty hive.
        if (l.empty() || l.front() == ';') {
            continue;
        }
        if (!cabecalhoLido) {
            if (l != kCabecalho) {
                return falha(primeira, "cabeçalho esperado: \"" + std::string(kCabecalho) + "\"");
            }
            cabecalhoLido = true;
            continue;
        }
        if (l.front() == '[') {
            // The [-...] deletion form is rejected, and [] is too short.
            if (l.back() != ']' || l.size() < 3 || l[1] == '-') {
                return falha(primeira, "nome de chave malformado");
            }
            const std::string caminho = NormalizaCaminho(l.substr(1, l.size() - 2));
            // A header made only of backslashes normalizes to nothing.
            if (caminho.empty()) {
                return falha(primeira, "nome de chave vazio");
            }
            // A repeated key header reopens the existing key instead of creating a duplicate.
            atual = &conteudo.CriaChave(caminho);
            continue;
        }
        if (!atual) {
            return falha(primeira, "valor fora de uma chave");
        }
        std::string nome;
        // The @ form is the default value, stored with an empty name.
        if (l.front() == '@') {
            l.remove_prefix(1);
        } else {
            auto lido = LeEntreAspas(l);
            if (!lido) {
                return falha(primeira, "nome de valor malformado");
            }
            nome = *lido;
        }
        if (l.empty() || l.front() != '=') {
            return falha(primeira, "falta '=' depois do nome do valor");
        }
        l.remove_prefix(1);
        std::string motivo;
        auto valor = LeDados(l, &motivo);
        if (!valor) {
            return falha(primeira, motivo);
        }
        valor->nome = nome;
        // A later line whose name compares equal without case replaces the earlier value,
        // including the name's spelling.
        if (auto* existente = atual->Valor(nome)) {
            *existente = *valor;
        } else {
            atual->valores.push_back(*valor);
        }
    }
    return conteudo;
}

std::string EscreveChave(const ChaveRegistro& chave) {
    std::string saida = "[" + chave.caminho + "]\n";
    for (const auto& v : chave.valores) {
        saida += LinhaValor(v) + "\n";
    }
    return saida;
}

// Keys are written in chaves_ order, each one followed by a blank line.
std::string EscreveHive(const ConteudoHive& conteudo) {
    std::string saida = std::string(kCabecalho) + "\n\n";
    for (const auto& chave : conteudo.Chaves()) {
        saida += EscreveChave(chave) + "\n";
    }
    return saida;
}
