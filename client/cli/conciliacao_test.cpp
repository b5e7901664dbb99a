// The command-line client as people use it: a real conciliacao talking to a real rivedu started
// on demand, on a temporary installation with the example company.
#include <algorithm>
#include <thread>

#include "client/cli/linha_de_comando_teste.h"

namespace {

// Imports the three sample layouts, then runs conciliar and contabil on June 2010 for each account
// and checks the treasury and accounting results.
TEST_F(LinhaDeComando, ImportaOsTresExemplosEConciliaOMesDeCadaConta) {
    const SaidaPrograma ofx =
        Importa("OFX/OFC", "extrato-exemplo.ofx", {"--filial", "1", "--conta", "3"});
    ASSERT_EQ(ofx.codigo, 0) << ofx.texto;
    EXPECT_NE(ofx.texto.find("importadas: 12; recusadas: 0"), std::string::npos) << ofx.texto;

    // The sample's second account is not registered in the company: its lines are refused (exit
    // code 1).
    const SaidaPrograma febraban =
        Importa("Febraban 240", "extrato-exemplo-febraban240.ret", {"--filial", "0"});
    // A file with refused lines exits with 1 and leaves ArqErros.txt in the installation folder.
    ASSERT_EQ(febraban.codigo, 1) << febraban.texto;
    EXPECT_NE(febraban.texto.find("importadas: 9; recusadas: 2"), std::string::npos)
        << febraban.texto;
    EXPECT_TRUE(std::filesystem::exists(hives.Pasta().Em("ArqErros.txt")));

    const SaidaPrograma csv = Importa("Texto separado por ; (CSV)", "extrato-exemplo.csv",
                                      {"--filial", "2", "--conta", "4"});
    ASSERT_EQ(csv.codigo, 0) << csv.texto;
    // The two balance lines in the CSV sample are set aside, not counted as refused.
    EXPECT_NE(csv.texto.find("importadas: 11; recusadas: 0 (duplicadas: 0); desconsideradas "
                             "(saldos): 2"),
              std::string::npos)
        << csv.texto;

    // The branch by the code the tree and the reports show (20) is the same statement as by its
    // number (2).
    const SaidaPrograma repetida = Importa("Texto separado por ; (CSV)", "extrato-exemplo.csv",
                                           {"--filial", "20", "--conta", "4"});
    EXPECT_NE(repetida.texto.find("(duplicadas: 11)"), std::string::npos) << repetida.texto;
    // Importing the same file again finds all 11 entries already stored, so nothing is imported
    // and the exit code is 3.
    EXPECT_EQ(repetida.codigo, 3) << repetida.texto;

    // Each account's month: what the treasury pairs and what stays open on either side. The
    // treasury run of the Caixa account takes every branch (0): its entries keep their own.
    struct Conta {
        const char* filial;
        const char* filialTesouraria;
        const char* conta;
        const char* tesouraria;
        const char* contabilidade;
        const char* extrato;
    };
    // In each row, the number in the open-entry count of the tesouraria text is the imported count
    // minus the paired ones; for example, account 4 has 11 imported, 9 paired and 2 open.
    for (const Conta& c : {
             Conta{"1", "1", "3", "11 lançamento(s) conciliado(s) agora; 1 em aberto de 12",
                   "Pendente na contabilidade: entradas 0,00, saídas 640,00",
                   "Pendente no extrato: entradas 0,00, saídas 52,00"},
             Conta{"1", "1", "15", "9 lançamento(s) conciliado(s) agora; 0 em aberto de 9",
                   "Pendente na contabilidade: entradas 1.650,00, saídas 0,00",
                   "Pendente no extrato: entradas 0,00, saídas 0,00"},
             Conta{"2", "0", "4", "9 lançamento(s) conciliado(s) agora; 2 em aberto de 11",
                   "Pendente na contabilidade: entradas 0,00, saídas 0,00",
                   "Pendente no extrato: entradas 350,00, saídas 18,90"},
         }) {
        // Both commands share this June 2010 window; conciliar runs on the treasury branch and
        // contabil on the statement's own branch.
        const std::vector<std::string> junho{"--conta",    c.conta, "--inicio",
                                             "01/06/2010", "--fim", "30/06/2010"};
        const auto Comando = [&](const char* comando, const char* filial) {
            std::vector<std::string> args{comando, "--filial", filial};
            args.insert(args.end(), junho.begin(), junho.end());
            return Conciliacao(args);
        };
        const SaidaPrograma conciliar = Comando("conciliar", c.filialTesouraria);
        ASSERT_EQ(conciliar.codigo, 0) << conciliar.texto;
        EXPECT_NE(conciliar.texto.find(c.tesouraria), std::string::npos) << conciliar.texto;
        const SaidaPrograma contabil = Comando("contabil", c.filial);
        ASSERT_EQ(contabil.codigo, 0) << contabil.texto;
        EXPECT_NE(contabil.texto.find(c.contabilidade), std::string::npos) << contabil.texto;
        EXPECT_NE(contabil.texto.find(c.extrato), std::string::npos) << contabil.texto;
    }

    const SaidaPrograma extrato =
        Conciliacao({"extrato", "--filial", "0", "--conta", "4", "--inicio", "01/06/2010", "--fim",
                     "30/06/2010", "--csv"});
    ASSERT_EQ(extrato.codigo, 0) << extrato.texto;
    // The TARIFA line at -18,90 is still open, matching the "saídas 18,90" pending on account 4's
    // statement.
    for (const char* linha :
         {"10/06/10;2;5501;;TED RECEBIDA - MESMA TITULARIDADE;3.000,00;automática nº",
          "15/06/10;2;56;;CHEQUE COMPENSADO Nº 56;-186,40;automática nº",
          "30/06/10;2;0;;TARIFA MANUTENÇÃO CONTA;-18,90;em aberto"}) {
        EXPECT_NE(extrato.texto.find(linha), std::string::npos) << linha << "\n" << extrato.texto;
    }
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
    // Three rounds run two imports at once. In round 0 one import may store the file (0) while the
    // other finds it stored (3); in later rounds both must be 3. The ternary turns an exit code of
    // 0 into 3, but only in round 0.
    for (int rodada = 0; rodada < 3; ++rodada) {
        SaidaPrograma primeira;
        SaidaPrograma segunda;
        std::thread outra([&] { segunda = Conciliacao(importar); });
        primeira = Conciliacao(importar);
        outra.join();
        // One stores the file (0) or finds it all stored (3, nothing imported); never both stored.
        EXPECT_EQ(primeira.codigo == 0 && rodada == 0 ? 3 : primeira.codigo, 3) << primeira.texto;
        EXPECT_EQ(segunda.codigo == 0 && rodada == 0 ? 3 : segunda.codigo, 3) << segunda.texto;
        // Both exiting with 0 would mean the file was stored twice.
        EXPECT_FALSE(primeira.codigo == 0 && segunda.codigo == 0);
    }
    const SaidaPrograma extrato =
        Conciliacao({"extrato", "--filial", "2", "--conta", "4", "--inicio", "01/06/2010", "--fim",
                     "30/06/2010", "--csv"});
    ASSERT_EQ(extrato.codigo, 0) << extrato.texto;
    // 12 newlines are the header plus the 11 entries imported, so no entry was stored twice.
    EXPECT_EQ(std::count(extrato.texto.begin(), extrato.texto.end(), '\n'), 12) << extrato.texto;
}

// Two automatic runs of one account at once: each prints what it made itself, so the counts add up
// to the pairs made, never to twice as many.
TEST_F(LinhaDeComando, DuasConciliacoesAoMesmoTempoContamSoOQueCadaUmaFez) {
    struct Conta {
        const char* conta;
        const char* filial;
        const char* filialTesouraria;
        const char* arquivo;
        const char* leiaute;
        int pares;
    };
    // pares is each account's pair count from the first test: 11 for account 3 and 9 for account
    // 4.
    for (const Conta& c :
         {Conta{"3", "1", "1", "extrato-exemplo.ofx", "OFX/OFC", 11},
          Conta{"4", "2", "0", "extrato-exemplo.csv", "Texto separado por ; (CSV)", 9}}) {
        const SaidaPrograma importada =
            Importa(c.leiaute, c.arquivo, {"--filial", c.filial, "--conta", c.conta});
        ASSERT_EQ(importada.codigo, 0) << importada.texto;
        const std::vector<std::string> conciliar{"conciliar",  "--filial", c.filialTesouraria,
                                                 "--conta",    c.conta,    "--inicio",
                                                 "01/06/2010", "--fim",    "30/06/2010"};
        SaidaPrograma primeira;
        SaidaPrograma segunda;
        std::thread outra([&] { segunda = Conciliacao(conciliar); });
        primeira = Conciliacao(conciliar);
        outra.join();
        int feitos = 0;
        for (const SaidaPrograma* saida : {&primeira, &segunda}) {
            // A run that waited too long for the other one is refused and makes nothing.
            if (saida->codigo != 0) {
                continue;
            }
            // The number before the phrase starts after the last space before it. "6
            // lançamento(s)..." gives "6", and stoi reads only its leading digits.
            const size_t fim = saida->texto.find(" lançamento(s) conciliado(s) agora");
            ASSERT_NE(fim, std::string::npos) << saida->texto;
            feitos += std::stoi(saida->texto.substr(saida->texto.rfind(' ', fim - 1) + 1));
        }
        // A split such as 6 + 5 passes for account 3; both runs reporting 11 would make 22 and
        // fail.
        EXPECT_EQ(feitos, c.pares) << primeira.texto << segunda.texto;
    }
}

// No entries are imported here, so the balance at the start of 15/06 is just the stored previous
// balance, 10.000,00.
TEST_F(LinhaDeComando, SaldosEErrosClaros) {
    const SaidaPrograma grava =
        Conciliacao({"saldo", "--filial", "1", "--conta", "3", "--mes", "06/2010", "--anterior",
                     "10.000,00", "--atual", "12.500,50"});
    ASSERT_EQ(grava.codigo, 0) << grava.texto;
    EXPECT_NE(grava.texto.find("anterior 10.000,00; atual 12.500,50"), std::string::npos);
    const SaidaPrograma dia =
        Conciliacao({"saldo", "--filial", "1", "--conta", "3", "--dia", "15/06/2010"});
    EXPECT_NE(dia.texto.find("Saldo em 15/06/10: 10.000,00"), std::string::npos) << dia.texto;

    // An unknown layout is a usage error, exit code 2.
    EXPECT_EQ(Conciliacao({"importar", "--leiaute", "NÃO EXISTE", "--arquivo", "x", "--filial", "1",
                           "--conta", "3", "--inicio", "01/06/2010", "--fim", "30/06/2010"})
                  .codigo,
              2);
    const SaidaPrograma semArquivo =
        Importa("OFX/OFC", "extrato-exemplo.ofx", {"--filial", "1", "--conta", "3"});
    // Removing the copy in the installation folder makes the next import name a file that is not
    // there, which exits with 3.
    std::filesystem::remove(hives.Pasta().Em("extrato-exemplo.ofx"));
    const SaidaPrograma ausente = Conciliacao(
        {"importar", "--leiaute", "OFX/OFC", "--arquivo", hives.Pasta().Em("extrato-exemplo.ofx"),
         "--filial", "1", "--conta", "3", "--inicio", "01/06/2010", "--fim", "30/06/2010"});
    EXPECT_EQ(ausente.codigo, 3) << ausente.texto;
    // 31/02/2010 is not a date, so the period fails to parse and the exit code is 2.
    EXPECT_EQ(Conciliacao({"extrato", "--filial", "1", "--conta", "3", "--inicio", "31/02/2010",
                           "--fim", "30/06/2010"})
                  .codigo,
              2);
    // Help exits with 0 at program and command level; an option with no value exits with 2.
    EXPECT_EQ(ExecutaPrograma(CONCILIACAO_PATH, {"--help"}).codigo, 0);
    EXPECT_EQ(ExecutaPrograma(CONCILIACAO_PATH, {"importar", "--help"}).codigo, 0);
    EXPECT_EQ(ExecutaPrograma(CONCILIACAO_PATH, {"importar", "--filial"}).codigo, 2);
}

}  // namespace
