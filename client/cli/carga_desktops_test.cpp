// Several desktops at once over TLS, each importing its own statement file into its own bank
// account and reconciling it: every desktop succeeds and the server stores each entry once, with
// each reconciliation number joining one statement entry to one treasury entry.
#include <gtest/gtest.h>

#include "client/cli/escritorio_carga.h"

namespace {

TEST(EscritorioEmCarga, OitoDesktopsImportamEConciliamAoMesmoTempo) {
    EscritorioEmCarga escritorio(8);
    const std::string preparo = escritorio.Prepara();
    ASSERT_EQ(preparo, "");
    const ResultadoCarga carga = escritorio.Executa(std::chrono::seconds(240));
    for (const std::string& falha : carga.falhas) {
        ADD_FAILURE() << falha;
    }
    for (const std::string& problema : escritorio.Confere()) {
        ADD_FAILURE() << problema;
    }
}

}  // namespace
