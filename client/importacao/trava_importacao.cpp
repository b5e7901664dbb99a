#include "client/importacao/trava_importacao.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "foundation/paths.h"

namespace {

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
        return false;
    }
    const std::string caminho = JuntaCaminho(pasta, NomeTrava(empresa));
    // Any user who imports may create it; one who cannot write it still locks it read-only.
    fd_ = ::open(caminho.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
        (void)::fchmod(fd_, 0666);
    } else {
        fd_ = ::open(caminho.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd_ < 0) {
        return false;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        return true;
    }
    if (aguardando) {
        aguardando();
    }
    int rc = 0;
    while ((rc = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    return rc == 0;
}
