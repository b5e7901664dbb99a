// The command-line client as people use it: a real conciliacao talking to a real rivedu started
// on demand, on a temporary installation with the example company.
#include <algorithm>
#include <thread>

#include "client/cli/linha_de_comando_teste.h"

namespace {

TEST_F(LinhaDeComando, ImportaOsTresExemplosConciliaELista) {
    const SaidaPrograma ofx =
        Importa("OFX/OFC", "extrato-exemplo.ofx", {"--filial", "1", "--conta", "3"});
    ASSERT_EQ(ofx.codigo, 0) << ofx.texto;
    EXPECT_NE(ofx.texto.find("importadas: 8; recusadas: 0"), std::string::npos) << ofx.texto;

    // The sample's second account is not the company's: its lines are refused (exit code 1).
    const SaidaPrograma febraban =
        Importa("Febraban 240", "extrato-exemplo-febraban240.ret", {"--filial", "0"});
    ASSERT_EQ(febraban.codigo, 1) << febraban.texto;
    EXPECT_NE(febraban.texto.find("importadas: 8; recusadas: 3"), std::string::npos)
        << febraban.texto;
    EXPECT_TRUE(std::filesystem::exists(hives.Pasta().Em("ArqErros.txt")));

    const SaidaPrograma csv = Importa("Texto separado por ; (CSV)", "extrato-exemplo.csv",
                                      {"--filial", "2", "--conta", "4"});
    ASSERT_EQ(csv.codigo, 0) << csv.texto;
    EXPECT_NE(csv.texto.find("importadas: 10; recusadas: 0"), std::string::npos) << csv.texto;

    const SaidaPrograma repetida = Importa("Texto separado por ; (CSV)", "extrato-exemplo.csv",
                                           {"--filial", "2", "--conta", "4"});
    EXPECT_NE(repetida.texto.find("(duplicadas: 10)"), std::string::npos) << repetida.texto;
    EXPECT_EQ(repetida.codigo, 3) << repetida.texto;

    const SaidaPrograma conciliar = Conciliacao({"conciliar", "--filial", "0", "--conta", "4",
                                                 "--inicio", "01/06/2010", "--fim", "30/06/2010"});
    ASSERT_EQ(conciliar.codigo, 0) << conciliar.texto;
    EXPECT_NE(conciliar.texto.find("2 lançamento(s) conciliado(s) agora; 8 em aberto de 10"),
              std::string::npos)
        << conciliar.texto;

    const SaidaPrograma extrato =
        Conciliacao({"extrato", "--filial", "0", "--conta", "4", "--inicio", "01/06/2010", "--fim",
                     "30/06/2010", "--csv"});
    ASSERT_EQ(extrato.codigo, 0) << extrato.texto;
    EXPECT_NE(extrato.texto.find("10/06/10;2;0;;TRANSFERÊNCIA ENTRE CONTAS;1.000,00;automática nº"),
              std::string::npos)
        << extrato.texto;
    EXPECT_NE(extrato.texto.find("15/06/10;2;55;;CHEQUE COMPENSADO Nº 55;-80,00;automática nº"),
              std::string::npos)
        << extrato.texto;
}

// The same file imported by two people at once is stored once: the second import waits for the
// first and finds every entry it stored.
TEST_F(LinhaDeComando, MesmoArquivoImportadoDuasVezesAoMesmoTempoGravaUmaVez) {
    const std::string csv = hives.Pasta().Em("extrato-exemplo.csv");
    std::filesystem::copy_file(Exemplo("extrato-exemplo.csv"), csv);
    const std::vector<std::string> importar{"importar",   "--leiaute", "Texto separado por ; (CSV)",
                                            "--arquivo",  csv,         "--inicio",
                                            "01/06/2010", "--fim",     "30/06/2010",
                                            "--filial",   "2",         "--conta",
                                            "4"};
    for (int rodada = 0; rodada < 3; ++rodada) {
        SaidaPrograma primeira;
        SaidaPrograma segunda;
        std::thread outra([&] { segunda = Conciliacao(importar); });
        primeira = Conciliacao(importar);
        outra.join();
        // One stores the file (0) or finds it all stored (3, nothing imported); never both stored.
        EXPECT_EQ(primeira.codigo == 0 && rodada == 0 ? 3 : primeira.codigo, 3) << primeira.texto;
        EXPECT_EQ(segunda.codigo == 0 && rodada == 0 ? 3 : segunda.codigo, 3) << segunda.texto;
        EXPECT_FALSE(primeira.codigo == 0 && segunda.codigo == 0);
    }
    const SaidaPrograma extrato =
        Conciliacao({"extrato", "--filial", "2", "--conta", "4", "--inicio", "01/06/2010", "--fim",
                     "30/06/2010", "--csv"});
    ASSERT_EQ(extrato.codigo, 0) << extrato.texto;
    EXPECT_EQ(std::count(extrato.texto.begin(), extrato.texto.end(), '\n'), 11) << extrato.texto;
}

TEST_F(LinhaDeComando, ConciliacaoContabil) {
    ASSERT_EQ(Importa("OFX/OFC", "extrato-exemplo.ofx", {"--filial", "1", "--conta", "3"}).codigo,
              0);
    const SaidaPrograma contabil = Conciliacao({"contabil", "--filial", "1", "--conta", "3",
                                                "--inicio", "01/06/2010", "--fim", "30/06/2010"});
    ASSERT_EQ(contabil.codigo, 0) << contabil.texto;
    EXPECT_NE(contabil.texto.find("Lançamentos contábeis: "), std::string::npos) << contabil.texto;
    EXPECT_NE(contabil.texto.find("Movimento do extrato: 8"), std::string::npos) << contabil.texto;
    EXPECT_NE(contabil.texto.find("Pendente no extrato: "), std::string::npos) << contabil.texto;
}

TEST_F(LinhaDeComando, SaldosEErrosClaros) {
    const SaidaPrograma grava =
        Conciliacao({"saldo", "--filial", "1", "--conta", "3", "--mes", "06/2010", "--anterior",
                     "10.000,00", "--atual", "12.500,50"});
    ASSERT_EQ(grava.codigo, 0) << grava.texto;
    EXPECT_NE(grava.texto.find("anterior 10.000,00; atual 12.500,50"), std::string::npos);
    const SaidaPrograma dia =
        Conciliacao({"saldo", "--filial", "1", "--conta", "3", "--dia", "15/06/2010"});
    EXPECT_NE(dia.texto.find("Saldo em 15/06/10: 10.000,00"), std::string::npos) << dia.texto;

    EXPECT_EQ(Conciliacao({"importar", "--leiaute", "NÃO EXISTE", "--arquivo", "x", "--filial", "1",
                           "--conta", "3", "--inicio", "01/06/2010", "--fim", "30/06/2010"})
                  .codigo,
              2);
    const SaidaPrograma semArquivo =
        Importa("OFX/OFC", "extrato-exemplo.ofx", {"--filial", "1", "--conta", "3"});
    std::filesystem::remove(hives.Pasta().Em("extrato-exemplo.ofx"));
    const SaidaPrograma ausente = Conciliacao(
        {"importar", "--leiaute", "OFX/OFC", "--arquivo", hives.Pasta().Em("extrato-exemplo.ofx"),
         "--filial", "1", "--conta", "3", "--inicio", "01/06/2010", "--fim", "30/06/2010"});
    EXPECT_EQ(ausente.codigo, 3) << ausente.texto;
    EXPECT_EQ(Conciliacao({"extrato", "--filial", "1", "--conta", "3", "--inicio", "31/02/2010",
                           "--fim", "30/06/2010"})
                  .codigo,
              2);
    EXPECT_EQ(ExecutaPrograma(CONCILIACAO_PATH, {"--help"}).codigo, 0);
    EXPECT_EQ(ExecutaPrograma(CONCILIACAO_PATH, {"importar", "--help"}).codigo, 0);
    EXPECT_EQ(ExecutaPrograma(CONCILIACAO_PATH, {"importar", "--filial"}).codigo, 2);
}

}  // namespace
