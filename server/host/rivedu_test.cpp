// The server as its clients meet it: a real rivedu on a temporary socket and installation.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/dates.h"
#include "foundation/registry.h"
#include "foundation/test_support.h"
#include "server/host/catalog.h"
#include "server/host/rpc/activation.h"
#include "server/host/rpc/proxies.h"
#include "server/host/rpc/wire.h"
#include "server/reconciliation/conciliacao_texto.h"
#include "server/statements/statement_records.h"
#include "server/statements/tqcl_extrato.h"
#include "suite/instalacao_temporaria.h"
#include "suite/registra_servicos.h"

namespace {

using namespace std::chrono_literals;

// Builds an unreconciled credit entry. Copying at most size minus one bytes keeps the last byte of
// each text field as the zero from value initialisation, so an over-long text is cut instead of
// left unterminated.
tagREGEXT_BANPS Entrada(const char* data, int64_t valor, const char* historico) {
    tagREGEXT_BANPS e{};
    e.Valor = CURRENCY{valor};
    std::strncpy(e.Data, data, sizeof e.Data - 1);
    e.Natureza = '+';
    e.Conciliado = 'N';
    std::strncpy(e.cHistBco, historico, sizeof e.cHistBco - 1);
    return e;
}

// Field by field: the bytes between packed fields carry nothing.
bool MesmaEntrada(const tagREGEXT_BANPS& a, const tagREGEXT_BANPS& b) {
    return a.Valor.int64 == b.Valor.int64 && a.DocGrupo == b.DocGrupo &&
           a.Documento == b.Documento && std::memcmp(a.Data, b.Data, sizeof a.Data) == 0 &&
           a.Natureza == b.Natureza && a.Conciliado == b.Conciliado && a.Excluido == b.Excluido &&
           a.Posicao == b.Posicao && a.lNumeroConciliacao == b.lNumeroConciliacao &&
           a.iPonteiroComplemento == b.iPonteiroComplemento && a.iFilial == b.iFilial &&
           a.iConta == b.iConta && a.cVersaoRegistro == b.cVersaoRegistro &&
           a.iDataConciliacao == b.iDataConciliacao &&
           std::memcmp(a.cCodigoMvtoBco, b.cCodigoMvtoBco, sizeof a.cCodigoMvtoBco) == 0 &&
           std::memcmp(a.cHistBco, b.cHistBco, sizeof a.cHistBco) == 0 &&
           a.cTipoConciliacao == b.cTipoConciliacao;
}

// The number of entries of account 12 of branch 1 (-1 when the call fails).
int32_t QuantidadeMovimento(ITQCL_Extrato& objeto) {
    int32_t n = -1;
    return objeto.BuscaQuantidadeMovimento(1, 12, 0, 0, &n) == S_OK ? n : -1;
}

// Runs the program with the given arguments in a child process and waits for it. A failed exec
// shows up as exit code 127, and an end by a signal as -1.
int Executa(const std::vector<std::string>& argumentos) {
    const pid_t pid = fork();
    if (pid == 0) {
        // argv[0] is the program path. The const_cast is needed because execv takes char* const[],
        // although it does not change the strings.
        std::vector<char*> argv{const_cast<char*>(RIVEDU_PATH)};
        for (const auto& a : argumentos) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(RIVEDU_PATH, argv.data());
        // _exit instead of exit, so the child runs none of the parent's atexit handlers and
        // flushes none of its copied stdio buffers.
        _exit(127);
    }
    int estado = 0;
    waitpid(pid, &estado, 0);
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

// Whether something answers on the socket now.
bool ServidorAtende(const std::string& socket) {
    std::shared_ptr<rivedu::ConexaoCliente> conexao;
    return rivedu::ConexaoCliente::Conecta(socket, &conexao) == S_OK;
}

// Polls up to 500 times at 10 ms, about five seconds. It checks once more at the end, so a
// condition that turns true during the last sleep still counts.
bool Espera(const std::function<bool()>& condicao) {
    for (int i = 0; i < 500; ++i) {
        if (condicao()) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return condicao();
}

class Rivedu : public ::testing::Test {
  protected:
    void SetUp() override {
        // The socket and the systemd unit folder both live under the temporary folder, so
        // registering as a service writes its unit file there, since PastaUnidadesSystemd reads
        // VOZ_SYSTEMD_DIR.
        socket_ = UsaSocketTemporario(hives.Pasta());
        ::setenv("VOZ_SYSTEMD_DIR", hives.Pasta().Em("systemd").c_str(), 1);
        ::unsetenv("INVOCATION_ID");
        // An installation with the test company's master data under the name EMP1.
        std::string erro;
        ASSERT_EQ(InstalaComEmpresa(hives.Pasta(), "EMP1", VOZ_EMPRESA_TESTES, erro), S_OK) << erro;
        // Registers as a plain, non-service server, so LocalServer32 holds the program path and
        // creation can start it on demand.
        ASSERT_EQ(Executa({"-RegServer"}), 0);
    }
    void TearDown() override {
        ::unsetenv("VOZ_RIVEDU_SOCKET");
        ::unsetenv("VOZ_SYSTEMD_DIR");
    }
    std::string Chave(const std::string& chave, const std::string& nome = "") {
        // A missing key or value reads as "<ausente>", which the tests compare against to prove it
        // is absent.
        return LeTextoRegistro(HKEY_CLASSES_ROOT, chave, nome, "<ausente>");
    }

    HivesTemporarios hives;
    std::string socket_;
};

TEST_F(Rivedu, AtivacaoIniciaOServidorEOsResultadosSaoOsDoProcesso) {
    // Nothing answers before the first creation, so the check after it shows that activation
    // started a server.
    ASSERT_FALSE(ServidorAtende(socket_));
    std::unique_ptr<ITQCL_Extrato> remoto;
    ASSERT_EQ(rivedu::CriaInstancia(*rivedu::ClasseDoProgId("RIVEDU.TQCL_Extrato"), &remoto), S_OK);
    ASSERT_TRUE(ServidorAtende(socket_));

    int32_t posicao = 0;
    // Writing before Inicializa is refused with E_UNEXPECTED, both before initialisation and
    // through the server.
    EXPECT_EQ(remoto->GravaEx(1, 12, 0, Entrada("18/06/10", 1000, "x"), 0, &posicao), E_UNEXPECTED);
    ASSERT_EQ(remoto->Inicializa("EMP1", 1, 1), S_OK);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(remoto->GravaEx(1, 12, 0, Entrada("18/06/10", 1000 + i, "DEPÓSITO"), 0, &posicao),
                  S_OK);
        // Positions start at 1 and grow by one for each entry written.
        EXPECT_EQ(posicao, i + 1);
    }
    RegistraServicosSuite();
    // This object reads the same installation in process, so both counts must see the three
    // entries written through the server.
    TQCL_Extrato local;
    ASSERT_EQ(local.Inicializa("EMP1", 1, 1), S_OK);
    EXPECT_EQ(QuantidadeMovimento(*remoto), 3);
    EXPECT_EQ(QuantidadeMovimento(local), 3);
    int32_t posicoes[3] = {};
    // The positions come from the server and are used for both reads, so any difference in the
    // records comes from the transport and not from the lookup.
    ASSERT_EQ(remoto->BuscaApenasPonteirosMovimento(1, 12, 0, 0, 3, posicoes), S_OK);
    tagREGEXT_BANPS viaServidor[3] = {};
    tagREGEXT_BANPS emProcesso[3] = {};
    ASSERT_EQ(remoto->BuscaRegistrosMovimento(1, 12, 3, posicoes, viaServidor), S_OK);
    ASSERT_EQ(local.BuscaRegistrosMovimento(1, 12, 3, posicoes, emProcesso), S_OK);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(MesmaEntrada(viaServidor[i], emProcesso[i])) << i;
    }
    EXPECT_STREQ(viaServidor[2].cHistBco, "DEPÓSITO");
    tagREGEXT_BANPS lido{};
    ASSERT_EQ(remoto->InicializaExtrato(12, 1), S_OK);
    // The exact values returned, not just the fact of failure, must come back through the server.
    EXPECT_EQ(remoto->Le(9, &lido), HResultDeCodigo(16021));
    EXPECT_EQ(remoto->Exclui(0), 267950);

    // A string that is not UTF-8 is refused and the server goes on.
    EXPECT_EQ(remoto->Inicializa("EMP\xC3", 1, 1), E_INVALIDARG);
    // A count still of 3 shows that the refused call left the object initialised as before.
    EXPECT_EQ(QuantidadeMovimento(*remoto), 3);

    // Releasing the last object ends the plain server.
    remoto.reset();
    // Espera gives the server about five seconds to exit after the last release.
    EXPECT_TRUE(Espera([&] { return !ServidorAtende(socket_); }));
}

// The exit code of the child, which must end within the bound (killed and -1 otherwise).
int EsperaFilho(pid_t pid, std::chrono::seconds limite) {
    // Polls with WNOHANG every 20 ms. Past the deadline the child is killed and reaped, so no
    // zombie stays behind.
    const auto fim = std::chrono::steady_clock::now() + limite;
    int estado = 0;
    while (waitpid(pid, &estado, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > fim) {
            ::kill(pid, SIGKILL);
            waitpid(pid, &estado, 0);
            return -1;
        }
        std::this_thread::sleep_for(20ms);
    }
    // A child ended by a signal also gives -1.
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

// Clients that each create an object, use it and let it go, over and over, in parallel: the plain
// server keeps ending and being started again under them, and every creation finds a server.
TEST_F(Rivedu, ClientesEmParaleloSempreEncontramUmServidor) {
    // 8 clients of 15 rounds each make 120 creations, so creations keep arriving while a server
    // may be exiting.
    constexpr int kClientes = 8;
    constexpr int kRodadas = 15;
    std::vector<pid_t> clientes;
    for (int c = 0; c < kClientes; ++c) {
        const pid_t pid = fork();
        if (pid == 0) {
            int falhas = 0;
            // A fresh thread: the event loop inherited from the parent is not this process's own.
            std::thread([&falhas] {
                for (int r = 0; r < kRodadas; ++r) {
                    std::unique_ptr<ITQCL_Extrato> objeto;
                    uint16_t filiais = 0;
                    // The bool adds 1 for each round where creation, Inicializa or the branch
                    // count fails. Short-circuiting skips the later calls after the first failure,
                    // so a null objeto is never used.
                    falhas += rivedu::CriaInstancia(CLSID_TQCL_Extrato, &objeto) != S_OK ||
                              objeto->Inicializa("EMP1", 1, 1) != S_OK ||
                              objeto->BuscaQuantidadeFiliais(&filiais) != S_OK;
                }
            }).join();
            // The exit code is the failure count, at most 15, which fits in the status byte. _exit
            // skips the test framework's teardown inherited from the parent.
            _exit(falhas);
        }
        clientes.push_back(pid);
    }
    for (pid_t pid : clientes) {
        // 120 s per child bounds the test. A hung child is killed and counts as -1.
        EXPECT_EQ(EsperaFilho(pid, 120s), 0) << "criações sem servidor (-1: travou)";
    }
}

TEST_F(Rivedu, LeiautesERegistroMestrePeloServidor) {
    // A 512-byte master file of zeros with byte 4 set to 2, which Le later reports as
    // iVersaoSistema 2.
    std::string mestre(512, '\0');
    mestre[4] = 2;
    GravaArquivo(hives.Pasta().Em("dados/CLMESTRE.DAT"), mestre);

    std::unique_ptr<ITQCL_ImportacaoCBN> leiautes;
    ASSERT_EQ(
        rivedu::CriaInstancia(*rivedu::ClasseDoProgId("RIVEDU.TQCL_ImportacaoCBN.1"), &leiautes),
        S_OK);
    ASSERT_EQ(leiautes->Inicializa(), S_OK);
    _REGEXTNOMEPS nome{};
    // The description is in mixed case, and ExisteLayout below finds it by its upper-case name, so
    // that lookup ignores case.
    std::strcpy(nome.cDescricao, "Banco Exemplo");
    nome.cSeparador = 2;
    int32_t posicaoLeiaute = 0;
    // The position returned here is the one that the field write and the lookups below use.
    ASSERT_EQ(leiautes->GravaNomeLeiaute(0, nome, &posicaoLeiaute), S_OK);
    _REGEXTLAYFIXOPS campo{};
    campo.Tamanho = 10;
    campo.EhData = 1;
    int32_t posicaoCampo = 0;
    ASSERT_EQ(leiautes->Grava(posicaoLeiaute, 0, campo, &posicaoCampo), S_OK);
    int32_t achado = 0;
    _REGEXTNOMEPS lido{};
    ASSERT_EQ(leiautes->ExisteLayout("BANCO EXEMPLO", &achado, &lido), S_OK);
    EXPECT_EQ(achado, posicaoLeiaute);
    EXPECT_EQ(lido.cSeparador, 2);
    uint16_t campos = 0;
    ASSERT_EQ(leiautes->BuscaQuantidadeCamposLayFixo(posicaoLeiaute, &campos), S_OK);
    EXPECT_EQ(campos, 1);

    std::unique_ptr<ITQCL_Mestre> mestreRemoto;
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Mestre, &mestreRemoto), S_OK);
    ASSERT_EQ(mestreRemoto->Inicializa("EMP1", 1, 1), S_OK);
    // The date format written through the server shows in the record Le reads back, together with
    // the version taken from the file.
    ASSERT_EQ(mestreRemoto->GravaFormatoData('4'), S_OK);
    _REG_MESTRE registro{};
    ASSERT_EQ(mestreRemoto->Le(&registro), S_OK);
    EXPECT_EQ(registro.iVersaoSistema, 2);
    EXPECT_EQ(registro.cFormatoData, '4');

