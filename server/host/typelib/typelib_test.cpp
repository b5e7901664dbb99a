/*
 * Checks the catalogue of server classes: every class and interface identifier, with the library
 * and application ones, must differ, and each class's ProgIDs and interface name must follow from
 * its nome.
 */
#include "server/host/typelib/typelib.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Typelib, IdentificadoresDistintosEProgIdsDoCatalogo) {
    std::set<std::string> guids{TextoGuid(LIBID_RIVEDULib), TextoGuid(APPID_RIVEDU)};
    for (const auto& classe : kClassesServidor) {
        guids.insert(TextoGuid(classe.clsid));
        guids.insert(TextoGuid(classe.iid));
        EXPECT_EQ(classe.progIdIndependente, "RIVEDU." + std::string(classe.nome));
        EXPECT_EQ(classe.progId, std::string(classe.progIdIndependente) + ".1");
        EXPECT_EQ(classe.interfaceNome, "I" + std::string(classe.nome));
    }
    // Two fixed identifiers plus a class and an interface identifier per class; a smaller set
    // means one repeats.
    EXPECT_EQ(guids.size(), 2 + 2 * kClassesServidor.size());
    EXPECT_EQ(kClassesServidor[2].clsid, CLSID_TQCL_Extrato);
}

}  // namespace
