// vozreg: queries, sets, deletes and exports values of the registry hives.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/registry.h"

namespace {

constexpr const char* kUso =
    "Uso:\n"
    "  vozreg query  CHAVE [VALOR]          mostra os valores e subchaves da chave, ou um valor\n"
    "  vozreg set    CHAVE VALOR DADOS [--tipo sz|expand_sz|dword|binary]\n"
    "                                       cria a chave se preciso e grava o valor\n"
    "  vozreg delete CHAVE [VALOR]          exclui o valor, ou a chave com suas subchaves\n"
    "  vozreg export CHAVE [ARQUIVO]        grava a chave e suas subchaves no formato .reg\n"
    "\n"
    "CHAVE começa pela raiz: HKEY_LOCAL_MACHINE (HKLM), HKEY_CURRENT_USER (HKCU) ou\n"
    "HKEY_CLASSES_ROOT (HKCR), por exemplo \"HKLM\\SOFTWARE\\VO Zerovire\\Empresas\\EMP1\".\n"
    "Um VALOR vazio (\"\") é o valor padrão da chave. Os arquivos vêm de VOZ_REGISTRY_MACHINE e\n"
    "VOZ_REGISTRY_USER.\n";

// Prints the usage text to stderr and returns 2. Exit code 2 means a bad command line, while Falha
// returns 1 when an operation fails.
int Uso() {
    std::fputs(kUso, stderr);
    return 2;
}

int Falha(const std::string& mensagem) {
    std::fprintf(stderr, "vozreg: %s\n", mensagem.c_str());
    return 1;
}

// Maps a value type to the REG_* name shown in query listings. It returns "?" only for a value
// outside the four handled enumerators.
const char* NomeTipo(TipoValor tipo) {
    switch (tipo) {
        case TipoValor::Texto:
            return "REG_SZ";
        case TipoValor::TextoExpansivel:
            return "REG_EXPAND_SZ";
        case TipoValor::Binario:
            return "REG_BINARY";
        case TipoValor::Numero32:
            return "REG_DWORD";
    }
    return "?";
}

// A dword prints as lowercase hex with 0x, so 26 becomes "0x1a". Binary data prints as uppercase
// byte pairs with no separators, so bytes 00 01 FF become "0001FF". Text is returned unchanged.
// The 16-byte buffer holds the longest dword form: 0x, eight digits and the terminator.
std::string DadosComoTexto(const ValorRegistro& v) {
    char buf[16];
    switch (v.tipo) {
        case TipoValor::Numero32:
            std::snprintf(buf, sizeof buf, "0x%x", v.numero);
            return buf;
        case TipoValor::Binario: {
            std::string hex;
            for (unsigned char c : v.dados) {
                std::snprintf(buf, sizeof buf, "%02X", c);
                hex += buf;
            }
            return hex;
        }
        default:
            return v.dados;
    }
}

// Opens the key and reads all its values. With a value name it prints just that value's data.
// Otherwise it lists every value and then each subkey as chave\subkey.
int Consulta(Raiz raiz, const std::string& chave, const std::vector<std::string>& resto) {
    CRegistro reg;
    if (reg.Abre(raiz, chave) != ERROR_SUCCESS) {
        return Falha(reg.Erro());
    }
    std::vector<ValorRegistro> valores;
    if (reg.Valores(valores) != ERROR_SUCCESS) {
        return Falha(reg.Erro());
    }
    // Only the first extra argument is used as the value name. Matching goes through MesmoNome,
    // and the tests show that "cl" finds a value stored as "CL".
    if (!resto.empty()) {
        for (const auto& v : valores) {
            if (MesmoNome(v.nome, resto[0])) {
                std::printf("%s\n", DadosComoTexto(v).c_str());
                return 0;
            }
        }
        return Falha("valor inexistente: " + resto[0]);
    }
    for (const auto& v : valores) {
        // An empty name is the key's default value, so it is shown as "(Padrão)".
        std::printf("    %s    %s    %s\n", v.nome.empty() ? "(Padrão)" : v.nome.c_str(),
                    NomeTipo(v.tipo), DadosComoTexto(v).c_str());
    }
    std::vector<std::string> subchaves;
    // The return code of Subchaves is not checked. If it fails, the listing simply shows no
    // subkeys and the exit code is still 0.
    reg.Subchaves(subchaves);
    for (const auto& s : subchaves) {
        std::printf("%s\\%s\n", chave.c_str(), s.c_str());
    }
    return 0;
}

// Keeps the hex digits and drops commas and spaces; any other character rejects the input. The
// digit count must be even, and the digits are then paired in order. Example: "00,01,ff" gives
// digits "0001ff", which become bytes 0x00, 0x01, 0xFF. Because separators are discarded, "0 1"
// pairs into the single byte 0x01. Bytes are appended to the output string.
bool LeHex(const std::string& texto, std::string& bytes) {
    std::string digitos;
    for (char c : texto) {
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            digitos += c;
        } else if (c != ',' && c != ' ') {
            return false;
        }
    }
    if (digitos.size() % 2 != 0) {
        return false;
    }
    for (size_t i = 0; i < digitos.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(digitos.substr(i, 2), nullptr, 16));
    }
    return true;
}

