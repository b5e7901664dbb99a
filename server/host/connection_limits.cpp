#include "server/host/connection_limits.h"

bool LimiteConexoes::Admite(uid_t usuario) {
    std::lock_guard trava(mutex_);
    int& doUsuario = porUsuarioAbertas_[usuario];
    if (abertas_ >= total_ || doUsuario >= porUsuario_) {
        if (doUsuario == 0) {
            porUsuarioAbertas_.erase(usuario);
        }
        return false;
    }
    ++doUsuario;
    ++abertas_;
    return true;
}

void LimiteConexoes::Libera(uid_t usuario) {
    std::lock_guard trava(mutex_);
    --abertas_;
    if (--porUsuarioAbertas_[usuario] == 0) {
        porUsuarioAbertas_.erase(usuario);
    }
}
