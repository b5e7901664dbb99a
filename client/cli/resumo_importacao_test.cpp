/*
 * Checks CodigoDeSaida against a table of results built by Resultado. There is one case for each
 * situation and for each mix of counts, and a failing case reports its situation and both counts.
 */
#include "client/cli/resumo_importacao.h"

#include <gtest/gtest.h>

namespace {

ResultadoImportacao Resultado(SituacaoImportacao situacao, uint64_t importados, uint64_t recusados,
                              bool servidorPerdido = false) {
    ResultadoImportacao r;
    r.situacao = situacao;
    r.importados = importados;
    r.recusados = recusados;
    r.servidorPerdido = servidorPerdido;
    return r;
}

TEST(CodigoDeSaida, ZeroSoQuandoNadaFoiRecusado) {
    using S = SituacaoImportacao;
    struct Caso {
        ResultadoImportacao resultado;
        int codigo;
    };
    for (const Caso& c : {
             // Among these cases, only a finished import with no refusals gives 0, even with
             // nothing imported. Five imported and one refused gives 1, unless the server flag is
             // set, which makes it 3. Zero imported with four refused gives 3.
             Caso{Resultado(S::Concluida, 5, 0), 0},
             Caso{Resultado(S::Concluida, 0, 0), 0},
             Caso{Resultado(S::ConcluidaComErros, 5, 1), 1},
             Caso{Resultado(S::ErrosNaoGravados, 5, 1), 1},
             Caso{Resultado(S::ConcluidaComErros, 0, 4), 3},
             Caso{Resultado(S::ConcluidaComErros, 5, 1, true), 3},
             Caso{Resultado(S::NenhumLancamento, 0, 0), 3},
             Caso{Resultado(S::ContaRecusada, 0, 0), 3},
             Caso{Resultado(S::ArquivoVazio, 0, 0), 3},
             Caso{Resultado(S::ArquivoNaoAberto, 0, 0), 3},
             Caso{Resultado(S::LeiauteSemCampos, 0, 0), 3},
             Caso{Resultado(S::TipoDesconhecido, 0, 0), 3},
             Caso{Resultado(S::SemMemoria, 0, 0), 3},
         }) {
        // The situation is printed as an int because the enum has no stream operator here.
        EXPECT_EQ(CodigoDeSaida(c.resultado), c.codigo)
            << static_cast<int>(c.resultado.situacao) << " " << c.resultado.importados << " "
            << c.resultado.recusados;
    }
}

}  // namespace
