/*
 * Builds the text of the systemd unit for the server program. It gathers the folders the service
 * writes: the machine hive's folder, the installation's Relatorios and Cadastros, and each
 * company's CL and DF. Each one is normalized to an absolute path, and unusable or repeated ones
 * are dropped. TextoUnidadeServico writes ExecStart, the hive path in the environment, user and
 * group, the hardening lines and one ReadWritePaths line per folder. Palavra quotes every word
 * taken from outside, so a path with a blank, a quote or "%" reaches systemd as one literal word.
 */
#include "server/host/service_unit.h"

#include <algorithm>
#include <filesystem>

#include "foundation/paths.h"
#include "foundation/registry.h"
#include "server/host/tls/tls_settings.h"

namespace {

// Casting to unsigned char keeps UTF-8 bytes (0x80 and up, as in "ç") from being negative and
// counted as controls; only bytes below 0x20 and DEL count.
bool TemControle(const std::string& texto) {
    return std::any_of(texto.begin(), texto.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

// The folder as the unit names it: absolute, normal, without a final "/"; empty when it cannot be.
std::string PastaAbsoluta(const std::string& texto) {
    if (texto.empty() || TemControle(texto)) {
        return {};
    }
    // Normalizes without touching the file system: "." and ".." and doubled separators collapse,
    // but a final "/" survives as an empty last element, hence the loop below.
    std::filesystem::path pasta = std::filesystem::path(texto).lexically_normal();
    // A relative text such as "relativa/df" cannot name a folder in a unit.
    if (!pasta.is_absolute()) {
        return {};
    }
    std::string normal = pasta.string();
    // "/x/instalacao/Cadastros/" becomes "/x/instalacao/Cadastros"; the size check keeps the root
    // "/" as it is.
    while (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    return normal;
}

// One word of a unit line: "%" doubled (systemd's specifiers), and the word in double quotes, with
// "\" and '"' escaped, when it holds a blank, a quote or a backslash.
std::string Palavra(const std::string& texto) {
    // Example: "-/srv/financeiro 100%/\"comum\"" gives "\"-/srv/financeiro 100%%/\\\"comum\\\"\"".
    // A single quote forces the quotes but is not escaped, because it is literal inside double
    // quotes.
    std::string saida;
    bool aspas = false;
    for (const char c : texto) {
        if (c == '%') {
            saida += "%%";
            continue;
        }
        if (c == ' ' || c == '\t' || c == '"' || c == '\'' || c == '\\') {
            aspas = true;
        }
        if (c == '"' || c == '\\') {
            saida += '\\';
        }
        saida += c;
    }
    return aspas ? "\"" + saida + "\"" : saida;
}

}  // namespace

// Order: hive folder, Relatorios, Cadastros, then each company's CL before its DF, in the order
// Subchaves returns them. When the Empresas key cannot be opened, only the first three remain.
// Other company values, such as CN, are never read.
std::vector<std::string> PastasGravadasPeloServico() {
    std::vector<std::string> textos{
        std::filesystem::absolute(CaminhoHive(HKEY_LOCAL_MACHINE)).parent_path().string(),
        CaminhoInstalacao("Relatorios"), CaminhoInstalacao("Cadastros")};
    CRegistro empresas;
    std::vector<std::string> nomes;
    if (empresas.AbreVozerovire(HKEY_LOCAL_MACHINE, "Empresas") == ERROR_SUCCESS) {
        empresas.Subchaves(nomes);
    }
    for (const std::string& empresa : nomes) {
        for (const char* modulo : {"CL", "DF"}) {
            std::string pasta;
            if (CaminhoEmpresa(modulo, empresa, pasta)) {
                textos.push_back(pasta);
            }
        }
    }
    std::vector<std::string> pastas;
    for (const std::string& texto : textos) {
        const std::string pasta = PastaAbsoluta(texto);
        // Duplicates are found after normalization, so "dados/emp1/" and "dados/emp1" keep a
        // single entry, the first one.
        if (!pasta.empty() && std::find(pastas.begin(), pastas.end(), pasta) == pastas.end()) {
            pastas.push_back(pasta);
        }
    }
    return pastas;
}

bool TextoUnidadeServico(const std::string& programa, std::string* texto) {
    // The program path passes the same test as the folders, so "rivedu" or a path with a newline
    // returns false and leaves *texto untouched.
    if (PastaAbsoluta(programa).empty()) {
        return false;
    }
    // The absolute path goes into VOZ_REGISTRY_MACHINE. The whole assignment goes through Palavra,
    // so a hive path with a blank stays one Environment word.
    const std::string hive = std::filesystem::absolute(CaminhoHive(HKEY_LOCAL_MACHINE)).string();
    std::string unidade =
        "[Unit]\n"
        "Description=RIVEDU - servidor da conciliação bancária\n"
        "After=network.target\n\n"
        "[Service]\n"
        "Type=simple\n"
        "ExecStart=" +
        Palavra(programa) +
        "\n"
        "Environment=" +
        Palavra("VOZ_REGISTRY_MACHINE=" + hive) + "\n" + "User=" + kUsuarioServico +
        "\nGroup=" + kUsuarioServico +
        "\n"
        "UMask=0007\n"
        "RuntimeDirectory=vozerovire\n"
        "RuntimeDirectoryMode=0750\n"
        "NoNewPrivileges=yes\n"
        "ProtectSystem=strict\n"
        "PrivateTmp=yes\n"
        "ProtectKernelTunables=yes\n"
        "ProtectKernelModules=yes\n"
        "ProtectControlGroups=yes\n"
        "RestrictSUIDSGID=yes\n"
        "LockPersonality=yes\n"
        "RestrictAddressFamilies=" +
        std::string(rivedu::LeConfiguracaoTls().porta != 0 ? "AF_UNIX AF_INET AF_INET6"
                                                           : "AF_UNIX") +
        "\n";
    // Each folder gets its own ReadWritePaths line, quoted on its own.
    for (const std::string& pasta : PastasGravadasPeloServico()) {
        // "-": a folder that does not exist (yet) does not keep the service from starting.
        unidade += "ReadWritePaths=" + Palavra("-" + pasta) + "\n";
    }
    unidade +=
        "Restart=on-failure\n\n"
        "[Install]\n"
        "WantedBy=multi-user.target\n";
    *texto = std::move(unidade);
    // *texto is written only here, once the whole unit is built.
    return true;
}
