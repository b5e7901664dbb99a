// An open file descriptor owned by one object: closed when the object goes, whatever way the
// work that opened it ends.
#pragma once

#include <unistd.h>

#include <utility>

class Descritor {
  public:
    explicit Descritor(int fd) : fd_(fd) {}
    ~Descritor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;

    int fd() const { return fd_; }
    // Hands the descriptor over to a new owner; this object then closes nothing.
    int Solta() { return std::exchange(fd_, -1); }
    // Closes now and tells whether the close succeeded (a write may report its failure there).
    bool Fecha() {
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 && ::close(fd) == 0;
    }

  private:
    int fd_;
};
