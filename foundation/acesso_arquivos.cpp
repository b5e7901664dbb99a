/*
 * Decides and applies the group and modes of what the module creates. The access comes from the
 * stat of the parent folder, or, for a new installation, from whether this process may give files
 * to the vozerovire group. It is set with fchown and fchmod on an open descriptor, so the umask
 * does not limit it. The creating functions first create owner-only (0600 files, 0700 folders) and
 * then set the chosen access. On failure they return false, restoring the errno of the failing
 * step around the cleanup calls.
 */
#include "foundation/acesso_arquivos.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

// -1 as a gid_t: fchown leaves the group unchanged for it, and GrupoVozerovire returns it when the
// group is missing.
constexpr gid_t kSemGrupo = static_cast<gid_t>(-1);

// "a/b" gives "a", "/a" gives "/", and a bare name gives ".". A trailing slash is not stripped, so
// "a/b/" gives "a/b".
std::string PastaDe(const std::string& caminho) {
    const size_t barra = caminho.find_last_of('/');
    if (barra == std::string::npos) {
        return ".";
    }
    return barra == 0 ? "/" : caminho.substr(0, barra);
}

AcessoArquivos Compartilhado(gid_t grupo) {
    return AcessoArquivos{0660, 02770, grupo};
}

AcessoArquivos AcessoDe(const struct stat& st) {
    const gid_t grupo = GrupoVozerovire();
    // Sharing needs the folder in the group with group read and execute (050). A 02750 folder
    // gives read-only 0640 files and 02750 folders; a 02770 folder gives 0660 files.
    if (grupo == kSemGrupo || st.st_gid != grupo || (st.st_mode & 050) != 050) {
        return AcessoArquivos{};
    }
    if ((st.st_mode & 020) == 0) {
        // A folder the group only reads (the machine's configuration): so are its files.
        return AcessoArquivos{0640, 02750, grupo};
    }
    return Compartilhado(grupo);
}

