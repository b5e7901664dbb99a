/*
 * Builds and drives a load test on loopback. Prepara installs the server machine's company,
 * service and certificates, gives each desktop a certificate, a hive, a statement file and an
 * environment of its own, and only then starts rivedu and waits for its TCP port. Executa spawns
 * every desktop's import at once, reaps children without blocking, chains each successful import
 * into its reconciliation, and kills whatever outlives the limit. Confere stops the server and
 * reads each account back through TQCL_Extrato. The calls must come in the order Prepara, Executa,
 * Confere.
 */
#include "client/cli/escritorio_carga.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "foundation/dates.h"
#include "foundation/registry.h"
#include "server/host/rpc/tcp_socket.h"
#include "server/statements/tqcl_extrato.h"
#include "suite/instalacao_temporaria.h"
#include "suite/registra_servicos.h"

// Needed to copy this process's environment into each desktop's own.
extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr const char* kEmpresa = "Escritório em Carga";
// The bank accounts are chart accounts kPrimeiraConta, kPrimeiraConta + 1, ...
constexpr uint16_t kPrimeiraConta = 101;
constexpr const char* kLeiaute = "Texto separado por ; (CSV)";

// Entry i (from 0) of every statement file: its day of June 2010, document, sign and amount.
int Dia(int i) {
    // Entry i falls on day 1 + i % 30, so the 1,000 entries wrap through June's 30 days; i = 45
    // gives day 16.
    return 1 + i % 30;
}
int Documento(int i) {
    // Documents are numbered from 1, which is why ConfereConta turns a document back into its
    // position with Documento - 1.
    return i + 1;
}
bool Credito(int i) {
    return i % 2 == 0;
}
std::string Valor(int i) {
    // The amount in cents is 100 + i, written with a decimal comma: i = 0 gives "1,00" and i = 999
    // gives "10,99".
    const int centavos = 100 + i;
    char texto[24];
    std::snprintf(texto, sizeof texto, "%d,%02d", centavos / 100, centavos % 100);
    return texto;
}
bool TemTesouraria(int i) {
    // Positions 9, 19, 29 and so on have no treasury entry: 100 of the 1,000, which leaves the 900
    // that kConciliaveisPorDesktop expects.
    return i % 10 != 9;
}
std::string Data(int i) {
    char texto[16];
    std::snprintf(texto, sizeof texto, "%02d/06/2010", Dia(i));
    return texto;
}

std::string ArquivoExtrato() {
    // The header line, then one CRLF-terminated line per entry, with fields in the header's order.
    std::string texto = "data;documento;sinal;valor;histórico\r\n";
    for (int i = 0; i < kLinhasPorDesktop; ++i) {
        texto += Data(i) + ";" + std::to_string(Documento(i)) + ";" + (Credito(i) ? "C" : "D") +
                 ";" + Valor(i) + ";LANCAMENTO " + std::to_string(i) + "\r\n";
    }
    return texto;
}