    std::unique_ptr<ITQCL_Conciliacao> conciliacao;
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Conciliacao, &conciliacao), S_OK);
    ASSERT_EQ(conciliacao->Inicializa("EMP1", 1, 1), S_OK);
    uint16_t lan = 0;
    uint16_t mov = 0;
    // On this fresh installation, Concilia answers a specific failure HRESULT, and the client must
    // receive that exact value.
    EXPECT_EQ(conciliacao->Concilia(1, 1, 0, 0, &lan, &mov), static_cast<HRESULT>(0x800416ABu));
}

TEST_F(Rivedu, ConciliacaoContabilDoDiarioCarregadoPeloServidor) {
    std::unique_ptr<ITQCL_Extrato> extrato;
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &extrato), S_OK);
    ASSERT_EQ(extrato->Inicializa("EMP1", 1, 1), S_OK);
    // Values are CURRENCY integers scaled by 10,000. For example, 990000 is 99,00, the pending
    // statement amount in the last report line.
    const struct {
        const char* data;
        int64_t valor;
        char natureza;
        int32_t documento;
    } entradas[] = {{"01/06/10", 15000000, '+', 0},
                    {"02/06/10", 3500000, '-', 4455},
                    {"10/06/10", 10000000, '-', 0},
                    {"20/06/10", 990000, '-', 0}};
    for (const auto& e : entradas) {
        tagREGEXT_BANPS r = Entrada(e.data, e.valor, "EXTRATO");
        r.Natureza = e.natureza;
        r.Documento = e.documento;
        int32_t posicao = 0;
        ASSERT_EQ(extrato->GravaEx(1, 3, 0, r, 1, &posicao), S_OK);
    }
    // History 1 carries the document in the second line of its complement ("NF 123", "4455").
    std::unique_ptr<ITQCL_PropriedadesCBN> propriedades;
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_PropriedadesCBN, &propriedades), S_OK);
    ASSERT_EQ(propriedades->Inicializa("EMP1", 1, 1), S_OK);
    _REGEXTHISPS pick{};
    pick.iIndHis = 1;
    pick.iNroComplemento = 2;
    int32_t posicao = 0;
    ASSERT_EQ(propriedades->Grava(0, pick, 1, &posicao), S_OK);

    std::unique_ptr<ITQCL_Conciliacao> conciliacao;
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Conciliacao, &conciliacao), S_OK);
    ASSERT_EQ(conciliacao->Inicializa("EMP1", 1, 1), S_OK);
    uint16_t lan = 0;
    uint16_t mov = 0;
    // A different first argument with raw date values gives a failure HRESULT that must arrive
    // unchanged.
    EXPECT_EQ(conciliacao->Concilia(2, 3, 0x9F00, 0x9F10, &lan, &mov),
              static_cast<HRESULT>(0x800416ADu));
    ASSERT_EQ(conciliacao->Concilia(1, 3, TextoParaData("01/06/10"), TextoParaData("30/06/10"),
                                    &lan, &mov),
              S_OK);
    // Four entries on each side: the four statement entries and four accounting entries from the
    // journal the server loads.
    ASSERT_EQ(lan, 4);
    ASSERT_EQ(mov, 4);
    _SORT_LANCAMENTOS lancamentos[4] = {};
    _SORT_EXTRATO extratos[4] = {};
    ASSERT_EQ(conciliacao->BuscaLancamentosConciliados(lan, lancamentos), S_OK);
    ASSERT_EQ(conciliacao->BuscaMovimentoConciliado(mov, extratos), S_OK);
    // Only 459000 (45,90) stays unmatched on the accounting side and only 990000 (99,00) on the
    // statement side. These are the amounts the last two report lines give as pending.
    const int64_t valoresL[] = {3500000, 459000, 10000000, 15000000};
    const int32_t conciliadosL[] = {1, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lancamentos[i].Valor.int64, valoresL[i]) << i;
        EXPECT_EQ(lancamentos[i].Conciliado, conciliadosL[i]) << i;
    }
    EXPECT_EQ(lancamentos[0].Documento, 4455);
    EXPECT_EQ(lancamentos[0].VerificarComplemento, 1);
    const int64_t valoresE[] = {990000, 3500000, 10000000, 15000000};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(extratos[i].Valor.int64, valoresE[i]) << i;
        EXPECT_EQ(extratos[i].Conciliado, i == 0 ? 0 : 1) << i;
    }
    std::vector<std::string> linhas;
    ASSERT_EQ(LinhasConciliacaoContabil(*conciliacao, 1, 3, TextoParaData("01/06/10"),
                                        TextoParaData("30/06/10"), linhas),
              S_OK);
    // Twelve lines, the last two summing what stayed unmatched on each side.
    ASSERT_EQ(linhas.size(), 12u);
    EXPECT_EQ(linhas[10], "Pendente na contabilidade: entradas 0,00, saídas 45,90");
    EXPECT_EQ(linhas[11], "Pendente no extrato: entradas 0,00, saídas 99,00");
}

