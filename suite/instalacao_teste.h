// For tests: a fresh installation in a temporary folder, with the test company registered and
// loaded (suite/testdata/empresa-testes.json), and the suite's services registered in the default
// factory.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "foundation/suite/fabrica_servicos.h"
#include "foundation/test_support.h"
#include "suite/instalacao.h"
#include "suite/registra_servicos.h"

inline const std::string kEmpresaExemplo = "Empresa Demonstração";
inline const std::string kArquivoExemplo = VOZ_EMPRESA_TESTES;

class InstalacaoExemplo : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string erro;
        ASSERT_EQ(InstalaSuite(Em("instalacao"), erro), S_OK) << erro;
        ASSERT_EQ(RegistraEmpresa(kEmpresaExemplo, Em("dados/cl"), Em("dados/cn"), "", erro), S_OK)
            << erro;
        ASSERT_EQ(CarregaEmpresa(kEmpresaExemplo, kArquivoExemplo, erro), S_OK) << erro;
        RegistraServicosSuite();
        DefineFabricaServicos(nullptr);
    }

    std::string Em(const std::string& nome) const { return hives_.Pasta().Em(nome); }

    // The example with a change, written to a file of its own.
    std::string Variante(const std::function<void(nlohmann::json&)>& muda) const {
        nlohmann::json exemplo = nlohmann::json::parse(LeArquivo(kArquivoExemplo));
        muda(exemplo);
        const std::string arquivo = Em("variante.json");
        GravaArquivo(arquivo, exemplo.dump(2));
        return arquivo;
    }

    // A value of type T at a byte offset of a record.
    template <class T, class R>
    static T Campo(const R& reg, std::size_t offset) {
        T valor;
        std::memcpy(&valor, reinterpret_cast<const char*>(&reg) + offset, sizeof valor);
        return valor;
    }
    // The zero-terminated text at a byte offset of a record.
    template <class R>
    static std::string TextoNo(const R& reg, std::size_t offset) {
        return std::string(reinterpret_cast<const char*>(&reg) + offset);
    }

  private:
    HivesTemporarios hives_;
};
