#include "server/host/server_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "foundation/descritor.h"
#include "server/host/connection_limits.h"
#include "server/host/process_counter.h"
#include "server/host/registration.h"
#include "server/host/rpc/endpoint.h"
#include "server/host/rpc/serve_connection.h"
#include "server/host/rpc/serve_tls.h"
#include "server/host/rpc/tcp_socket.h"
#include "server/host/rpc/unix_stream.h"
#include "server/host/tls_endpoint.h"

namespace {

// Written to wake the main loop: by the signal handler, and when the last object goes.
int g_despertador[2] = {-1, -1};

void AoReceberSinal(int) {
    const char c = 't';
    (void)!::write(g_despertador[1], &c, 1);
}

void Desperta(char motivo) {
    (void)!::write(g_despertador[1], &motivo, 1);
}

void Registra(bool servico, const char* texto) {
    if (servico) {
        openlog(kNomeServico, LOG_PID, LOG_DAEMON);
        syslog(LOG_INFO, "%s", texto);
        closelog();
    } else {
        std::printf("%s\n", texto);
        std::fflush(stdout);
    }
}

gid_t GrupoServico() {
    const group* g = ::getgrnam(rivedu::kGrupoServico);
    return g ? g->gr_gid : static_cast<gid_t>(-1);
}

// The socket's folder must belong to this user and be closed to everybody else (the service
// opens it to its group).
bool PreparaPasta(const std::string& pasta, bool servico, std::string* erro) {
    ::mkdir(pasta.c_str(), servico ? 0750 : 0700);
    struct stat st {};
    if (::stat(pasta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *erro = "pasta do socket inacessível: " + pasta;
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        *erro = "a pasta do socket pertence a outro usuário: " + pasta;
        return false;
    }
    if (servico) {
        if (const gid_t grupo = GrupoServico(); grupo != static_cast<gid_t>(-1)) {
            (void)!::chown(pasta.c_str(), static_cast<uid_t>(-1), grupo);
        }
        ::chmod(pasta.c_str(), 0750);
    } else if ((st.st_mode & 0077) != 0) {
        *erro = "a pasta do socket está aberta a outros usuários: " + pasta;
        return false;
    }
    return true;
}

// The connecting user when it may connect: this user and root; a service also admits the members
// of its group.
std::optional<uid_t> UsuarioAceito(int fd, bool servico) {
    ucred credencial{};
    socklen_t tamanho = sizeof credencial;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credencial, &tamanho) != 0) {
        return std::nullopt;
    }
    if (credencial.uid == ::geteuid() || credencial.uid == 0) {
        return credencial.uid;
    }
    const gid_t grupo = GrupoServico();
    if (!servico || grupo == static_cast<gid_t>(-1)) {
        return std::nullopt;
    }
    char buffer[4096];
    passwd pw{};
    passwd* achado = nullptr;
    if (::getpwuid_r(credencial.uid, &pw, buffer, sizeof buffer, &achado) != 0 || !achado) {
        return credencial.gid == grupo ? std::optional(credencial.uid) : std::nullopt;
    }
    int quantidade = 64;
    std::vector<gid_t> grupos(static_cast<size_t>(quantidade));
    if (::getgrouplist(pw.pw_name, pw.pw_gid, grupos.data(), &quantidade) < 0) {
        return credencial.gid == grupo ? std::optional(credencial.uid) : std::nullopt;
    }
    grupos.resize(static_cast<size_t>(quantidade));
    for (gid_t g : grupos) {
        if (g == grupo) {
            return credencial.uid;
        }
    }
    return std::nullopt;
}