TEST_F(Rivedu, RegistroDeixaAsEntradasDocumentadas) {
    const std::string clsid = TextoGuid(CLSID_TQCL_Extrato);
    const std::string appId = TextoGuid(APPID_RIVEDU);
    EXPECT_EQ(Chave("RIVEDU.TQCL_Extrato.1"), "TQCL_Extrato Class");
    EXPECT_EQ(Chave("RIVEDU.TQCL_Extrato.1\\CLSID"), clsid);
    EXPECT_EQ(Chave("RIVEDU.TQCL_Extrato\\CurVer"), "RIVEDU.TQCL_Extrato.1");
    // Each class entry ties back to the application entry through the AppID value.
    EXPECT_EQ(Chave("CLSID\\" + clsid, "AppID"), appId);
    // The value must equal the resolved program path, with symlinks and relative parts removed.
    EXPECT_EQ(Chave("CLSID\\" + clsid + "\\LocalServer32"),
              std::filesystem::canonical(RIVEDU_PATH).string());
    EXPECT_EQ(Chave("CLSID\\" + clsid + "\\TypeLib"), TextoGuid(LIBID_RIVEDULib));
    EXPECT_EQ(Chave("AppID\\" + appId), "RIVEDU");
    EXPECT_EQ(Chave("AppID\\RIVEDU.EXE", "AppID"), appId);
    // A plain registration writes no LocalService value.
    EXPECT_EQ(Chave("AppID\\" + appId, "LocalService"), "<ausente>");

    // The option is accepted with a slash prefix too. It adds LocalService, ServiceParameters and
    // a unit file with an ExecStart line.
    ASSERT_EQ(Executa({"/service"}), 0);
    EXPECT_EQ(Chave("AppID\\" + appId, "LocalService"), "RIVEDU");
    EXPECT_EQ(Chave("AppID\\" + appId, "ServiceParameters"), "-Service");
    const std::string unidade = hives.Pasta().Em("systemd/rivedu.service");
    EXPECT_NE(LeArquivo(unidade).find("ExecStart="), std::string::npos);

    // Registering again without the service option removes both values and the unit file, since
    // RegistraServidor always begins with RemoveServico.
    ASSERT_EQ(Executa({"-regserver"}), 0);
    EXPECT_EQ(Chave("AppID\\" + appId, "LocalService"), "<ausente>");
    EXPECT_FALSE(std::filesystem::exists(unidade));

    // The unknown option is ignored, and the checks below find nothing registered even with
    // -RegServer after /UNREGSERVER.
    ASSERT_EQ(Executa({"-Desconhecido", "/UNREGSERVER", "-RegServer"}), 0);
    EXPECT_EQ(Chave("CLSID\\" + clsid), "<ausente>");
    EXPECT_EQ(Chave("RIVEDU.TQCL_Extrato.1"), "<ausente>");
    EXPECT_EQ(Chave("AppID\\" + appId), "<ausente>");
    CRegistro raiz;
    // Unregistering removes each class's key but leaves the CLSID root itself.
    EXPECT_EQ(raiz.Abre(HKEY_CLASSES_ROOT, "CLSID"), ERROR_SUCCESS);
    std::unique_ptr<ITQCL_Extrato> objeto;
    // With the class gone, creation answers REGDB_E_CLASSNOTREG instead of starting a server.
    EXPECT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &objeto), REGDB_E_CLASSNOTREG);
}

