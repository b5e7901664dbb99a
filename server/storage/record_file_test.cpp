/*
 * Tests CArquivoDados on real files in a temporary folder set up by HivesTemporarios. The tests
 * cover opening in modes 'L', 'G' and 'C', and creating a file that holds one zeroed record while
 * its name is appended to the folder's control file. They also cover reading records by number,
 * across large windows and in sequence, appending and rewriting, emptying, and the writer sharing
 * rules between processes and threads. Failures are checked against the numeric codes from
 * record_file_codes.h. Some tests also check the text left in the registry's error value and
 * whether the machine hive file was rewritten.
 */
#include "server/storage/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "foundation/registry.h"
#include "foundation/test_support.h"
#include "server/storage/folder_listing.h"

namespace {

// One record of the 24-byte size the tests pass to Abre, so sizeof gives the length GravaRegistro
// expects.
struct Registro24 {
    char bytes[24];
};

// Fills every byte with c, so reading back a single byte shows which write the record came from.
Registro24 Preenchido(char c) {
    Registro24 r;
    std::memset(r.bytes, c, sizeof r.bytes);
    return r;
}

class ArquivoDados : public ::testing::Test {
  protected:
    std::string Caminho(const std::string& nome) const { return hives.Pasta().Em(nome); }
    // Cuts the control file into 32-byte slots and takes each slot's text up to its first NUL; a
    // trailing slot shorter than 32 bytes is ignored, and the tests expect the first slot to come
    // out empty.
    std::vector<std::string> NomesRegistrados() const {
        std::vector<std::string> nomes;
        const std::string bruto = LeArquivo(Caminho(kArquivoControle));
        for (size_t o = 0; o + 32 <= bruto.size(); o += 32) {
            nomes.emplace_back(bruto.c_str() + o);
        }
        return nomes;
    }

