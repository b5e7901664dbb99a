// One hive file on disk, shared by every process of the machine.
//
// Readers take a shared lock and writers an exclusive one (on a ".lock" file beside the hive); a
// writer reads the current contents, changes them and replaces the file atomically, so two
// processes that write at once never lose each other's values and a reader never sees half a file.
// A missing hive reads as empty. A hive that does not parse is never written over. A lock that
// another process holds for more than 5 seconds is given up with ERROR_LOCK_VIOLATION and a
// message naming that process; the lock file and the hive are never open to others.
#pragma once

#include <functional>
#include <string>

#include "foundation/hive_format.h"

constexpr long ERROR_SUCCESS = 0;
constexpr long ERROR_FILE_NOT_FOUND = 2;
constexpr long ERROR_ACCESS_DENIED = 5;
constexpr long ERROR_INVALID_DATA = 13;
constexpr long ERROR_LOCK_VIOLATION = 33;
constexpr long ERROR_BADDB = 1009;
constexpr long ERROR_CANTWRITE = 1013;

// Whether this process has given up waiting for a hive's lock (its registry reads then fail).
bool DesistiuDeTravaDeHive();

class ArquivoHive {
  public:
    explicit ArquivoHive(std::string caminho) : caminho_(std::move(caminho)) {}

    const std::string& Caminho() const { return caminho_; }

    // ERROR_SUCCESS, or ERROR_BADDB / ERROR_ACCESS_DENIED / ERROR_LOCK_VIOLATION with `erro`
    // naming the file (and line, or the process that holds its lock).
    long Le(ConteudoHive& conteudo, std::string* erro) const;
    // Applies `altera` to the current contents and writes the result when it returns
    // ERROR_SUCCESS; any other code is returned and nothing is written.
    long Altera(const std::function<long(ConteudoHive&)>& altera, std::string* erro);

  private:
    std::string caminho_;
};