TEST_F(Rivedu, ComoServicoContinuaAteSigterm) {
    // Registers as a service before the server is started the way a service is.
    ASSERT_EQ(Executa({"-Service"}), 0);
    const pid_t servidor = IniciaRiveduComoServico(RIVEDU_PATH);
    ASSERT_TRUE(Espera([&] { return ServidorAtende(socket_); }));
    {
        std::unique_ptr<ITQCL_Extrato> objeto;
        ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &objeto), S_OK);
        ASSERT_EQ(objeto->Inicializa("EMP1", 1, 1), S_OK);
    }
    // Answering all along, for as long as a plain server is given to end after its last object.
    EXPECT_FALSE(Espera([&] {
        // A false result means the socket answered and the process stayed alive throughout the
        // five seconds. waitpid with WNOHANG returns nonzero once the child has exited.
        return !ServidorAtende(socket_) || waitpid(servidor, nullptr, WNOHANG) != 0;
    })) << "o serviço terminou depois de liberar o último objeto";
    ::kill(servidor, SIGTERM);
    int estado = -1;
    ASSERT_EQ(waitpid(servidor, &estado, 0), servidor);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    EXPECT_FALSE(ServidorAtende(socket_));
}

TEST_F(Rivedu, RegistroDeTamanhoErradoEhRecusadoEOServidorContinua) {
    std::unique_ptr<ITQCL_Extrato> objeto;
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &objeto), S_OK);
    ASSERT_EQ(objeto->Inicializa("EMP1", 1, 1), S_OK);

    // A raw connection goes around the client proxies, so a record of the wrong size reaches the
    // server.
    std::shared_ptr<rivedu::ConexaoCliente> conexao;
    ASSERT_EQ(rivedu::ConexaoCliente::Conecta(socket_, &conexao), S_OK);
    const HRESULT hr = conexao->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto extrato = conexao->Fabrica().criaExtratoRequest().send().wait(espera).getObjeto();
        auto inicio = extrato.inicializaRequest();
        inicio.setBsName("EMP1");
        inicio.setIUsuario(1);
        EXPECT_EQ(inicio.send().wait(espera).getHr(), S_OK);
        auto pedido = extrato.gravaExRequest();
        pedido.setIFilial(1);
        pedido.setIConta(1);
        // A 100-byte record, which the server must refuse with E_INVALIDARG instead of storing.
        const char curto[100] = {};
        pedido.setRegExtratops(
            kj::arrayPtr(reinterpret_cast<const kj::byte*>(curto), sizeof curto));
        EXPECT_EQ(pedido.send().wait(espera).getHr(), E_INVALIDARG);
        auto lista = extrato.buscaRegistrosMovimentoRequest();
        // Two records are asked for with a one-position list, and the mismatch is refused too.
        lista.setLTamanho(2);
        lista.initPListaPosicao(1).set(0, 1);
        lista.initPListaRegExtratops(2 * sizeof(tagREGEXT_BANPS));
        return lista.send().wait(espera).getHr();
    });
    EXPECT_EQ(hr, E_INVALIDARG);
    int32_t n = -1;
    // The proxied object is still served afterwards, and account 1 holds no entry, so the refused
    // write stored nothing.
    EXPECT_EQ(objeto->BuscaQuantidadeMovimento(1, 1, 0, 0, &n), S_OK);
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(std::filesystem::exists(hives.Pasta().Em("dados/CLE00001.001")) &&
                 LeArquivo(hives.Pasta().Em("dados/CLE00001.001")).size() > 24);
}

