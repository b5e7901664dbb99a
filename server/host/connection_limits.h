// How many client connections the server holds at once: at most so many for one user and so many
// in all. A user at their own bound makes room by closing their oldest connection that holds no
// business object and runs no call (a silent or idle one); when there is none, or the server is
// at its total bound, the new connection is closed at once, and the client's activation takes
// that as a busy server and tries again.
#pragma once

#include <sys/types.h>

#include <list>
#include <map>
#include <memory>
#include <mutex>

#include "server/host/rpc/serve_connection.h"

class LimiteConexoes {
  public:
    // One counted connection: what it holds (kept by its thread), and a duplicate of its socket
    // through which it is closed when it must make room.
    class Vaga {
      public:
        ~Vaga();
        rivedu::OcupacaoConexao ocupacao;

      private:
        friend class LimiteConexoes;
        uid_t usuario = 0;
        int socket = -1;
        bool despejada = false;
    };

    LimiteConexoes(int porUsuario, int total) : porUsuario_(porUsuario), total_(total) {}

    // Counts the connection of the user on socket `fd`; null (nothing counted) over a bound.
    std::shared_ptr<Vaga> Admite(uid_t usuario, int fd);
    // Uncounts it (once its thread is done with it).
    void Libera(const std::shared_ptr<Vaga>& vaga);

  private:
    const int porUsuario_;
    const int total_;
    std::mutex mutex_;
    // Each user's connections, oldest first.
    std::map<uid_t, std::list<std::shared_ptr<Vaga>>> porUsuarioAbertas_;
    int abertas_ = 0;
};
