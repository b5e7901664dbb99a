#!/usr/bin/env bash
# Starts the desktop client on the demo installation that scripts/demo.sh leaves in ./demo, as
# user 1 (a supervisor with access to statements and layouts). Extra arguments go to razuda, e.g.
# -Leiaute to start in layouts mode; without -E the company selection dialog is shown instead.
set -euo pipefail
cd "$(dirname "$0")/.."
DEMO="$PWD/demo"
if [ ! -f "$DEMO/registro/machine.reg" ] || [ ! -x build/bin/razuda ]; then
    echo "razuda-demo: rode antes 'bash scripts/demo.sh' (instalação de demonstração em ./demo)" >&2
    exit 2
fi
export VOZ_REGISTRY_MACHINE="$DEMO/registro/machine.reg"
export VOZ_REGISTRY_USER="$DEMO/registro/user.reg"
export VOZ_RIVEDU_SOCKET="$DEMO/run/rivedu.sock"
if [ $# -eq 0 ]; then
    set -- "-EEmpresa Demonstração" -U1
fi
exec build/bin/razuda "$@"
