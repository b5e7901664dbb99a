#include "client/importacao/trava_importacao.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "foundation/acesso_arquivos.h"
#include "foundation/paths.h"
#include "foundation/trava_limitada.h"

namespace {

// The longest an import waits for the one before it.
constexpr auto kEsperaMaxima = std::chrono::minutes(10);

// The lock file's name: the company's name, compared without regard to case, as a fixed-width
// hash (FNV-1a), so that any name makes a plain file name.
std::string NomeTrava(const std::string& empresa) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : empresa) {
        hash = (hash ^ static_cast<unsigned char>(std::toupper(c))) * 1099511628211ull;
    }
    char nome[48];
    std::snprintf(nome, sizeof nome, "importacao-%016llx.lock",
                  static_cast<unsigned long long>(hash));
    return nome;
}

}  // namespace

TravaImportacao::~TravaImportacao() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool TravaImportacao::Toma(const std::string& empresa, const std::function<void()>& aguardando) {
    std::string pasta;
    if (CaminhoCadastros(pasta) != 0 || pasta.empty()) {
        erro_ = "a instalação não tem a pasta \"Cadastros\"";
        return false;
    }
    const std::string caminho = JuntaCaminho(pasta, NomeTrava(empresa));
    // It has the access of the "Cadastros" folder: the module's users, nobody else.
    fd_ = AbreCriando(caminho, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        erro_ = caminho + ": " + std::strerror(errno);
        return false;
    }
    RetiraAcessoDeOutros(fd_);
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        return true;
    }
    if (aguardando) {
        aguardando();
    }
    if (TomaTravaLimitada(fd_, true, kEsperaMaxima)) {
        return true;
    }
    erro_ = "outra importação desta empresa (" + QuemTrava(fd_) + ") não terminou em " +
            std::to_string(kEsperaMaxima.count() / 60) + " minutos";
    ::close(fd_);
    fd_ = -1;
    return false;
}
