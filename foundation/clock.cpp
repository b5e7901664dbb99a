/*
 * Implements Windows-style time conversions on POSIX. A FILETIME counts 100-nanosecond units since
 * 01/01/1601, and a SYSTEMTIME splits a moment into calendar fields; conversions between them go
 * through std::chrono civil-day arithmetic. The program's current time is the real local time,
 * shifted by the TQ_DATETIME registry value when that is set, so every GetCurrentTime_ function
 * sees the same simulated clock. UTC is derived from that local value with the C library's time
 * zone rules. Failures set errno and return false, and the GetCurrentTime_ wrappers raise
 * CTQException instead.
 */
#include "foundation/clock.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "foundation/exception.h"
#include "foundation/registry.h"
#include "foundation/systems_table.h"

namespace {

using namespace std::chrono;

// Seconds from 01/01/1601 to 01/01/1970.
constexpr int64_t kSegundos1601a1970 = 11644473600LL;
// There are 10000000 units per second, so one millisecond is 10000 units.
constexpr int64_t kUnidadesPorSegundo = 10000000LL;

[[noreturn]] void Levanta(const char* texto) {
    throw CTQException(texto, kSistemaEmpresarial, static_cast<uint32_t>(errno));
}

}  // namespace

bool SystemTimeToFileTime(const SYSTEMTIME& st, FILETIME* ft) {
    const year_month_day data{year{st.wYear}, month{st.wMonth}, day{st.wDay}};
    // The year cap keeps the unit count below 2^63, the limit FileTimeToSystemTime accepts.
    // year_month_day::ok rejects dates such as 31/02.
    if (st.wYear < 1601 || st.wYear > 30827 || !data.ok() || st.wHour > 23 || st.wMinute > 59 ||
        st.wSecond > 59 || st.wMilliseconds > 999) {
        errno = EINVAL;
        return false;
    }
    // Days are counted from 1970 and are negative before it; e.g. 02/01/1970 gives 1. The 1601
    // offset is then added in seconds.
    const int64_t dias = sys_days(data).time_since_epoch().count();
    const int64_t segundos = dias * 86400 + st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
    const int64_t unidades =
        (segundos + kSegundos1601a1970) * kUnidadesPorSegundo + int64_t{st.wMilliseconds} * 10000;
    *ft = FILETIME::De(static_cast<uint64_t>(unidades));
    return true;
}

bool FileTimeToSystemTime(const FILETIME& ft, SYSTEMTIME* st) {
    const uint64_t unidades = ft.Valor();
    // Values of 2^63 or more are refused, matching the year cap applied in the other direction.
    if (unidades >= 0x8000000000000000ULL) {
        errno = EINVAL;
        return false;
    }
    const int64_t segundos = static_cast<int64_t>(unidades / kUnidadesPorSegundo);
    const int64_t dias = segundos / 86400;
    const int64_t resto = segundos % 86400;
    // Splitting from 1601 keeps dias and resto non-negative. 11644473600 is exactly 134774 days,
    // so the shift back to 1970 loses nothing.
    const sys_days dia{days{dias - kSegundos1601a1970 / 86400}};
    const year_month_day data{dia};
    st->wYear = static_cast<uint16_t>(static_cast<int>(data.year()));
    st->wMonth = static_cast<uint16_t>(static_cast<unsigned>(data.month()));
    st->wDay = static_cast<uint16_t>(static_cast<unsigned>(data.day()));
    // c_encoding counts Sunday as 0.
    st->wDayOfWeek = static_cast<uint16_t>(weekday{dia}.c_encoding());
    st->wHour = static_cast<uint16_t>(resto / 3600);
    st->wMinute = static_cast<uint16_t>(resto % 3600 / 60);
    st->wSecond = static_cast<uint16_t>(resto % 60);
    st->wMilliseconds = static_cast<uint16_t>(unidades % kUnidadesPorSegundo / 10000);
    return true;
}

bool LocalFileTimeToFileTime(const FILETIME& local, FILETIME* utc) {
    SYSTEMTIME st;
    if (!FileTimeToSystemTime(local, &st)) {
        return false;
    }
    std::tm tm{};
    tm.tm_year = st.wYear - 1900;
    tm.tm_mon = st.wMonth - 1;
    tm.tm_mday = st.wDay;
    tm.tm_hour = st.wHour;
    tm.tm_min = st.wMinute;
    tm.tm_sec = st.wSecond;
    // -1 lets mktime decide whether summer time applies to this local moment.
    tm.tm_isdst = -1;
    // mktime normalises the tm it receives, so it gets a copy while timegm reads the original
    // fields. Reading the same fields as UTC minus reading them as local time gives the zone
    // offset: at UTC−3 it is −10800 s, so three hours are added to reach UTC.
    std::tm copia = tm;
    const time_t t = std::mktime(&copia);
    const time_t comoUtc = timegm(&tm);
    if (t == static_cast<time_t>(-1)) {
        errno = EINVAL;
        return false;
    }
    const int64_t deslocamento = static_cast<int64_t>(comoUtc - t) * kUnidadesPorSegundo;
    const int64_t valor = static_cast<int64_t>(local.Valor()) - deslocamento;
    // A local moment near 1601 that would fall before the epoch after the shift is refused.
    if (valor < 0) {
        errno = EINVAL;
        return false;
    }
    *utc = FILETIME::De(static_cast<uint64_t>(valor));
    return true;
}

