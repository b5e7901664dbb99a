#include "server/statements/report_folder_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "foundation/acesso_arquivos.h"
#include "foundation/descritor.h"
#include "server/storage/record_file.h"

namespace {

// A name that stays inside its folder and can be typed: no separator, no drive, no "..", no
// control character, and no leading "." (those names are the writer's temporary files).
bool NomeSimples(std::string_view nome) {
    if (nome.empty() || nome.front() == '.' || nome.find("..") != std::string_view::npos) {
        return false;
    }
    for (const unsigned char c : nome) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') {
            return false;
        }
    }
    return true;
}

// The data files the module keeps in the folder: the import layouts (CL*.DAT) and the control
// file. The record files open names without regard to case, so the comparison ignores it too.
bool ArquivoDoModulo(std::string_view nome) {
    std::string maiusculo(nome);
    for (char& c : maiusculo) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return maiusculo == kArquivoControle ||
           (maiusculo.starts_with("CL") && maiusculo.ends_with(".DAT"));
}

bool GravaTudo(int fd, std::string_view conteudo) {
    while (!conteudo.empty()) {
        const ssize_t n = ::write(fd, conteudo.data(), conteudo.size());
        if (n < 0 && errno != EINTR) {
            return false;
        }
        if (n > 0) {
            conteudo.remove_prefix(static_cast<size_t>(n));
        }
    }
    return true;
}

}  // namespace

int CriaTemporarioNaPasta(int pasta, std::string_view nome, std::string* temporario) {
    static std::atomic<unsigned> sequencia{0};
    constexpr int kTentativas = 100;
    for (int i = 0; i < kTentativas; ++i) {
        *temporario = "." + std::string(nome) + "." + std::to_string(::getpid()) + "." +
                      std::to_string(sequencia++);
        const int fd = ::openat(pasta, temporario->c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 && !AplicaAcesso(fd, AcessoDaPastaAberta(pasta), false)) {
            ::close(fd);
            ::unlinkat(pasta, temporario->c_str(), 0);
            return -1;
        }
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

HRESULT ConfereNomeEnviado(std::string_view nome) {
    if (!NomeSimples(nome)) {
        return E_INVALIDARG;
    }
    if (nome.size() > kTamanhoMaximoNomeEnviado) {
        return kNomeArquivoLongo;
    }
    return ArquivoDoModulo(nome) ? E_ACCESSDENIED : S_OK;
}

HRESULT AbrePastaDoNome(const std::string& pasta, std::string_view nome, int* fd) {
    if (const HRESULT hr = ConfereNomeEnviado(nome); FAILED(hr)) {
        return hr;
    }
    // Without its final "/", so that a folder that is a link is refused instead of followed.
    std::string caminhoPasta = pasta;
    while (caminhoPasta.size() > 1 && caminhoPasta.back() == '/') {
        caminhoPasta.pop_back();
    }
    *fd = ::open(caminhoPasta.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return *fd < 0 ? E_ACCESSDENIED : S_OK;
}

HRESULT GravaArquivoRelatorios(const std::string& pasta, std::string_view nome,
                               std::string_view conteudo) {
    int fd = -1;
    if (const HRESULT hr = AbrePastaDoNome(pasta, nome, &fd); FAILED(hr)) {
        return hr;
    }
    const Descritor dir(fd);
    const std::string alvo(nome);
    struct stat atual {};
    const bool existe = ::fstatat(dir.fd(), alvo.c_str(), &atual, AT_SYMLINK_NOFOLLOW) == 0;
    if (existe ? !S_ISREG(atual.st_mode) : errno != ENOENT) {
        return E_ACCESSDENIED;
    }
    std::string temporario;
    Descritor arquivo(CriaTemporarioNaPasta(dir.fd(), nome, &temporario));
    if (arquivo.fd() < 0) {
        return E_ACCESSDENIED;
    }
    // A replaced file keeps its owner's and group's rights, never more; a new one takes the
    // folder's access.
    const bool gravado = GravaTudo(arquivo.fd(), conteudo) &&
                         (!existe || ::fchmod(arquivo.fd(), atual.st_mode & 0770) == 0) &&
                         ::fsync(arquivo.fd()) == 0 && arquivo.Fecha();
    if (!gravado || ::renameat(dir.fd(), temporario.c_str(), dir.fd(), alvo.c_str()) != 0) {
        ::unlinkat(dir.fd(), temporario.c_str(), 0);
        return E_ACCESSDENIED;
    }
    return S_OK;
}
