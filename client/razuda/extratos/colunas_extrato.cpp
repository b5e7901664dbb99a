/*
 * Describes the statement grid's columns and turns entry records into their cell texts and sort
 * keys. ColunasExtrato is a fixed table of column titles, alignments, sort kinds and sample texts.
 * TextoColuna and ChaveNumerica give one cell's display text and numeric key from an entry and its
 * row context. LayoutColunas records which columns are visible, in what order, and every column's
 * width. It is read from and written to one "position, width" text per column.
 */
#include "client/razuda/extratos/colunas_extrato.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>

#include "foundation/dates.h"
#include "foundation/money_text.h"
#include "foundation/text.h"

namespace {

// The smallest value, so empty cells come before every real value in an ascending sort.
constexpr int64_t kCelulaVazia = std::numeric_limits<int64_t>::min();

std::string TextoFixo(const char* texto, std::size_t tamanho) {
    // Fixed-size record fields may lack a terminator, so the length is bounded by the field size
    // before converting from CP1252.
    return Cp1252ParaUtf8(std::string_view(texto, strnlen(texto, tamanho)));
}

std::string TextoDoLancamento(const tagREGEXT_BANPS& e) {
    return TextoFixo(e.Data, sizeof e.Data);
}

std::string DataCompleta(uint16_t data) {
    uint16_t dia = 0, mes = 0, ano = 0;
    DecodificaData(data, &dia, &mes, &ano);
    char texto[24];
    std::snprintf(texto, sizeof texto, "%02u/%02u/%04u", unsigned{dia}, unsigned{mes},
                  unsigned{ano});
    return texto;
}

// MMYY of the entry's month; the stored text without its day and slashes when it is no date.
std::string MesAnoDoCodigo(const tagREGEXT_BANPS& e) {
    // Without a readable date the stored text loses its first three characters and its slashes:
    // "15/03/24" becomes "0324". With a date, March 2024 also gives "0324".
    const uint16_t data = DataDoLancamento(e);
    if (data == 0) {
        std::string texto = TextoDoLancamento(e);
        texto.erase(0, std::min<std::size_t>(3, texto.size()));
        std::erase(texto, '/');
        return texto;
    }
    uint16_t mes = 0, ano = 0;
    DecodificaMesAno(MesAnoDaData(data), &mes, &ano);
    char texto[8];
    std::snprintf(texto, sizeof texto, "%02u%02u", unsigned{mes}, unsigned{ano} % 100u);
    return texto;
}

bool Conciliado(const tagREGEXT_BANPS& e) {
    // Only 'S' counts as reconciled.
    return e.Conciliado == 'S';
}

const char* TipoConciliacao(char tipo) {
    switch (tipo) {
        case 'A':
            return "Automática";
        case 'M':
            return "Manual";
        // Any other code, zero included, shows as "Lançado".
        default:
            return "Lançado";
    }
}

// A whole number in a layout value, blanks around it allowed.
bool LeInteiro(const char*& p, const char* fim, int& valor) {
    while (p != fim && *p == ' ') {
        ++p;
    }
    // On failure `p` is left where the digits should start. A leading '-' is accepted, which lets
    // -1 mark a hidden column; a '+' or an out-of-range number fails.
    const auto [resto, erro] = std::from_chars(p, fim, valor);
    if (erro != std::errc{}) {
        return false;
    }
    p = resto;
    while (p != fim && *p == ' ') {
        ++p;
    }
    return true;
}

// "position,width"; false when the text is empty or not two numbers.
bool LePosicaoLargura(const std::string& texto, int& posicao, int& largura) {
    // " 2, 120" gives position 2 and width 120. Text after the width is not checked.
    const char* p = texto.data();
    const char* fim = p + texto.size();
    if (!LeInteiro(p, fim, posicao) || p == fim || *p != ',') {
        return false;
    }
    ++p;
    return LeInteiro(p, fim, largura);
}

}  // namespace

const std::array<ColunaExtrato, kColunasExtrato>& ColunasExtrato() {
    using enum AlinhamentoColuna;
    using enum Ordenacao;
    // Built once on the first call; every later call returns the same array.
    static const std::array<ColunaExtrato, kColunasExtrato> colunas{{
        {"Código", Esquerda, Texto, "0000-000000"},
        {"Data", Esquerda, Data, "00/00/0000"},
        {"Documento", Direita, Numero, "00000000"},
        {"Sinal", Centro, Texto, "-"},
        {"Valor", Direita, Texto, "9.999.999,99"},
        {"Filial", Direita, Numero, "000"},
        {"Conta", Direita, Texto, "0.0.00.000"},
        {"Código Movimento", Direita, Texto, "0000"},
        {"Descrição Movimento", Esquerda, Texto, "TRANSFERENCIA RECEBIDA ENTRE CONTAS"},
        {"Conciliado", Centro, Texto, "Não"},
        {"Tipo Conciliação", Esquerda, Texto, "Automática"},
        {"Data Conciliação", Esquerda, Data, "00/00/0000"},
        {"Número Conciliação", Direita, Numero, "000000"},
    }};
    return colunas;
}

