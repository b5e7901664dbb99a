/*
 * Takes a flock by retrying a non-blocking attempt with growing sleeps until a deadline, and when
 * a lock stays held names its holder from /proc/locks, /proc/PID/comm and the passwd entry of the
 * process's user.
 */
#include "foundation/trava_limitada.h"

#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// Tries again soon at first (locks are mostly held for a moment), then less often.
constexpr auto kPrimeiroIntervalo = std::chrono::microseconds(200);
// Starting at 200 µs and doubling gives 400 µs, 800 µs and so on up to 12.8 ms, after which each
// sleep is capped at 20 ms.
constexpr auto kMaiorIntervalo = std::chrono::milliseconds(20);

std::string Comando(const std::string& pid) {
    // A process that is gone leaves the name empty.
    std::ifstream arquivo("/proc/" + pid + "/comm");
    std::string nome;
    std::getline(arquivo, nome);
    return nome;
}

std::string Usuario(const std::string& pid) {
    std::ifstream arquivo("/proc/" + pid + "/status");
    for (std::string linha; std::getline(arquivo, linha);) {
        // The first number after "Uid:" is the real user id.
        if (linha.rfind("Uid:", 0) == 0) {
            std::istringstream campos(linha.substr(4));
            unsigned long uid = 0;
            if (!(campos >> uid)) {
                return {};
            }
            std::vector<char> buffer(16384);
            passwd pw{};
            passwd* achado = nullptr;
            // A buffer too small or a uid without a passwd entry makes the lookup fail, and the
            // numeric uid is shown instead.
            if (::getpwuid_r(static_cast<uid_t>(uid), &pw, buffer.data(), buffer.size(), &achado) ==
                    0 &&
                achado) {
                return achado->pw_name;
            }
            return std::to_string(uid);
        }
    }
    return {};
}

}  // namespace

bool TomaTravaLimitada(int fd, bool exclusiva, std::chrono::milliseconds limite) {
    // The deadline is fixed once on the steady clock, so wall-clock changes do not stretch or cut
    // the wait.
    const auto fim = std::chrono::steady_clock::now() + limite;
    // LOCK_NB keeps flock from blocking; all waiting happens in this loop's sleeps.
    const int operacao = (exclusiva ? LOCK_EX : LOCK_SH) | LOCK_NB;
    std::chrono::microseconds intervalo = kPrimeiroIntervalo;
    for (;;) {
        if (::flock(fd, operacao) == 0) {
            return true;
        }
        // EINTR is retried like a busy lock; any other error returns at once with flock's errno.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        // The deadline is checked only after a failed try, so a limit of 0 ms still makes one
        // attempt.
        if (std::chrono::steady_clock::now() >= fim) {
            // errno is set to EWOULDBLOCK because the last try may have left EINTR.
            errno = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(intervalo);
        intervalo = std::min<std::chrono::microseconds>(intervalo * 2, kMaiorIntervalo);
    }
}

std::string QuemTrava(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return "outro processo";
    }
    char arquivo[64];
    // The file is named as /proc/locks names it, major:minor in hex then the inode, for example
    // 08:01:5678.
    std::snprintf(arquivo, sizeof arquivo, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    // Lines of /proc/locks: "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiter's line
    // has "->" after the number.
    std::ifstream travas("/proc/locks");
    for (std::string linha; std::getline(travas, linha);) {
        std::istringstream campos(linha);
        std::string numero, tipo, modo, acesso, pid, id;
        campos >> numero >> tipo;
        // Lines of waiters and of POSIX locks are skipped, since only a FLOCK holder has the lock
        // in question.
        if (tipo == "->" || tipo != "FLOCK") {
            continue;
        }
        campos >> modo >> acesso >> pid >> id;
        if (id != arquivo) {
            continue;
        }
        std::string texto = "processo " + pid;
        const std::string comando = Comando(pid);
        const std::string usuario = Usuario(pid);
        if (!comando.empty() || !usuario.empty()) {
            // Only the parts that were found are shown: "processo 1234 (rivedu, usuário nobody)",
            // or "processo 1234 (rivedu)" when the user is unknown.
            texto += " (" + comando + (comando.empty() || usuario.empty() ? "" : ", ") +
                     (usuario.empty() ? "" : "usuário " + usuario) + ")";
        }
        return texto;
    }
    // Also reached when /proc/locks cannot be read or no holder of this file is listed.
    return "outro processo";
}
