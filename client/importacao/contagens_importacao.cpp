/*
 * Builds the two summary sentences of an ended import. In the counts sentence, the first word and
 * "seriam" follow the transaction and simulation flags; the other sentence lists refusals per
 * reason.
 */
#include "client/importacao/contagens_importacao.h"

#include "client/importacao/motivos_recusa.h"

std::string TextoContagens(const ResultadoImportacao& r, bool simulacao) {
    const auto n = [](uint64_t v) { return std::to_string(v); };
    return std::string(r.porTransacao ? "Transações" : "Linhas") + " lidas: " + n(r.linhasLidas) +
           "; " + (simulacao ? "seriam " : "") + "importadas: " + n(r.importados) +
           "; recusadas: " + n(r.recusados) + " (duplicadas: " + n(r.duplicados) +
           "); desconsideradas (saldos): " + n(r.desconsiderados);
}

std::string TextoRecusasPorMotivo(const ResultadoImportacao& r) {
    std::string motivos;
    for (size_t i = 0; i < r.recusasPorMotivo.size(); ++i) {
        if (r.recusasPorMotivo[i] > 0) {
            // Index i is the MotivoRecusa value and zero counts are skipped, so counts {0, 2, 0,
            // 1} name only reasons 1 and 3, joined by "; ".
            motivos += (motivos.empty() ? "" : "; ") +
                       std::string(NomeMotivo(static_cast<MotivoRecusa>(i))) + ": " +
                       std::to_string(r.recusasPorMotivo[i]);
        }
    }
    return motivos.empty() ? motivos : "Recusas por motivo: " + motivos;
}
