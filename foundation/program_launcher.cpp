/*
 * Splits a command line into words, starts the first word as a program found on the search path
 * without a shell, and shows a message box when the launch fails. ExecutaPrograma calls
 * SeparaLinhaComando, maps the spawn error to one of the header's codes through CodigoDoErro, and
 * calls MostraErroExecucao for any result below 32, so callers only need to check the returned
 * code.
 */
#include "foundation/program_launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "foundation/presenter.h"
#include "foundation/systems_table.h"

extern char** environ;

std::vector<std::string> SeparaLinhaComando(std::string_view linha) {
    std::vector<std::string> palavras;
    std::string atual;
    bool temPalavra = false;
    bool entreAspas = false;
    for (char c : linha) {
        // A quote only toggles quoting and is never copied, but it still marks a word: "" alone
        // yields one empty word, and ab"c d" yields the single word abc d.
        if (c == '"') {
            entreAspas = !entreAspas;
            temPalavra = true;
        } else if ((c == ' ' || c == '\t') && !entreAspas) {
            if (temPalavra) {
                palavras.push_back(atual);
                atual.clear();
                temPalavra = false;
            }
        } else {
            atual += c;
            temPalavra = true;
        }
    }
    if (temPalavra) {
        palavras.push_back(atual);
    }
    return palavras;
}

namespace {

uint32_t CodigoDoErro(int erro) {
    switch (erro) {
        case ENOMEM:
            return kExecucaoSemMemoria;
        case ENOENT:
            return kExecucaoArquivoNaoEncontrado;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kExecucaoCaminhoNaoEncontrado;
        case EACCES:
        case EPERM:
            return kExecucaoAcessoNegado;
        case ENOEXEC:
            return kExecucaoFormatoInvalido;
        default:
            // Any other spawn error still maps to a value below 32, so it counts as a failure and
            // gets the generic text.
            return 31;
    }
}

}  // namespace

uint32_t ExecutaPrograma(std::string_view linha) {
    const std::vector<std::string> palavras = SeparaLinhaComando(linha);
    // An empty line, or one of only blanks, has no program to start and reports the file-not-found
    // code.
    uint32_t resultado = kExecucaoArquivoNaoEncontrado;
    if (!palavras.empty()) {
        std::vector<char*> argv;
        for (const auto& p : palavras) {
            // The pointers point into palavras, which outlives the spawn call, and the array must
            // end with a null pointer.
            argv.push_back(const_cast<char*>(p.c_str()));
        }
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int erro = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
        if (erro == 0) {
            // Nobody waits for the program; a thread collects its exit so it leaves no zombie.
            std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
            resultado = kExecucaoIniciada;
        } else {
            resultado = CodigoDoErro(erro);
        }
    }
    if (resultado < 32) {
        MostraErroExecucao(resultado);
    }
    return resultado;
}

void MostraErroExecucao(uint32_t resultado) {
    const char* texto = "Não foi possível executar este módulo.";
    switch (resultado) {
        case kExecucaoSemMemoria:
            texto = "Falta memória para executar este módulo.";
            break;
        case kExecucaoArquivoNaoEncontrado:
            texto = "Nome do executável inválido.";
            break;
        case kExecucaoCaminhoNaoEncontrado:
            texto = "Caminho do executável inválido.";
            break;
        case kExecucaoFormatoInvalido:
            texto = "O módulo a ser executado é inválido.";
            break;
        default:
            break;
    }
    MostraCaixa(texto, Sistema(kSistemaConciliacao).produto, MB_OK);
}
