// The journal reader over files written in a temporary pastaLida, with stand-ins of the suite's
// user and history-permission servers.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <tuple>

#include "foundation/dates.h"
#include "foundation/suite/servicos_falsos.h"
#include "foundation/test_support.h"
#include "server/reconciliation/diario_teste.h"
#include "server/reconciliation/le_lancamento.h"
#include "server/storage/record_file_codes.h"

namespace {

// Month codes of early 2010, used as the months of the files the tests write.
const uint16_t kJan = CodificaMesAno(1, 2010);
const uint16_t kFev = CodificaMesAno(2, 2010);
const uint16_t kMar = CodificaMesAno(3, 2010);
const uint16_t kAbr = CodificaMesAno(4, 2010);

class LeLancamento : public ::testing::Test {
  protected:
    LeLancamento() : servicos{1, 2}, diario(pasta.Caminho()) {
        // The permission server receives the shared `restritos` vector. A test can change that
        // vector after construction, and the next Abre gets the new codes.
        RegistraPermissoesFalsas(servicos.Fabrica(), restritos);
    }

    // (month, record number, day) of every entry the reader gives for the period.
    std::vector<std::tuple<uint16_t, int32_t, int>> Le(uint16_t ini, uint16_t fin,
                                                       const std::string& pastaLida = "") {
        CTQLeLancamento leitor;
        // By default the folder is given with a trailing separator, so the path join is exercised
        // with one already present.
        EXPECT_EQ(leitor.Abre("EMPRESA", 1, pastaLida.empty() ? pasta.Caminho() + "/" : pastaLida,
                              ini, fin),
                  S_OK);
        std::vector<std::tuple<uint16_t, int32_t, int>> lidos;
        REG_LANCAMENTO_CNLC r;
        uint16_t mes = 0;
        int32_t posicao = 0;
        while (leitor.Proximo(r, mes, posicao) == 0) {
            lidos.emplace_back(mes, posicao, r.cDia);
        }
        // A second call past the end still answers 1, because the reader has closed and its month
        // is past the last one.
        EXPECT_EQ(leitor.Proximo(r, mes, posicao), 1);
        leitor.Fecha();
        return lidos;
    }