// The first entry where two lists of entries differ (the length when they agree).
size_t PrimeiraDiferenca(const std::vector<tagREGEXT_BANPS>& a,
                         const std::vector<tagREGEXT_BANPS>& b) {
    // Assumes b is at least as long as a. Here both vectors have kEntradas elements.
    for (size_t i = 0; i < a.size(); ++i) {
        if (!MesmaEntrada(a[i], b[i])) {
            return i;
        }
    }
    return a.size();
}

// A statement of more entries than one call carries, written straight into its file: the count,
// the positions and the entries through the server are those in process, and so is a failure in
// the second part of the list with the entries read before it.
TEST_F(Rivedu, PeriodoMaiorQueUmaChamadaListaComoEmProcesso) {
    std::unique_ptr<ITQCL_Extrato> remoto;
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &remoto), S_OK);
    ASSERT_EQ(remoto->Inicializa("EMP1", 1, 1), S_OK);
    int32_t posicao = 0;
    ASSERT_EQ(remoto->GravaEx(1, 12, 0, Entrada("18/06/10", 1000, "A"), 0, &posicao), S_OK);
    ASSERT_EQ(remoto->GravaEx(1, 12, 0, Entrada("19/06/10", 2000, "B"), 0, &posicao), S_OK);
    // After two writes the file holds three records. The last two are the entries, copied below to
    // grow the file without going through the server.
    const std::string caminho = hives.Pasta().Em("dados/" + NomeArquivoExtrato("CLE", 12, 1));
    std::string arquivo = LeArquivo(caminho);
    ASSERT_EQ(arquivo.size(), 3 * sizeof(RegistroExtrato));
    const std::string duas = arquivo.substr(sizeof(RegistroExtrato));
    // Starting from the two written entries, each pass appends the pair A, B while n is below
    // kEntradas. With kEntradas 10, for example, passes at n = 2, 4, 6 and 8 give 2 + 8 = 10
    // entries, ending with B.
    constexpr int32_t kEntradas = static_cast<int32_t>(rivedu::kMaiorLista) + 50000;
    for (int32_t n = 2; n < kEntradas; n += 2) {
        arquivo += duas;
    }
    GravaArquivo(caminho, arquivo);

    RegistraServicosSuite();
    TQCL_Extrato local;
    ASSERT_EQ(local.Inicializa("EMP1", 1, 1), S_OK);
    EXPECT_EQ(QuantidadeMovimento(local), kEntradas);
    // The remote object was initialised before the file grew, yet it counts every entry, so the
    // count is read from the file at call time.
    EXPECT_EQ(QuantidadeMovimento(*remoto), kEntradas);

    std::vector<int32_t> posicoesRemotas(kEntradas);
    std::vector<int32_t> posicoesLocais(kEntradas);
    ASSERT_EQ(remoto->BuscaApenasPonteirosMovimento(1, 12, 0, 0, kEntradas, posicoesRemotas.data()),
              S_OK);
    ASSERT_EQ(local.BuscaApenasPonteirosMovimento(1, 12, 0, 0, kEntradas, posicoesLocais.data()),
              S_OK);
    // Positions are compared whole, then the Ex pointer records byte by byte.
    EXPECT_EQ(posicoesRemotas, posicoesLocais);
    std::vector<tagREG_PONTEIRO_EXTRATOS> ponteirosRemotos(kEntradas);
    std::vector<tagREG_PONTEIRO_EXTRATOS> ponteirosLocais(kEntradas);
    ASSERT_EQ(
        remoto->BuscaApenasPonteirosMovimentoEx(1, 12, 0, 0, kEntradas, ponteirosRemotos.data()),
        S_OK);
    ASSERT_EQ(local.BuscaApenasPonteirosMovimentoEx(1, 12, 0, 0, kEntradas, ponteirosLocais.data()),
              S_OK);
    EXPECT_EQ(std::memcmp(ponteirosRemotos.data(), ponteirosLocais.data(),
                          kEntradas * sizeof(tagREG_PONTEIRO_EXTRATOS)),
              0);

    std::vector<tagREGEXT_BANPS> viaServidor(kEntradas);
    std::vector<tagREGEXT_BANPS> emProcesso(kEntradas);
    // Both reads use the local positions, so any difference comes from the list crossing the
    // server in more than one call.
    ASSERT_EQ(remoto->BuscaRegistrosMovimento(1, 12, kEntradas, posicoesLocais.data(),
                                              viaServidor.data()),
              S_OK);
    ASSERT_EQ(
        local.BuscaRegistrosMovimento(1, 12, kEntradas, posicoesLocais.data(), emProcesso.data()),
        S_OK);
    EXPECT_EQ(PrimeiraDiferenca(viaServidor, emProcesso), viaServidor.size());
    // The last entry sits at position kEntradas and is a copy of B, which shows the whole grown
    // file was read.
    EXPECT_EQ(emProcesso.back().Posicao, static_cast<uint32_t>(kEntradas));
    EXPECT_STREQ(emProcesso.back().cHistBco, "B");
    viaServidor.assign(kEntradas, tagREGEXT_BANPS{});
    emProcesso.assign(kEntradas, tagREGEXT_BANPS{});
    ASSERT_EQ(remoto->BuscaRegistrosMovimentoEx(1, 12, kEntradas, ponteirosLocais.data(),
                                                viaServidor.data()),
              S_OK);
    ASSERT_EQ(local.BuscaRegistrosMovimentoEx(1, 12, kEntradas, ponteirosLocais.data(),
                                              emProcesso.data()),
              S_OK);
    EXPECT_EQ(PrimeiraDiferenca(viaServidor, emProcesso), viaServidor.size());

    // A position that does not exist in the second part: the same failure, the entries before it
    // read on both sides and those after it left alone.
    posicoesLocais[rivedu::kMaiorLista + 10] = 0;
    // Cleared again, so that entries left untouched after the failure show as zero on both sides.
    viaServidor.assign(kEntradas, tagREGEXT_BANPS{});
    emProcesso.assign(kEntradas, tagREGEXT_BANPS{});
    EXPECT_EQ(remoto->BuscaRegistrosMovimento(1, 12, kEntradas, posicoesLocais.data(),
                                              viaServidor.data()),
              E_INVALIDARG);
    EXPECT_EQ(
        local.BuscaRegistrosMovimento(1, 12, kEntradas, posicoesLocais.data(), emProcesso.data()),
        E_INVALIDARG);
    EXPECT_EQ(PrimeiraDiferenca(viaServidor, emProcesso), viaServidor.size());
    // Index kMaiorLista + 9 holds position kMaiorLista + 10, the last entry read before the zeroed
    // slot at index kMaiorLista + 10. Index kMaiorLista + 11 stays zero.
    EXPECT_EQ(emProcesso[rivedu::kMaiorLista + 9].Posicao,
              static_cast<uint32_t>(rivedu::kMaiorLista + 10));
    EXPECT_EQ(emProcesso[rivedu::kMaiorLista + 11].Posicao, 0U);

    // The reconciliation query answers its lists in one message: through the server, a list
    // longer than one message carries is refused with a clear error instead of failing on the way.
    tagARRAY_CONCILIACAO lista;
    // The refusal is kListaGrande, and the output list stays empty instead of half filled. In
    // process, the same query returns all kEntradas entries.
    EXPECT_EQ(remoto->BuscaConciliacao("T", "T", 0, CodificaData(30, 6, 2010), 0, 12, 1, &lista),
              kListaGrande);
    EXPECT_TRUE(lista.pListaExtratos.empty());
    ASSERT_EQ(local.BuscaConciliacao("T", "T", 0, CodificaData(30, 6, 2010), 0, 12, 1, &lista),
              S_OK);
    EXPECT_EQ(lista.pListaExtratos.size(), static_cast<size_t>(kEntradas));
}

