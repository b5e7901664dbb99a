#!/usr/bin/env bash
# The one list of the Debian 12 packages that the build, the tests and the programs need. Installs
# only what is missing: a machine that has everything pays one dpkg-query and needs no network.
# Run as root directly, otherwise through sudo. scripts/demo.sh, scripts/test.sh and .ci/run call it.
set -euo pipefail

pacotes=(
    # build
    g++ cmake ninja-build pkg-config dpkg-dev file
    capnproto libcapnp-dev libssl-dev libsqlite3-dev nlohmann-json3-dev
    libcairo2-dev libpango1.0-dev libxlsxwriter-dev
    qt6-base-dev qt6-pdf-dev
    # tests and benchmarks
    libgtest-dev libgmock-dev googletest libbenchmark-dev poppler-utils unzip procps
    # what the programs need at run time: the reports' font, Qt's Portuguese texts and the
    # fonts the desktop client draws with
    fonts-dejavu-core fontconfig qt6-translations-l10n
)

faltam=()
for pacote in "${pacotes[@]}"; do
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$pacote" 2>/dev/null)" != installed ]; then
        faltam+=("$pacote")
    fi
done
[ ${#faltam[@]} -eq 0 ] && exit 0

comando="apt-get update && apt-get install -y --no-install-recommends ${faltam[*]}"
if [ "$(id -u)" -eq 0 ]; then
    como=()
elif command -v sudo >/dev/null 2>&1; then
    como=(sudo)
else
    echo "dependencias: faltam os pacotes ${faltam[*]} e não é possível instalá-los sem ser root" \
        "(não há sudo). Como root, rode:" >&2
    echo "    $comando" >&2
    exit 1
fi

echo "dependencias: instalando o que falta: ${faltam[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${como[@]}" apt-get update || ! "${como[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${faltam[@]}"; then
    echo "dependencias: não foi possível instalar ${faltam[*]}. Como root, rode:" >&2
    echo "    $comando" >&2
    exit 1
fi
