/*
 * Tests the errors file in a temporary folder. It covers the path rule and the exact Windows-1252
 * bytes of the marks and entries. It checks that a run with no entries leaves an older file alone.
 * It also checks that a missing folder, a directory or a symbolic link under the name, or a
 * file-size limit each make Fecha fail with the matching errno.
 */
#include "client/importacao/arquivo_erros.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "foundation/test_support.h"

namespace {

// The literal is split after the hex escape so that the escape does not swallow the "A" that
// follows, which is also a hex digit.
const char kCabecalho[] =
    "LINHA DESCONSIDERADA - CABE\xC7"
    "ALHO\n";
const char kRodape[] = "LINHA DESCONSIDERADA - RODAP\xC9\n";

TEST(ArquivoErros, CaminhoNaPastaDoArquivoImportado) {
    EXPECT_EQ(CaminhoArquivoErros("/home/ana/extratos/junho.ofx"),
              "/home/ana/extratos/ArqErros.txt");
    EXPECT_EQ(CaminhoArquivoErros("junho.ofx"), "ArqErros.txt");
    EXPECT_EQ(CaminhoArquivoErros("/junho.ofx"), "/ArqErros.txt");
    EXPECT_EQ(CaminhoArquivoErros("a/../b/x.txt"), "a/../b/ArqErros.txt");
}

TEST(ArquivoErros, MarcasEEntradasInteirasEmWindows1252) {
    PastaTemporaria pasta;
    ArquivoErros erros(pasta.Em("ArqErros.txt"), 2, 1);
    erros.Adiciona("01/06/10;1;D;");
    erros.Adiciona(
        "02/06/10;2;C;5 - Lan\xE7"
        "amento Duplicado");
    // An empty entry still gives one empty line in the file.
    erros.Adiciona("");
    // The line feed inside this entry must come out as a single blank, as the expected text below
    // shows.
    erros.Adiciona("<STMTTRN>\n<TRNAMT>-2 - Transa\xE7\xE3o incompleta");
    EXPECT_TRUE(erros.Fecha());
    EXPECT_EQ(erros.Entradas(), 4u);
    EXPECT_EQ(LeArquivo(pasta.Em("ArqErros.txt")),
              std::string(kCabecalho) + kCabecalho + "01/06/10;1;D;\n" +
                  "02/06/10;2;C;5 - Lan\xE7"
                  "amento Duplicado\n" +
                  "\n" + "<STMTTRN> <TRNAMT>-2 - Transa\xE7\xE3o incompleta\n" + kRodape);
}

TEST(ArquivoErros, SemEntradasNaoCriaNemSubstitui) {
    PastaTemporaria pasta;
    GravaArquivo(pasta.Em("ArqErros.txt"), "erros antigos\n");
    ArquivoErros erros(pasta.Em("ArqErros.txt"), 1, 1);
    EXPECT_TRUE(erros.Fecha());
    EXPECT_EQ(LeArquivo(pasta.Em("ArqErros.txt")), "erros antigos\n");

    ArquivoErros outro(pasta.Em("ArqErros.txt"), 0, 0);
    outro.Adiciona("nova");
    EXPECT_TRUE(outro.Fecha());
    EXPECT_EQ(LeArquivo(pasta.Em("ArqErros.txt")), "nova\n");
}

TEST(ArquivoErros, PastaInexistenteOuNomeOcupadoNaoEGravado) {
    PastaTemporaria pasta;
    ArquivoErros semPasta(pasta.Em("nao-existe/ArqErros.txt"), 0, 0);
    semPasta.Adiciona("x");
    EXPECT_FALSE(semPasta.Fecha());
    EXPECT_EQ(semPasta.Erro(), ENOENT);

    // A directory under the fixed name makes the open fail, so Fecha returns false with some
    // nonzero error.
    std::filesystem::create_directory(pasta.Em("ArqErros.txt"));
    ArquivoErros ocupado(pasta.Em("ArqErros.txt"), 0, 0);
    ocupado.Adiciona("x");
    EXPECT_FALSE(ocupado.Fecha());
    EXPECT_NE(ocupado.Erro(), 0);
}

TEST(ArquivoErros, LigacaoSimbolicaNaoESeguida) {
    PastaTemporaria pasta;
    GravaArquivo(pasta.Em("alvo.txt"), "importante\n");
    ASSERT_EQ(::symlink(pasta.Em("alvo.txt").c_str(), pasta.Em("ArqErros.txt").c_str()), 0);
    ArquivoErros erros(pasta.Em("ArqErros.txt"), 0, 0);
    erros.Adiciona("x");
    EXPECT_FALSE(erros.Fecha());
    // ELOOP comes from O_NOFOLLOW refusing the link, and the target's content is checked to be
    // unchanged.
    EXPECT_EQ(erros.Erro(), ELOOP);
    EXPECT_EQ(LeArquivo(pasta.Em("alvo.txt")), "importante\n");
}

TEST(ArquivoErros, FalhaNoMeioDaGravacaoNaoDeixaArquivoPelaMetade) {
    PastaTemporaria pasta;
    struct rlimit anterior {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &anterior), 0);
    // SIGXFSZ is ignored so that going past the 4096-byte limit makes the write fail with EFBIG
    // instead of ending the test process. The limit and the handler are both restored before any
    // expectation runs.
    const auto sinalAnterior = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limite = anterior;
    limite.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    ArquivoErros erros(pasta.Em("ArqErros.txt"), 0, 0);
    // A hundred entries of 1000 bytes go past 4096 within the first few entries. With buffering,
    // the failure may surface on a later fwrite or on fclose.
    for (int i = 0; i < 100; ++i) {
        erros.Adiciona(std::string(1000, 'x'));
    }
    const bool gravado = erros.Fecha();
    ::setrlimit(RLIMIT_FSIZE, &anterior);
    std::signal(SIGXFSZ, sinalAnterior);
    EXPECT_FALSE(gravado);
    EXPECT_EQ(erros.Erro(), EFBIG);
    // The file that was cut short must have been removed by Fecha.
    EXPECT_FALSE(std::filesystem::exists(pasta.Em("ArqErros.txt")));
}

}  // namespace
