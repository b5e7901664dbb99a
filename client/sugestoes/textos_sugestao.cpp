/*
 * Builds the display texts of a reconciliation suggestion from the raw statement and treasury
 * records. Each entry's date, document, unsigned amount and history are formatted and appended to
 * its side's four strings, with " + " between group members. Fixed-size record fields are read up
 * to their first NUL (or their full size) and trimmed of spaces, and the bank history is converted
 * from CP1252 to UTF-8.
 */
#include "client/sugestoes/textos_sugestao.h"

#include <algorithm>
#include <cstring>

#include "client/importacao/campos.h"
#include "foundation/dates.h"
#include "foundation/money_text.h"
#include "foundation/text.h"

namespace {

// Trims spaces at both ends. For an all-space string fim is npos, the resize empties it, and min
// clamps the npos from find_first_not_of to 0, giving an empty result.
std::string SemBrancos(std::string texto) {
    const size_t fim = texto.find_last_not_of(' ');
    texto.resize(fim == std::string::npos ? 0 : fim + 1);
    return texto.substr(std::min(texto.size(), texto.find_first_not_of(' ')));
}

// The first member adds no separator, so a group of two reads "a + b" in all four strings at once,
// keeping them aligned member by member.
void Soma(LadoSugestao& lado, bool primeiro, const std::string& data, const std::string& documento,
          const std::string& valor, const std::string& historico) {
    const std::string mais = primeiro ? "" : " + ";
    lado.data += mais + data;
    lado.documento += mais + documento;
    lado.valor += mais + valor;
    lado.historico += mais + historico;
}

}  // namespace

std::string ValorSemSinal(CURRENCY v) {
    // The raw int64 is negated when negative, so a debit of −1.250,00 prints as 1.250,00 with two
    // decimals.
    return FormataValorDecimais(CURRENCY{v.int64 < 0 ? -v.int64 : v.int64}, 2);
}

std::string DocumentoExtrato(const tagREGEXT_BANPS& e) {
    return e.Documento == 0 ? std::string() : std::to_string(e.Documento);
}

std::string DocumentoTesouraria(const tagREG_TESOURARIA_CONCILIACAO& t) {
    return SemBrancos(
        std::string(t.cNumeroDocumento, strnlen(t.cNumeroDocumento, sizeof t.cNumeroDocumento)));
}

std::string HistoricoExtrato(const tagREGEXT_BANPS& e) {
    return SemBrancos(
        Cp1252ParaUtf8(std::string_view(e.cHistBco, strnlen(e.cHistBco, sizeof e.cHistBco))));
}

LadoSugestao LadoExtrato(const SugestaoConciliacao& s) {
    LadoSugestao lado;
    for (size_t i = 0; i < s.extratos.size(); ++i) {
        const tagREGEXT_BANPS& e = s.extratos[i];
        Soma(lado, i == 0, DataQuatroDigitos(DataDoLancamento(e)), DocumentoExtrato(e),
             ValorSemSinal(e.Valor), HistoricoExtrato(e));
    }
    return lado;
}

LadoSugestao LadoTesouraria(const SugestaoConciliacao& s) {
    LadoSugestao lado;
    for (size_t j = 0; j < s.tesouraria.size(); ++j) {
        const tagREG_TESOURARIA_CONCILIACAO& t = s.tesouraria[j];
        // The treasury history comes from s.descricoes at the same index j, so descricoes must
        // hold at least as many entries as tesouraria.
        Soma(lado, j == 0, DataQuatroDigitos(t.iDataLancamento), DocumentoTesouraria(t),
             ValorSemSinal(t.vValor), s.descricoes[j]);
    }
    return lado;
}

std::string MotivosSugestao(const SugestaoConciliacao& s) {
    std::string texto;
    for (const std::string& m : s.motivos) {
        // ", " goes before every reason except the first; with no reasons the text is empty.
        texto += (texto.empty() ? "" : ", ") + m;
    }
    return texto;
}
