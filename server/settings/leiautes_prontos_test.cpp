/*
 * Checks that the ready layouts read back through the import interface with the same names, kinds,
 * header lines and fields, in order. It also checks that a second run leaves both layout files
 * byte for byte unchanged, and which errors an empty or missing folder gives. Lidos walks the
 * interface in its call order: count, positions, name records, then for each layout its field
 * count, field pointers and field records.
 */
#include "server/settings/leiautes_prontos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/test_support.h"
#include "server/settings/settings_test_support.h"
#include "server/settings/tqcl_importacao.h"

namespace {

using FlagDoCampo = int32_t _REGEXTLAYFIXOPS::*;

// One expected field, compared by which flag member is set and by its Tamanho.
struct CampoEsperado {
    FlagDoCampo tipo;
    uint8_t tamanho;
};

struct LeiauteEsperado {
    std::string nome;
    uint8_t tipo;
    uint16_t cabecalho;
    std::vector<CampoEsperado> campos;
};

// The ready layouts as an import reads them: name, kind, header lines and fields in order.
std::vector<LeiauteEsperado> Lidos(ITQCL_ImportacaoCBN& leiautes) {
    std::vector<LeiauteEsperado> lidos;
    uint16_t n = 0;
    EXPECT_EQ(leiautes.BuscaQuantidadeLeiautes(&n), S_OK);
    std::vector<int32_t> posicoes(n);
    EXPECT_EQ(leiautes.BuscaApenasPonteirosLeiaute(n, posicoes.data()), S_OK);
    std::vector<_REGEXTNOMEPS> registros(n);
    EXPECT_EQ(leiautes.BuscaRegistrosLeiaute(n, posicoes.data(), registros.data()), S_OK);
    for (const _REGEXTNOMEPS& r : registros) {
        uint16_t m = 0;
        EXPECT_EQ(leiautes.BuscaQuantidadeCamposLayFixo(r.Posicao, &m), S_OK);
        std::vector<int32_t> ponteiros(m);
        EXPECT_EQ(leiautes.BuscaApenasPonteirosLayFixo(r.Posicao, m, ponteiros.data()), S_OK);
        std::vector<_REGEXTLAYFIXOPS> campos(m);
        EXPECT_EQ(leiautes.BuscaRegistrosLayFixo(r.Posicao, m, ponteiros.data(), campos.data()),
                  S_OK);
        // Names compare directly with the UTF-8 table because every ready name is plain ASCII,
        // which the CP1252 conversion leaves unchanged.
        LeiauteEsperado l{r.cDescricao, r.cSeparador, r.iLinhasIniDesc, {}};
        uint8_t ordem = 0;
        for (const _REGEXTLAYFIXOPS& c : campos) {
            // Field numbers must run 1, 2, 3 and on, in the order the records come back.
            EXPECT_EQ(c.NumeroCampo, ++ordem) << r.cDescricao;
            for (FlagDoCampo f : {&_REGEXTLAYFIXOPS::EhData, &_REGEXTLAYFIXOPS::EhDocumento,
                                  &_REGEXTLAYFIXOPS::EhSinal, &_REGEXTLAYFIXOPS::EhValor,
                                  &_REGEXTLAYFIXOPS::EhHistoricoMovimento}) {
                // One entry is pushed for each flag that is set. A field with no flag or with two
                // flags changes the count, and the size check in the test fails.
                if (c.*f) {
                    l.campos.push_back({f, c.Tamanho});
                }
            }
        }
        lidos.push_back(l);
    }
    return lidos;
}

TEST(LeiautesProntos, VoltamPelaInterfaceComOsCamposEmOrdem) {
    HivesTemporarios hives;
    const std::string pasta = hives.Pasta().Em("Relatorios");
    GravaArquivo(pasta + "/LEIAME.txt", "");
    RegistraRelatorios(pasta);
    ASSERT_EQ(CriaLeiautesProntos(pasta), S_OK);
    // Byte copies of both layout files taken after the first run; the second run must leave them
    // identical.
    const std::string leiautesAntes = LeArquivo(pasta + "/CLEXTLAY.DAT");
    const std::string camposAntes = LeArquivo(pasta + "/CLEXTLFX.DAT");
    ASSERT_EQ(CriaLeiautesProntos(pasta), S_OK);  // a second run adds nothing
    EXPECT_EQ(LeArquivo(pasta + "/CLEXTLAY.DAT"), leiautesAntes);
    EXPECT_EQ(LeArquivo(pasta + "/CLEXTLFX.DAT"), camposAntes);

    using C = _REGEXTLAYFIXOPS;
    const std::vector<LeiauteEsperado> esperados = {
        {"OFX/OFC", 6, 0, {}},
        {"Febraban 240", 7, 0, {}},
        {"Texto separado por ; (CSV)",
         2,
         1,
         {{&C::EhData, 10},
          {&C::EhDocumento, 12},
          {&C::EhSinal, 1},
          {&C::EhValor, 15},
          {&C::EhHistoricoMovimento, 49}}},
        {"Texto em colunas fixas",
         0,
         0,
         {{&C::EhData, 10},
          {&C::EhDocumento, 10},
          {&C::EhHistoricoMovimento, 40},
          {&C::EhValor, 15},
          {&C::EhSinal, 1}}},
    };
    TQCL_ImportacaoCBN objeto;
    ASSERT_EQ(objeto.Inicializa(), S_OK);
    const std::vector<LeiauteEsperado> lidos = Lidos(objeto);
    // The layouts must come back in table order, since they are compared by index.
    ASSERT_EQ(lidos.size(), esperados.size());
    for (size_t i = 0; i < lidos.size(); ++i) {
        const LeiauteEsperado& e = esperados[i];
        EXPECT_EQ(lidos[i].nome, e.nome);
        EXPECT_EQ(lidos[i].tipo, e.tipo) << e.nome;
        EXPECT_EQ(lidos[i].cabecalho, e.cabecalho) << e.nome;
        ASSERT_EQ(lidos[i].campos.size(), e.campos.size()) << e.nome;
        for (size_t k = 0; k < e.campos.size(); ++k) {
            EXPECT_EQ(lidos[i].campos[k].tipo, e.campos[k].tipo) << e.nome << " " << k;
            EXPECT_EQ(lidos[i].campos[k].tamanho, e.campos[k].tamanho) << e.nome << " " << k;
        }
    }
    // An empty folder is rejected as E_INVALIDARG, and a folder that does not exist gives the
    // invalid-path code in HRESULT form.
    EXPECT_EQ(CriaLeiautesProntos(""), E_INVALIDARG);
    EXPECT_EQ(CriaLeiautesProntos(hives.Pasta().Em("nao-existe")),
              HResultDeCodigo(kErroCaminhoInvalido));
}

}  // namespace
