// CTimer: the profiler of a business object. Each traced operation gets an entry with its number
// of calls and the time spent in it, without the traced operations it called. Nothing starts a
// profiler by default, so a trace scope costs one test of a flag.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct STRUCT_TIMER {
    std::string chamador;
    std::string nome;
    uint32_t chamadas = 0;
    uint32_t inicio = 0;  // tick of the running measurement, 0 when not running
    uint32_t total = 0;   // ms
    uint32_t profundidade = 0;
};

class CTimer {
  public:
    CTimer() = default;
    // Reports when destroyed while active.
    virtual ~CTimer();
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    void Inicia();
    bool Ativo() const { return ativo_; }
    void Entra(const std::string& nome, bool retomada = false);
    void Sai(const std::string& nome, bool retomada = false);

    // The report's text (header, total line, one line per entry).
    std::string Relatorio() const;
    // Sends the report to the log file instead of a message box; an empty path means the
    // program's path followed by "t.log".
    void DefineArquivo(bool paraArquivo, std::string caminho = {});

    const std::vector<STRUCT_TIMER>& Entradas() const { return entradas_; }
    uint32_t Chamadas() const { return chamadas_; }

    // Milliseconds of a monotonic clock; replaceable for tests.
    static uint32_t (*Tique)();

  private:
    STRUCT_TIMER& Entrada(const std::string& nome);
    void Reporta();

    bool ativo_ = false;
    std::vector<STRUCT_TIMER> entradas_;
    std::map<std::string, size_t> indice_;
    uint32_t inicio_ = 0;
    uint32_t chamadas_ = 0;
    std::string atual_;
    bool paraArquivo_ = false;
    std::string caminho_;
};

// Traces one operation on an object's profiler for as long as it lives (entry on construction,
// exit on every path out).
class EscopoRastreio {
  public:
    EscopoRastreio(CTimer* timer, const char* nome);
    ~EscopoRastreio();
    EscopoRastreio(const EscopoRastreio&) = delete;
    EscopoRastreio& operator=(const EscopoRastreio&) = delete;

  private:
    CTimer* timer_;
    std::string nome_;
};
