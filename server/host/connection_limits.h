// How many client connections the server holds at once: at most so many for one user and so many
// in all. A connection over either bound is closed at once; the client's activation takes that as
// a busy server and tries again.
#pragma once

#include <sys/types.h>

#include <map>
#include <mutex>

class LimiteConexoes {
  public:
    LimiteConexoes(int porUsuario, int total) : porUsuario_(porUsuario), total_(total) {}

    // Counts a connection of the user; false (nothing counted) over a bound.
    bool Admite(uid_t usuario);
    void Libera(uid_t usuario);

  private:
    const int porUsuario_;
    const int total_;
    std::mutex mutex_;
    std::map<uid_t, int> porUsuarioAbertas_;
    int abertas_ = 0;
};
