#include "server/host/server_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "server/host/registration.h"
#include "server/host/rpc/endpoint.h"
#include "server/host/rpc/serve_connection.h"

namespace {

// Written to wake the main loop: by the signal handler, and when the last object goes.
int g_despertador[2] = {-1, -1};

void AoReceberSinal(int) {
    const char c = 't';
    (void)!::write(g_despertador[1], &c, 1);
}

class Contador final : public rivedu::ContadorObjetos {
  public:
    void Criado() override {
        ++vivos_;
        usado_ = true;
    }
    void Destruido() override {
        if (--vivos_ == 0) {
            const char c = 'z';
            (void)!::write(g_despertador[1], &c, 1);
        }
    }
    int Vivos() const { return vivos_; }
    bool Usado() const { return usado_; }

  private:
    std::atomic<int> vivos_{0};
    std::atomic<bool> usado_{false};
};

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

// Only this user (and root) may connect; a service also admits the members of its group.
bool PeerAceito(int fd, bool servico) {
    ucred credencial{};
    socklen_t tamanho = sizeof credencial;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credencial, &tamanho) != 0) {
        return false;
    }
    if (credencial.uid == ::geteuid() || credencial.uid == 0) {
        return true;
    }
    const gid_t grupo = GrupoServico();
    if (!servico || grupo == static_cast<gid_t>(-1)) {
        return false;
    }
    char buffer[4096];
    passwd pw{};
    passwd* achado = nullptr;
    if (::getpwuid_r(credencial.uid, &pw, buffer, sizeof buffer, &achado) != 0 || !achado) {
        return credencial.gid == grupo;
    }
    int quantidade = 64;
    std::vector<gid_t> grupos(static_cast<size_t>(quantidade));
    if (::getgrouplist(pw.pw_name, pw.pw_gid, grupos.data(), &quantidade) < 0) {
        return credencial.gid == grupo;
    }
    grupos.resize(static_cast<size_t>(quantidade));
    for (gid_t g : grupos) {
        if (g == grupo) {
            return true;
        }
    }
    return false;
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

}  // namespace

int ExecutaServidor(const rivedu::CatalogoImplementacoes& catalogo, const OpcoesServidor& opcoes) {
    const std::string socket = rivedu::CaminhoSocket();
    const std::string pasta = socket.substr(0, socket.rfind('/'));
    std::string erro;
    if (!PreparaPasta(pasta, opcoes.servico, &erro)) {
        std::fprintf(stderr, "rivedu: %s\n", erro.c_str());
        return 1;
    }
    // One server per endpoint: a second activation leaves the first one serving.
    const int trava = ::open((socket + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (trava < 0 || ::flock(trava, LOCK_EX | LOCK_NB) != 0) {
        return 0;
    }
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
    ::sigaction(SIGTERM, &acao, nullptr);
    ::sigaction(SIGINT, &acao, nullptr);

    static Contador contador;
    Registra(opcoes.servico, "Service started");
    for (bool fim = false; !fim;) {
        pollfd fds[2] = {{escuta, POLLIN, 0}, {g_despertador[0], POLLIN, 0}};
        const bool esperandoPrimeiro = !opcoes.servico && !contador.Usado();
        const int pronto =
            ::poll(fds, 2, esperandoPrimeiro ? opcoes.esperaInicialSegundos * 1000 : -1);
        if (pronto == 0) {
            fim = !contador.Usado();
            continue;
        }
        if (fds[1].revents & POLLIN) {
            char motivos[16];
            const ssize_t n = ::read(g_despertador[0], motivos, sizeof motivos);
            for (ssize_t i = 0; i < n; ++i) {
                fim = fim || motivos[i] == 't' || (!opcoes.servico && contador.Vivos() == 0);
            }
        }
        if (!fim && (fds[0].revents & POLLIN)) {
            const int conexao = ::accept4(escuta, nullptr, nullptr, SOCK_CLOEXEC);
            if (conexao >= 0 && !PeerAceito(conexao, opcoes.servico)) {
                ::close(conexao);
            } else if (conexao >= 0) {
                std::thread([conexao, &catalogo] {
                    rivedu::AtendeConexao(conexao, catalogo, contador);
                }).detach();
            }
        }
    }
    ::unlink(socket.c_str());
    Registra(opcoes.servico, "Service stopped");
    // Connection threads may still be unwinding: end without running static destructors.
    std::fflush(nullptr);
    ::_exit(0);
}
