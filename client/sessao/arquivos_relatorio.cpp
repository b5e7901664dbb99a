/*
 * Shared report helpers: a date number as year-month-day text, the base path of a report's files,
 * and a Portuguese reason for a report failure, falling back to DescreveErro for other codes.
 */
#include "client/sessao/arquivos_relatorio.h"

#include <cstdio>

#include "client/sessao/sessao_cliente.h"
#include "foundation/dates.h"
#include "foundation/paths.h"
#include "server/host/typelib/report_errors.h"
#include "server/reconciliation/conciliacao_base.h"

std::string AnoMesDia(uint16_t data) {
    uint16_t dia = 0;
    uint16_t mes = 0;
    uint16_t ano = 0;
    DecodificaData(data, &dia, &mes, &ano);
    char texto[16];
    // Day 5, month 6, year 2010 gives "20100605"; 16 bytes hold the eight digits and the
    // terminator.
    std::snprintf(texto, sizeof texto, "%04u%02u%02u", unsigned{ano}, unsigned{mes}, unsigned{dia});
    return texto;
}

std::string BaseDosArquivos(const std::string& arquivo) {
    std::string caminho = arquivo;
    // A name without '/' goes into the reports folder; any path is kept as given.
    if (caminho.find('/') == std::string::npos) {
        std::string pasta;
        CaminhoRelatorios(pasta);
        caminho = JuntaCaminho(pasta, arquivo);
    }
    const size_t barra = caminho.rfind('/');
    const size_t ponto = caminho.rfind('.');
    // A dot counts as an extension only after the last slash: "rel.pdf" becomes "rel", and
    // "a.b/rel" stays whole.
    return ponto != std::string::npos && (barra == std::string::npos || ponto > barra)
               ? caminho.substr(0, ponto)
               : caminho;
}

std::string DescreveFalhaRelatorio(HRESULT hr) {
    switch (hr) {
        case kModeloRelatorioAusente:
            return "o modelo de relatório não existe na pasta Relatorios";
        case kModeloRelatorioInvalido:
            return "o modelo de relatório não pôde ser lido (veja docs/relatorios.md)";
        case E_ACCESSDENIED:
            return "o relatório não pode ser gravado com esse nome na pasta Relatorios";
        case kConciliaSemExtrato:
            return "a conta não tem extrato nesta filial";
        case kRelatorioNaoGravado:
        // Both codes give the same message.
        case kTesourariaNaoGravado:
            return "os arquivos do relatório não puderam ser gravados na pasta Relatorios";
        default:
            return DescreveErro(hr);
    }
}
