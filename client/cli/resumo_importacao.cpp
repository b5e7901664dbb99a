#include "client/cli/resumo_importacao.h"

#include <cstdio>
#include <string>

int CodigoDeSaida(const ResultadoImportacao& r) {
    switch (r.situacao) {
        case SituacaoImportacao::Concluida:
        case SituacaoImportacao::ConcluidaComErros:
        case SituacaoImportacao::ErrosNaoGravados:
            break;
        default:
            return kSaidaNadaImportado;
    }
    if (r.servidorPerdido || (r.importados == 0 && r.recusados > 0)) {
        return kSaidaNadaImportado;
    }
    return r.recusados > 0 ? kSaidaRecusas : 0;
}

int ResumeImportacao(const ResultadoImportacao& r, bool simulacao) {
    const auto n = [](uint64_t v) { return static_cast<unsigned long long>(v); };
    if (simulacao) {
        std::printf("Simulação: nada foi gravado.\n");
    }
    std::printf(
        "%s lidas: %llu; %simportadas: %llu; recusadas: %llu (duplicadas: %llu); "
        "desconsideradas (saldos): %llu\n",
        r.porTransacao ? "Transações" : "Linhas", n(r.linhasLidas), simulacao ? "seriam " : "",
        n(r.importados), n(r.recusados), n(r.duplicados), n(r.desconsiderados));
    if (r.recusados > 0) {
        std::string motivos;
        for (size_t i = 0; i < r.recusasPorMotivo.size(); ++i) {
            if (r.recusasPorMotivo[i] > 0) {
                motivos += (motivos.empty() ? "" : "; ") +
                           std::string(NomeMotivo(static_cast<MotivoRecusa>(i))) + ": " +
                           std::to_string(r.recusasPorMotivo[i]);
            }
        }
        std::printf("Recusas por motivo: %s\n", motivos.c_str());
    }
    if (!r.arquivoErros.empty()) {
        std::printf("Arquivo de erros: %s\n", r.arquivoErros.c_str());
    }
    if (r.servidorPerdido) {
        std::fprintf(stderr,
                     "conciliacao: o servidor deixou de responder durante a importação; "
                     "importe o arquivo de novo quando ele voltar, com a verificação "
                     "de duplicidade ligada.\n");
    }
    return CodigoDeSaida(r);
}
