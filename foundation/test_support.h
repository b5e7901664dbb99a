// Helpers for tests: a temporary folder, and hives of a temporary installation that the registry
// functions of this process use while the object lives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PastaTemporaria {
  public:
    PastaTemporaria();
    ~PastaTemporaria();
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;

    const std::string& Caminho() const { return caminho_; }
    // Path of a file or folder inside.
    std::string Em(const std::string& nome) const { return caminho_ + "/" + nome; }

  private:
    std::string caminho_;
};

// Points VOZ_REGISTRY_MACHINE and VOZ_REGISTRY_USER at fresh files of a temporary folder, and
// puts them back when destroyed.
class HivesTemporarios {
  public:
    HivesTemporarios();
    ~HivesTemporarios();

    const PastaTemporaria& Pasta() const { return pasta_; }
    std::string Maquina() const { return pasta_.Em("machine.reg"); }
    std::string Usuario() const { return pasta_.Em("user.reg"); }

  private:
    PastaTemporaria pasta_;
    std::string maquinaAnterior_;
    std::string usuarioAnterior_;
    bool tinhaMaquina_ = false;
    bool tinhaUsuario_ = false;
};

// What a program run by a test printed (standard output and error together) and its exit code.
struct SaidaPrograma {
    int codigo = -1;
    std::string texto;
};
// Runs the program with the arguments (each passed as one word, without a shell's expansions) and
// waits for it.
SaidaPrograma ExecutaPrograma(const std::string& programa, const std::vector<std::string>& args);

std::string LeArquivo(const std::string& caminho);
void GravaArquivo(const std::string& caminho, const std::string& conteudo);

// A TCP port of 127.0.0.1 that nobody listens on now.
uint16_t PortaTcpLivre();