// The company file: one branch, one user, the bank accounts and their treasury.
std::string Cadastro(int contas) {
    std::ostringstream json;
    json
        << R"({"empresa": {"razao_social": "Escritório em Carga Ltda.", "periodo_inicial": )"
        << R"("01/01/2010", "periodo_final": "31/12/2010", "inicio_conciliacao": "01/05/2010", )"
        << R"("ano_quatro_digitos": false, "usa_codigo_movimento": true, "classes_credoras": [2]},)"
        << R"("filiais": [{"numero": 1, "codigo": 1, "nome": "MATRIZ"}],)"
        << R"("usuarios": [{"numero": 1, "nome": "Ana", "supervisor": true, )"
        << R"("permissao_contabil": true, "acessos": [2, 3], "filiais": [1]}],)"
        << R"("historicos": [{"numero": 1, "codigo": "001", "descricao": "LANCAMENTO *N"}],)"
        << R"("plano_contas": [{"numero": 1, "classificacao": "1", "codigo": "1", )"
        << R"("nome": "ATIVO", "tipo": "T"}, {"numero": 2, "classificacao": "1.1", )"
        << R"("codigo": "1.1", "nome": "DISPONÍVEL", "tipo": "G"})";
    // Each bank account becomes an analytic chart account "1.1.n" under DISPONÍVEL. Its number
    // doubles as the chart number, so desktop d's account 101 + d exists here.
    for (int c = 0; c < contas; ++c) {
        const std::string n = std::to_string(kPrimeiraConta + c);
        json << R"(, {"numero": )" << n << R"(, "classificacao": "1.1.)" << n << R"(", "codigo": )"
             << R"("1.1.)" << n << R"(", "nome": "BANCO )" << n
             << R"(", "tipo": "A", "caracteristica": 2})";
    }
    json << R"(], "contas_bancarias": [)";
    for (int c = 0; c < contas; ++c) {
        // The bank number is 10000 + c. The comma comes only before the second and later entries.
        json << (c ? ", " : "") << R"({"conta": )" << kPrimeiraConta + c
             << R"(, "banco": "001", "agencia": "1234", "numero": ")" << 10000 + c
             << R"(", "filiais": [1], "saldo_inicial": "0,00", "data_saldo_inicial": )"
             << R"("31/05/2010"})";
    }
    json << R"(], "tesouraria": [)";
    bool primeiro = true;
    for (int c = 0; c < contas; ++c) {
        // For every account, each statement entry that TemTesouraria keeps gets a treasury entry
        // with the same date, document and amount. Credits go to conta_entrada and debits to
        // conta_saida, giving 900 per account.
        for (int i = 0; i < kLinhasPorDesktop; ++i) {
            if (!TemTesouraria(i)) {
                continue;
            }
            json << (primeiro ? "" : ",\n") << R"({"data_lancamento": ")" << Data(i)
                 << R"(", "data_disponibilidade": ")" << Data(i) << R"(", "documento": ")"
                 << Documento(i) << R"(", "valor": ")" << Valor(i) << R"(", "filial": 1, )"
                 << (Credito(i) ? R"("conta_entrada": )" : R"("conta_saida": )")
                 << kPrimeiraConta + c << R"(, "historico": 1, "complemento": "DESKTOP )" << c
                 << " LANCAMENTO " << i << R"("})";
            // A flag is used rather than c or i, because skipped positions mean neither tells
            // whether something was already written.
            primeiro = false;
        }
    }
    json << "]}";
    return json.str();
}

// While it lives, the registry of this process is that of the machine whose hives are in `pasta`.
class NaMaquina {
  public:
    // Saves both registry variables, then points them at the hive files in `pasta`. Any child
    // started meanwhile inherits that machine's registry.
    explicit NaMaquina(const PastaTemporaria& pasta)
        : maquina_(std::getenv("VOZ_REGISTRY_MACHINE")),
          usuario_(std::getenv("VOZ_REGISTRY_USER")) {
        ::setenv("VOZ_REGISTRY_MACHINE", pasta.Em("machine.reg").c_str(), 1);
        ::setenv("VOZ_REGISTRY_USER", pasta.Em("user.reg").c_str(), 1);
    }
    // Puts back the values saved by the constructor.
    ~NaMaquina() {
        ::setenv("VOZ_REGISTRY_MACHINE", maquina_.c_str(), 1);
        ::setenv("VOZ_REGISTRY_USER", usuario_.c_str(), 1);
    }
    NaMaquina(const NaMaquina&) = delete;
    NaMaquina& operator=(const NaMaquina&) = delete;

  private:
    const std::string maquina_;
    const std::string usuario_;
};

std::string Falhou(const std::string& passo, const SaidaPrograma& saida) {
    // Empty on exit code 0, so callers only test for emptiness. Otherwise the step, the code and
    // the program's output.
    return saida.codigo == 0
               ? ""
               : passo + " falhou (" + std::to_string(saida.codigo) + "): " + saida.texto;
}

}  // namespace

// One per desktop. It is owned through unique_ptr in lista_, so the raw pointers that Executa
// keeps in its map stay valid.
struct EscritorioEmCarga::Desktop {
    int numero = 0;
    uint16_t conta = 0;
    PastaTemporaria pasta;
    std::vector<std::string> ambiente;
    // The step running (0 importing, 1 reconciling), and its process.
    int passo = 0;
    // -1 until a step is spawned. Each step replaces it with the new child's pid.
    pid_t pid = -1;
    std::chrono::steady_clock::time_point inicio;
    bool terminou = false;

