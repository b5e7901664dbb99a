/*
 * Parses and writes the line-based model text. LeModeloRelatorio drops a UTF-8 byte order mark,
 * splits the text on newlines and passes each line to LeLinha, which dispatches on the key before
 * '=' and hands column lines to LeColuna. The first invalid line stops the parse and the model is
 * reset to empty. EscreveModeloRelatorio writes the same key=value form, and the two name tables
 * turn the enums into their words and back.
 */
#include "server/reports/builder/report_model.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "server/reports/builder/monta_relatorio.h"

namespace {

// Words are compared exactly, so "Direita" does not match.
constexpr std::array<std::pair<Alinhamento, std::string_view>, 3> kAlinhamentos{{
    {Alinhamento::Esquerda, "esquerda"},
    {Alinhamento::Direita, "direita"},
    {Alinhamento::Centro, "centro"},
}};
constexpr std::array<std::pair<TipoColuna, std::string_view>, 4> kTipos{{
    {TipoColuna::Texto, "texto"},
    {TipoColuna::Valor, "valor"},
    {TipoColuna::Data, "data"},
    {TipoColuna::Numero, "numero"},
}};
// Column identifiers run from 101; the widest report has a few dozen.
constexpr int32_t kPrimeiroIdentificador = 101;
constexpr int32_t kUltimoIdentificador = 999;
constexpr size_t kTamanhoMaximoTitulo = 200;

// Trims spaces and tabs at both ends and a carriage return at the end only, which removes the '\r'
// of CRLF lines.
std::string_view Apara(std::string_view texto) {
    while (!texto.empty() && (texto.front() == ' ' || texto.front() == '\t')) {
        texto.remove_prefix(1);
    }
    while (!texto.empty() &&
           (texto.back() == ' ' || texto.back() == '\t' || texto.back() == '\r')) {
        texto.remove_suffix(1);
    }
    return texto;
}

template <typename T, size_t N>
bool Procura(const std::array<std::pair<T, std::string_view>, N>& tabela, std::string_view nome,
             T* valor) {
    for (const auto& [v, n] : tabela) {
        if (n == nome) {
            *valor = v;
            return true;
        }
    }
    return false;
}

template <typename T, size_t N>
std::string_view Nome(const std::array<std::pair<T, std::string_view>, N>& tabela, T valor) {
    for (const auto& [v, n] : tabela) {
        if (v == valor) {
            return n;
        }
    }
    // A value missing from the table is written as the table's first word.
    return tabela.front().second;
}

// A title may hold any character but the field separator and control characters.
bool TituloValido(std::string_view titulo) {
    if (titulo.size() > kTamanhoMaximoTitulo) {
        return false;
    }
    for (const unsigned char c : titulo) {
        // Bytes from 0x80 up pass, so UTF-8 accented letters are allowed.
        if (c < 0x20 || c == 0x7F || c == ';') {
            return false;
        }
    }
    return true;
}

// "101;Data;16;esquerda;data": identifier, title, width in millimetres (a decimal point or comma
// allowed), alignment, kind.
bool LeColuna(std::string_view valor, ColunaModelo* coluna) {
    std::array<std::string_view, 5> campos;
    for (size_t i = 0; i < campos.size(); ++i) {
        const size_t fim = valor.find(';');
        // Each of the first four fields must end with ';' and the fifth must not:
        // "101;Da;ta;16;esquerda;data" fails at the fifth field because another ';' follows.
        if ((fim == std::string_view::npos) != (i + 1 == campos.size())) {
            return false;
        }
        campos[i] = Apara(valor.substr(0, fim));
        valor = fim == std::string_view::npos ? std::string_view{} : valor.substr(fim + 1);
    }
    // The whole trimmed field must be consumed, so "abc" and "101x" fail, as do 100 and 1000.
    const auto [fimId, erroId] = std::from_chars(
        campos[0].data(), campos[0].data() + campos[0].size(), coluna->identificador);
    if (erroId != std::errc{} || fimId != campos[0].data() + campos[0].size() ||
        coluna->identificador < kPrimeiroIdentificador ||
        coluna->identificador > kUltimoIdentificador) {
        return false;
    }
    // A decimal comma becomes a point before parsing, so "24,5" reads as 24.5.
    std::string largura(campos[2]);
    for (char& c : largura) {
        if (c == ',') {
            c = '.';
        }
    }
    const auto [fimLargura, erroLargura] =
        std::from_chars(largura.data(), largura.data() + largura.size(), coluna->larguraMm);
    coluna->titulo = std::string(campos[1]);
    // The width must be a finite number above 0 and at most kLarguraMaximaColunaMm with nothing
    // after it: "nan", "0", "-3", "5000" and "16mm" all fail.
    return erroLargura == std::errc{} && fimLargura == largura.data() + largura.size() &&
           std::isfinite(coluna->larguraMm) && coluna->larguraMm > 0 &&
           coluna->larguraMm <= kLarguraMaximaColunaMm && TituloValido(coluna->titulo) &&
           Procura(kAlinhamentos, campos[3], &coluna->alinhamento) &&
           Procura(kTipos, campos[4], &coluna->tipo);
}

bool LeLinha(std::string_view linha, ModeloRelatorio* modelo) {
    linha = Apara(linha);
    // Blank lines and lines that start with '#' after trimming are skipped.
    if (linha.empty() || linha.front() == '#') {
        return true;
    }
    const size_t igual = linha.find('=');
    if (igual == std::string_view::npos) {
        return false;
    }
    const std::string_view chave = Apara(linha.substr(0, igual));
    const std::string_view valor = Apara(linha.substr(igual + 1));
    // A later "relatorio" or "titulo" line replaces an earlier one, while a repeated column
    // identifier fails the whole model.
    if (chave == "relatorio") {
        modelo->relatorio = std::string(valor);
        return true;
    }
    if (chave == "titulo") {
        modelo->titulo = std::string(valor);
        return TituloValido(valor);
    }
    if (chave == "coluna") {
        ColunaModelo coluna;
        if (!LeColuna(valor, &coluna)) {
            return false;
        }
        for (const ColunaModelo& outra : modelo->colunas) {
            if (outra.identificador == coluna.identificador) {
                return false;
            }
        }
        modelo->colunas.push_back(std::move(coluna));
        return true;
    }
    // Any other key makes the line invalid.
    return false;
}

}  // namespace

