/*
 * Checks how LinhasTexto counts and cuts lines and how LeArquivoImportado reads files. The reading
 * tests cover three things. Zero bytes inside the text stay while those at its end go. Missing
 * paths, folders, pipes and devices give false. A file larger than one block comes back whole.
 */
#include "client/importacao/leitura_arquivo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "foundation/test_support.h"

namespace {

// Calls Proxima exactly Quantidade() times, the way readers are meant to use the class.
std::vector<std::string> Linhas(std::string texto) {
    LinhasTexto linhas(texto);
    std::vector<std::string> resultado;
    for (uint64_t i = 0; i < linhas.Quantidade(); ++i) {
        resultado.emplace_back(linhas.Proxima());
    }
    return resultado;
}

using Lista = std::vector<std::string>;

TEST(LinhasTexto, CortaNasQuebrasETiraRetornos) {
    EXPECT_EQ(Linhas(""), Lista{});
    EXPECT_EQ(Linhas("a"), Lista{"a"});
    EXPECT_EQ(Linhas("a\n"), Lista{"a"});
    EXPECT_EQ(Linhas("a\r\nb\r\n"), (Lista{"a", "b"}));
    EXPECT_EQ(Linhas("a\n\nb"), (Lista{"a", "", "b"}));
    EXPECT_EQ(Linhas("\n"), Lista{""});
    // The lone carriage return inside "a\rb" is removed, joining "ab". The text ends with a line
    // feed, so its two feeds give two lines, the second empty.
    EXPECT_EQ(Linhas("a\rb\n\n"), (Lista{"ab", ""}));
    // After its only carriage return is removed the text is empty, so no line is counted.
    EXPECT_EQ(Linhas("\r"), Lista{});
}

TEST(LeArquivoImportado, NulosDoMeioFicamEOsDoFimSaem) {
    PastaTemporaria pasta;
    // The explicit length 17 keeps the zero byte inside the data, since the const char*
    // constructor would stop at it.
    GravaArquivo(pasta.Em("a.txt"), std::string("linha 1\nlin\0ha 2\n", 17));
    TextoArquivo lido;
    ASSERT_TRUE(LeArquivoImportado(pasta.Em("a.txt"), &lido));
    EXPECT_EQ(lido.texto, std::string("linha 1\nlin\0ha 2\n", 17));

    GravaArquivo(pasta.Em("b.txt"), std::string("linha\n\0\0\0", 9));
    TextoArquivo preenchido;
    ASSERT_TRUE(LeArquivoImportado(pasta.Em("b.txt"), &preenchido));
    EXPECT_EQ(preenchido.texto, "linha\n");

    // A file of only zero bytes reads as success with an empty text.
    GravaArquivo(pasta.Em("c.txt"), std::string("\0\0", 2));
    TextoArquivo nulos;
    ASSERT_TRUE(LeArquivoImportado(pasta.Em("c.txt"), &nulos));
    EXPECT_EQ(nulos.texto, "");
}

TEST(LeArquivoImportado, SoArquivosComuns) {
    PastaTemporaria pasta;
    TextoArquivo lido;
    EXPECT_FALSE(LeArquivoImportado(pasta.Em("nao-existe.txt"), &lido));
    EXPECT_FALSE(LeArquivoImportado(pasta.Caminho(), &lido));
    EXPECT_FALSE(LeArquivoImportado("", &lido));
    // The non-blocking open lets this return at once even with no writer on the pipe; the
    // regular-file check then refuses it.
    ASSERT_EQ(::mkfifo(pasta.Em("fila").c_str(), 0600), 0);
    EXPECT_FALSE(LeArquivoImportado(pasta.Em("fila"), &lido));
    // A character device that never reaches end of file, refused before any read.
    EXPECT_FALSE(LeArquivoImportado("/dev/zero", &lido));

    GravaArquivo(pasta.Em("vazio.txt"), "");
    ASSERT_TRUE(LeArquivoImportado(pasta.Em("vazio.txt"), &lido));
    EXPECT_EQ(lido.texto, "");
}

TEST(LeArquivoImportado, ArquivoMaiorQueUmBloco) {
    PastaTemporaria pasta;
    // 300000 bytes is more than the 65536-byte block, so the loop must grow the buffer past the
    // fstat size to see end of file.
    std::string grande(300000, 'x');
    grande[123456] = '\n';
    GravaArquivo(pasta.Em("g.txt"), grande);
    TextoArquivo lido;
    ASSERT_TRUE(LeArquivoImportado(pasta.Em("g.txt"), &lido));
    EXPECT_EQ(lido.texto, grande);
}

}  // namespace
