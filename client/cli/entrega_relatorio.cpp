/*
 * Checks and carries out where a report's files end up. ConfereSaida runs before the report and
 * refuses a name with a folder whenever a copy will be made. EntregaRelatorio runs after it: when
 * --saida is given or the server is elsewhere, it copies the files into a local folder, and then
 * it prints the three paths.
 */
#include "client/cli/entrega_relatorio.h"

#include <cstdio>
#include <filesystem>

#include "client/cli/opcoes_comuns.h"
#include "client/sessao/arquivos_relatorio.h"
#include "client/sessao/copia_relatorio.h"
#include "foundation/paths.h"

const char* const kUsoSaida =
    "  --saida PASTA  copia os arquivos do relatório para essa pasta deste computador (com o\n"
    "                 servidor em outra máquina, a cópia vai sempre para a pasta atual, se não\n"
    "                 houver --saida)\n";

std::string ConfereSaida(const Argumentos& a, const std::string& arquivo) {
    // A '/' means the name carries a server-side folder that the copy cannot rebuild. With
    // --saida, "rel/junho" is refused and "junho" is accepted.
    if ((a.Tem("saida") || ServidorEmOutraMaquina()) && arquivo.find('/') != std::string::npos) {
        return "--arquivo deve ser só um nome quando os arquivos são copiados para este "
               "computador (a pasta é a de --saida)";
    }
    return {};
}

int EntregaRelatorio(ITQCL_Conciliacao& objeto, const Argumentos& a, const std::string& arquivo) {
    std::string base = BaseDosArquivos(arquivo);
    if (a.Tem("saida") || ServidorEmOutraMaquina()) {
        std::error_code erro;
        const std::string pasta =
            std::filesystem::absolute(a.Valor("saida", "."), erro).lexically_normal().string();
        const std::string nome = std::filesystem::path(base).filename().string();
        if (const HRESULT hr = CopiaArquivosRelatorio(objeto, nome, pasta); FAILED(hr)) {
            return Falha("o relatório foi gerado, mas não pôde ser copiado para " + pasta, hr);
        }
        // From here on the printed paths are the local copies': pasta "/tmp/r" and nome "junho"
        // print "/tmp/r/junho.pdf" and so on.
        base = JuntaCaminho(pasta, nome);
    }
    for (const char* extensao : {".pdf", ".xlsx", ".csv"}) {
        std::printf("%s%s\n", base.c_str(), extensao);
    }
    return 0;
}
