// Writes the service's systemd unit for the installed program, for the package to ship.
#include <cstdio>

#include "server/host/registration.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Uso: unidade_systemd CAMINHO_DO_RIVEDU\n");
        return 2;
    }
    std::fputs(TextoUnidadeSystemd(argv[1]).c_str(), stdout);
    return 0;
}
