/*
 * Turns a treasury document's text into a number, and sorts the statement and treasury lists by a
 * three-part key: group, then date or document, then amount. std::stable_sort keeps the query's
 * order among equal keys.
 */
#include "server/reports/tesouraria/ordem_tesouraria.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "foundation/dates.h"

int64_t NumeroDocumentoTesouraria(std::string_view documento) {
    size_t i = documento.find_first_not_of(' ');
    if (i == std::string_view::npos) {
        return 0;
    }
    const bool negativo = documento[i] == '-';
    if (documento[i] == '-' || documento[i] == '+') {
        ++i;
    }
    int64_t numero = 0;
    // The 18-digit cap keeps the value below 10^18, within int64_t. Example: "  -0012X" gives -12,
    // and a sign with no digit after it gives 0.
    for (int lidos = 0;
         i < documento.size() && documento[i] >= '0' && documento[i] <= '9' && lidos < 18;
         ++i, ++lidos) {
        numero = numero * 10 + (documento[i] - '0');
    }
    return negativo ? -numero : numero;
}

void OrdenaExtratos(std::vector<tagREGEXT_BANPS>& extratos) {
    const auto chave = [](const tagREGEXT_BANPS& e) {
        const bool credito = e.Natureza == '+';
        // Both groups' second part is int64_t, so one tuple type serves them. Dates and documents
        // are never compared with each other, because the first part already differs.
        return std::make_tuple(credito ? 0 : 1,
                               credito ? int64_t{OrdemData(DataDoLancamento(e))} : e.Documento,
                               e.Valor.int64);
    };
    std::stable_sort(extratos.begin(), extratos.end(),
                     [&chave](const tagREGEXT_BANPS& a, const tagREGEXT_BANPS& b) {
                         return chave(a) < chave(b);
                     });
}

void OrdenaTesouraria(std::vector<tagREG_TESOURARIA_CONCILIACAO>& tesouraria, uint16_t iConta) {
    const auto chave = [iConta](const tagREG_TESOURARIA_CONCILIACAO& t) {
        const bool entrada = t.iPonteiroContaEnt == iConta;
        return std::make_tuple(entrada ? 0 : 1,
                               entrada ? int64_t{OrdemData(t.iDataLancamento)}
                                       : NumeroDocumentoTesouraria(t.cNumeroDocumento),
                               t.vValor.int64);
    };
    std::stable_sort(
        tesouraria.begin(), tesouraria.end(),
        [&chave](const tagREG_TESOURARIA_CONCILIACAO& a, const tagREG_TESOURARIA_CONCILIACAO& b) {
            return chave(a) < chave(b);
        });
}
