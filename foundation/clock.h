// The program clock. Every "now" of the system comes from here, never straight from the operating
// system, so that the machine-wide TQ_DATETIME value can move the whole program in time:
//
//   enable;DD/MM/YYYY;hh:mm:ss:mmm;DD/MM/YYYY;hh:mm:ss:mmm   (the simulated moment S, then the
//                                                             reference moment R)
//
// With enable nonzero the clock reads S + (real local time - R). The value lives in the machine
// hive under SYSTEM\CurrentControlSet\Control\Session Manager\Environment and is read on every
// call, so a change reaches every running process at its next read. A value that does not have all
// fifteen fields, or whose first field is 0, is ignored; one with an impossible date or time makes
// the clock raise CTQException.
#pragma once

#include <cstdint>
#include <string_view>

struct SYSTEMTIME {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;  // 0 = Sunday
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};

// 100-nanosecond intervals since 01/01/1601 00:00.
struct FILETIME {
    uint32_t dwLowDateTime = 0;
    uint32_t dwHighDateTime = 0;

    uint64_t Valor() const { return (uint64_t{dwHighDateTime} << 32) | dwLowDateTime; }
    static FILETIME De(uint64_t valor) {
        return {static_cast<uint32_t>(valor), static_cast<uint32_t>(valor >> 32)};
    }
};

inline constexpr std::string_view kChaveAmbiente =
    "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

// Conversions; false (errno EINVAL) for an impossible date or time or an out-of-range value.
bool SystemTimeToFileTime(const SYSTEMTIME& st, FILETIME* ft);
bool FileTimeToSystemTime(const FILETIME& ft, SYSTEMTIME* st);
// Local wall-clock time to UTC, with the machine's time zone rules at that moment.
bool LocalFileTimeToFileTime(const FILETIME& local, FILETIME* utc);

// SystemTimeToFileTime that raises CTQException on failure.
FILETIME Helper_SystemTimeToFileTime(const SYSTEMTIME& st);

// The program's current time: local, UTC as FILETIME, UTC.
SYSTEMTIME GetCurrentTime_LocalTime();
FILETIME GetCurrentTime_SystemTimeAsFileTime();
SYSTEMTIME GetCurrentTime_SystemTime();

// The local time L moved by a TQ_DATETIME value (L itself when the value is ignored).
FILETIME AplicaDeslocamento(const FILETIME& local, std::string_view valor);
// The real local time, without any shift.
FILETIME HoraLocalReal();