    HivesTemporarios hives;
};

// With the create flag, Abre makes a file holding one zeroed record and appends its name in upper
// case to the control file; a name given in lower case is still created on disk as given.
TEST_F(ArquivoDados, CriaComRegistroZeroERegistraNoControle) {
    CArquivoDados a;
    ASSERT_EQ(a.Abre(Caminho("CLE00012.001"), 'L', 24, true), 0);
    Registro24 r = Preenchido('x');
    // Record 0 is the zeroed record written at creation, so it overwrites the 'x' filling.
    EXPECT_EQ(a.LeRegistro(0, &r), 0);
    EXPECT_EQ(r.bytes[0], 0);
    // A 24-byte file holds only record 0, so record 1 lies past the end.
    EXPECT_EQ(a.LeRegistro(1, &r), kErroFimDeArquivo);
    EXPECT_EQ(a.Fecha(), 0);
    // Closing an object that is already closed returns 1 rather than 0.
    EXPECT_EQ(a.Fecha(), 1);
    EXPECT_EQ(LeArquivo(Caminho("CLE00012.001")), std::string(24, '\0'));
    EXPECT_EQ(NomesRegistrados(), (std::vector<std::string>{"", "CLE00012.001"}));

    CArquivoDados b;
    EXPECT_EQ(b.Abre(Caminho("clsaldo.dat"), 'G', 46, true), 0);
    b.Fecha();
    EXPECT_TRUE(std::filesystem::exists(Caminho("clsaldo.dat")));  // created as named
    EXPECT_EQ(NomesRegistrados(), (std::vector<std::string>{"", "CLE00012.001", "CLSALDO.DAT"}));
    // Without the create flag a missing file is not made, and a missing folder and an unknown mode
    // letter each have their own code.
    EXPECT_EQ(b.Abre(Caminho("NAOEXISTE.DAT"), 'L', 24, false), kErroArquivoNaoEncontrado);
    EXPECT_EQ(b.Abre(Caminho("sem-pasta/X.DAT"), 'L', 24, true), kErroCaminhoInvalido);
    EXPECT_EQ(b.Abre(Caminho("X.DAT"), 'Q', 24, true), kErroModoInvalido);
}

// Once a name is in the control file, an open that finds the file gone reports not found in any
// letter case and does not recreate it; the registry's error value keeps the name as passed to the
// last failing open.
TEST_F(ArquivoDados, ArquivoRegistradoQueSumiuNaoEhRecriado) {
    CArquivoDados a;
    ASSERT_EQ(a.Abre(Caminho("CLSALDO.DAT"), 'G', 46, true), 0);
    a.Fecha();
    std::filesystem::remove(Caminho("CLSALDO.DAT"));
    EXPECT_EQ(a.Abre(Caminho("CLSALDO.DAT"), 'G', 46, true), kErroArquivoNaoEncontrado);
    EXPECT_EQ(a.Abre(Caminho("clsaldo.dat"), 'L', 46, true), kErroArquivoNaoEncontrado);
    EXPECT_FALSE(std::filesystem::exists(Caminho("CLSALDO.DAT")));
    EXPECT_FALSE(std::filesystem::exists(Caminho("clsaldo.dat")));
    EXPECT_EQ(LeTextoRegistro(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Erros", "Arquivo"),
              "clsaldo.dat");

    // Names are registered and compared by their first 30 characters.
    const std::string longo = "ARQUIVO_COM_NOME_BEM_COMPRIDO_A.DAT";
    ASSERT_EQ(a.Abre(Caminho(longo), 'G', 24, true), 0);
    a.Fecha();
    // Only 30 characters are kept, so a second long name that shares them counts as registered
    // already and, with no file on disk, is not found.
    EXPECT_EQ(NomesRegistrados().back(), longo.substr(0, 30));
    EXPECT_EQ(a.Abre(Caminho("ARQUIVO_COM_NOME_BEM_COMPRIDO_B.DAT"), 'G', 24, true),
              kErroArquivoNaoEncontrado);
}

// A lower-case file is found by its upper-case name, NomeArquivo gives the on-disk spelling, and
// the listing shows no upper-case copy was made; 48 bytes of 24-byte records count as 2.
TEST_F(ArquivoDados, AbreSemDiferencaDeCaixa) {
    GravaArquivo(Caminho("cle00001.001"), std::string(48, '\1'));
    CArquivoDados a;
    ASSERT_EQ(a.Abre(Caminho("CLE00001.001"), 'L', 24, true), 0);
    EXPECT_EQ(a.QuantidadeRegistros(), 2u);
    EXPECT_EQ(a.NomeArquivo(), "cle00001.001");
    EXPECT_EQ(ListaArquivos(hives.Pasta().Caminho(), "CLE?????.???"),
              (std::vector<std::string>{"cle00001.001"}));
}

// Appending with n == 0 stores the new record's number in n (1 to 5 here); a nonzero n rewrites
// that record instead.
TEST_F(ArquivoDados, GravaLeEAcrescenta) {
    CArquivoDados a;
    ASSERT_EQ(a.Abre(Caminho("A.DAT"), 'G', 24, true), 0);
    for (char c = 'a'; c <= 'e'; ++c) {
        Registro24 r = Preenchido(c);
        uint32_t n = 0;
        ASSERT_EQ(a.GravaRegistro(&r, &n, sizeof r), 0);
        EXPECT_EQ(n, static_cast<uint32_t>(c - 'a' + 1));
    }
    Registro24 r = Preenchido('Z');
    uint32_t n = 3;
    // n = 3 rewrites the third record, so 'c' becomes 'Z' and n is left as 3.
    ASSERT_EQ(a.GravaRegistro(&r, &n, sizeof r), 0);
    EXPECT_EQ(n, 3u);
    n = 9;
    // Only 5 records follow the zero record, so rewriting record 9 is refused with end of file.
    EXPECT_EQ(a.GravaRegistro(&r, &n, sizeof r), kErroFimDeArquivo);
    a.Fecha();

    ASSERT_EQ(a.Abre(Caminho("A.DAT"), 'L', 24, false), 0);
    std::string lidos;
    // Starts at 1 because record 0 is the creation record, not one of the five appended.
    for (uint32_t i = 1;; ++i) {
        Registro24 x;
        const int rc = a.LeRegistro(i, &x);
        if (rc == kErroFimDeArquivo) {
            break;
        }
        ASSERT_EQ(rc, 0);
        lidos += x.bytes[0];
    }
    EXPECT_EQ(lidos, "abZde");
    Registro24 x;
    ASSERT_EQ(a.Rebobina(), 0);
    // After Rebobina the first sequential read returns the zero record and the second returns
    // record 1, hence 'a'.
    ASSERT_EQ(a.LeProximo(24, &x), 0);
    ASSERT_EQ(a.LeProximo(24, &x), 0);
    EXPECT_EQ(x.bytes[0], 'a');
    char sobra[200];
    // The file holds 6 records of 24 bytes, 144 in all; after two reads 96 bytes remain, fewer
    // than 200, so the read fails with end of file.
    EXPECT_EQ(a.LeProximo(sizeof sobra, sobra), kErroFimDeArquivo);
}

TEST_F(ArquivoDados, LeituraPelaJanelaEmArquivoGrande) {
    constexpr uint32_t kRegistros = 10000;  // several windows of 65520 bytes
    std::string conteudo(24, '\0');
    for (uint32_t i = 1; i < kRegistros; ++i) {
        std::string r(24, '\0');
        // Record i carries i in its first four bytes, so each read can be checked against the
        // number asked for; record 0 stays all zero.
        std::memcpy(r.data(), &i, sizeof i);
        conteudo += r;
    }
    GravaArquivo(Caminho("GRANDE.DAT"), conteudo);
    CArquivoDados a;
    ASSERT_EQ(a.Abre(Caminho("GRANDE.DAT"), 'L', 24, false), 0);
    // 65520 / 24 = 2730, so records 2729 and 2730 fall on either side of the first window
    // boundary; the reads of 5 and 8000 that follow move back and then forward again.
    for (uint32_t i : {1u, 2729u, 2730u, 2731u, 9999u, 5u, 8000u}) {
        Registro24 r;
        ASSERT_EQ(a.LeRegistro(i, &r), 0) << i;
        uint32_t v;
        std::memcpy(&v, r.bytes, sizeof v);
        EXPECT_EQ(v, i);
    }
    Registro24 r;
    // The records are numbered 0 to 9999, so 10000 lies past the end.
    EXPECT_EQ(a.LeRegistro(kRegistros, &r), kErroFimDeArquivo);
}

TEST_F(ArquivoDados, RegistroParcialNoFimNaoEhLidoNemAcrescido) {
    // 34 bytes hold one whole record and 10 bytes of a second one.
    GravaArquivo(Caminho("CURTO.DAT"), std::string(24 + 10, '\2'));
    CArquivoDados a;
    ASSERT_EQ(a.Abre(Caminho("CURTO.DAT"), 'G', 24, false), 0);
    Registro24 r;
    EXPECT_EQ(a.LeRegistro(1, &r), kErroFimDeArquivo);
    uint32_t n = 0;
    // Appending is refused while a partial record sits at the end, and the file keeps its 34
    // bytes.
    EXPECT_EQ(a.GravaRegistro(&r, &n, sizeof r), kErroArquivoInvalido);
    a.Fecha();
    EXPECT_EQ(LeArquivo(Caminho("CURTO.DAT")), std::string(34, '\2'));
}

TEST_F(ArquivoDados, ModoCriacaoEsvaziaELimpaAMarca) {
    CArquivoDados a;
    ASSERT_EQ(a.Abre(Caminho("B.DAT"), 'G', 24, true), 0);
    Registro24 r = Preenchido('q');
    uint32_t n = 0;
    ASSERT_EQ(a.GravaRegistro(&r, &n, sizeof r), 0);
    a.Fecha();
    MarcaErroArquivo("B.DAT");
    // Mode 'C' empties an existing file to zero records and resets the error value left by
    // MarcaErroArquivo to a single space.
    ASSERT_EQ(a.Abre(Caminho("B.DAT"), 'C', 24, false), 0);
    EXPECT_EQ(a.QuantidadeRegistros(), 0u);
    a.Fecha();
    EXPECT_EQ(LeTextoRegistro(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Erros", "Arquivo"), " ");
}

// The end of a file ends every scan: it is no failure and leaves the hive as it was.
TEST_F(ArquivoDados, FimDeArquivoNaoMarcaNemRegravaORegistro) {
    GravaArquivo(Caminho("F.DAT"), std::string(3 * 24, '\5'));
    MarcaErroArquivo("OUTRO.DAT");
    // The hive file's inode is taken before the reads, because a rewrite replaces the file and
    // would give it a new inode.
    struct stat antes {};
    ASSERT_EQ(::stat(hives.Maquina().c_str(), &antes), 0);
    CArquivoDados a;
    ASSERT_EQ(a.Abre(Caminho("F.DAT"), 'L', 24, false), 0);
    Registro24 r;
    uint32_t n = 0;
    // Records 0, 1 and 2 read successfully and record 3 stops the loop, so n ends at 3.
    while (n < 10 && a.LeRegistro(n, &r) == 0) {
        ++n;
    }
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(a.LeRegistro(7, &r), kErroFimDeArquivo);
    const char* registros = nullptr;
    uint32_t quantidade = 0;
    // The bulk read also ends at the file's end, and like the others it leaves the marked name in
    // place.
    EXPECT_EQ(a.LeRegistros(3, &registros, &quantidade), kErroFimDeArquivo);
    a.Fecha();
    struct stat depois {};
    ASSERT_EQ(::stat(hives.Maquina().c_str(), &depois), 0);
    EXPECT_EQ(depois.st_ino, antes.st_ino);  // a rewrite replaces the file
    EXPECT_EQ(LeTextoRegistro(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Erros", "Arquivo"),
              "OUTRO.DAT");
}

TEST_F(ArquivoDados, EsvaziaSoQuemEscreve) {
    GravaArquivo(Caminho("R.DAT"), std::string(3 * 24, '\7'));
    CArquivoDados a;
    ASSERT_EQ(a.Abre(Caminho("R.DAT"), 'L', 24, false), 0);
    // Esvazia needs a writer: in mode 'L' it is refused and the size stays at 72 bytes.
    EXPECT_EQ(a.Esvazia(), kErroAcessoNegado);
    EXPECT_EQ(a.Tamanho(), 72u);
    ASSERT_EQ(a.Abre(Caminho("R.DAT"), 'G', 24, false), 0);
    Registro24 r;
    ASSERT_EQ(a.LeRegistro(2, &r), 0);
    EXPECT_EQ(a.Esvazia(), 0);
    EXPECT_EQ(a.Tamanho(), 0u);
    // After truncation, record 2, which was read just before, is gone.
    EXPECT_EQ(a.LeRegistro(2, &r), kErroFimDeArquivo);
    a.Fecha();
    // With nothing open, Esvazia reports kErroArquivoInvalido.
    EXPECT_EQ(a.Esvazia(), kErroArquivoInvalido);
    EXPECT_EQ(LeArquivo(Caminho("R.DAT")), "");
}

// One process holds the file for writing; another process's writer is refused after its retries,
// its reader is not.
TEST_F(ArquivoDados, UmEscritorPorVezEntreProcessos) {
    // Creates the file first, so the child opens a file that already exists, without the create
    // flag.
    CArquivoDados preparo;
    ASSERT_EQ(preparo.Abre(Caminho("CLE00001.001"), 'G', 24, true), 0);
    preparo.Fecha();

    // pronto lets the child signal that it holds the writer; liberado keeps it holding until the
    // parent has tried its own opens.
    int pronto[2];
    int liberado[2];
    ASSERT_EQ(pipe(pronto), 0);
    ASSERT_EQ(pipe(liberado), 0);
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        CArquivoDados escritor;
        const int rc = escritor.Abre(Caminho("CLE00001.001"), 'G', 24, false);
        // The child sends 'k' on success and 'f' on failure; the parent asserts 'k'.
        char c = rc == 0 ? 'k' : 'f';
        (void)!write(pronto[1], &c, 1);
        (void)!read(liberado[0], &c, 1);
        escritor.Fecha();
        _exit(rc);
    }
    char c = 0;
    ASSERT_EQ(read(pronto[0], &c, 1), 1);
    ASSERT_EQ(c, 'k');
    CArquivoDados outro;
    // While the child writes, both 'G' and 'C' fail with the sharing code, and only the reader
    // gets in.
    EXPECT_EQ(outro.Abre(Caminho("CLE00001.001"), 'G', 24, false), kErroCompartilhamento);
    EXPECT_EQ(outro.Abre(Caminho("CLE00001.001"), 'C', 24, false), kErroCompartilhamento);
    EXPECT_EQ(outro.Abre(Caminho("CLE00001.001"), 'L', 24, false), 0);
    outro.Fecha();
    (void)!write(liberado[1], "x", 1);
    int estado = 0;
    waitpid(filho, &estado, 0);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    // Once the child has closed and exited, a writer in this process is accepted.
    EXPECT_EQ(outro.Abre(Caminho("CLE00001.001"), 'G', 24, false), 0);
    EXPECT_EQ(LeArquivo(Caminho("CLE00001.001")), std::string(24, '\0'));  // 'C' was refused
}

}  // namespace

// Files created while another client holds the folder's control file (creating a file of its
// own) wait for it instead of failing with the sharing code.
TEST_F(ArquivoDados, CriacaoEsperaQuemSeguraOControle) {
    // The first creation makes the control file exist; controle then holds that control file as a
    // writer with 32-byte slots.
    CArquivoDados primeiro;
    ASSERT_EQ(primeiro.Abre(Caminho("CLE00001.001"), 'G', 24, true), 0);
    CArquivoDados controle;
    ASSERT_EQ(controle.Abre(Caminho(kArquivoControle), 'G', 32, false), 0);
    int resultado = -1;
    // The new file has to be registered in the control file that controle holds, so this open has
    // to wait rather than return kErroCompartilhamento.
    std::thread criador([&] {
        CArquivoDados novo;
        resultado = novo.Abre(Caminho("CLE00002.001"), 'G', 24, true);
    });
    // The pause gives the creating thread time to run into the held control file before controle
    // releases it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    controle.Fecha();
    criador.join();
    EXPECT_EQ(resultado, 0);
    EXPECT_TRUE(std::filesystem::exists(Caminho("CLE00002.001")));
}