    // Depends on passo, so Executa must read the output before switching to step 1.
    std::string Saida() const { return pasta.Em(passo == 0 ? "importar.txt" : "conciliar.txt"); }
    std::vector<std::string> Argumentos() const {
        const std::vector<std::string> periodo{
            "--empresa",           kEmpresa,   "--filial",   "1",     "--conta",
            std::to_string(conta), "--inicio", "01/06/2010", "--fim", "30/06/2010"};
        // argv[0] is the program's full path, because posix_spawn does not search PATH.
        std::vector<std::string> args{CONCILIACAO_PATH};
        if (passo == 0) {
            args.insert(args.end(),
                        {"importar", "--leiaute", kLeiaute, "--arquivo", pasta.Em("extrato.csv")});
        } else {
            args.push_back("conciliar");
        }
        // Both steps get the same company, branch, account and June period after their own
        // options.
        args.insert(args.end(), periodo.begin(), periodo.end());
        return args;
    }
    // What the step must print to have done all its work.
    std::string Esperado() const {
        // With 1,000 lines the import must print "importadas: 1000; recusadas: 0". The
        // reconciliation must print "900 lançamento(s) conciliado(s) agora; 100 em aberto de
        // 1000".
        return passo == 0 ? "importadas: " + std::to_string(kLinhasPorDesktop) + "; recusadas: 0"
                          : std::to_string(kConciliaveisPorDesktop) +
                                " lançamento(s) conciliado(s) agora; " +
                                std::to_string(kLinhasPorDesktop - kConciliaveisPorDesktop) +
                                " em aberto de " + std::to_string(kLinhasPorDesktop);
    }
    // Starts the step in a process group of its own, its output in the desktop's folder.
    bool Inicia() {
        std::vector<std::string> args = Argumentos();
        std::vector<char*> argv;
        // argv points into args' and ambiente's buffers, so those vectors must live until
        // posix_spawn returns.
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& v : ambiente) {
            envp.push_back(v.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        // The open of fd 1 must come before the dup2, so that stderr joins stdout in the same
        // truncated file.
        posix_spawn_file_actions_addopen(&acoes, 1, Saida().c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&acoes, 1, 2);
        posix_spawnattr_t atributos;
        posix_spawnattr_init(&atributos);
        // Process group 0 means a new group whose id is the child's pid, so a timeout can
        // kill(-pid) the child together with anything it started.
        posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&atributos, 0);
        inicio = std::chrono::steady_clock::now();
        // posix_spawn returns an error number instead of setting errno, and fills pid only on
        // success.
        const int erro = posix_spawn(&pid, argv[0], &acoes, &atributos, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&acoes);
        posix_spawnattr_destroy(&atributos);
        return erro == 0;
    }
};

EscritorioEmCarga::EscritorioEmCarga(int desktops) : desktops_(desktops) {}

EscritorioEmCarga::~EscritorioEmCarga() {
    // After stopping the server, clears the two variables that PreparaServidor and Executa's
    // callers set in this process.
    ParaServidor();
    ::unsetenv("VOZ_RIVEDU_SOCKET");
    ::unsetenv("VOZ_SYSTEMD_DIR");
}

std::string EscritorioEmCarga::Prepara() {
    if (std::string erro = PreparaServidor(); !erro.empty()) {
        return erro;
    }
    // Desktop d gets account 101 + d, matching the accounts Cadastro wrote for desktops_. The
    // first failure returns, and the failing desktop is not kept.
    for (int d = 0; d < desktops_; ++d) {
        auto desktop = std::make_unique<Desktop>();
        desktop->numero = d;
        desktop->conta = static_cast<uint16_t>(kPrimeiraConta + d);
        if (std::string erro = PreparaDesktop(*desktop); !erro.empty()) {
            return "desktop " + std::to_string(d) + ": " + erro;
        }
        lista_.push_back(std::move(desktop));
    }
    // Started last, after every desktop certificate exists.
    return IniciaServidor();
}

