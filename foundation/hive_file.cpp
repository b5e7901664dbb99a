#include "foundation/hive_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Holds a flock on the hive's lock file for the lifetime of the object.
class TravaHive {
  public:
    TravaHive(const std::string& hive, bool exclusiva) {
        const std::string nome = hive + ".lock";
        fd_ = ::open(nome.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0 && !exclusiva) {
            // A reader without write access to the folder still reads: the file is only ever
            // replaced by rename, so what it reads is whole.
            fd_ = ::open(nome.c_str(), O_RDONLY | O_CLOEXEC);
        }
        if (fd_ >= 0) {
            while (::flock(fd_, exclusiva ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
            }
        }
    }
    ~TravaHive() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    TravaHive(const TravaHive&) = delete;
    TravaHive& operator=(const TravaHive&) = delete;
    bool Obtida() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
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
    struct stat atual {};
    ::fchmod(fd, ::stat(caminho.c_str(), &atual) == 0 ? (atual.st_mode & 07777) : 0644);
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

long ArquivoHive::Le(ConteudoHive& conteudo, std::string* erro) const {
    TravaHive trava(caminho_, false);
    return LeSemTrava(caminho_, conteudo, erro);
}

long ArquivoHive::Altera(const std::function<long(ConteudoHive&)>& altera, std::string* erro) {
    std::error_code ec;
    const auto pasta = std::filesystem::path(caminho_).parent_path();
    if (!pasta.empty()) {
        std::filesystem::create_directories(pasta, ec);
    }
    TravaHive trava(caminho_, true);
    if (!trava.Obtida()) {
        if (erro) {
            *erro = "Não foi possível gravar o registro " + caminho_ + ": " + std::strerror(errno);
        }
        return ERROR_ACCESS_DENIED;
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
