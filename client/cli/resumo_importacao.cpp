/*
 * Turns a finished import into what the command prints and its exit code. ResumeImportacao prints
 * the counts, the refusals by reason, the errors file's path and a warning when the server was
 * lost, then hands the same result to CodigoDeSaida. CodigoDeSaida lets only the three finished
 * situations pass its switch.
 */
#include "client/cli/resumo_importacao.h"

#include "client/importacao/contagens_importacao.h"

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
    // Example: 0 imported and 4 refused gives 3. 0 imported and 0 refused falls through to 0,
    // because a finished import with nothing in it refused nothing.
    if (r.servidorPerdido || (r.importados == 0 && r.recusados > 0)) {
        return kSaidaNadaImportado;
    }
    return r.recusados > 0 ? kSaidaRecusas : 0;
}

int ResumeImportacao(const ResultadoImportacao& r, bool simulacao) {
    if (simulacao) {
        std::printf("Simulação: nada foi gravado.\n");
    }
    std::printf("%s\n", TextoContagens(r, simulacao).c_str());
    if (const std::string motivos = TextoRecusasPorMotivo(r); !motivos.empty()) {
        std::printf("%s\n", motivos.c_str());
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