// One object of each business class.
struct Objetos {
    std::unique_ptr<ITQCL_Extrato> extrato;
    std::unique_ptr<ITQCL_Conciliacao> conciliacao;
    std::unique_ptr<ITQCL_PropriedadesCBN> propriedades;
    std::unique_ptr<ITQCL_ImportacaoCBN> importacao;
    std::unique_ptr<ITQCL_Mestre> mestre;

    // The braced list runs all five calls left to right even after a failure. The loop keeps the
    // first failing result, so S_OK comes back only when every call succeeded.
    HRESULT Inicializa() const {
        HRESULT hr = S_OK;
        for (HRESULT h : {extrato->Inicializa("EMP1", 1, 1), conciliacao->Inicializa("EMP1", 1, 1),
                          propriedades->Inicializa("EMP1", 1, 1), importacao->Inicializa(),
                          mestre->Inicializa("EMP1", 1, 1)}) {
            hr = FAILED(hr) ? hr : h;
        }
        return hr;
    }
};

// A call with a null output pointer (or null list) to one of the objects.
struct ChamadaComNulo {
    const char* metodo;
    std::function<HRESULT(const Objetos&)> chama;
};

// Each case passes null where an output pointer or list is expected. Some cases set up state
// first, such as Le, which opens the statement and returns that failure if opening fails.
const ChamadaComNulo kChamadasComNulo[] = {
    {"Extrato::BuscaQuantidadeMovimento",
     [](const Objetos& o) { return o.extrato->BuscaQuantidadeMovimento(1, 12, 0, 0, nullptr); }},
    {"Extrato::BuscaQuantidadeFiliais",
     [](const Objetos& o) { return o.extrato->BuscaQuantidadeFiliais(nullptr); }},
    {"Extrato::BuscaApenasPonteirosMovimento",
     [](const Objetos& o) {
         return o.extrato->BuscaApenasPonteirosMovimento(1, 12, 0, 0, 2, nullptr);
     }},
    {"Extrato::BuscaRegistrosMovimento (registros)",
     [](const Objetos& o) {
         int32_t posicao = 1;
         return o.extrato->BuscaRegistrosMovimento(1, 12, 1, &posicao, nullptr);
     }},
    {"Extrato::BuscaRegistrosMovimento (posições)",
     [](const Objetos& o) {
         tagREGEXT_BANPS e{};
         return o.extrato->BuscaRegistrosMovimento(1, 12, 1, nullptr, &e);
     }},
    {"Extrato::Le",
     [](const Objetos& o) {
         const HRESULT hr = o.extrato->InicializaExtrato(12, 1);
         return FAILED(hr) ? hr : o.extrato->Le(1, nullptr);
     }},
    {"Extrato::GravaEx",
     [](const Objetos& o) {
         return o.extrato->GravaEx(1, 12, 0, Entrada("18/06/10", 500, "N"), 0, nullptr);
     }},
    {"Extrato::GetSaldo",
     [](const Objetos& o) { return o.extrato->GetSaldo(12, 0, 1, nullptr, nullptr); }},
    {"Extrato::GetSaldoConta",
     [](const Objetos& o) { return o.extrato->GetSaldoConta(1, 12, 0, nullptr); }},
    {"Extrato::GetChave", [](const Objetos& o) { return o.extrato->GetChave(nullptr); }},
    {"Extrato::BuscaConcCN",
     [](const Objetos& o) { return o.extrato->BuscaConcCN(nullptr, 0, 0); }},
    {"Extrato::BuscaConciliacao",
     [](const Objetos& o) {
         return o.extrato->BuscaConciliacao("T", "T", 0, 0, 0, 1, 1, nullptr);
     }},
    {"Conciliacao::Concilia",
     [](const Objetos& o) { return o.conciliacao->Concilia(1, 12, 0, 0, nullptr, nullptr); }},
    {"Conciliacao::BuscaMovimentoConciliado",
     [](const Objetos& o) { return o.conciliacao->BuscaMovimentoConciliado(1, nullptr); }},
    {"PropriedadesCBN::BuscaQuantidadeHistoricos",
     [](const Objetos& o) { return o.propriedades->BuscaQuantidadeHistoricos(nullptr); }},
    {"PropriedadesCBN::LePropriedade",
     [](const Objetos& o) { return o.propriedades->LePropriedade(nullptr); }},
    {"PropriedadesCBN::BuscaApenasPonteirosHistoricos",
     [](const Objetos& o) { return o.propriedades->BuscaApenasPonteirosHistoricos(2, nullptr); }},
    {"ImportacaoCBN::BuscaQuantidadeLeiautes",
     [](const Objetos& o) { return o.importacao->BuscaQuantidadeLeiautes(nullptr); }},
    {"ImportacaoCBN::LeLeiaute",
     [](const Objetos& o) { return o.importacao->LeLeiaute(1, nullptr); }},
    {"ImportacaoCBN::ExisteLayout",
     [](const Objetos& o) { return o.importacao->ExisteLayout("X", nullptr, nullptr); }},
    {"Mestre::Le", [](const Objetos& o) { return o.mestre->Le(nullptr); }},
    {"Mestre::BuscaQuantProTesBan",
     [](const Objetos& o) { return o.mestre->BuscaQuantProTesBan(nullptr); }},
    {"Mestre::GravaHisCCF", [](const Objetos& o) { return o.mestre->GravaHisCCF(nullptr); }},
};