std::string EscritorioEmCarga::PreparaServidor() {
    socketServidor_ = UsaSocketTemporario(servidor_.Pasta());
    ::setenv("VOZ_SYSTEMD_DIR", servidor_.Pasta().Em("systemd").c_str(), 1);
    const std::string cadastro = servidor_.Pasta().Em("empresa.json");
    // The company file must be written before InstalaComEmpresa reads it.
    GravaArquivo(cadastro, Cadastro(desktops_));
    std::string erro;
    if (FAILED(InstalaComEmpresa(servidor_.Pasta(), kEmpresa, cadastro, erro))) {
        return "instalação do servidor: " + erro;
    }
    const std::string pki = servidor_.Pasta().Em("pki");
    // The port is picked before vozrede records it in the server certificate.
    porta_ = PortaTcpLivre();
    // Runs in order: install the suite, register rivedu as a service, make the CA, make the server
    // certificate. The first nonzero exit stops the sequence.
    for (const auto& [programa, args] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{
             {VOZSUITE_PATH, {"instalar", servidor_.Pasta().Em("instalacao")}},
             {RIVEDU_PATH, {"-Service"}},
             {VOZREDE_PATH, {"ac", "--pasta", pki}},
             {VOZREDE_PATH,
              {"servidor", "--pasta", pki, "--nome", "servidor1", "--endereco", "127.0.0.1",
               "--porta", std::to_string(porta_), "--escuta", "127.0.0.1"}},
         }) {
        if (std::string falha = Falhou(programa + " " + args[0], ExecutaPrograma(programa, args));
            !falha.empty()) {
            return falha;
        }
    }
    return "";
}

std::string EscritorioEmCarga::PreparaDesktop(Desktop& desktop) {
    const PastaTemporaria& pasta = desktop.pasta;
    const std::string pki = servidor_.Pasta().Em("pki");
    const std::string nome = "desktop" + std::to_string(desktop.numero);
    if (std::string falha =
            Falhou("vozrede desktop",
                   ExecutaPrograma(VOZREDE_PATH, {"desktop", "--pasta", pki, "--nome", nome}));
        !falha.empty()) {
        return falha;
    }
    if (std::string falha =
            Falhou("vozrede configura-desktop",
                   [&] {
                       // Only while configura-desktop runs, the child sees the desktop's hive;
                       // this process's variables are restored when the lambda returns.
                       const NaMaquina naDesktop(pasta);
                       return ExecutaPrograma(
                           VOZREDE_PATH,
                           {"configura-desktop", "--servidor", "127.0.0.1", "--porta",
                            std::to_string(porta_), "--ac", pki + "/ac.crt", "--certificado",
                            pki + "/desktops/" + nome + ".crt", "--chave",
                            pki + "/desktops/" + nome + ".key", "--destino", pasta.Em("rede")});
                   }());
        !falha.empty()) {
        return falha;
    }
    GravaArquivo(pasta.Em("extrato.csv"), ArquivoExtrato());
    // Copies the environment minus the registry and socket variables, so the desktop's own values
    // appended below are the only ones.
    for (char** v = environ; *v; ++v) {
        const std::string_view variavel(*v);
        if (!variavel.starts_with("VOZ_REGISTRY_") && !variavel.starts_with("VOZ_RIVEDU_SOCKET=")) {
            desktop.ambiente.emplace_back(variavel);
        }
    }
    desktop.ambiente.push_back("VOZ_REGISTRY_MACHINE=" + pasta.Em("machine.reg"));
    desktop.ambiente.push_back("VOZ_REGISTRY_USER=" + pasta.Em("user.reg"));
    // The desktop has no server of its own.
    desktop.ambiente.push_back("VOZ_RIVEDU_SOCKET=" + pasta.Em("nenhum.sock"));
    return "";
}

std::string EscritorioEmCarga::IniciaServidor() {
    const std::string maquina = servidor_.Maquina();
    const std::string usuario = servidor_.Usuario();
    // rivedu runs with the server's hive and the socket from PreparaServidor.
    pid_ = IniciaRiveduComoServico(RIVEDU_PATH, {{"VOZ_REGISTRY_MACHINE", maquina},
                                                 {"VOZ_REGISTRY_USER", usuario},
                                                 {"VOZ_RIVEDU_SOCKET", socketServidor_}});
    // Polls up to 500 times, each a connect with a one-second timeout and then a 10 ms sleep. The
    // first accepted connection is closed at once.
    for (int i = 0; i < 500; ++i) {
        if (const int fd = rivedu::ConectaTcp("127.0.0.1", porta_, 1000ms); fd >= 0) {
            ::close(fd);
            return "";
        }
        std::this_thread::sleep_for(10ms);
    }
    return "o servidor não atendeu na porta " + std::to_string(porta_);
}

