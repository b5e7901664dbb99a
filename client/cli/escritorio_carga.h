// An office under load, on loopback. The server machine: a hive and an installation of its own with
// one company of as many bank accounts as there are desktops (each account with a June 2010
// treasury that matches most of its desktop's statement file), the office's CA made by vozrede,
// and rivedu as the service with its TLS port. Each desktop: a hive of its own with only the
// server's address and a desktop certificate of its own, configured by vozrede (no installation,
// suite database or company). All desktops start together: each runs `conciliacao importar` of its
// 1,000-line file into its own bank account, then `conciliacao conciliar` of the account, as
// separate processes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "foundation/test_support.h"

// The statement file of each desktop: this many entries (a header line before them); every entry
// whose position is not a multiple of ten has its treasury entry on the server.
inline constexpr int kLinhasPorDesktop = 1000;
inline constexpr int kConciliaveisPorDesktop = kLinhasPorDesktop - kLinhasPorDesktop / 10;

struct ResultadoCarga {
    // From the start of the first desktop to the end of the last.
    std::chrono::milliseconds duracao{0};
    // How long each desktop's import and reconciliation took, in the order they ended.
    std::vector<std::chrono::milliseconds> importacoes;
    std::vector<std::chrono::milliseconds> conciliacoes;
    // The server's peak resident memory (VmHWM) after the run, in KiB; -1 when unknown.
    long picoMemoriaServidorKb = -1;
    // Its resident memory (VmRSS) once every desktop is done, in KiB; -1 when unknown.
    long memoriaServidorAoFimKb = -1;
    // One line for each desktop that failed or did not finish in time, with what it printed.
    std::vector<std::string> falhas;
};

class EscritorioEmCarga {
  public:
    explicit EscritorioEmCarga(int desktops);
    // Stops the server when it still runs.
    ~EscritorioEmCarga();
    EscritorioEmCarga(const EscritorioEmCarga&) = delete;
    EscritorioEmCarga& operator=(const EscritorioEmCarga&) = delete;

    // Sets the server machine and the desktops up and starts the server; empty, or what failed.
    // The process's registry is the server machine's while the object lives.
    std::string Prepara();
    // Starts every desktop at once and waits for them all; desktops still running after `limite`
    // are ended and counted as failures.
    ResultadoCarga Executa(std::chrono::seconds limite);
    // Stops the server, then reads what it stored: every account holds each entry of its file
    // exactly once, the entries with a treasury entry are reconciled automatically and the
    // others open, and within each account every reconciliation number joins exactly one
    // statement entry to one treasury entry. One line for each problem found.
    std::vector<std::string> Confere();

  private:
    struct Desktop;

    std::string PreparaServidor();
    std::string PreparaDesktop(Desktop& desktop);
    std::string IniciaServidor();
    void ParaServidor();
    // A line of the server's /proc status ("VmHWM", "VmRSS"), in KiB; -1 when unknown.
    long MemoriaServidorKb(const std::string& campo) const;
    std::vector<std::string> ConfereConta(uint16_t conta);

    const int desktops_;
    HivesTemporarios servidor_;
    std::string socketServidor_;
    uint16_t porta_ = 0;
    pid_t pid_ = -1;
    std::vector<std::unique_ptr<Desktop>> lista_;
};
