// Imports into one company's statements run one at a time, from any process of the machine that
// keeps the statements, so the duplicate check of an import sees every entry the import before it
// stored. The lock is that machine's file of trava_importacao_arquivo.h, held while the object
// lives: this machine's own, or on a desktop its office server's (ICompanyImportLock).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/suite/trava_empresa.h"

class TravaImportacao {
  public:
    TravaImportacao() = default;
    ~TravaImportacao();
    TravaImportacao(const TravaImportacao&) = delete;
    TravaImportacao& operator=(const TravaImportacao&) = delete;

    // Takes the company's lock, waiting while another import holds it (10 minutes at most);
    // `aguardando` runs once, before the wait, when there is one. False when the lock file cannot
    // be opened, the server does not give the lock or the wait is given up; Erro() then says why,
    // naming the process that holds it.
    bool Toma(const std::string& empresa, const std::function<void()>& aguardando);
    const std::string& Erro() const { return erro_; }

  private:
    bool TomaNoServidor(std::unique_ptr<ICompanyImportLock> remota, const std::string& empresa,
                        const std::function<void()>& aguardando);

    std::unique_ptr<ICompanyImportLock> remota_;
    int fd_ = -1;
    std::string erro_;
};