void EscritorioEmCarga::ParaServidor() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        // Reset, so that the destructor after Confere does not signal or wait a second time.
        pid_ = -1;
    }
}

long EscritorioEmCarga::MemoriaServidorKb(const std::string& campo) const {
    // Lines look like "VmHWM:   12345 kB". strtol skips the spaces and stops at " kB". An
    // unreadable file or a missing field gives -1.
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string linha; std::getline(status, linha);) {
        if (linha.starts_with(campo + ":")) {
            return std::strtol(linha.c_str() + campo.size() + 1, nullptr, 10);
        }
    }
    return -1;
}

ResultadoCarga EscritorioEmCarga::Executa(std::chrono::seconds limite) {
    ResultadoCarga resultado;
    const auto inicio = std::chrono::steady_clock::now();
    std::map<pid_t, Desktop*> rodando;
    // Records one failure and marks the desktop finished. The hive value is read from this
    // process's registry at that moment.
    const auto falha = [&](Desktop& d, const std::string& motivo) {
        // The server names in its hive the last data file that failed.
        const std::string arquivo =
            LeTextoRegistro(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Erros", "Arquivo", "");
        resultado.falhas.push_back("desktop " + std::to_string(d.numero) + ", " +
                                   (d.passo == 0 ? "importar" : "conciliar") + ": " + motivo +
                                   "(último arquivo com erro no servidor: " + arquivo + ")");
        d.terminou = true;
    };
    // A desktop that cannot be spawned never enters rodando and is counted at once.
    const auto inicia = [&](Desktop& d) {
        if (d.Inicia()) {
            rodando[d.pid] = &d;
        } else {
            falha(d, "o programa não pôde ser iniciado");
        }
    };
    for (auto& d : lista_) {
        inicia(*d);
    }
    while (!rodando.empty()) {
        int estado = 0;
        // Reaps any child, the server included. It returns 0 while children are running but none
        // has exited.
        const pid_t pid = ::waitpid(-1, &estado, WNOHANG);
        if (pid == 0 || (pid < 0 && errno == EINTR)) {
            if (std::chrono::steady_clock::now() - inicio > limite) {
                // On timeout every remaining group is killed, its leader reaped, and the desktop
                // counted as failed.
                for (auto& [p, d] : rodando) {
                    ::kill(-p, SIGKILL);
                    ::waitpid(p, nullptr, 0);
                    falha(*d, "não terminou no tempo");
                }
                rodando.clear();
                break;
            }
            std::this_thread::sleep_for(2ms);
            continue;
        }
        if (pid < 0) {
            // Other errors, such as having no children left, end the loop.
            break;
        }
        // The server's death is recorded, and the desktops keep being reaped.
        if (pid == pid_) {
            pid_ = -1;
            resultado.falhas.push_back("o servidor terminou durante a carga");
            continue;
        }
        const auto achado = rodando.find(pid);
        if (achado == rodando.end()) {
            continue;
        }
        Desktop& d = *achado->second;
        rodando.erase(achado);
        (d.passo == 0 ? resultado.importacoes : resultado.conciliacoes)
            .push_back(std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - d.inicio));
        const std::string texto = LeArquivo(d.Saida());
        // A death by signal counts as code -1.
        const int codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
        // Fails on a nonzero code or a missing summary. A good import immediately starts the
        // reconciliation on the same Desktop under a new pid.
        if (codigo != 0 || texto.find(d.Esperado()) == std::string::npos) {
            falha(d, "saída " + std::to_string(codigo) + ": " + texto);
        } else if (d.passo == 0) {
            d.passo = 1;
            inicia(d);
        } else {
            d.terminou = true;
        }
    }
    resultado.duracao = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - inicio);
    // The memory figures are read only while the server still runs.
    if (pid_ > 0) {
        resultado.picoMemoriaServidorKb = MemoriaServidorKb("VmHWM");
        resultado.memoriaServidorAoFimKb = MemoriaServidorKb("VmRSS");
    }
    return resultado;
}

