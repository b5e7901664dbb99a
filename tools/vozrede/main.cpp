// vozrede: the office's certificates and the machine settings of the remote endpoint.
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/registry.h"
#include "server/host/tls/certificates.h"
#include "server/host/tls/tls_settings.h"
#include "server/host/typelib/identifiers.h"

namespace {

constexpr const char* kUso =
    "Uso:\n"
    "  vozrede ac       --pasta PASTA [--nome ESCRITORIO]\n"
    "      cria a autoridade certificadora do escritório (PASTA/ac.crt e PASTA/ac.key)\n"
    "  vozrede servidor --pasta PASTA --nome MAQUINA [--endereco IP|NOME]... [--porta N]\n"
    "                   [--escuta IP]\n"
    "      emite o certificado do servidor (PASTA/servidor.crt e .key) e configura esta\n"
    "      máquina para atender os desktops nessa porta (padrão 6310)\n"
    "  vozrede desktop  --pasta PASTA --nome MAQUINA\n"
    "      emite o certificado de um desktop (PASTA/desktops/MAQUINA.crt e .key)\n"
    "  vozrede configura-desktop --servidor IP|NOME [--porta N] --ac ARQ --certificado ARQ\n"
    "                   --chave ARQ [--destino PASTA]\n"
    "      copia os certificados para PASTA (padrão /etc/vozerovire/rede) e faz este desktop\n"
    "      usar o servidor do escritório\n"
    "As chaves são gravadas legíveis só pelo dono (0600). O registro da máquina vem de\n"
    "VOZ_REGISTRY_MACHINE.\n";

// Usage mistakes exit with 2; Falha prints its message and exits with 1 when the work itself
// fails.
int Uso() {
    std::fputs(kUso, stderr);
    return 2;
}

int Falha(const std::string& mensagem) {
    std::fprintf(stderr, "vozrede: %s\n", mensagem.c_str());
    return 1;
}

// Options as name -> values, in the order given; false on a stray word or a missing value.
bool LeOpcoes(const std::vector<std::string>& args,
              std::map<std::string, std::vector<std::string>>* opcoes) {
    // Words must alternate flag and value. "--endereco a --endereco b" gives endereco [a, b],
    // while a lone "--porta" or a word without "--" fails the whole parse.
    for (size_t i = 0; i < args.size(); i += 2) {
        if (args[i].rfind("--", 0) != 0 || i + 1 >= args.size()) {
            return false;
        }
        (*opcoes)[args[i].substr(2)].push_back(args[i + 1]);
    }
    return true;
}

// The last value given wins, so "--porta 1 --porta 2" reads as 2; a missing option gives padrao.
std::string Opcao(const std::map<std::string, std::vector<std::string>>& opcoes,
                  const std::string& nome, const std::string& padrao = {}) {
    const auto achada = opcoes.find(nome);
    return achada == opcoes.end() ? padrao : achada->second.back();
}

bool LePorta(const std::string& texto, uint32_t* porta) {
    char* fim = nullptr;
    const unsigned long n = std::strtoul(texto.c_str(), &fim, 10);
    // The whole text must be a decimal number from 1 to 65535. "6310" passes, while "", "0",
    // "70000" and "80x" fail and leave porta untouched.
    if (texto.empty() || *fim != '\0' || n == 0 || n > 65535) {
        return false;
    }
    *porta = static_cast<uint32_t>(n);
    return true;
}

// A machine name fit for a file name and a certificate.
bool NomeValido(const std::string& nome) {
    // Names longer than 64 characters, or equal to the server's TLS name, are refused before the
    // character check.
    if (nome.empty() || nome.size() > 64 || nome == rivedu::kNomeTlsServidor) {
        return false;
    }
    for (char c : nome) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') {
            return false;
        }
    }
    // No '/' gets past the loop, so the name stays a single file name under desktops. Refusing a
    // leading '.' also rules out "." and "..".
    return nome.front() != '.';
}

