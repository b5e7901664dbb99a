// rivedu: the server of the statement reconciliation module.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "server/host/catalog.h"
#include "server/host/command_line.h"
#include "server/host/registration.h"
#include "server/host/rpc/endpoint.h"
#include "server/host/server_process.h"
#include "server/reports/servicos_locais.h"
#include "suite/registra_servicos.h"

namespace {

constexpr const char* kAjuda =
    "rivedu - servidor da conciliação bancária\n"
    "\n"
    "Uso: rivedu [-RegServer | -Service | -UnregServer]\n"
    "  (sem opção)    atende os clientes no socket do servidor; sai quando o último objeto\n"
    "                 é liberado (como serviço, só com SIGTERM)\n"
    "  -RegServer     registra o servidor no registro da máquina (servidor local)\n"
    "  -Service       registra como serviço do systemd (LocalService, unidade rivedu.service)\n"
    "  -UnregServer   remove o registro e o serviço\n"
    "As opções aceitam \"-\" ou \"/\" e qualquer caixa; vale a primeira conhecida.\n"
    "\n"
    "Socket: VOZ_RIVEDU_SOCKET, ou $XDG_RUNTIME_DIR/vozerovire/rivedu.sock\n"
    "        (serviço: /run/vozerovire/rivedu.sock ou VOZ_RIVEDU_SOCKET_SERVICO, grupo\n"
    "        vozerovire; um cliente que não alcança o serviço inicia um servidor próprio).\n"
    "Registro: VOZ_REGISTRY_MACHINE (padrão /etc/vozerovire/machine.reg).\n"
    "Unidade do systemd: VOZ_SYSTEMD_DIR (padrão /etc/systemd/system).\n";

std::string CaminhoPrograma(const char* argv0) {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string(argv0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> argumentos(argv + 1, argv + argc);
    std::string erro;
    switch (LeLinhaComando(argumentos)) {
        case AcaoServidor::Ajuda:
            std::fputs(kAjuda, stdout);
            return 0;
        case AcaoServidor::Registrar:
        case AcaoServidor::RegistrarServico: {
            const bool servico = LeLinhaComando(argumentos) == AcaoServidor::RegistrarServico;
            const long r = RegistraServidor(CaminhoPrograma(argv[0]), servico, &erro);
            if (r != 0) {
                std::fprintf(stderr, "rivedu: falha no registro: %s\n", erro.c_str());
            } else if (servico) {
                std::printf(
                    "Serviço rivedu registrado. Para iniciá-lo agora e a cada partida do sistema:\n"
                    "  systemctl daemon-reload && systemctl enable --now rivedu\n");
            }
            return static_cast<int>(r);
        }
        case AcaoServidor::Desregistrar:
            return static_cast<int>(DesregistraServidor(&erro));
        case AcaoServidor::Executar:
            break;
    }
    // Lists of records come and go with every call: keep their memory in the heap instead of
    // mapping and faulting it in afresh each time.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    RegistraServicosSuite();
    RegistraServicosLocaisDoModulo();
    OpcoesServidor opcoes;
    // Registered as a service and started by the service manager: serve as the service;
    // started any other way, serve as a plain local server.
    opcoes.servico = rivedu::RegistradoComoServico() && std::getenv("INVOCATION_ID") != nullptr;
    static const auto catalogo = CatalogoRivedu();
    // The server works from the root folder, as the service does, so that nothing it writes
    // depends on the folder of whoever started it; paths given to it relative keep their place.
    for (const char* variavel :
         {"VOZ_RIVEDU_SOCKET", "VOZ_REGISTRY_MACHINE", "VOZ_REGISTRY_USER"}) {
        if (const char* valor = std::getenv(variavel); valor && *valor && *valor != '/') {
            ::setenv(variavel, std::filesystem::absolute(valor).c_str(), 1);
        }
    }
    if (::chdir("/") != 0) {
        std::perror("rivedu: chdir /");
        return 1;
    }
    return ExecutaServidor(catalogo, opcoes);
}
