// A temporary installation with one company loaded from a company file, its rivedu registered
// and started on demand, and the command-line client run as people run it.
#pragma once

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "foundation/test_support.h"
#include "suite/instalacao_temporaria.h"

// Test fixture for the command-line client. Each test gets its own temporary hive folder and
// company, and one company name that every call through Conciliacao passes as --empresa. A derived
// fixture picks another company or company file through the constructor's arguments.
class LinhaDeComando : public ::testing::Test {
  protected:
    explicit LinhaDeComando(std::string empresa = "Empresa Demonstração",
                            std::string cadastro = Exemplo("empresa-demo.json"))
        : empresa_(std::move(empresa)), cadastro_(std::move(cadastro)) {}

    // The steps run in order, and each ASSERT ends SetUp at its first failure. First the socket is
    // placed in the temporary folder, then the company is installed there, then vozsuite
    // "instalar" is run on that folder, and last rivedu is registered. TearDown undoes only the
    // VOZ_RIVEDU_SOCKET variable.
    void SetUp() override {
        UsaSocketTemporario(hives.Pasta());
        std::string erro;
        ASSERT_EQ(InstalaComEmpresa(hives.Pasta(), empresa_, cadastro_, erro), S_OK) << erro;
        ASSERT_EQ(
            ExecutaPrograma(VOZSUITE_PATH, {"instalar", hives.Pasta().Em("instalacao")}).codigo, 0);
        ASSERT_EQ(ExecutaPrograma(RIVEDU_PATH, {"-RegServer"}).codigo, 0);
    }
    void TearDown() override { ::unsetenv("VOZ_RIVEDU_SOCKET"); }
    static std::string Exemplo(const std::string& nome) {
        return std::string(VOZ_SHARE_DIR) + "/exemplos/" + nome;
    }
    // The options are inserted after args[0], so args must hold at least the command. For example,
    // {"extrato", "--conta", "3"} becomes {"extrato", "--empresa", empresa_, "--conta", "3"}.
    SaidaPrograma Conciliacao(std::vector<std::string> args) {
        args.insert(args.begin() + 1, {"--empresa", empresa_});
        return ExecutaPrograma(CONCILIACAO_PATH, args);
    }
    // Imports a copy of the file (kept in the temporary folder, where the errors file goes too).
    SaidaPrograma ImportaCopia(const std::string& leiaute, const std::string& origem,
                               const std::string& inicio, const std::string& fim,
                               std::vector<std::string> extras) {
        // The copy keeps the source's file name inside the temporary folder. overwrite_existing
        // lets a second import of the same file in one test replace the first copy.
        const std::string copia =
            hives.Pasta().Em(std::filesystem::path(origem).filename().string());
        std::filesystem::copy_file(origem, copia,
                                   std::filesystem::copy_options::overwrite_existing);
        std::vector<std::string> args{"importar", "--leiaute", leiaute, "--arquivo", copia,
                                      "--inicio", inicio,      "--fim", fim};
        args.insert(args.end(), extras.begin(), extras.end());
        return Conciliacao(args);
    }
    SaidaPrograma Importa(const std::string& leiaute, const std::string& arquivo,
                          std::vector<std::string> extras) {
        // Fixes the period to June 2010 and reads the file from the shared examples folder.
        return ImportaCopia(leiaute, Exemplo(arquivo), "01/06/2010", "30/06/2010", extras);
    }

    HivesTemporarios hives;
    std::string empresa_;
    std::string cadastro_;
};
