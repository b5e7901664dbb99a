// Who may open what the module creates in an installation.
//
// An installation is either its owner's alone (a demo, a user's own: files 0600, folders 0700)
// or shared with the members of the service's group `vozerovire` (the package's: files 0660,
// folders 02770, group `vozerovire`). What is created takes the access of the folder it is
// created in: a folder of the `vozerovire` group open to that group shares (read-only, 0640, when
// the group may only read the folder), any other keeps to its owner. Modes are set on the created
// file itself, whatever the caller's umask; nobody else is ever given access.
#pragma once

#include <sys/types.h>

#include <string>

struct AcessoArquivos {
    mode_t arquivo = 0600;
    mode_t pasta = 0700;
    // The group given to what is created; -1 keeps the creator's.
    gid_t grupo = static_cast<gid_t>(-1);

    bool Compartilhado() const { return grupo != static_cast<gid_t>(-1); }
};

// The service group's id, or -1 when the machine has no such group.
gid_t GrupoVozerovire();

// The access of what is created in the folder.
AcessoArquivos AcessoDaPasta(const std::string& pasta);
AcessoArquivos AcessoDaPastaAberta(int pasta);
// The access of a new installation: shared when the `vozerovire` group exists and this process
// may give files to it (root or a member), its owner's otherwise.
AcessoArquivos AcessoNovaInstalacao();

// Gives the open file (or folder) the access; false with errno when it cannot.
bool AplicaAcesso(int fd, const AcessoArquivos& acesso, bool pasta);
// The same for a path, without following a final link.
bool AplicaAcessoCaminho(const std::string& caminho, const AcessoArquivos& acesso, bool pasta);

// Creates the folder and those above it that are missing, each with the access; an existing
// folder is left as it is. False with errno.
bool CriaPastas(const std::string& caminho, const AcessoArquivos& acesso);

// Opens the file (O_CREAT among the flags) and, when this call created it, gives it the access
// of its folder; -1 with errno.
int AbreCriando(const std::string& caminho, int flags);

// Writes the whole file in place, creating it with its folder's access when missing (an existing
// one is emptied first and keeps its access). False with errno.
bool GravaArquivoNaPasta(const std::string& caminho, const std::string& bytes);

// A file of this process's user that an older version left open to others is closed to them.
void RetiraAcessoDeOutros(int fd);

// Gives `fd`, a new file that is to replace the one at `caminho`, its access: the replaced file's
// group and what it gave its owner and group (never others), or the folder's access when there is
// none. False with errno.
bool AplicaAcessoDoSubstituto(int fd, const std::string& caminho);

// Writes the whole file through a temporary file of its folder renamed over it, with the access
// of AplicaAcessoDoSubstituto. False with errno.
bool GravaArquivoInteiro(const std::string& caminho, const std::string& bytes);