FILETIME Helper_SystemTimeToFileTime(const SYSTEMTIME& st) {
    FILETIME ft;
    if (!SystemTimeToFileTime(st, &ft)) {
        Levanta("Helper_SystemTimeToFileTime: SystemTimeToFileTime");
    }
    return ft;
}

FILETIME HoraLocalReal() {
    const auto agora = system_clock::now();
    const time_t t = system_clock::to_time_t(agora);
    std::tm local{};
    localtime_r(&t, &local);
    // The milliseconds come from the same instant that localtime_r splits.
    const int64_t ms = duration_cast<milliseconds>(agora.time_since_epoch()).count() % 1000;
    // timegm on the local fields gives local time counted as if it were UTC, which is how a local
    // FILETIME is kept.
    const int64_t segundos = static_cast<int64_t>(timegm(&local));
    return FILETIME::De(
        static_cast<uint64_t>((segundos + kSegundos1601a1970) * kUnidadesPorSegundo + ms * 10000));
}

FILETIME AplicaDeslocamento(const FILETIME& local, std::string_view valor) {
    unsigned c[15] = {};
    const std::string texto(valor);
    // Reads a flag, the simulated day/month/year and h:m:s:ms, then the reference moment in the
    // same form. A zero flag or any field missing leaves the real time.
    const int lidos = std::sscanf(texto.c_str(), "%u;%u/%u/%u;%u:%u:%u:%u;%u/%u/%u;%u:%u:%u:%u",
                                  &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8],
                                  &c[9], &c[10], &c[11], &c[12], &c[13], &c[14]);
    if (lidos != 15 || c[0] == 0) {
        return local;
    }
    auto momento = [&c](int i) {
        SYSTEMTIME st;
        st.wDay = static_cast<uint16_t>(c[i]);
        st.wMonth = static_cast<uint16_t>(c[i + 1]);
        st.wYear = static_cast<uint16_t>(c[i + 2]);
        st.wHour = static_cast<uint16_t>(c[i + 3]);
        st.wMinute = static_cast<uint16_t>(c[i + 4]);
        st.wSecond = static_cast<uint16_t>(c[i + 5]);
        st.wMilliseconds = static_cast<uint16_t>(c[i + 6]);
        // A field that does not fit its 16 bits is as impossible as 31/02.
        for (int k = i; k < i + 7; ++k) {
            if (c[k] > 0xFFFF) {
                st.wMonth = 13;
            }
        }
        return Helper_SystemTimeToFileTime(st);
    };
    const FILETIME simulado = momento(1);
    const FILETIME referencia = momento(8);
    // The clock is the simulated moment plus the real time elapsed since the reference: a real
    // time of reference + 30 min reads as simulated + 30 min.
    return FILETIME::De(simulado.Valor() + (local.Valor() - referencia.Valor()));
}

namespace {

// The program's local time: the real one moved by the TQ_DATETIME value of this moment.
FILETIME HoraLocalPrograma() {
    // The registry value is read on every call, so a change takes effect on the next reading of
    // the clock.
    return AplicaDeslocamento(
        HoraLocalReal(), LeTextoRegistro(HKEY_LOCAL_MACHINE, kChaveAmbiente, "TQ_DATETIME", ""));
}

}  // namespace

SYSTEMTIME GetCurrentTime_LocalTime() {
    SYSTEMTIME st;
    if (!FileTimeToSystemTime(HoraLocalPrograma(), &st)) {
        Levanta("GetCurrentTime_LocalTime: FileTimeToSystemTime");
    }
    return st;
}

FILETIME GetCurrentTime_SystemTimeAsFileTime() {
    FILETIME utc;
    if (!LocalFileTimeToFileTime(HoraLocalPrograma(), &utc)) {
        Levanta("GetCurrentTime_SystemTimeAsFileTime: LocalFileTimeToFileTime");
    }
    return utc;
}

// The fields are taken from the UTC FILETIME, so they give UTC and not local calendar values.
SYSTEMTIME GetCurrentTime_SystemTime() {
    const FILETIME utc = GetCurrentTime_SystemTimeAsFileTime();
    SYSTEMTIME st;
    if (!FileTimeToSystemTime(utc, &st)) {
        Levanta("GetCurrentTime_SystemTime: FileTimeToSystemTime");
    }
    return st;
}
