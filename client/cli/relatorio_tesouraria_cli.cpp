/*
 * Maps the tesouraria report's switches onto the arguments of GeraRelatorioConcTesouraria. The
 * usage text and the key set describe what the command accepts. GeraRelatorioTesouraria turns each
 * switch into a 0/1 flag and passes the period and account of `pedido` through unchanged.
 */
#include "client/cli/relatorio_tesouraria_cli.h"

const char* const kUsoRelatorioTesouraria =
    "  tesouraria: [--situacao todos|conciliados|pendentes] [--sem-totalizacao]\n"
    "              [--somente-resumo] [--resumo-simplificado]\n"
    "              [--sem-conciliacoes-posteriores] [--sem-extratos-posteriores]\n"
    "    --somente-resumo: sem as listas do extrato e da tesouraria, só o resumo do período;\n"
    "    --resumo-simplificado: o resumo sem as linhas de cheques e de diferenças;\n"
    "    --sem-conciliacoes-posteriores: conciliações feitas depois do fim do período contam\n"
    "      como pendentes;\n"
    "    --sem-extratos-posteriores: conciliações com lançamentos do extrato posteriores ao\n"
    "      período contam como pendentes.\n";

std::set<std::string> ChavesRelatorioTesouraria() {
    return {"somente-resumo", "resumo-simplificado", "sem-conciliacoes-posteriores",
            "sem-extratos-posteriores"};
}

HRESULT GeraRelatorioTesouraria(ITQCL_Conciliacao& objeto, const Argumentos& a,
                                const ExtratoDoPeriodo& pedido, const std::string& arquivo,
                                const std::string& nomeEmpresa, uint8_t cSituacao) {
    // Switches named sem-... are passed as 1 - sim(...). With no switches, totalization, later
    // reconciliations and later statement entries all get 1 and count, and each of those switches
    // turns one of them off. somente-resumo and resumo-simplificado pass 1 only when given.
    const auto sim = [&a](const char* chave) { return a.Tem(chave) ? 1 : 0; };
    return objeto.GeraRelatorioConcTesouraria(
        arquivo, nomeEmpresa, a.Valor("modelo"), pedido.filial, pedido.conta, pedido.inicio,
        pedido.fim, 1 - sim("sem-totalizacao"), cSituacao, 1 - sim("sem-conciliacoes-posteriores"),
        sim("somente-resumo"), sim("resumo-simplificado"), 1 - sim("sem-extratos-posteriores"));
}
