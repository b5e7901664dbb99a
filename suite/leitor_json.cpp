/*
 * LeJsonSemDuplicatas parses through nlohmann's callback and keeps a stack of Quadro frames, one
 * per open container. The frames track each object's keys and each array's index, so a repeated
 * key is reported with its path, and malformed text becomes an ErroJson naming the line. NoJson
 * holds a pointer into the parsed tree plus its path, so the tree must outlive every NoJson made
 * from it. Each accessor checks type and range and throws through Falha, and child paths are built
 * as "a.b" and "a[2]".
 */
#include "suite/leitor_json.h"

#include <algorithm>
#include <regex>
#include <set>

#include "foundation/dates.h"
#include "foundation/money_text.h"
#include "foundation/text.h"

namespace {

using nlohmann::json;

// Where the parse stands: one frame per open object or array.
struct Quadro {
    // True for an array frame, whose children are named by indice instead of chave.
    bool lista = false;
    // Index of the element being parsed, advanced after each finished value.
    std::size_t indice = 0;
    std::string chave;
    // Every key seen so far in this object, for the duplicate check.
    std::set<std::string> chaves;
    // The container's own path; "" for the top level.
    std::string caminho;
};

// Path of the element now being parsed in the parent: parent "filiais" as a list at index 1 gives
// "filiais[1]"; key "codigo" gives "codigo" at the top and "filiais[1].codigo" below it.
std::string CaminhoFilho(const Quadro& pai) {
    if (pai.lista) {
        return pai.caminho + "[" + std::to_string(pai.indice) + "]";
    }
    return pai.caminho.empty() ? pai.chave : pai.caminho + "." + pai.chave;
}

// One-based line of the byte, counting newlines before it. The byte is clamped to the text size
// because the error offset can lie past the end.
std::size_t LinhaDoByte(const std::string& texto, std::size_t byte) {
    const std::size_t fim = std::min(byte, texto.size());
    return 1 + static_cast<std::size_t>(std::count(texto.begin(), texto.begin() + fim, '\n'));
}

}  // namespace

json LeJsonSemDuplicatas(const std::string& texto) {
    std::vector<Quadro> pilha;
    // Called when a value or container ends; only array frames count, so the next element gets the
    // next index.
    const auto avancaPai = [&] {
        if (!pilha.empty() && pilha.back().lista) {
            ++pilha.back().indice;
        }
    };
    const json::parser_callback_t observa = [&](int, json::parse_event_t evento, json& valor) {
        switch (evento) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start: {
                Quadro q;
                q.lista = evento == json::parse_event_t::array_start;
                // The new frame's path is taken from the parent before the push, while the
                // parent's key or index still names this container.
                q.caminho = pilha.empty() ? std::string() : CaminhoFilho(pilha.back());
                pilha.push_back(std::move(q));
                break;
            }
            case json::parse_event_t::key: {
                Quadro& q = pilha.back();
                q.chave = valor.get<std::string>();
                // insert fails on a repeated key: {"a":1,"a":2} throws with path "a".
                if (!q.chaves.insert(q.chave).second) {
                    throw ErroJson{CaminhoFilho(q), "chave repetida no mesmo objeto"};
                }
                break;
            }
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                // A closed container counts as one finished value of its parent.
                pilha.pop_back();
                avancaPai();
                break;
            case json::parse_event_t::value:
                avancaPai();
                break;
        }
        // Returning true keeps every value in the result.
        return true;
    };
    try {
        // An ErroJson thrown from the callback passes through parse unchanged; only parse_error is
        // converted below.
        return json::parse(texto, observa);
    } catch (const json::parse_error& e) {
        // Malformed text has no field path, only the line.
        throw ErroJson{"",
                       "JSON malformado na linha " + std::to_string(LinhaDoByte(texto, e.byte))};
    }
}

void NoJson::Falha(const std::string& motivo) const {
    throw ErroJson{caminho_, motivo};
}

// Each unknown field is reported with its own path, not the object's.
void NoJson::SomenteCampos(std::initializer_list<const char*> nomes) const {
    if (!valor_->is_object()) {
        Falha("esperado um objeto");
    }
    for (const auto& [chave, valor] : valor_->items()) {
        if (std::none_of(nomes.begin(), nomes.end(), [&](const char* n) { return chave == n; })) {
            NoJson(valor, caminho_.empty() ? chave : caminho_ + "." + chave)
                .Falha("campo desconhecido");
        }
    }
}

std::optional<NoJson> NoJson::Opcional(const char* nome) const {
    if (!valor_->is_object()) {
        Falha("esperado um objeto");
    }
    const auto it = valor_->find(nome);
    if (it == valor_->end()) {
        return std::nullopt;
    }
    // Builds the child's path; a missing field is not an error here.
    return NoJson(*it, caminho_.empty() ? std::string(nome) : caminho_ + "." + nome);
}

NoJson NoJson::Campo(const char* nome) const {
    auto no = Opcional(nome);
    if (!no) {
        Falha(std::string("falta o campo obrigatório \"") + nome + "\"");
    }
    return *no;
}

