// Turns of the reconciliation runs of one data folder within this process. A run takes the
// folder's turn in the order it asked for it and keeps it until it lets go, so that the runs of
// many desktops served by one server wait in line for the counters file, woken one after the
// other, instead of all asking the file again and again.
#pragma once

#include <chrono>
#include <list>
#include <memory>
#include <string>

class VezDaPasta {
  public:
    VezDaPasta() = default;
    ~VezDaPasta() { Solta(); }
    VezDaPasta(const VezDaPasta&) = delete;
    VezDaPasta& operator=(const VezDaPasta&) = delete;

    // Waits at most `espera` for the folder's turn; false when it did not come (then it is not
    // held and leaves the line).
    bool Toma(const std::string& pasta, std::chrono::milliseconds espera);
    // Lets the next in line have the turn; nothing when it is not held.
    void Solta();

    // A folder's line (of the implementation).
    struct Fila;

  private:
    std::shared_ptr<Fila> fila_;
    std::list<int>::iterator lugar_;
};