// A null output pointer gets through the server the answer the object gives in process.
TEST_F(Rivedu, PonteiroNuloTemARespostaDoProcesso) {
    Objetos remotos;
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &remotos.extrato), S_OK);
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Conciliacao, &remotos.conciliacao), S_OK);
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_PropriedadesCBN, &remotos.propriedades), S_OK);
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_ImportacaoCBN, &remotos.importacao), S_OK);
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Mestre, &remotos.mestre), S_OK);
    ASSERT_EQ(remotos.Inicializa(), S_OK);
    int32_t posicao = 0;
    ASSERT_EQ(remotos.extrato->GravaEx(1, 12, 0, Entrada("18/06/10", 1000, "A"), 0, &posicao),
              S_OK);

    RegistraServicosSuite();
    const rivedu::CatalogoImplementacoes catalogo = CatalogoRivedu();
    // The in-process objects come straight from the implementation catalog instead of through
    // activation, so each case has an answer to compare against.
    const Objetos locais{catalogo.extrato(), catalogo.conciliacao(), catalogo.propriedades(),
                         catalogo.importacao(), catalogo.mestre()};
    ASSERT_EQ(locais.Inicializa(), S_OK);

    int recusadas = 0;
    for (const auto& caso : kChamadasComNulo) {
        const HRESULT emProcesso = caso.chama(locais);
        // The remote answer must equal the in-process one, whatever that answer is.
        EXPECT_EQ(caso.chama(remotos), emProcesso) << caso.metodo;
        recusadas += emProcesso == E_POINTER;
    }
    // At least one case must be an E_POINTER refusal, so the test cannot pass only because every
    // call fails the same other way.
    EXPECT_GT(recusadas, 0);
}

