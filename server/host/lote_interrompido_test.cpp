// A rivedu killed (kill -9) in the middle of writing a list of entries: once the statement is
// next opened for writing (a new server storing one more entry), its files hold whole records
// only, every main record has its complement, and every list the client was told is stored is
// stored. (The kernel may cut a write at a page boundary when the process is killed, so the files
// may end in a partial record until then; opening them for writing cuts it back.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "foundation/paths.h"
#include "foundation/test_support.h"
#include "server/host/rpc/activation.h"
#include "server/host/rpc/proxies.h"
#include "server/host/typelib/itqcl_extrato_lote.h"
#include "server/statements/statement_records.h"
#include "suite/instalacao_temporaria.h"

namespace {

using namespace std::chrono_literals;

// Entry `n` of the test: its amount tells which one it is.
tagREGEXT_BANPS Entrada(int64_t n) {
    tagREGEXT_BANPS e{};
    e.Valor = CURRENCY{n};
    std::strcpy(e.Data, "18/06/10");
    e.Natureza = '+';
    e.Documento = static_cast<int32_t>(n);
    std::snprintf(e.cHistBco, sizeof e.cHistBco, "LANCAMENTO %lld", static_cast<long long>(n));
    return e;
}

// The amount of the entry stored after the kill.
constexpr int64_t kMarcaDepois = 1'000'000'000;

// Starts a server of its own (as a service), so that the test knows its process, and waits until
// it takes connections on `socket`; -1 when it does not.
pid_t IniciaServidor(const std::string& socket) {
    const pid_t servidor = IniciaRiveduComoServico(RIVEDU_PATH);
    std::shared_ptr<rivedu::ConexaoCliente> conexao;
    for (int i = 0; i < 500 && rivedu::ConexaoCliente::Conecta(socket, &conexao) != S_OK; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    return conexao ? servidor : -1;
}

uint64_t Tamanho(const std::string& caminho) {
    std::error_code erro;
    const auto t = std::filesystem::file_size(caminho, erro);
    return erro ? 0 : t;
}

TEST(LoteInterrompido, MorteNoMeioDeUmaListaDeixaRegistrosInteirosEOQueFoiConfirmado) {
    HivesTemporarios hives;
    const std::string socket = UsaSocketTemporario(hives.Pasta());
    ::setenv("VOZ_SYSTEMD_DIR", hives.Pasta().Em("systemd").c_str(), 1);
    ::unsetenv("INVOCATION_ID");
    std::string erro;
    ASSERT_EQ(InstalaComEmpresa(hives.Pasta(), "EMP1", VOZ_EMPRESA_TESTES, erro), S_OK) << erro;
    ASSERT_EQ(ExecutaPrograma(RIVEDU_PATH, {"-RegServer"}).codigo, 0);
    ASSERT_EQ(ExecutaPrograma(RIVEDU_PATH, {"-Service"}).codigo, 0);
    std::string pasta;
    ASSERT_TRUE(CaminhoEmpresa("CL", "EMP1", pasta));
    const std::string principal = pasta + "/CLE00012.001";
    const std::string complemento = pasta + "/CLC00012.001";

    const pid_t servidor = IniciaServidor(socket);
    ASSERT_GT(servidor, 0);
    // Lists of kMaiorLoteGravacao entries, numbered on, until the server is gone.
    std::atomic<int64_t> confirmados{0};
    // The connection belongs to the thread that makes it.
    std::thread cliente([&] {
        std::unique_ptr<ITQCL_Extrato> objeto;
        ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &objeto), S_OK);
        ASSERT_EQ(objeto->Inicializa("EMP1", 1, 1), S_OK);
        ITQCL_ExtratoLote* lote = ExtensaoLote(*objeto);
        ASSERT_NE(lote, nullptr);
        std::vector<tagREGEXT_BANPS> lista(kMaiorLoteGravacao);
        std::vector<HRESULT> resultados(lista.size());
        std::vector<int32_t> posicoes(lista.size());
        // Far more lists than the kill waits for: a server that is not killed ends the loop.
        for (int64_t proximo = 1; proximo < 100 * kMaiorLoteGravacao;
             proximo += kMaiorLoteGravacao) {
            for (int32_t i = 0; i < kMaiorLoteGravacao; ++i) {
                lista[static_cast<size_t>(i)] = Entrada(proximo + i);
            }
            if (lote->GravaLote(1, 12, kMaiorLoteGravacao, lista.data(), 1, resultados.data(),
                                posicoes.data()) != S_OK) {
                return;
            }
            for (int32_t i = 0; i < kMaiorLoteGravacao; ++i) {
                ASSERT_EQ(resultados[static_cast<size_t>(i)], S_OK);
                ASSERT_EQ(posicoes[static_cast<size_t>(i)], proximo + i);
            }
            confirmados = proximo + kMaiorLoteGravacao - 1;
        }
    });
    // Killed while the third list's complements are being written.
    const uint64_t alvo = (1 + 2 * uint64_t{kMaiorLoteGravacao} + kMaiorLoteGravacao / 3) *
                          sizeof(RegistroComplemento);
    const auto limite = std::chrono::steady_clock::now() + 60s;
    while (Tamanho(complemento) < alvo && std::chrono::steady_clock::now() < limite) {
    }
    ASSERT_EQ(::kill(servidor, SIGKILL), 0);
    int estado = 0;
    ASSERT_EQ(waitpid(servidor, &estado, 0), servidor);
    EXPECT_TRUE(WIFSIGNALED(estado));
    cliente.join();
    EXPECT_LT(confirmados.load(), 100 * kMaiorLoteGravacao)
        << "o servidor morto não era o da conexão";

