// A manual reconciliation group larger than one call carries, through a real rivedu: sent in
// parts and written as one group, with what the object in process stores and answers; the
// bounds of gathered groups; a group never concluded leaves nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/dates.h"
#include "foundation/test_support.h"
#include "server/host/rpc/activation.h"
#include "server/host/rpc/manual_group.h"
#include "server/host/rpc/proxies.h"
#include "server/host/rpc/wire.h"
#include "server/statements/statement_records.h"
#include "server/statements/tqcl_extrato.h"
#include "suite/instalacao_temporaria.h"
#include "suite/registra_servicos.h"

namespace {

using namespace std::chrono_literals;

constexpr uint16_t kBanco = 3;
// The bound of one call's list for manual groups, lowered for the test (the server started on
// demand has the test's environment), and a statement of more entries than that.
constexpr int32_t kMaiorLista = 1000;
constexpr int32_t kEntradas = 2 * kMaiorLista + 500;

tagREGEXT_BANPS Entrada(const char* data, int64_t valor) {
    tagREGEXT_BANPS e{};
    e.Valor = CURRENCY{valor};
    std::strncpy(e.Data, data, sizeof e.Data - 1);
    e.Natureza = '-';
    e.Conciliado = 'N';
    std::strncpy(e.cHistBco, "PAGAMENTO", sizeof e.cHistBco - 1);
    return e;
}

// Every file of the installation but the server's socket and locks, by path.
std::map<std::string, std::string> Arquivos(const PastaTemporaria& pasta) {
    std::map<std::string, std::string> arquivos;
    for (const auto& item : std::filesystem::recursive_directory_iterator(pasta.Caminho())) {
        const std::string caminho = item.path().string();
        if (item.is_regular_file() && caminho.rfind(pasta.Em("run"), 0) != 0) {
            arquivos[caminho] = LeArquivo(caminho);
        }
    }
    return arquivos;
}

// Puts the installation back as the picture shows it (files made since removed).
void Restaura(const PastaTemporaria& pasta, const std::map<std::string, std::string>& arquivos) {
    for (const auto& [caminho, conteudo] : Arquivos(pasta)) {
        if (!arquivos.count(caminho)) {
            std::filesystem::remove(caminho);
        }
    }
    for (const auto& [caminho, conteudo] : arquivos) {
        GravaArquivo(caminho, conteudo);
    }
}

// The paths whose contents differ between two pictures of the installation.
std::vector<std::string> Diferentes(const std::map<std::string, std::string>& a,
                                    const std::map<std::string, std::string>& b) {
    std::vector<std::string> diferentes;
    for (const auto& [caminho, conteudo] : a) {
        const auto outro = b.find(caminho);
        if (outro == b.end() || outro->second != conteudo) {
            diferentes.push_back(caminho);
        }
    }
    for (const auto& [caminho, conteudo] : b) {
        if (!a.count(caminho)) {
            diferentes.push_back(caminho);
        }
    }
    return diferentes;
}

bool ServidorAtende(const std::string& socket) {
    std::shared_ptr<rivedu::ConexaoCliente> conexao;
    return rivedu::ConexaoCliente::Conecta(socket, &conexao) == S_OK;
}

// What a reconciliation stored, read in process: the statement file, the bank's last
// reconciliation number, the statement entries reconciled and the treasury entries as listed.
struct Estado {
    std::string extrato;
    uint32_t numero = 0;
    size_t conciliados = 0;
    std::string tesouraria;
    bool operator==(const Estado&) const = default;
};

Estado Guardado(const std::string& caminho) {
    Estado estado;
    estado.extrato = LeArquivo(caminho);
    TQCL_Extrato local;
    EXPECT_EQ(local.Inicializa("EMP1", 1, 1), S_OK);
    EXPECT_EQ(local.GetUltimoNrConciliacao(kBanco, &estado.numero), S_OK);
    tagARRAY_CONCILIACAO lista;
    EXPECT_EQ(local.BuscaConciliacao("T", "T", 0, CodificaData(30, 6, 2010), 0, kBanco, 1, &lista),
              S_OK);
    for (const auto& e : lista.pListaExtratos) {
        estado.conciliados += e.Conciliado == 'S' && e.cTipoConciliacao == 'M';
    }
    estado.tesouraria.assign(reinterpret_cast<const char*>(lista.pListaTesouraria.data()),
                             lista.pListaTesouraria.size() * sizeof(tagREG_TESOURARIA_CONCILIACAO));
    return estado;
}

void PrintTo(const Estado& e, std::ostream* saida) {
    *saida << "extrato de " << e.extrato.size() << " bytes, número " << e.numero << ", "
           << e.conciliados << " conciliados, tesouraria de " << e.tesouraria.size() << " bytes";
}

class GrupoManual : public ::testing::Test {
  protected:
    void SetUp() override {
        socket_ = UsaSocketTemporario(hives.Pasta());
        ::setenv("VOZ_SYSTEMD_DIR", hives.Pasta().Em("systemd").c_str(), 1);
        ::unsetenv("INVOCATION_ID");
        ::setenv("VOZ_RIVEDU_MAIOR_LISTA_MANUAL", std::to_string(kMaiorLista).c_str(), 1);
        std::string erro;
        ASSERT_EQ(InstalaComEmpresa(hives.Pasta(), "EMP1", VOZ_EMPRESA_TESTES, erro), S_OK) << erro;
        ASSERT_EQ(ExecutaPrograma(RIVEDU_PATH, {"-RegServer"}).codigo, 0);
        RegistraServicosSuite();
    }
    void TearDown() override {
        ::unsetenv("VOZ_RIVEDU_SOCKET");
        ::unsetenv("VOZ_SYSTEMD_DIR");
        ::unsetenv("VOZ_RIVEDU_MAIOR_LISTA_MANUAL");
    }
    // Releases the object and waits for the plain server to end (its files closed).
    void Encerra(std::unique_ptr<ITQCL_Extrato>& remoto) {
        remoto.reset();
        for (int i = 0; i < 500 && ServidorAtende(socket_); ++i) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_FALSE(ServidorAtende(socket_));
    }

