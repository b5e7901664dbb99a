#!/usr/bin/env bash
# Builds the Debian package in Release, installs it on this machine, runs the main job with the
# installed programs against the system's registry, removes the package and checks that the
# company's files stayed. For CI's throwaway machine (as root): it changes /usr and /etc.
set -euo pipefail
cd "$(dirname "$0")/.."
# The guide's pictures are the screenshots of the GUI tests that scripts/test.sh ran in build/.
cmake -S . -B build-pacote -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DVOZ_AJUDA_CAPTURAS="$PWD/build/client/razuda/capturas" \
    >/dev/null
cmake --build build-pacote --target rivedu conciliacao razuda vozreg vozrede vozsuite unidade_servico
(cd build-pacote && cpack -G DEB)
apt-get install -y ./build-pacote/vozerovire-conciliacao_*.deb

getent passwd vozerovire >/dev/null
test -d /etc/vozerovire
grep -q '^ExecStart=/usr/bin/rivedu$' /usr/lib/systemd/system/rivedu.service
# The desktop client finds every library it links (Qt's come with the package's dependencies).
if ldd /usr/bin/razuda | grep -q 'not found'; then
    echo "pacote: faltam bibliotecas do razuda" >&2
    exit 1
fi
test -f /usr/share/applications/razuda.desktop
# The office network is set up with vozrede, on the server and on each desktop.
test -x /usr/bin/vozrede
test -f /usr/share/vozerovire/ajuda/CL/index.html
instalacao="$(mktemp -d)/instalacao"
VOZ_REGISTRY_MACHINE=/etc/vozerovire/machine.reg \
    bash scripts/tarefa-principal.sh /usr/bin /usr/share/vozerovire/exemplos "$instalacao"

apt-get remove -y vozerovire-conciliacao
if command -v rivedu >/dev/null; then
    echo "pacote: rivedu continua instalado" >&2
    exit 1
fi
if ! ls "$instalacao/empresas/demo/cl" | grep -qi '^CLE'; then
    echo "pacote: os extratos da empresa sumiram com a remoção" >&2
    exit 1
fi
echo "Pacote instalado, usado e removido; os dados da empresa ficaram em $instalacao."
