/*
 * Builds the monthly journal and complement file names from a prefix and the month-year.
 */
#include "foundation/suite/diario_contabil.h"

#include "foundation/dates.h"

namespace {

std::string NomeMensal(const char* prefixo, uint16_t iMesAno) {
    if (iMesAno == 0) {
        return {};
    }
    const std::string mmaa = MesAnoParaTexto(iMesAno);  // MM/YY
    // The slash of "MM/YY" is dropped by taking characters 0-1 and 3-4, so "03/10" gives
    // "CNLC0310.DAT".
    return std::string(prefixo) + mmaa.substr(0, 2) + mmaa.substr(3, 2) + ".DAT";
}

}  // namespace

std::string NomeArquivoLancamentos(uint16_t iMesAno) {
    return NomeMensal("CNLC", iMesAno);
}

std::string NomeArquivoComplementos(uint16_t iMesAno) {
    return NomeMensal("CNLH", iMesAno);
}
