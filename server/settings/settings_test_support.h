// Registry set-up shared by the settings stores' tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/registry.h"

// The company key with its "CL" and "DF" folders (a value is left out when empty).
inline void RegistraEmpresa(const std::string& empresa, const std::string& dados,
                            const std::string& financeiro) {
    CRegistro reg;
    ASSERT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Empresas\\" + empresa),
              ERROR_SUCCESS);
    if (!dados.empty()) {
        ASSERT_EQ(reg.GravaTexto("CL", dados), ERROR_SUCCESS);
    }
    if (!financeiro.empty()) {
        ASSERT_EQ(reg.GravaTexto("DF", financeiro), ERROR_SUCCESS);
    }
}

inline void RegistraRelatorios(const std::string& pasta) {
    CRegistro reg;
    ASSERT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire"), ERROR_SUCCESS);
    ASSERT_EQ(reg.GravaTexto("Relatorios", pasta), ERROR_SUCCESS);
}