// Takes the first "--tipo X" pair from anywhere in the arguments and removes it. Exactly the value
// name and the data must remain, or the usage code 2 is returned. The type defaults to sz, and the
// key is created if it does not exist.
int Grava(Raiz raiz, const std::string& chave, std::vector<std::string> resto) {
    std::string tipo = "sz";
    for (size_t i = 0; i < resto.size(); ++i) {
        // A trailing "--tipo" with no value is not removed, so three arguments remain and the
        // usage text is printed.
        if (resto[i] == "--tipo" && i + 1 < resto.size()) {
            tipo = resto[i + 1];
            resto.erase(resto.begin() + static_cast<long>(i),
                        resto.begin() + static_cast<long>(i) + 2);
            break;
        }
    }
    if (resto.size() != 2) {
        return Uso();
    }
    const std::string& nome = resto[0];
    const std::string& dados = resto[1];
    CRegistro reg;
    if (reg.Cria(raiz, chave) != ERROR_SUCCESS) {
        return Falha(reg.Erro());
    }
    long r = ERROR_SUCCESS;
    if (tipo == "sz" || tipo == "expand_sz") {
        r = reg.GravaTexto(nome, dados, tipo == "expand_sz");
    } else if (tipo == "dword") {
        char* fim = nullptr;
        errno = 0;
        // Base 0 accepts decimal, 0x hex and leading-zero octal, so "0x1a" gives 26. The check
        // rejects empty input, trailing characters ("abc" stops at 'a'), an out-of-range errno and
        // anything above 0xFFFFFFFF.
        const unsigned long long n = std::strtoull(dados.c_str(), &fim, 0);
        if (dados.empty() || *fim != '\0' || errno != 0 || n > 0xFFFFFFFFull) {
            return Falha("número inválido para dword: " + dados);
        }
        r = reg.GravaNumero(nome, static_cast<uint32_t>(n));
    } else if (tipo == "binary") {
        std::string bytes;
        if (!LeHex(dados, bytes)) {
            return Falha("dados binários devem ser pares de dígitos hexadecimais: " + dados);
        }
        r = reg.GravaBinario(nome, bytes);
    } else {
        return Falha("tipo desconhecido: " + tipo);
    }
    return r == ERROR_SUCCESS ? 0 : Falha(reg.Erro());
}

// With no value name, the whole key and its subkeys are deleted. Otherwise the key is opened with
// the third argument set to true and only the named value is removed.
int Exclui(Raiz raiz, const std::string& chave, const std::vector<std::string>& resto) {
    if (resto.empty()) {
        std::string erro;
        return ExcluiChaveRegistro(raiz, chave, &erro) == ERROR_SUCCESS ? 0 : Falha(erro);
    }
    CRegistro reg;
    if (reg.Abre(raiz, chave, true) != ERROR_SUCCESS ||
        reg.ExcluiValor(resto[0]) != ERROR_SUCCESS) {
        return Falha(reg.Erro());
    }
    return 0;
}

// Reads the whole hive file for the root and writes, after the .reg header, every key for which
// ChaveDentroDe holds against the target path. The full key text is used only in the error
// message. If no key matches, the command fails.
int Exporta(const std::string& completa, Raiz raiz, const std::string& chave,
            const std::vector<std::string>& resto) {
    ConteudoHive conteudo;
    std::string erro;
    if (ArquivoHive(CaminhoHive(raiz)).Le(conteudo, &erro) != ERROR_SUCCESS) {
        return Falha(erro);
    }
    const std::string alvo = CaminhoNoHive(raiz, chave);
    std::string texto = "Windows Registry Editor Version 5.00\n\n";
    bool achou = false;
    for (const auto& c : conteudo.Chaves()) {
        if (ChaveDentroDe(c.caminho, alvo)) {
            texto += EscreveChave(c) + "\n";
            achou = true;
        }
    }
    if (!achou) {
        return Falha("chave inexistente: " + completa);
    }
    if (resto.empty()) {
        std::fputs(texto.c_str(), stdout);
        return 0;
    }
    // The file is opened in binary mode, so the text is written byte for byte with no newline
    // translation.
    std::ofstream out(resto[0], std::ios::binary);
    out << texto;
    return out.good() ? 0 : Falha("não foi possível gravar " + resto[0]);
}

}  // namespace

// A command and a key are required. The root is checked before dispatch, so a bad root exits with
// 1 even when the command is unknown. An unknown command prints the usage text and exits with 2.
int main(int argc, char** argv) {
    if (argc < 3) {
        return Uso();
    }
    const std::string comando = argv[1];
    const std::string completa = argv[2];
    const std::vector<std::string> resto(argv + 3, argv + argc);
    Raiz raiz;
    std::string chave;
    if (!SeparaChaveCompleta(completa, &raiz, &chave)) {
        return Falha(
            "a chave deve começar por HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER ou "
            "HKEY_CLASSES_ROOT: " +
            completa);
    }
    if (comando == "query") {
        return Consulta(raiz, chave, resto);
    }
    if (comando == "set") {
        return Grava(raiz, chave, resto);
    }
    if (comando == "delete") {
        return Exclui(raiz, chave, resto);
    }
    if (comando == "export") {
        return Exporta(completa, raiz, chave, resto);
    }
    return Uso();
}
