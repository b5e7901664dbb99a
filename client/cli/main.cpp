// conciliacao: the command-line client of the statement reconciliation module. It talks to the
// server rivedu (started on demand) as the desktop client does.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "client/cli/comandos.h"
#include "foundation/hive_file.h"
#include "server/host/rpc/suite_proxies.h"
#include "suite/registra_servicos.h"

namespace {

constexpr const char* kAjuda =
    "conciliacao - conciliação bancária pela linha de comando\n"
    "\n"
    "Comandos:\n"
    "  importar   importa um arquivo de extrato bancário por um leiaute\n"
    "  extrato    lista os lançamentos de um extrato no período\n"
    "  saldo      mostra ou grava os saldos do mês, ou o saldo da conta num dia\n"
    "  conciliar  concilia automaticamente o extrato com a tesouraria\n"
    "  sugerir    sugere parceiros na tesouraria para o que ficou em aberto\n"
    "  contabil   concilia o extrato com os lançamentos contábeis e mostra as pendências\n"
    "  relatorio  grava o relatório de conciliação bancária ou do extrato (PDF, XLSX, CSV)\n"
    "\n"
    "Use \"conciliacao COMANDO --help\" para as opções de cada um. Datas DD/MM/AAAA,\n"
    "valores 1.234,56. A empresa é a registrada na instalação (vozsuite empresa).\n"
    "--filial é o código da filial que a árvore e os relatórios mostram (ex.: 20); o número\n"
    "interno da filial (ex.: 2) também vale quando nenhuma filial tem esse código.\n"
    "\n"
    "Saída: 0 feito; 1 a operação falhou (importar: algumas linhas recusadas); 2 erro de uso;\n"
    "3 (importar) nada pôde ser importado ou o servidor deixou de responder.\n";

// The command's exit code; a command that failed because the registry stayed locked failed as an
// operation (1), whatever it took the missing values for.
int Saida(int codigo) {
    return codigo == 2 && DesistiuDeTravaDeHive() ? 1 : codigo;
}

}  // namespace

int main(int argc, char** argv) {
    // A file size limit makes a write fail (and be reported) instead of ending the program.
    ::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> resto(argv + std::min(argc, 2), argv + argc);
    const std::string comando = argc > 1 ? argv[1] : "";
    RegistraServicosSuite();
    // A desktop reads the suite of its office's server.
    rivedu::RegistraServicosSuiteRemotos();
    if (comando == "importar") {
        return Saida(ComandoImportar(resto));
    }
    if (comando == "extrato") {
        return Saida(ComandoExtrato(resto));
    }
    if (comando == "saldo") {
        return Saida(ComandoSaldo(resto));
    }
    if (comando == "conciliar") {
        return Saida(ComandoConciliar(resto));
    }
    if (comando == "sugerir") {
        return ComandoSugerir(resto);
    }
    if (comando == "contabil") {
        return Saida(ComandoContabil(resto));
    }
    if (comando == "relatorio") {
        return Saida(ComandoRelatorio(resto));
    }
    std::fputs(kAjuda, comando == "--help" || comando == "-h" ? stdout : stderr);
    return comando == "--help" || comando == "-h" ? 0 : 2;
}
