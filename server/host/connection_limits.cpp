#include "server/host/connection_limits.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

LimiteConexoes::Vaga::~Vaga() {
    if (socket >= 0) {
        ::close(socket);
    }
}

std::shared_ptr<LimiteConexoes::Vaga> LimiteConexoes::Admite(uid_t usuario, int fd) {
    std::lock_guard trava(mutex_);
    auto& doUsuario = porUsuarioAbertas_[usuario];
    if (static_cast<int>(doUsuario.size()) >= porUsuario_) {
        const auto livre = std::find_if(doUsuario.begin(), doUsuario.end(), [](const auto& vaga) {
            return vaga->socket >= 0 && vaga->ocupacao.Livre();
        });
        if (livre != doUsuario.end()) {
            // Its thread sees the end of the stream and ends; the place is this one's now.
            ::shutdown((*livre)->socket, SHUT_RDWR);
            (*livre)->despejada = true;
            doUsuario.erase(livre);
            --abertas_;
        }
    }
    if (abertas_ >= total_ || static_cast<int>(doUsuario.size()) >= porUsuario_) {
        if (doUsuario.empty()) {
            porUsuarioAbertas_.erase(usuario);
        }
        return nullptr;
    }
    auto vaga = std::make_shared<Vaga>();
    vaga->usuario = usuario;
    // Without a duplicate (no descriptor left) the connection is served but never made to go.
    vaga->socket = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    doUsuario.push_back(vaga);
    ++abertas_;
    return vaga;
}

void LimiteConexoes::Libera(const std::shared_ptr<Vaga>& vaga) {
    std::lock_guard trava(mutex_);
    if (vaga->despejada) {
        return;
    }
    auto& doUsuario = porUsuarioAbertas_[vaga->usuario];
    doUsuario.remove(vaga);
    if (doUsuario.empty()) {
        porUsuarioAbertas_.erase(vaga->usuario);
    }
    --abertas_;
}
