#include "foundation/hive_file.h"

#include "foundation/acesso_arquivos.h"
#include "foundation/trava_limitada.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// How long a process waits for another one's lock on a hive: writers hold it for milliseconds,
// so a longer wait means a process that holds it and does not let it go.
constexpr auto kEsperaTrava = std::chrono::seconds(5);

// Whoever runs the program learns once why its registry reads fail, whatever the caller makes of
// the failure.
std::atomic<bool> g_desistiu{false};

void AvisaUmaVez(const std::string& texto) {
    if (!g_desistiu.exchange(true)) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, texto.c_str());
    }
}

// Holds a flock on the hive's lock file for the lifetime of the object. The lock file has the
// access of the hive's folder, never more, so that nobody outside the module can hold it.
class TravaHive {
  public:
    TravaHive(const std::string& hive, bool exclusiva) {
        const std::string nome = hive + ".lock";
        fd_ = AbreCriando(nome, O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd_ < 0 && !exclusiva) {
            // A reader without write access to the folder still reads: the file is only ever
            // replaced by rename, so what it reads is whole.
            fd_ = ::open(nome.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        }
        if (fd_ < 0) {
            erro_ = "Não foi possível abrir " + nome + ": " + std::strerror(errno);
            return;
        }
        RetiraAcessoDeOutros(fd_);
        if (!TomaTravaLimitada(fd_, exclusiva, kEsperaTrava)) {
            erro_ = "O registro " + hive + " está travado por " + QuemTrava(fd_) + " há mais de " +
                    std::to_string(kEsperaTrava.count()) +
                    " segundos; tente de novo quando ele terminar";
            ::close(fd_);
            fd_ = -1;
            ocupada_ = true;
            AvisaUmaVez(erro_);
            return;
        }
        obtida_ = true;
    }
    ~TravaHive() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    TravaHive(const TravaHive&) = delete;
    TravaHive& operator=(const TravaHive&) = delete;
    bool Obtida() const { return obtida_; }
    // Whether another process holds the lock past the wait (the lock file could be opened).
    bool Ocupada() const { return ocupada_; }
    const std::string& Erro() const { return erro_; }

  private:
    int fd_ = -1;
    bool obtida_ = false;
    bool ocupada_ = false;
    std::string erro_;
};

long LeSemTrava(const std::string& caminho, ConteudoHive& conteudo, std::string* erro) {
    std::ifstream in(caminho, std::ios::binary);
    if (!in) {
        if (errno == ENOENT || !std::filesystem::exists(caminho)) {
            conteudo = ConteudoHive();
            return ERROR_SUCCESS;
        }
        if (erro) {
            *erro = "Não foi possível ler o registro " + caminho + ": " + std::strerror(errno);
        }
        return ERROR_ACCESS_DENIED;
    }
    std::ostringstream texto;
    texto << in.rdbuf();
    ErroFormatoHive falha;
    auto lido = LeHive(texto.str(), &falha);
    if (!lido) {
        if (erro) {
            *erro = "Registro " + caminho + " inválido na linha " + std::to_string(falha.linha) +
                    ": " + falha.motivo;
        }
        return ERROR_BADDB;
    }
    conteudo = std::move(*lido);
    return ERROR_SUCCESS;
}

long Grava(const std::string& caminho, const std::string& texto, std::string* erro) {
    auto falha = [&](const std::string& passo) {
        if (erro) {
            *erro = "Não foi possível gravar o registro " + caminho + " (" + passo +
                    "): " + std::strerror(errno);
        }
        return errno == EACCES || errno == EPERM || errno == EROFS ? ERROR_ACCESS_DENIED
                                                                   : ERROR_CANTWRITE;
    };
    std::string temp = caminho + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        return falha("arquivo temporário");
    }
    // A replaced hive keeps its group and what it gave its owner and group, never what it gave
    // others; a new one takes its folder's access.
    if (!AplicaAcessoDoSubstituto(fd, caminho)) {
        const long codigo = falha("permissões");
        ::close(fd);
        ::unlink(temp.c_str());
        return codigo;
    }
    size_t escrito = 0;
    while (escrito < texto.size()) {
        const ssize_t n = ::write(fd, texto.data() + escrito, texto.size() - escrito);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const long codigo = falha("escrita");
            ::close(fd);
            ::unlink(temp.c_str());
            return codigo;
        }
        escrito += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const long codigo = falha("escrita");
        ::unlink(temp.c_str());
        return codigo;
    }
    if (::rename(temp.c_str(), caminho.c_str()) != 0) {
        const long codigo = falha("substituição");
        ::unlink(temp.c_str());
        return codigo;
    }
    return ERROR_SUCCESS;
}

}  // namespace

bool DesistiuDeTravaDeHive() {
    return g_desistiu;
}

long ArquivoHive::Le(ConteudoHive& conteudo, std::string* erro) const {
    TravaHive trava(caminho_, false);
    if (trava.Ocupada()) {
        if (erro) {
            *erro = trava.Erro();
        }
        return ERROR_LOCK_VIOLATION;
    }
    return LeSemTrava(caminho_, conteudo, erro);
}

long ArquivoHive::Altera(const std::function<long(ConteudoHive&)>& altera, std::string* erro) {
    const auto pasta = std::filesystem::path(caminho_).parent_path();
    if (!pasta.empty()) {
        // A new hive folder is closed to others like the folder it is made in.
        CriaPastas(pasta.string(), AcessoDaPasta(pasta.parent_path().string()));
    }
    TravaHive trava(caminho_, true);
    if (!trava.Obtida()) {
        if (erro) {
            *erro = trava.Ocupada()
                        ? trava.Erro()
                        : "Não foi possível gravar o registro " + caminho_ + ": " + trava.Erro();
        }
        return trava.Ocupada() ? ERROR_LOCK_VIOLATION : ERROR_ACCESS_DENIED;
    }
    ConteudoHive conteudo;
    if (const long lido = LeSemTrava(caminho_, conteudo, erro); lido != ERROR_SUCCESS) {
        return lido;
    }
    if (const long codigo = altera(conteudo); codigo != ERROR_SUCCESS) {
        return codigo;
    }
    return Grava(caminho_, EscreveHive(conteudo), erro);
}
