/*
 * Tests how message texts are looked up in a numbered message file and how they reach the person
 * through the presenter. Each test points the registry's message folder at a temporary folder,
 * writes the file there, and installs a recording presenter in place of any real one. The tests
 * then compare the returned texts and the recorded boxes: their caption, style and whether they
 * belong to the main window. The exception class is checked the same way, through its stored text
 * or its message number and its OS error code.
 */
#include "foundation/messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "foundation/exception.h"
#include "foundation/presenter.h"
#include "foundation/registry.h"
#include "foundation/systems_table.h"
#include "foundation/test_support.h"
#include "foundation/text.h"

namespace {

// One recorded call to the presenter, with the four arguments exactly as received.
struct Caixa {
    std::string texto;
    std::string titulo;
    uint32_t estilo;
    bool comDono;
};

// Keeps every box instead of showing it and always answers OK. It installs itself on construction
// and restores the default on destruction, so it must not outlive the test that made it.
class ApresentadorGravado : public IApresentador {
  public:
    ApresentadorGravado() { DefineApresentador(this); }
    ~ApresentadorGravado() override { DefineApresentador(nullptr); }
    int Mostra(const std::string& texto, const std::string& titulo, uint32_t estilo,
               bool comDono) override {
        caixas.push_back({texto, titulo, estilo, comDono});
        return IDOK;
    }
    std::vector<Caixa> caixas;
};

class Mensagens : public ::testing::Test {
  protected:
    // The message folder is a registry value under the machine hive; it points at "msg" inside the
    // temporary hives' folder. Lookups read the file from there.
    void SetUp() override {
        CRegistro reg;
        ASSERT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire"), ERROR_SUCCESS);
        ASSERT_EQ(reg.GravaTexto("Mensagens", hives.Pasta().Em("msg")), ERROR_SUCCESS);
    }
    // The file is written converted from UTF-8 to code page 1252, so accented letters take one
    // byte each, as the lookups expect.
    void EscreveMensagens(const std::string& utf8) {
        GravaArquivo(hives.Pasta().Em("msg/TQCLMens.txt"), Utf8ParaCp1252(utf8));
    }

