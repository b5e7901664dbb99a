// The installation's "Relatorios" folder as the report builder uses it: opened once, without
// following a link; names from outside are checked before they reach it (plain names, or paths
// into this very folder); every file is opened or created inside the open folder, never through a
// link.
#pragma once

#include <string>
#include <vector>

#include "foundation/hresult.h"

class PastaRelatorios {
  public:
    PastaRelatorios() = default;
    ~PastaRelatorios();
    PastaRelatorios(const PastaRelatorios&) = delete;
    PastaRelatorios& operator=(const PastaRelatorios&) = delete;

    // Opens the folder the installation names; E_ACCESSDENIED when it is missing, not a folder or
    // a link, the registry failure when the installation names none.
    HRESULT Abre();
    // Opens the given folder (for the installation tool and tests).
    HRESULT Abre(const std::string& caminho);
    int fd() const { return fd_; }

    // The plain file name that `nome` gives in this folder: `nome` itself, or the last part of a
    // path whose folder is this one. E_INVALIDARG, kNomeArquivoLongo or E_ACCESSDENIED as
    // ConfereNomeEnviado says; E_ACCESSDENIED for a path into another folder.
    HRESULT NomeNaPasta(const std::string& nome, std::string* simples) const;

    // The bytes of a plain file of the folder (its name matched without regard to case), at most
    // `maximo` bytes: S_OK; S_FALSE when it is longer; kModeloRelatorioAusente when there is no
    // such file; E_ACCESSDENIED when it is a link or not a plain file or cannot be read.
    HRESULT LeArquivo(const std::string& nome, size_t maximo, std::string* conteudo) const;

  private:
    int fd_ = -1;
};

// Files being written into the folder under temporary names, put in place all together or not
// at all: whatever Confirma has not renamed is removed when the object goes.
class ArquivosNovos {
  public:
    explicit ArquivosNovos(const PastaRelatorios& pasta) : pasta_(pasta) {}
    ~ArquivosNovos();
    ArquivosNovos(const ArquivosNovos&) = delete;
    ArquivosNovos& operator=(const ArquivosNovos&) = delete;

    // A new temporary file for the final name; its descriptor (owned here), or -1.
    int Cria(const std::string& nome);
    // Makes every file durable and renames each onto its name: S_OK, or kRelatorioNaoGravado
    // when one of them cannot be written or renamed.
    HRESULT Confirma();

  private:
    struct Arquivo {
        std::string nome;
        std::string temporario;
        int fd = -1;
    };
    const PastaRelatorios& pasta_;
    std::vector<Arquivo> arquivos_;
};