bool EscreveTudo(int fd, const std::string& bytes) {
    size_t escrito = 0;
    while (escrito < bytes.size()) {
        // write may take only part of the buffer, so the loop resumes at the offset written. A
        // zero return also ends in failure, so the loop cannot spin.
        const ssize_t n = ::write(fd, bytes.data() + escrito, bytes.size() - escrito);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        escrito += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

gid_t GrupoVozerovire() {
    // getgrnam_r stores the group's strings in this buffer. An entry too large for it makes the
    // call fail, which here reads as no group.
    std::vector<char> buffer(16384);
    group g{};
    group* achado = nullptr;
    if (::getgrnam_r("vozerovire", &g, buffer.data(), buffer.size(), &achado) != 0 || !achado) {
        return kSemGrupo;
    }
    return achado->gr_gid;
}

AcessoArquivos AcessoDaPasta(const std::string& pasta) {
    struct stat st {};
    return ::stat(pasta.c_str(), &st) == 0 ? AcessoDe(st) : AcessoArquivos{};
}

AcessoArquivos AcessoDaPastaAberta(int pasta) {
    struct stat st {};
    return ::fstat(pasta, &st) == 0 ? AcessoDe(st) : AcessoArquivos{};
}

AcessoArquivos AcessoNovaInstalacao() {
    const gid_t grupo = GrupoVozerovire();
    if (grupo == kSemGrupo) {
        return AcessoArquivos{};
    }
    // Root, or a process whose effective group already is vozerovire, may give files to the group
    // without scanning the supplementary list.
    if (::geteuid() == 0 || ::getegid() == grupo) {
        return Compartilhado(grupo);
    }
    // The first call only counts groups. If the second call does not return that same count, the
    // list is not trusted and the installation stays private.
    const int quantidade = ::getgroups(0, nullptr);
    std::vector<gid_t> grupos(static_cast<size_t>(quantidade > 0 ? quantidade : 0));
    if (quantidade > 0 && ::getgroups(quantidade, grupos.data()) == quantidade) {
        for (gid_t g : grupos) {
            if (g == grupo) {
                return Compartilhado(grupo);
            }
        }
    }
    return AcessoArquivos{};
}

bool AplicaAcesso(int fd, const AcessoArquivos& acesso, bool pasta) {
    // The group change comes first; if either call fails the result is false, with errno from that
    // call.
    if (acesso.Compartilhado() && ::fchown(fd, static_cast<uid_t>(-1), acesso.grupo) != 0) {
        return false;
    }
    return ::fchmod(fd, pasta ? acesso.pasta : acesso.arquivo) == 0;
}

bool AplicaAcessoCaminho(const std::string& caminho, const AcessoArquivos& acesso, bool pasta) {
    const int fd = ::open(caminho.c_str(),
                          O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (pasta ? O_DIRECTORY : O_NONBLOCK));
    if (fd < 0) {
        return false;
    }
    const bool aplicou = AplicaAcesso(fd, acesso, pasta);
    // close may overwrite errno, so the errno of AplicaAcesso is kept and restored.
    const int erro = errno;
    ::close(fd);
    errno = erro;
    return aplicou;
}

bool CriaPastas(const std::string& caminho, const AcessoArquivos& acesso) {
    struct stat st {};
    if (::stat(caminho.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            return true;
        }
        errno = ENOTDIR;
        return false;
    }
    const std::string acima = PastaDe(caminho);
    // Missing ancestors are created first. The recursion ends at the first existing ancestor, or
    // where PastaDe returns its own argument ("/" or ".").
    if (acima != caminho && !CriaPastas(acima, acesso)) {
        return false;
    }
    if (::mkdir(caminho.c_str(), 0700) != 0) {
        // A folder made by another process between the stat and the mkdir counts as success but
        // keeps the access it was given.
        return errno == EEXIST && ::stat(caminho.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    return AplicaAcessoCaminho(caminho, acesso, true);
}

int AbreCriando(const std::string& caminho, int flags) {
    const int fd = ::open(caminho.c_str(), flags | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        // Only a file this call created gets its folder's access. If that fails, the new file is
        // removed so no file with the wrong access remains.
        if (!AplicaAcesso(fd, AcessoDaPasta(PastaDe(caminho)), false)) {
            const int erro = errno;
            ::close(fd);
            ::unlink(caminho.c_str());
            errno = erro;
            return -1;
        }
        return fd;
    }
    // When the caller passed O_EXCL, an existing file is an error. Otherwise it is reopened
    // without O_CREAT and keeps its access.
    if (errno != EEXIST || (flags & O_EXCL) != 0) {
        return -1;
    }
    return ::open(caminho.c_str(), flags & ~O_CREAT);
}

bool GravaArquivoNaPasta(const std::string& caminho, const std::string& bytes) {
    const int fd = AbreCriando(caminho, O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    const bool gravou = EscreveTudo(fd, bytes);
    const int erro = errno;
    if (::close(fd) != 0 || !gravou) {
        // A failed close after a good write reports close's errno; a failed write reports the
        // write's.
        errno = gravou ? errno : erro;
        return false;
    }
    return true;
}

void RetiraAcessoDeOutros(int fd) {
    struct stat st {};
    // Only the owner may change the mode. The mask 07770 keeps the special, owner and group bits
    // and clears others', e.g. 0664 becomes 0660.
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 07) != 0) {
        (void)::fchmod(fd, st.st_mode & 07770);
    }
}

bool AplicaAcessoDoSubstituto(int fd, const std::string& caminho) {
    AcessoArquivos acesso = AcessoDaPasta(PastaDe(caminho));
    struct stat atual {};
    if (::stat(caminho.c_str(), &atual) == 0) {
        // The replaced file passes on its owner and group bits, never others'. Clearing grupo
        // stops AplicaAcesso from changing the group set just below.
        acesso.arquivo = atual.st_mode & 0770;
        acesso.grupo = kSemGrupo;
        if (atual.st_gid != ::getegid() &&
            ::fchown(fd, static_cast<uid_t>(-1), atual.st_gid) != 0) {
            // If the old file's group cannot be given, its group bits would apply to another
            // group, so only the owner's stay (0660 becomes 0600).
            acesso.arquivo &= 0700;
        }
    }
    return AplicaAcesso(fd, acesso, false);
}

bool GravaArquivoInteiro(const std::string& caminho, const std::string& bytes) {
    std::string temporario = caminho + ".XXXXXX";
    // The temporary is created in the same folder as the target, so the rename replaces the file
    // in one step; mkostemp fills in the XXXXXX.
    const int fd = ::mkostemp(temporario.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // fsync runs before the rename, so the new name never points to data not yet written to disk.
    const bool gravou =
        AplicaAcessoDoSubstituto(fd, caminho) && EscreveTudo(fd, bytes) && ::fsync(fd) == 0;
    const int erro = errno;
    if (::close(fd) != 0 || !gravou || ::rename(temporario.c_str(), caminho.c_str()) != 0) {
        const int falha = gravou ? errno : erro;
        ::unlink(temporario.c_str());
        errno = falha;
        return false;
    }
    return true;
}