    HivesTemporarios hives;
    ApresentadorGravado apresentador;
};

// The first eight characters of a line are its number field and the rest is the text. A text with
// a literal "\n" comes back with a real newline. The first of two lines with the same number wins.
// A trailing "\r" is dropped, and a leading "+" is accepted.
TEST_F(Mensagens, LinhasDoArquivo) {
    const std::string longa(1500, 'x');
    EscreveMensagens(
        "sem número no começo\n"
        "     123Primeira\\nSegunda\n"
        "    -7  negativo\n"
        "     123Repetida\n"
        "  5000  Não há conciliação\r\n"
        "    9000\n"
        "    8000" +
        longa +
        "\n"
        "   +4200Com sinal\n");
    EXPECT_EQ(CDEVuzeagem::BuscaTextoMensagem(123, kSistemaConciliacao), "Primeira\nSegunda");
    // "sem núme" fills the eight-character number field and reads as 0, so the text is what
    // follows it.
    EXPECT_EQ(CDEVuzeagem::BuscaTextoMensagem(0, kSistemaConciliacao), "ro no começo");
    EXPECT_EQ(CDEVuzeagem::BuscaTextoMensagem(5000, kSistemaConciliacao), "Não há conciliação");
    EXPECT_EQ(CDEVuzeagem::BuscaTextoMensagem(4200, kSistemaConciliacao), "Com sinal");
    EXPECT_EQ(CDEVuzeagem::BuscaTextoMensagem(9000, kSistemaConciliacao), "");
    // The 1500-character text comes back cut to 1015 characters.
    EXPECT_EQ(CDEVuzeagem::BuscaTextoMensagem(8000, kSistemaConciliacao), std::string(1015, 'x'));
    EXPECT_EQ(CDEVuzeagem::BuscaTextoMensagem(77, kSistemaConciliacao), "");
    EXPECT_TRUE(apresentador.caixas.empty());
}

// A missing file is reported once by the lookup itself, in an unowned box titled "Erro" with style
// 0x30 (MB_ICONEXCLAMATION) naming the file's full path, and the text comes back empty.
TEST_F(Mensagens, ArquivoAusenteMostraSuaPropriaCaixa) {
    EXPECT_EQ(CDEVuzeagem::BuscaTextoMensagem(16110, kSistemaConciliacao), "");
    ASSERT_EQ(apresentador.caixas.size(), 1u);
    EXPECT_EQ(apresentador.caixas[0].titulo, "Erro");
    EXPECT_EQ(apresentador.caixas[0].estilo, 0x30u);
    EXPECT_FALSE(apresentador.caixas[0].comDono);
    EXPECT_NE(apresentador.caixas[0].texto.find(hives.Pasta().Em("msg/TQCLMens.txt")),
              std::string::npos);

    // A number then shows two boxes: the missing file and the unknown error.
    apresentador.caixas.clear();
    CDEVuzeagem::MostraMensagem(16110, kSistemaConciliacao, 0, MB_OK);
    ASSERT_EQ(apresentador.caixas.size(), 2u);
    EXPECT_EQ(apresentador.caixas[1].texto, "Erro desconhecido encontrado. Código (16110)");
    EXPECT_EQ(apresentador.caixas[1].titulo, "Vuziviz Conciliação");
}

// With no message folder in the registry, the text is found without any file and without a box.
TEST(MensagensSemInstalacao, UsaACopiaDoModulo) {
    HivesTemporarios hives;
    ApresentadorGravado apresentador;
    EXPECT_EQ(CDEVuzeagem::BuscaTextoMensagem(5838, kSistemaConciliacao),
              "Você não tem permissão de acesso a esta opção do sistema.\n"
              "Consulte o administrador do sistema.");
    EXPECT_TRUE(apresentador.caixas.empty());
}

// A nonzero OS error code adds a second line, "Erro do SO: <code> - " and that error's text. The
// caller's style reaches the box unchanged.
TEST_F(Mensagens, MostraMensagemComErroDoSistema) {
    EscreveMensagens("   16080Acesso negado ao arquivo.\n");
    CDEVuzeagem::MostraMensagem(16080, kSistemaConciliacao, 13, MB_OK | MB_ICONHAND);
    ASSERT_EQ(apresentador.caixas.size(), 1u);
    EXPECT_EQ(apresentador.caixas[0].texto.rfind("Acesso negado ao arquivo.\nErro do SO: 13 - ", 0),
              0u);
    EXPECT_EQ(apresentador.caixas[0].estilo, MB_OK | MB_ICONHAND);
    EXPECT_FALSE(CDEVuzeagem::TextoErroSO(13).empty());
}

// An exception built from a text shows that text as it is, under the caption of its own system, in
// a box owned by the main window.
TEST_F(Mensagens, ExcecaoComTextoNaoConsultaOArquivo) {
    const CTQException e("Falha no relógio", kSistemaEmpresarial, 0);
    EXPECT_EQ(e.GetMensagem(), "Falha no relógio");
    e.ReportError();
    ASSERT_EQ(apresentador.caixas.size(), 1u);
    EXPECT_EQ(apresentador.caixas[0].texto, "Falha no relógio");
    EXPECT_EQ(apresentador.caixas[0].titulo, "Vuziviz Empresarial");
    EXPECT_TRUE(apresentador.caixas[0].comDono);
}

// A style without icon bits gets the exclamation icon added, so 0 shows 0x30 and 0x01 shows 0x31.
// Any style that already has an icon is kept.
TEST_F(Mensagens, ReportErrorEscolheOIcone) {
    EscreveMensagens("   16110Arquivo em uso.\n");
    const CTQException e(16110, kSistemaConciliacao, 0);
    struct Caso {
        uint32_t estilo;
        uint32_t mostrado;
    };
    // Each case pairs the style passed to ReportError with the style the box is expected to get.
    for (const Caso& c :
         {Caso{0, 0x30}, Caso{0x40, 0x40}, Caso{0x24, 0x24}, Caso{0x10, 0x10}, Caso{0x01, 0x31}}) {
        apresentador.caixas.clear();
        e.ReportError(c.estilo);
        ASSERT_EQ(apresentador.caixas.size(), 1u);
        EXPECT_EQ(apresentador.caixas[0].estilo, c.mostrado);
        EXPECT_EQ(apresentador.caixas[0].texto, "Arquivo em uso.");
    }
}

// The file holds only number 1, so 4242 has no text. GetErrorMessage returns false with an empty
// buffer, and the box falls back to the unknown-error text with the code and the OS error.
TEST_F(Mensagens, ExcecaoSemTextoMostraCodigo) {
    EscreveMensagens("       1Outra\n");
    const CTQException e(4242, kSistemaConciliacao, 2);
    char buffer[8];
    EXPECT_FALSE(e.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    e.ReportError();
    ASSERT_EQ(apresentador.caixas.size(), 1u);
    EXPECT_EQ(apresentador.caixas[0].texto.rfind(
                  "Erro desconhecido encontrado. Código (4242)\nErro do SO: 2 - ", 0),
              0u);
}

TEST_F(Mensagens, GetErrorMessageCortaNoTamanho) {
    const CTQException e("Mensagem longa", kSistemaConciliacao, 0);
    char buffer[8];
    // Filling the buffer with 'z' makes a missing terminator show up in the comparison. Eight
    // bytes hold seven characters and the NUL.
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_TRUE(e.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Mensage");
}

// The shipped message file has a text for every number the module shows.
TEST(ArquivoDeMensagens, TemTextoParaCadaNumeroUsado) {
    const std::string bruto = LeArquivo(std::string(VOZ_SHARE_DIR) + "/mensagens/TQCLMens.txt");
    ASSERT_FALSE(bruto.empty());
    // The conversion round trip must give back the same bytes, so the file is valid code page 1252
    // text.
    EXPECT_EQ(Utf8ParaCp1252(Cp1252ParaUtf8(bruto)), bruto);
    std::set<int> numeros;
    std::istringstream linhas(bruto);
    std::string linha;
    while (std::getline(linhas, linha)) {
        // Every line needs its eight-character number field and at least one character of text.
        ASSERT_GT(linha.size(), 8u) << linha;
        numeros.insert(std::stoi(linha.substr(0, 8)));
    }
    for (int n :
         {16012, 16021, 16039, 16055, 16063, 16071, 16080, 16098, 16101, 16110, 16128, 16136, 16144,
          16179, 16217, 5526,  5801,  5802,  5803,  5804,  5806,  5807,  5808,  5809,  5810,  5811,
          5812,  5813,  5814,  5815,  5816,  5817,  5818,  5819,  5821,  5822,  5823,  5824,  5825,
          5827,  5828,  5829,  5830,  5831,  5832,  5833,  5835,  5836,  5837,  5838,  5839}) {
        EXPECT_TRUE(numeros.count(n)) << n;
    }
}

}  // namespace