HRESULT LeModeloRelatorio(std::string_view texto, std::string_view codigo,
                          ModeloRelatorio* modelo) {
    *modelo = {};
    if (texto.starts_with("\xEF\xBB\xBF")) {
        texto.remove_prefix(3);
    }
    // The size limit is checked after the byte order mark is removed; a NUL byte anywhere refuses
    // the text.
    bool valido =
        texto.size() <= kTamanhoMaximoModelo && texto.find('\0') == std::string_view::npos;
    while (valido && !texto.empty()) {
        // The last line needs no newline; the end of the text closes it.
        const size_t fim = texto.find('\n');
        valido = LeLinha(texto.substr(0, fim), modelo);
        texto = fim == std::string_view::npos ? std::string_view{} : texto.substr(fim + 1);
    }
    // A model for another code, or one without any column, is refused like a malformed one.
    if (!valido || modelo->relatorio != codigo || modelo->colunas.empty()) {
        *modelo = {};
        return kModeloRelatorioInvalido;
    }
    return S_OK;
}

std::string EscreveModeloRelatorio(const ModeloRelatorio& modelo) {
    // Comments and blank lines of the read text are not kept; an empty title writes no "titulo"
    // line.
    std::string texto = "relatorio=" + modelo.relatorio + "\n";
    if (!modelo.titulo.empty()) {
        texto += "titulo=" + modelo.titulo + "\n";
    }
    for (const ColunaModelo& c : modelo.colunas) {
        char largura[32];
        // to_chars without a precision gives the shortest form that reads back as the same double,
        // so a written width parses to the same value.
        const auto fim = std::to_chars(largura, largura + sizeof largura, c.larguraMm).ptr;
        texto += "coluna=" + std::to_string(c.identificador) + ";" + c.titulo + ";" +
                 std::string(largura, fim) + ";" + std::string(Nome(kAlinhamentos, c.alinhamento)) +
                 ";" + std::string(Nome(kTipos, c.tipo)) + "\n";
    }
    return texto;
}

std::string TituloPadrao(std::string_view codigo) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kTitulos{{
        {"CBN", "Conciliação Bancária"},
        {"EXT", "Extrato Bancário"},
        {"CBT", "Pendências de Tesouraria e Extrato"},
        {"COC", "Conciliação de Clientes"},
        {"COF", "Conciliação de Fornecedores"},
    }};
    // Known codes get their fixed title; any other gets "Relatório " and the code, so "XYZ" gives
    // "Relatório XYZ".
    for (const auto& [c, titulo] : kTitulos) {
        if (c == codigo) {
            return std::string(titulo);
        }
    }
    return "Relatório " + std::string(codigo);
}
