/*
 * Wraps the SQLite C API for the suite's database. Comando owns one prepared statement and keeps
 * in falhou_ the first failure of preparing, binding or stepping, so a chain of Liga calls can be
 * checked once through Proximo, Executa or Falhou. BancoSuite::Abre opens a connection with a busy
 * timeout and foreign keys on; when asked to create, it first makes the file with others' access
 * removed. The BancoSuite owns the connection and closes it when destroyed. Statements from
 * Prepara keep the raw connection pointer, so they must be finalized before their BancoSuite goes
 * away.
 */
#include "suite/banco_suite.h"

#include <fcntl.h>
#include <unistd.h>

#include <sqlite3.h>

#include "foundation/acesso_arquivos.h"
#include "foundation/paths.h"
#include "foundation/suite/erros_suite.h"

namespace {

// Milliseconds that SQLite keeps retrying a locked database before it gives up with busy.
constexpr int kEsperaMs = 5000;

}  // namespace

Comando::Comando(sqlite3* banco, std::string_view sql) : banco_(banco) {
    // When preparing fails, comando_ stays null, and every later call checks it or falhou_ before
    // use.
    if (sqlite3_prepare_v2(banco, sql.data(), static_cast<int>(sql.size()), &comando_, nullptr) !=
        SQLITE_OK) {
        falhou_ = true;
    }
}

Comando::~Comando() {
    sqlite3_finalize(comando_);
}

Comando& Comando::Liga(int indice, int64_t valor) {
    if (comando_ && sqlite3_bind_int64(comando_, indice, valor) != SQLITE_OK) {
        falhou_ = true;
    }
    return *this;
}

Comando& Comando::Liga(int indice, std::string_view texto) {
    if (comando_ &&
        sqlite3_bind_text(comando_, indice, texto.data(), static_cast<int>(texto.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        falhou_ = true;
    }
    return *this;
}

Comando& Comando::LigaBytes(int indice, const void* dados, std::size_t tamanho) {
    if (comando_ && sqlite3_bind_blob(comando_, indice, dados, static_cast<int>(tamanho),
                                      SQLITE_TRANSIENT) != SQLITE_OK) {
        falhou_ = true;
    }
    return *this;
}

bool Comando::Proximo() {
    // Once stepping or binding has failed, the statement is never stepped again.
    if (falhou_ || comando_ == nullptr) {
        return false;
    }
    const int rc = sqlite3_step(comando_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    // SQLITE_DONE is the normal end; any other code, such as busy after the timeout or a
    // constraint violation, marks failure.
    if (rc != SQLITE_DONE) {
        falhou_ = true;
    }
    return false;
}

HRESULT Comando::Executa() {
    // Steps once; a row coming back is not an error, only a failure counts.
    Proximo();
    return falhou_ ? SUITE_E_BANCO : S_OK;
}

void Comando::Reinicia() {
    // Resetting does not clear falhou_, so a statement that failed stays failed.
    if (comando_) {
        sqlite3_reset(comando_);
        sqlite3_clear_bindings(comando_);
    }
}

int64_t Comando::Inteiro(int coluna) const {
    return sqlite3_column_int64(comando_, coluna);
}

std::string Comando::Texto(int coluna) const {
    const auto* texto = sqlite3_column_text(comando_, coluna);
    // The length comes from column_bytes, so embedded NULs are kept; a NULL column gives an empty
    // string.
    return texto ? std::string(reinterpret_cast<const char*>(texto),
                               static_cast<std::size_t>(sqlite3_column_bytes(comando_, coluna)))
                 : std::string();
}

std::string Comando::Bytes(int coluna) const {
    const void* dados = sqlite3_column_blob(comando_, coluna);
    const int tamanho = sqlite3_column_bytes(comando_, coluna);
    // A NULL or zero-length blob gives a null pointer and so an empty string.
    return dados ? std::string(static_cast<const char*>(dados), static_cast<std::size_t>(tamanho))
                 : std::string();
}

HRESULT BancoSuite::Abre(const std::string& caminho, bool criar, std::unique_ptr<BancoSuite>& banco,
                         std::string* erro) {
    if (criar) {
        // The database holds the treasury and the users: it has the access of its folder, made
        // before SQLite opens it (SQLite gives its journals the database's own).
        const int fd = AbreCriando(caminho, O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0) {
            RetiraAcessoDeOutros(fd);
            ::close(fd);
        }
    }
    sqlite3* bruto = nullptr;
    const int modo =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (criar ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(caminho.c_str(), &bruto, modo, nullptr);
    if (rc != SQLITE_OK) {
        if (erro) {
            *erro = bruto ? sqlite3_errmsg(bruto) : sqlite3_errstr(rc);
        }
        sqlite3_close(bruto);
        return SUITE_E_BANCO;
    }
    sqlite3_busy_timeout(bruto, kEsperaMs);
    // Foreign keys are off by default in SQLite and set per connection, so each open turns them
    // on; the result is not checked.
    sqlite3_exec(bruto, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    banco.reset(new BancoSuite(bruto));
    return S_OK;
}

BancoSuite::~BancoSuite() {
    sqlite3_close(banco_);
}

HRESULT BancoSuite::ExecutaScript(const char* sql) {
    return sqlite3_exec(banco_, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? S_OK : SUITE_E_BANCO;
}

int BancoSuite::Alteradas() const {
    return sqlite3_changes(banco_);
}

int64_t BancoSuite::UltimoId() const {
    return sqlite3_last_insert_rowid(banco_);
}

std::string BancoSuite::Erro() const {
    return sqlite3_errmsg(banco_);
}

std::string CaminhoBancoSuite() {
    std::string pasta;
    return CaminhoCadastros(pasta) == 0 ? JuntaCaminho(pasta, "suite.db") : std::string();
}
