/*
 * Test helpers: a self-deleting temporary folder, an object that points the registry environment
 * variables at files inside one and restores them, file read and write, running a program with its
 * output captured, and finding a free loopback port.
 */
#include "foundation/test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

PastaTemporaria::PastaTemporaria() {
    std::string modelo = (std::filesystem::temp_directory_path() / "voz-teste-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer in place; on failure the path stays empty.
    caminho_ = ::mkdtemp(modelo.data()) ? modelo : std::string();
}

PastaTemporaria::~PastaTemporaria() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(caminho_, ec);
}

HivesTemporarios::HivesTemporarios() {
    // Whether each variable was set is kept apart from its value, so the destructor can tell unset
    // from empty and either restore or unset it.
    if (const char* v = std::getenv("VOZ_REGISTRY_MACHINE")) {
        tinhaMaquina_ = true;
        maquinaAnterior_ = v;
    }
    if (const char* v = std::getenv("VOZ_REGISTRY_USER")) {
        tinhaUsuario_ = true;
        usuarioAnterior_ = v;
    }
    ::setenv("VOZ_REGISTRY_MACHINE", Maquina().c_str(), 1);
    ::setenv("VOZ_REGISTRY_USER", Usuario().c_str(), 1);
}

HivesTemporarios::~HivesTemporarios() {
    if (tinhaMaquina_) {
        ::setenv("VOZ_REGISTRY_MACHINE", maquinaAnterior_.c_str(), 1);
    } else {
        ::unsetenv("VOZ_REGISTRY_MACHINE");
    }
    if (tinhaUsuario_) {
        ::setenv("VOZ_REGISTRY_USER", usuarioAnterior_.c_str(), 1);
    } else {
        ::unsetenv("VOZ_REGISTRY_USER");
    }
}

std::string LeArquivo(const std::string& caminho) {
    std::ifstream in(caminho, std::ios::binary);
    std::ostringstream texto;
    // Copies the whole file; a file that cannot be opened gives an empty string.
    texto << in.rdbuf();
    return texto.str();
}

void GravaArquivo(const std::string& caminho, const std::string& conteudo) {
    // Missing parent folders are created first, so a path deep inside a fresh folder can be
    // written.
    std::filesystem::create_directories(std::filesystem::path(caminho).parent_path());
    std::ofstream out(caminho, std::ios::binary | std::ios::trunc);
    out << conteudo;
}

namespace {

std::string Aspas(const std::string& s) {
    std::string r = "'";
    for (char c : s) {
        // Each quote becomes '\'' (close, escaped quote, reopen), so it's turns into 'it'\''s' and
        // the shell sees one literal word.
        r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return r + "'";
}

}  // namespace

SaidaPrograma ExecutaPrograma(const std::string& programa, const std::vector<std::string>& args) {
    std::string comando = Aspas(programa);
    for (const auto& a : args) {
        comando += " " + Aspas(a);
    }
    // Standard error joins the pipe, so texto holds both streams in order of writing.
    comando += " 2>&1";
    SaidaPrograma s;
    FILE* p = ::popen(comando.c_str(), "r");
    if (p == nullptr) {
        // When popen fails the result keeps codigo -1 and an empty text.
        return s;
    }
    char buf[512];
    // Reads to end of file before pclose so the child never stalls on a full pipe.
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) {
        s.texto.append(buf, n);
    }
    const int estado = ::pclose(p);
    // A child ended by a signal reports -1, like a run that never started.
    s.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return s;
}

uint16_t PortaTcpLivre() {
    // Binding to port 0 (sin_port is zeroed by the initialiser) lets the kernel choose a free
    // port, which getsockname then reads back in network byte order.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    ::bind(fd, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
    ::close(fd);
    return ntohs(endereco.sin_port);
}
