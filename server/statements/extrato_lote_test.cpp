// Writing a list of entries at once stores exactly what writing them one by one stores.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "foundation/registry.h"
#include "foundation/suite/servicos_falsos.h"
#include "foundation/test_support.h"
#include "server/host/typelib/itqcl_extrato_lote.h"
#include "server/statements/extrato_base.h"
#include "server/statements/statement_records.h"

namespace {

// The text fields are fixed-size and are filled with strncpy over a zeroed entry. A nonzero
// tipoConciliacao marks the entry as reconciled ('S') with number 7.
tagREGEXT_BANPS Entrada(const char* data, int64_t valor, char natureza, int32_t documento,
                        const char* historico, char tipoConciliacao = 0) {
    tagREGEXT_BANPS e{};
    e.Valor = CURRENCY{valor};
    std::strncpy(e.Data, data, sizeof e.Data);
    e.Natureza = natureza;
    e.Conciliado = tipoConciliacao ? 'S' : 'N';
    e.Documento = documento;
    std::strncpy(e.cHistBco, historico, sizeof e.cHistBco);
    std::strncpy(e.cCodigoMvtoBco, "TAR", sizeof e.cCodigoMvtoBco);
    e.cTipoConciliacao = tipoConciliacao;
    e.lNumeroConciliacao = tipoConciliacao ? 7 : 0;
    return e;
}

class GravacaoLote : public ::testing::Test {
  protected:
    // The company's "CL" value points at the temporary folder, so the statement files are created
    // there.
    void SetUp() override {
        CRegistro reg;
        ASSERT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Empresas\\EMP1"),
                  ERROR_SUCCESS);
        ASSERT_EQ(reg.GravaTexto("CL", hives.Pasta().Caminho()), ERROR_SUCCESS);
        ASSERT_EQ(extrato.Inicializa("EMP1", 1, 1), S_OK);
    }
    // Returns the file's full contents, so two files can be compared byte by byte.
    std::string Arquivo(const std::string& nome) const { return LeArquivo(hives.Pasta().Em(nome)); }

    HivesTemporarios hives;
    ServicosFalsos servicos;
    CExtratoBase extrato;
};

// A list with entries Grava refuses (a date that does not exist, an amount too large) among
// good ones, entries reconciled on writing, and a rewrite of an existing complement.
std::vector<tagREGEXT_BANPS> Lista() {
    std::vector<tagREGEXT_BANPS> lista;
    // Amounts run from 100 to 799; each third entry (i % 3 == 0) is a debit, and entries 7, 57,
    // ..., 657 (14 of them) are reconciled on writing with side 'A'.
    for (int i = 0; i < 700; ++i) {
        lista.push_back(
            Entrada("18/06/10", 100 + i, i % 3 ? '+' : '-', i, "TARIFA", i % 50 == 7 ? 'A' : 0));
    }
    lista[10] = Entrada("31/02/10", 1, '+', 1, "DATA QUE NAO EXISTE");
    lista[11].Valor = CURRENCY{INT64_MAX};
    // Entry 400 rewrites complement record 2, which already exists by then, since earlier entries
    // of the same list created it.
    lista[400].iPonteiroComplemento = 2;
    return lista;
}

TEST_F(GravacaoLote, GravaOsMesmosBytesQueUmAUm) {
    const std::vector<tagREGEXT_BANPS> lista = Lista();
    const auto n = static_cast<int32_t>(lista.size());
    // Entry by entry into account 1, as a list into account 2 (each with one entry before).
    std::vector<HRESULT> umAUm(lista.size());
    std::vector<int32_t> posicoesUmAUm(lista.size());
    int32_t primeira = 0;
    // Each account gets the same first entry, so both files start with one record and the
    // positions of the two paths can be compared.
    ASSERT_EQ(extrato.GravaEx(1, 1, 0, lista[0], 0, &primeira), S_OK);
    for (size_t i = 0; i < lista.size(); ++i) {
        posicoesUmAUm[i] = 0;
        umAUm[i] = extrato.GravaEx(1, 1, 0, lista[i], 0, &posicoesUmAUm[i]);
    }
    std::vector<HRESULT> resultados(lista.size(), E_FAIL);
    std::vector<int32_t> posicoes(lista.size(), -1);
    ASSERT_EQ(extrato.GravaEx(1, 2, 0, lista[0], 0, &primeira), S_OK);
    ASSERT_EQ(extrato.GravaLote(1, 2, n, lista.data(), resultados.data(), posicoes.data()), S_OK);

    EXPECT_EQ(resultados, umAUm);
    EXPECT_EQ(posicoes, posicoesUmAUm);
    EXPECT_EQ(resultados[10], E_INVALIDARG);
    EXPECT_EQ(resultados[11], E_INVALIDARG);
    // One record before, plus 700 entries, minus 2 refused, gives 699 records, so the last entry's
    // position is 699.
    EXPECT_EQ(posicoes[699], 699);  // one before, two refused
    EXPECT_EQ(Arquivo("CLE00001.001"), Arquivo("CLE00002.001"));
    EXPECT_EQ(Arquivo("CLC00001.001"), Arquivo("CLC00002.001"));
    // One complement from the first entry plus 697 new ones (698 valid entries, one of them a
    // rewrite) gives 698 complement records.
    EXPECT_GT(Arquivo("CLC00002.001").size(), 600 * sizeof(RegistroComplemento));
}

TEST_F(GravacaoLote, ListaSemEntradasValidasNaoCriaArquivos) {
    // "00/00/00" is refused, so the list has no valid entry and no statement file may appear.
    tagREGEXT_BANPS ruim = Entrada("00/00/00", 1, '+', 1, "SEM DATA");
    HRESULT resultado = S_OK;
    int32_t posicao = -1;
    ASSERT_EQ(extrato.GravaLote(1, 3, 1, &ruim, &resultado, &posicao), S_OK);
    EXPECT_EQ(resultado, E_INVALIDARG);
    EXPECT_EQ(posicao, 0);
    EXPECT_FALSE(std::filesystem::exists(hives.Pasta().Em("CLE00003.001")));
    // Each of these calls fails the first check: a negative count, a count above the limit, and a
    // null list with a count of 1.
    EXPECT_EQ(extrato.GravaLote(1, 3, -1, &ruim, &resultado, &posicao), E_INVALIDARG);
    EXPECT_EQ(extrato.GravaLote(1, 3, kMaiorLoteGravacao + 1, &ruim, &resultado, &posicao),
              E_INVALIDARG);
    EXPECT_EQ(extrato.GravaLote(1, 3, 1, nullptr, &resultado, &posicao), E_INVALIDARG);
}

}  // namespace