    PastaTemporaria pasta;
    ServicosFalsos servicos;
    std::shared_ptr<std::vector<int16_t>> restritos = std::make_shared<std::vector<int16_t>>();
    DiarioTeste diario;
};

TEST_F(LeLancamento, VisitaOsMesesDoPeriodoEPulaOMesSemArquivo) {
    for (uint8_t dia : {1, 14, 15, 31}) {
        diario.Lanca(kJan, Lancamento(dia, 100, 3, 6));
    }
    for (uint8_t dia : {1, 10, 11, 31}) {
        diario.Lanca(kMar, Lancamento(dia, 100, 3, 6));
    }
    diario.Lanca(kAbr, Lancamento(1, 100, 3, 6));
    // The period runs from 15 January to 10 March. January gives records 3 and 4, February has no
    // file and gives nothing, March gives records 1 and 2, and April lies outside the period.
    const auto lidos = Le(CodificaData(15, 1, 2010), CodificaData(10, 3, 2010));
    const std::vector<std::tuple<uint16_t, int32_t, int>> esperados = {
        {kJan, 3, 15}, {kJan, 4, 31}, {kMar, 1, 1}, {kMar, 2, 10}};
    EXPECT_EQ(lidos, esperados);
    EXPECT_TRUE(Le(CodificaData(1, 2, 2010), CodificaData(28, 2, 2010)).empty());

    // Across the turn of the date count: 04/06/2027 is number 65535, 05/06/2027 is 1.
    const uint16_t dez26 = CodificaMesAno(12, 2026);
    const uint16_t jun27 = CodificaMesAno(6, 2027);
    diario.Lanca(dez26, Lancamento(31, 100, 3, 6));
    for (uint8_t dia : {4, 5, 6}) {
        diario.Lanca(jun27, Lancamento(dia, 100, 3, 6));
    }
    const std::vector<std::tuple<uint16_t, int32_t, int>> virada = {
        {dez26, 1, 31}, {jun27, 1, 4}, {jun27, 2, 5}};
    // The end date's number is smaller than the start's, yet the three entries from 31/12/2026 to
    // 05/06/2027 are read and 06/06 is not. This shows that the date check follows the period
    // across the turn while months still advance by their codes.
    EXPECT_EQ(Le(CodificaData(31, 12, 2026), CodificaData(5, 6, 2027)), virada);
}

TEST_F(LeLancamento, AceitaSoOQueOUsuarioPodeVer) {
    struct Caso {
        const char* nome;
        REG_LANCAMENTO_CNLC registro;
        std::vector<int16_t> restritos;
        bool aceito;
    };
    auto excluido = [](uint8_t marca) {
        REG_LANCAMENTO_CNLC r = Lancamento(5, 100, 3, 6);
        r.cExcluido = marca;
        return r;
    };
    // Ninety-nine codes of 5 and a last code of 77 fill all 100 slots the reader asks for, so 77
    // is restricted.
    std::vector<int16_t> cheia(kMaximoHistoricosRestritos, 5);
    cheia.back() = 77;
    cheia.push_back(78);  // past the 100 codes the reader asks for
    // The cases cover deletion marks, an invisible branch, branches outside 0 to 999, restricted
    // and unrestricted histories, codes after a 0, the 101st code and day 0. Each case expects
    // exactly one entry when accepted and none when rejected.
    const Caso casos[] = {
        {"vivo", Lancamento(5, 100, 3, 6), {}, true},
        {"excluido", excluido(1), {}, false},
        {"outra marca", excluido(2), {}, true},
        {"filial invisivel", Lancamento(5, 100, 3, 6, 0, 7), {}, false},
        {"filial 1000", Lancamento(5, 100, 3, 6, 0, 1000), {}, false},
        {"filial negativa", Lancamento(5, 100, 3, 6, 0, -1), {}, false},
        {"historico restrito", Lancamento(5, 100, 3, 6, 40), {12, 40}, false},
        {"historico livre", Lancamento(5, 100, 3, 6, 41), {12, 40}, true},
        {"restricao depois do zero", Lancamento(5, 100, 3, 6, 40), {12, 0, 40}, true},
        {"sem historico", Lancamento(5, 100, 3, 6, 0), {0}, true},
        {"ultimo de cem", Lancamento(5, 100, 3, 6, 77), cheia, false},
        {"alem de cem", Lancamento(5, 100, 3, 6, 78), cheia, true},
        {"dia zero", Lancamento(0, 100, 3, 6), {}, false},
    };
    for (const Caso& c : casos) {
        // A fresh folder for each case keeps files from earlier cases out of the count.
        PastaTemporaria outra;
        DiarioTeste(outra.Caminho()).Lanca(kJan, c.registro);
        *restritos = c.restritos;
        const auto lidos = Le(CodificaData(1, 1, 2010), CodificaData(31, 1, 2010), outra.Caminho());
        EXPECT_EQ(lidos.size() == 1, c.aceito) << c.nome;
    }
}

TEST_F(LeLancamento, RegistroIncompletoNoFimNaoEhLancamento) {
    diario.Lanca(kJan, Lancamento(2, 100, 3, 6));
    diario.Lanca(kJan, Lancamento(3, 200, 3, 6));
    const std::string arquivo = pasta.Em(NomeArquivoLancamentos(kJan));
    // Twenty bytes after the last whole record are too few for one, so the reader still gives
    // exactly two entries.
    GravaArquivo(arquivo, LeArquivo(arquivo) + std::string(20, '\x01'));
    EXPECT_EQ(Le(CodificaData(1, 1, 2010), CodificaData(31, 1, 2010)).size(), 2u);
}

TEST_F(LeLancamento, LinhasETextoDoComplemento) {
    diario.Lanca(kFev, Lancamento(5, 100, 3, 6), "NF 123\n4455\rresto");
    diario.Lanca(kFev, Lancamento(6, 100, 3, 6));
    REG_LANCAMENTO_CNLC semTexto = Lancamento(7, 100, 3, 6);
    semTexto.lComplemento = 5000;  // beyond the end of the complement file
    diario.Lanca(kFev, semTexto);
    CTQLeLancamento leitor;
    ASSERT_EQ(leitor.Abre("EMPRESA", 1, pasta.Caminho(), CodificaData(1, 2, 2010),
                          CodificaData(28, 2, 2010)),
              S_OK);
    REG_LANCAMENTO_CNLC r;
    uint16_t mes = 0;
    int32_t posicao = 0;
    ASSERT_EQ(leitor.Proximo(r, mes, posicao), 0);
    // Filled beforehand to show that LinhaComplemento replaces the text rather than appending to
    // it.
    std::string texto = "antes";
    const std::pair<int32_t, std::string> linhas[] = {
        {1, "NF 123"}, {2, "4455"}, {3, "NF 123\n4455\r"}, {0, "NF 123\n4455\r"}};
    for (const auto& [n, esperado] : linhas) {
        EXPECT_EQ(leitor.LinhaComplemento(n, texto), 0);
        EXPECT_EQ(texto, esperado) << n;
    }
    EXPECT_EQ(leitor.TextoComplemento(static_cast<int32_t>(r.lComplemento), kFev, texto), 0);
    EXPECT_EQ(texto, "NF 123\n4455\r");
    // Offset 0 keeps the text left by the call before.
    EXPECT_EQ(leitor.TextoComplemento(0, kFev, texto), 0);
    EXPECT_EQ(texto, "NF 123\n4455\r");
    // March has no complement file, so the call returns the not-found code and an empty text.
    EXPECT_EQ(leitor.TextoComplemento(1, kMar, texto), kErroArquivoNaoEncontrado);
    EXPECT_EQ(texto, "");

    ASSERT_EQ(leitor.Proximo(r, mes, posicao), 0);
    texto = "antes";
    EXPECT_EQ(leitor.LinhaComplemento(1, texto), 0);
    EXPECT_EQ(texto, "");
    // The third entry's offset lies past the end of the complement file; this still gives 0 and an
    // empty text.
    ASSERT_EQ(leitor.Proximo(r, mes, posicao), 0);
    texto = "antes";
    EXPECT_EQ(leitor.LinhaComplemento(1, texto), 0);
    EXPECT_EQ(texto, "");
}

// A data folder copied from Windows may hold the journal files in other letter case.
TEST_F(LeLancamento, ArquivosComOutraCaixa) {
    diario.Lanca(kFev, Lancamento(5, 100, 3, 6), "NF 9");
    // Both files of February, as diario wrote them, are renamed to lower case, so the reader must
    // find each one without matching case.
    for (const char* nome : {"CNLC0210.DAT", "CNLH0210.DAT"}) {
        std::string minusculo = nome;
        for (char& c : minusculo) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        std::filesystem::rename(pasta.Em(nome), pasta.Em(minusculo));
    }
    // The month is read whole, complement included.
    const auto lidos = Le(CodificaData(1, 2, 2010), CodificaData(28, 2, 2010));
    ASSERT_EQ(lidos.size(), 1u);
    CTQLeLancamento leitor;
    // The dates play no part here; Abre only sets the folder that TextoComplemento reads from.
    ASSERT_EQ(leitor.Abre("EMPRESA", 1, pasta.Caminho(), 0, 0), S_OK);
    REG_LANCAMENTO_CNLC r = Lancamento(5, 100, 3, 6);
    // Offset 1 is where the month's first complement starts, as the test at 428 also reads it.
    r.lComplemento = 1;
    std::string texto;
    EXPECT_EQ(leitor.TextoComplemento(static_cast<int32_t>(r.lComplemento), kFev, texto), 0);
    EXPECT_EQ(texto, "NF 9");
}

TEST_F(LeLancamento, ComplementoLongoParaEm255Caracteres) {
    diario.Lanca(kFev, Lancamento(5, 100, 3, 6), std::string(600, 'x'));
    std::string texto;
    CTQLeLancamento leitor;
    // Before Abre the folder is empty, so no complement file is found.
    EXPECT_EQ(leitor.TextoComplemento(1, kFev, texto), kErroArquivoNaoEncontrado);
    ASSERT_EQ(leitor.Abre("EMPRESA", 1, pasta.Caminho(), 1, 65000), S_OK);
    EXPECT_EQ(leitor.TextoComplemento(1, kFev, texto), 0);
    EXPECT_EQ(texto, std::string(255, 'x'));
}

TEST_F(LeLancamento, FalhaDosServidoresDaSuiteEhDevolvida) {
    // The permission server is registered to fail, and Abre returns its HRESULT unchanged.
    RegistraPermissoesFalsas(servicos.Fabrica(), restritos, SUITE_E_NAOENCONTRADO);
    CTQLeLancamento leitor;
    EXPECT_EQ(leitor.Abre("EMPRESA", 1, pasta.Caminho(), 1, 2), SUITE_E_NAOENCONTRADO);
    FabricaServicosTemporaria vazia;
    // With no server registered, creation fails, and the same reader reports REGDB_E_CLASSNOTREG.
    EXPECT_EQ(leitor.Abre("EMPRESA", 1, pasta.Caminho(), 1, 2), REGDB_E_CLASSNOTREG);
}

}  // namespace
