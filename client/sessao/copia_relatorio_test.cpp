/*
 * Checks CopiaArquivosRelatorio against a server object whose report folder is a map from file
 * name to content. Only the two report-file calls of that object do any work. Reads slice the
 * mapped content and count themselves, and a name not in the map answers kArquivoRelatorioAusente.
 * The first test copies the .pdf, .xlsx and .csv of one report into a temporary folder, then
 * checks their contents and how many reads it took. The second leaves the .xlsx out and checks
 * that the failure is returned and that neither the file nor its .parcial copy remains.
 */
#include "client/sessao/copia_relatorio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "foundation/test_support.h"
#include "server/host/typelib/itqcl_relatorio_arquivo.h"

namespace {

// The server's report folder as a table of names and contents; the rest of the object unused.
class ConciliacaoComArquivos final : public ITQCL_Conciliacao, public ITQCL_RelatorioArquivo {
  public:
    // Only Inicializa and Finaliza of the conciliation side succeed; every other conciliation
    // operation answers E_NOTIMPL.
    HRESULT Inicializa(const std::string&, uint16_t, int32_t) override { return S_OK; }
    HRESULT Finaliza() override { return S_OK; }
    HRESULT Concilia(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t*, uint16_t*) override {
        return E_NOTIMPL;
    }
    HRESULT BuscaMovimentoConciliado(int32_t, _SORT_EXTRATO*) override { return E_NOTIMPL; }
    HRESULT BuscaLancamentosConciliados(int32_t, _SORT_LANCAMENTOS*) override { return E_NOTIMPL; }
    HRESULT GeraRelatorioConciliacao(const std::string&, const std::string&, const std::string&,
                                     uint16_t, uint16_t, uint16_t, uint16_t, int32_t, uint8_t,
                                     int32_t, int32_t) override {
        return E_NOTIMPL;
    }
    HRESULT GeraRelatorioConcClientes(const std::string&, std::string*, const std::string&,
                                      uint16_t, uint16_t, uint16_t, int32_t, int32_t, int32_t,
                                      int32_t) override {
        return E_NOTIMPL;
    }
    HRESULT GeraRelatorioExtrato(const std::string&, const std::string&, const std::string&,
                                 uint16_t, uint16_t, uint16_t, uint16_t) override {
        return E_NOTIMPL;
    }
    HRESULT GeraRelatorioConcTesouraria(const std::string&, const std::string&, const std::string&,
                                        uint16_t, uint16_t, uint16_t, uint16_t, int32_t, uint8_t,
                                        int32_t, int32_t, int32_t, int32_t) override {
        return E_NOTIMPL;
    }
    // Counts every call, misses included, and an unknown name returns kArquivoRelatorioAusente
    // with the outputs untouched. Otherwise total is the whole size and dados holds up to tamanho
    // bytes from deslocamento, or nothing at or past the end, so the empty .csv answers total 0
    // and no data.
    HRESULT LeArquivoRelatorio(const std::string& nome, int64_t deslocamento, int32_t tamanho,
                               std::string* dados, int64_t* total) override {
        ++chamadas;
        const auto it = arquivos.find(nome);
        if (it == arquivos.end()) {
            return kArquivoRelatorioAusente;
        }
        *total = static_cast<int64_t>(it->second.size());
        *dados = deslocamento < *total ? it->second.substr(static_cast<size_t>(deslocamento),
                                                           static_cast<size_t>(tamanho))
                                       : std::string();
        return S_OK;
    }
    // erase gives the number of entries removed, so only a name present in the map gives S_OK.
    HRESULT RemoveArquivoRelatorio(const std::string& nome) override {
        return arquivos.erase(nome) == 1 ? S_OK : kArquivoRelatorioAusente;
    }

    std::map<std::string, std::string> arquivos;
    int chamadas = 0;
};

TEST(CopiaRelatorio, TrazOsTresArquivosEmPedacos) {
    PastaTemporaria pasta;
    ConciliacaoComArquivos servidor;
    // Two full pieces plus 17 bytes, so the .pdf needs exactly three reads.
    const std::string grande(2 * kMaiorPedacoRelatorio + 17, 'x');
    servidor.arquivos = {{"CBN1.pdf", grande}, {"CBN1.xlsx", "planilha"}, {"CBN1.csv", ""}};
    ASSERT_EQ(CopiaArquivosRelatorio(servidor, "CBN1", pasta.Em("")), S_OK);
    EXPECT_EQ(LeArquivo(pasta.Em("CBN1.pdf")), grande);
    EXPECT_EQ(LeArquivo(pasta.Em("CBN1.xlsx")), "planilha");
    EXPECT_EQ(LeArquivo(pasta.Em("CBN1.csv")), "");
    // Three reads for the .pdf, one for the .xlsx, which fits in one piece, and one for the empty
    // .csv, which still takes a read to learn that its size is 0.
    EXPECT_EQ(servidor.chamadas, 3 + 1 + 1);
}

// A file the server cannot give leaves nothing of it behind.
TEST(CopiaRelatorio, FalhaNaoDeixaCopiaParcial) {
    PastaTemporaria pasta;
    ConciliacaoComArquivos servidor;
    servidor.arquivos = {{"CBN1.pdf", "pdf"}};
    // Only the .pdf is in the map, so the read of the .xlsx fails with the server's own code.
    EXPECT_EQ(CopiaArquivosRelatorio(servidor, "CBN1", pasta.Em("")), kArquivoRelatorioAusente);
    EXPECT_FALSE(std::filesystem::exists(pasta.Em("CBN1.xlsx")));
    EXPECT_FALSE(std::filesystem::exists(pasta.Em("CBN1.xlsx.parcial")));
}

}  // namespace
