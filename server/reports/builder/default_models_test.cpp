/*
 * Checks that the default models are created once each and never replace a model already in the
 * folder, and that the builder then reads that existing model. A one-column EXT model is seeded
 * first. Creation is run twice to show the second run changes nothing.
 */
#include "server/reports/builder/default_models.h"

#include <gtest/gtest.h>

#include "server/reports/builder/monta_relatorio.h"
#include "server/reports/builder/report_model.h"
#include "server/reports/builder/report_test_support.h"

namespace {

TEST(ModelosPadrao, UmPorRelatorioSemSubstituirOExistente) {
    InstalacaoRelatorios inst;
    inst.GravaModelo("ext.modelo", "relatorio=EXT\ncoluna=105;Só o histórico;80;esquerda;texto\n");
    ASSERT_EQ(CriaModelosPadrao(inst.Pasta()), S_OK);
    ASSERT_EQ(CriaModelosPadrao(inst.Pasta()), S_OK);
    // Only the lowercase ext.modelo is listed, so the lookup for EXT found it and no EXT.modelo
    // was added.
    EXPECT_EQ(inst.Nomes(), (std::vector<std::string>{"CBN.modelo", "CBT.modelo", "COC.modelo",
                                                      "COF.modelo", "ext.modelo"}));
    const struct {
        const char* codigo;
        size_t colunas;
    } casos[] = {{"CBN", 7}, {"CBT", 9}, {"COC", 13}, {"COF", 13}};
    for (const auto& caso : casos) {
        ModeloRelatorio m;
        ASSERT_EQ(LeModeloRelatorio(LeArquivo(inst.Em(std::string(caso.codigo) + ".modelo")),
                                    caso.codigo, &m),
                  S_OK);
        EXPECT_EQ(m.colunas.size(), caso.colunas);
        EXPECT_EQ(m.colunas.front().identificador, 101);
        // Identifiers run without gaps from 101, so the last one is 100 plus the column count.
        EXPECT_EQ(m.colunas.back().identificador, 100 + static_cast<int32_t>(caso.colunas));
    }
    ModeloRelatorio cbn;
    LeModeloRelatorio(LeArquivo(inst.Em("CBN.modelo")), "CBN", &cbn);
    double largura = 0;
    for (const ColunaModelo& c : cbn.colunas) {
        largura += c.larguraMm;
    }
    EXPECT_LE(largura, 190);

    CMontaRelatorio m;
    ASSERT_EQ(m.Inicializa("EMP", 1, 1, "EMPRESA", "CL", "EXT", "extrato.txt", "", 0), S_OK);
    // With no model file named, Inicializa reads the seeded EXT model, which has a single column.
    EXPECT_EQ(m.GetQtdeCampos(), 1);
}

}  // namespace