TEST_F(Rivedu, OutroUsuarioNaoAlcancaOSocket) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "precisa de root para agir como outro usuário";
    }
    std::unique_ptr<ITQCL_Extrato> objeto;
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &objeto), S_OK);
    const pid_t filho = fork();
    if (filho == 0) {
        // The group goes before the user, because once setuid drops root, setgid is no longer
        // allowed. Exit code 2 marks a failed switch.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            _exit(2);
        }
        // A plain connect: the parent's event loop must not be touched from the child.
        sockaddr_un endereco{};
        endereco.sun_family = AF_UNIX;
        std::strncpy(endereco.sun_path, socket_.c_str(), sizeof endereco.sun_path - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Exit 0 means the connect was refused, the expected outcome. Exit 1 means the other user
        // reached the socket.
        _exit(::connect(fd, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0 ? 1 : 0);
    }
    int estado = -1;
    ASSERT_EQ(waitpid(filho, &estado, 0), filho);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    int32_t n = -1;
    // The server still serves this client after the refused attempt.
    ASSERT_EQ(objeto->Inicializa("EMP1", 1, 1), S_OK);
    EXPECT_EQ(objeto->BuscaQuantidadeMovimento(1, 1, 0, 0, &n), S_OK);
}

}  // namespace

namespace {

// A folder the user "nobody" owns and only it reaches.
std::string PastaDeNinguem(const std::string& caminho) {
    // owner_all leaves read, write and execute for the owner only, and chown then hands the folder
    // to 65534. A chown failure is ignored.
    std::filesystem::create_directories(caminho);
    std::filesystem::permissions(caminho, std::filesystem::perms::owner_all);
    (void)!::chown(caminho.c_str(), 65534, 65534);
    return caminho;
}

// The service runs on its own socket; a user outside its group cannot reach it and gets a server
// of its own instead of a failure.
TEST_F(Rivedu, UsuarioForaDoGrupoDoServicoUsaUmServidorProprio) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "precisa de root para agir como outro usuário";
    }
    ::unsetenv("VOZ_RIVEDU_SOCKET");
    // With VOZ_RIVEDU_SOCKET unset, the service listens on the path VOZ_RIVEDU_SOCKET_SERVICO
    // names, inside the temporary folder.
    const std::string socketServico = hives.Pasta().Em("servico/rivedu.sock");
    ::setenv("VOZ_RIVEDU_SOCKET_SERVICO", socketServico.c_str(), 1);
    ASSERT_EQ(Executa({"-Service"}), 0);
    const pid_t servico = IniciaRiveduComoServico(RIVEDU_PATH);
    ASSERT_TRUE(Espera([&] { return ServidorAtende(socketServico); }));
    // The other user reads the installation's registry, nothing more.
    std::filesystem::permissions(hives.Pasta().Caminho(), std::filesystem::perms::owner_all |
                                                              std::filesystem::perms::group_exec |
                                                              std::filesystem::perms::others_exec);
    // The machine hive becomes readable by others so the other user can look up the registration.
    // Others get only execute on the folder above, enough to reach the hive but not to list the
    // folder.
    std::filesystem::permissions(hives.Maquina(), std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_write |
                                                      std::filesystem::perms::others_read);
    // The other user's runtime folder, where its own server's socket is expected under
    // vozerovire/rivedu.sock.
    const std::string runtime = PastaDeNinguem(hives.Pasta().Em("ninguem"));
    const pid_t cliente = fork();
    if (cliente == 0) {
        // setgroups(0, nullptr) drops root's supplementary groups first, so the child is outside
        // the service's group.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
            _exit(2);
        }
        // A checkout in a folder only its owner opens (/root) cannot start a server of its own.
        if (::access(RIVEDU_PATH, X_OK) != 0) {
            _exit(5);
        }
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        // Exit codes: 2 the user switch failed, 5 the program cannot be run, 1 creation failed, 4
        // creation succeeded with no socket in its runtime folder, 0 a server of its own.
        int codigo = 3;
        // A fresh thread: the event loop inherited from the parent is not this process's own.
        std::thread([&codigo, &runtime] {
            std::unique_ptr<ITQCL_Extrato> objeto;
            codigo = rivedu::CriaInstancia(CLSID_TQCL_Extrato, &objeto) != S_OK     ? 1
                     : std::filesystem::exists(runtime + "/vozerovire/rivedu.sock") ? 0
                                                                                    : 4;
        }).join();
        _exit(codigo);
    }
    // The service is stopped before the checks, whatever the child's result, so no server outlives
    // the test.
    const int codigo = EsperaFilho(cliente, 60s);
    ::kill(servico, SIGTERM);
    waitpid(servico, nullptr, 0);
    ::unsetenv("VOZ_RIVEDU_SOCKET_SERVICO");
    // Code 5 means the build's file permissions kept the test from running, so it is skipped
    // instead of failed.
    if (codigo == 5) {
        GTEST_SKIP() << "o programa rivedu desta compilação não é executável por outro usuário";
    }
    EXPECT_EQ(codigo, 0) << "1: sem servidor; 4: não foi o servidor próprio";
}

}  // namespace