// The Rede key of this machine's hive: which certificates it presents and trusts.
int GravaRede(const std::string& ac, const std::string& certificado, const std::string& chave,
              uint32_t porta, const std::string& escuta) {
    CRegistro reg;
    // Writes stop at the first failure, and reg.Erro() describes it.
    long r =
        reg.Cria(HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\VO Zerovire\\") + rivedu::kChaveRede);
    for (const auto& [nome, valor] :
         {std::pair{"CertificadoAC", ac}, {"Certificado", certificado}, {"Chave", chave}}) {
        if (r == ERROR_SUCCESS) {
            // Paths are stored absolute, so relative arguments still name the same files for a
            // program started in another folder.
            r = reg.GravaTexto(nome, std::filesystem::absolute(valor).string());
        }
    }
    // A port of 0 or an empty listen address writes nothing for that value; ConfiguraDesktop
    // passes both, so only the three paths are written.
    if (r == ERROR_SUCCESS && porta != 0) {
        r = reg.GravaNumero("Porta", porta);
    }
    if (r == ERROR_SUCCESS && !escuta.empty()) {
        r = reg.GravaTexto("Endereco", escuta);
    }
    return r == ERROR_SUCCESS ? 0 : Falha(reg.Erro());
}

int Emite(rivedu::PapelCertificado papel, const std::string& nome,
          const std::vector<std::string>& enderecos, const std::string& pasta,
          const rivedu::ArquivosCertificado& destino) {
    std::error_code ec;
    // The key's folder is made first, such as PASTA/desktops for a desktop; its error code is not
    // checked.
    std::filesystem::create_directories(std::filesystem::path(destino.chave).parent_path(), ec);
    rivedu::PedidoCertificado pedido;
    pedido.papel = papel;
    pedido.nome = nome;
    pedido.nomesAlternativos = enderecos;
    std::string erro;
    // Every certificate is issued with the authority at PASTA/ac.crt and PASTA/ac.key, and for the
    // ac command that pair is also the destination.
    if (!rivedu::EmiteCertificado(pedido, {pasta + "/ac.crt", pasta + "/ac.key"}, destino, &erro)) {
        return Falha(erro);
    }
    std::printf("Gravados %s e %s\n", destino.certificado.c_str(), destino.chave.c_str());
    return 0;
}

// Copies a file; a key stays readable by its owner only.
bool Copia(const std::string& origem, const std::string& destino, bool privado) {
    std::error_code ec;
    std::filesystem::copy_file(origem, destino, std::filesystem::copy_options::overwrite_existing,
                               ec);
    // Fails when either the copy or the mode change fails; an existing target is overwritten.
    return !ec && ::chmod(destino.c_str(), privado ? 0600 : 0644) == 0;
}

int ConfiguraDesktop(const std::map<std::string, std::vector<std::string>>& opcoes) {
    const std::string servidor = Opcao(opcoes, "servidor");
    const std::string destino = Opcao(opcoes, "destino", "/etc/vozerovire/rede");
    uint32_t porta = rivedu::kPortaPadraoTls;
    // Here a bad --porta prints the usage (exit 2), whereas the servidor command reports it as an
    // invalid port (exit 1).
    if (servidor.empty() || Opcao(opcoes, "ac").empty() || Opcao(opcoes, "certificado").empty() ||
        Opcao(opcoes, "chave").empty() ||
        (opcoes.count("porta") && !LePorta(Opcao(opcoes, "porta"), &porta))) {
        return Uso();
    }
    std::error_code ec;
    std::filesystem::create_directories(destino, ec);
    const std::string ac = destino + "/ac.crt";
    const std::string certificado = destino + "/desktop.crt";
    const std::string chave = destino + "/desktop.key";
    // The files are copied under fixed names before the registry is touched, so a failed copy
    // returns with no registry change.
    if (!Copia(Opcao(opcoes, "ac"), ac, false) ||
        !Copia(Opcao(opcoes, "certificado"), certificado, false) ||
        !Copia(Opcao(opcoes, "chave"), chave, true)) {
        return Falha("não foi possível copiar os certificados para " + destino);
    }
    CRegistro reg;
    // The AppID key named by APPID_RIVEDU gets the server's name and port.
    long r = reg.Cria(HKEY_CLASSES_ROOT, "AppID\\" + TextoGuid(APPID_RIVEDU));
    if (r == ERROR_SUCCESS) {
        r = reg.GravaTexto("RemoteServerName", servidor);
    }
    if (r == ERROR_SUCCESS) {
        r = reg.GravaNumero("RemoteServerPort", porta);
    }
    if (r != ERROR_SUCCESS) {
        return Falha(reg.Erro());
    }
    // The Rede key then points at the copied files, with no port or listen address.
    if (const int falha = GravaRede(ac, certificado, chave, 0, {}); falha != 0) {
        return falha;
    }
    std::printf("Este desktop usa o servidor %s, porta %u.\n", servidor.c_str(), porta);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Uso();
    }
    const std::string comando = argv[1];
    std::map<std::string, std::vector<std::string>> opcoes;
    // Options start after the command word, and a malformed list prints the usage whatever the
    // command.
    if (!LeOpcoes(std::vector<std::string>(argv + 2, argv + argc), &opcoes)) {
        return Uso();
    }
    if (comando == "configura-desktop") {
        return ConfiguraDesktop(opcoes);
    }
    // Configura-desktop has already returned; every other command needs --pasta.
    const std::string pasta = Opcao(opcoes, "pasta");
    const std::string nome = Opcao(opcoes, "nome");
    if (pasta.empty()) {
        return Uso();
    }
    if (comando == "ac") {
        std::error_code ec;
        std::filesystem::create_directories(pasta, ec);
        // The ac command skips the name check and defaults the name to Escritorio.
        return Emite(rivedu::PapelCertificado::Ac, nome.empty() ? "Escritorio" : nome, {}, pasta,
                     {pasta + "/ac.crt", pasta + "/ac.key"});
    }
    // The name is checked before the remaining commands are matched, so an unknown command with a
    // bad name reports the name.
    if (!NomeValido(nome)) {
        return Falha("nome de máquina impróprio: \"" + nome +
                     "\" (letras, algarismos, '-', '_' e '.')");
    }
    if (comando == "desktop") {
        return Emite(rivedu::PapelCertificado::Desktop, nome, {}, pasta,
                     {pasta + "/desktops/" + nome + ".crt", pasta + "/desktops/" + nome + ".key"});
    }
    if (comando == "servidor") {
        uint32_t porta = rivedu::kPortaPadraoTls;
        if (opcoes.count("porta") && !LePorta(Opcao(opcoes, "porta"), &porta)) {
            return Falha("porta inválida: " + Opcao(opcoes, "porta"));
        }
        // The server's certificate names the machine first, then each --endereco in the order
        // given.
        std::vector<std::string> enderecos{nome};
        for (const auto& e : opcoes["endereco"]) {
            enderecos.push_back(e);
        }
        const rivedu::ArquivosCertificado destino{pasta + "/servidor.crt", pasta + "/servidor.key"};
        if (const int falha =
                Emite(rivedu::PapelCertificado::Servidor, nome, enderecos, pasta, destino);
            falha != 0) {
            return falha;
        }
        // Only after the certificate is issued does the server write its Rede key, with its own
        // certificate, the port and the --escuta address.
        return GravaRede(pasta + "/ac.crt", destino.certificado, destino.chave, porta,
                         Opcao(opcoes, "escuta"));
    }
    // An unknown command with a valid name still ends in the usage.
    return Uso();
}