std::vector<std::string> EscritorioEmCarga::Confere() {
    // The server is stopped and the suite's services registered before TQCL_Extrato reads the
    // accounts in this process.
    ParaServidor();
    RegistraServicosSuite();
    std::vector<std::string> problemas;
    for (const auto& d : lista_) {
        for (std::string& p : ConfereConta(d->conta)) {
            problemas.push_back("conta " + std::to_string(d->conta) + ": " + p);
        }
    }
    return problemas;
}

std::vector<std::string> EscritorioEmCarga::ConfereConta(uint16_t conta) {
    TQCL_Extrato extrato;
    tagARRAY_CONCILIACAO junho;
    const uint16_t inicio = CodificaData(1, 6, 2010);
    if (FAILED(extrato.Inicializa(kEmpresa, 1, 1)) ||
        FAILED(extrato.BuscaConciliacao("", "", inicio, CodificaData(30, 6, 2010), inicio, conta, 1,
                                        &junho))) {
        return {"os lançamentos não puderam ser lidos"};
    }
    // Each kind of problem counted, with the first case found.
    std::map<std::string, std::pair<int, std::string>> contagem;
    // Counts each kind and keeps its first case. The map orders the result by kind.
    const auto problema = [&](const std::string& tipo, const std::string& caso) {
        auto& [vezes, primeiro] = contagem[tipo];
        if (vezes++ == 0) {
            primeiro = caso;
        }
    };
    std::map<int32_t, int> documentos;
    std::set<uint32_t> numeros;
    for (const tagREGEXT_BANPS& e : junho.pListaExtratos) {
        const std::string caso = "documento " + std::to_string(e.Documento);
        const int i = e.Documento - 1;
        // Repeated documents, or documents outside 1 to 1,000, are counted and skipped from the
        // other checks.
        if (++documentos[e.Documento] > 1 || i < 0 || i >= kLinhasPorDesktop) {
            problema("lançamentos repetidos ou estranhos ao arquivo", caso);
            continue;
        }
        // Reconciled means type 'A' with a nonzero number. Positions with a treasury entry must be
        // reconciled, and the others must have type 0.
        const bool conciliado = e.cTipoConciliacao == 'A' && e.lNumeroConciliacao != 0;
        if (conciliado != TemTesouraria(i) || (!conciliado && e.cTipoConciliacao != 0)) {
            problema("lançamentos conciliados de outro modo que o esperado", caso);
        }
        if (conciliado && !numeros.insert(e.lNumeroConciliacao).second) {
            problema("números de conciliação em dois lançamentos do extrato",
                     std::to_string(e.lNumeroConciliacao));
        }
    }
    // Distinct documents must number 1,000; 999 means one entry is missing.
    if (documentos.size() != static_cast<size_t>(kLinhasPorDesktop)) {
        problema("extratos sem todos os lançamentos do arquivo",
                 std::to_string(documentos.size()) + " documentos");
    }
    std::set<uint32_t> daTesouraria;
    for (const tagREG_TESOURARIA_CONCILIACAO& t : junho.pListaTesouraria) {
        // Reads the number on whichever side, entry or exit, holds this account.
        const int32_t numero =
            t.iPonteiroContaEnt == conta ? t.lNumeroConciliacaoEnt : t.lNumeroConciliacaoSai;
        if (numero == 0) {
            problema("lançamentos da tesouraria em aberto",
                     std::string("documento ") + t.cNumeroDocumento);
        } else if (!daTesouraria.insert(static_cast<uint32_t>(numero)).second) {
            problema("números de conciliação em dois lançamentos da tesouraria",
                     std::to_string(numero));
        }
    }
    // The two sets must be equal, so every number pairs one statement entry with one treasury
    // entry.
    if (daTesouraria != numeros) {
        problema("números do extrato diferentes dos da tesouraria",
                 std::to_string(numeros.size()) + " no extrato, " +
                     std::to_string(daTesouraria.size()) + " na tesouraria");
    }
    std::vector<std::string> problemas;
    for (const auto& [tipo, vezes] : contagem) {
        // Gives, for example, "3 lançamentos da tesouraria em aberto (o primeiro: documento 10)".
        problemas.push_back(std::to_string(vezes.first) + " " + tipo +
                            " (o primeiro: " + vezes.second + ")");
    }
    return problemas;
}
