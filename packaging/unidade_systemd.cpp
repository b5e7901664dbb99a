// Writes the service's systemd unit for the installed program, for the package to ship: the unit
// "rivedu -Service" writes on a machine whose registry (/etc/vozerovire/machine.reg) has no
// company yet.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "server/host/service_unit.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Uso: unidade_systemd CAMINHO_DO_RIVEDU\n");
        return 2;
    }
    ::setenv("VOZ_REGISTRY_MACHINE", "/etc/vozerovire/machine.reg", 1);
    std::string texto;
    if (!TextoUnidadeServico(argv[1], &texto)) {
        std::fprintf(stderr, "unidade_systemd: caminho impróprio: %s\n", argv[1]);
        return 1;
    }
    std::fputs(texto.c_str(), stdout);
    return 0;
}
