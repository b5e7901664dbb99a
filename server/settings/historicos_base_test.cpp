/*
 * Tests the history-pick store through ITQCL_PropriedadesCBN, with FonteFalsa as the history
 * source that supplies each code and description. Each fixture test registers company EMP on
 * temporary hives, initialises the object, writes picks to CLEXTHIS.Dat, and reads back counts,
 * live record numbers and records. The helpers wrap each call in an expectation and return its
 * output, so a failed call shows up both as a failed expectation and as a sentinel value. The last
 * test builds objects with and without a source factory to check how Inicializa reports a missing
 * or failing source.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "foundation/test_support.h"
#include "server/settings/settings_test_support.h"
#include "server/settings/tqcl_propriedades.h"

namespace {

// The suite's histories as a fake source knows them: code and description in their bytes.
class FonteFalsa : public IFonteHistoricos {
  public:
    explicit FonteFalsa(HRESULT inicio = S_OK) : inicio_(inicio) {}
    HRESULT Inicializa(const std::string&, uint16_t, int32_t) override { return inicio_; }
    // Fails for an index it does not hold or for a buffer shorter than a history record; otherwise
    // copies the description and code bytes, without terminators, to their offsets in the record.
    HRESULT LeHistorico(int32_t iIndHis, uint8_t* registro, size_t tamanho) override {
        const auto it = historicos_.find(iIndHis);
        if (it == historicos_.end() || tamanho < kTamanhoRegistroHistorico) {
            return E_FAIL;
        }
        std::memcpy(registro + kInicioDescricaoHistorico, it->second.second.c_str(),
                    it->second.second.size());
        std::memcpy(registro + kInicioCodigoHistorico, it->second.first.c_str(),
                    it->second.first.size());
        return S_OK;
    }

  private:
    HRESULT inicio_;
    // Only indexes 17 and 42 are known, so the tests use 99 for a history the source cannot find.
    std::map<int32_t, std::pair<std::string, std::string>> historicos_ = {
        {17, {"TAR", "TARIFA BANCARIA"}},
        {42, {"DEP01", "DEPOSITO EM CONTA CORRENTE"}},
    };
};

// The code and deleted flag set here are not stored, and the reads below confirm it, so only the
// index and complement reach the file.
_REGEXTHISPS Pick(int32_t indice, uint16_t complemento) {
    _REGEXTHISPS p{};
    p.iIndHis = indice;
    p.iNroComplemento = complemento;
    std::strcpy(p.Codigo, "XX");  // not stored
    p.Excluido = 1;               // not stored either: a written pick is live
    return p;
}

class Historicos : public ::testing::Test {
  protected:
    // The ASSERT stops a test whose object could not be initialised, since every later call needs
    // it.
    void SetUp() override {
        RegistraEmpresa("EMP", hives.Pasta().Caminho(), hives.Pasta().Caminho());
        ASSERT_EQ(historicos->Inicializa("EMP", 1, 7), S_OK);
    }
    std::string Arquivo() const { return hives.Pasta().Em("CLEXTHIS.Dat"); }
    // Position 0 asks for a new record; the number written back is returned, or -1 when Grava left
    // it unset.
    int32_t Grava(int32_t posicao, int32_t indice, uint16_t complemento) {
        int32_t saida = -1;
        EXPECT_EQ(historicos->Grava(posicao, Pick(indice, complemento), 0, &saida), S_OK);
        return saida;
    }
    uint16_t Quantidade() {
        // 999 is never a valid count here, so an unchanged value shows the call did not write it.
        uint16_t n = 999;
        EXPECT_EQ(historicos->BuscaQuantidadeHistoricos(&n), S_OK);
        return n;
    }
    std::vector<int32_t> Ponteiros() {
        // Sized from the count, so any disagreement between count and pointer list shows up in the
        // vector compared.
        std::vector<int32_t> p(Quantidade());
        EXPECT_EQ(
            historicos->BuscaApenasPonteirosHistoricos(static_cast<int32_t>(p.size()), p.data()),
            S_OK);
        return p;
    }
    int32_t Opcao() {
        int32_t v = -1;
        EXPECT_EQ(historicos->LePropriedade(&v), S_OK);
        return v;
    }

    HivesTemporarios hives;
    // The object gets a factory that makes a fresh FonteFalsa; historicos reaches it only through
    // the interface.
    TQCL_PropriedadesCBN objeto{[] { return std::make_unique<FonteFalsa>(); }};
    ITQCL_PropriedadesCBN* historicos = &objeto;
};

TEST_F(Historicos, OpcaoNoRegistroZero) {
    EXPECT_EQ(Opcao(), 0);
    // Before anything is written, the file holds only its 16-byte record zero, all zeros, and the
    // option reads 0.
    EXPECT_EQ(LeArquivo(Arquivo()), std::string(16, '\0'));
    // Any nonzero option is stored as 1 at offset 4 of record zero, so 5 reads back as 1. The
    // history count stays 0 because record zero is not a history.
    ASSERT_EQ(historicos->GravaPropriedade(5), S_OK);
    EXPECT_EQ(Opcao(), 1);
    EXPECT_EQ(Quantidade(), 0);
    std::string esperado(16, '\0');
    esperado[4] = 1;
    EXPECT_EQ(LeArquivo(Arquivo()), esperado);
    ASSERT_EQ(historicos->GravaPropriedade(0), S_OK);
    EXPECT_EQ(Opcao(), 0);
}

TEST_F(Historicos, ExclusaoRevivescimentoEConversao) {
    EXPECT_EQ(Grava(0, 17, 3), 1);
    EXPECT_EQ(Grava(0, 42, 0), 2);
    EXPECT_EQ(Grava(0, 99, 1), 3);  // unknown to the history source
    // Record 0 holds the option, so deleting it gives kExcluiSemPosicao rather than E_INVALIDARG.
    EXPECT_EQ(historicos->Exclui(0), kExcluiSemPosicao);
    EXPECT_EQ(historicos->Exclui(1), S_OK);
    EXPECT_EQ(Quantidade(), 2);
    EXPECT_EQ(Ponteiros(), (std::vector<int32_t>{2, 3}));

    int32_t posicoes[3] = {1, 2, 3};
    _REGEXTHISPS picks[3];
    // The 0x55 fill makes sure every checked field was written by the read and not left zero by
    // chance.
    std::memset(picks, 0x55, sizeof picks);
    ASSERT_EQ(historicos->BuscaRegistrosHistorico(3, posicoes, picks), S_OK);
    EXPECT_EQ(picks[0].iIndHis, 17);
    EXPECT_EQ(picks[0].iNroComplemento, 3);
    EXPECT_STREQ(picks[0].Codigo, "TAR");
    EXPECT_STREQ(picks[0].Descricao, "TARIFA BANCARIA");
    // A deleted record is still readable, with its flag set and with the source's code and
    // description.
    EXPECT_EQ(picks[0].Excluido, 1);
    EXPECT_EQ(picks[0].Posicao, 1u);
    EXPECT_STREQ(picks[1].Codigo, "DEP01");
    EXPECT_EQ(picks[1].Excluido, 0);
    EXPECT_EQ(picks[2].Codigo[0], 0);  // the source knew nothing
    EXPECT_EQ(picks[2].Descricao[0], 0);
    // A history the source cannot find still yields its record, with an empty code and description
    // and its own number.
    EXPECT_EQ(picks[2].Posicao, 3u);

    EXPECT_EQ(Grava(1, 17, 4), 1);  // rewriting clears the deleted bit
    EXPECT_EQ(Quantidade(), 3);
    // Record 1 is live again and comes back in record order.
    EXPECT_EQ(Ponteiros(), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(Historicos, NumerosQueNaoExistemNaoMudamNada) {
    Grava(0, 17, 3);
    const std::string antes = LeArquivo(Arquivo());
    int32_t zero = 0;
    int32_t alem = 9;
    _REGEXTHISPS pick{};
    // 0 and negative numbers are invalid arguments, and numbers past the last record give
    // kErroFimDeArquivo. For Grava, 0 would add a record, so -2 is used.
    EXPECT_EQ(historicos->BuscaRegistrosHistorico(1, &zero, &pick), E_INVALIDARG);
    EXPECT_EQ(historicos->BuscaRegistrosHistorico(1, &alem, &pick),
              HResultDeCodigo(kErroFimDeArquivo));
    EXPECT_EQ(historicos->Exclui(9), HResultDeCodigo(kErroFimDeArquivo));
    EXPECT_EQ(historicos->Exclui(-1), E_INVALIDARG);
    int32_t saida = 0;
    EXPECT_EQ(historicos->Grava(9, Pick(1, 1), 0, &saida), HResultDeCodigo(kErroFimDeArquivo));
    EXPECT_EQ(historicos->Grava(-2, Pick(1, 1), 0, &saida), E_INVALIDARG);
    // None of the failed calls changed a byte of the file.
    EXPECT_EQ(LeArquivo(Arquivo()), antes);
}

// Counting recreates a missing file even when the control file names it; the other reads do
// not, so a vanished file is reported.
TEST_F(Historicos, ArquivoQueSumiu) {
    Grava(0, 17, 3);
    std::filesystem::remove(Arquivo());
    std::vector<int32_t> p(1);
    EXPECT_EQ(historicos->BuscaApenasPonteirosHistoricos(1, p.data()),
              HResultDeCodigo(kErroArquivoNaoEncontrado));
    // The recreated file holds only record zero, so the next pick becomes record 1.
    EXPECT_EQ(Quantidade(), 0);
    EXPECT_EQ(LeArquivo(Arquivo()), std::string(16, '\0'));
    EXPECT_EQ(Grava(0, 42, 0), 1);
}

TEST(HistoricosSemFonte, InicializaDevolveAFalhaDaFonte) {
    HivesTemporarios hives;
    RegistraEmpresa("EMP", hives.Pasta().Caminho(), hives.Pasta().Caminho());
    const struct {
        const char* nome;
        FabricaFonteHistoricos fabrica;
        HRESULT esperado;
    } casos[] = {
        {"sem fabrica", nullptr, REGDB_E_CLASSNOTREG},
        {"fabrica sem fonte", [] { return std::unique_ptr<IFonteHistoricos>(); },
         REGDB_E_CLASSNOTREG},
        {"fonte falha", [] { return std::make_unique<FonteFalsa>(RPC_S_SERVER_UNAVAILABLE_HR); },
         RPC_S_SERVER_UNAVAILABLE_HR},
    };
    // Each case builds its own object. After a failed Inicializa, reads give E_FAIL but Finaliza
    // still returns S_OK.
    for (const auto& c : casos) {
        TQCL_PropriedadesCBN objeto(c.fabrica);
        EXPECT_EQ(objeto.Inicializa("EMP", 1, 1), c.esperado) << c.nome;
        int32_t v = 0;
        EXPECT_EQ(objeto.LePropriedade(&v), E_FAIL) << c.nome;
        EXPECT_EQ(objeto.Finaliza(), S_OK) << c.nome;
    }
    // No failing case creates the history file.
    EXPECT_FALSE(std::filesystem::exists(hives.Pasta().Em("CLEXTHIS.Dat")));

    // DefineFabricaFonteHistoricos sets the factory used by objects built without one. Once it is
    // cleared, such an object fails just as a null factory does.
    DefineFabricaFonteHistoricos([] { return std::make_unique<FonteFalsa>(); });
    TQCL_PropriedadesCBN padrao;
    EXPECT_EQ(padrao.Inicializa("EMP", 1, 1), S_OK);
    DefineFabricaFonteHistoricos(nullptr);
    TQCL_PropriedadesCBN semPadrao;
    EXPECT_EQ(semPadrao.Inicializa("EMP", 1, 1), REGDB_E_CLASSNOTREG);
}

}  // namespace
