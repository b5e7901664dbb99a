/*
 * Tests CMestreBase through TQCL_Mestre and its ITQCL_Mestre interface, against files in a
 * temporary folder registered as company EMP. They cover folder lookup and the refusal to touch
 * files without a data folder. They also cover a missing or short master record, byte-exact
 * partial writes, and the rules file: n rules as n + 1 elements, upgrade of older rule forms with
 * a rewrite, and a file with a partial record left alone. Expected file contents are built from
 * the same structs with BytesDe.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "foundation/test_support.h"
#include "server/settings/settings_test_support.h"
#include "server/settings/tqcl_mestre.h"

namespace {

using Regra = _REG_PROP_CONC_TESBAN_PS;

// A master record whose byte i is i * 7 mod 251, so that every moved or lost byte shows.
std::string MestreComPadrao() {
    // Since 7 and 251 share no factor, any 251 consecutive bytes are all different; for example,
    // byte 4 holds 28 and byte 21 holds 147.
    std::string bytes(512, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 7 % 251);
    }
    return bytes;
}

Regra NovaRegra(const char* codigo, char tipo, uint16_t grade, uint16_t forma, uint16_t saida) {
    Regra r{};
    // The struct is zeroed first, so a shorter code is padded with zero bytes and reads back as a
    // C string.
    std::strncpy(r.cCodigoMovimento, codigo, sizeof r.cCodigoMovimento);
    r.cTipoLancamento = tipo;
    r.iPosGradeContabil = grade;
    r.iPosFormaPagamento = forma;
    r.iPosFormaPagamentoSaida = saida;
    return r;
}

std::string BytesDe(const std::vector<Regra>& elementos) {
    return std::string(reinterpret_cast<const char*>(elementos.data()),
                       elementos.size() * sizeof(Regra));
}

class Mestre : public ::testing::Test {
  protected:
    void SetUp() override {
        // The data folder is the temporary folder itself and the financial folder its "financeiro"
        // subfolder, as InicializaLeAsDuasPastasDaEmpresa checks.
        RegistraEmpresa("EMP", Pasta(), hives.Pasta().Em("financeiro"));
        ASSERT_EQ(objeto.Inicializa("EMP", 1, 7), S_OK);
    }
    std::string Pasta() const { return hives.Pasta().Caminho(); }
    std::string Arquivo(const std::string& nome) const { return hives.Pasta().Em(nome); }
    uint16_t Quantidade() {
        // Starts at 999 so that a call which leaves the count unwritten fails the comparison.
        uint16_t n = 999;
        EXPECT_EQ(mestre->BuscaQuantProTesBan(&n), S_OK);
        return n;
    }
    std::vector<Regra> Regras(uint16_t quantidade) {
        std::vector<Regra> regras(quantidade);
        EXPECT_EQ(mestre->BuscaRegistrosTesBan(quantidade, regras.data()), S_OK);
        return regras;
    }

    HivesTemporarios hives;
    TQCL_Mestre objeto;
    ITQCL_Mestre* mestre = &objeto;
};

TEST_F(Mestre, InicializaLeAsDuasPastasDaEmpresa) {
    RegistraEmpresa("SEM-DF", Pasta(), "");
    RegistraEmpresa("SEM-CL", "", Pasta());
    const struct {
        const char* empresa;
        HRESULT esperado;
    } casos[] = {{"EMP", S_OK}, {"NENHUMA", S_FALSE}, {"SEM-DF", S_FALSE}, {"SEM-CL", S_FALSE}};
    for (const auto& c : casos) {
        CMestreBase base;
        EXPECT_EQ(base.Inicializa(c.empresa, 1, 1), c.esperado) << c.empresa;
    }
    CMestreBase base;
    ASSERT_EQ(base.Inicializa("EMP", 1, 1), S_OK);
    EXPECT_EQ(base.Diretorio(), Pasta() + "/");
    EXPECT_EQ(base.DiretorioFinanceiro(), hives.Pasta().Em("financeiro/"));
    EXPECT_EQ(base.Finaliza(), S_OK);
}

// Without its data folder the store touches no file, wherever the server runs.
TEST_F(Mestre, SemPastaDeDadosNenhumArquivoEhTocado) {
    const auto antes = std::filesystem::current_path();
    // With the working folder set to the company folder, a file opened on a path built from an
    // empty data folder would appear there; the checks at the end show none does.
    std::filesystem::current_path(Pasta());
    TQCL_Mestre semPasta;
    EXPECT_EQ(semPasta.Inicializa("SEM-CHAVE", 1, 1), S_FALSE);
    _REG_MESTRE r{};
    Regra zero{};
    uint16_t n = 5;
    EXPECT_EQ(semPasta.Le(&r), kErroRegistroSistema);
    EXPECT_EQ(semPasta.GravaFormatoData('D'), kErroRegistroSistema);
    // The master record calls answer the bare code, while the rules call answers it in HRESULT
    // form.
    EXPECT_EQ(semPasta.GravaPropTesBan(1, &zero), HResultDeCodigo(kErroRegistroSistema));
    EXPECT_EQ(semPasta.BuscaQuantProTesBan(&n), S_OK);
    EXPECT_EQ(n, 0);
    std::filesystem::current_path(antes);
    EXPECT_FALSE(std::filesystem::exists(Arquivo("CLProTes.DAT")));
    EXPECT_FALSE(std::filesystem::exists(Arquivo("TQCTLARQ.DAT")));
}

// The master record is never created here: a missing or short file answers its bare code and is
// left as it was.
TEST_F(Mestre, RegistroMestreAusenteOuCurto) {
    const struct {
        const char* nome;
        bool existe;
        int codigo;
    } casos[] = {{"ausente", false, kErroArquivoNaoEncontrado}, {"curto", true, kErroFimDeArquivo}};
    for (const auto& c : casos) {
        std::filesystem::remove(Arquivo("CLMESTRE.DAT"));
        // 511 bytes, one short of a record.
        const std::string curto = MestreComPadrao().substr(0, 511);
        if (c.existe) {
            GravaArquivo(Arquivo("CLMESTRE.DAT"), curto);
        }
        _REG_MESTRE r{};
        _REG_CONC_CLI_FOR_PS h{};
        EXPECT_EQ(mestre->Le(&r), c.codigo) << c.nome;
        // Grava fails too, because the write path reads the stored record before replacing it.
        EXPECT_EQ(mestre->Grava(r), c.codigo) << c.nome;
        EXPECT_EQ(mestre->GravaFormatoData('A'), c.codigo) << c.nome;
        EXPECT_EQ(mestre->GravaHisCCF(&h), c.codigo) << c.nome;
        EXPECT_EQ(std::filesystem::exists(Arquivo("CLMESTRE.DAT")), c.existe) << c.nome;
        if (c.existe) {
            EXPECT_EQ(LeArquivo(Arquivo("CLMESTRE.DAT")), curto) << c.nome;
        }
    }
}

TEST_F(Mestre, GravaHisCCFSoMudaAsQuatroTabelas) {
    const std::string original = MestreComPadrao();
    GravaArquivo(Arquivo("CLMESTRE.DAT"), original);
    _REG_CONC_CLI_FOR_PS h{};
    for (int i = 0; i < 80; ++i) {
        h.iTabHisCli[i] = static_cast<uint16_t>(1000 + i);
        h.iPosHisCli[i] = static_cast<uint8_t>(i + 1);
        h.iTabHisFor[i] = static_cast<uint16_t>(2000 + i);
        h.iPosHisFor[i] = static_cast<uint8_t>(100 + i);
    }
    h.iTabHisCli[0] = 7;
    h.iTabHisCli[55] = 9;
    ASSERT_EQ(mestre->GravaHisCCF(&h), 0);

    const std::string gravado = LeArquivo(Arquivo("CLMESTRE.DAT"));
    ASSERT_EQ(gravado.size(), 512u);
    // Bytes 22-23 hold iTabHisCli[0] = 7, low byte first. Bytes 342-343 hold entry 55, which lands
    // in iTabHisCli2[5] at 332 + 5 * 2.
    EXPECT_EQ(gravado[22], 7);
    EXPECT_EQ(gravado[23], 0);
    EXPECT_EQ(gravado[342], 9);
    EXPECT_EQ(gravado[343], 0);
    std::string esperado = original;
    const auto poe = [&](size_t destino, const void* origem, size_t bytes) {
        esperado.replace(destino, bytes, static_cast<const char*>(origem), bytes);
    };
    // The eight blocks: 50 two-byte and 50 one-byte entries each for Cli and For in 22-321, then
    // 30 of each in 332-511. Bytes outside them, such as 0-21 and 322-331, keep the pattern.
    poe(22, h.iTabHisCli, 100);
    poe(122, h.iPosHisCli, 50);
    poe(172, h.iTabHisFor, 100);
    poe(272, h.iPosHisFor, 50);
    poe(332, h.iTabHisCli + 50, 60);
    poe(392, h.iPosHisCli + 50, 30);
    poe(422, h.iTabHisFor + 50, 60);
    poe(482, h.iPosHisFor + 50, 30);
    EXPECT_EQ(gravado, esperado);

    _REG_MESTRE lido{};
    ASSERT_EQ(mestre->Le(&lido), 0);
    EXPECT_EQ(lido.iTabHisCli2[5], 9);
    // iPosHisFor[79] was set to 100 + 79 = 179 and lands in iPosHisFor2[29].
    EXPECT_EQ(lido.iPosHisFor2[29], 179);
}

TEST_F(Mestre, GravaFormatoDataEGravaGuardamOResto) {
    const std::string original = MestreComPadrao();
    GravaArquivo(Arquivo("CLMESTRE.DAT"), original);
    ASSERT_EQ(mestre->GravaFormatoData('Y'), 0);
    _REG_MESTRE lido{};
    ASSERT_EQ(mestre->Le(&lido), 0);
    EXPECT_EQ(lido.cFormatoData, 'Y');
    std::string esperado = original;
    // cFormatoData is byte 21; every other byte must keep the pattern.
    esperado[21] = 'Y';
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&lido), sizeof lido), esperado);

    lido.iVersaoSistema = 2;
    ASSERT_EQ(mestre->Grava(lido), 0);
    // iVersaoSistema is the two bytes at offset 4, low byte first, so the value 2 is stored as 2
    // then 0.
    esperado[4] = 2;
    esperado[5] = 0;
    EXPECT_EQ(LeArquivo(Arquivo("CLMESTRE.DAT")), esperado);
}

TEST_F(Mestre, RegrasDeNMaisUmElementos) {
    EXPECT_EQ(Quantidade(), 0);  // no file yet
    std::vector<Regra> elementos = {NovaRegra("ZERO", 0, 0, 0, 1), NovaRegra("TAR", 0, 3, 4, 5),
                                    NovaRegra("DEP", 0, 6, 7, 8)};
    // Three elements give two rules: element 0 is written as given but not counted, and rule k is
    // element k.
    ASSERT_EQ(mestre->GravaPropTesBan(3, elementos.data()), S_OK);
    EXPECT_EQ(LeArquivo(Arquivo("CLProTes.DAT")), BytesDe(elementos));
    EXPECT_EQ(Quantidade(), 2);
    const std::vector<Regra> regras = Regras(2);
    EXPECT_STREQ(regras[0].cCodigoMovimento, "TAR");
    EXPECT_STREQ(regras[1].cCodigoMovimento, "DEP");
    EXPECT_EQ(regras[1].iPosFormaPagamentoSaida, 8);
    // Reading rules already in the current form leaves the file byte for byte as it was.
    EXPECT_EQ(LeArquivo(Arquivo("CLProTes.DAT")), BytesDe(elementos));  // nothing to bring up

    Regra so = NovaRegra("", 0, 0, 0, 0);
    // A single element holds only element 0, so there are no rules; zero elements with a null
    // array leave an empty file.
    ASSERT_EQ(mestre->GravaPropTesBan(1, &so), S_OK);
    EXPECT_EQ(Quantidade(), 0);
    ASSERT_EQ(mestre->GravaPropTesBan(0, nullptr), S_OK);
    EXPECT_EQ(LeArquivo(Arquivo("CLProTes.DAT")), "");
    EXPECT_EQ(Quantidade(), 0);
}

TEST_F(Mestre, RegrasAntigasSaoAtualizadasERegravadas) {
    const struct {
        const char* nome;
        std::vector<Regra> antes;   // the rules in the file (after a zero record)
        std::vector<Regra> depois;  // as returned and rewritten
    } casos[] = {
        {"lancamento de entrada",
         {NovaRegra("R1", 'S', 5, 1, 2), NovaRegra("R2", 'E', 12, 1, 2)},
         {NovaRegra("R1", 0, 5, 1, 2),
          [] {
              // A rule of type 'E' comes back with type 0 and its grade moved from
              // iPosGradeContabil to iPosGradeContabilEntrada; with 'S' only the type is cleared.
              Regra r = NovaRegra("R2", 0, 0, 1, 2);
              r.iPosGradeContabilEntrada = 12;
              return r;
          }()}},
        {"forma de pagamento de saida",
         {NovaRegra("R1", 0, 5, 3, 0), NovaRegra("R2", 0, 6, 4, 9), NovaRegra("R3", 0, 6, 0, 0)},
         {NovaRegra("R1", 0, 5, 3, 3), NovaRegra("R2", 0, 6, 4, 9), NovaRegra("R3", 0, 6, 0, 0)}},
    };
    for (const auto& c : casos) {
        // Element 0 is junk, so the check below shows the rewrite puts a zeroed record in its
        // place.
        std::vector<Regra> arquivo = {NovaRegra("LIXO", 'X', 1, 1, 1)};
        arquivo.insert(arquivo.end(), c.antes.begin(), c.antes.end());
        GravaArquivo(Arquivo("CLProTes.DAT"), BytesDe(arquivo));
        const auto n = static_cast<uint16_t>(c.antes.size());
        ASSERT_EQ(Quantidade(), n) << c.nome;
        EXPECT_EQ(BytesDe(Regras(n)), BytesDe(c.depois)) << c.nome;
        std::vector<Regra> reescrito = {Regra{}};
        reescrito.insert(reescrito.end(), c.depois.begin(), c.depois.end());
        EXPECT_EQ(LeArquivo(Arquivo("CLProTes.DAT")), BytesDe(reescrito)) << c.nome;
    }
}

// Asking for fewer rules than the file holds upgrades and keeps them all.
TEST_F(Mestre, AtualizacaoGuardaAsRegrasNaoPedidas) {
    const std::vector<Regra> arquivo = {Regra{}, NovaRegra("R1", 'S', 5, 1, 2),
                                        NovaRegra("R2", 'S', 6, 1, 2),
                                        NovaRegra("R3", 'E', 7, 1, 2)};
    GravaArquivo(Arquivo("CLProTes.DAT"), BytesDe(arquivo));
    // Asking for one rule still upgrades and rewrites all three, so R3's grade 7 is found already
    // moved to the entry grade.
    const std::vector<Regra> uma = Regras(1);
    EXPECT_STREQ(uma[0].cCodigoMovimento, "R1");
    EXPECT_EQ(uma[0].cTipoLancamento, 0);
    EXPECT_EQ(Quantidade(), 3);
    const std::vector<Regra> todas = Regras(3);
    EXPECT_EQ(todas[2].iPosGradeContabilEntrada, 7);
    EXPECT_EQ(todas[2].iPosGradeContabil, 0);
}

TEST_F(Mestre, ArquivoDeRegrasComRegistroPartidoNaoEhTocado) {
    // Two whole records plus 3 stray bytes, so the length is not a whole number of records.
    const std::string partido = BytesDe({Regra{}, NovaRegra("R1", 'S', 5, 1, 2)}) + "abc";
    GravaArquivo(Arquivo("CLProTes.DAT"), partido);
    uint16_t n = 9;
    EXPECT_EQ(mestre->BuscaQuantProTesBan(&n), HResultDeCodigo(kErroArquivoInvalido));
    // The count is set to 0 even though the call fails, while the rule buffer below keeps what it
    // held.
    EXPECT_EQ(n, 0);
    Regra saida = NovaRegra("KEEP", 0, 0, 0, 0);
    EXPECT_EQ(mestre->BuscaRegistrosTesBan(1, &saida), HResultDeCodigo(kErroArquivoInvalido));
    EXPECT_STREQ(saida.cCodigoMovimento, "KEEP");
    EXPECT_EQ(LeArquivo(Arquivo("CLProTes.DAT")), partido);
}

}  // namespace
