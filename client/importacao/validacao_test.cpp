/*
 * Tests the order in which ValidaLancamento refuses entries and how it treats the edges of the
 * period, including one that crosses the wrap of date numbers. They also cover how ConjuntoChaves
 * matches: only the chosen fields and the statement count, date text is compared by number, key
 * parts cannot run into one another, and bank identifiers and stored entries work together.
 * Lancamento builds a zeroed record and copies at most size-1 bytes into each text field, so each
 * field ends in a NUL.
 */
#include "client/importacao/validacao.h"

#include <gtest/gtest.h>

#include <cstring>

#include "client/importacao/importacao.h"
#include "foundation/dates.h"

namespace {

tagREGEXT_BANPS Lancamento(const char* data, int64_t valor = 10000, char natureza = '+',
                           const char* historico = "TARIFA", int32_t documento = 1,
                           const char* codigo = "01") {
    tagREGEXT_BANPS r{};
    std::strncpy(r.Data, data, sizeof r.Data - 1);
    r.Valor.int64 = valor;
    r.Natureza = natureza;
    std::strncpy(r.cHistBco, historico, sizeof r.cHistBco - 1);
    std::strncpy(r.cCodigoMvtoBco, codigo, sizeof r.cCodigoMvtoBco - 1);
    r.Documento = documento;
    return r;
}

// Whether the set holds an entry equal to this one (without an identifier).
bool Contem(ConjuntoChaves& chaves, const tagREGEXT_BANPS& r, uint16_t filial, uint16_t conta) {
    // The empty identifier takes the fields-only path of Busca.
    return chaves.Busca(r, filial, conta, "").has_value();
}

// The default period of the cases, from 01/02/2008 to 30/06/2010.
const uint16_t kInicio = CodificaData(1, 2, 2008);
const uint16_t kFim = CodificaData(30, 6, 2010);

TEST(ValidaLancamento, NaOrdemDosTestes) {
    // 05/06/2027 is date number 1, the day after 04/06/2027 (65535).
    const uint16_t inicioVirada = CodificaData(1, 12, 2026);
    const uint16_t fimVirada = CodificaData(31, 12, 2027);
    // Each case holds the entry, the expected reason and a period that defaults to kInicio to
    // kFim.
    struct Caso {
        tagREGEXT_BANPS registro;
        MotivoRecusa motivo;
        uint16_t inicio = kInicio;
        uint16_t fim = kFim;
    };
    for (const Caso& c : {
             // 29/02/08 is a leap day and passes, while 30/02/10 and 29/02/09 do not; "1/2/2010",
             // without leading zeros, and empty text are refused. Amount 0 with '*' shows that the
             // amount test comes before the line mark. 01/07/27 falls outside 2008–2010, and the
             // last case pairs the 2008 start with an end in 2027, across the wrap.
             Caso{Lancamento("18/06/10"), MotivoRecusa::Nenhum},
             Caso{Lancamento("29/02/08"), MotivoRecusa::Nenhum},
             Caso{Lancamento("30/02/10"), MotivoRecusa::DataInvalida},
             Caso{Lancamento("29/02/09"), MotivoRecusa::DataInvalida},
             Caso{Lancamento("1/2/2010"), MotivoRecusa::DataInvalida},
             Caso{Lancamento(""), MotivoRecusa::DataInvalida},
             Caso{Lancamento("18/06/10", 0, '*'), MotivoRecusa::ValorNaoPositivo},
             Caso{Lancamento("31/01/08"), MotivoRecusa::ForaDoPeriodo},
             Caso{Lancamento("01/07/10"), MotivoRecusa::ForaDoPeriodo},
             Caso{Lancamento("01/07/27"), MotivoRecusa::ForaDoPeriodo},
             Caso{Lancamento("18/06/10", 0), MotivoRecusa::ValorNaoPositivo},
             Caso{Lancamento("18/06/10", -5), MotivoRecusa::ValorNaoPositivo},
             Caso{Lancamento("18/06/10", 1, '*'), MotivoRecusa::LinhaRecusada},
             Caso{Lancamento("05/06/2027"), MotivoRecusa::Nenhum, inicioVirada, fimVirada},
             Caso{Lancamento("04/06/27"), MotivoRecusa::Nenhum, inicioVirada, fimVirada},
             Caso{Lancamento("31/12/2026"), MotivoRecusa::Nenhum, inicioVirada, fimVirada},
             Caso{Lancamento("30/11/2026"), MotivoRecusa::ForaDoPeriodo, inicioVirada, fimVirada},
             Caso{Lancamento("01/01/2028"), MotivoRecusa::ForaDoPeriodo, inicioVirada, fimVirada},
             Caso{Lancamento("15/06/2027"), MotivoRecusa::Nenhum, kInicio, fimVirada},
         }) {
        // Streaming the date text makes a failing case name itself.
        EXPECT_EQ(ValidaLancamento(c.registro, c.inicio, c.fim), c.motivo) << c.registro.Data;
    }
}

TEST(ConjuntoChaves, SoOsCamposEscolhidosEOExtratoContam) {
    // The base entry; each case changes exactly one of its fields.
    const tagREGEXT_BANPS base = Lancamento("18/06/10", 10000, '-', "TARIFA", 7, "01");
    struct Caso {
        tagREGEXT_BANPS outro;
        uint8_t campoDiferente;
    };
    for (const Caso& c : {
             Caso{Lancamento("17/06/10", 10000, '-', "TARIFA", 7, "01"), kDuplicidadeData},
             Caso{Lancamento("18/06/10", 10000, '-', "TARIFA", 7, "02"), kDuplicidadeCodigo},
             Caso{Lancamento("18/06/10", 10000, '-', "TARIFAS", 7, "01"), kDuplicidadeDescricao},
             Caso{Lancamento("18/06/10", 10000, '-', "TARIFA", 8, "01"), kDuplicidadeDocumento},
             Caso{Lancamento("18/06/10", 10001, '-', "TARIFA", 7, "01"), kDuplicidadeValor},
             Caso{Lancamento("18/06/10", 10000, '+', "TARIFA", 7, "01"), kDuplicidadeSinal},
         }) {
        // With every field chosen, the one changed field alone is enough to make the entry
        // different.
        ConjuntoChaves todos(kVerificaDuplicidade | kDuplicidadeTodos);
        todos.AdicionaDoArquivo(base, 1, 12, "", 1);
        EXPECT_TRUE(Contem(todos, base, 1, 12));
        EXPECT_FALSE(Contem(todos, c.outro, 1, 12)) << int{c.campoDiferente};
        // Without that field in the options the changed entry matches, but not under branch 2 or
        // account 13.
        ConjuntoChaves semOCampo(kDuplicidadeTodos & ~c.campoDiferente);
        semOCampo.AdicionaDoArquivo(base, 1, 12, "", 1);
        EXPECT_TRUE(Contem(semOCampo, c.outro, 1, 12)) << int{c.campoDiferente};
        EXPECT_FALSE(Contem(semOCampo, c.outro, 2, 12));
        EXPECT_FALSE(Contem(semOCampo, c.outro, 1, 13));
    }
}

TEST(ConjuntoChaves, DataComparadaPeloNumeroESemCamposTudoEDuplicado) {
    // With only the date chosen, two- and four-digit years of the same day match.
    ConjuntoChaves data(kDuplicidadeData);
    data.AdicionaDoArquivo(Lancamento("18/06/10"), 1, 1, "", 1);
    EXPECT_TRUE(Contem(data, Lancamento("18/06/2010"), 1, 1));

    // With no field chosen, the key is the branch and account alone: nothing matches before an
    // entry is added, and any entry of the statement matches after.
    ConjuntoChaves nenhum(kVerificaDuplicidade);
    EXPECT_FALSE(Contem(nenhum, Lancamento("18/06/10"), 1, 1));
    nenhum.AdicionaDoArquivo(Lancamento("18/06/10"), 1, 1, "", 1);
    EXPECT_TRUE(Contem(nenhum, Lancamento("01/01/09", 5, '-', "OUTRO", 9, "99"), 1, 1));
}

TEST(ConjuntoChaves, PartesNaoSeMisturam) {
    // Moving '-' from the description to the code, or putting everything in the code, must not
    // build the same key.
    ConjuntoChaves chaves(kDuplicidadeCodigo | kDuplicidadeDescricao);
    chaves.AdicionaDoArquivo(Lancamento("18/06/10", 1, '+', "-B", 1, "A"), 1, 1, "", 1);
    EXPECT_FALSE(Contem(chaves, Lancamento("18/06/10", 1, '+', "B", 1, "A-"), 1, 1));
    EXPECT_FALSE(Contem(chaves, Lancamento("18/06/10", 1, '+', "", 1, "A-B"), 1, 1));
}

TEST(ConjuntoChaves, IdentificadoresDoBanco) {
    const tagREGEXT_BANPS tarifa = Lancamento("18/06/10", 1000, '-', "TARIFA");
    ConjuntoChaves chaves(kVerificaDuplicidade | kDuplicidadeTodos);
    // An identifier not seen yet, and no key stored yet, give no match.
    EXPECT_FALSE(chaves.Busca(tarifa, 1, 12, "A1").has_value());
    chaves.AdicionaDoArquivo(tarifa, 1, 12, "A1", 3);
    // Another identifier is another transaction, equal fields or not.
    EXPECT_FALSE(chaves.Busca(tarifa, 1, 12, "A2").has_value());
    // The same identifier is the duplicate, whatever its fields; only in the same statement.
    const auto mesmo = chaves.Busca(Lancamento("19/06/10", 5, '+', "OUTRO"), 1, 12, "A1");
    ASSERT_TRUE(mesmo.has_value());
    // A file entry, not a stored one, numbered 3 as it was added.
    EXPECT_FALSE(mesmo->gravado);
    EXPECT_EQ(mesmo->numero, 3u);
    EXPECT_FALSE(chaves.Busca(tarifa, 1, 13, "A1").has_value());
    // Without an identifier, equal fields still make the duplicate.
    EXPECT_TRUE(Contem(chaves, tarifa, 1, 12));
}

// Two stored entries with equal fields answer for two identified file entries. Both report record
// 41, the first one stored, and a third identifier finds none left.
TEST(ConjuntoChaves, CadaGravadoRespondePorUmIdentificado) {
    tagREGEXT_BANPS gravada = Lancamento("18/06/10", 1000, '-', "TARIFA");
    gravada.Posicao = 41;
    ConjuntoChaves chaves(kVerificaDuplicidade | kDuplicidadeTodos);
    chaves.AdicionaGravado(gravada, 1, 12);
    chaves.AdicionaGravado(gravada, 1, 12);
    for (const char* fitid : {"F1", "F2"}) {
        const auto repetido = chaves.Busca(gravada, 1, 12, fitid);
        ASSERT_TRUE(repetido.has_value()) << fitid;
        EXPECT_TRUE(repetido->gravado);
        EXPECT_EQ(repetido->numero, 41u);
    }
    EXPECT_FALSE(chaves.Busca(gravada, 1, 12, "F3").has_value());
    // The look-up without an identifier ignores usados: it still reports the stored entry after
    // both were used up.
    const auto semIdentificador = chaves.Busca(gravada, 1, 12, "");
    ASSERT_TRUE(semIdentificador.has_value());
    EXPECT_TRUE(semIdentificador->gravado);
}

}  // namespace
