/*
 * Tests the import layouts and their field chains through ITQCL_ImportacaoCBN, on a temporary
 * Relatorios folder registered before each test. Leiaute and Campo build the records to write. The
 * fixture helpers add a layout or field, count fields, list a chain or look a name up, each
 * checking for S_OK and returning the output. Several tests read or write the raw bytes of
 * CLEXTLAY.DAT (48-byte records) and CLEXTLFX.DAT (16-byte records), both starting with record
 * zero. They do this to check the stored kind bits, to plant damaged chains, and to show that
 * failed calls leave both files unchanged.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "foundation/test_support.h"
#include "foundation/text.h"
#include "server/settings/settings_test_support.h"
#include "server/settings/tqcl_importacao.h"

namespace {

using FlagDoCampo = int32_t _REGEXTLAYFIXOPS::*;

// The name is converted to Windows-1252 and cut to one byte less than the field, so the zeroed
// record always keeps a terminator; tipo goes into cSeparador.
_REGEXTNOMEPS Leiaute(const std::string& nomeUtf8, uint8_t tipo = 0) {
    _REGEXTNOMEPS l{};
    const std::string nome = Utf8ParaCp1252(nomeUtf8);
    std::memcpy(l.cDescricao, nome.data(), std::min(nome.size(), sizeof l.cDescricao - 1));
    l.cSeparador = tipo;
    return l;
}

// Each pointer to member in flags names one kind flag of the field, which is set to 1.
_REGEXTLAYFIXOPS Campo(uint8_t numero, uint8_t tamanho, std::initializer_list<FlagDoCampo> flags) {
    _REGEXTLAYFIXOPS c{};
    c.NumeroCampo = numero;
    c.Tamanho = tamanho;
    for (FlagDoCampo f : flags) {
        c.*f = 1;
    }
    return c;
}

class Leiautes : public ::testing::Test {
  protected:
    void SetUp() override {
        // RegistraRelatorios makes the temporary folder the one Inicializa finds; the ASSERT stops
        // a test whose object could not be initialised.
        RegistraRelatorios(hives.Pasta().Caminho());
        ASSERT_EQ(leiautes->Inicializa(), S_OK);
    }
    std::string Arquivo(const std::string& nome) const { return hives.Pasta().Em(nome); }
    int32_t NovoLeiaute(const std::string& nome, uint8_t tipo = 0) {
        int32_t saida = -1;
        // Position 0 asks for a new layout, or for the number of a live layout that already has
        // the name.
        EXPECT_EQ(leiautes->GravaNomeLeiaute(0, Leiaute(nome, tipo), &saida), S_OK);
        return saida;
    }
    int32_t NovoCampo(int32_t leiaute, const _REGEXTLAYFIXOPS& campo) {
        int32_t saida = -1;
        // Position 0 appends the field to the end of the layout's chain.
        EXPECT_EQ(leiautes->Grava(leiaute, 0, campo, &saida), S_OK);
        return saida;
    }
    uint16_t QuantidadeCampos(int32_t leiaute) {
        // 999 cannot be a field count here, so an unchanged value shows the call wrote nothing.
        uint16_t n = 999;
        EXPECT_EQ(leiautes->BuscaQuantidadeCamposLayFixo(leiaute, &n), S_OK);
        return n;
    }
    std::vector<int32_t> Cadeia(int32_t leiaute) {
        // The vector is sized from the count, so count and chain must agree.
        std::vector<int32_t> p(QuantidadeCampos(leiaute));
        EXPECT_EQ(leiautes->BuscaApenasPonteirosLayFixo(leiaute, static_cast<int32_t>(p.size()),
                                                        p.data()),
                  S_OK);
        return p;
    }
    int32_t Existe(const std::string& nome) {
        int32_t posicao = -1;
        EXPECT_EQ(leiautes->ExisteLayout(nome, &posicao, nullptr), S_OK);
        return posicao;
    }

    HivesTemporarios hives;
    TQCL_ImportacaoCBN objeto;
    ITQCL_ImportacaoCBN* leiautes = &objeto;
};

TEST_F(Leiautes, PrimeiraContagemCriaOArquivo) {
    uint16_t n = 9;
    EXPECT_EQ(leiautes->BuscaQuantidadeLeiautes(&n), S_OK);
    EXPECT_EQ(n, 0);
    // The first count creates the layout file with only its 48-byte record zero.
    EXPECT_EQ(LeArquivo(Arquivo("CLEXTLAY.DAT")), std::string(48, '\0'));

    TQCL_ImportacaoCBN semPasta;
    // With these other hives in place, no Relatorios folder is found. Inicializa fails with
    // kErroRegistroSistema, later calls report the same, and Finaliza still succeeds.
    HivesTemporarios outros;
    EXPECT_EQ(semPasta.Inicializa(), HResultDeCodigo(kErroRegistroSistema));
    EXPECT_EQ(semPasta.BuscaQuantidadeLeiautes(&n), HResultDeCodigo(kErroRegistroSistema));
    EXPECT_EQ(semPasta.Finaliza(), S_OK);
}

TEST_F(Leiautes, NomesSemDiferencaDeCaixaExclusaoERecriacao) {
    // Names are passed as UTF-8 and stored in Windows-1252; the first two layouts get records 1
    // and 2.
    const int32_t itau = NovoLeiaute("Banco Itaú");
    const int32_t bb = NovoLeiaute("Banco do Brasil", 2);
    EXPECT_EQ(itau, 1);
    EXPECT_EQ(bb, 2);
    const std::string antes = LeArquivo(Arquivo("CLEXTLAY.DAT"));
    // The same name in other letter case returns the existing number. The file is byte for byte as
    // before, so type 5 is not stored.
    EXPECT_EQ(NovoLeiaute("BANCO ITAÚ", 5), itau);
    EXPECT_EQ(LeArquivo(Arquivo("CLEXTLAY.DAT")), antes);

    _REGEXTNOMEPS achado{};
    int32_t posicao = 0;
    ASSERT_EQ(leiautes->ExisteLayout("banco do brasil", &posicao, &achado), S_OK);
    EXPECT_EQ(posicao, bb);
    EXPECT_EQ(achado.Posicao, 2u);
    EXPECT_EQ(achado.cSeparador, 2);
    EXPECT_STREQ(achado.cDescricao, "Banco do Brasil");
    EXPECT_EQ(Existe("banco itaú"), itau);
    // Names must match whole, so a prefix finds nothing.
    EXPECT_EQ(Existe("Banco"), 0);

    // Record 0 is not a layout, so deleting it gives kExcluiSemPosicao.
    EXPECT_EQ(leiautes->ExcluiLeiaute(0), kExcluiSemPosicao);
    EXPECT_EQ(leiautes->ExcluiLeiaute(itau), S_OK);
    EXPECT_EQ(Existe("Banco Itaú"), 0);
    // A deleted record is not reused: the revived name is written as record 3.
    EXPECT_EQ(NovoLeiaute("banco itaú"), 3);
    uint16_t n = 0;
    EXPECT_EQ(leiautes->BuscaQuantidadeLeiautes(&n), S_OK);
    EXPECT_EQ(n, 2);
    int32_t ponteiros[2] = {};
    // Live layouts come back in record order, 2 then 3.
    EXPECT_EQ(leiautes->BuscaApenasPonteirosLeiaute(2, ponteiros), S_OK);
    EXPECT_EQ(ponteiros[0], 2);
    EXPECT_EQ(ponteiros[1], 3);
    _REGEXTNOMEPS lidos[2];
    EXPECT_EQ(leiautes->BuscaRegistrosLeiaute(2, ponteiros, lidos), S_OK);
    EXPECT_EQ(Cp1252ParaUtf8(lidos[1].cDescricao), "banco itaú");
    EXPECT_EQ(lidos[1].Posicao, 3u);

    _REGEXTNOMEPS excluido{};
    // A deleted layout can still be read by number, with Excluido 1 and Posicao 0.
    ASSERT_EQ(leiautes->LeLeiaute(itau, &excluido), S_OK);
    EXPECT_EQ(excluido.Excluido, 1);
    EXPECT_EQ(excluido.Posicao, 0u);
}

TEST_F(Leiautes, CadeiaNaOrdemDeCriacao) {
    // Layouts a and b are records 1 and 2. Fields take record numbers in creation order across
    // both layouts, so a's chain is 1→3→4 and b's is 2.
    const int32_t a = NovoLeiaute("A");
    const int32_t b = NovoLeiaute("B");
    const int32_t a1 = NovoCampo(a, Campo(1, 10, {&_REGEXTLAYFIXOPS::EhData}));
    const int32_t b1 = NovoCampo(b, Campo(1, 3, {&_REGEXTLAYFIXOPS::EhSinal}));
    _REGEXTLAYFIXOPS segundo = Campo(2, 8, {&_REGEXTLAYFIXOPS::EhDocumento});
    segundo.PosicaoProx = b1;  // a new field always ends its chain
    const int32_t a2 = NovoCampo(a, segundo);
    const int32_t a3 = NovoCampo(a, Campo(3, 12, {&_REGEXTLAYFIXOPS::EhValor}));
    EXPECT_EQ((std::vector<int32_t>{a1, b1, a2, a3}), (std::vector<int32_t>{1, 2, 3, 4}));

    _REGEXTNOMEPS la{};
    ASSERT_EQ(leiautes->LeLeiaute(a, &la), S_OK);
    // The layout's chain starts at its first field.
    EXPECT_EQ(la.iPosRegLayFixo, a1);
    EXPECT_EQ(Cadeia(a), (std::vector<int32_t>{a1, a2, a3}));
    EXPECT_EQ(Cadeia(b), (std::vector<int32_t>{b1}));

    EXPECT_EQ(leiautes->Exclui(0), kExcluiSemPosicao);
    // Deleting field 3 drops it from the count and the list but leaves its record, still linked to
    // 4.
    EXPECT_EQ(leiautes->Exclui(a2), S_OK);
    EXPECT_EQ(QuantidadeCampos(a), 2);
    EXPECT_EQ(Cadeia(a), (std::vector<int32_t>{a1, a3}));
    _REGEXTLAYFIXOPS lido{};
    ASSERT_EQ(leiautes->Le(a2, &lido), S_OK);
    EXPECT_EQ(lido.Excluido, 1);
    EXPECT_EQ(lido.PosicaoProx, static_cast<uint32_t>(a3));  // still in its chain
    EXPECT_EQ(lido.Posicao, 0u);

    // Rewriting keeps the stored link, revives the field and takes the new kind.
    _REGEXTLAYFIXOPS novo = Campo(7, 20, {&_REGEXTLAYFIXOPS::EhHistoricoMovimento});
    // The link passed, 0, is ignored, so record 3 keeps pointing to 4.
    novo.PosicaoProx = 0;
    int32_t saida = 0;
    ASSERT_EQ(leiautes->Grava(a, a2, novo, &saida), S_OK);
    EXPECT_EQ(saida, a2);
    EXPECT_EQ(Cadeia(a), (std::vector<int32_t>{a1, a2, a3}));
    int32_t posicoes[3] = {a1, a2, a3};
    _REGEXTLAYFIXOPS campos[3];
    // The list read fills Posicao with each record's number, unlike Le.
    ASSERT_EQ(leiautes->BuscaRegistrosLayFixo(a, 3, posicoes, campos), S_OK);
    EXPECT_EQ(campos[0].EhData, 1);
    EXPECT_EQ(campos[0].Tamanho, 10);
    EXPECT_EQ(campos[1].EhHistoricoMovimento, 1);
    EXPECT_EQ(campos[1].NumeroCampo, 7);
    EXPECT_EQ(campos[1].Posicao, static_cast<uint32_t>(a2));
    EXPECT_EQ(campos[2].EhValor, 1);
    EXPECT_EQ(campos[2].PosicaoProx, 0u);

    // Rewriting the layout keeps its chain, whatever the record passed says.
    la.iPosRegLayFixo = 0;
    std::strcpy(la.cDescricao, "A renomeado");
    // After the rename the chain is unchanged, and the new name is found in any letter case.
    ASSERT_EQ(leiautes->GravaNomeLeiaute(a, la, &saida), S_OK);
    EXPECT_EQ(Cadeia(a), (std::vector<int32_t>{a1, a2, a3}));
    EXPECT_EQ(Existe("a RENOMEADO"), a);
}

TEST_F(Leiautes, PrecedenciaDosTiposDeCampo) {
    using C = _REGEXTLAYFIXOPS;
    // Each row gives the flags written, the kind bit expected at offset 4 of the stored record,
    // and the one flag read back.
    const struct {
        std::initializer_list<FlagDoCampo> flags;
        uint8_t bit;
        FlagDoCampo lido;
    } escritos[] = {
        {{&C::EhValor, &C::EhSinal}, 16, &C::EhSinal},
        {{}, 32, &C::EhNulo},
        {{&C::EhNulo}, 32, &C::EhNulo},
        {{&C::EhNulo, &C::EhHistoricoMovimento}, 128, &C::EhHistoricoMovimento},
        {{&C::EhHistoricoMovimento, &C::EhCodigoMovimento}, 64, &C::EhCodigoMovimento},
        {{&C::EhHistoricoMovimento, &C::EhValor, &C::EhDocumento, &C::EhData}, 2, &C::EhData},
        {{&C::EhValor, &C::EhDocumento}, 4, &C::EhDocumento},
    };
    const int32_t leiaute = NovoLeiaute("Tipos");
    // When several flags are set, one bit wins. EhValor with EhSinal stores 16 and reads back
    // EhSinal, and no flag at all stores 32, read as EhNulo.
    for (const auto& e : escritos) {
        const int32_t n = NovoCampo(leiaute, Campo(1, 1, e.flags));
        const std::string bytes = LeArquivo(Arquivo("CLEXTLFX.DAT"));
        // Field n's record starts at byte 16·n, record zero included, and its kind byte is at
        // offset 4.
        EXPECT_EQ(static_cast<uint8_t>(bytes[16 * n + 4]), e.bit) << n;
        _REGEXTLAYFIXOPS lido{};
        ASSERT_EQ(leiautes->Le(n, &lido), S_OK);
        EXPECT_EQ(lido.*e.lido, 1) << n;
        // Exactly one kind flag is set on each read.
        EXPECT_EQ(lido.EhData + lido.EhDocumento + lido.EhValor + lido.EhSinal + lido.EhNulo +
                      lido.EhCodigoMovimento + lido.EhHistoricoMovimento,
                  1)
            << n;
    }

    // Kind bytes written by someone else: the bits are looked at in the order 2, 4, 16, 8, 64, 128.
    const struct {
        uint8_t byte;
        FlagDoCampo lido;
        int32_t excluido;
    } armazenados[] = {
        {0x0C, &C::EhDocumento, 0},          {0x18, &C::EhSinal, 0}, {0x88, &C::EhValor, 0},
        {0xC0, &C::EhCodigoMovimento, 0},    {0x20, &C::EhNulo, 0},  {0x00, &C::EhNulo, 0},
        {0x81, &C::EhHistoricoMovimento, 1},
    };
    // Record zero, then one 16-byte record per row, whose kind byte at offset 4 lies 12 bytes
    // before the record's end.
    std::string bytes(16, '\0');
    for (const auto& a : armazenados) {
        bytes += std::string(16, '\0');
        bytes[bytes.size() - 12] = static_cast<char>(a.byte);
    }
    // The whole fields file is replaced, so the rows become records 1 to 7.
    GravaArquivo(Arquivo("CLEXTLFX.DAT"), bytes);
    int32_t n = 1;
    // 0x0C has bits 8 and 4; 4 is checked first, giving EhDocumento. 0x88 gives EhValor because 8
    // is checked before 128. 0x81 adds bit 1, which reads back as Excluido.
    for (const auto& a : armazenados) {
        _REGEXTLAYFIXOPS lido{};
        ASSERT_EQ(leiautes->Le(n, &lido), S_OK);
        EXPECT_EQ(lido.*a.lido, 1) << n;
        EXPECT_EQ(lido.Excluido, a.excluido) << n;
        ++n;
    }
}

// The layout files are recreated empty when the control file names them but they are gone.
TEST_F(Leiautes, ArquivosQueSumiramSaoRecriados) {
    const int32_t a = NovoLeiaute("A");
    NovoCampo(a, Campo(1, 1, {&_REGEXTLAYFIXOPS::EhData}));
    // Both files are removed while the control file still names them.
    std::filesystem::remove(Arquivo("CLEXTLAY.DAT"));
    std::filesystem::remove(Arquivo("CLEXTLFX.DAT"));
    _REGEXTNOMEPS l{};
    // Reading a layout does not recreate the file, so it is reported missing.
    EXPECT_EQ(leiautes->LeLeiaute(1, &l), HResultDeCodigo(kErroArquivoNaoEncontrado));
    uint16_t n = 9;
    // Counting recreates the layout file with no layouts in it.
    EXPECT_EQ(leiautes->BuscaQuantidadeLeiautes(&n), S_OK);
    EXPECT_EQ(n, 0);
    const int32_t b = NovoLeiaute("B");
    EXPECT_EQ(b, 1);
    // Adding a field recreates CLEXTLFX.DAT, so it holds record zero and the new field: 32 bytes.
    EXPECT_EQ(NovoCampo(b, Campo(1, 1, {&_REGEXTLAYFIXOPS::EhValor})), 1);
    EXPECT_EQ(LeArquivo(Arquivo("CLEXTLFX.DAT")).size(), 32u);
}

TEST_F(Leiautes, NumerosQueNaoExistemNaoMudamNada) {
    const int32_t a = NovoLeiaute("A");
    const int32_t campo = NovoCampo(a, Campo(1, 1, {&_REGEXTLAYFIXOPS::EhData}));
    const std::string leiautesAntes = LeArquivo(Arquivo("CLEXTLAY.DAT"));
    const std::string camposAntes = LeArquivo(Arquivo("CLEXTLFX.DAT"));
    const _REGEXTLAYFIXOPS c = Campo(2, 2, {&_REGEXTLAYFIXOPS::EhValor});
    _REGEXTNOMEPS semFim = Leiaute("X");
    // Filling the whole description leaves no terminator, which GravaNomeLeiaute rejects.
    std::memset(semFim.cDescricao, 'X', sizeof semFim.cDescricao);
    _REGEXTNOMEPS l{};
    _REGEXTLAYFIXOPS f{};
    int32_t saida = 0;
    int32_t zero = 0;
    uint16_t quantidade = 0;
    // Each call is made while the array is built, in order, before any expectation is checked. All
    // of them fail, so both files must be unchanged.
    const struct {
        const char* nome;
        HRESULT obtido;
        HRESULT esperado;
    } casos[] = {
        {"campo em leiaute 0", leiautes->Grava(0, 0, c, &saida), E_INVALIDARG},
        {"campo em leiaute alem do fim", leiautes->Grava(9, 0, c, &saida),
         HResultDeCodigo(kErroFimDeArquivo)},
        {"campo alem do fim", leiautes->Grava(a, 9, c, &saida), HResultDeCodigo(kErroFimDeArquivo)},
        {"le campo 0", leiautes->Le(0, &f), E_INVALIDARG},
        {"le campo alem do fim", leiautes->Le(campo + 1, &f), HResultDeCodigo(kErroFimDeArquivo)},
        {"busca campo 0", leiautes->BuscaRegistrosLayFixo(a, 1, &zero, &f), E_INVALIDARG},
        {"exclui campo alem do fim", leiautes->Exclui(9), HResultDeCodigo(kErroFimDeArquivo)},
        {"exclui campo negativo", leiautes->Exclui(-3), E_INVALIDARG},
        {"le leiaute 0", leiautes->LeLeiaute(0, &l), E_INVALIDARG},
        {"le leiaute alem do fim", leiautes->LeLeiaute(2, &l), HResultDeCodigo(kErroFimDeArquivo)},
        {"grava leiaute alem do fim", leiautes->GravaNomeLeiaute(2, Leiaute("Z"), &saida),
         HResultDeCodigo(kErroFimDeArquivo)},
        {"nome sem terminador", leiautes->GravaNomeLeiaute(0, semFim, &saida), E_INVALIDARG},
        {"exclui leiaute alem do fim", leiautes->ExcluiLeiaute(5),
         HResultDeCodigo(kErroFimDeArquivo)},
        {"campos de leiaute alem do fim", leiautes->BuscaQuantidadeCamposLayFixo(4, &quantidade),
         HResultDeCodigo(kErroFimDeArquivo)},
    };
    for (const auto& k : casos) {
        EXPECT_EQ(k.obtido, k.esperado) << k.nome;
    }
    EXPECT_EQ(LeArquivo(Arquivo("CLEXTLAY.DAT")), leiautesAntes);
    EXPECT_EQ(LeArquivo(Arquivo("CLEXTLFX.DAT")), camposAntes);
}

// Chains written by hand that loop or lead past the end of the file are reported, never walked
// forever, and nothing is added to them.
TEST_F(Leiautes, CadeiaDanificadaEhDetectada) {
    // Builds a field record with kind byte 8, read as EhValor and so live, and stores the given
    // link little-endian in bytes 2 and 3.
    const auto campo = [](uint16_t proximo) {
        std::string r(16, '\0');
        r[1] = 5;
        r[2] = static_cast<char>(proximo & 0xFF);
        r[3] = static_cast<char>(proximo >> 8);
        r[4] = 8;
        return r;
    };
    const struct {
        const char* nome;
        std::string campos;  // records 1 ... n after the zero record
    } casos[] = {
        {"volta ao inicio", campo(2) + campo(3) + campo(1)},
        {"aponta para si", campo(1)},
        {"alem do fim", campo(2) + campo(700)},
    };
    for (const auto& c : casos) {
        // Each case adds a layout, records 1, 2 and 3 in turn, and points it at field 1.
        const int32_t leiaute = NovoLeiaute(c.nome);
        std::string leiautesBytes = LeArquivo(Arquivo("CLEXTLAY.DAT"));
        leiautesBytes[48 * leiaute + 32] = 1;  // first field: record 1
        GravaArquivo(Arquivo("CLEXTLAY.DAT"), leiautesBytes);
        const std::string camposBytes = std::string(16, '\0') + c.campos;
        // The fields file becomes record zero plus the case's records. So "volta ao inicio" is
        // 1→2→3→1, and "alem do fim" links 2 to 700 in a file of three records.
        GravaArquivo(Arquivo("CLEXTLFX.DAT"), camposBytes);

        const auto inicio = std::chrono::steady_clock::now();
        uint16_t n = 99;
        EXPECT_EQ(leiautes->BuscaQuantidadeCamposLayFixo(leiaute, &n),
                  HResultDeCodigo(kErroArquivoInvalido))
            << c.nome;
        int32_t ponteiros[8] = {};
        EXPECT_EQ(leiautes->BuscaApenasPonteirosLayFixo(leiaute, 8, ponteiros),
                  HResultDeCodigo(kErroArquivoInvalido))
            << c.nome;
        int32_t saida = 0;
        EXPECT_EQ(leiautes->Grava(leiaute, 0, Campo(9, 9, {}), &saida),
                  HResultDeCodigo(kErroArquivoInvalido))
            << c.nome;
        // The walk must end quickly, which shows the loop check stops it.
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(2)) << c.nome;
        // Grava fails while walking to the tail, so neither file is written.
        EXPECT_EQ(LeArquivo(Arquivo("CLEXTLFX.DAT")), camposBytes) << c.nome;
        EXPECT_EQ(LeArquivo(Arquivo("CLEXTLAY.DAT")), leiautesBytes) << c.nome;
    }
}

}  // namespace
