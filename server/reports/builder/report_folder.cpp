/*
 * Keeps the reports folder open as a descriptor and resolves every name against it: files are read
 * with openat, and new ones are written under temporary names in the folder. The other members
 * work on the descriptor Abre opened. ArquivosNovos holds the files it created until Confirma
 * syncs, closes and renames them; its destructor closes and unlinks whatever still has a temporary
 * name.
 */
#include "server/reports/builder/report_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/paths.h"
#include "server/reports/builder/monta_relatorio.h"
#include "server/statements/report_folder_file.h"

namespace {

// The folder's entry whose name equals `nome` but for case; `nome` itself when there is none.
std::string NomeNaCaixaDaPasta(int pasta, const std::string& nome) {
    // A second descriptor is opened because closedir closes the descriptor that fdopendir took,
    // and the caller's must stay open.
    const int copia = ::openat(pasta, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = copia >= 0 ? ::fdopendir(copia) : nullptr;
    if (dir == nullptr) {
        if (copia >= 0) {
            ::close(copia);
        }
        return nome;
    }
    std::string achado = nome;
    while (const dirent* e = ::readdir(dir)) {
        if (::strcasecmp(e->d_name, nome.c_str()) == 0) {
            achado = e->d_name;
            break;
        }
    }
    ::closedir(dir);
    return achado;
}

}  // namespace

PastaRelatorios::~PastaRelatorios() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

HRESULT PastaRelatorios::Abre() {
    std::string pasta;
    if (CaminhoRelatorios(pasta) != 0) {
        return HResultDeCodigo(kErroRegistro);
    }
    return Abre(pasta);
}

HRESULT PastaRelatorios::Abre(const std::string& caminho) {
    // Without its final "/", so that a folder that is a link is refused instead of followed.
    std::string pasta = caminho;
    // A lone "/" is kept, and "/srv/rel//" becomes "/srv/rel".
    while (pasta.size() > 1 && pasta.back() == '/') {
        pasta.pop_back();
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return fd_ >= 0 ? S_OK : E_ACCESSDENIED;
}

HRESULT PastaRelatorios::NomeNaPasta(const std::string& nome, std::string* simples) const {
    const size_t barra = nome.rfind('/');
    if (barra != std::string::npos) {
        struct stat daPasta {};
        struct stat dada {};
        // A path is accepted only when its folder part has the same device and inode as the open
        // folder; "/x" has the folder "/".
        const std::string pasta = barra == 0 ? "/" : nome.substr(0, barra);
        if (::fstat(fd_, &daPasta) != 0 || ::stat(pasta.c_str(), &dada) != 0 ||
            daPasta.st_dev != dada.st_dev || daPasta.st_ino != dada.st_ino) {
            return E_ACCESSDENIED;
        }
    }
    *simples = barra == std::string::npos ? nome : nome.substr(barra + 1);
    return ConfereNomeEnviado(*simples);
}

HRESULT PastaRelatorios::LeArquivo(const std::string& nome, size_t maximo,
                                   std::string* conteudo) const {
    constexpr int kModo = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = ::openat(fd_, nome.c_str(), kModo);
    // Only a missing name triggers the case-insensitive retry; any other open error goes straight
    // to the failure.
    if (fd < 0 && errno == ENOENT) {
        fd = ::openat(fd_, NomeNaCaixaDaPasta(fd_, nome).c_str(), kModo);
    }
    if (fd < 0) {
        return errno == ENOENT ? kModeloRelatorioAusente : E_ACCESSDENIED;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // One byte beyond maximo is read so that a longer file can be told apart: with maximo 8192, a
    // 10000-byte file gives 8193 bytes and S_FALSE.
    conteudo->assign(maximo + 1, '\0');
    size_t lidos = 0;
    while (ok && lidos < conteudo->size()) {
        const ssize_t n = ::read(fd, conteudo->data() + lidos, conteudo->size() - lidos);
        if (n == 0) {
            break;
        }
        // An interrupted read is retried; any other read error ends the loop and gives
        // E_ACCESSDENIED.
        ok = n > 0 || errno == EINTR;
        lidos += n > 0 ? static_cast<size_t>(n) : 0;
    }
    ::close(fd);
    conteudo->resize(lidos);
    if (!ok) {
        conteudo->clear();
        return E_ACCESSDENIED;
    }
    return lidos > maximo ? S_FALSE : S_OK;
}

ArquivosNovos::~ArquivosNovos() {
    for (const Arquivo& a : arquivos_) {
        if (a.fd >= 0) {
            ::close(a.fd);
        }
        if (!a.temporario.empty()) {
            ::unlinkat(pasta_.fd(), a.temporario.c_str(), 0);
        }
    }
}

// A failed creation adds nothing to the list, so the destructor has nothing of it to remove.
int ArquivosNovos::Cria(const std::string& nome) {
    Arquivo novo{nome, {}, -1};
    novo.fd = CriaTemporarioNaPasta(pasta_.fd(), nome, &novo.temporario);
    if (novo.fd < 0) {
        return -1;
    }
    arquivos_.push_back(novo);
    return novo.fd;
}

HRESULT ArquivosNovos::Confirma() {
    bool ok = true;
    for (Arquivo& a : arquivos_) {
        // Each file is closed even after an earlier fsync failed; fsync is skipped once ok is
        // false.
        ok = ok && ::fsync(a.fd) == 0;
        ok = ::close(a.fd) == 0 && ok;
        a.fd = -1;
    }
    for (Arquivo& a : arquivos_) {
        // Once a rename fails, the remaining files are not renamed and keep their temporary names
        // for the destructor to unlink.
        ok = ok && ::renameat(pasta_.fd(), a.temporario.c_str(), pasta_.fd(), a.nome.c_str()) == 0;
        if (ok) {
            a.temporario.clear();
        }
    }
    // The folder is synced as well, so that the renames themselves reach the disk.
    return ok && ::fsync(pasta_.fd()) == 0 ? S_OK : kRelatorioNaoGravado;
}