std::string TextoColuna(int coluna, const tagREGEXT_BANPS& e, const ContextoLinha& contexto) {
    switch (coluna) {
        // Month-year code, a dash and the six-digit position: March 2024 at position 42 gives
        // "0324-000042".
        case kColCodigo: {
            char posicao[16];
            std::snprintf(posicao, sizeof posicao, "-%06u", unsigned{e.Posicao});
            return MesAnoDoCodigo(e) + posicao;
        }
        case kColData: {
            const uint16_t data = DataDoLancamento(e);
            // An entry whose date cannot be decoded shows its stored text as it is.
            return data == 0 ? TextoDoLancamento(e) : DataCompleta(data);
        }
        case kColDocumento:
            return e.Documento == 0 ? std::string() : std::to_string(e.Documento);
        case kColSinal:
            return e.Natureza == 0 ? std::string() : std::string(1, e.Natureza);
        case kColValor:
            return FormataValor(e.Valor);
        case kColFilial:
            return std::to_string(contexto.codigoFilial);
        case kColConta:
            return contexto.conta ? *contexto.conta : std::string();
        case kColCodigoMovimento:
            return TextoFixo(e.cCodigoMvtoBco, sizeof e.cCodigoMvtoBco);
        case kColDescricaoMovimento:
            return TextoFixo(e.cHistBco, sizeof e.cHistBco);
        case kColConciliado:
            return Conciliado(e) ? "Sim" : "Não";
        case kColTipoConciliacao:
            // All conciliation columns are empty for an entry that is not reconciled.
            return Conciliado(e) ? TipoConciliacao(e.cTipoConciliacao) : std::string();
        case kColDataConciliacao:
            return Conciliado(e) && e.iDataConciliacao != 0 ? DataCompleta(e.iDataConciliacao)
                                                            : std::string();
        case kColNumeroConciliacao:
            return Conciliado(e) ? std::to_string(e.lNumeroConciliacao) : std::string();
        default:
            return {};
    }
}

int64_t ChaveNumerica(int coluna, const tagREGEXT_BANPS& e, const ContextoLinha& contexto) {
    switch (coluna) {
        // Only the date and number columns have keys; every other column gives 0.
        case kColData:
            return OrdemData(DataDoLancamento(e));
        case kColDocumento:
            // A zero document and an unreconciled number sort as empty cells, but an unreconciled
            // date sorts as 0.
            return e.Documento == 0 ? kCelulaVazia : e.Documento;
        case kColFilial:
            return contexto.codigoFilial;
        case kColDataConciliacao:
            return Conciliado(e) ? OrdemData(e.iDataConciliacao) : 0;
        case kColNumeroConciliacao:
            return Conciliado(e) ? int64_t{e.lNumeroConciliacao} : kCelulaVazia;
        default:
            return 0;
    }
}

LayoutColunas LayoutPadrao() {
    // Every column visible in id order, each with the default width.
    LayoutColunas layout;
    for (int id = 0; id < kColunasExtrato; ++id) {
        layout.visiveis.push_back(id);
    }
    layout.larguras.fill(kLarguraPadraoColuna);
    return layout;
}

std::optional<LayoutColunas> LeLayoutColunas(
    int quantidade, const std::array<std::string, kColunasExtrato>& valores) {
    // `quantidade` is the number of visible columns. Each id's text must parse; a width of 0 or
    // less becomes the default, and position -1 hides the column.
    if (quantidade < 1 || quantidade > kColunasExtrato) {
        return std::nullopt;
    }
    LayoutColunas layout;
    layout.visiveis.assign(static_cast<std::size_t>(quantidade), -1);
    int colocadas = 0;
    for (int id = 0; id < kColunasExtrato; ++id) {
        int posicao = 0, largura = 0;
        if (!LePosicaoLargura(valores[static_cast<std::size_t>(id)], posicao, largura)) {
            return std::nullopt;
        }
        layout.larguras[static_cast<std::size_t>(id)] =
            largura <= 0 ? kLarguraPadraoColuna : largura;
        if (posicao == -1) {
            continue;
        }
        // Each position must lie in 0..quantidade-1 and be used once. With quantidade 2, "1,80"
        // for id 0 and "0,100" for id 1 give the order [1, 0].
        if (posicao < 0 || posicao >= quantidade ||
            layout.visiveis[static_cast<std::size_t>(posicao)] != -1) {
            return std::nullopt;
        }
        layout.visiveis[static_cast<std::size_t>(posicao)] = id;
        ++colocadas;
    }
    // Every slot must be filled; a gap or any bad text rejects the whole layout.
    if (colocadas != quantidade) {
        return std::nullopt;
    }
    return layout;
}

std::string TextoLayoutColuna(const LayoutColunas& layout, int id) {
    const auto it = std::find(layout.visiveis.begin(), layout.visiveis.end(), id);
    const int posicao =
        it == layout.visiveis.end() ? -1 : static_cast<int>(it - layout.visiveis.begin());
    // Writes the reverse of LeLayoutColunas: a hidden column gives "-1, width". The space after
    // the comma is accepted on reading.
    char texto[32];
    std::snprintf(texto, sizeof texto, "%d, %d", posicao,
                  layout.larguras[static_cast<std::size_t>(id)]);
    return texto;
}
