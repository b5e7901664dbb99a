// vozsuite: creates an installation of the suite, registers companies and loads their master
// data from JSON files.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "server/reports/builder/default_models.h"
#include "server/settings/leiautes_prontos.h"
#include "suite/ajuda_instalacao.h"
#include "suite/instalacao.h"

namespace {

constexpr const char* kUso =
    "Uso:\n"
    "  vozsuite instalar PASTA\n"
    "      cria a instalação em PASTA (Mensagens, Relatorios, Ajuda com o guia do cliente,\n"
    "      Cadastros com suite.db, Imagens) e grava suas pastas no registro (VOZ_REGISTRY_MACHINE, "
    "VOZ_REGISTRY_USER)\n"
    "  vozsuite empresa NOME --dados PASTA [--contabil PASTA] [--financeiro PASTA]\n"
    "      cadastra a empresa e cria suas pastas de dados (CL, CN e DF)\n"
    "  vozsuite carregar NOME ARQUIVO.json\n"
    "      troca os cadastros da empresa pelos do arquivo e grava seu diário contábil\n"
    "      (CNLC/CNLH) na pasta contábil; veja docs/suite-json.md\n";

// Misuse exits with 2, kept apart from the 1 that Resultado returns for an operation that failed.
int Uso() {
    std::fputs(kUso, stderr);
    return 2;
}

// The error text is printed only when hr failed.
int Resultado(HRESULT hr, const std::string& erro) {
    if (FAILED(hr)) {
        std::fprintf(stderr, "vozsuite: %s\n", erro.c_str());
        return 1;
    }
    return 0;
}

int Empresa(const std::vector<std::string>& args) {
    if (args.size() < 2) {
        return Uso();
    }
    std::string dados, contabil, financeiro;
    // Options come after the name in flag-value pairs, and a repeated flag keeps its last value.
    // "empresa X --dados d --contabil" stops at the flag with no value and prints the usage.
    for (std::size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            return Uso();
        }
        std::string* destino = args[i] == "--dados"        ? &dados
                               : args[i] == "--contabil"   ? &contabil
                               : args[i] == "--financeiro" ? &financeiro
                                                           : nullptr;
        if (destino == nullptr) {
            return Uso();
        }
        *destino = args[i + 1];
    }
    // The accounting and financial folders may be left out, but the data folder is required.
    if (dados.empty()) {
        return Uso();
    }
    std::string erro;
    return Resultado(RegistraEmpresa(args[1], dados, contabil, financeiro, erro), erro);
}

// The installation, then the ready import layouts and the default report models in its reports
// folder.
int Instala(const std::string& pasta) {
    std::string erro;
    // Each step stops the install at its first failure, so layouts and models are written only
    // into an installation that succeeded.
    if (const int r = Resultado(InstalaSuite(pasta, erro), erro); r != 0) {
        return r;
    }
    std::string relatorios;
    CaminhoRelatorios(relatorios);
    if (FAILED(CriaLeiautesProntos(relatorios))) {
        return Resultado(E_FAIL, "não foi possível gravar os leiautes prontos em " + relatorios);
    }
    if (FAILED(CriaModelosPadrao(relatorios))) {
        return Resultado(E_FAIL,
                         "não foi possível gravar os modelos de relatório em " + relatorios);
    }
    const std::string ajuda = AjudaDoPrograma();
    // Help that is not found is only a warning: the install still exits 0, with an empty Ajuda
    // folder.
    if (ajuda.empty()) {
        std::fputs(
            "vozsuite: aviso: a ajuda do cliente não foi encontrada junto ao programa; a "
            "pasta Ajuda ficou vazia\n",
            stderr);
        return 0;
    }
    return Resultado(CopiaAjuda(ajuda, CaminhoInstalacao("Ajuda"), erro), erro);
}

}  // namespace

int main(int argc, char** argv) {
    // A file size limit makes a write fail (and be reported) instead of ending the program.
    ::signal(SIGXFSZ, SIG_IGN);
    // The command word is args[0]. Instalar and carregar need exactly their operands, empresa
    // checks its own, and anything else prints the usage.
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string erro;
    if (args.size() == 2 && args[0] == "instalar") {
        return Instala(args[1]);
    }
    if (!args.empty() && args[0] == "empresa") {
        return Empresa(args);
    }
    if (args.size() == 3 && args[0] == "carregar") {
        return Resultado(CarregaEmpresa(args[1], args[2], erro), erro);
    }
    return Uso();
}