int Escuta(const std::string& caminho, bool servico) {
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    if (caminho.size() >= sizeof endereco.sun_path) {
        return -1;
    }
    std::memcpy(endereco.sun_path, caminho.c_str(), caminho.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    ::unlink(caminho.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
        ::listen(fd, 64) != 0) {
        ::close(fd);
        return -1;
    }
    ::chmod(caminho.c_str(), servico ? 0660 : 0600);
    return fd;
}

// Whether a server listens on the socket now.
bool AlguemAtende(const std::string& caminho) {
    const Descritor conexao(rivedu::ConectaUnix(caminho));
    return conexao.fd() >= 0;
}

enum class Endpoint { Tomado, OutroServidor, Erro };

// One server per endpoint. The lock is held by a server that serves (then this one is not needed)
// or, briefly, by one that is closing (then this one waits for it and takes over).
Endpoint TomaEndpoint(const std::string& socket, int* trava) {
    *trava = ::open((socket + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (*trava < 0) {
        std::fprintf(stderr, "rivedu: não foi possível abrir %s.lock: %s\n", socket.c_str(),
                     std::strerror(errno));
        return Endpoint::Erro;
    }
    for (int tentativa = 0; tentativa < 500; ++tentativa) {
        if (::flock(*trava, LOCK_EX | LOCK_NB) == 0) {
            return Endpoint::Tomado;
        }
        if (AlguemAtende(socket)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(*trava);
    return Endpoint::OutroServidor;
}

// A server started on demand inherits the limits of the client that started it (a shell's
// "ulimit -f" would cut the statements it writes): it takes the most it may of each, every limit
// when it may raise them (root), each soft limit up to its hard one otherwise. Each connection
// takes a few descriptors, so the open-file limit goes up the same way.
void SoltaLimitesHerdados() {
    for (const int recurso : {RLIMIT_FSIZE, RLIMIT_CPU, RLIMIT_DATA, RLIMIT_AS, RLIMIT_NOFILE}) {
        rlimit limite{};
        if (::getrlimit(recurso, &limite) != 0) {
            continue;
        }
        if (recurso != RLIMIT_NOFILE) {
            const rlimit livre{RLIM_INFINITY, RLIM_INFINITY};
            if (::setrlimit(recurso, &livre) == 0) {
                continue;
            }
        }
        if (limite.rlim_cur < limite.rlim_max) {
            limite.rlim_cur = limite.rlim_max;
            ::setrlimit(recurso, &limite);
        }
    }
}

// Serves the accepted connection on a thread of its own, within the connection limits.
void AtendeEmThread(int conexao, uid_t usuario, LimiteConexoes& limites,
                    std::function<void(int, rivedu::OcupacaoConexao&)> atende) {
    std::shared_ptr<LimiteConexoes::Vaga> vaga = limites.Admite(usuario, conexao);
    if (!vaga) {
        ::close(conexao);
        return;
    }
    try {
        std::thread([conexao, vaga, &limites, atende = std::move(atende)] {
            // The stop signals belong to the main loop, never to a call in progress.
            sigset_t sinais;
            sigemptyset(&sinais);
            sigaddset(&sinais, SIGTERM);
            sigaddset(&sinais, SIGINT);
            pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
            atende(conexao, vaga->ocupacao);
            limites.Libera(vaga);
        }).detach();
    } catch (const std::system_error&) {
        ::close(conexao);
        limites.Libera(vaga);
    }
}

// An accept that failed for want of descriptors or memory: the listener stays readable, so wait a
// moment instead of trying again at once.
bool FaltaDeRecursos(int erro) {
    return erro == EMFILE || erro == ENFILE || erro == ENOBUFS || erro == ENOMEM;
}

}  // namespace

int ExecutaServidor(const rivedu::CatalogoImplementacoes& catalogo, const OpcoesServidor& opcoes) {
    const std::string socket = rivedu::CaminhoSocket(opcoes.servico);
    const std::string pasta = socket.substr(0, socket.rfind('/'));
    std::string erro;
    if (!PreparaPasta(pasta, opcoes.servico, &erro)) {
        std::fprintf(stderr, "rivedu: %s\n", erro.c_str());
        return 1;
    }
    int trava = -1;
    switch (TomaEndpoint(socket, &trava)) {
        case Endpoint::Erro:
            return 1;
        case Endpoint::OutroServidor:
            return 0;
        case Endpoint::Tomado:
            break;
    }
    SoltaLimitesHerdados();
    // A write past a file size limit fails with EFBIG, which the record files undo like a full
    // disk, instead of ending the server.
    ::signal(SIGXFSZ, SIG_IGN);
    const int escuta = Escuta(socket, opcoes.servico);
    if (escuta < 0) {
        std::fprintf(stderr, "rivedu: não foi possível escutar em %s: %s\n", socket.c_str(),
                     std::strerror(errno));
        return 1;
    }
    if (::pipe2(g_despertador, O_CLOEXEC | O_NONBLOCK) != 0) {
        return 1;
    }
    ::signal(SIGPIPE, SIG_IGN);
    struct sigaction acao {};
    acao.sa_handler = AoReceberSinal;
    acao.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &acao, nullptr);
    ::sigaction(SIGINT, &acao, nullptr);

    static ContadorProcesso contador([] { Desperta('z'); });
    static LimiteConexoes limites(opcoes.conexoesPorUsuario, opcoes.conexoesTotal);
    // Desktops over TCP are held to the same bounds, counted by address instead of by user.
    static LimiteConexoes limitesTcp(opcoes.conexoesPorUsuario, opcoes.conexoesTotal);
    const auto ociosa = std::chrono::seconds(opcoes.conexaoOciosaSegundos);
    static EndpointTls tls;
    if (!AbreEndpointTls(opcoes.servico, &tls, &erro)) {
        Registra(opcoes.servico, ("rivedu: endpoint TLS não aberto: " + erro).c_str());
    }
    Registra(opcoes.servico, "Service started");
    bool aguardaRecursos = false;
    for (bool fim = false; !fim;) {
        pollfd fds[3] = {
            {g_despertador[0], POLLIN, 0}, {escuta, POLLIN, 0}, {tls.escuta, POLLIN, 0}};
        const bool esperandoPrimeiro = !opcoes.servico && !contador.Usado();
        const int espera = aguardaRecursos     ? 100
                           : esperandoPrimeiro ? opcoes.esperaInicialSegundos * 1000
                                               : -1;
        const int pronto = ::poll(fds, aguardaRecursos ? 1 : 3, espera);
        if (pronto == 0 && !aguardaRecursos) {
            fim = contador.FechaSeVazio();
            continue;
        }
        aguardaRecursos = false;
        if (fds[0].revents & POLLIN) {
            char motivos[16];
            const ssize_t n = ::read(g_despertador[0], motivos, sizeof motivos);
            for (ssize_t i = 0; i < n; ++i) {
                fim = fim || motivos[i] == 't' || (!opcoes.servico && contador.FechaSeVazio());
            }
        }
        if (!fim && (fds[1].revents & POLLIN)) {
            const int conexao = ::accept4(escuta, nullptr, nullptr, SOCK_CLOEXEC);
            if (conexao < 0) {
                aguardaRecursos = FaltaDeRecursos(errno);
            } else if (const auto usuario = UsuarioAceito(conexao, opcoes.servico)) {
                AtendeEmThread(conexao, *usuario, limites,
                               [&catalogo, ociosa](int fd, rivedu::OcupacaoConexao& ocupacao) {
                                   rivedu::AtendeConexao(fd, catalogo, contador, ociosa, ocupacao);
                               });
            } else {
                ::close(conexao);
            }
        }
        if (!fim && (fds[2].revents & POLLIN)) {
            uint32_t endereco = 0;
            const int conexao = rivedu::AceitaTcp(tls.escuta, &endereco);
            if (conexao < 0) {
                aguardaRecursos = FaltaDeRecursos(errno);
            } else {
                AtendeEmThread(conexao, endereco, limitesTcp,
                               [&catalogo, ociosa](int fd, rivedu::OcupacaoConexao& ocupacao) {
                                   rivedu::AtendeConexaoTls(fd, *tls.contexto, catalogo, contador,
                                                            ociosa, ocupacao);
                               });
            }
        }
    }
    // Nobody reaches this server any more, and the endpoint is free for the next one, while the
    // calls that are running finish.
    ::unlink(socket.c_str());
    ::close(escuta);
    if (tls.escuta >= 0) {
        ::close(tls.escuta);
    }
    ::close(trava);
    if (!contador.Para(std::chrono::seconds(opcoes.paradaSegundos))) {
        Registra(opcoes.servico, "Service stopped with calls still running");
    }
    Registra(opcoes.servico, "Service stopped");
    // Connection threads may still be unwinding: end without running static destructors.
    std::fflush(nullptr);
    ::_exit(0);
}