    // One more entry, through a new server: opening the statement for writing cuts a record the
    // kill left half written.
    const pid_t segundo = IniciaServidor(socket);
    ASSERT_GT(segundo, 0);
    std::thread depois([] {
        std::unique_ptr<ITQCL_Extrato> objeto;
        ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &objeto), S_OK);
        ASSERT_EQ(objeto->Inicializa("EMP1", 1, 1), S_OK);
        ASSERT_EQ(objeto->InicializaExtrato(12, 1), S_OK);
        tagREGEXT_BANPS entrada = Entrada(kMarcaDepois);
        entrada.iFilial = 1;
        entrada.iConta = 12;
        int32_t posicao = 0;
        ASSERT_EQ(objeto->Grava(0, entrada, 1, &posicao), S_OK);
    });
    depois.join();
    ::kill(segundo, SIGTERM);
    ASSERT_EQ(waitpid(segundo, &estado, 0), segundo);

    const std::string cle = LeArquivo(principal);
    const std::string clc = LeArquivo(complemento);
    ASSERT_EQ(cle.size() % sizeof(RegistroExtrato), 0u);
    ASSERT_EQ(clc.size() % sizeof(RegistroComplemento), 0u);
    const size_t principais = cle.size() / sizeof(RegistroExtrato) - 1;
    const size_t complementos = clc.size() / sizeof(RegistroComplemento) - 1;
    EXPECT_GE(confirmados.load(), 2 * kMaiorLoteGravacao);
    EXPECT_GT(static_cast<int64_t>(principais), confirmados.load());
    EXPECT_LE(principais, complementos);
    // Every main record is the entry of its number (the last one the entry stored after the kill)
    // and points at its complement.
    for (size_t n = 1; n <= principais; ++n) {
        const int64_t esperado = n == principais ? kMarcaDepois : static_cast<int64_t>(n);
        RegistroExtrato r;
        std::memcpy(&r, cle.data() + n * sizeof r, sizeof r);
        ASSERT_EQ(r.Valor.int64, esperado) << "registro " << n;
        const uint32_t ponteiro = LePonteiroComplemento(r);
        ASSERT_GE(ponteiro, 1u);
        ASSERT_LE(ponteiro, complementos);
        RegistroComplemento c;
        std::memcpy(&c, clc.data() + ponteiro * sizeof c, sizeof c);
        ASSERT_EQ(std::string(c.cHistBco), "LANCAMENTO " + std::to_string(esperado));
    }
    ::unsetenv("VOZ_RIVEDU_SOCKET");
    ::unsetenv("VOZ_SYSTEMD_DIR");
}

}  // namespace