// Each element gets its index in its path, e.g. "filiais[0]".
std::vector<NoJson> NoJson::Lista() const {
    if (!valor_->is_array()) {
        Falha("esperada uma lista");
    }
    std::vector<NoJson> itens;
    for (std::size_t i = 0; i < valor_->size(); ++i) {
        itens.emplace_back((*valor_)[i], caminho_ + "[" + std::to_string(i) + "]");
    }
    return itens;
}

int64_t NoJson::Inteiro(int64_t minimo, int64_t maximo) const {
    if (!valor_->is_number_integer()) {
        Falha("esperado um número inteiro");
    }
    // Checked before get<int64_t>, since an unsigned value above the int64 range would not convert
    // faithfully: 18446744073709551615 fails here.
    if (valor_->is_number_unsigned() && valor_->get<uint64_t>() > static_cast<uint64_t>(maximo)) {
        Falha("número fora do intervalo " + std::to_string(minimo) + " a " +
              std::to_string(maximo));
    }
    const int64_t v = valor_->get<int64_t>();
    if (v < minimo || v > maximo) {
        Falha("número fora do intervalo " + std::to_string(minimo) + " a " +
              std::to_string(maximo));
    }
    return v;
}

bool NoJson::Logico() const {
    if (!valor_->is_boolean()) {
        Falha("esperado true ou false");
    }
    return valor_->get<bool>();
}

std::string NoJson::Texto(std::size_t maximo) const {
    if (!valor_->is_string()) {
        Falha("esperado um texto");
    }
    const std::string utf8 = valor_->get<std::string>();
    // The round trip refuses characters CP1252 lacks. The length limit then counts CP1252 bytes,
    // one per character.
    const std::string cp1252 = Utf8ParaCp1252(utf8);
    if (Cp1252ParaUtf8(cp1252) != utf8) {
        Falha("texto com caractere que o Windows-1252 não representa");
    }
    if (cp1252.find('\0') != std::string::npos) {
        Falha("texto com caractere nulo");
    }
    if (cp1252.size() > maximo) {
        Falha("texto com mais de " + std::to_string(maximo) + " caracteres");
    }
    return cp1252;
}

uint16_t NoJson::Data() const {
    if (!valor_->is_string()) {
        Falha("esperada uma data no formato DD/MM/AAAA");
    }
    static const std::regex kData(R"(^(\d{2})/(\d{2})/(\d{4})$)");
    const std::string texto = valor_->get<std::string>();
    std::smatch m;
    if (std::regex_match(texto, m, kData)) {
        const unsigned dia = std::stoul(m[1]), mes = std::stoul(m[2]), ano = std::stoul(m[3]);
        // A year outside 1927 to 2099 gives n = 0, which the check below refuses.
        const uint16_t n = ano >= 1927 && ano <= 2099 ? CodificaData(dia, mes, ano) : 0;
        uint16_t d = 0, mm = 0, a = 0;
        // Decoding and comparing refuses dates that fit the pattern but do not exist, such as
        // 30/02/2020, unless decoding gives back the same day, month and year.
        DecodificaData(n, &d, &mm, &a);
        if (n != 0 && d == dia && mm == mes && a == ano) {
            return n;
        }
    }
    // Falha does not return, so the function needs no return here.
    Falha("\"" + texto + "\" não é uma data DD/MM/AAAA entre 01/01/1927 e 31/12/2099");
}

CURRENCY NoJson::Valor() const {
    if (!valor_->is_string()) {
        Falha("esperado um valor em texto, como \"1.234,56\"");
    }
    static const std::regex kValor(R"(^-?(\d{1,3}(\.\d{3})*|\d+)(,\d{1,4})?$)");
    const std::string texto = valor_->get<std::string>();
    // Counts the digits before the comma, or in the whole text when there is none.
    // "12.345.678.901.234,5" has 14 and passes; a fifteenth digit is refused.
    const std::string digitos = ApenasDigitos(texto.substr(0, texto.find(',')));
    if (!std::regex_match(texto, kValor) || digitos.size() > 14) {
        Falha("\"" + texto + "\" não é um valor como 1.234,56");
    }
    return TextoParaValor(texto);
}

// A missing field yields the default, but a present field of the wrong type or range still throws.
int64_t NoJson::InteiroOu(const char* nome, int64_t padrao, int64_t minimo, int64_t maximo) const {
    const auto no = Opcional(nome);
    return no ? no->Inteiro(minimo, maximo) : padrao;
}

bool NoJson::LogicoOu(const char* nome, bool padrao) const {
    const auto no = Opcional(nome);
    return no ? no->Logico() : padrao;
}

std::string NoJson::TextoOu(const char* nome, std::size_t maximo) const {
    const auto no = Opcional(nome);
    return no ? no->Texto(maximo) : std::string();
}

uint16_t NoJson::DataOu(const char* nome, uint16_t padrao) const {
    const auto no = Opcional(nome);
    return no ? no->Data() : padrao;
}

CURRENCY NoJson::ValorOu(const char* nome) const {
    const auto no = Opcional(nome);
    // A missing value is a zero CURRENCY.
    return no ? no->Valor() : CURRENCY{};
}

std::vector<NoJson> NoJson::ListaOu(const char* nome) const {
    const auto no = Opcional(nome);
    return no ? no->Lista() : std::vector<NoJson>{};
}
