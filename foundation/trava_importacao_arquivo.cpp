#include "foundation/trava_importacao_arquivo.h"

#include <fcntl.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "foundation/acesso_arquivos.h"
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

int AbreArquivoTravaImportacao(const std::string& empresa, std::string& erro) {
    std::string pasta;
    if (CaminhoCadastros(pasta) != 0 || pasta.empty()) {
        erro = "a instalação não tem a pasta \"Cadastros\"";
        return -1;
    }
    const std::string caminho = JuntaCaminho(pasta, NomeTrava(empresa));
    // It has the access of the "Cadastros" folder: the module's users, nobody else.
    const int fd = AbreCriando(caminho, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        erro = caminho + ": " + std::strerror(errno);
        return -1;
    }
    RetiraAcessoDeOutros(fd);
    return fd;
}
