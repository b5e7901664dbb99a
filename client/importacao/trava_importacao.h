// Imports into one company's statements run one at a time, from any process of the machine, so the
// duplicate check of an import sees every entry the import before it stored. The lock is a file of
// the installation's "Cadastros" folder named after the company, held while the object lives, and
// open only to the module's users (the folder's access).
#pragma once

#include <functional>
#include <string>

class TravaImportacao {
  public:
    TravaImportacao() = default;
    ~TravaImportacao();
    TravaImportacao(const TravaImportacao&) = delete;
    TravaImportacao& operator=(const TravaImportacao&) = delete;

    // Takes the company's lock, waiting while another import holds it (10 minutes at most);
    // `aguardando` runs once, before the wait, when there is one. False when the lock file cannot
    // be opened or the wait is given up; Erro() then says why, naming the process that holds it.
    bool Toma(const std::string& empresa, const std::function<void()>& aguardando);
    const std::string& Erro() const { return erro_; }

  private:
    int fd_ = -1;
    std::string erro_;
};