    HivesTemporarios hives;
    std::string socket_;
};

// A statement of more entries than one call carries, written straight into its file, and the
// company's treasury entries of the same bank: the whole of both is one manual group.
TEST_F(GrupoManual, MaiorQueUmaChamadaGravaOQueOProcessoGrava) {
    std::unique_ptr<ITQCL_Extrato> remoto;
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &remoto), S_OK);
    ASSERT_EQ(remoto->Inicializa("EMP1", 1, 1), S_OK);
    int32_t posicao = 0;
    ASSERT_EQ(remoto->GravaEx(1, kBanco, 0, Entrada("18/06/10", 1000), 0, &posicao), S_OK);
    ASSERT_EQ(remoto->GravaEx(1, kBanco, 0, Entrada("19/06/10", 2000), 0, &posicao), S_OK);
    Encerra(remoto);
    const std::string caminho = hives.Pasta().Em("dados/" + NomeArquivoExtrato("CLE", kBanco, 1));
    std::string arquivo = LeArquivo(caminho);
    ASSERT_EQ(arquivo.size(), 3 * sizeof(RegistroExtrato));
    const std::string duas = arquivo.substr(sizeof(RegistroExtrato));
    for (int32_t n = 2; n < kEntradas; n += 2) {
        arquivo += duas;
    }
    GravaArquivo(caminho, arquivo);

    tagARRAY_CONCILIACAO grupo;
    {
        TQCL_Extrato local;
        ASSERT_EQ(local.Inicializa("EMP1", 1, 1), S_OK);
        ASSERT_EQ(
            local.BuscaConciliacao("T", "T", 0, CodificaData(30, 6, 2010), 0, kBanco, 1, &grupo),
            S_OK);
    }
    ASSERT_EQ(grupo.pListaExtratos.size(), static_cast<size_t>(kEntradas));
    ASSERT_FALSE(grupo.pListaTesouraria.empty());
    const int32_t tesouraria = static_cast<int32_t>(grupo.pListaTesouraria.size());
    const auto antes = Arquivos(hives.Pasta());

    // An entry the group refuses in its second part: the same answer, nothing written.
    {
        auto recusado = grupo.pListaExtratos;
        recusado[kMaiorLista + 5].Posicao = 0;
        ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &remoto), S_OK);
        ASSERT_EQ(remoto->Inicializa("EMP1", 1, 1), S_OK);
        EXPECT_EQ(remoto->ProcessaConciliacaoManual(kEntradas, recusado.data(), tesouraria,
                                                    grupo.pListaTesouraria.data(), kBanco),
                  E_INVALIDARG);
        TQCL_Extrato local;
        ASSERT_EQ(local.Inicializa("EMP1", 1, 1), S_OK);
        EXPECT_EQ(local.ProcessaConciliacaoManual(kEntradas, recusado.data(), tesouraria,
                                                  grupo.pListaTesouraria.data(), kBanco),
                  E_INVALIDARG);
        EXPECT_EQ(Diferentes(antes, Arquivos(hives.Pasta())), std::vector<std::string>{});
    }

    // On the wire: one call carries at most the bound; a group may not be larger than its own
    // bound; a group left without its conclusion writes nothing.
    {
        std::shared_ptr<rivedu::ConexaoCliente> conexao;
        ASSERT_EQ(rivedu::ConexaoCliente::Conecta(socket_, &conexao), S_OK);
        EXPECT_EQ(conexao->Chama([&](kj::WaitScope& espera) -> HRESULT {
            auto extrato = conexao->Fabrica().criaExtratoRequest().send().wait(espera).getObjeto();
            auto inicio = extrato.inicializaRequest();
            inicio.setBsName("EMP1");
            inicio.setIUsuario(1);
            EXPECT_EQ(inicio.send().wait(espera).getHr(), S_OK);
            auto uma = extrato.processaConciliacaoManualRequest();
            uma.setLQtdExtratos(kMaiorLista + 1);
            uma.setPRegExtrato(
                kj::arrayPtr(reinterpret_cast<const kj::byte*>(grupo.pListaExtratos.data()),
                             (kMaiorLista + 1) * sizeof(tagREGEXT_BANPS)));
            uma.setIPonteiroBanco(kBanco);
            EXPECT_EQ(uma.send().wait(espera).getHr(), E_INVALIDARG);
            auto grande = extrato.abreGrupoManualRequest();
            grande.setLQtdExtratos(static_cast<int32_t>(rivedu::kMaiorGrupoManual) + 1);
            grande.setIPonteiroBanco(kBanco);
            EXPECT_EQ(grande.send().wait(espera).getHr(), E_INVALIDARG);
            auto abre = extrato.abreGrupoManualRequest();
            abre.setLQtdExtratos(kEntradas);
            abre.setIPonteiroBanco(kBanco);
            abre.setNulos(2);
            auto aberto = abre.send().wait(espera);
            EXPECT_EQ(aberto.getHr(), S_OK);
            auto parte = aberto.getGrupo().acrescentaRequest();
            parte.setPRegExtrato(
                kj::arrayPtr(reinterpret_cast<const kj::byte*>(grupo.pListaExtratos.data()),
                             kMaiorLista * sizeof(tagREGEXT_BANPS)));
            EXPECT_EQ(parte.send().wait(espera).getHr(), S_OK);
            return aberto.getGrupo().concluiRequest().send().wait(espera).getHr();
        }),
                  E_INVALIDARG);
        EXPECT_EQ(Diferentes(antes, Arquivos(hives.Pasta())), std::vector<std::string>{});
    }

    EXPECT_EQ(remoto->ProcessaConciliacaoManual(kEntradas, grupo.pListaExtratos.data(), tesouraria,
                                                grupo.pListaTesouraria.data(), kBanco),
              S_OK);
    Encerra(remoto);
    const auto viaServidor = Guardado(caminho);
    EXPECT_EQ(viaServidor.numero, 1U);
    EXPECT_EQ(viaServidor.conciliados, static_cast<size_t>(kEntradas));

    Restaura(hives.Pasta(), antes);
    {
        TQCL_Extrato local;
        ASSERT_EQ(local.Inicializa("EMP1", 1, 1), S_OK);
        EXPECT_EQ(
            local.ProcessaConciliacaoManual(kEntradas, grupo.pListaExtratos.data(), tesouraria,
                                            grupo.pListaTesouraria.data(), kBanco),
            S_OK);
    }
    EXPECT_EQ(Guardado(caminho), viaServidor);
}

}  // namespace
