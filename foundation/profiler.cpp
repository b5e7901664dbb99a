/*
 * Profiles named code sections by wall-clock milliseconds and reports a table of time, time per
 * call, share and call count. Inicia starts a run. Sections are entered and left in nesting order,
 * usually through EscopoRastreio. Entering a new section pauses the current one and records it as
 * the caller; leaving resumes the caller, so each entry's total excludes time spent in its
 * callees. The report goes to the presenter or is appended to a log file, either when asked or
 * from the destructor of a timer still active.
 */
#include "foundation/profiler.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "foundation/clock.h"
#include "foundation/presenter.h"
#include "foundation/systems_table.h"

namespace {

// Truncated to 32 bits; unsigned subtraction of two ticks still gives the right span across one
// wrap.
uint32_t TiqueMonotonico() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Minutes are not wrapped at 60: 61234 ms gives "01:01:234".
std::string Tempo(uint32_t ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02u:%02u:%03u", ms / 60000, ms / 1000 % 60, ms % 1000);
    return buf;
}

// Hundredths of a millisecond per call, kept only when it fits two digits: 50 ms over 100 calls
// gives 50, and anything over 99 prints as 00.
std::string TempoPorChamada(uint32_t ms, uint32_t chamadas) {
    uint64_t tc = chamadas == 0 ? 0 : uint64_t{ms} * 100 / chamadas;
    if (tc > 99) {
        tc = 0;
    }
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02u", static_cast<unsigned>(tc));
    return buf;
}

std::string CaminhoPrograma() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("programa");
}

}  // namespace

// A replaceable tick source; anything with this signature can stand in for the steady clock.
uint32_t (*CTimer::Tique)() = TiqueMonotonico;

CTimer::~CTimer() {
    if (ativo_) {
        Reporta();
    }
}

// Calling Inicia again while active does nothing, so the run's start time and total call count are
// kept.
void CTimer::Inicia() {
    if (!ativo_) {
        ativo_ = true;
        inicio_ = Tique();
        chamadas_ = 0;
    }
}

// Entries live in a vector in first-seen order, with indice_ mapping each name to its position. An
// unknown name gets a new zeroed entry.
STRUCT_TIMER& CTimer::Entrada(const std::string& nome) {
    auto it = indice_.find(nome);
    if (it == indice_.end()) {
        entradas_.push_back(STRUCT_TIMER{});
        entradas_.back().nome = nome;
        it = indice_.emplace(nome, entradas_.size() - 1).first;
    }
    return entradas_[it->second];
}

void CTimer::Entra(const std::string& nome, bool retomada) {
    // A position survives growth of entradas_, which a reference would not.
    size_t pos = static_cast<size_t>(&Entrada(nome) - entradas_.data());
    if (!retomada) {
        ++entradas_[pos].chamadas;
        ++chamadas_;
    }
    // inicio_ of 0 means the entry's clock is not running. A nonzero start means it is already
    // running, so the call is a recursive entry and only the depth grows.
    if (entradas_[pos].inicio == 0) {
        // A fresh call pauses the current section, adding its time so far, and records it as this
        // entry's caller before taking its place.
        if (!retomada && !atual_.empty()) {
            Sai(atual_, true);
            entradas_[pos].chamador = atual_;
            atual_ = nome;
        }
        if (!retomada && atual_.empty()) {
            atual_ = nome;
        }
        entradas_[pos].inicio = Tique();
    } else {
        ++entradas_[pos].profundidade;
    }
}

void CTimer::Sai(const std::string& nome, bool retomada) {
    STRUCT_TIMER& e = Entrada(nome);
    // The clock stops at depth 0, or on a pause. Otherwise a nested recursive exit only lowers the
    // depth.
    if (e.profundidade == 0 || retomada) {
        e.total += Tique() - e.inicio;
        e.inicio = 0;
        if (!retomada) {
            const std::string chamador = e.chamador;
            if (!chamador.empty()) {
                // Restarts the caller's clock as a resumption, which counts no call.
                Entra(chamador, true);
            }
            atual_ = chamador;
        }
    } else {
        --e.profundidade;
    }
}

std::string CTimer::Relatorio() const {
    // The run's elapsed time, measured from Inicia to now.
    const uint32_t decorrido = Tique() - inicio_;
    std::vector<STRUCT_TIMER> ordenadas = entradas_;
    std::sort(ordenadas.begin(), ordenadas.end(), [](const auto& a, const auto& b) {
        if (a.total != b.total) {
            return a.total > b.total;
        }
        if (a.chamadas != b.chamadas) {
            return a.chamadas > b.chamadas;
        }
        return a.nome < b.nome;
    });
    std::string texto = "TIME           T/C   %     CALLED     FUNCTION\n";
    char linha[512];
    std::snprintf(linha, sizeof linha, "%s - %s - 100 - %08u - %s\n", Tempo(decorrido).c_str(),
                  TempoPorChamada(decorrido, chamadas_).c_str(), chamadas_, "Total");
    texto += linha;
    // A zero elapsed time is treated as 1 to avoid division by zero.
    const uint64_t base = decorrido == 0 ? 1 : decorrido;
    for (const auto& e : ordenadas) {
        // Share in whole percent: with 2000 ms elapsed and 500 ms in an entry, 10000000 / 2000 ×
        // 500 / 100000 = 25.
        const uint64_t parte = 10000000 / base * e.total / 100000;
        std::snprintf(linha, sizeof linha, "%s - %s - %03u - %08u - %s\n", Tempo(e.total).c_str(),
                      TempoPorChamada(e.total, e.chamadas).c_str(), static_cast<unsigned>(parte),
                      e.chamadas, e.nome.c_str());
        texto += linha;
    }
    return texto;
}

void CTimer::DefineArquivo(bool paraArquivo, std::string caminho) {
    paraArquivo_ = paraArquivo;
    caminho_ = std::move(caminho);
}

void CTimer::Reporta() {
    const std::string texto = Relatorio();
    if (!paraArquivo_) {
        MostraCaixa(texto, Sistema(kSistemaEmpresarial).produto, MB_OK);
        return;
    }
    std::string caminho = caminho_;
    if (caminho.empty()) {
        caminho = CaminhoPrograma();
        // An ".exe" suffix is dropped before "t.log" is added, so "/opt/x/prog" logs to
        // "/opt/x/progt.log".
        if (caminho.size() > 4 && caminho.ends_with(".exe")) {
            caminho.resize(caminho.size() - 4);
        }
        caminho += "t.log";
    }
    const SYSTEMTIME agora = GetCurrentTime_LocalTime();
    // Appends, so successive reports collect in one file, each under its own date and time line.
    std::ofstream log(caminho, std::ios::app);
    log << agora.wDay << '/' << agora.wMonth << '/' << agora.wYear << ' ' << agora.wHour << ':'
        << agora.wMinute << '\n'
        << texto << '\n';
}

// Traces only when the timer exists and is active at construction. Otherwise both ends do nothing.
EscopoRastreio::EscopoRastreio(CTimer* timer, const char* nome)
    : timer_(timer && timer->Ativo() ? timer : nullptr) {
    if (timer_) {
        nome_ = nome;
        timer_->Entra(nome_);
    }
}

// Skips the exit if the timer has stopped meanwhile.
EscopoRastreio::~EscopoRastreio() {
    if (timer_ && timer_->Ativo()) {
        timer_->Sai(nome_);
    }
}
