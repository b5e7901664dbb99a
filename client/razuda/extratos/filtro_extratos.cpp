/*
 * Checks statement entries against the grid's filter record and turns that record into the raw
 * bytes of its profile value and back. FiltroVazio compares the whole record with an all-zero one,
 * reserved bytes included. PassaFiltro tests the date period, then the value range, then the
 * reconciliation-number range, then the document; a zero upper bound means no bound.
 * FiltroDosBytes and BytesDoFiltro copy the packed 48 bytes as they are.
 */
#include "client/razuda/extratos/filtro_extratos.h"

#include <charconv>
#include <cstring>

#include "foundation/dates.h"

namespace {

// The document number of the filter; false when the filter takes any document.
bool DocumentoDoFiltro(const REG_FILTRO_EXTRATOS& f, int64_t& documento) {
    const std::size_t tamanho = strnlen(f.cDocumento, sizeof f.cDocumento);
    if (tamanho == 0) {
        return false;
    }
    documento = 0;
    // documento was zeroed just before, and from_chars leaves it unchanged when it fails. So a
    // text that does not start with a digit is compared against document 0, and reading stops at
    // the first character that is not a digit.
    std::from_chars(f.cDocumento, f.cDocumento + tamanho, documento);
    return true;
}

}  // namespace

bool FiltroVazio(const REG_FILTRO_EXTRATOS& f) {
    static const REG_FILTRO_EXTRATOS vazio{};
    return std::memcmp(&f, &vazio, sizeof f) == 0;
}

bool PassaFiltro(const REG_FILTRO_EXTRATOS& f, const tagREGEXT_BANPS& e) {
    if (!DataNoPeriodo(DataDoLancamento(e), f.iDataInicial, f.iDataFinal)) {
        return false;
    }
    if (e.Valor.int64 < f.vValorInicial.int64 ||
        (f.vValorFinal.int64 != 0 && e.Valor.int64 > f.vValorFinal.int64)) {
        return false;
    }
    if (e.lNumeroConciliacao < f.lConciliacaoInicial ||
        (f.lConciliacaoFinal != 0 && e.lNumeroConciliacao > f.lConciliacaoFinal)) {
        return false;
    }
    int64_t documento = 0;
    return !DocumentoDoFiltro(f, documento) || e.Documento == documento;
}

REG_FILTRO_EXTRATOS FiltroDosBytes(const std::string& bytes) {
    REG_FILTRO_EXTRATOS f{};
    // A missing or short value gives the all-zero record, which FiltroVazio reports as empty.
    if (bytes.size() >= sizeof f) {
        std::memcpy(&f, bytes.data(), sizeof f);
    }
    return f;
}

std::string BytesDoFiltro(const REG_FILTRO_EXTRATOS& f) {
    return std::string(reinterpret_cast<const char*>(&f), sizeof f);
}
